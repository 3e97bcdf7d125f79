#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QPainter;
class QPicture;
class QPrinter;
class QTemporaryFile;

// Draws picture at the painter's current coordinates, one unit of the picture
// to one unit of the painter. (Playing a picture scales it by the device's
// density over the screen's; pages are already measured for their device.)
void drawPictureAsRecorded(QPainter *painter, const QPicture &picture);

// A paper form that a printer knows: its name and its size, portrait as the
// printer lists it, in thousandths of a millimetre.
struct PrinterForm
{
    QString Name;
    QSize Size;
};

// The paper settings of a printer as its driver keeps them. Fields says which
// members hold a value.
struct PrinterDeviceMode
{
    enum Field {
        dmOrientation = 0x1,
        dmPaperSize = 0x2,
        dmPaperLength = 0x4,
        dmPaperWidth = 0x8,
        dmFormName = 0x10000
    };
    enum { DmOrientPortrait = 1, DmOrientLandscape = 2, DmPaperUser = 256 };
    int Fields = 0;
    int Orientation = DmOrientPortrait;
    // The drivers' paper number; DmPaperUser for a size of its own.
    int PaperSize = 0;
    // A size of its own, portrait, in tenths of a millimetre.
    int PaperWidth = 0;
    int PaperLength = 0;
    QString FormName;
};

// The printer of the program. A print job is recorded page by page and goes
// to the printer only when EndDoc completes it: an aborted or failed job
// leaves nothing in the printer's queue, not even the pages drawn so far.
// Pages are drawn in device pixels from the corner of the printable area,
// as on a printer's own page.
class PrinterDevice
{
public:
    virtual ~PrinterDevice();

    virtual QString name() const = 0;
    virtual QList<PrinterForm> forms() const = 0;
    virtual PrinterDeviceMode deviceMode() const = 0;
    virtual void setDeviceMode(const PrinterDeviceMode &mode) = 0;

    // What the printer makes of its current paper, in device pixels.
    virtual int logPixelsX() const = 0;
    virtual int logPixelsY() const = 0;
    // The whole sheet.
    virtual QSize physicalSize() const = 0;
    // Where the printable area starts on the sheet.
    virtual QPoint physicalOffset() const = 0;
    // The printable area.
    virtual QSize printableSize() const = 0;

    // The job's title in the printer's queue.
    QString Title;
    // Takes over what the print dialog chose for the next jobs beside the
    // printer and its paper: copies, collation, both sides, colour, and the
    // print service's own options (page order, pages per sheet...).
    virtual void applyJobSettings(const QPrinter &chosen);
    bool BeginDoc();
    bool NewPage();
    bool EndDoc();
    void Abort();
    bool Printing() const { return m_canvas != nullptr; }
    bool Aborted() const { return m_aborted; }
    // The page being drawn while Printing.
    QPainter *Canvas() const { return m_canvas.get(); }
    // Why the last job step failed, in French.
    QString errorString() const { return m_errorString; }

protected:
    PrinterDevice();
    // Hands the completed job to the printer; the pages are read back one by
    // one through page(). False with errorString set when it could not.
    virtual bool submit(int pageCount) = 0;
    // Page n (0-based) of the job being submitted; false when it cannot be
    // read back.
    bool page(int n, QPicture &picture);
    void setErrorString(const QString &message) { m_errorString = message; }

private:
    bool startPage();
    bool finishPage();
    void dropJob();

    std::unique_ptr<QPicture> m_page;
    std::unique_ptr<QPainter> m_canvas;
    std::unique_ptr<QTemporaryFile> m_spool;
    QList<qint64> m_pageOffsets;
    bool m_aborted = false;
    QString m_errorString;
};

// The installed printers: the system's through its print service, or, when
// the environment setting PASTELMOIRINE_FAKE_PRINTER names a PDF file, one
// fake printer (A4 and Letter forms, 600 dpi, a printable area inset from
// the sheet's edges) that writes each completed job to that file.
namespace Printers {

inline constexpr const char *FakePrinterVariable = "PASTELMOIRINE_FAKE_PRINTER";

QStringList names();
bool installed();
// The current printer (the system's default at first); null when none is installed.
PrinterDevice *current();
// Makes the named printer the current one; false when there is no such printer.
bool select(const QString &name);
// The named printer, apart from the current one (which stays as it is, paper
// included): what a choice not yet confirmed works on. Null when there is no
// such printer, and for the fake printer, which is only ever the current one.
std::unique_ptr<PrinterDevice> open(const QString &name);
// Makes printer (one that open gave) the current one.
void setCurrent(std::unique_ptr<PrinterDevice> printer);

} // namespace Printers
