/*
 * Drives the real main window to check the dialogs of the "?" menu, the commands that hand a URL
 * or a program to the desktop, the wait helper, and which menu items are enabled. Each test gets a
 * freshly shown TForm1 from init, which is dropped in cleanup. initTestCase writes the settings
 * and data files once, and init clears the desktop's record, so each test sees only its own opened
 * URLs, started programs and message boxes. A modal dialog is handled by a zero-delay timer queued
 * before the call that opens it, because that call does not return while the dialog runs.
 */
#include "named.h"
#include "testenv.h"

#include "controls/labelurl.h"
#include "controls/rbpanel.h"
#include "controls/richedit.h"
#include "controls/wkgifanimator.h"
#include "imageformats/wkgifimage.h"
#include "platform/systemmemory.h"
#include "shell/tform1.h"
#include "shellkit/taboutbox.h"
#include "shellkit/tlicenceg.h"
#include "shellkit/tremerciements.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>

#include <memory>

// The small dialogs of the "?" menu and the commands that hand over to the
// desktop, from the real main window.
class TestMiscCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Searches every descendant of the form by object name and returns null when none matches.
    // Callers that dereference the result directly rely on the name existing.
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(QLatin1String(name)); }

    // Triggers the item, checks the modal dialog it opens, and closes it with
    // its OK button; the dialog is gone afterwards.
    template <typename Dialog, typename Check> [[nodiscard]] bool opensModal(QAction *item, Check check)
    {
        // The check runs inside the queued lambda while trigger() is still inside the dialog. Its
        // outcome reaches this function only through seen and checked, so seen stays false if the
        // lambda never ran while the dialog was up.
        PM_VERIFY(item && item->isEnabled());
        bool seen = false;
        bool checked = false;
        QTimer::singleShot(0, this, [&] {
            // If any verification below leaves the lambda early, the guard rejects the dialog, so
            // trigger() can still return and report the failure.
            const auto closeAnyway = qScopeGuard([this] {
                if (auto *d = m_form->findChild<Dialog *>())
                    d->reject();
            });
            // Retries until the dialog exists and is shown, because the timer can fire before the
            // dialog is visible.
            PM_TRY_VERIFY(m_form->findChild<Dialog *>() && m_form->findChild<Dialog *>()->isVisible());
            auto *dialog = m_form->findChild<Dialog *>();
            QCOMPARE(QApplication::activeModalWidget(), dialog);
            seen = true;
            checked = check(dialog);
            // Clicking OK hides the dialog and ends its loop; the verification after it proves the
            // button, not the guard, closed it.
            QTest::mouseClick(dialog->Bouton1, Qt::LeftButton);
            QVERIFY(!dialog->isVisible());
        });
        item->trigger();
        PM_VERIFY(seen);
        PM_VERIFY(checked);
        // Once trigger() has returned, the dialog must be destroyed, not only hidden.
        PM_VERIFY(!m_form->findChild<Dialog *>());
        return true;
    }

