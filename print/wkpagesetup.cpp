/*
 * Runs the page-setup dialog of the main window. TWkPageSetupDialog builds a starting
 * TPageSetupRecord from its options, stored margins and the current printer (startRecord), shows
 * it in a PageSetupForm, and stores the returned record (takeResult); a confirmed run also writes
 * paper and orientation into the printer's device mode. The form paints its sample page through an
 * event filter that calls the owner's paintSample, which emits OnPaint once per stage so connected
 * slots can replace each stage's drawing. Paper sizes are kept in portrait micrometres and turned
 * into hundredths of a millimetre or thousandths of an inch only when a record is built. m_dialog
 * holds the form only while Execute runs.
 */
#include "print/wkpagesetup.h"

#include "platform/printer.h"
#include "ui_pagesetupdialog.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMetaMethod>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace {

// Window texts: the warning appears only when no printer is installed and poNoWarning is off; the
// margin error appears only from confirm.
const QString NoPrinterWarning = QStringLiteral("Aucune imprimante n'est installée : le papier et l'orientation "
                                                "choisis ne valent que pour cette fenêtre.");
const QString MarginsTooLarge = QStringLiteral("Les marges sont trop grandes pour ce format de papier.");
const QString MarginsInMillimetres = QStringLiteral("Marges (millimètres)");
const QString MarginsInInches = QStringLiteral("Marges (pouces)");
const QString PrinterTitle = QStringLiteral("Imprimante");
const QString PrinterLabel = QStringLiteral("Nom :");

// What a dialog that was given no margins starts with: about an inch.
constexpr int DefaultMarginHundredthsMm = 2500;
// 2500 hundredths of a millimetre is 25 mm; 1000 thousandths of an inch is exactly one inch.
constexpr int DefaultMarginThousandthsIn = 1000;

// One paper as the window lists it. A single micrometre size serves both unit systems; number
// stays 0 for a size no standard paper matches, and envelope adds the two envelope stages to the
// sample.
struct PaperChoice
{
    QString name;
    QSize micrometres; // portrait
    int number = 0;
    bool envelope = false;
};

// Fuzzy-matches the size in millimetres against the standard papers, e.g. 210000 × 297000 µm
// becomes 210 × 297 mm and matches A4. A matched paper takes the driver number from windowsId and
// counts as an envelope when its key starts with "Env"; an unmatched one keeps number 0, which
// Execute reads as "no paper number".
PaperChoice choiceOf(const QString &name, const QSize &um)
{
    const QPageSize::PageSizeId id =
        QPageSize::id(QSizeF(um.width() / 1000.0, um.height() / 1000.0), QPageSize::Millimeter, QPageSize::FuzzyMatch);
    PaperChoice choice{name, um, 0, false};
    if (id != QPageSize::Custom) {
        choice.number = QPageSize::windowsId(id);
        choice.envelope = QPageSize::key(id).startsWith(QLatin1String("Env"));
    }
    return choice;
}

// The printer's forms, or the usual papers when there is no printer.
QList<PaperChoice> paperChoices(const PrinterDevice *printer)
{
    QList<PaperChoice> list;
    if (printer) {
        for (const PrinterForm &form : printer->forms())
            list.append(choiceOf(form.Name, form.Size));
    }
    // Also reached when a printer reports no forms, so the list is never empty and index 0 is
    // valid wherever it is read.
    if (list.isEmpty()) {
        for (QPageSize::PageSizeId id :
             {QPageSize::A4, QPageSize::A3, QPageSize::A5, QPageSize::B5, QPageSize::Letter, QPageSize::Legal,
              QPageSize::Executive, QPageSize::EnvelopeDL, QPageSize::EnvelopeC5, QPageSize::Envelope10}) {
            const QPageSize size(id);
            const QSizeF mm = size.size(QPageSize::Millimeter);
            // Millimetres to whole micrometres, e.g. 210 mm becomes 210000.
            list.append(choiceOf(size.name(), QSize(qRound(mm.width() * 1000), qRound(mm.height() * 1000))));
        }
    }
    return list;
}

