/*
 * Turns margins into a page rectangle in printer pixels, converts it to twips, and prints a
 * document through RichTextPaginator. formatRange() lays out one page from a character position
 * and returns where the next page starts. Pages not asked for are laid out without being drawn, so
 * the printed pages break exactly as they would in a full print.
 */
#include "print/boardprinting.h"

#include "platform/printer.h"
#include "print/richtextpaginator.h"

#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace BoardPrinting {

namespace {

constexpr qint64 Largest = 65535;

bool inRange(qint64 value)
{
    return value >= 0 && value <= Largest;
}

// Millimetres to printer pixels, to the nearest pixel.
qint64 pixels(qint64 mm, int dpi)
{
    // For example, 25 mm at 600 dpi gives 25 × 600 / 25.4 = 590.55, which rounds to 591.
    return std::llround(double(mm) * dpi / 25.4);
}

} // namespace

std::optional<QRect> pageRectFromMargins(const QMargins &hundredthsOfMm, const QPoint &physicalOffset, int dpiX,
                                         int dpiY, const QSize &pageSize)
{
    // Integer division drops fractions of a millimetre: 1550 hundredths becomes 15 mm.
    const qint64 leftMm = hundredthsOfMm.left() / 100;
    const qint64 topMm = hundredthsOfMm.top() / 100;
    const qint64 rightMm = hundredthsOfMm.right() / 100;
    const qint64 bottomMm = hundredthsOfMm.bottom() / 100;
    const qint64 offsetX = physicalOffset.x();
    const qint64 offsetY = physicalOffset.y();
    const qint64 values[] = {leftMm,  topMm, rightMm, bottomMm,         offsetX,
                             offsetY, dpiX,  dpiY,    pageSize.width(), pageSize.height()};
    for (qint64 v : values)
        if (!inRange(v))
            return std::nullopt;
    const qint64 leftPx = pixels(leftMm, dpiX);
    const qint64 topPx = pixels(topMm, dpiY);
    const qint64 rightPx = pixels(rightMm, dpiX);
    const qint64 bottomPx = pixels(bottomMm, dpiY);
    // Margins are measured from the sheet's edge, so the offset is subtracted to measure from the
    // printable area's corner. A 591 px margin with a 100 px offset gives 491; a margin below the
    // offset goes negative and yields no rectangle.
    const qint64 left = leftPx - offsetX;
    const qint64 top = topPx - offsetY;
    // For example, a width of 4800, a right margin of 591 and an offset of 100 put the right edge
    // at 4309.
    const qint64 right = pageSize.width() - rightPx + offsetX;
    const qint64 bottom = pageSize.height() - bottomPx + offsetY;
    for (qint64 v : {leftPx, topPx, rightPx, bottomPx, left, top, right, bottom})
        if (!inRange(v))
            return std::nullopt;
    if (right <= left || bottom <= top)
        return std::nullopt;
    return QRect(QPoint(int(left), int(top)), QSize(int(right - left), int(bottom - top)));
}

QRect twipsOf(const QRect &pixels, int dpiX, int dpiY)
{
    // There are 1440 twips per inch, and max(dpi, 1) keeps a zero dpi from dividing by zero. At
    // 600 dpi a pixel is 2.4 twips, so 491 px becomes 1178 twips.
    const double twipsX = 1440.0 / std::max(dpiX, 1);
    const double twipsY = 1440.0 / std::max(dpiY, 1);
    return QRect(QPoint(int(std::lround(pixels.left() * twipsX)), int(std::lround(pixels.top() * twipsY))),
                 QSize(int(std::lround(pixels.width() * twipsX)), int(std::lround(pixels.height() * twipsY))));
}

bool print(PrinterDevice *printer, const QTextDocument *document, const QColor &textColor, const QRect &pageRect,
           const QString &title, const QPageRanges &pages)
{
    if (!printer || !document || printer->Printing())
        return false;
    const QRect pixels = pageRect.isEmpty() ? QRect(QPoint(0, 0), printer->printableSize()) : pageRect;
    // The paginator measures in twips from the page's corner.
    const QRect twips = twipsOf(pixels, printer->logPixelsX(), printer->logPixelsY());
    RichTextPaginator paginator(document);
    paginator.setDefaultTextColor(textColor);
    if (paginator.textLength() <= 0)
        return false;
    printer->Title = title;
    int start = 0;
    int pageNo = 0;
    bool begun = false;
    // A negative start, or one at the end of the text, means the paginator has no more pages.
    while (start >= 0 && start < paginator.textLength()) {
        ++pageNo;
        if (!pages.isEmpty() && !pages.contains(pageNo)) {
            // Laid out, not drawn: the pages asked for start where they would.
            start = paginator.formatRange(nullptr, twips, start);
            continue;
        }
        // The first page drawn starts the job, and each later page only adds a new page to it.
        if (!(begun ? printer->NewPage() : printer->BeginDoc()))
            return false;
        begun = true;
        start = paginator.formatRange(printer->Canvas(), twips, start);
    }
    // When no page was drawn, false is returned: asking for pages 5 and 6 of a three-page text
    // gives false.
    return begun && printer->EndDoc();
}

} // namespace BoardPrinting
