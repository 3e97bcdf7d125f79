/*
 * Collects a print job page by page in a temporary file, then hands the pages to a printer device.
 * BeginDoc opens the spool and a page to draw on. NewPage and EndDoc store each finished page as a
 * length-prefixed byte block and remember where it starts. EndDoc then calls the subclass's
 * submit, which reads the pages back through page() and replays them with drawPictureAsRecorded.
 * SystemPrinter drives a queue of the print service through QPrinter, and FakePrinter writes a PDF
 * whenever the environment variable named by Printers::FakePrinterVariable is non-empty. The
 * Printers functions keep one current device in a function-local static, and a job must run
 * BeginDoc, any number of NewPage, then EndDoc or Abort.
 */
#include "platform/printer.h"

#include "platform/pagemetrics.h"
#include "platform/wholefile.h"

#include <QDataStream>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace {

// Messages shown to the user; each %1 or %2 is filled with arg() where the message is raised.
const QString SpoolFailed = QStringLiteral("Impossible de préparer l'impression dans le dossier temporaire : %1");
const QString SpoolReadFailed = QStringLiteral("Impossible de relire la page %1 de l'impression en préparation.");
const QString PrinterRefused = QStringLiteral("L'imprimante « %1 » n'a pas accepté l'impression.");
const QString FakeWriteFailed = QStringLiteral("Impossible d'écrire l'impression dans « %1 » : %2");
const QString FakePrinterName = QStringLiteral("Imprimante d'essai (PDF)");

// A page of a job, drawn before the printer sees it. It answers the
// printer's own measures, so that what is drawn on it (fonts above all) is
// set as on the printer's page.
class JobPage : public QPicture
{
public:
    // startPage passes the printable size and the device's logical dots per inch, so each page is
    // measured like the printer's printable area.
    JobPage(const QSize &size, int dpiX, int dpiY) : m_metrics(size, dpiX, dpiY) {}

protected:
    int metric(PaintDeviceMetric m) const override
    {
        // Measures PageMetrics knows win; any other metric falls back to QPicture's own answer.
        if (const std::optional<int> value = m_metrics.pageMetric(m))
            return *value;
        return QPicture::metric(m);
    }

private:
    PageMetrics m_metrics;
};

// Rounds to whole micrometres, e.g. an A4 page of 210 × 297 mm gives 210000 × 297000.
QSize micrometres(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QSize(qRound(mm.width() * 1000), qRound(mm.height() * 1000));
}

// A printer of the system's print service, through Qt's print support.
class SystemPrinter : public PrinterDevice
{
public:
    // With full-page off, pageRect is the printable area inside paperRect, which physicalOffset
    // and printableSize rely on.
    explicit SystemPrinter(const QPrinterInfo &info) : m_info(info), m_printer(info, QPrinter::HighResolution)
    {
        m_printer.setFullPage(false);
        // Qt keeps its own default paper when the printer can take it: the
        // printer starts with the paper its queue is set up with instead.
        if (const QPageSize paper = info.defaultPageSize(); paper.isValid())
            m_printer.setPageSize(paper);
    }

    QString name() const override { return m_info.printerName(); }

    // Each paper size the queue supports becomes a form named by Qt's page size name.
    QList<PrinterForm> forms() const override
    {
        QList<PrinterForm> list;
        for (const QPageSize &size : m_info.supportedPageSizes())
            list.append({size.name(), micrometres(size)});
        return list;
    }

    // A standard paper is reported by its Windows paper number. A custom one is reported as
    // DmPaperUser in tenths of a millimetre, rounded half up: 215900 µm gives (215900 + 50) / 100
    // = 2159.
    PrinterDeviceMode deviceMode() const override
    {
        const QPageLayout layout = m_printer.pageLayout();
        const QPageSize size = layout.pageSize();
        PrinterDeviceMode mode;
        mode.Fields = PrinterDeviceMode::dmOrientation | PrinterDeviceMode::dmPaperSize;
        mode.Orientation = layout.orientation() == QPageLayout::Landscape ? PrinterDeviceMode::DmOrientLandscape
                                                                          : PrinterDeviceMode::DmOrientPortrait;
        if (size.id() != QPageSize::Custom && size.windowsId() > 0) {
            mode.PaperSize = size.windowsId();
        } else {
            const QSize um = micrometres(size);
            mode.Fields |= PrinterDeviceMode::dmPaperWidth | PrinterDeviceMode::dmPaperLength;
            mode.PaperSize = PrinterDeviceMode::DmPaperUser;
            mode.PaperWidth = (um.width() + 50) / 100;
            mode.PaperLength = (um.height() + 50) / 100;
        }
        if (!size.name().isEmpty()) {
            mode.Fields |= PrinterDeviceMode::dmFormName;
            mode.FormName = size.name();
        }
        return mode;
    }

