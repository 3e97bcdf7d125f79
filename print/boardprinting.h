#pragma once

#include <QColor>
#include <QMargins>
#include <QPageRanges>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class PrinterDevice;
class QTextDocument;

// The board's own printing: its text laid out page after page inside a page
// rectangle of the printer.
namespace BoardPrinting {

// The page rectangle for margins in hundredths of a millimetre on a printer
// of dpiX x dpiY whose printable area (pageSize pixels) starts at
// physicalOffset on the sheet, in pixels from the printable area's corner.
// Every step stays within 0 to 65535, as the printer's page arithmetic
// always has: a value outside it (a margin narrower than what the printer
// cannot print on, say) gives no rectangle, and so does an empty one.
std::optional<QRect> pageRectFromMargins(const QMargins &hundredthsOfMm, const QPoint &physicalOffset, int dpiX,
                                         int dpiY, const QSize &pageSize);

// A rectangle in printer pixels of a printer of dpiX x dpiY, in twips: the
// page the text is laid out in, the same for the preview as for the printing.
QRect twipsOf(const QRect &pixels, int dpiX, int dpiY);

// Prints the text on printer inside pageRect (printer pixels from the
// printable area's corner; the whole printable area when it is empty), as
// one job titled title; only the pages of pages unless it is empty. False
// when nothing was printed (no page of pages exists, say); the printer's
// errorString() then says why, when it knows.
bool print(PrinterDevice *printer, const QTextDocument *document, const QColor &textColor, const QRect &pageRect,
           const QString &title, const QPageRanges &pages = QPageRanges());

} // namespace BoardPrinting
