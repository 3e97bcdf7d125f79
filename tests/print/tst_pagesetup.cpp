/*
 * Tests the page-setup component (option flags, margin values, the modal "Mise en page" window)
 * and the board printing's page-rectangle arithmetic and output, printed as a PDF through the fake
 * printer. Window tests go through execute(), which queues a callback that acts on the open dialog
 * and then returns what Execute() reported. Helpers part() and key() find widgets by object name
 * and send keys where a user's keyboard would go. init() clears the PDF and installs the fake
 * printer before every test, so file checks only see that test's output.
 */
#include "fakeprinter.h"
#include "pdftools.h"
#include "testenv.h"

#include "platform/printer.h"
#include "print/boardprinting.h"
#include "print/wkpagesetup.h"

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTimer>

#include <functional>
#include <optional>

Q_DECLARE_METATYPE(TWkPageOptions)
Q_DECLARE_METATYPE(std::optional<QRect>)

namespace {

// The component's starting options, checked at the top of options(). The flag rows below show
// these two settle to a Flags() value of 8.
const TWkPageOptions Defaults = TWkPageOptions(poDefaultMinMargins) | poHundredthsOfMillimeters;

// Runs the dialog; while it shows, user acts on it as a person would.
bool execute(TWkPageSetupDialog &setup, const std::function<void(QDialog *)> &user)
{
    // A zero-delay timer only fires once Execute() is running its event loop, so the callback
    // finds the window already shown. If Execute() never shows a window, the warning is logged and
    // Execute()'s result is returned untouched.
    QTimer::singleShot(0, &setup, [&setup, user] {
        QDialog *dialog = setup.dialog();
        if (!dialog) {
            qWarning("the page setup window did not show");
            return;
        }
        dialog->activateWindow();
        // On failure QVERIFY returns only from this lambda, so the test fails while the
        // window-closing code below is skipped.
        QVERIFY(Await::active(dialog));
        user(dialog);
        // A test that left the window open closes it rather than hang.
        if (setup.dialog() && setup.dialog()->isVisible())
            setup.dialog()->reject();
    });
    return setup.Execute();
}

// Looks the widget up by object name; a missing name yields null and the caller crashes on it
// rather than failing cleanly.
template <typename T> T *part(QDialog *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

void key(QDialog *dialog, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Mnemonics, Ctrl+A and typed digits must reach the focused widget, as real keys would; the
    // dialog itself is the fallback when nothing has focus.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
    QTest::keyClick(target, k, modifiers);
}

} // namespace

// The page-setup component and its "Mise en page" window, the page rectangle
// of the board's printing, and that printing on the fake printer.
class TestPageSetup : public QObject
{
    Q_OBJECT

    QString m_output;

    void useFakePrinter() { QVERIFY(FakePrinter::use(m_output)); }

private slots:
    // Runs once; the output path is shared with FakePrinter::use and every PDF check below.
    void initTestCase()
    {
        // No print service answers: without the fake printer there is no printer at all.
        qputenv("CUPS_SERVER", "127.0.0.1:9");
        m_output = TestEnv::root() + QStringLiteral("/printed.pdf");
    }

    void init()
    {
        // Each test starts without a PDF, so QFile::exists checks only see what that test printed.
        QFile::remove(m_output);
        // Installed again before every test, since withoutPrinter unsets the fake printer's
        // environment variable.
        useFakePrinter();
    }

    void options_data()
    {
        QTest::addColumn<TWkPageOptions>("set");
        QTest::addColumn<TWkPageOptions>("result");
        QTest::addColumn<int>("flags");
        // The columns are the options set, the options read back and the expected Flags(). Rows
        // show that units and minimum-margin choices are exclusive pairs. Adding poMinMargins
        // drops poDefaultMinMargins (flags 8 becomes 9). Adding inches drops hundredths (flags
        // become 4).
        QTest::newRow("default") << Defaults << Defaults << 8;
        QTest::newRow("minimum margins alone") << TWkPageOptions(poMinMargins) << TWkPageOptions(poMinMargins) << 1;
        QTest::newRow("minimum margins added")
            << (Defaults | poMinMargins) << (TWkPageOptions(poMinMargins) | poHundredthsOfMillimeters) << 9;
        QTest::newRow("inches added") << (Defaults | poThousandthsOfInches)
                                      << (TWkPageOptions(poDefaultMinMargins) | poThousandthsOfInches) << 4;
        // Flags that are not part of either exclusive pair are kept as given, and Flags() is the
        // OR of each one's value.
        QTest::newRow("every other flag") << (Defaults | poMargins | poDisableMargins | poDisableOrientation |
                                              poDisablePagePainting | poDisablePaper | poDisablePrinter | poNoWarning)
                                          << (Defaults | poMargins | poDisableMargins | poDisableOrientation |
                                              poDisablePagePainting | poDisablePaper | poDisablePrinter | poNoWarning)
                                          << (8 | 2 | 16 | 256 | 524288 | 512 | 32 | 128);
    }