// One inch is 25400 µm, so dividing by 25.4 gives thousandths of an inch and dividing by 10 gives
// hundredths of a millimetre: 210000 µm becomes 8268 or 21000.
int fromMicrometres(int um, bool inches)
{
    return int(std::lround(inches ? um / 25.4 : um / 10.0));
}

// Pixels to inches, then to 1000 or 2540 units per inch: 50 px at 600 dpi gives 83 thousandths of
// an inch or 212 hundredths of a millimetre. A resolution of zero or below gives a zero margin.
int fromPrinterPixels(int px, int dpi, bool inches)
{
    if (dpi <= 0)
        return 0;
    return int(std::lround(double(px) * (inches ? 1000.0 : 2540.0) / dpi));
}

} // namespace

// The sign is checked before the index, so a negative value throws even with an index outside
// 0..3; a valid value at such an index is silently dropped.
void TWkMarginSize::setValue(int index, int value)
{
    if (value < 0)
        throw MarginRangeError();
    if (index >= 0 && index < 4)
        m_values[index] = value;
}

// All four values are checked before any is stored, so a throw leaves the old margins unchanged.
void TWkMarginSize::setValues(const QMargins &margins)
{
    for (int v : {margins.left(), margins.top(), margins.right(), margins.bottom()})
        if (v < 0)
            throw MarginRangeError();
    m_values[0] = margins.left();
    m_values[1] = margins.top();
    m_values[2] = margins.right();
    m_values[3] = margins.bottom();
}

// The "Mise en page" window of one run.
class PageSetupForm : public QDialog, public Ui::PageSetupDialog
{
public:
    PageSetupForm(TWkPageSetupDialog &owner, const TPageSetupRecord &start, QWidget *parent)
        : QDialog(parent), m_owner(owner), m_record(start)
    {
        setupUi(this);
        // The unit follows the record's flag word, not the owner's options, so the window and the
        // record it returns share one unit.
        m_inches = start.Flags & PageSetupFlags::InThousandthsOfInches;
        const int options = owner.Options();
        m_papers = paperChoices(Printers::current());
        for (const PaperChoice &paper : m_papers)
            cbPaperSize->addItem(paper.name);
        // Case-insensitive name match; with duplicate names the last one wins, and no match leaves
        // the first paper selected.
        int current = 0;
        for (int i = 0; i < m_papers.size(); ++i)
            if (m_papers[i].name.compare(start.FormName, Qt::CaseInsensitive) == 0)
                current = i;
        cbPaperSize->setCurrentIndex(current);
        rbLandscape->setChecked(start.Landscape);
        rbPortrait->setChecked(!start.Landscape);
        gbMargins->setTitle(m_inches ? MarginsInInches : MarginsInMillimetres);
        gbPaper->setEnabled(!(options & poDisablePaper));
        gbOrientation->setEnabled(!(options & poDisableOrientation));
        gbMargins->setEnabled(!(options & poDisableMargins));
        btnPrinter->setEnabled(!(options & poDisablePrinter) && Printers::installed());
        if (!Printers::installed() && !(options & poNoWarning))
            lblMessage->setText(NoPrinterWarning);
        lblMessage->setVisible(!lblMessage->text().isEmpty());
        // Each edit's lower bound is that side's minimum margin, and a starting margin below it is
        // raised to it.
        const QMargins &minimum = start.MinMargin;
        const int mins[4] = {minimum.left(), minimum.top(), minimum.right(), minimum.bottom()};
        const int values[4] = {start.Margin.left(), start.Margin.top(), start.Margin.right(), start.Margin.bottom()};
        QDoubleSpinBox *edits[4] = {edLeft, edTop, edRight, edBottom};
        for (int i = 0; i < 4; ++i) {
            edits[i]->setDecimals(m_inches ? 3 : 2);
            edits[i]->setSingleStep(m_inches ? 0.1 : 1.0);
            edits[i]->setRange(display(mins[i]), display(100000000));
            edits[i]->setValue(display(std::max(values[i], mins[i])));
            connect(edits[i], &QDoubleSpinBox::valueChanged, this, [this] { PageSample->update(); });
        }
        // The sample's own paint events go to eventFilter, which draws them through the owner.
        PageSample->installEventFilter(this);
        connect(cbPaperSize, &QComboBox::currentIndexChanged, this, [this] { PageSample->update(); });
        connect(rbLandscape, &QRadioButton::toggled, this, [this] { PageSample->update(); });
        connect(btnOk, &QPushButton::clicked, this, [this] { confirm(); });
        connect(btnPrinter, &QPushButton::clicked, this, [this] { printerClick(); });
    }

