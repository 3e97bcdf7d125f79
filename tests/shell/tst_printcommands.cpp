/*
 * Drives the main window's print preview, page setup, printer setup and printing through real
 * clicks and keys, with a fake printer writing a PDF that the tests read back for text, page count
 * and word positions. Each command opens a modal window whose exec blocks the test, so whenShown
 * must be armed before the command is triggered. Its timer then acts on the window from inside
 * that modal loop and closes the window if it was left open. init points the fake printer at a
 * removed output file before every test, start builds and activates a new main window, and fill
 * puts known text on the board. Page setup results are read back through the window's page
 * rectangle in printer pixels and the dialog's margins in hundredths of a millimetre.
 */
#include "../print/fakeprinter.h"
#include "../print/pdftools.h"
#include "named.h"
#include "testenv.h"
#include "unsavedform.h"

#include "controls/richedit.h"
#include "platform/printer.h"
#include "print/printpreview.h"
#include "print/tpreview.h"
#include "print/wkpagesetup.h"
#include "shell/tform1.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPrintDialog>
#include <QRadioButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// Acts on the next modal window of type T once it shows, then closes it if
// the action left it open.
template <typename T> void whenShown(const std::function<void(T *)> &act)
{
    // Parented to the application so it outlives the caller's frame; deleteLater removes it once
    // it has acted or given up.
    auto *poll = new QTimer(qApp);
    // Await::bound sets how long the poll waits, both for the window to appear and for a preview
    // to finish its pages.
    const QDeadlineTimer deadline(Await::bound);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act, deadline] {
        // Polled because the command's own exec loop is running while this fires; a modal window
        // of another type casts to null and keeps the poll waiting.
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        // The preview is acted on once its pages are made, or once the wait
        // is over, so that the test's own checks say what went wrong.
        if constexpr (std::is_same_v<T, TPreView>) {
            if (window && !window->PagesMade() && !deadline.hasExpired())
                return;
        }
        // Before the deadline a missing window only means waiting; after it, a warning is left and
        // the caller's own checks report the values never filled in.
        if (!window) {
            if (deadline.hasExpired()) {
                qWarning("no such window was shown");
                poll->deleteLater();
            }
            return;
        }
        // Stopped before act runs, since act may spin the event loop through Await::active or key
        // events, and the timer would otherwise fire again on the same window.
        poll->stop();
        poll->deleteLater();
        act(window);
        // Closing a window that act left open ends the modal exec, so the command returns and the
        // test goes on.
        if (window->isVisible())
            window->reject();
    });
    // This only arms the 10 ms poll; it fires once the caller enters the command's modal loop.
    poll->start(10);
}