    void options()
    {
        QFETCH(TWkPageOptions, set);
        QFETCH(TWkPageOptions, result);
        QFETCH(int, flags);
        TWkPageSetupDialog setup;
        // A fresh component must report Defaults before anything is set.
        QCOMPARE(setup.Options(), Defaults);
        setup.setOptions(set);
        QCOMPARE(setup.Options(), result);
        QCOMPARE(setup.Flags(), flags);
    }

    // Switching a pair back and forth must leave exactly the later choice, for units as for
    // minimum margins.
    void unitsSwapBack()
    {
        TWkPageSetupDialog setup;
        setup.setOptions(setup.Options() | poThousandthsOfInches);
        setup.setOptions(setup.Options() | poHundredthsOfMillimeters);
        QCOMPARE(setup.Options(), Defaults);
        setup.setOptions(setup.Options() | poMinMargins);
        setup.setOptions(setup.Options() | poDefaultMinMargins);
        QCOMPARE(setup.Options(), Defaults);
    }

    void negativeMarginRefused()
    {
        TWkMarginSize margins;
        QVERIFY(margins.IsEmpty());
        margins.setValues(QMargins(1200, 2500, 1500, 2500));
        bool refused = false;
        try {
            // A rejected setter throws MarginRangeError and must keep the old value.
            margins.setTop(-1);
        } catch (const MarginRangeError &e) {
            refused = true;
            QCOMPARE(e.message(), QStringLiteral("Value must be greater than zero"));
        }
        QVERIFY(refused);
        QCOMPARE(margins.Top(), 2500);
        // setValues with one negative side throws and leaves all four sides as they were, not just
        // the other three.
        QVERIFY_THROWS_EXCEPTION(MarginRangeError, margins.setValues(QMargins(1, 2, -3, 4)));
        QCOMPARE(margins.margins(), QMargins(1200, 2500, 1500, 2500));
        TWkMarginSize copy;
        copy = margins;
        QVERIFY(copy == margins);
        // Value(2) is the right side here: the QMargins order left, top, right, bottom gives index
        // 2 = 1500.
        QCOMPARE(copy.Value(2), 1500);
        QVERIFY(!copy.IsEmpty());
    }

    void pageRect_data()
    {
        // The margins are in hundredths of a millimetre. Offset is the printer's unprintable edge
        // in device pixels, and page is its printable size. An empty optional means the margins
        // cannot be honoured.
        QTest::addColumn<QMargins>("margins"); // hundredths of a millimetre
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<std::optional<QRect>>("rect");
        // Each expected rect's right and bottom subtract the margin, add the offset back and take
        // 1, as QRect(QPoint, QPoint) corners are inclusive.
        const QSize a4(4761, 6716); // the fake printer's printable A4 at 600 dpi
        // 20 x 600 / 25.4 = 472.44: 472 pixels from the sheet's edge, 100 of them unprintable.
        QTest::newRow("20 mm at 600 dpi")
            << QMargins(2000, 2000, 2000, 2000) << QPoint(100, 100) << a4
            << std::optional<QRect>(QRect(QPoint(372, 372), QPoint(4761 - 472 + 100 - 1, 6716 - 472 + 100 - 1)));
        // 12 mm gives 283.46, so 283 - 100 = 183 on the left. 25 mm gives 590.55, which rounds to
        // 591, and 591 - 150 = 441 on top. 15 mm gives 354 on the right. So pixels are rounded to
        // nearest.
        QTest::newRow("the main window's margins")
            << QMargins(1200, 2500, 1500, 2500) << QPoint(100, 150) << a4
            << std::optional<QRect>(QRect(QPoint(183, 441), QPoint(4761 - 354 + 100 - 1, 6716 - 591 + 150 - 1)));
        // 20.99 mm gives the same rect as 20 mm: the hundredths are cut before converting, or
        // 20.99 mm would round to 496 pixels.
        QTest::newRow("hundredths are dropped")
            << QMargins(2099, 2099, 2099, 2099) << QPoint(100, 100) << a4
            << std::optional<QRect>(QRect(QPoint(372, 372), QPoint(4761 - 472 + 100 - 1, 6716 - 472 + 100 - 1)));
        // 4 mm is 94.49, i.e. 94 pixels, which is less than the 100 unprintable, so no rect.
        QTest::newRow("narrower than the unprintable edge")
            << QMargins(400, 2000, 2000, 2000) << QPoint(100, 100) << a4 << std::optional<QRect>();
        QTest::newRow("more millimetres than the range holds")
            << QMargins(2000, 2000, 2000, 7000000) << QPoint(100, 100) << a4 << std::optional<QRect>();
        QTest::newRow("the largest margins")
            << QMargins(INT_MAX, INT_MAX, INT_MAX, INT_MAX) << QPoint(100, 100) << a4 << std::optional<QRect>();
        // 200 mm a side is 4724 pixels each, together far wider than the 4761 printable.
        QTest::newRow("margins wider than the page")
            << QMargins(20000, 2000, 20000, 2000) << QPoint(100, 100) << a4 << std::optional<QRect>();
        QTest::newRow("a printer too large for the range")
            << QMargins(2000, 2000, 2000, 2000) << QPoint(100, 100) << QSize(70000, 6716) << std::optional<QRect>();
    }