    // What the window shows now, as a record.
    TPageSetupRecord record() const
    {
        // Starting from the handed record keeps Flags and MinMargin unchanged; only paper,
        // orientation and margins are read from the widgets.
        TPageSetupRecord r = m_record;
        const int index = cbPaperSize->currentIndex();
        if (index >= 0 && index < m_papers.size()) {
            const PaperChoice &paper = m_papers[index];
            r.FormName = paper.name;
            r.Paper = paper.number;
            // Sizes are stored in portrait and turned for landscape, e.g. A4 in hundredths of a
            // millimetre becomes 29700 × 21000.
            QSize size(fromMicrometres(paper.micrometres.width(), m_inches),
                       fromMicrometres(paper.micrometres.height(), m_inches));
            r.Landscape = rbLandscape->isChecked();
            if (r.Landscape)
                size.transpose();
            r.PaperSize = size;
        }
        r.Margin =
            QMargins(units(edLeft->value()), units(edTop->value()), units(edRight->value()), units(edBottom->value()));
        return r;
    }

    // The printer the window shows: the one chosen with "Imprimante...", else the current one.
    PrinterDevice *printer() const { return m_chosen ? m_chosen.get() : Printers::current(); }
    // Moves ownership out; afterwards m_chosen is empty and printer() falls back to the current
    // printer. Execute calls this only on a confirmed run.
    std::unique_ptr<PrinterDevice> takeChosenPrinter() { return std::move(m_chosen); }

