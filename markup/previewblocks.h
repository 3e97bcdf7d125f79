#pragma once

#include <QString>
#include <QStringList>

// The fixed blocks of HTML that the preview page is assembled from.

// Inserts the 8 header lines in front of the page.
void PreviewHeader(QStringList &list);
QString PreviewFooter();
QString QuoteBlockOpen();
QString QuoteBlockClose();
QString CodeBlockOpen();
// Begins with the double quote that closes an img tag's src value.
QString ImageAltTail();

// The paragraph that holds a quotation's text: the last line of QuoteBlockOpen().
QString quoteParagraphOpener();