    // Lookup order: a form name matching one of the queue's sizes (case ignored), then the paper
    // number. A user size needs both dimensions positive, and any other number must be one Qt
    // knows. When nothing matches, the current paper stays; orientation changes only when its flag
    // is set.
    void setDeviceMode(const PrinterDeviceMode &mode) override
    {
        QPageSize size;
        if (mode.Fields & PrinterDeviceMode::dmFormName) {
            for (const QPageSize &form : m_info.supportedPageSizes()) {
                if (form.name().compare(mode.FormName, Qt::CaseInsensitive) == 0) {
                    size = form;
                    break;
                }
            }
        }
        if (!size.isValid() && (mode.Fields & PrinterDeviceMode::dmPaperSize)) {
            if (mode.PaperSize == PrinterDeviceMode::DmPaperUser) {
                // Tenths of a millimetre: 2100 × 2970 gives 210 × 297 mm; ExactMatch keeps the
                // size as given instead of snapping to a near standard size.
                if (mode.PaperWidth > 0 && mode.PaperLength > 0)
                    size = QPageSize(QSizeF(mode.PaperWidth / 10.0, mode.PaperLength / 10.0), QPageSize::Millimeter,
                                     QString(), QPageSize::ExactMatch);
            } else if (QPageSize::id(mode.PaperSize) != QPageSize::Custom) {
                size = QPageSize(QPageSize::id(mode.PaperSize));
            }
        }
        if (size.isValid())
            m_printer.setPageSize(size);
        if (mode.Fields & PrinterDeviceMode::dmOrientation)
            m_printer.setPageOrientation(mode.Orientation == PrinterDeviceMode::DmOrientLandscape
                                             ? QPageLayout::Landscape
                                             : QPageLayout::Portrait);
    }

    void applyJobSettings(const QPrinter &chosen) override
    {
        m_printer.setCopyCount(chosen.copyCount());
        m_printer.setCollateCopies(chosen.collateCopies());
        m_printer.setDuplex(chosen.duplex());
        m_printer.setColorMode(chosen.colorMode());
        m_printer.setPageOrder(chosen.pageOrder());
        // The print service's own options, as its dialog page set them.
        const auto options = QPrintEngine::PrintEnginePropertyKey(0xfe00);
        // The service's options are copied only when both printers have an engine and the chosen
        // one holds a value.
        if (QPrintEngine *from = const_cast<QPrinter &>(chosen).printEngine())
            if (const QVariant value = from->property(options); value.isValid())
                if (QPrintEngine *to = m_printer.printEngine())
                    to->setProperty(options, value);
    }

    // QPrinter reports one resolution, so both axes use it.
    int logPixelsX() const override { return m_printer.resolution(); }
    int logPixelsY() const override { return m_printer.resolution(); }
    QSize physicalSize() const override { return m_printer.paperRect(QPrinter::DevicePixel).size().toSize(); }
    // The gap from the sheet's corner to the printable area's corner, in device pixels.
    QPoint physicalOffset() const override
    {
        return (m_printer.pageRect(QPrinter::DevicePixel).topLeft() -
                m_printer.paperRect(QPrinter::DevicePixel).topLeft())
            .toPoint();
    }
    QSize printableSize() const override { return m_printer.pageRect(QPrinter::DevicePixel).size().toSize(); }

protected:
    // One painter spans the whole job. A new page is started before every page after the first, so
    // n pages need n - 1 newPage calls.
    bool submit(int pageCount) override
    {
        m_printer.setDocName(Title);
        QPainter painter;
        if (!painter.begin(&m_printer)) {
            setErrorString(PrinterRefused.arg(name()));
            return false;
        }
        for (int i = 0; i < pageCount; ++i) {
            QPicture picture;
            // The page is read before newPage, so a read failure never adds a blank sheet.
            if (!page(i, picture) || (i > 0 && !m_printer.newPage())) {
                // The print service gets the pages drawn so far; a job cut
                // short is not worth printing, so it is cancelled.
                m_printer.abort();
                painter.end();
                // A read failure keeps page()'s message; other failures get the printer's refusal.
                if (errorString().isEmpty())
                    setErrorString(PrinterRefused.arg(name()));
                return false;
            }
            drawPictureAsRecorded(&painter, picture);
        }
        painter.end();
        // Some failures surface only once painting ends, so the state is checked after end().
        if (m_printer.printerState() == QPrinter::Error) {
            setErrorString(PrinterRefused.arg(name()));
            return false;
        }
        return true;
    }

private:
    QPrinterInfo m_info;
    QPrinter m_printer;
};

