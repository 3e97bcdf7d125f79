#pragma once

#include "print/units.h"

#include <QMetaObject>
#include <QPicture>

#include <memory>

class QColor;
class QPainter;
class QRect;
class QTextDocument;
class RichTextPaginator;
class TPrintPreview;

// The print preview's recording: the cycle BeginDoc, NewPage, EndDoc and
// Abort that draws a document page by page, into pictures added to the page
// store or, for a direct job, onto the printer's pages; and rich text laid
// out in page bands.
class PageRecorder
{
public:
    explicit PageRecorder(TPrintPreview &preview);
    ~PageRecorder();

    bool BeginDoc();
    bool NewPage();
    bool EndDoc();
    void Abort();
    // The picture being recorded, with its painter; null otherwise.
    QPainter *canvas() const { return m_canvas.get(); }
    int PaintRichText(const QRect &Rect, TUnits RectUnits, const QTextDocument *document, const QColor &textColor,
                      int MaxPages, int *pOffset);
    // A recording cut short by the window's end leaves nothing behind.
    void discard();

private:
    bool recording() const;
    void fail(const QString &message);
    void CreateMetafileCanvas();
    void CloseMetafileCanvas();
    // The finished page goes into the store.
    void storePage();
    void forgetPaginator();

    TPrintPreview &m_preview;
    std::unique_ptr<QPicture> m_metafile;
    std::unique_ptr<QPainter> m_canvas;
    // The paginated copy of the text being recorded, kept from one call of
    // PaintRichText to the next on the same document while it stays as it
    // is: laying a text out page after page then costs what the pages do,
    // not the whole text again for each page.
    std::unique_ptr<RichTextPaginator> m_paginator;
    const QTextDocument *m_paginated = nullptr;
    QMetaObject::Connection m_paginatedChange;
    QMetaObject::Connection m_paginatedGone;
};