    bool envelope() const
    {
        const int index = cbPaperSize->currentIndex();
        return index >= 0 && index < m_papers.size() && m_papers[index].envelope;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true keeps the widget's own painting from running after the owner has drawn
        // the sample.
        if (watched == PageSample && event->type() == QEvent::Paint) {
            QPainter painter(PageSample);
            m_owner.paintSample(&painter, PageSample->rect(), record());
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // Hundredths of a millimetre are shown as millimetres and thousandths of an inch as inches:
    // 2540 shows as 25.40, 1000 as 1.000. units reverses this with rounding.
    double display(int value) const { return value / (m_inches ? 1000.0 : 100.0); }
    int units(double value) const { return int(std::lround(value * (m_inches ? 1000.0 : 100.0))); }

    // Leaves the window open with a message when opposite margins together reach the paper's width
    // or height, e.g. 10500 + 10500 on a 21000-wide A4.
    void confirm()
    {
        const TPageSetupRecord r = record();
        if (r.Margin.left() + r.Margin.right() >= r.PaperSize.width() ||
            r.Margin.top() + r.Margin.bottom() >= r.PaperSize.height()) {
            lblMessage->setText(MarginsTooLarge);
            lblMessage->setVisible(true);
            return;
        }
        accept();
    }

    // A connected OnPrinter replaces this whole choice. Otherwise the list opens on the printer
    // shown, or on the first name when that one is absent.
    void printerClick()
    {
        if (m_owner.PrinterButtonClick())
            return;
        const QStringList names = Printers::names();
        if (names.isEmpty())
            return;
        const PrinterDevice *shown = printer();
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(this, PrinterTitle, PrinterLabel, names,
                                  std::max<int>(0, names.indexOf(shown ? shown->name() : QString())), false, &ok);
        if (!ok)
            return;
        // The current printer changes only when the window is confirmed.
        const PrinterDevice *current = Printers::current();
        if (current && current->name() == chosen) {
            // Choosing the current printer again drops any other one chosen earlier in this run; a
            // printer that fails to open leaves the earlier choice in place.
            m_chosen.reset();
        } else {
            std::unique_ptr<PrinterDevice> other = Printers::open(chosen);
            if (!other)
                return;
            m_chosen = std::move(other);
        }
        // The paper list is rebuilt for the newly shown printer; the paper keeps its name when the
        // new list has it, else findText's -1 becomes the first paper.
        const QString form = cbPaperSize->currentText();
        m_papers = paperChoices(printer());
        cbPaperSize->clear();
        for (const PaperChoice &paper : m_papers)
            cbPaperSize->addItem(paper.name);
        cbPaperSize->setCurrentIndex(std::max(0, cbPaperSize->findText(form)));
    }

    TWkPageSetupDialog &m_owner;
    TPageSetupRecord m_record;
    QList<PaperChoice> m_papers;
    bool m_inches = false;
    std::unique_ptr<PrinterDevice> m_chosen;
};

TWkPageSetupDialog::TWkPageSetupDialog(QObject *parent) : QObject(parent)
{
    setOptions(TWkPageOptions(poDefaultMinMargins) | poHundredthsOfMillimeters);
}

TWkPageSetupDialog::~TWkPageSetupDialog() = default;

// added compares against the previous options, so an option already set never drops anything. When
// both of a pair are newly added at once, the first test removes the second, so
// poDefaultMinMargins and poHundredthsOfMillimeters win.
void TWkPageSetupDialog::setOptions(TWkPageOptions options)
{
    const TWkPageOptions old = m_options;
    auto added = [&](TWkPageOption o) { return options.testFlag(o) && !old.testFlag(o); };
    if (added(poDefaultMinMargins))
        options &= ~TWkPageOptions(poMinMargins);
    if (added(poMinMargins))
        options &= ~TWkPageOptions(poDefaultMinMargins);
    if (added(poHundredthsOfMillimeters))
        options &= ~TWkPageOptions(poThousandthsOfInches);
    if (added(poThousandthsOfInches))
        options &= ~TWkPageOptions(poHundredthsOfMillimeters);
    m_options = options;
    // clang-format off
    static const struct { TWkPageOption option; int flag; } table[] = {
        {poDefaultMinMargins,       PageSetupFlags::DefaultMinMargins},
        {poMargins,                 PageSetupFlags::Margins},
        {poMinMargins,              PageSetupFlags::MinMargins},
        {poDisableMargins,          PageSetupFlags::DisableMargins},
        {poDisableOrientation,      PageSetupFlags::DisableOrientation},
        {poDisablePagePainting,     PageSetupFlags::DisablePagePainting},
        {poDisablePaper,            PageSetupFlags::DisablePaper},
        {poDisablePrinter,          PageSetupFlags::DisablePrinter},
        {poHundredthsOfMillimeters, PageSetupFlags::InHundredthsOfMillimeters},
        {poThousandthsOfInches,     PageSetupFlags::InThousandthsOfInches},
        {poNoWarning,               PageSetupFlags::NoWarning},
    };
    // clang-format on
    m_flags = 0;
    // poDefaultMinMargins maps to a zero flag, so it leaves no trace in the word.
    for (const auto &entry : table)
        if (options.testFlag(entry.option))
            m_flags |= entry.flag;
}

bool TWkPageSetupDialog::paintConnected() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TWkPageSetupDialog::OnPaint));
}