    void pageRect()
    {
        QFETCH(QMargins, margins);
        QFETCH(QPoint, offset);
        QFETCH(QSize, page);
        QFETCH(std::optional<QRect>, rect);
        // 600, 600 are the horizontal and vertical resolutions in dots per inch.
        QCOMPARE(BoardPrinting::pageRectFromMargins(margins, offset, 600, 600, page), rect);
    }

    void printsInsideThePageRect()
    {
        QTextDocument document;
        // A fixed font keeps the line count per page, and so the page checks below, stable.
        document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        QString text;
        for (int i = 1; i <= 120; ++i)
            text += QStringLiteral("Ligne%1\n").arg(i);
        // trimmed() drops the final newline so no empty paragraph follows Ligne120.
        document.setPlainText(text.trimmed());
        PrinterDevice *printer = Printers::current();
        const std::optional<QRect> rect = BoardPrinting::pageRectFromMargins(
            QMargins(2000, 3000, 2000, 2000), printer->physicalOffset(), 600, 600, printer->printableSize());
        QVERIFY(rect);
        QVERIFY(BoardPrinting::print(printer, &document, Qt::black, *rect, QString()));
        QVERIFY(QFile::exists(m_output));
        // 120 lines at 12 points need more than one A4 page inside these margins.
        QVERIFY(PdfTools::pages(m_output) >= 2);
        const QList<PdfTools::Word> words = PdfTools::wordBoxes(m_output);
        QCOMPARE(words.first().text, QStringLiteral("Ligne1"));
        QCOMPARE(words.last().text, QStringLiteral("Ligne120"));
        // 20 mm from the sheet's left edge, 30 mm from its top (points: mm x 72 / 25.4).
        QVERIFY2(qAbs(words.first().box.left() - 20 * 72 / 25.4) < 1.5,
                 qPrintable(QString::number(words.first().box.left())));
        QVERIFY2(qAbs(words.first().box.top() - 30 * 72 / 25.4) < 4,
                 qPrintable(QString::number(words.first().box.top())));
        // Nothing below the bottom margin.
        for (const PdfTools::Word &w : words)
            QVERIFY(w.box.bottom() < (297 - 20) * 72 / 25.4 + 1);
    }

