/*
 * Keeps the print preview's paper: its extent in the current units, already turned for landscape,
 * the unrotated paper-table type and the orientation. Every unit conversion goes through the
 * preview's horizontal or vertical pixels per inch. The type, size and orientation setters act
 * only while the preview is psReady and report through PaperChanged. SetPrinterOptions writes
 * paper, size, form and orientation into the printer's device mode, and GetPrinterOptions reads
 * them back. GetFormName matches the printer's forms and caches the result in the preview's
 * FormName or VirtualFormName.
 */
#include "print/previewpaper.h"

#include "print/printpreview.h"

#include "platform/printer.h"

#include <QFont>
#include <QLocale>
#include <QPainter>

PreviewPaper::PreviewPaper(TPrintPreview &preview) : m_preview(preview)
{
}

void PreviewPaper::setUnits(TUnits units)
{
    int width = 0;
    int height = 0;
    // A table paper is read afresh from the table in the new units; when GetPaperTypeSize gives no
    // size, the old extent is converted instead.
    if (GetPaperTypeSize(m_paperType, width, height, units)) {
        if (m_orientation == QPageLayout::Landscape)
            std::swap(width, height);
        m_pageExtent = QSize(width, height);
    } else {
        m_pageExtent =
            QSize(ConvertX(m_pageExtent.width(), m_units, units), ConvertY(m_pageExtent.height(), m_units, units));
    }
    m_units = units;
}

TPaperType PreviewPaper::unrotatedType(QSize size, QPageLayout::Orientation orientation) const
{
    return orientation == QPageLayout::Landscape ? FindPaperTypeBySize(size.height(), size.width())
                                                 : FindPaperTypeBySize(size.width(), size.height());
}

void PreviewPaper::setPaperType(TPaperType type)
{
    // Ignores the current type, an out-of-range value and a preview that is not ready. pCustom
    // only changes the type: the extent stays and PaperChanged is not called.
    if (type == m_paperType || m_preview.State() != psReady || type < 0 || type > pCustom)
        return;
    m_paperType = type;
    if (type == pCustom)
        return;
    const TPaperSizeInfo &row = PaperSizeTable[type];
    // The table row is in its own units; for example, A4 in landscape and hi-metric becomes 29700
    // x 21000.
    QSize size(ConvertX(row.Width, row.Units, m_units), ConvertY(row.Height, row.Units, m_units));
    if (m_orientation == QPageLayout::Landscape)
        size.transpose();
    m_pageExtent = size;
    m_preview.PaperChanged();
}

void PreviewPaper::SetPaperSize(int Width, int Height)
{
    // Sides are kept at 1 or more so ScaleCanvas never divides by zero. The type is then found
    // from the size, turned back to portrait order.
    const QSize size(std::max(1, Width), std::max(1, Height));
    if (size == m_pageExtent || m_preview.State() != psReady)
        return;
    m_pageExtent = size;
    m_paperType = unrotatedType(size, m_orientation);
    m_preview.PaperChanged();
}

void PreviewPaper::setOrientation(QPageLayout::Orientation orientation)
{
    if (orientation == m_orientation || m_preview.State() != psReady)
        return;
    m_orientation = orientation;
    m_pageExtent.transpose();
    m_preview.PaperChanged();
}

void PreviewPaper::SetPaperSizeOrientation(int Width, int Height, QPageLayout::Orientation Orientation)
{
    const QSize size(std::max(1, Width), std::max(1, Height));
    // Unlike the other setters this one has no psReady check, and GetPrinterOptions goes through
    // it.
    if (size == m_pageExtent && Orientation == m_orientation)
        return;
    m_pageExtent = size;
    m_orientation = Orientation;
    m_paperType = unrotatedType(size, Orientation);
    m_preview.PaperChanged();
}

TPaperType PreviewPaper::FindPaperTypeBySize(int Width, int Height) const
{
    return ::FindPaperTypeBySize(Width, Height, m_units, m_preview.HorzPixelsPerInch(), m_preview.VertPixelsPerInch());
}