private slots:
    void initTestCase()
    {
        // Turns any runtime warning about a missing slot or signal into a test failure.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)")));
        // No tip of the day over the window in these tests.
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), "[SHOW]\nTipOfDay_Show=0\n"));
        QVERIFY(TestEnv::provideDataFiles());
    }

    void init()
    {
        // Forgets the URLs, programs and boxes recorded by earlier tests.
        TestEnv::desktop().clear();
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
    }
    void cleanup() { m_form.reset(); }

    void aboutBox()
    {
        QVERIFY(opensModal<TAboutBox>(action("Apropos1"), [](TAboutBox *box) {
            PM_COMPARE(box->windowTitle(), QStringLiteral("A propos..."));
            PM_COMPARE(box->ProductName->caption(), QStringLiteral("Pastelmoirine"));
            PM_COMPARE(box->ProductName->borderColor(), QColor(Qt::red));
            PM_COMPARE(box->Version->text(), QStringLiteral("v 5.4.0"));
            PM_COMPARE(box->Date->text(), QStringLiteral("Février 2012"));
            PM_COMPARE(box->Label1->text(), QStringLiteral("Mémoire physique disponible  :"));
            PM_COMPARE(box->Label2->text(), QStringLiteral("Ressources système utilisées :"));
            // The figure comes from the live total of this machine, so it is rebuilt with the same
            // function; the unit and the one-to-three-digit percentage can only be checked by
            // pattern.
            PM_COMPARE(box->PhysMem->text(), TAboutBox::physMemText(SystemMemory::current().totalBytes));
            PM_VERIFY(box->PhysMem->text().endsWith(QStringLiteral(" Ko")));
            PM_VERIFY(QRegularExpression(QStringLiteral("^\\d{1,3} %$")).match(box->FreeRes->text()).hasMatch());
            PM_COMPARE(box->Bouton1->text(), QStringLiteral("OK"));
            // The mascot moves in its rounded panel.
            PM_COMPARE(box->Picture->Picture(), QStringLiteral(":/images/pstmy.gif"));
            PM_VERIFY(box->Picture->Image() && box->Picture->Image()->Count() > 1);
            PM_VERIFY(box->Picture->Animate());
            PM_VERIFY(box->RbPanel1->isAncestorOf(box->Picture));
            QSignalSpy frames(box->Picture, &TWkGIFAnimator::OnFrameChanged);
            // Waiting for an actual frame change proves the animation runs, not just that its flag
            // is set.
            PM_VERIFY(frames.wait(Await::bound));
            // The links are our own and open through the desktop.
            PM_VERIFY(box->lblSite->url().startsWith(QStringLiteral("https://")));
            PM_VERIFY(QUrl(box->lblSite->url()).host().endsWith(QStringLiteral(".example.org")));
            PM_VERIFY(box->lblMail->url().startsWith(QStringLiteral("mailto:")));
            // The click must reach the desktop with exactly the site label's URL, and with nothing
            // else.
            QTest::mouseClick(box->lblSite, Qt::LeftButton);
            PM_COMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl(box->lblSite->url())});
            return true;
        }));
    }

    // 2 GiB are 2097152 Ko, grouped by thousands as the language writes them.
    void memoryFigure_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QStringList>("groups");
        QTest::newRow("2 GiB") << qint64(2) * 1024 * 1024 * 1024 << QStringList{"2", "097", "152"};
        QTest::newRow("16 GiB") << qint64(16) * 1024 * 1024 * 1024 << QStringList{"16", "777", "216"};
        QTest::newRow("small") << qint64(512) * 1024 << QStringList{"512"};
    }
    void memoryFigure()
    {
        QFETCH(qint64, bytes);
        QFETCH(QStringList, groups);
        // The default locale is saved before the loop changes it, and the guard puts it back even
        // when a comparison leaves early, so later tests keep the original locale.
        const QLocale saved;
        const auto restore = qScopeGuard([&saved] { QLocale::setDefault(saved); });
        for (const QLocale &locale : {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::English)}) {
            QLocale::setDefault(locale);
            // The separator comes from each locale itself, so the same groups must match in both
            // languages. In the "small" row, 524288 bytes are 512 Ko, a single group with no
            // separator.
            QCOMPARE(TAboutBox::physMemText(bytes), groups.join(locale.groupSeparator()) + QStringLiteral(" Ko"));
        }
    }

    void memoryStatus_data()
    {
        QTest::addColumn<QByteArray>("meminfo");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("load");
        // 2097152 kB are 2147483648 bytes; 524288 kB available out of 2097152 leaves 75 % in use.
        QTest::newRow("available") << QByteArray("MemTotal:        2097152 kB\nMemFree:  100 kB\n"
                                                 "MemAvailable:     524288 kB\n")
                                   << qint64(2147483648) << 75;
        // Without a MemAvailable line the free figure is used: 900 free of 1000 kB gives 10 %, and
        // 1000 kB are 1024000 bytes.
        QTest::newRow("no available line")
            << QByteArray("MemTotal: 1000 kB\nMemFree: 900 kB\n") << qint64(1024000) << 10;
        // Without a total both figures stay at zero, since no load can be computed.
        QTest::newRow("no total") << QByteArray("MemFree: 900 kB\n") << qint64(0) << 0;
        // The explicit length keeps the bytes after the embedded NUL; an unreadable total still
        // gives zeros.
        QTest::newRow("garbage") << QByteArray("MemTotal: lots\n\0\xff", 18) << qint64(0) << 0;
    }
    void memoryStatus()
    {
        QFETCH(QByteArray, meminfo);
        QFETCH(qint64, total);
        QFETCH(int, load);
        const SystemMemory::Status s = SystemMemory::parse(meminfo);
        QCOMPARE(s.totalBytes, total);
        QCOMPARE(s.loadPercent, load);
    }

    void licence()
    {
        QVERIFY(opensModal<TLicenceG>(action("Licence1"), [](TLicenceG *box) {
            PM_COMPARE(box->windowTitle(), QStringLiteral("Accord de licence"));
            PM_VERIFY(box->Memo1->isReadOnly());
            PM_VERIFY(box->Memo1->toPlainText().startsWith(QStringLiteral("ACCORD DE LICENCE DE PASTELMOIRINE")));
            return true;
        }));
    }

    void acknowledgements()
    {
        QVERIFY(opensModal<TRemerciements>(action("Remerciements1"), [](TRemerciements *box) {
            PM_COMPARE(box->windowTitle(), QStringLiteral("Remerciements"));
            PM_COMPARE(box->Bouton1->text(), QStringLiteral("OK"));
            PM_VERIFY(box->Memo1->toPlainText().contains(QStringLiteral("REMERCIEMENTS")));
            return true;
        }));
    }

    // Escape closes the small dialogs too.
    void escapeCloses()
    {
        // Unlike opensModal there is no guard here: if Escape does not close the box, A_Propos
        // does not return.
        bool closed = false;
        QTimer::singleShot(0, this, [&] {
            PM_TRY_VERIFY(m_form->findChild<TAboutBox *>());
            QTest::keyClick(m_form->findChild<TAboutBox *>(), Qt::Key_Escape);
            closed = !m_form->findChild<TAboutBox *>()->isVisible();
        });
        m_form->A_Propos();
        QVERIFY(closed);
    }

    // The screen saver starts a second later, as a program with its arguments;
    // the window works during that second, and the wait sleeps.
    void screenSaver()
    {
        bool typed = false;
        // At 300 ms, during the one-second delay, the board must accept typing while no program
        // has been started yet. This shows the event loop turns during the wait and that the
        // launch comes only after it.
        QTimer::singleShot(300, this, [&] {
            QTest::keyClicks(m_form->board(), QStringLiteral("ok"));
            typed =
                m_form->board()->toPlainText() == QStringLiteral("ok") && TestEnv::desktop().startedPrograms.isEmpty();
        });
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QElapsedTimer clock;
        clock.start();
        action("mmLancerEcranVeille")->trigger();
        const qint64 elapsed = clock.elapsed();
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        QVERIFY(typed);
        // The elapsed time is printed on failure to show how short the delay was.
        QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));
        const QList<QStringList> started = {{QStringLiteral("xdg-screensaver"), QStringLiteral("activate")}};
        QCOMPARE(TestEnv::desktop().startedPrograms, started);
        // A busy loop would use about the whole second of processor time.
        const auto ms = [](const timeval &t) { return qint64(t.tv_sec) * 1000 + t.tv_usec / 1000; };
        // User plus system processor time spent during the command, in milliseconds. Staying under
        // 500 for a wait of at least 1000 shows the wait sleeps rather than spins.
        const qint64 cpu = ms(after.ru_utime) - ms(before.ru_utime) + ms(after.ru_stime) - ms(before.ru_stime);
        QVERIFY2(cpu < 500, qPrintable(QString::number(cpu)));
    }

    void waitProcessMessages()
    {
        QElapsedTimer clock;
        clock.start();
        // The wait must last at least the requested 150 ms.
        m_form->WaitProcessMessages(150);
        QVERIFY(clock.elapsed() >= 150);
        // No time: no wait at all, not even one turn of the event loop.
        bool turned = false;
        QTimer::singleShot(0, this, [&turned] { turned = true; });
        // The zero-delay timer queued above must still be pending after a wait of zero. The check
        // that follows then lets it fire through the normal event loop.
        m_form->WaitProcessMessages(0);
        QVERIFY2(!turned, "a wait of no time let the events through");
        PM_TRY_VERIFY(turned);
    }

    // The web pages and the file manager go through the desktop.
    void desktopLaunches_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QUrl>("url");
        QTest::newRow("FAQ button") << "btnAide"
                                    << QUrl(QStringLiteral("https://pastelmoirine.example.org/faq_pstm.html"));
        QTest::newRow("web page") << "LaPastelmoirinesurleWeb1"
                                  << QUrl(QStringLiteral("https://pastelmoirine.example.org/presentation.html"));
        QTest::newRow("file manager") << "mmExplorFichiers" << QUrl::fromLocalFile(QDir::homePath());
    }
    void desktopLaunches()
    {
        QFETCH(QString, item);
        QFETCH(QUrl, url);
        // Only the FAQ row names a tool button, so the tooltip check applies to it alone; the
        // other rows name actions.
        if (auto *button = m_form->findChild<QToolButton *>(item)) {
            QVERIFY(button->isEnabled());
            QCOMPARE(button->toolTip(), QStringLiteral("Aide : Foire Aux Questions (F1)"));
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            auto *a = m_form->findChild<QAction *>(item);
            QVERIFY(a && a->isEnabled());
            a->trigger();
        }
        QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{url});
        QVERIFY(TestEnv::desktop().startedPrograms.isEmpty());
    }

    void f1OpensTheFaq()
    {
        // The FAQ opens from F1 pressed on the board, with no menu involved.
        QTest::keyClick(m_form->board(), Qt::Key_F1);
        QCOMPARE(TestEnv::desktop().openedUrls,
                 QList<QUrl>{QUrl(QStringLiteral("https://pastelmoirine.example.org/faq_pstm.html"))});
    }

    void typeForumPanel()
    {
        TRbPanel *panel = named<TRbPanel>(m_form, "TypeForum");
        // The tooltip quotes the panel's current caption and is retried after the hover, since it
        // may be set only once the pointer is over the panel.
        QTest::mouseMove(panel, QPoint(panel->width() / 2, panel->height() / 2));
        PM_TRY_COMPARE(panel->toolTip(),
                       QStringLiteral("Compatibilité BBCode sélectionnée sur Pastelmoirine vers les forums ") +
                           panel->text());
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() / 2, panel->height() / 2));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().title, QStringLiteral("Pastelmoirine et choix du type de forums..."));
        QCOMPARE(
            TestEnv::desktop().boxes.first().text,
            QStringLiteral("COMMENT CHOISIR VOTRE TYPE DE FORUMS ?\r\n\r\nVeuillez cliquer en barre de menus "
                           "suivant ce chemin :\r\nOption > Compatibilité BBCode > Choisir votre type de forum..."));
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Information);
        // After the message box, focus must be back on the board.
        QCOMPARE(QApplication::focusWidget(), m_form->board());
    }

    // Opening the Options menu enables the five transforms only with text.
    void optionsMenuFollowsTheBoard_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("text") << QStringLiteral("Bonjour");
    }
    void optionsMenuFollowsTheBoard()
    {
        QFETCH(QString, text);
        m_form->board()->setPlainText(text);
        // Each action is first set to the opposite of the expected state. The check below can then
        // pass only if opening the menu recomputes them from the board's text.
        for (const char *name : {"mmMajuscules", "mmMinuscules", "mmReverse", "mmCrypt", "mmDecrypt"})
            action(name)->setEnabled(text.isEmpty());
        QMenu *options = m_form->findChild<QMenu *>(QStringLiteral("Options1"));
        QVERIFY(options);
        options->popup(m_form->mapToGlobal(QPoint(10, 10)));
        PM_TRY_VERIFY(options->isVisible());
        for (const char *name : {"mmMajuscules", "mmMinuscules", "mmReverse", "mmCrypt", "mmDecrypt"})
            QCOMPARE(action(name)->isEnabled(), !text.isEmpty());
        options->hide();
    }

    // Every item of the menus does something: none is left disabled at start
    // but those that wait for text, a selection, a document, or a window
    // built elsewhere.
    void noDeadMenuItem()
    {
        // Items allowed to start disabled, by object name. Any other disabled item fails the test.
        const QStringList waiting = {// wait for text, a selection, the clipboard or a change
                                     "mmEnregistrer", "mmEnregistrerSous", "mmRetablir", "mmCut", "mmCopy", "mmPaste",
                                     "mmRechercher", "mmRemplacer", "mmMajuscules", "mmMinuscules", "mmReverse",
                                     "mmCrypt", "mmDecrypt", "mmPrint", "mmMisePage", "mmConfigPage", "mmPreview",
                                     "mmToutSelectionner",
                                     // the note strip, the link launcher
                                     "mmLancerLigneJaune", "mmMasquerLigneJaune", "mmMasquerTG", "mmLanceurLiens"};
        for (QAction *menu : m_form->menuBar()->actions()) {
            for (QAction *item : menu->menu()->actions()) {
                // Separators and submenu entries are skipped, so the items inside submenus are
                // never visited; only each top-level menu's direct items are checked.
                if (item->isSeparator() || item->menu() || waiting.contains(item->objectName()))
                    continue;
                QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
            }
        }
    }
};

PM_TEST_MAIN(TestMiscCommands)
#include "tst_misccommands.moc"
