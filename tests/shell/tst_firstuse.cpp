#include "filedialogs.h"
#include "named.h"
#include "testenv.h"
#include "unsavedform.h"

#include "controls/rbpanel.h"
#include "controls/richedit.h"
#include "controls/wkstatictext.h"
#include "markup/bbcodepreview.h"
#include "markup/tascii.h"
#include "markup/tpalette.h"
#include "platform/documentfile.h"
#include "platform/profile.h"
#include "shell/startup.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"
#include "shellkit/boardfontdialog.h"
#include "shellkit/texts.h"
#include "shellkit/tortho.h"
#include "shellkit/ttipofday.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <memory>

// What a user meets in the first minutes with the real main window: where the
// keyboard goes, the menu bar's keys, the font, the status bar, the layout at
// the default size, the window's place, and quitting while a preview runs.
// The program runs on a screen larger than the window, as on a desktop.
class TestFirstUse : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    [[nodiscard]] bool start(const QString &commandLine = QString())
    {
        m_form = std::make_unique<TForm1>(nullptr, commandLine);
        m_form->show();
        m_form->activateWindow();
        PM_VERIFY(Await::active(m_form.get()));
        return true;
    }

    QString board() const { return DocumentFile::plainText(m_form->board()->document()); }

    static QWidget *visibleTopLevel(const char *className)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->inherits(className))
                return w;
        return nullptr;
    }