// The printer of the tests: two forms, 600 dpi, a printable area inset from
// the sheet's edges as on most printers, and a PDF file for output.
class FakePrinter : public PrinterDevice
{
public:
    // Starts as portrait A4, with the paper number setDeviceMode pairs with A4.
    explicit FakePrinter(const QString &path) : m_path(path)
    {
        m_mode.Fields =
            PrinterDeviceMode::dmOrientation | PrinterDeviceMode::dmPaperSize | PrinterDeviceMode::dmFormName;
        m_mode.PaperSize = 9;
        m_mode.FormName = QStringLiteral("A4");
    }

    QString path() const { return m_path; }
    QString name() const override { return FakePrinterName; }

    QList<PrinterForm> forms() const override
    {
        return {{QStringLiteral("A4"), QSize(210000, 297000)}, {QStringLiteral("Letter"), QSize(215900, 279400)}};
    }

    PrinterDeviceMode deviceMode() const override { return m_mode; }

    // A count below 1 becomes 1; submit writes each copy as a full run of the pages.
    void applyJobSettings(const QPrinter &chosen) override { m_copies = std::max(1, chosen.copyCount()); }

    // The mode is stored as given. A known form name takes that form's own spelling and paper
    // number, overriding any paper number in the mode.
    void setDeviceMode(const PrinterDeviceMode &mode) override
    {
        m_mode = mode;
        if (mode.Fields & PrinterDeviceMode::dmFormName) {
            for (const PrinterForm &form : forms()) {
                if (form.Name.compare(mode.FormName, Qt::CaseInsensitive) == 0) {
                    m_mode.FormName = form.Name;
                    m_mode.Fields |= PrinterDeviceMode::dmPaperSize;
                    m_mode.PaperSize = form.Name == QLatin1String("A4") ? 9 : 1;
                    return;
                }
            }
            // A form it does not know is dropped, as a driver does.
            m_mode.Fields &= ~PrinterDeviceMode::dmFormName;
            m_mode.FormName.clear();
        }
    }