// withDialog picks the hook flag for a shown window or ReturnDefault for GetDefaults, and the
// paint hook is added only while OnPaint has a receiver.
TPageSetupRecord TWkPageSetupDialog::startRecord(bool withDialog) const
{
    TPageSetupRecord r;
    r.Flags = m_flags | (withDialog ? PageSetupFlags::EnablePageSetupHook : PageSetupFlags::ReturnDefault);
    if (withDialog && paintConnected())
        r.Flags |= PageSetupFlags::EnablePagePaintHook;
    const bool inches = m_options.testFlag(poThousandthsOfInches);
    if (inches)
        r.Flags &= ~PageSetupFlags::InHundredthsOfMillimeters;
    else
        r.Flags |= PageSetupFlags::InHundredthsOfMillimeters;

    const PrinterDevice *printer = Printers::current();
    if (m_options.testFlag(poMinMargins)) {
        r.MinMargin = m_minMargin.margins();
    } else if (m_options.testFlag(poDefaultMinMargins) && printer) {
        // What the printer cannot print on, each side.
        const QPoint offset = printer->physicalOffset();
        // Unprintable band on each side: with a physical width of 5100, a printable width of 4900
        // and an offset of 100, the right band is 200 - 100 = 100 pixels. Without a printer and
        // without poMinMargins the minimum stays zero.
        const QSize rest = printer->physicalSize() - printer->printableSize();
        r.MinMargin = QMargins(fromPrinterPixels(offset.x(), printer->logPixelsX(), inches),
                               fromPrinterPixels(offset.y(), printer->logPixelsY(), inches),
                               fromPrinterPixels(rest.width() - offset.x(), printer->logPixelsX(), inches),
                               fromPrinterPixels(rest.height() - offset.y(), printer->logPixelsY(), inches));
    }
    // Once chosen, the margins are kept until changed: the next run starts from them.
    if (m_options.testFlag(poMargins) || m_marginsChosen) {
        r.Margin = m_margin.margins();
    } else {
        const int m = inches ? DefaultMarginThousandthsIn : DefaultMarginHundredthsMm;
        r.Margin = QMargins(m, m, m, m);
    }

    // The printer's paper, or the first of the usual ones.
    const QList<PaperChoice> papers = paperChoices(printer);
    // The device mode's form name is matched when it has one, else its positive paper number; with
    // neither, or without a printer, the first paper stays and the orientation stays portrait.
    PaperChoice paper = papers.value(0);
    if (printer) {
        const PrinterDeviceMode mode = printer->deviceMode();
        for (const PaperChoice &p : papers) {
            if (((mode.Fields & PrinterDeviceMode::dmFormName) &&
                 p.name.compare(mode.FormName, Qt::CaseInsensitive) == 0) ||
                (!(mode.Fields & PrinterDeviceMode::dmFormName) && p.number == mode.PaperSize && p.number > 0)) {
                paper = p;
                break;
            }
        }
        r.Landscape = (mode.Fields & PrinterDeviceMode::dmOrientation) &&
                      mode.Orientation == PrinterDeviceMode::DmOrientLandscape;
    }
    r.FormName = paper.name;
    r.Paper = paper.number;
    r.PaperSize =
        QSize(fromMicrometres(paper.micrometres.width(), inches), fromMicrometres(paper.micrometres.height(), inches));
    if (r.Landscape)
        r.PaperSize.transpose();
    return r;
}

void TWkPageSetupDialog::takeResult(const TPageSetupRecord &record)
{
    m_margin.setValues(record.Margin);
    m_paperSize = record.PaperSize;
}