private slots:
    void initTestCase() { QVERIFY(TestEnv::startDocumentTests()); }

    void init()
    {
        TestEnv::freshDocuments();
        setPreviewWaitsEnabled(true);
    }

    void cleanup() { closeWithoutQuestions(m_form); }

    // Quitting while a preview runs ends the run: every window goes, the
    // browser never opens, and the event loop returns. (Escape then closes
    // nothing: the toolbar in front refuses, tst_escapekey.)
    void quitDuringPreviewEndsTheRun_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier);
    }
    void quitDuringPreviewEndsTheRun()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        bool previewSeen = false;
        bool progressSeen = false;
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        watchdog.start(60000);
        QTimer::singleShot(0, qApp, [&] {
            QVERIFY(Form1);
            QStringList lines;
            for (int i = 1; i <= 300; ++i)
                lines << QStringLiteral("[b]ligne %1[/b]").arg(i);
            Form1->board()->setFocus();
            Form1->board()->setPlainText(lines.join(QLatin1Char('\n')));
            QVERIFY(named<QPushButton>(Form1, "MagicBouton")->isVisible());
            QTimer::singleShot(600, qApp, [&] {
                previewSeen = previewRunning();
                progressSeen = visibleTopLevel("PreviewProgress") != nullptr;
                // The progress window shows without taking the keyboard from the main window.
                Form1->activateWindow();
                QVERIFY(Await::active(Form1));
                // "Non" to the question about the unsaved board.
                TestEnv::desktop().answer(Desktop::IdNo);
                QTest::keyClick(Form1->board(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            });
            QTest::keyClick(Form1->board(), Qt::Key_F9);
        });
        const int rc = runPastelmoirine(*static_cast<Application *>(qApp), QString());
        watchdog.stop();
        QCOMPARE(rc, 0);
        QVERIFY(previewSeen);
        QVERIFY(progressSeen);
        QVERIFY(!previewRunning());
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
        QVERIFY(!QFile::exists(TestEnv::userFolder() + QStringLiteral("/temp.html")));
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // The progress window has no close button and cannot be closed while it runs.
    void progressWindowStaysForTheRun()
    {
        QVERIFY(start());
        m_form->board()->setPlainText(QStringLiteral("a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk"));
        bool checked = false;
        QTimer::singleShot(150, qApp, [&] {
            QWidget *progress = visibleTopLevel("PreviewProgress");
            QVERIFY(progress);
            QVERIFY(progress->windowFlags().testFlag(Qt::Tool));
            QVERIFY(!progress->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!progress->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
            QVERIFY(!progress->close());
            QVERIFY(progress->isVisible());
            QVERIFY(previewRunning());
            checked = true;
        });
        QTest::keyClick(m_form->board(), Qt::Key_F9);
        QVERIFY(checked);
        QVERIFY(!previewRunning());
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        QVERIFY(!visibleTopLevel("PreviewProgress"));
        if (QWidget *toolbar = visibleTopLevel("TCodeMagique"))
            toolbar->close();
    }

    // Quitting takes every window of the program off the screen with the main
    // one: the tip of the day and the tool windows shown, whatever they are;
    // a window never shown stays so.
    void everyWindowGoesWithTheMainOne()
    {
        QVERIFY(start());
        named<QAction>(m_form, "ppmAstuceDuJour")->trigger();
        PM_TRY_VERIFY(m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible());
        for (const char *button : {"btnCodeMagic", "btnHyperliens"})
            QTest::mouseClick(m_form->findChild<QWidget *>(QLatin1String(button)), Qt::LeftButton);
        QWidget *toolbar = visibleTopLevel("TCodeMagique");
        QWidget *builder = visibleTopLevel("THyperliensFaciles");
        QVERIFY(toolbar);
        QVERIFY(builder);
        TOrtho spelling(m_form.get());
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        QTest::keyClick(m_form->board(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_form->updateCheck().tipOfDay()->isVisible());
        QVERIFY(!toolbar->isVisible());
        QVERIFY(!builder->isVisible());
        QVERIFY(!spelling.isVisible());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // A tool window opened from the board by its keys and then closed, by
    // whatever route, gives the keyboard back to the board once the main
    // window is active again: what is typed next lands there, and Space
    // presses no toolbar button.
    void boardHasTheKeyboardAfterATool_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("key");
        QTest::newRow("link builder") << QStringLiteral("THyperliensFaciles") << int(Qt::Key_Y);
        QTest::newRow("image chest") << QStringLiteral("TCoffreImages") << int(Qt::Key_I);
        QTest::newRow("toolbar") << QStringLiteral("TCodeMagique") << int(Qt::Key_M);
    }
    void boardHasTheKeyboardAfterATool()
    {
        QFETCH(QString, tool);
        QFETCH(int, key);
        QVERIFY(start());
        TestEnv::desktop().clear();
        TRichEdit *board = m_form->board();
        QTest::mouseClick(board->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board));
        QTest::keyClick(board, Qt::Key(key), Qt::ControlModifier);
        QWidget *window = visibleTopLevel(tool.toLatin1().constData());
        QVERIFY(window);
        // Where the window manager gives it the keyboard, and takes it back.
        if (!window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
            window->activateWindow();
            QVERIFY(Await::active(window));
        }
        window->close();
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("J "));
        QVERIFY2(this->board().startsWith(QStringLiteral("J ")), qPrintable(this->board()));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        m_form->board()->setModified(false);
        named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
    }

    // The keyboard is the board's at start, after a command-line document,
    // after a toolbar button and after a dialog closes.
    void boardHasTheKeyboard()
    {
        QVERIFY(TestEnv::writeFile(TestEnv::document("lettre.txt"), "Bonjour\n"));
        QVERIFY(start(TestEnv::document("lettre.txt")));
        QCOMPARE(QApplication::focusWidget(), m_form->board());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("A "));
        QCOMPARE(board(), QStringLiteral("A Bonjour\n"));
        m_form->board()->setModified(false);
        named<QPushButton>(m_form, "MagicBouton")->setVisible(false);

        // Enter where the keyboard is never starts a new document.
        QTest::mouseClick(named<QToolButton>(m_form, "btnNew"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), m_form->board());
        QCOMPARE(board(), QString());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mot"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(board(), QStringLiteral("Mot\n"));

        // The font dialog, closed by Escape.
        QTimer::singleShot(100, qApp, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QTest::mouseClick(named<QToolButton>(m_form, "btnConfigFont"), Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
        // The window, active again, gives the keyboard to the board.
        QCOMPARE(m_form->focusWidget(), m_form->board());
        m_form->board()->setModified(false);
        named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
    }

    void boardHasTheKeyboardAtAFirstStart()
    {
        QVERIFY(start());
        QCOMPARE(QApplication::focusWidget(), m_form->board());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(board(), QStringLiteral("\n"));
    }

    // Alt and the underlined letter open a menu of the menu bar; nothing is typed.
    void menuBarAccelerators_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Alt+F") << int(Qt::Key_F) << "a1"
                               << "Fichier";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << "Edition1"
                               << "Édition";
        QTest::newRow("Alt+O") << int(Qt::Key_O) << "Options1"
                               << "Options";
        QTest::newRow("Alt+U") << int(Qt::Key_U) << "Outils1"
                               << "Outils";
    }
    void menuBarAccelerators()
    {
        QFETCH(int, key);
        QFETCH(QString, menu);
        QFETCH(QString, shown);
        QVERIFY(start());
        auto *popup = m_form->findChild<QMenu *>(menu);
        QVERIFY(popup);
        QCOMPARE(popup->title().remove(QLatin1Char('&')), shown);
        // Through the window system, as a keyboard sends it.
        QTest::keyClick(m_form->windowHandle(), Qt::Key(key), Qt::AltModifier);
        PM_TRY_VERIFY(popup->isVisible());
        QCOMPARE(board(), QString());
        popup->close();
    }

    // The font command gives the whole of a text board its font, also the
    // text written before.
    void fontReachesTheWholeTextBoard()
    {
        QVERIFY(TestEnv::writeFile(TestEnv::document("note.txt"), "ancien texte\nseconde ligne\n"));
        QVERIFY(start(TestEnv::document("note.txt")));
        m_form->board()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_form->board(), QStringLiteral("nouveau"));
        QFont chosen(QStringLiteral("DejaVu Serif"), 17);
        QTimer::singleShot(100, qApp, [chosen] {
            auto *dialog = qobject_cast<BoardFontDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                QFAIL("the font dialog did not open");
                return;
            }
            dialog->setSelectedFont(chosen);
            dialog->accept();
        });
        QTest::mouseClick(named<QToolButton>(m_form, "btnConfigFont"), Qt::LeftButton);
        QTextDocument *doc = m_form->board()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QFont f = it.fragment().charFormat().font().resolve(m_form->board()->font());
                QVERIFY2(f.family() == chosen.family() && f.pointSize() == 17,
                         qPrintable(it.fragment().text() + QLatin1String(": ") + f.toString()));
            }
        }
        QCOMPARE(m_form->board()->font().pointSize(), 17);
    }

    // The line count follows a paste at once, and a final line break is no line.
    void statusCountsFollowEveryChange()
    {
        QVERIFY(start());
        QGuiApplication::clipboard()->setText(QStringLiteral("un\ndeux\ntrois\nquatre"));
        QTest::keyClick(m_form->board(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(board(), QStringLiteral("un\ndeux\ntrois\nquatre"));
        QCOMPARE(m_form->statusText(1), QStringLiteral("Lig. 4/4"));
        m_form->board()->setModified(false);
        named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
        m_form.reset();

        QVERIFY(TestEnv::writeFile(TestEnv::document("deux.txt"), "premiere ligne\nseconde ligne\n"));
        QVERIFY(start(TestEnv::document("deux.txt")));
        QCOMPARE(named<QLabel>(m_form, "LblPoids")->text(),
                 QStringLiteral("29") + Texts::SizeOfText + QStringLiteral("2") + Texts::Lines);
        QCOMPARE(m_form->statusText(1), QStringLiteral("Lig. 1/2"));
    }

    // Save As writes nothing in panel 0: what it said of the open stays; New
    // ends it.
    void saveAsKeepsTheOpenMessage()
    {
        QVERIFY(TestEnv::writeFile(TestEnv::document("lu.txt"), "texte lu\n"));
        QVERIFY(start());
        answerFileDialog(TestEnv::document("lu.txt"));
        m_form->Ouvrir();
        QCOMPARE(m_form->statusText(0), Texts::OpenStatus);
        answerFileDialog(TestEnv::document("copie.txt"));
        m_form->EnregistrerSous();
        QCOMPARE(TestEnv::readFile(TestEnv::document("copie.txt")), QByteArray("texte lu\n"));
        QCOMPARE(m_form->statusText(0), Texts::OpenStatus);
        answerFileDialog(TestEnv::document("lu.txt"));
        m_form->Ouvrir();
        QCOMPARE(m_form->statusText(0), Texts::OpenStatus);
        QTest::mouseClick(named<QToolButton>(m_form, "btnNew"), Qt::LeftButton);
        QCOMPARE(m_form->statusText(0), QString());
    }

    // At the default size every control of the toolbar row shows whole.
    void toolbarFitsTheDefaultSize()
    {
        QVERIFY(start());
        QCOMPARE(m_form->size(), QSize(900, 640));
        QWidget *row = named<QFrame>(m_form, "PanelOutils");
        const QRect inWindow(row->mapTo(m_form.get(), QPoint(0, 0)), row->size());
        QVERIFY(m_form->rect().contains(inWindow));
        for (QWidget *w : row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            QVERIFY2(row->rect().contains(w->geometry()), qPrintable(w->objectName()));
            // What the button shows, its image or its caption, shows whole inside its frame.
            if (auto *button = qobject_cast<QToolButton *>(w)) {
                const int shown = button->toolButtonStyle() == Qt::ToolButtonIconOnly
                                      ? button->iconSize().width()
                                      : button->fontMetrics().horizontalAdvance(button->text());
                QVERIFY2(button->width() >= shown + 6, qPrintable(w->objectName()));
            }
        }
        // So does the dialect panel, whole.
        QWidget *panel = named<TRbPanel>(m_form, "TypeForum");
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->width(), 140);
        QVERIFY(m_form->centralWidget()->rect().contains(
            QRect(panel->mapTo(m_form->centralWidget(), QPoint(0, 0)), panel->size())));
    }

    // A start maximised, then restored, gives a window whose caption is on the screen.
    void restoredWindowIsOnTheScreen()
    {
        QDir().mkpath(TestEnv::userFolder());
        {
            IniFile ini(TestEnv::settingsFile());
            ini.writeBool("OPTIONS", "WindowMaximized", true);
        }
        QVERIFY(start());
        QVERIFY(m_form->isMaximized());
        m_form->showNormal();
        PM_TRY_VERIFY(!m_form->isMaximized());
        const QRect area = m_form->screen()->availableGeometry();
        QVERIFY(area.contains(m_form->frameGeometry()));
        QVERIFY(m_form->geometry().topLeft() != area.topLeft());
        QCOMPARE(m_form->frameGeometry().center(), area.center());
    }

    void storedBoundsKeepTheCaptionReachable_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("just above the screen") << 100 << -10;
        QTest::newRow("far above") << 100 << -5000;
        QTest::newRow("far left") << -5000 << 100;
        QTest::newRow("far right and below") << 9000 << 9000;
    }
    void storedBoundsKeepTheCaptionReachable()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QDir().mkpath(TestEnv::userFolder());
        {
            IniFile ini(TestEnv::settingsFile());
            ini.writeBool("OPTIONS", "WindowMaximized", false);
            ini.writeInteger("Form1", "Left", left);
            ini.writeInteger("Form1", "Top", top);
            ini.writeInteger("Form1", "Width", 700);
            ini.writeInteger("Form1", "Height", 500);
        }
        QVERIFY(start());
        const QRect area = m_form->screen()->availableGeometry();
        const QRect frame = m_form->frameGeometry();
        QCOMPARE(m_form->size(), QSize(700, 500));
        QVERIFY(frame.top() >= area.top());
        QVERIFY(area.intersects(QRect(frame.topLeft(), QSize(frame.width(), 30))));
    }

    // A click on the markup toolbar leaves the keyboard with the board: the
    // toolbar never takes it, so no window manager can keep it there.
    void toolbarClickLeavesTheKeyboard()
    {
        QVERIFY(start());
        QTest::mouseClick(named<QToolButton>(m_form, "btnCodeMagic"), Qt::LeftButton);
        QWidget *toolbar = visibleTopLevel("TCodeMagique");
        QVERIFY(toolbar);
        QVERIFY(toolbar->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QVERIFY(toolbar->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        auto *italic = toolbar->findChild<QWidget *>(QStringLiteral("Italique"));
        QVERIFY(italic);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(italic, Qt::LeftButton, {}, italic->rect().center());
            QCOMPARE(QApplication::activeWindow(), m_form.get());
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("penche"));
            QTest::mouseClick(italic, Qt::LeftButton, {}, italic->rect().center());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QCOMPARE(board(), QStringLiteral("[i]penche[/i]\n[i]penche[/i]\n[i]penche[/i]\n"));
        toolbar->close();
    }

    // Opened for the first time, a tool window stays off the main window's
    // menu bar and inside the screen.
    void toolWindowsFirstOpenOffTheMenus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::newRow("Vizi Dezurov") << "btnCodeMagic"
                                      << "TCodeMagique";
        QTest::newRow("Hyperliens Faciles") << "btnHyperliens"
                                            << "THyperliensFaciles";
    }
    void toolWindowsFirstOpenOffTheMenus()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QVERIFY(start());
        QTest::mouseClick(m_form->findChild<QWidget *>(button), Qt::LeftButton);
        QWidget *tool = visibleTopLevel(qPrintable(window));
        QVERIFY(tool);
        const QRect menus(m_form->menuBar()->mapToGlobal(QPoint(0, 0)), m_form->menuBar()->size());
        const QRect area = m_form->screen()->availableGeometry();
        PM_TRY_VERIFY(!tool->frameGeometry().intersects(menus));
        QVERIFY(area.contains(tool->frameGeometry()));
        QVERIFY(tool->frameGeometry().topLeft() != area.topLeft());
        tool->close();
    }

    // Dialogs have a title and a close button; no minimise or maximise button.
    void dialogsHaveTheirCaptionButtons()
    {
        QVERIFY(start());
        BoardFontDialog font(m_form.get());
        Tascii characters(m_form.get());
        TPalette palette(m_form.get());
        TOrtho spelling(m_form.get());
        for (QWidget *dialog : std::initializer_list<QWidget *>{&font, &characters, &palette, &spelling}) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            QVERIFY2(flags.testFlag(Qt::CustomizeWindowHint), dialog->metaObject()->className());
            QVERIFY(flags.testFlag(Qt::WindowTitleHint));
            QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
            QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        }
    }

    // Texts show whole: the spelling window's counts, the hyperlink builder's
    // tabs, the markup toolbar's fields, and a question's caption.
    void textsShowWhole()
    {
        QVERIFY(start());
        TOrtho spelling(m_form.get());
        spelling.show();
        QVERIFY(Await::exposed(&spelling));
        for (TWkStaticText *count : {spelling.lblNbrMotsU, spelling.lblNbrMotsP}) {
            const QRect need = count->fontMetrics().boundingRect(QRect(0, 0, count->width(), 1000), Qt::TextWordWrap,
                                                                 count->caption());
            QVERIFY2(need.height() <= count->height() && need.width() <= count->width(),
                     qPrintable(count->objectName()));
        }
        spelling.close();

        QTest::mouseClick(named<QToolButton>(m_form, "btnHyperliens"), Qt::LeftButton);
        QWidget *builder = visibleTopLevel("THyperliensFaciles");
        QVERIFY(builder);
        QTabBar *tabs = builder->findChild<QTabWidget *>(QStringLiteral("PageControl1"))->tabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            QVERIFY2(tabs->tabRect(i).right() < tabs->width(), qPrintable(tabs->tabText(i)));
            QVERIFY2(tabs->tabRect(i).width() > tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)),
                     qPrintable(tabs->tabText(i)));
        }
        builder->close();

        QTest::mouseClick(named<QToolButton>(m_form, "btnCodeMagic"), Qt::LeftButton);
        QWidget *toolbar = visibleTopLevel("TCodeMagique");
        QVERIFY(toolbar);
        for (const char *name : {"EditSize", "EditColor", "EditFont"}) {
            auto *edit = toolbar->findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY(edit);
            QVERIFY2(edit->fontMetrics().horizontalAdvance(edit->text()) <= edit->width() - 10, name);
        }
        toolbar->close();

        // A real box, as the program shows it.
        bool measured = false;
        QTimer::singleShot(100, qApp, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QFont bold = box->font();
            bold.setBold(true);
            QVERIFY(box->width() >= QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 100);
            measured = true;
            box->reject();
        });
        Desktop::systemHandler().messageBox(m_form.get(), Texts::replaceQuestion(QStringLiteral("/tmp/a.txt")),
                                            Texts::ReplaceTitle, Desktop::Buttons::YesNoCancel, Desktop::Icon::Warning,
                                            Desktop::IdNo);
        QVERIFY(measured);
    }

    // A deeply nested RTF file opens with its text.
    void deeplyNestedRtfOpensWithItsText()
    {
        QByteArray rtf = "{\\rtf1\\ansi debut ";
        for (int i = 0; i < 5000; ++i)
            rtf += "{mot ";
        QVERIFY(TestEnv::writeFile(TestEnv::document("profond.rtf"), rtf));
        QVERIFY(start(TestEnv::document("profond.rtf")));
        QVERIFY(board().startsWith(QStringLiteral("debut mot mot ")));
        QCOMPARE(board().count(QStringLiteral("mot")), 5000);
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), TestEnv::document("profond.rtf"));
    }
};

int main(int argc, char **argv)
{
    TestEnv::setUp(PM_TEST_DATA_DIR);
    // A desktop screen larger than the window's default size.
    const QString screens = TestEnv::root() + QStringLiteral("/screens.json");
    TestEnv::writeFile(screens, R"({"screens": [{"name": "bureau", "x": 0, "y": 0, "width": 1280,
                                   "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toLocal8Bit());
    int rc = 0;
    {
        Application app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        initFormResources();
        TestFirstUse tc;
        QTEST_SET_MAIN_SOURCE_PATH
        rc = TestEnv::exec(&tc, argc, argv);
    }
    TestEnv::tearDown();
    return rc;
}

#include "tst_firstuse.moc"