    void printsOnlyThePagesAskedFor()
    {
        QTextDocument document;
        document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("Ligne%1").arg(i);
        document.setPlainText(lines.join(QLatin1Char('\n')));
        PrinterDevice *printer = Printers::current();
        QPageRanges second;
        second.addPage(2);
        // An empty QRect is passed as the page rect; only page 2 is asked for, so the PDF must
        // hold a single page.
        QVERIFY(BoardPrinting::print(printer, &document, Qt::black, QRect(), QString(), second));
        QCOMPARE(PdfTools::pages(m_output), 1);
        const QStringList words = PdfTools::words(m_output);
        // Neither the first nor the last line may appear: page 2 is neither the start nor the end
        // of 120 lines.
        QVERIFY(!words.contains(QStringLiteral("Ligne1")));
        QVERIFY(!words.contains(QStringLiteral("Ligne120")));
        QVERIFY(words.first().startsWith(QStringLiteral("Ligne")));
        // The second page starts after the first one ends.
        QVERIFY(BoardPrinting::print(printer, &document, Qt::black, QRect(), QString()));
        // The whole document is printed again and its second page compared with the single-page
        // output, proving the range picked the right page rather than a re-laid-out one.
        QCOMPARE(PdfTools::text(m_output, 2).simplified(), QStringList(words).join(QLatin1Char(' ')));

        QFile::remove(m_output);
        QPageRanges none;
        none.addRange(9, 12);
        // A range lying wholly past the document's pages makes print() return false. No file may
        // be written and the printer may not be left in a printing state.
        QVERIFY(!BoardPrinting::print(printer, &document, Qt::black, QRect(), QString(), none));
        QVERIFY(!QFile::exists(m_output));
        QVERIFY(!printer->Printing());
    }

    void dialogWithKeys()
    {
        TWkPageSetupDialog setup;
        // These are the main window's margins, but without poMargins the window ignores them, as
        // startLeft shows.
        setup.Margin().setValues(QMargins(1200, 2500, 1500, 2500));
        QString title;
        double startLeft = 0;
        const bool confirmed = execute(setup, [&](QDialog *dialog) {
            title = dialog->windowTitle();
            startLeft = part<QDoubleSpinBox>(dialog, "edLeft")->value();
            QCOMPARE(part<QComboBox>(dialog, "cbPaperSize")->currentText(), QStringLiteral("A4"));
            // The paper list has the keyboard first.
            QCOMPARE(QApplication::focusWidget(), part<QComboBox>(dialog, "cbPaperSize"));
            // Down moves the paper list from A4 to the next entry, which the checks below show is
            // Letter.
            key(dialog, Qt::Key_Down);
            key(dialog, Qt::Key_A, Qt::AltModifier);
            // A button's mnemonic clicks it a moment later, as a press shows.
            PM_TRY_VERIFY(part<QRadioButton>(dialog, "rbLandscape")->isChecked());
            // Alt+G moves focus to the left margin box; Ctrl+A selects its text so typing "20"
            // replaces 25 rather than adding to it.
            key(dialog, Qt::Key_G, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), part<QDoubleSpinBox>(dialog, "edLeft"));
            key(dialog, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
            // Return confirms the window.
            key(dialog, Qt::Key_Return);
        });
        QCOMPARE(title, QStringLiteral("Mise en page"));
        // Without poMargins the window starts from its own margins.
        QCOMPARE(startLeft, 25.0);
        QVERIFY(confirmed);
        // Only the left side was typed. The others keep the window's own 25 mm, not the 1500 right
        // side set before, because the window's values are what a confirm stores.
        QCOMPARE(setup.Margin().margins(), QMargins(2000, 2500, 2500, 2500));
        // Letter, turned: in hundredths of a millimetre.
        QCOMPARE(setup.PaperSize(), QSize(27940, 21590));
        // A confirm also sets the current printer's form and orientation.
        const PrinterDeviceMode mode = Printers::current()->deviceMode();
        QCOMPARE(mode.FormName, QStringLiteral("Letter"));
        QCOMPARE(mode.Orientation, int(PrinterDeviceMode::DmOrientLandscape));
    }

