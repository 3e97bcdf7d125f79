#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <stdexcept>

class QDialog;
class QPainter;

// A margin value that no page can have.
class MarginRangeError : public std::range_error
{
public:
    MarginRangeError() : std::range_error("Value must be greater than zero") {}
    QString message() const { return QString::fromLatin1(what()); }
};

// Four margins, Left, Top, Right, Bottom (index 0 to 3), in the units of the
// dialog that owns them; never negative.
class TWkMarginSize
{
public:
    int Left() const { return m_values[0]; }
    int Top() const { return m_values[1]; }
    int Right() const { return m_values[2]; }
    int Bottom() const { return m_values[3]; }
    // Each setter throws MarginRangeError for a negative value, which is not stored.
    void setLeft(int value) { setValue(0, value); }
    void setTop(int value) { setValue(1, value); }
    void setRight(int value) { setValue(2, value); }
    void setBottom(int value) { setValue(3, value); }
    int Value(int index) const { return index >= 0 && index < 4 ? m_values[index] : 0; }
    void setValue(int index, int value);
    void setValues(const QMargins &margins);
    QMargins margins() const { return QMargins(Left(), Top(), Right(), Bottom()); }

    bool IsEmpty() const { return Left() == 0 && Top() == 0 && Right() == 0 && Bottom() == 0; }
    bool operator==(const TWkMarginSize &other) const { return margins() == other.margins(); }

private:
    int m_values[4] = {};
};

enum TWkPageOption {
    poDefaultMinMargins = 0x001,
    poMargins = 0x002,
    poMinMargins = 0x004,
    poDisableMargins = 0x008,
    poDisableOrientation = 0x010,
    poDisablePagePainting = 0x020,
    poDisablePaper = 0x040,
    poDisablePrinter = 0x080,
    poHundredthsOfMillimeters = 0x100,
    poThousandthsOfInches = 0x200,
    poNoWarning = 0x400
};
Q_DECLARE_FLAGS(TWkPageOptions, TWkPageOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWkPageOptions)

// The flag word of a page-setup run, as the print services have always spelt it.
namespace PageSetupFlags {
// clang-format off
constexpr int DefaultMinMargins      = 0x00000000;
constexpr int MinMargins             = 0x00000001;
constexpr int Margins                = 0x00000002;
constexpr int InThousandthsOfInches  = 0x00000004;
constexpr int InHundredthsOfMillimeters = 0x00000008;
constexpr int DisableMargins         = 0x00000010;
constexpr int DisablePrinter         = 0x00000020;
constexpr int NoWarning              = 0x00000080;
constexpr int DisableOrientation     = 0x00000100;
constexpr int DisablePaper           = 0x00000200;
constexpr int ReturnDefault          = 0x00000400;
constexpr int EnablePageSetupHook    = 0x00002000;
constexpr int EnablePagePaintHook    = 0x00040000;
constexpr int DisablePagePainting    = 0x00080000;
// What the sample page stands for, as the paint stages receive it.
constexpr int PaperLandscape         = 0x0003;
constexpr int PaperPortrait          = 0x0007;
constexpr int EnvelopeLandscape      = 0x000B;
constexpr int EnvelopePortrait       = 0x001F;
// clang-format on
} // namespace PageSetupFlags

// The stages of drawing the sample page, in the order they come.
enum TWkPSPaintWhat { pwFullPage, pwMinimumMargins, pwMargins, pwGreekText, pwEnvStamp, pwYAFullPage };

// What a page-setup run starts from and gives back: all sizes in the units of
// the dialog's options, the paper turned as chosen.
struct TPageSetupRecord
{
    int Flags = 0;
    QSize PaperSize;
    QMargins MinMargin;
    QMargins Margin;
    // The paper's number as the printer drivers know it, and its form's name.
    int Paper = 0;
    QString FormName;
    bool Landscape = false;
};

// The page-setup dialog of the main window: paper, orientation and the four
// margins, through the program's own "Mise en page" window, which works with
// or without a printer. The chosen paper and orientation become the current
// printer's; the margins stay in Margin between runs.
class TWkPageSetupDialog : public QObject
{
    Q_OBJECT
public:
    explicit TWkPageSetupDialog(QObject *parent = nullptr);
    ~TWkPageSetupDialog() override;

    TWkMarginSize &Margin() { return m_margin; }
    const TWkMarginSize &Margin() const { return m_margin; }
    TWkMarginSize &MinMargin() { return m_minMargin; }
    const TWkMarginSize &MinMargin() const { return m_minMargin; }

    TWkPageOptions Options() const { return m_options; }
    // A newly added option drops its opposite: poDefaultMinMargins and
    // poMinMargins, poHundredthsOfMillimeters and poThousandthsOfInches.
    void setOptions(TWkPageOptions options);
    // The flag word of the options.
    int Flags() const { return m_flags; }
    // The chosen paper's size, turned as chosen, in the units of the options.
    QSize PaperSize() const { return m_paperSize; }

    // Shows the dialog; true when the user confirmed. PaperSize takes what
    // the dialog ends with in either case, Margin only when confirmed.
    bool Execute(QWidget *parent = nullptr);
    // The same, without a window: what the dialog would start with.
    bool GetDefaults();
    // The window while Execute runs, else null.
    QDialog *dialog() const { return m_dialog; }

    // What the sample page is drawn for (valid while it is drawn).
    int PaintPaper() const { return m_paintRecord.Paper; }
    TWkPSPaintWhat PaintWhat() const { return m_paintWhat; }

signals:
    // The "Imprimante..." button; while connected, it replaces the printer choice.
    void OnPrinter();
    // One stage of the sample page; NoDefaultPaint set to true keeps the
    // dialog's own drawing of that stage away.
    void OnPaint(TWkPageSetupDialog *Sender, int Paper, int Flags, const TPageSetupRecord &PageSetupRec,
                 TWkPSPaintWhat PaintWhat, QPainter *Canvas, const QRect &Rect, bool &NoDefaultPaint);

protected:
    // Runs the window modally, centred on the main window's screen.
    virtual bool RunModal(QDialog *dialog);
    // True when the click was handled (OnPrinter is connected).
    virtual bool PrinterButtonClick();
    // One paint stage; true keeps the default drawing away.
    virtual bool PaintPage(QPainter *Canvas, const QRect &Rect);

private:
    friend class PageSetupForm;
    TPageSetupRecord startRecord(bool withDialog) const;
    void takeResult(const TPageSetupRecord &record);
    bool paintConnected() const;
    void paintSample(QPainter *painter, const QRect &area, const TPageSetupRecord &record);

    TWkMarginSize m_margin;
    TWkMarginSize m_minMargin;
    // A confirmed run gave the margins: the next runs start from them.
    bool m_marginsChosen = false;
    TWkPageOptions m_options;
    int m_flags = 0;
    QSize m_paperSize;
    QPointer<QDialog> m_dialog;
    // Paint state of the sample page.
    TPageSetupRecord m_paintRecord;
    int m_paintFlags = 0;
    TWkPSPaintWhat m_paintWhat = pwFullPage;
};