    int logPixelsX() const override { return Dpi; }
    int logPixelsY() const override { return Dpi; }
    // Sheet millimetres at 600 dpi: portrait A4 is 210 × 600 / 25.4 = 4960.6 → 4961 by 297 × 600 /
    // 25.4 = 7015.7 → 7016 pixels.
    QSize physicalSize() const override
    {
        const QSizeF mm = sheetMillimetres();
        return QSize(qRound(mm.width() * Dpi / 25.4), qRound(mm.height() * Dpi / 25.4));
    }
    // The insets swap with the sheet in landscape, so each stays with the same physical edge.
    QPoint physicalOffset() const override { return landscape() ? QPoint(OffsetY, OffsetX) : QPoint(OffsetX, OffsetY); }
    // The same inset on both sides: portrait A4 gives 4961 − 200 = 4761 by 7016 − 300 = 6716.
    QSize printableSize() const override
    {
        const QPoint offset = physicalOffset();
        return physicalSize() - QSize(2 * offset.x(), 2 * offset.y());
    }

protected:
    // The inner scope destroys the painter, then the writer, so the PDF is finished before the
    // file is committed.
    bool submit(int pageCount) override
    {
        WholeFile file(m_path);
        if (!file.open()) {
            setErrorString(FakeWriteFailed.arg(QDir::toNativeSeparators(m_path), file.errorString()));
            return false;
        }
        {
            QPdfWriter writer(&file.device());
            writer.setResolution(Dpi);
            writer.setTitle(Title);
            // sheetMillimetres is already turned for landscape, so it is turned back and the
            // orientation is given to the layout instead. Zero margins make the PDF page the whole
            // sheet.
            QSizeF portrait = sheetMillimetres();
            if (landscape())
                portrait.transpose();
            writer.setPageLayout(
                QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                            landscape() ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
            QPainter painter(&writer);
            // i counts copies × pages and i % pageCount picks the page: 3 pages and 2 copies give
            // 0, 1, 2, 0, 1, 2.
            for (int i = 0; i < pageCount * m_copies; ++i) {
                QPicture picture;
                if (!page(i % pageCount, picture) || (i > 0 && !writer.newPage())) {
                    painter.end();
                    // The partial file is cancelled, not committed, so a failed job leaves no PDF.
                    file.cancel();
                    return false;
                }
                // The printer's pixels start at its printable area, and nothing
                // lands outside it.
                painter.save();
                painter.translate(physicalOffset());
                painter.setClipRect(QRect(QPoint(0, 0), printableSize()));
                drawPictureAsRecorded(&painter, picture);
                painter.restore();
            }
        }
        if (!file.commit()) {
            setErrorString(FakeWriteFailed.arg(QDir::toNativeSeparators(m_path), file.errorString()));
            return false;
        }
        return true;
    }

private:
    static constexpr int Dpi = 600;
    static constexpr int OffsetX = 100; // about 4.2 mm
    static constexpr int OffsetY = 150; // about 6.4 mm

    // Landscape counts only when the orientation field is flagged.
    bool landscape() const
    {
        return (m_mode.Fields & PrinterDeviceMode::dmOrientation) &&
               m_mode.Orientation == PrinterDeviceMode::DmOrientLandscape;
    }

    // The sheet as it lies, orientation applied.
    QSizeF sheetMillimetres() const
    {
        // The default is A4. A user size applies only with both dimensions positive, and an
        // unknown paper number keeps A4.
        QSizeF mm(210, 297);
        if (m_mode.PaperSize == PrinterDeviceMode::DmPaperUser && m_mode.PaperWidth > 0 && m_mode.PaperLength > 0)
            mm = QSizeF(m_mode.PaperWidth / 10.0, m_mode.PaperLength / 10.0);
        else if (QPageSize::id(m_mode.PaperSize) != QPageSize::Custom)
            mm = QPageSize(QPageSize::id(m_mode.PaperSize)).size(QPageSize::Millimeter);
        if (landscape())
            mm.transpose();
        return mm;
    }

    QString m_path;
    PrinterDeviceMode m_mode;
    int m_copies = 1;
};

// One device for the whole program, created on first use and replaced through the Printers
// functions.
std::unique_ptr<PrinterDevice> &currentHolder()
{
    static std::unique_ptr<PrinterDevice> printer;
    return printer;
}

// An unset or empty variable means the system's printers are used.
QString fakePrinterPath()
{
    return qEnvironmentVariable(Printers::FakePrinterVariable);
}

} // namespace

// For the drawing only, scales each axis by a default QPicture's logical dpi over the device's,
// then restores the painter. Without a device, or when it reports a dpi of zero, the picture is
// drawn unscaled.
void drawPictureAsRecorded(QPainter *painter, const QPicture &picture)
{
    const QPaintDevice *device = painter->device();
    const QPicture reference;
    painter->save();
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        painter->scale(qreal(reference.logicalDpiX()) / device->logicalDpiX(),
                       qreal(reference.logicalDpiY()) / device->logicalDpiY());
    painter->drawPicture(0, 0, picture);
    painter->restore();
}

// --- The job -----------------------------------------------------------------

PrinterDevice::PrinterDevice() = default;

// Devices that take no settings from the print dialog keep this empty version.
void PrinterDevice::applyJobSettings(const QPrinter &)
{
}

// A job still open is aborted, so its painter and spool file are released.
PrinterDevice::~PrinterDevice()
{
    Abort();
}

// Refused while a job is running. Each job resets the abort flag, the error and the page offsets.
// The spool name's XXXXXX is replaced to give a fresh file in the temporary folder.
bool PrinterDevice::BeginDoc()
{
    if (Printing())
        return false;
    m_aborted = false;
    m_errorString.clear();
    m_pageOffsets.clear();
    m_spool = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("pm-job-XXXXXX")));
    if (!m_spool->open()) {
        m_errorString = SpoolFailed.arg(m_spool->errorString());
        m_spool.reset();
        return false;
    }
    return startPage();
}

// A new page is built for every page, so it takes the device's printable size and resolution as
// they are when the page starts.
bool PrinterDevice::startPage()
{
    m_page = std::make_unique<JobPage>(printableSize(), logPixelsX(), logPixelsY());
    m_canvas = std::make_unique<QPainter>();
    if (!m_canvas->begin(m_page.get())) {
        m_canvas.reset();
        m_errorString = SpoolFailed.arg(QString());
        dropJob();
        return false;
    }
    return true;
}