bool PreviewPaper::GetPaperTypeSize(TPaperType type, int &Width, int &Height, TUnits OutUnits) const
{
    return ::GetPaperTypeSize(type, Width, Height, OutUnits, m_preview.HorzPixelsPerInch(),
                              m_preview.VertPixelsPerInch());
}

int PreviewPaper::ConvertX(int Value, TUnits InUnits, TUnits OutUnits) const
{
    return ConvertUnits(Value, m_preview.HorzPixelsPerInch(), InUnits, OutUnits);
}

int PreviewPaper::ConvertY(int Value, TUnits InUnits, TUnits OutUnits) const
{
    return ConvertUnits(Value, m_preview.VertPixelsPerInch(), InUnits, OutUnits);
}

void PreviewPaper::UpdateExtends()
{
    // Gives the page in screen pixels at the preview's densities. The setters above do not call
    // this, so it is refreshed separately.
    m_deviceExtent =
        QSize(ConvertX(m_pageExtent.width(), m_units, mmPixel), ConvertY(m_pageExtent.height(), m_units, mmPixel));
}

void PreviewPaper::ScaleCanvas(QPainter *canvas, const QFont &font, QPoint offset) const
{
    const QPaintDevice *device = canvas->device();
    // The viewport uses the painted device's own logical dpi, not the preview's. For example,
    // 21000 hi-metric (210 mm) at 96 dpi is about 794 pixels, a scale near 794 / 21000.
    const int viewportX = ConvertUnits(m_pageExtent.width(), device->logicalDpiX(), m_units, mmPixel);
    const int viewportY = ConvertUnits(m_pageExtent.height(), device->logicalDpiY(), m_units, mmPixel);
    canvas->resetTransform();
    // Logical (0, 0) is the sheet's corner, also where the drawable area starts inside it.
    canvas->translate(-offset.x(), -offset.y());
    canvas->scale(qreal(viewportX) / m_pageExtent.width(), qreal(viewportY) / m_pageExtent.height());
    // Point sizes are meant in the logical units, not in device pixels.
    QFont f = font;
    // The point size is multiplied by the inverse of the vertical scale. A 29700 hi-metric height
    // at 96 dpi is about 1123 pixels, so 12 pt becomes about 12 * 29700 / 1123; a zero viewport
    // leaves the font unscaled.
    if (f.pointSizeF() > 0 && viewportY > 0)
        f.setPointSizeF(f.pointSizeF() * m_pageExtent.height() / viewportY);
    canvas->setFont(f);
}

// --- The printer's side of the paper -------------------------------------------

int PreviewPaper::fromPrinterPixels(int Value, int printerDpi, int screenDpi) const
{
    // Printer pixels are not screen pixels: the printer's own density converts them.
    if (m_units == mmPixel)
        return printerDpi > 0 ? int(std::lround(double(Value) * screenDpi / printerDpi)) : Value;
    // Other units convert straight from the printer's pixels at the printer's own density. In
    // mmPixel, above, 4960 printer pixels at 600 dpi become round(4960 * 96 / 600) = 794 at 96
    // dpi, and a printer density of 0 returns the value unchanged.
    return ConvertUnits(Value, printerDpi, mmPixel, m_units);
}

QRect PreviewPaper::PrinterPageBounds() const
{
    const PrinterDevice *printer = m_preview.PrinterInstalled() ? m_preview.Printer() : nullptr;
    if (!printer)
        return QRect(QPoint(0, 0), m_pageExtent);
    const QPoint offset = printer->physicalOffset();
    const QPoint end = offset + QPoint(printer->printableSize().width(), printer->printableSize().height());
    const auto x = [&](int v) { return fromPrinterPixels(v, printer->logPixelsX(), m_preview.HorzPixelsPerInch()); };
    const auto y = [&](int v) { return fromPrinterPixels(v, printer->logPixelsY(), m_preview.VertPixelsPerInch()); };
    // end is one past the printable area, so the -1 makes the corner inclusive. The rectangle is
    // in page units measured from the sheet's corner.
    return QRect(QPoint(x(offset.x()), y(offset.y())), QPoint(x(end.x()), y(end.y())) - QPoint(1, 1));
}

