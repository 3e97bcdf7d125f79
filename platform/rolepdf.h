#pragma once

#include <QString>

class QPainter;

// Our PDF library: one document at a time, drawn page by page through a
// painter (the page's device context) and completed by RolePDFEndDoc, which
// adds the outline and writes the file whole or not at all: until then the
// document lives in memory, and an old file of the same name stays as it was
// if anything fails. Text drawn stays text, with its fonts embedded.
//
// Results: 1 for success, 0 for failure (RolePDFLastError says why, in French);
// the page functions give 0 while no document is open.

// Opens the document for fileName with its first page current. Sizes in points.
int RolePDFBeginDoc(const QString &fileName, const QString &title, const QString &author, const QString &subject,
                    const QString &keywords, const QString &creator, int pageWidth, int pageHeight);
// The current page's painter, with no transform: device pixels from the
// page's corner, at the painter's device resolution. Null while no document
// is open. Two calls on the same page give the same painter.
QPainter *RolePDFGetDC();
// Closes the current page and makes a new one current.
int RolePDFNewPage();
// An outline entry pointing at a 1-based page; parent -1 for a top-level
// entry. Returns the entry's handle, for later entries' parent, or -1.
int RolePDFAddOutline(const QString &title, int parent, int page, int flags);
// Completes the document and writes it to its file.
int RolePDFEndDoc();
// Drops the open document without writing anything (an export cut short).
void RolePDFAbortDoc();
int RolePDFPageCount();
int RolePDFPageWidth();
int RolePDFPageHeight();
// Why the last call failed; empty after a success.
QString RolePDFLastError();