bool TWkPageSetupDialog::Execute(QWidget *parent)
{
    // A second call while the window is open returns false at once.
    if (m_dialog)
        return false;
    const TPageSetupRecord start = startRecord(true);
    PageSetupForm form(*this, start, parent ? parent : QApplication::activeWindow());
    // Set only for the length of the modal loop, so paintSample can reach the form's envelope
    // flag.
    m_dialog = &form;
    const bool confirmed = RunModal(&form);
    m_dialog = nullptr;
    TPageSetupRecord result = confirmed ? form.record() : start;
    // A cancelled run gives back the margins it was handed, not the ones the
    // window opened with: those are its own until a run is confirmed.
    if (!confirmed)
        result.Margin = m_margin.margins();
    if (confirmed) {
        // Only a confirmed run changes the current printer and its device mode; a paper number is
        // written only when the chosen paper has one.
        Printers::setCurrent(form.takeChosenPrinter());
        if (PrinterDevice *printer = Printers::current()) {
            PrinterDeviceMode mode = printer->deviceMode();
            mode.Fields |= PrinterDeviceMode::dmOrientation | PrinterDeviceMode::dmFormName;
            mode.Orientation =
                result.Landscape ? PrinterDeviceMode::DmOrientLandscape : PrinterDeviceMode::DmOrientPortrait;
            mode.FormName = result.FormName;
            if (result.Paper > 0) {
                mode.Fields |= PrinterDeviceMode::dmPaperSize;
                mode.PaperSize = result.Paper;
            }
            printer->setDeviceMode(mode);
        }
    }
    // A cancelled run still stores the start record's paper size.
    takeResult(result);
    // Once set, this stays true, so later runs start from the stored margins.
    m_marginsChosen = m_marginsChosen || confirmed;
    return confirmed;
}

bool TWkPageSetupDialog::GetDefaults()
{
    // Without a window: the start record's margins and paper size are stored directly.
    takeResult(startRecord(false));
    return true;
}

bool TWkPageSetupDialog::RunModal(QDialog *dialog)
{
    dialog->adjustSize();
    const QWidget *main = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QScreen *screen = main ? main->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // Centred across and a third of the way down the screen: a 600 × 400 window on 1920 × 1080
        // goes to 660, 226.
        dialog->move(area.left() + (area.width() - dialog->width()) / 2,
                     area.top() + (area.height() - dialog->height()) / 3);
    }
    return dialog->exec() == QDialog::Accepted;
}

bool TWkPageSetupDialog::PrinterButtonClick()
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&TWkPageSetupDialog::OnPrinter)))
        return false;
    emit OnPrinter();
    return true;
}

bool TWkPageSetupDialog::PaintPage(QPainter *Canvas, const QRect &Rect)
{
    // Slots set this through the reference; it is read only after the emit returns. The parameters
    // come from the m_paint fields that paintSample sets before each call.
    bool noDefaultPaint = false;
    if (paintConnected())
        emit OnPaint(this, m_paintRecord.Paper, m_paintFlags, m_paintRecord, m_paintWhat, Canvas, Rect, noDefaultPaint);
    return noDefaultPaint;
}