void PreviewPaper::SetPrinterOptions()
{
    PrinterDevice *printer = m_preview.PrinterInstalled() ? m_preview.Printer() : nullptr;
    if (!printer)
        return;
    PrinterDeviceMode mode = printer->deviceMode();
    // The paper fields are cleared so that only those set below reach the printer. The form name
    // is sent only when it differs from the preview's VirtualFormName, and it is cut to 31
    // characters.
    mode.Fields &= ~(PrinterDeviceMode::dmPaperSize | PrinterDeviceMode::dmPaperLength |
                     PrinterDeviceMode::dmPaperWidth | PrinterDeviceMode::dmFormName);
    mode.FormName.clear();
    const QString form = GetFormName();
    if (form != m_preview.VirtualFormName) {
        mode.Fields |= PrinterDeviceMode::dmFormName;
        mode.FormName = form.left(31);
    }
    mode.Fields |= PrinterDeviceMode::dmPaperSize;
    if (m_paperType != pCustom) {
        mode.PaperSize = PaperSizeTable[m_paperType].ID;
    } else {
        // A custom paper goes in LoMetric in portrait order, since the orientation is sent
        // separately: a landscape extent of 29700 x 21000 hi-metric is sent as 2100 x 2970.
        QSize size(ConvertX(m_pageExtent.width(), m_units, mmLoMetric),
                   ConvertY(m_pageExtent.height(), m_units, mmLoMetric));
        if (m_orientation == QPageLayout::Landscape)
            size.transpose();
        mode.Fields |= PrinterDeviceMode::dmPaperWidth | PrinterDeviceMode::dmPaperLength;
        mode.PaperSize = PrinterDeviceMode::DmPaperUser;
        mode.PaperWidth = size.width();
        mode.PaperLength = size.height();
    }
    mode.Fields |= PrinterDeviceMode::dmOrientation;
    mode.Orientation = m_orientation == QPageLayout::Landscape ? PrinterDeviceMode::DmOrientLandscape
                                                               : PrinterDeviceMode::DmOrientPortrait;
    printer->setDeviceMode(mode);
}

void PreviewPaper::GetPrinterOptions()
{
    PrinterDevice *printer = m_preview.PrinterInstalled() ? m_preview.Printer() : nullptr;
    if (!printer)
        return;
    const PrinterDeviceMode mode = printer->deviceMode();
    QPageLayout::Orientation orientation = m_orientation;
    if (mode.Fields & PrinterDeviceMode::dmOrientation)
        orientation =
            mode.Orientation == PrinterDeviceMode::DmOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    TPaperType type = pCustom;
    if (mode.Fields & PrinterDeviceMode::dmPaperSize)
        type = FindPaperTypeById(mode.PaperSize);
    int width = 0;
    int height = 0;
    // A table paper's portrait size is turned here; the printer's sheet below is not turned.
    if (GetPaperTypeSize(type, width, height, m_units)) {
        if (orientation == QPageLayout::Landscape)
            std::swap(width, height);
    } else {
        // The sheet as the printer lies it, orientation applied already.
        const QSize sheet = printer->physicalSize();
        width = fromPrinterPixels(sheet.width(), printer->logPixelsX(), m_preview.HorzPixelsPerInch());
        height = fromPrinterPixels(sheet.height(), printer->logPixelsY(), m_preview.VertPixelsPerInch());
    }
    SetPaperSizeOrientation(width, height, orientation);
    // The paper is the one the printer named, also among papers of one size
    // (Letter and Letter Small), and a number of no paper stays a paper of its own.
    if (m_paperType != type) {
        m_paperType = type;
        // SetPaperSizeOrientation reported the size if it changed; the change of type is reported
        // separately here.
        emit m_preview.OnPaperChange();
    }
    if (mode.Fields & PrinterDeviceMode::dmFormName) {
        // A form named by the printer replaces the stored one and drops any made-up name.
        m_preview.FormName = mode.FormName;
        m_preview.VirtualFormName.clear();
    }
}