// The offset is taken before writing. QDataStream writes the byte array with its length first, so
// page() can read it back by seeking there. The number of offsets is the number of pages.
bool PrinterDevice::finishPage()
{
    m_canvas->end();
    const qint64 offset = m_spool->pos();
    QDataStream out(m_spool.get());
    out << QByteArray(m_page->data(), int(m_page->size()));
    if (out.status() != QDataStream::Ok) {
        m_canvas.reset();
        m_errorString = SpoolFailed.arg(m_spool->errorString());
        dropJob();
        return false;
    }
    m_pageOffsets.append(offset);
    return true;
}

// On failure the job is already dropped and the error set, so the caller only needs to stop.
bool PrinterDevice::NewPage()
{
    if (!Printing())
        return false;
    return finishPage() && startPage();
}

// The last open page is always stored, so a job has at least one page, even a blank one. The job
// is dropped whatever submit returns, which removes the spool file.
bool PrinterDevice::EndDoc()
{
    if (!Printing())
        return false;
    if (!finishPage())
        return false;
    m_canvas.reset();
    const bool ok = submit(int(m_pageOffsets.size()));
    dropJob();
    return ok;
}

// The open page is ended and thrown away; nothing reaches the printer.
void PrinterDevice::Abort()
{
    if (!Printing())
        return;
    m_aborted = true;
    m_canvas->end();
    m_canvas.reset();
    dropJob();
}

// Each caller resets the canvas first, since it paints on the page released here.
void PrinterDevice::dropJob()
{
    m_page.reset();
    m_spool.reset();
    m_pageOffsets.clear();
}

// Reads the block stored at the nth offset. A missing spool, an index out of range, a failed seek
// or an empty block gives an error naming the page from 1, e.g. n = 0 gives "page 1".
bool PrinterDevice::page(int n, QPicture &picture)
{
    QByteArray bytes;
    if (m_spool && n >= 0 && n < m_pageOffsets.size() && m_spool->seek(m_pageOffsets.at(n))) {
        QDataStream in(m_spool.get());
        in >> bytes;
        if (in.status() == QDataStream::Ok && !bytes.isEmpty()) {
            picture.setData(bytes.constData(), uint(bytes.size()));
            return true;
        }
    }
    setErrorString(SpoolReadFailed.arg(n + 1));
    return false;
}

// --- The installed printers --------------------------------------------------

namespace Printers {

// With the fake printer on, its name is the only one listed.
QStringList names()
{
    if (!fakePrinterPath().isEmpty())
        return {FakePrinterName};
    return QPrinterInfo::availablePrinterNames();
}

bool installed()
{
    return !names().isEmpty();
}

// The fake printer is rebuilt only when the path changes. Without it, a leftover fake printer is
// dropped and a missing device is built from the default queue, else the first queue, else
// nullptr. An existing system printer is kept as it is.
PrinterDevice *current()
{
    std::unique_ptr<PrinterDevice> &printer = currentHolder();
    const QString fake = fakePrinterPath();
    if (!fake.isEmpty()) {
        // The setting may change between jobs; the fake printer follows it.
        auto *existing = dynamic_cast<FakePrinter *>(printer.get());
        if (!existing || existing->path() != fake)
            printer = std::make_unique<FakePrinter>(fake);
        return printer.get();
    }
    if (printer && dynamic_cast<FakePrinter *>(printer.get()))
        printer.reset();
    if (!printer) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (all.isEmpty())
                return nullptr;
            info = all.first();
        }
        printer = std::make_unique<SystemPrinter>(info);
    }
    return printer.get();
}

// Reselecting the current printer keeps its settings. Otherwise the current printer is replaced
// only when the named one opens, so a failed select leaves it unchanged.
bool select(const QString &name)
{
    if (!fakePrinterPath().isEmpty())
        return name == FakePrinterName && current();
    if (PrinterDevice *printer = current(); printer && printer->name() == name)
        return true;
    std::unique_ptr<PrinterDevice> printer = open(name);
    if (!printer)
        return false;
    currentHolder() = std::move(printer);
    return true;
}

// Always nullptr while the fake printer is on, and for a name the print service does not know.
std::unique_ptr<PrinterDevice> open(const QString &name)
{
    if (!fakePrinterPath().isEmpty())
        return nullptr;
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull())
        return nullptr;
    return std::make_unique<SystemPrinter>(info);
}

// A null device is ignored and the current one stays.
void setCurrent(std::unique_ptr<PrinterDevice> printer)
{
    if (printer)
        currentHolder() = std::move(printer);
}

} // namespace Printers