    // Margins, paper and orientation chosen come back at the next opening,
    // and a cancelled one changes none of them.
    void reopensWithWhatWasChosen()
    {
        TWkPageSetupDialog setup;
        setup.Margin().setValues(QMargins(1200, 2500, 1500, 2500));
        QVERIFY(execute(setup, [&](QDialog *dialog) {
            // First run: landscape, left margin 40 mm, confirmed.
            key(dialog, Qt::Key_A, Qt::AltModifier);
            PM_TRY_VERIFY(part<QRadioButton>(dialog, "rbLandscape")->isChecked());
            key(dialog, Qt::Key_G, Qt::AltModifier);
            key(dialog, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
            key(dialog, Qt::Key_Return);
        }));
        // The other sides are the window's 25 mm, as in dialogWithKeys.
        QCOMPARE(setup.Margin().margins(), QMargins(4000, 2500, 2500, 2500));
        double left = 0;
        bool landscape = false;
        QString paper;
        QVERIFY(!execute(setup, [&](QDialog *dialog) {
            left = part<QDoubleSpinBox>(dialog, "edLeft")->value();
            landscape = part<QRadioButton>(dialog, "rbLandscape")->isChecked();
            paper = part<QComboBox>(dialog, "cbPaperSize")->currentText();
            // Changed and then cancelled with Escape: the stored 40 mm must survive.
            part<QDoubleSpinBox>(dialog, "edLeft")->setValue(30);
            key(dialog, Qt::Key_Escape);
        }));
        QCOMPARE(left, 40.0);
        QVERIFY(landscape);
        // The paper was never changed, so the reopened window still shows A4.
        QCOMPARE(paper, QStringLiteral("A4"));
        QCOMPARE(setup.Margin().margins(), QMargins(4000, 2500, 2500, 2500));
    }

    // The main window stores its margins before any run; the dialog then
    // opens with its own, and a cancel must not put those in their place.
    void cancelBeforeAnyConfirmedRunKeepsTheMargins()
    {
        TWkPageSetupDialog setup;
        setup.Margin().setValues(QMargins(1200, 2500, 1500, 2500));
        double shownLeft = -1;
        QVERIFY(!execute(setup, [&](QDialog *dialog) {
            shownLeft = part<QDoubleSpinBox>(dialog, "edLeft")->value();
            part<QDoubleSpinBox>(dialog, "edLeft")->setValue(30);
            key(dialog, Qt::Key_Escape);
        }));
        // The window shows its own 25 mm, not the 12 mm stored.
        QCOMPARE(shownLeft, 25.0);
        QCOMPARE(setup.Margin().margins(), QMargins(1200, 2500, 1500, 2500));
        // 210 x 297 mm (A4) in hundredths of a millimetre.
        QCOMPARE(setup.PaperSize(), QSize(21000, 29700));
    }

    void givenMarginsAndMinimum_data()
    {
        QTest::addColumn<TWkPageOptions>("options");
        QTest::addColumn<double>("minimumLeft");
        QTest::addColumn<double>("left");
        // The fake printer cannot print the first 100 of its 600 pixels an inch.
        QTest::newRow("the printer's minimum") << (Defaults | poMargins) << 4.23 << 12.0;
        // With poMinMargins the minimum is the given 15 mm, and the 12 mm margin is raised to it.
        QTest::newRow("our own minimum") << (TWkPageOptions(poMinMargins) | poMargins) << 15.0 << 15.0;
        // With neither minimum option the box has no lower bound.
        QTest::newRow("no minimum") << (TWkPageOptions(poHundredthsOfMillimeters) | poMargins) << 0.0 << 12.0;
    }

    void givenMarginsAndMinimum()
    {
        QFETCH(TWkPageOptions, options);
        QFETCH(double, minimumLeft);
        QFETCH(double, left);
        TWkPageSetupDialog setup;
        setup.setOptions(options);
        setup.Margin().setValues(QMargins(1200, 2500, 1500, 2500));
        // The minimum's left side is 15 mm; only poMinMargins makes it the box's minimum.
        setup.MinMargin().setValues(QMargins(1500, 1000, 1000, 1000));
        double shownMinimum = -1;
        double shownLeft = -1;
        const bool confirmed = execute(setup, [&](QDialog *dialog) {
            shownMinimum = part<QDoubleSpinBox>(dialog, "edLeft")->minimum();
            shownLeft = part<QDoubleSpinBox>(dialog, "edLeft")->value();
            key(dialog, Qt::Key_Escape);
        });
        QVERIFY(!confirmed);
        QCOMPARE(shownMinimum, minimumLeft);
        QCOMPARE(shownLeft, left);
        // Cancelled: the margins it started with, the printer's paper untouched.
        QCOMPARE(setup.Margin().margins(), QMargins(1200, 2500, 1500, 2500));
        // A cancel must not change the printer's form.
        QCOMPARE(Printers::current()->deviceMode().FormName, QStringLiteral("A4"));
    }

    void inches()
    {
        TWkPageSetupDialog setup;
        setup.setOptions(setup.Options() | poThousandthsOfInches);
        QString group;
        const bool confirmed = execute(setup, [&](QDialog *dialog) {
            group = part<QGroupBox>(dialog, "gbMargins")->title();
            // With inches the window starts at 1 inch a side, stored as 1000 thousandths.
            QCOMPARE(part<QDoubleSpinBox>(dialog, "edTop")->value(), 1.0);
            key(dialog, Qt::Key_Return);
        });
        QVERIFY(confirmed);
        QCOMPARE(group, QStringLiteral("Marges (pouces)"));
        QCOMPARE(setup.Margin().margins(), QMargins(1000, 1000, 1000, 1000));
        // A4 in thousandths of an inch: 210 / 25.4 = 8.2677 and 297 / 25.4 = 11.693, rounded.
        QCOMPARE(setup.PaperSize(), QSize(8268, 11693));
    }

    void marginsTooLarge()
    {
        TWkPageSetupDialog setup;
        QString message;
        bool stillOpen = false;
        const bool confirmed = execute(setup, [&](QDialog *dialog) {
            // 110 + 100 mm is more than A4's 210 mm width.
            part<QDoubleSpinBox>(dialog, "edLeft")->setValue(110);
            part<QDoubleSpinBox>(dialog, "edRight")->setValue(100);
            // Return is refused: the window stays open and shows the message instead of
            // confirming.
            key(dialog, Qt::Key_Return);
            message = part<QLabel>(dialog, "lblMessage")->text();
            stillOpen = dialog->isVisible();
            // Escape closes it, so Execute() reports no confirm.
            key(dialog, Qt::Key_Escape);
        });
        QVERIFY(!confirmed);
        QVERIFY(stillOpen);
        QCOMPARE(message, QStringLiteral("Les marges sont trop grandes pour ce format de papier."));
    }

    void disabledParts()
    {
        TWkPageSetupDialog setup;
        setup.setOptions(setup.Options() | poDisablePaper | poDisableOrientation | poDisableMargins | poDisablePrinter);
        QList<bool> enabled;
        // No user action; the window is read, then closed by execute()'s reject.
        execute(setup, [&](QDialog *dialog) {
            for (const char *name : {"gbPaper", "gbOrientation", "gbMargins", "btnPrinter"})
                enabled << part<QWidget>(dialog, name)->isEnabled();
        });
        QCOMPARE(enabled, QList<bool>({false, false, false, false}));
    }

    void printerButton()
    {
        TWkPageSetupDialog setup;
        int clicks = 0;
        // A handler on OnPrinter takes over the button, so the click must not open a printer
        // window.
        connect(&setup, &TWkPageSetupDialog::OnPrinter, this, [&] { ++clicks; });
        execute(setup, [&](QDialog *dialog) {
            QTest::mouseClick(part<QPushButton>(dialog, "btnPrinter"), Qt::LeftButton);
            // Handled by the event: no printer choice opened over the window.
            QCOMPARE(QApplication::activeModalWidget(), dialog);
        });
        QCOMPARE(clicks, 1);
    }

    void paintStages()
    {
        TWkPageSetupDialog setup;
        QList<TWkPSPaintWhat> stages;
        QRect text;
        int flags = 0;
        int recordFlags = 0;
        // Records each paint stage and takes over the text stage by setting noDefaultPaint.
        connect(&setup, &TWkPageSetupDialog::OnPaint, this,
                [&](TWkPageSetupDialog *sender, int paper, int paperFlags, const TPageSetupRecord &record,
                    TWkPSPaintWhat what, QPainter *canvas, const QRect &rect, bool &noDefaultPaint) {
                    QCOMPARE(sender, &setup);
                    // 9 is what the handler receives for A4, as the inline note says.
                    QCOMPARE(paper, 9); // A4
                    QVERIFY(canvas);
                    stages << what;
                    flags = paperFlags;
                    recordFlags = record.Flags;
                    if (what == pwGreekText) {
                        text = rect;
                        noDefaultPaint = true;
                    }
                });
        QImage sample;
        // grab() paints the sample widget, running the stages into an image.
        execute(setup, [&](QDialog *dialog) { sample = part<QWidget>(dialog, "PageSample")->grab().toImage(); });
        QVERIFY(stages.size() >= 4);
        // Only the first four stages are checked in order; repaints can add more.
        QCOMPARE(stages.mid(0, 4), QList<TWkPSPaintWhat>({pwFullPage, pwMinimumMargins, pwMargins, pwGreekText}));
        QCOMPARE(flags, PageSetupFlags::PaperPortrait);
        QVERIFY(recordFlags & PageSetupFlags::EnablePagePaintHook);
        QVERIFY(recordFlags & PageSetupFlags::EnablePageSetupHook);
        // The text stage was the event's: no line drawn inside the margins.
        QVERIFY(!text.isEmpty());
        // Shrinking by 3 pixels a side skips the margin lines drawn at the rect's border, leaving
        // only where text would go.
        const QRect inside = text.adjusted(3, 3, -3, -3);
        int ink = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ink += sample.pixelColor(x, y) != QColor(Qt::white);
        QCOMPARE(ink, 0);

        // Drawn by the dialog itself, the text shows.
        TWkPageSetupDialog plain;
        execute(plain, [&](QDialog *dialog) { sample = part<QWidget>(dialog, "PageSample")->grab().toImage(); });
        ink = 0;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                ink += sample.pixelColor(x, y) != QColor(Qt::white);
        // The same area now holds ink, proving the empty area above came from noDefaultPaint.
        QVERIFY(ink > 50);

        // No sample painting: no stage at all.
        stages.clear();
        // With poDisablePagePainting the handler must not be called at all.
        setup.setOptions(setup.Options() | poDisablePagePainting);
        execute(setup, [&](QDialog *) {});
        QVERIFY(stages.isEmpty());
    }

    void withoutPrinter()
    {
        // Without the fake printer's variable, and with the print service unreachable, no printer
        // is installed.
        qunsetenv(Printers::FakePrinterVariable);
        QVERIFY(!Printers::installed());
        TWkPageSetupDialog setup;
        QString warning;
        bool printerEnabled = true;
        QList<TWkPSPaintWhat> stages;
        int flags = 0;
        connect(&setup, &TWkPageSetupDialog::OnPaint, this,
                [&](TWkPageSetupDialog *, int, int paperFlags, const TPageSetupRecord &, TWkPSPaintWhat what,
                    QPainter *, const QRect &, bool &) {
                    stages << what;
                    flags = paperFlags;
                });
        const bool confirmed = execute(setup, [&](QDialog *dialog) {
            warning = part<QLabel>(dialog, "lblMessage")->text();
            printerEnabled = part<QPushButton>(dialog, "btnPrinter")->isEnabled();
            auto *paper = part<QComboBox>(dialog, "cbPaperSize");
            // The paper list also works without a printer; choosing an envelope changes the paint
            // stages.
            paper->setCurrentIndex(paper->findText(QPageSize(QPageSize::EnvelopeDL).name()));
            // Stages from the window's first painting are dropped, so only the grab's stages are
            // compared.
            stages.clear();
            part<QWidget>(dialog, "PageSample")->grab();
            key(dialog, Qt::Key_Return);
        });
        QVERIFY(confirmed);
        QVERIFY2(warning.startsWith(QStringLiteral("Aucune imprimante n'est installée")), qPrintable(warning));
        QVERIFY(!printerEnabled);
        QCOMPARE(stages, QList<TWkPSPaintWhat>(
                             {pwFullPage, pwMinimumMargins, pwMargins, pwGreekText, pwEnvStamp, pwYAFullPage}));
        QCOMPARE(flags, PageSetupFlags::EnvelopePortrait);
        // DL envelope, 110 x 220 mm, in hundredths of a millimetre.
        QCOMPARE(setup.PaperSize(), QSize(11000, 22000));

        // poNoWarning keeps quiet.
        setup.setOptions(setup.Options() | poNoWarning);
        execute(setup, [&](QDialog *dialog) { warning = part<QLabel>(dialog, "lblMessage")->text(); });
        QVERIFY(warning.isEmpty());
    }

    void defaultsWithoutWindow()
    {
        TWkPageSetupDialog setup;
        setup.Margin().setValues(QMargins(1, 2, 3, 4));
        // GetDefaults() fills in defaults without creating a window, which dialog() staying null
        // shows.
        QVERIFY(setup.GetDefaults());
        QVERIFY(!setup.dialog());
        // The given margins are replaced by 25 mm a side, the values the window starts from
        // elsewhere.
        QCOMPARE(setup.Margin().margins(), QMargins(2500, 2500, 2500, 2500));
        QCOMPARE(setup.PaperSize(), QSize(21000, 29700));
    }
};

PM_TEST_MAIN(TestPageSetup)
#include "tst_pagesetup.moc"