QString PreviewPaper::GetFormName()
{
    QString &formName = m_preview.FormName;
    QString &virtualFormName = m_preview.VirtualFormName;
    if (!formName.isEmpty())
        return formName;
    if (!virtualFormName.isEmpty())
        return virtualFormName;
    const PrinterDevice *printer = m_preview.PrinterInstalled() ? m_preview.Printer() : nullptr;
    if (!printer)
        return virtualFormName;
    bool rotated = m_orientation == QPageLayout::Landscape;
    QSize size;
    // The paper is taken in hi-metric and portrait order: a custom extent is turned back, and a
    // table size is already unrotated.
    if (m_paperType == pCustom) {
        size = QSize(ConvertX(m_pageExtent.width(), m_units, mmHiMetric),
                     ConvertY(m_pageExtent.height(), m_units, mmHiMetric));
        if (rotated)
            size.transpose();
    } else {
        int w = 0;
        int h = 0;
        GetPaperTypeSize(m_paperType, w, h, mmHiMetric);
        size = QSize(w, h);
    }
    const auto round = [](double value, double unit) { return int(std::lround(value / unit)); };
    // The paper comes out in whole millimetres from hi-metric and the forms from thousandths: A4
    // at 21000 x 29700 gives 210 x 297, and so does a form of 210000 x 297000.
    int w = round(size.width(), 100);
    int h = round(size.height(), 100);
    for (const PrinterForm &form : printer->forms()) {
        const int fw = round(form.Size.width(), 1000);
        const int fh = round(form.Size.height(), 1000);
        // An exact match wins at once. A turned match is only remembered, the last one seen, while
        // the search goes on.
        if (fw == w && fh == h) {
            formName = form.Name;
            virtualFormName.clear();
            return formName;
        }
        if (fw == h && fh == w)
            virtualFormName = form.Name;
    }
    if (virtualFormName.isEmpty()) {
        bool metric = m_units == mmLoMetric || m_units == mmHiMetric;
        // Metric units give millimetres and English units give inches; any other units follow the
        // system locale.
        if (m_units != mmLoMetric && m_units != mmHiMetric && m_units != mmLoEnglish && m_units != mmHiEnglish)
            metric = QLocale::system().measurementSystem() == QLocale::MetricSystem;
        if (rotated)
            std::swap(w, h);
        if (metric) {
            virtualFormName = QStringLiteral("%1mm x %2mm").arg(w).arg(h);
        } else {
            // Letter at 21590 x 27940 hi-metric is 8500 x 11000 thousandths of an inch, rounded to
            // tenths and named 8.5" x 11".
            QSize english(ConvertUnits(size.width(), 0, mmHiMetric, mmHiEnglish),
                          ConvertUnits(size.height(), 0, mmHiMetric, mmHiEnglish));
            if (rotated)
                english.transpose();
            const auto inches = [&](int v) { return QString::number(round(v, 100) / 10.0, 'g', 6); };
            virtualFormName = QStringLiteral("%1\" x %2\"").arg(inches(english.width()), inches(english.height()));
        }
    } else {
        // Only a turned form matched: the paper goes in the other way.
        rotated = !rotated;
    }
    // A landscape paper with a made-up name, or a portrait paper matching only a turned form, gets
    // " Rotated"; a landscape paper matching a turned form does not. The name stays cached in
    // VirtualFormName.
    if (rotated)
        virtualFormName += QStringLiteral(" Rotated");
    return virtualFormName;
}

QRect PreviewPaper::GetPrinterPageRect() const
{
    const PrinterDevice *printer = m_preview.PrinterInstalled() ? m_preview.Printer() : nullptr;
    if (!printer)
        return QRect();
    QRect rect;
    // With UsePrinterOptions the printer's whole sheet is the page; otherwise the extent is
    // converted at the printer's density. Moving by the physical offset puts (0, 0) at the
    // printable area's corner, so an offset of (50, 50) starts the rectangle at (-50, -50).
    if (m_preview.UsePrinterOptions)
        rect = QRect(QPoint(0, 0), printer->physicalSize());
    else
        rect = QRect(0, 0, ConvertUnits(m_pageExtent.width(), printer->logPixelsX(), m_units, mmPixel),
                     ConvertUnits(m_pageExtent.height(), printer->logPixelsY(), m_units, mmPixel));
    // The printer's pixels start at its printable area; the page starts at the sheet's corner.
    return rect.translated(-printer->physicalOffset());
}