// Numbered lines joined by newlines with no final newline: lines(2) is "Ligne 1 du message.\nLigne
// 2 du message.".
QString lines(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("Ligne %1 du message.").arg(i);
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The main window's print commands: the preview window, the page setup and
// the board's printing, on the fake printer.
class TestPrintCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // Path of the PDF the fake printer writes; it is removed before each test, so its existence
    // tells whether anything was printed.
    QString m_output;

    // A fresh main window for each test, waited on until active, because shortcuts such as Ctrl+P
    // reach only the active window.
    void start()
    {
        m_form = std::make_unique<TForm1>(nullptr);
        m_form->show();
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
    }

    void fill(const QString &text)
    {
        m_form->board()->setPlainText(text);
        m_form->board()->setFocus();
        // Ctrl+End then a typed dot make a real edit at the end, so the board holds the text plus
        // "." and the preview button is expected enabled.
        QTest::keyClick(m_form->board(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(m_form->board(), QStringLiteral("."));
        QVERIFY(named<QToolButton>(m_form, "btnPreview")->isEnabled());
    }

    // Runs the page setup from its menu item; user acts on its window.
    void pageSetup(const std::function<void(QDialog *)> &user)
    {
        // Armed before the trigger, because trigger blocks in the dialog's exec until this
        // callback has closed it.
        whenShown<QDialog>([user](QDialog *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Mise en page"));
            // Its keys reach it once it is the active window.
            dialog->activateWindow();
            QVERIFY(Await::active(dialog));
            // The window system can say so before the application has heard it.
            PM_TRY_VERIFY(dialog->isActiveWindow());
            user(dialog);
        });
        QVERIFY(named<QAction>(m_form, "mmMisePage")->isEnabled());
        named<QAction>(m_form, "mmMisePage")->trigger();
        // Focus goes back to the main window after the dialog closes, so that later shortcuts
        // reach the board.
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
    }

private slots:
    void initTestCase()
    {
        // Aims any CUPS lookup at a local address and port rather than the machine's configured
        // print server.
        qputenv("CUPS_SERVER", "127.0.0.1:9");
        QVERIFY(TestEnv::startDocumentTests());
        m_output = TestEnv::root() + QStringLiteral("/printed.pdf");
    }

    void init()
    {
        TestEnv::freshDocuments();
        QFile::remove(m_output);
        // Each test starts with the fake printer selected and writing to the just-removed output
        // file.
        QVERIFY(FakePrinter::use(m_output));
    }

    void cleanup() { closeWithoutQuestions(m_form); }

    void previewOfTheBoard_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("button") << QStringLiteral("btnPreview");
        QTest::newRow("menu") << QStringLiteral("mmPreview");
    }

    // Runs once per row: the toolbar button through a mouse click, the menu item through its
    // action.
    void previewOfTheBoard()
    {
        QFETCH(QString, command);
        start();
        fill(lines(150));
        const QColor colour = m_form->board()->color();
        int pages = 0;
        int tabs = 0;
        QString caption;
        QColor during;
        // Values are copied out inside the callback because the preview is closed and gone once
        // the command returns.
        whenShown<TPreView>([&](TPreView *preview) {
            pages = preview->PrintPreview->TotalPages();
            tabs = preview->PageNavigator->count();
            caption = preview->windowTitle();
            during = m_form->board()->color();
            QTest::keyClick(preview->PrintPreview, Qt::Key_Escape);
        });
        if (command == QLatin1String("btnPreview"))
            QTest::mouseClick(named<QToolButton>(m_form, "btnPreview"), Qt::LeftButton);
        else
            named<QAction>(m_form, "mmPreview")->trigger();
        // 150 lines fill three preview pages, each with its own navigator tab.
        QCOMPARE(pages, 3);
        QCOMPARE(tabs, 3);
        // The caption keeps a trailing space after its text.
        QCOMPARE(caption, QStringLiteral("Pastelmoirine - Aperçu avant impression "));
        // The board is back as it was, and the window is gone.
        QCOMPARE(during, colour);
        QCOMPARE(m_form->board()->color(), colour);
        QVERIFY(!m_form->board()->isReadOnly());
        QVERIFY(m_form->findChildren<TPreView *>().isEmpty());
        // The board went through Pastelmoirine.tmp in the user's own folder.
        const QString temporary = TestEnv::userFolder() + QStringLiteral("/Pastelmoirine.tmp");
        QVERIFY(TestEnv::readFile(temporary).startsWith("Ligne 1 du message.\nLigne 2"));
        // Neither group nor others may write in the user's folder that holds the temporary file.
        QCOMPARE(QFile::permissions(TestEnv::userFolder()) & (QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }

    void ctrlPPrintsTheBoard()
    {
        start();
        fill(QStringLiteral("Bonjour à tous"));
        QString name;
        whenShown<QPrintDialog>([&](QPrintDialog *dialog) {
            name = dialog->objectName();
            dialog->accept();
        });
        // Ctrl+P goes to the board; the call returns once the armed callback has accepted the
        // print dialog and printing has finished.
        QTest::keyClick(m_form->board(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(name, QStringLiteral("PrintDialog1"));
        // simplified() folds the PDF text's line breaks and spacing, leaving the typed text and
        // the dot that fill added.
        QCOMPARE(PdfTools::text(m_output).simplified(), QStringLiteral("Bonjour à tous."));
        // A job without a title, over the whole printable area.
        QCOMPARE(PdfTools::info(m_output, QStringLiteral("Title")), QString());
        const PdfTools::Word first = PdfTools::wordBoxes(m_output).first();
        // 100 printer pixels at 600 dpi are 100 × 72 / 600 = 12 points, the printer's unprintable
        // left edge, so with no margin set the first word starts there, within 1.5 points.
        QVERIFY2(qAbs(first.box.left() - 100 * 72 / 600.0) < 1.5, qPrintable(QString::number(first.box.left())));
        QCOMPARE(TestEnv::desktop().boxes.size(), 0);
    }

    void printerSetUpPrintsNothing()
    {
        start();
        fill(QStringLiteral("Bonjour"));
        QString name, title, ok;
        bool pageRange = true;
        whenShown<QPrintDialog>([&](QPrintDialog *dialog) {
            name = dialog->objectName();
            title = dialog->windowTitle();
            if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
                ok = buttons->button(QDialogButtonBox::Ok)->text();
            // Recorded before accept: the setup window must not offer a page range.
            pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->accept();
        });
        QVERIFY(named<QAction>(m_form, "mmConfigPage")->isEnabled());
        named<QAction>(m_form, "mmConfigPage")->trigger();
        QCOMPARE(name, QStringLiteral("PrinterSetupDialog1"));
        QCOMPARE(title, QStringLiteral("Configuration de l'impression"));
        QCOMPARE(ok, QStringLiteral("OK"));
        QVERIFY(!pageRange);
        // Accepting the setup changes settings only: no output file appears and no message box is
        // raised.
        QVERIFY(!QFile::exists(m_output));
        QCOMPARE(TestEnv::desktop().boxes.size(), 0);
    }

    void cancelledPrintPrintsNothing()
    {
        start();
        fill(QStringLiteral("Bonjour"));
        whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
        // The toolbar print button opens the same dialog; rejecting it must leave no output file.
        QTest::mouseClick(named<QToolButton>(m_form, "btnPrint"), Qt::LeftButton);
        QVERIFY(!QFile::exists(m_output));
    }

    void pageSetupMarginsPrint()
    {
        start();
        fill(lines(5));
        pageSetup([](QDialog *dialog) {
            // Alt+G gives focus to the left margin field, as the 2000 left margin below shows;
            // Ctrl+A and the typed 20 then replace its value.
            QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
            // Return accepts the dialog and applies the margins.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // 20 mm at 600 dpi: 472 pixels, 100 of which the printer cannot print.
        QCOMPARE(m_form->pageRect(), QRect(QPoint(372, 441), QPoint(4761 - 591 + 100 - 1, 6716 - 591 + 150 - 1)));
        // Margins in hundredths of a millimetre: the 20 typed on the left, 25 mm on the other
        // sides.
        QCOMPARE(m_form->pageSetupDialog()->Margin().margins(), QMargins(2000, 2500, 2500, 2500));
        whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); });
        QTest::keyClick(m_form->board(), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(QFile::exists(m_output));
        const QList<PdfTools::Word> words = PdfTools::wordBoxes(m_output);
        QVERIFY(!words.isEmpty());
        const PdfTools::Word first = words.first();
        // 20 mm is 20 × 72 / 25.4 ≈ 56.7 points, where the first printed word must start; the top,
        // 25 mm ≈ 70.9 points, gets a wider tolerance because it is measured on the word's box.
        QVERIFY2(qAbs(first.box.left() - 20 * 72 / 25.4) < 1.5, qPrintable(QString::number(first.box.left())));
        QVERIFY2(qAbs(first.box.top() - 25 * 72 / 25.4) < 4, qPrintable(QString::number(first.box.top())));
    }

    void marginNarrowerThanThePrinter()
    {
        start();
        fill(QStringLiteral("Bonjour"));
        // The rectangle in effect before the refused margin, compared after the dialog closes.
        const QRect before = m_form->pageRect();
        pageSetup([](QDialog *dialog) {
            auto *left = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("edLeft"));
            // The printer's own minimum, 4.23 mm, counts as 4 whole millimetres: 94 pixels, under its 100.
            left->setValue(left->minimum());
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        // A refused margin leaves the page rectangle unchanged and raises exactly one warning box.
        QCOMPARE(m_form->pageRect(), before);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Warning);
        QVERIFY2(TestEnv::desktop().boxes.first().text.startsWith(QStringLiteral("Ces marges sortent")),
                 qPrintable(TestEnv::desktop().boxes.first().text));
    }

    // The preview window is up while its pages are made, and its keys and
    // close button work meanwhile: Escape or a close stops the making.
    void previewStopsWhileMakingPages_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }

    void previewStopsWhileMakingPages()
    {
        QFETCH(bool, escape);
        start();
        // About a hundred pages.
        fill(lines(5000));
        const QColor colour = m_form->board()->color();
        bool seenWhileMaking = false;
        int pagesSeen = -1;
        QString caption;
        // A stack timer is used here instead of whenShown, which would wait for PagesMade; this
        // one acts while pages are still being made, as soon as two exist.
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *preview = qobject_cast<TPreView *>(QApplication::activeModalWidget());
            if (!preview || preview->PrintPreview->TotalPages() < 2)
                return;
            poll.stop();
            seenWhileMaking = preview->PrintPreview->State() == psCreating;
            pagesSeen = preview->PrintPreview->TotalPages();
            caption = preview->windowTitle();
            if (escape)
                QTest::keyClick(preview, Qt::Key_Escape);
            else
                QCoreApplication::postEvent(preview, new QCloseEvent);
        });
        poll.start(5);
        QTest::mouseClick(named<QToolButton>(m_form, "btnPreview"), Qt::LeftButton);
        // Stopped here too in case it never acted, since the timer lives on this frame.
        poll.stop();
        QVERIFY(seenWhileMaking);
        // Fewer than 90 of about a hundred pages means the making stopped early.
        QVERIFY2(pagesSeen < 90, qPrintable(QString::number(pagesSeen)));
        // While pages are being made the caption carries a second space and a suffix.
        QCOMPARE(caption, QStringLiteral("Pastelmoirine - Aperçu avant impression  - Création pages..."));
        // The window is gone and the board is back as it was.
        QVERIFY(m_form->findChildren<TPreView *>().isEmpty());
        QCOMPARE(m_form->board()->color(), colour);
        QVERIFY(!m_form->board()->isReadOnly());
        // The board text is intact: 5000 lines plus the typed dot.
        QCOMPARE(m_form->board()->toPlainText(), lines(5000) + QLatin1Char('.'));
    }

    void pageSetupTurnsThePreview()
    {
        start();
        fill(lines(40));
        pageSetup([](QDialog *dialog) {
            // Alt+A selects rbLandscape; it must be checked before Return accepts the dialog.
            QTest::keyClick(dialog, Qt::Key_A, Qt::AltModifier);
            PM_TRY_VERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("rbLandscape"))->isChecked());
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QSize paper;
        int pages = 0;
        whenShown<TPreView>([&](TPreView *preview) {
            paper = QSize(preview->PrintPreview->PaperWidth(), preview->PrintPreview->PaperHeight());
            pages = preview->PrintPreview->TotalPages();
        });
        named<QAction>(m_form, "mmPreview")->trigger();
        // A4 in hundredths of a millimetre, turned to 297 × 210 mm; 40 lines then take two pages.
        QCOMPARE(paper, QSize(29700, 21000));
        QCOMPARE(pages, 2);
    }

    // After the page setup, the preview lays the text out on the paper and
    // inside the margins that Ctrl+P prints with: the same pages, also when
    // a later page setup asked for margins the printer cannot print, which
    // leaves the printing's as they were.
    void previewAndPrintAgree_data()
    {
        QTest::addColumn<bool>("thenRefused");
        QTest::newRow("margins taken") << false;
        QTest::newRow("then margins refused") << true;
    }
    void previewAndPrintAgree()
    {
        QFETCH(bool, thenRefused);
        start();
        fill(lines(120));
        pageSetup([](QDialog *dialog) {
            QTest::keyClick(dialog, Qt::Key_A, Qt::AltModifier);
            PM_TRY_VERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("rbLandscape"))->isChecked());
            QTest::keyClick(dialog, Qt::Key_G, Qt::AltModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("40"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        // A second page setup asks for a margin under the printer's minimum; it must be refused
        // and leave the first setup's rectangle.
        if (thenRefused) {
            const QRect taken = m_form->pageRect();
            pageSetup([](QDialog *dialog) {
                auto *left = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("edLeft"));
                left->setValue(left->minimum());
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            QCOMPARE(TestEnv::desktop().boxes.size(), 1);
            QCOMPARE(m_form->pageRect(), taken);
        }
        whenShown<QPrintDialog>([](QPrintDialog *dialog) { dialog->accept(); });
        QTest::keyClick(m_form->board(), Qt::Key_P, Qt::ControlModifier);
        // Page count of the Ctrl+P output, later compared with the preview and its own printing.
        const int printed = PdfTools::pages(m_output);
        QVERIFY(printed > 1);
        const QList<PdfTools::Word> byCtrlP = PdfTools::wordBoxes(m_output);
        QVERIFY(!byCtrlP.isEmpty());
        // Removed so the preview's printing is checked on a fresh file.
        QFile::remove(m_output);
        int previewed = 0;
        QSize paper;
        whenShown<TPreView>([&](TPreView *preview) {
            previewed = preview->PrintPreview->TotalPages();
            paper = QSize(preview->PrintPreview->PaperWidth(), preview->PrintPreview->PaperHeight());
            // No print dialog is armed here, so the preview's direct print must write the file on
            // its own; Escape then closes the preview.
            QTest::mouseClick(preview->btnPrintDirect, Qt::LeftButton);
            QTest::keyClick(preview->PrintPreview, Qt::Key_Escape);
        });
        named<QAction>(m_form, "mmPreview")->trigger();
        QCOMPARE(paper, QSize(29700, 21000));
        QCOMPARE(previewed, printed);
        // The preview's own printing puts the text where Ctrl+P did.
        QCOMPARE(PdfTools::pages(m_output), printed);
        const QList<PdfTools::Word> byPreview = PdfTools::wordBoxes(m_output);
        QVERIFY(!byPreview.isEmpty());
        QVERIFY2(qAbs(byPreview.first().box.left() - byCtrlP.first().box.left()) < 1.5,
                 qPrintable(QStringLiteral("%1 %2").arg(byPreview.first().box.left()).arg(byCtrlP.first().box.left())));
        // The first word sits at the 40 mm margin: 40 × 72 / 25.4 ≈ 113.4 points.
        QVERIFY(qAbs(byCtrlP.first().box.left() - 40 * 72 / 25.4) < 1.5);
        // The same last word shows both printings ended at the same text.
        QCOMPARE(byPreview.last().text, byCtrlP.last().text);
    }

    void noPrinter()
    {
        // With the fake printer's variable gone, Ctrl+P finds no printer and only reports it in
        // one message box.
        qunsetenv(Printers::FakePrinterVariable);
        start();
        fill(QStringLiteral("Bonjour"));
        QTest::keyClick(m_form->board(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, QStringLiteral("Aucune imprimante n'est installée."));
        // The page setup still works, and leaves the page rectangle alone.
        pageSetup([](QDialog *dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
        // The page rectangle stays empty, and the paper stays portrait A4, 210 × 297 mm in
        // hundredths.
        QCOMPARE(m_form->pageRect(), QRect());
        QCOMPARE(m_form->pageSetupDialog()->PaperSize(), QSize(21000, 29700));
    }
};

PM_TEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
