/*
 * Tests the main window as built on first sight: every named component and its type, the board's
 * editing behaviour, the status panels, the controls that follow the clipboard and selection, link
 * clicks, and the settings written at close. Each test deletes the settings file in init, so each
 * start is a first start unless the test writes settings of its own. The tests drive the window
 * through named children found by object name, send real key and mouse events, and read recorded
 * boxes, beeps and opened URLs from TestEnv::desktop(). Closing writes the settings file, which
 * the later tests check through IniFile and raw stat calls.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"
#include "shellkit/ttipofday.h"

#include <QAction>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolButton>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

// The main window as a user first meets it: every component in place, named
// as the other windows reach it, and the settings it writes on a first start.
class TestTForm1 : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // A new TForm1 replaces any previous one, and the call returns only after the window is
    // exposed, so key and mouse events reach a real on-screen widget.
    [[nodiscard]] bool startAndShow()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        PM_VERIFY(Await::exposed(m_form.get()));
        return true;
    }

private slots:
    void initTestCase()
    {
        // A binding to a missing slot must fail the test, not pass unnoticed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)")));
    }

    void init()
    {
        // Only the settings file is removed and the user folder stays in place, so the folder's
        // own timestamps are not reset here.
        QFile::remove(TestEnv::settingsFile());
        TestEnv::desktop().clear();
    }

    void cleanup() { m_form.reset(); }

    // The global Form1 points at the window while it exists and is null again once it is
    // destroyed.
    void globalFormIsTheWindow()
    {
        QVERIFY(startAndShow());
        QCOMPARE(Form1, m_form.get());
        QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
        // The window is closed before reset, so the global is cleared by destruction and not
        // merely by hiding the window.
        m_form->close();
        m_form.reset();
        QCOMPARE(Form1, nullptr);
    }

    // clang-format off
    void componentsExist_data()
    {
        // Each row pairs an object name with the class it must inherit; inherits() walks the
        // meta-object chain, so subclasses pass too.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        const char *actions[] = {
            "mmNew", "mmOuvrir", "mmOuvrirAvec", "mmEnregistrer", "mmEnregistrerSous", "mmMisePage", "mmConfigPage",
            "mmPreview", "mmPrint", "Quitter2", "mmRetablir", "mmCut", "mmCopy", "mmPaste", "mmToutSelectionner",
            "mmRechercher", "mmRemplacer", "mmMajuscules", "mmMinuscules", "mmReverse", "mmCrypt", "mmDecrypt",
            "mmDate", "mmASCII", "ForumsphpBB", "ForumsAB", "ForumsDVP", "ForumsIPB", "ForumsMD_N", "ForumsMyBBG",
            "ForumsPHP_N", "ForumsSM", "ForumsVB", "ForumsVRN", "ForumsX", "Dfaut", "Freegaia", "PCAstuces",
            "Zebulon", "Gold", "Alaska", "Amazonie", "Ventorelle", "MMWWActive", "MMWWDesactive", "Orthographe",
            "Retirerourestituerleskin1", "mmLanceurLiens", "mmMagicCode", "mmHyperliensF", "mmCoffreImages",
            "mmLancerLigneJaune", "mmMasquerLigneJaune", "mmMasquerTG", "mmHorlogeAnalogic", "mmLancerEcranVeille",
            "mmExplorFichiers", "btnVerifMiseAJour", "LaPastelmoirinesurleWeb1", "Licence1", "Remerciements1",
            "Apropos1", "ppmRetablir", "ppmCut", "ppmCopy", "ppmPaste", "ppmToutSelectionner", "ppmRechercher",
            "ppmRemplacer", "ppmMajuscules", "ppmMinuscules", "ppmReverse", "ppmCrypt", "ppmDecrypt", "ppmDate",
            "ppmASCII", "ppmAstuceDuJour"};
        for (const char *a : actions)
            QTest::newRow(a) << QString::fromLatin1(a) << QStringLiteral("QAction");
        const char *menus[] = {"a1", "miRecent", "Edition1", "Options1", "CompatibiliteBBCode", "ThemeTableau",
                               "MMWordWrap", "Outils1", "Aide1"};
        for (const char *m : menus)
            QTest::newRow(m) << QString::fromLatin1(m) << QStringLiteral("QMenu");
        const char *buttons[] = {"btnNew", "btnOuvrir", "btnEnregistrer", "btnPrint", "btnPreview", "btnPDF",
                                 "btnCut", "btnCopy", "btnPaste", "btnUndo", "btnRedo", "btnSaut1Ligne",
                                 "btnSaut2Ligne", "btnCodeMagic", "btnHyperliens", "BtnCoffre_Images", "btnLJ",
                                 "btnNoLJ", "btnNoTG", "btnConfigFont", "btnColorST", "btnAide"};
        // Toolbar buttons are checked against QAbstractButton so that tool buttons and push
        // buttons both pass.
        for (const char *b : buttons)
            QTest::newRow(b) << QString::fromLatin1(b) << QStringLiteral("QAbstractButton");
        const char *widgets[] = {"SuperTableau", "MemLigne", "LabelChemin", "LblPoids",
                                 "MagicBouton", "StatusBar1", "pict_capslock", "lbl_CapsLock", "pict_numlock",
                                 "lbl_NumLock", "lblNameLien1", "lblNameLien2", "lblNameLien3", "PanelPstm",
                                 "TypeForum", "LabelCptLJ", "cbCheckMaJ", "PopupMenu1"};
        // These only need to be widgets of any kind; their exact type is not fixed here.
        for (const char *w : widgets)
            QTest::newRow(w) << QString::fromLatin1(w) << QStringLiteral("QWidget");
        // These three rows require specific custom classes.
        QTest::newRow("WkLED1") << QStringLiteral("WkLED1") << QStringLiteral("TWkLED");
        QTest::newRow("Pstmy") << QStringLiteral("Pstmy") << QStringLiteral("TWkGIFAnimator");
        for (const char *b : {"btnLanceURL1", "btnLanceURL2", "btnLanceURL3"})
            QTest::newRow(b) << QString::fromLatin1(b) << QStringLiteral("TWkTransparentButton");
    }
    // clang-format on
    void componentsExist()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QVERIFY(startAndShow());
        // findChild searches recursively, so a component nested anywhere under the window counts.
        QObject *o = m_form->findChild<QObject *>(name);
        QVERIFY2(o, qPrintable(name));
        // On failure the message prints the class actually found, not the expected one.
        QVERIFY2(o->inherits(className.toLatin1().constData()), qPrintable(o->metaObject()->className()));
    }

    void boardIsTheLinkAwareRichEdit()
    {
        QVERIFY(startAndShow());
        QVERIFY(qobject_cast<TRichXP *>(m_form->board()));
        QVERIFY(m_form->board()->plainTextMode());
        QCOMPARE(named<QPushButton>(m_form, "MagicBouton")->text(), QStringLiteral("C l i c    M a g i q u e"));
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), QStringLiteral("Fichier texte :    <non affecté>"));
        // Panels 0 to 2 must exist; statusText reads panels 1 and 2 in other tests.
        for (int i = 0; i < 3; ++i)
            QVERIFY(m_form->statusPanel(i));
    }

    void dialectMenuOrder()
    {
        QVERIFY(startAndShow());
        QStringList names;
        // Separators have no object name, so they are recorded as "-" to pin their place in the
        // order.
        for (QAction *a : named<QMenu>(m_form, "CompatibiliteBBCode")->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        QCOMPARE(names, QStringList({"ForumsphpBB", "-", "ForumsAB", "ForumsDVP", "ForumsIPB", "ForumsMD_N",
                                     "ForumsMyBBG", "ForumsPHP_N", "ForumsSM", "ForumsVB", "ForumsVRN", "ForumsX"}));
        // With no dialect stored, the start-up settles on the default.
        for (QAction *a : m_form->forumItems())
            QVERIFY2(a->isChecked() == (a == named<QAction>(m_form, "ForumsphpBB")), qPrintable(a->objectName()));
        QCOMPARE(named<QAction>(m_form, "ForumsDVP")->text(), QStringLiteral("Forums Entraide Dev"));
        QCOMPARE(named<QAction>(m_form, "ForumsMD_N")->text(), QStringLiteral("Forums Labo Code"));
    }

    void tabInBoardOtherControlsNavigate()
    {
        QVERIFY(startAndShow());
        // The window must be really active for focus and Tab handling to follow the platform path,
        // so the test waits for activation.
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), QStringLiteral("a"));
        // Inside the board, Tab inserts a tab character instead of moving focus, giving "a\tb".
        QTest::keyClick(m_form->board(), Qt::Key_Tab);
        QTest::keyClicks(m_form->board(), QStringLiteral("b"));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("a\tb"));
        QCOMPARE(QApplication::focusWidget(), m_form->board());
        named<QToolButton>(m_form, "btnConfigFont")->setFocus();
        // Outside the board, Tab moves focus along the chain, from btnConfigFont to btnColorST,
        // and the board's text is untouched.
        QTest::keyClick(named<QToolButton>(m_form, "btnConfigFont"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), named<QToolButton>(m_form, "btnColorST"));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("a\tb"));
    }

    // clang-format off
    void statusPanels_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("panel1");
        QTest::addColumn<QString>("panel2");
        QTest::newRow("one line") << 1 << 1 << 1 << "Lig. 1/1" << "col. 1";
        QTest::newRow("line 3 column 5 of 1200") << 1200 << 3 << 5 << QStringLiteral("Lig. 3/1\u00A0200") << "col. 5";
        QTest::newRow("line 1234 of 1234") << 1234 << 1234 << 2 << QStringLiteral("Lig. 1\u00A0234/1\u00A0234")
                                           << "col. 2";
    }
    // clang-format on
    void statusPanels()
    {
        QFETCH(int, lines);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, panel1);
        QFETCH(QString, panel2);
        QVERIFY(startAndShow());
        QStringList text;
        // Each line is "ligne de texte i", long enough that every column used here exists on it.
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("ligne de texte %1").arg(i);
        m_form->board()->setPlainText(text.join(QLatin1Char('\n')));
        QTextCursor c(m_form->board()->document()->findBlockByNumber(line - 1));
        c.setPosition(c.position() + column - 1);
        m_form->board()->setTextCursor(c);
        QCOMPARE(m_form->statusText(1), panel1);
        QCOMPARE(m_form->statusText(2), panel2);
        // Typing moves the column.
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), QStringLiteral("xy"));
        // Two typed characters move the caret right by two, so column 5 becomes "col. 7".
        QCOMPARE(m_form->statusText(2), QStringLiteral("col. %1").arg(column + 2));
    }

    // The caret's line and column change at each key; the window around the
    // board is not laid out again for that.
    void typingLeavesTheWindowLayoutAlone()
    {
        // The filter counts LayoutRequest events and returns false so that every event still
        // reaches its target.
        struct LayoutRequests : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                count += e->type() == QEvent::LayoutRequest;
                return false;
            }
        };
        QVERIFY(startAndShow());
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), QStringLiteral("ab"));
        {
            // The first key sends the greeting panel away, the tip of the day
            // comes: everything settles.
            LayoutRequests anywhere;
            // The filter is installed on the application, so layout requests anywhere are seen
            // while the start-up effects settle.
            qApp->installEventFilter(&anywhere);
            QTest::qWait(50);
            // The loop ends once a 5 ms wait passes with no request, or when Await::bound expires;
            // the check below then fails if requests never stop.
            const QDeadlineTimer deadline(Await::bound);
            while (anywhere.count > 0 && !deadline.hasExpired()) {
                anywhere.count = 0;
                QTest::qWait(5);
            }
            QCOMPARE(anywhere.count, 0);
        }
        LayoutRequests requests;
        // From here only the window and the status bar are watched: a request on either would mean
        // the status text change forced a relayout.
        m_form->installEventFilter(&requests);
        named<QStatusBar>(m_form, "StatusBar1")->installEventFilter(&requests);
        for (const QChar c : QStringLiteral("cdef")) {
            QTest::keyClick(m_form->board(), c.toLatin1());
            // Processing events after each key lets any deferred status update run while it is
            // still being counted.
            QCoreApplication::processEvents();
        }
        QCOMPARE(requests.count, 0);
        // After "ab" and "cdef" the caret sits after six characters on the single line, so the
        // panel reads column 7.
        QCOMPARE(m_form->statusText(2), QStringLiteral("col. 7"));
        QCOMPARE(m_form->statusText(1), QStringLiteral("Lig. 1/1"));
    }

    void pasteFollowsTheClipboard()
    {
        QVERIFY(startAndShow());
        QGuiApplication::clipboard()->clear();
        QVERIFY(!named<QToolButton>(m_form, "btnPaste")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "mmPaste")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "ppmPaste")->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("du texte"));
        // Only the clipboard content changes here, with no typing, so the three paste controls
        // must react to clipboard changes themselves.
        QVERIFY(named<QToolButton>(m_form, "btnPaste")->isEnabled());
        QVERIFY(named<QAction>(m_form, "mmPaste")->isEnabled());
        QVERIFY(named<QAction>(m_form, "ppmPaste")->isEnabled());
        QGuiApplication::clipboard()->clear();
        QVERIFY(!named<QToolButton>(m_form, "btnPaste")->isEnabled());
    }

    void cutAndCopyFollowTheSelection()
    {
        QVERIFY(startAndShow());
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), QStringLiteral("abc"));
        // Toolbar buttons and actions are mixed in one list; both expose an "enabled" property, so
        // one property read checks them all.
        const QList<QObject *> items{named<QToolButton>(m_form, "btnCut"), named<QAction>(m_form, "mmCut"),
                                     named<QAction>(m_form, "ppmCut"),     named<QToolButton>(m_form, "btnCopy"),
                                     named<QAction>(m_form, "mmCopy"),     named<QAction>(m_form, "ppmCopy")};
        for (QObject *o : items)
            QVERIFY2(!o->property("enabled").toBool(), qPrintable(o->objectName()));
        // Shift+Left selects the last typed character, which enables cut and copy.
        QTest::keyClick(m_form->board(), Qt::Key_Left, Qt::ShiftModifier);
        for (QObject *o : items)
            QVERIFY2(o->property("enabled").toBool(), qPrintable(o->objectName()));
        // End collapses the selection, and all six controls go disabled again.
        QTest::keyClick(m_form->board(), Qt::Key_End);
        for (QObject *o : items)
            QVERIFY2(!o->property("enabled").toBool(), qPrintable(o->objectName()));
    }

    void typingShowsTheMagicBarAndItCopiesTheBoard()
    {
        QVERIFY(startAndShow());
        // Before any typing, the magic button is hidden and save is disabled.
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        QVERIFY(!named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
        // The panel must exist at start-up for its removal below to mean something.
        QVERIFY(named<TRbPanel>(m_form, "PanelPstm"));
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), QStringLiteral("Salut"));
        QVERIFY(!named<QPushButton>(m_form, "MagicBouton")->isHidden());
        QVERIFY(m_form->board()->isModified());
        QVERIFY(named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
        QVERIFY(named<QAction>(m_form, "mmEnregistrer")->isEnabled());
        QVERIFY(named<QToolButton>(m_form, "btnPreview")->isEnabled());
        // The mascot leaves at the first move in the board.
        PM_TRY_VERIFY(!m_form->findChild<QWidget *>(QStringLiteral("PanelPstm")));
        QCOMPARE(m_form->statusText(1), QStringLiteral("Lig. 1/1"));

        TestEnv::desktop().clear();
        // The click copies the whole board to the clipboard, beeps with the asterisk sound, and
        // gives focus back to the board.
        QTest::mouseClick(named<QPushButton>(m_form, "MagicBouton"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Salut"));
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>{Desktop::Beep::Asterisk});
        QVERIFY(m_form->board()->hasFocus());

        // Emptying the board disables what needs text.
        m_form->board()->clear();
        QVERIFY(!named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "mmEnregistrer")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "mmMajuscules")->isEnabled());
        QVERIFY(!named<QToolButton>(m_form, "btnPDF")->isEnabled());
    }

    void highlightedLinksAreNoEdit()
    {
        // A document with links, loaded and marked unmodified, stays so: the
        // link marking changes nothing of the text.
        QVERIFY(startAndShow());
        m_form->board()->setPlainText(QStringLiteral("un lien http://a.fr\net www.b.fr ici"));
        m_form->board()->setModified(false);
        // The magic button is hidden by hand, so a later appearance could only come from the link
        // marking being treated as an edit.
        named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
        // The waits let deferred link marking run after the text is set and again after the rewrap
        // caused by the resize.
        QTest::qWait(50);
        m_form->board()->setWordWrap(false);
        m_form->board()->resize(300, 100);
        QTest::qWait(50);
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("un lien http://a.fr\net www.b.fr ici"));
    }

    // clang-format off
    void linkClickOpensOnlySafeSchemes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("http") << "http://exemple.org/page" << "http://exemple.org/page";
        QTest::newRow("www") << "www.exemple.org" << "http://www.exemple.org";
        QTest::newRow("mailto") << "mailto:moi@exemple.org" << "mailto:moi@exemple.org";
        QTest::newRow("file") << "file:///etc/passwd" << QString();
        QTest::newRow("telnet") << "telnet://exemple.org" << QString();
    }
    // clang-format on
    void linkClickOpensOnlySafeSchemes()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        QVERIFY(startAndShow());
        m_form->board()->setPlainText(QStringLiteral("Voir ") + link + QStringLiteral(" ici"));
        QTextCursor c(m_form->board()->document());
        // "Voir " is five characters, so position 7 falls two characters into the link. The click
        // lands 2 pixels right of that caret's centre, still on the link text.
        c.setPosition(7);
        const QRect left = m_form->board()->cursorRect(c);
        TestEnv::desktop().clear();
        QTest::mouseClick(m_form->board()->viewport(), Qt::LeftButton, {}, left.center() + QPoint(2, 0));
        QStringList urls;
        for (const QUrl &u : TestEnv::desktop().openedUrls)
            urls << u.toString();
        // openedUrls records every URL the window asked the desktop to open during the click.
        QCOMPARE(urls, opened.isEmpty() ? QStringList() : QStringList{opened});
    }

    void lockIndicatorsShownWhileLocksAreOff()
    {
        // No X server here: both locks read as off, so both indicators show.
        QVERIFY(startAndShow());
        QVERIFY(named<QLabel>(m_form, "pict_capslock")->isVisible());
        QVERIFY(named<QLabel>(m_form, "lbl_CapsLock")->isVisible());
        QVERIFY(named<QLabel>(m_form, "pict_numlock")->isVisible());
        QVERIFY(named<QLabel>(m_form, "lbl_NumLock")->isVisible());
    }

    void quickPrintHintNamesThePrinter()
    {
        QVERIFY(startAndShow());
        const QPoint p(3, 3);
        // The tooltip is built when the ToolTip event arrives, so the event is sent directly to
        // get the text without hovering.
        QHelpEvent e(QEvent::ToolTip, p, named<QToolButton>(m_form, "btnPrint")->mapToGlobal(p));
        QCoreApplication::sendEvent(named<QToolButton>(m_form, "btnPrint"), &e);
        // The default printer name appears between parentheses and may be empty where no printer
        // exists.
        QCOMPARE(named<QToolButton>(m_form, "btnPrint")->toolTip(),
                 QStringLiteral("Impression rapide (") + QPrinterInfo::defaultPrinterName() + QLatin1Char(')'));
    }

    void contextMenuOfTheBoard()
    {
        QVERIFY(startAndShow());
        QVERIFY(!m_form->popupMenu()->isVisible());
        const QPoint p(20, 20);
        // The context menu event goes to the viewport, the widget that receives mouse events
        // inside the board.
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, m_form->board()->viewport()->mapToGlobal(p));
        QCoreApplication::sendEvent(m_form->board()->viewport(), &e);
        // Retried because the menu may open after the event returns.
        PM_TRY_VERIFY(m_form->popupMenu()->isVisible());
        QVERIFY(m_form->popupMenu()->actions().contains(named<QAction>(m_form, "ppmToutSelectionner")));
        // The menu is closed so that no popup outlives the test.
        m_form->popupMenu()->close();
    }

    void firstStartDefaults()
    {
        // init removed the file, so this start sees no settings at all.
        QVERIFY(!QFile::exists(TestEnv::settingsFile()));
        QVERIFY(startAndShow());
        QVERIFY(!m_form->isMaximized());
        QVERIFY(named<QAction>(m_form, "Dfaut")->isChecked());
        // The default theme is the first theme item, and every item after it is unchecked.
        for (QAction *a : m_form->themeItems().mid(1))
            QVERIFY(!a->isChecked());
        QVERIFY(named<QAction>(m_form, "MMWWActive")->isChecked());
        QVERIFY(!named<QAction>(m_form, "MMWWDesactive")->isChecked());
        QVERIFY(m_form->board()->wordWrap());
        QCOMPARE(m_form->board()->color(), QColor(0xFF, 0xF4, 0xEA));
        QCOMPARE(m_form->board()->font().pointSize(), 12);
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        QVERIFY(!m_form->board()->isModified());
        // No update service by default: the tip of the day comes at once.
        PM_TRY_VERIFY(m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible());
        // The tip is no longer pending, because it has already been shown.
        QVERIFY(!m_form->updateCheck().tipPending());
        QVERIFY(named<QCheckBox>(m_form, "cbCheckMaJ")->isChecked());
        QCOMPARE(named<QLabel>(m_form, "lblNameLien1")->text(), QStringLiteral("Image Hotel"));
        QCOMPARE(named<QLabel>(m_form, "lblNameLien2")->text(), QStringLiteral("Serv Img"));
        QCOMPARE(named<QLabel>(m_form, "lblNameLien3")->text(), QStringLiteral("Tini Pic"));
        // Panel 0 holds the date greeting.
        QVERIFY(m_form->statusText(0).startsWith(QStringLiteral("Nous sommes le ")));
    }

    // Texts of the settings file are shown as they are written, never as markup.
    void launcherLabelsShowPlainText()
    {
        QDir().mkpath(TestEnv::userFolder());
        // The value looks like a link in markup. Shown as markup, a click could open the file
        // path; shown as plain text, it only displays.
        const QByteArray link = "<a href=\"file:///etc/passwd\">lien</a>";
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), "[LINKS LAUNCHER]\nHintLink2=" + link + "\n"));
        QVERIFY(startAndShow());
        QLabel *label = named<QLabel>(m_form, "lblNameLien2");
        QCOMPARE(label->text(), QString::fromLatin1(link));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        // Read as markup, the label would be as wide as "lien"; as text it shows every character.
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(QString::fromLatin1(link)));
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->textFormat(), Qt::PlainText);
        QCOMPARE(m_form->statusPanel(0)->textFormat(), Qt::PlainText);
    }

    // A settings file larger than a settings file usually is still holds the
    // user's settings: they are read, and the file keeps what it held.
    void largeSettingsFileReadAndKept()
    {
        // The settings sit at the head of the file, so they must be read even though the padding
        // that follows is large.
        QByteArray ini = "[CONFIG]\r\nSeekUpdate=0\r\n[MES NOTES]\r\nidee=garder\r\n";
        // Each padding line is a comment line of 102 bytes. Reaching 17 MiB (17,825,792 bytes)
        // after the 50-byte head takes about 174,763 such lines.
        const QByteArray line = "; " + QByteArray(98, '-') + "\r\n";
        while (ini.size() < 17 * 1024 * 1024)
            ini += line;
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), ini));
        QVERIFY(startAndShow());
        QVERIFY(!named<QCheckBox>(m_form, "cbCheckMaJ")->isChecked());
        QVERIFY(m_form->close());
        m_form.reset();
        const QByteArray after = TestEnv::readFile(TestEnv::settingsFile());
        // The file still exceeds 17 MiB after close, so the padding was kept and not dropped when
        // the file was written.
        QVERIFY(after.size() > 17 * 1024 * 1024);
        QVERIFY(after.contains("[MES NOTES]\r\nidee=garder\r\n"));
        const IniFile file(TestEnv::settingsFile());
        QCOMPARE(file.readString("CONFIG", "SeekUpdate", "?"), QStringLiteral("0"));
        // WindowMaximized was absent from the input and exists afterwards, which shows that close
        // did write the file.
        QVERIFY(file.valueExists("OPTIONS", "WindowMaximized"));
        // No box mentions the settings, so reading the large file raised no error to the user.
        for (const auto &box : TestEnv::desktop().boxes)
            QVERIFY2(!box.text.contains(QStringLiteral("réglages")), qPrintable(box.text));
    }

    // A second run that changed nothing leaves the settings file as it was,
    // and its folder too (no lock file made and removed); a run that changed
    // a setting writes it at closing.
    void closeWritesTheSettingsOnlyWhenOneChanged()
    {
        QVERIFY(startAndShow());
        QVERIFY(m_form->close());
        m_form.reset();
        // The first close writes the full default settings, used below as the bytes to match.
        const QByteArray first = TestEnv::readFile(TestEnv::settingsFile());
        QVERIFY(!first.isEmpty());

        QVERIFY(startAndShow());
        const QByteArray folder = QFile::encodeName(TestEnv::userFolder());
        const QByteArray file = QFile::encodeName(TestEnv::settingsFile());
        // Access and modification times of both the folder and the file are set to one fixed past
        // time. Any write or entry change during the close would then move a timestamp.
        const timespec past[2] = {{946684800, 0}, {946684800, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, folder.constData(), past, 0), 0);
        QCOMPARE(::utimensat(AT_FDCWD, file.constData(), past, 0), 0);
        struct stat before;
        QCOMPARE(::stat(file.constData(), &before), 0);
        QVERIFY(m_form->close());
        m_form.reset();
        struct stat after;
        QCOMPARE(::stat(file.constData(), &after), 0);
        // The same inode and unchanged times show that the file was neither rewritten nor
        // replaced.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_sec, past[1].tv_sec);
        QCOMPARE(::stat(folder.constData(), &after), 0);
        // The folder's time is unchanged, so no entry was created or removed in it during the
        // close.
        QCOMPARE(after.st_mtim.tv_sec, past[1].tv_sec);
        QCOMPARE(TestEnv::readFile(TestEnv::settingsFile()), first);

        QVERIFY(startAndShow());
        // Narrowing by 40 pixels gives a setting that really differs from the stored one.
        const int width = m_form->width() - 40;
        m_form->resize(width, m_form->height());
        // Retried because the window size may settle after resize() returns.
        PM_TRY_COMPARE(m_form->width(), width);
        QVERIFY(m_form->close());
        m_form.reset();
        QCOMPARE(::stat(file.constData(), &after), 0);
        // A different inode than the second run's shows that the changed settings were written as
        // a new file replacing the old one.
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(IniFile(TestEnv::settingsFile()).readInteger("Form1", "Width", -1), width);
    }

    void firstStartCloseWritesEveryKey()
    {
        QVERIFY(startAndShow());
        // The bounds are taken before close, so the written keys can be compared with the window
        // as it was.
        const QRect bounds = m_form->geometry();
        QVERIFY(m_form->close());
        const IniFile ini(TestEnv::settingsFile());
        QVERIFY(ini.valueExists("OPTIONS", "WindowMaximized"));
        QCOMPARE(ini.readString("OPTIONS", "WindowMaximized", "?"), QStringLiteral("0"));
        QCOMPARE(ini.readInteger("Form1", "Left", -1), bounds.x());
        QCOMPARE(ini.readInteger("Form1", "Top", -1), bounds.y());
        QCOMPARE(ini.readInteger("Form1", "Height", -1), bounds.height());
        QCOMPARE(ini.readInteger("Form1", "Width", -1), bounds.width());
        // The board colour is stored as an integer with red in the low byte, so (0xFF, 0xF4, 0xEA)
        // is written as 0xEAF4FF.
        QCOMPARE(ini.readInteger("OPTIONSKIN", "ST", -1), 0xEAF4FF);
        QCOMPARE(ini.readString("POLICE", "Font", "?"), m_form->board()->font().family());
        QCOMPARE(ini.readInteger("POLICE", "Size", -1), 12);
        QVERIFY(ini.valueExists("POLICE", "Color"));
        // Color is written even at its default, but Style is not written at all on a first start.
        QVERIFY(!ini.valueExists("POLICE", "Style"));
        // The default theme, dialect and word wrap are each written as 1.
        QCOMPARE(ini.readInteger("OPTIONSKIN", "Checked", -1), 1);
        QCOMPARE(ini.readInteger("OPTIONS", "BBCode", -1), 1);
        QCOMPARE(ini.readInteger("OPTIONS", "Word Wrap", -1), 1);
        QCOMPARE(ini.readString("OPTIONSKIN", "Skin", "?"), QStringLiteral("1"));
        QCOMPARE(ini.readString("CONFIG", "SeekUpdate", "?"), QStringLiteral("1"));
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink1", "?"), QStringLiteral("Image Hotel"));
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink2", "?"), QStringLiteral("Serv Img"));
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink3", "?"), QStringLiteral("Tini Pic"));
        // An unmodified board closes without a question.
        for (const auto &box : TestEnv::desktop().boxes)
            QVERIFY(!box.text.contains(QStringLiteral("Avant de quitter")));
    }
};

PM_TEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