void TWkPageSetupDialog::paintSample(QPainter *painter, const QRect &area, const TPageSetupRecord &record)
{
    // The sheet leaves 8 pixels on the left and top and 12 on the right and bottom, 4 of them for
    // the shadow offset. An area of 200 × 200 gives a 180 × 180 room; A4 portrait scales by about
    // 0.00606 to a 127 × 180 sheet.
    painter->fillRect(area, QApplication::palette().color(QPalette::Window));
    const QSize paper = record.PaperSize;
    if (paper.isEmpty())
        return;
    // The sheet, as large as it fits, with room for its shadow.
    const QRect room = area.adjusted(8, 8, -12, -12);
    const double scale = std::min(double(room.width()) / paper.width(), double(room.height()) / paper.height());
    const QSize sheetSize(qRound(paper.width() * scale), qRound(paper.height() * scale));
    const QRect sheet(room.center() - QPoint(sheetSize.width() / 2, sheetSize.height() / 2), sheetSize);
    auto inset = [&](const QMargins &m) {
        return sheet.adjusted(qRound(m.left() * scale), qRound(m.top() * scale), -qRound(m.right() * scale),
                              -qRound(m.bottom() * scale));
    };
    painter->fillRect(sheet.translated(4, 4), Qt::darkGray);
    painter->fillRect(sheet, Qt::white);
    painter->setPen(Qt::black);
    painter->drawRect(sheet.adjusted(0, 0, -1, -1));
    // With page painting off, only the blank sheet is drawn and OnPaint is never emitted.
    if (m_options.testFlag(poDisablePagePainting))
        return;

    const bool envelope = [&] {
        // m_dialog is only ever the PageSetupForm of a running Execute, and it is null otherwise,
        // so no envelope stages appear outside a run.
        auto *form = static_cast<PageSetupForm *>(m_dialog.data());
        return form && form->envelope();
    }();
    m_paintRecord = record;
    m_paintFlags = envelope ? (record.Landscape ? PageSetupFlags::EnvelopeLandscape : PageSetupFlags::EnvelopePortrait)
                            : (record.Landscape ? PageSetupFlags::PaperLandscape : PageSetupFlags::PaperPortrait);
    const QRect margins = inset(record.Margin);
    struct Stage
    {
        TWkPSPaintWhat what;
        QRect rect;
    };
    // Stages run in this order; the text stage reuses the margin rectangle. Envelopes add a stamp
    // square one eighth of the sheet wide near the top right, and an address block.
    QList<Stage> stages = {
        {pwFullPage, sheet}, {pwMinimumMargins, inset(record.MinMargin)}, {pwMargins, margins}, {pwGreekText, margins}};
    if (envelope) {
        const int w = sheet.width() / 8;
        stages.append({pwEnvStamp, QRect(sheet.right() - 2 * w, sheet.top() + w / 2, w, w)});
        stages.append({pwYAFullPage, QRect(sheet.left() + sheet.width() * 2 / 5, sheet.top() + sheet.height() / 2,
                                           sheet.width() / 2, sheet.height() / 3)});
    }
    for (const Stage &stage : stages) {
        m_paintWhat = stage.what;
        // Saving and restoring around the emit keeps a slot's painter changes out of the default
        // drawing.
        painter->save();
        const bool own = paintConnected() && PaintPage(painter, stage.rect);
        painter->restore();
        if (own)
            continue;
        switch (stage.what) {
        case pwFullPage:
            break;
        case pwMinimumMargins:
            // A zero minimum would coincide with the sheet's edge, so it is not drawn.
            if (!record.MinMargin.isNull()) {
                painter->setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
                painter->drawRect(stage.rect.adjusted(0, 0, -1, -1));
            }
            break;
        case pwMargins:
            painter->setPen(QPen(Qt::gray, 1, Qt::DashLine));
            painter->drawRect(stage.rect.adjusted(0, 0, -1, -1));
            break;
        case pwGreekText:
            // Lines of text, as grey strokes.
            painter->setPen(QPen(Qt::gray, 1));
            // Strokes every 4 pixels; each line with y / 4 % 5 == 4 ends at three fifths of the
            // width, like the last line of a paragraph.
            for (int y = stage.rect.top() + 3; y < stage.rect.bottom() - 1; y += 4) {
                const int end =
                    (y / 4) % 5 == 4 ? stage.rect.left() + stage.rect.width() * 3 / 5 : stage.rect.right() - 1;
                painter->drawLine(stage.rect.left() + 1, y, end, y);
            }
            break;
        case pwEnvStamp:
            painter->setPen(Qt::black);
            painter->drawRect(stage.rect);
            break;
        case pwYAFullPage:
            painter->setPen(QPen(Qt::gray, 1));
            // Address lines every 5 pixels across the block.
            for (int y = stage.rect.top(); y < stage.rect.bottom(); y += 5)
                painter->drawLine(stage.rect.left(), y, stage.rect.right(), y);
            break;
        }
    }
}
