#include "named.h"
#include "testenv.h"
#include "unsavedform.h"

#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "markup/findreplace.h"
#include "markup/tcodemagique.h"
#include "markup/tcoffreimages.h"
#include "markup/thyperliensfaciles.h"
#include "platform/desktop.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"
#include "shellkit/ttipofday.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <memory>

// Escape pressed in the board while tool windows of the main window stand
// over it: each press closes the one in front, and only with none left does
// it close the main window.
class TestEscapeKey : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    TRichEdit *board() const { return m_form->board(); }

    FindReplaceDialog *searchDialog(const char *name) const
    {
        return m_form->findChild<FindReplaceDialog *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    }

    // Whether the tool window of that name is open.
    bool isOpen(const QString &name) const
    {
        if (name == QLatin1String("tip"))
            return m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible();
        if (name == QLatin1String("find"))
            return searchDialog("FindDialog1") && searchDialog("FindDialog1")->isVisible();
        if (name == QLatin1String("replace"))
            return searchDialog("ReplaceDialog1") && searchDialog("ReplaceDialog1")->isVisible();
        if (name == QLatin1String("toolbar"))
            return CodeMagique && CodeMagique->isVisible();
        if (name == QLatin1String("chest"))
            return CoffreImages && CoffreImages->isVisible();
        if (name == QLatin1String("links"))
            return HyperliensFaciles && HyperliensFaciles->isVisible();
        return false;
    }

    [[nodiscard]] bool openTool(const QString &name)
    {
        if (name == QLatin1String("tip"))
            m_form->ppmAstuceDuJourClick();
        else if (name == QLatin1String("find"))
            m_form->mmRechercherClick();
        else if (name == QLatin1String("replace"))
            m_form->btnSearchClick();
        else if (name == QLatin1String("toolbar"))
            QTest::keyClick(board(), Qt::Key_M, Qt::ControlModifier);
        else if (name == QLatin1String("chest"))
            m_form->BtnCoffre_ImagesClick();
        else if (name == QLatin1String("links"))
            m_form->CreationHyperliens();
        PM_VERIFY2(isOpen(name), qPrintable(name + QStringLiteral(" did not open")));
        return true;
    }

    // The keyboard back in the board, as after a click into it.
    [[nodiscard]] bool backToBoard()
    {
        m_form->activateWindow();
        PM_VERIFY(Await::active(m_form.get()));
        board()->setFocus();
        PM_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board()));
        return true;
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Escape pressed where the keyboard is, as X gives it: held down for
    // `repeats` auto-repeats before it comes up, or pressed once when none.
    // Each repeat is a release and a press of one time stamp; the toolkit
    // marks them as repeated when it sees the press coming, and not when the
    // press comes too late (`marked` false). Every press is offered as a
    // shortcut first, as the toolkit does.
    [[nodiscard]] bool pressEscape(int repeats, bool marked = true)
    {
        const auto send = [](QEvent::Type type, quint64 time, bool repeated) -> bool {
            // With no window of the program left, the key goes elsewhere.
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                return true;
            if (type == QEvent::KeyPress) {
                QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier, QString(), repeated);
                shortcut.setTimestamp(time);
                shortcut.ignore();
                QApplication::sendEvent(focus, &shortcut);
            }
            QKeyEvent key(type, Qt::Key_Escape, Qt::NoModifier, QString(), repeated);
            key.setTimestamp(time);
            QApplication::sendEvent(focus, &key);
            settle();
            return true;
        };
        m_time += 1000;
        PM_VERIFY(send(QEvent::KeyPress, m_time, false));
        for (int i = 0; i < repeats; ++i) {
            m_time += 33;
            PM_VERIFY(send(QEvent::KeyRelease, m_time, marked));
            PM_VERIFY(send(QEvent::KeyPress, m_time, marked));
        }
        PM_VERIFY(send(QEvent::KeyRelease, m_time + 20, false));
        return true;
    }

    // The time stamp of the last key event sent, in milliseconds.
    quint64 m_time = 1000;

private slots:
    void init()
    {
        QVERIFY(QDir().mkpath(TestEnv::userFolder()));
        IniFile ini(TestEnv::settingsFile());
        QVERIFY(ini.writeString(QStringLiteral("CONFIG"), QStringLiteral("UpdateURL"), QString()));
        QVERIFY(ini.writeBool(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show"), false));
        QVERIFY(TestEnv::writeFile(TCoffreImages::defaultChestFile(), "Mes images\nhttp://site.fr/a.png\n"));
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::active(m_form.get()));
        TestEnv::desktop().clear();
        // Should Escape reach the main window's close, the save question is cancelled.
        TestEnv::desktop().answer(Desktop::IdCancel);
    }

    void cleanup()
    {
        for (QWidget *w : {static_cast<QWidget *>(CodeMagique), static_cast<QWidget *>(CoffreImages),
                           static_cast<QWidget *>(HyperliensFaciles)}) {
            if (w)
                w->close();
        }
        settle();
        closeWithoutQuestions(m_form);
    }

    // The windows are opened in the given order, the keyboard going back to
    // the board each time; then each Escape closes the next of `closing`.
    // Windows kept on top (toolbar, chest, link builder) stand before the
    // others; within each kind, the one opened last stands in front. A key
    // held down closes one window however long it auto-repeats.
    void oneWindowPerEscape_data()
    {
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("closing");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<bool>("marked");
        const auto list = [](const char *names) { return QString::fromLatin1(names).split(u' '); };
        QTest::newRow("tip") << list("tip") << list("tip") << 0 << true;
        QTest::newRow("find dialog") << list("find") << list("find") << 0 << true;
        QTest::newRow("replace dialog") << list("replace") << list("replace") << 0 << true;
        QTest::newRow("toolbar") << list("toolbar") << list("toolbar") << 0 << true;
        QTest::newRow("chest") << list("chest") << list("chest") << 0 << true;
        QTest::newRow("link builder") << list("links") << list("links") << 0 << true;
        QTest::newRow("find dialog, then tip") << list("find tip") << list("tip find") << 0 << true;
        QTest::newRow("tip, then find dialog") << list("tip find") << list("find tip") << 0 << true;
        QTest::newRow("toolbar, then find dialog") << list("toolbar find") << list("toolbar find") << 0 << true;
        QTest::newRow("chest, then link builder") << list("chest links") << list("links chest") << 0 << true;
        QTest::newRow("link builder, then toolbar, then tip")
            << list("links toolbar tip") << list("toolbar links tip") << 0 << true;
        QTest::newRow("held: toolbar, chest, link builder")
            << list("toolbar chest links") << list("links chest toolbar") << 8 << true;
        QTest::newRow("held: find dialog, then tip") << list("find tip") << list("tip find") << 3 << true;
        QTest::newRow("held: tip") << list("tip") << list("tip") << 1 << true;
        QTest::newRow("held, repeats not marked: toolbar, chest, link builder")
            << list("toolbar chest links") << list("links chest toolbar") << 8 << false;
        QTest::newRow("held, repeats not marked: tip") << list("tip") << list("tip") << 2 << false;
    }
    void oneWindowPerEscape()
    {
        QFETCH(QStringList, opened);
        QFETCH(QStringList, closing);
        QFETCH(int, repeats);
        QFETCH(bool, marked);
        for (const QString &name : opened) {
            QVERIFY(openTool(name));
            QVERIFY(backToBoard());
        }
        for (qsizetype i = 0; i < closing.size(); ++i) {
            QVERIFY(pressEscape(repeats, marked));
            QVERIFY2(m_form->isVisible(), qPrintable(QStringLiteral("Escape %1 closed the main window").arg(i + 1)));
            QVERIFY2(!isOpen(closing.at(i)),
                     qPrintable(QStringLiteral("Escape %1 left %2 open").arg(i + 1).arg(closing.at(i))));
            for (const QString &later : closing.mid(i + 1))
                QVERIFY2(isOpen(later), qPrintable(QStringLiteral("Escape %1 closed %2 too").arg(i + 1).arg(later)));
            QVERIFY(TestEnv::desktop().boxes.isEmpty());
            QVERIFY(backToBoard());
        }
        // With none left, Escape is the main window's again.
        QVERIFY(pressEscape(repeats, marked));
        QVERIFY(!m_form->isVisible());
    }

    // While a preview runs the toolbar refuses to close: Escape then closes
    // nothing, neither the toolbar nor the main window, and the run goes on
    // to open its page.
    void escapeDuringPreviewClosesNothing()
    {
        QStringList lines;
        for (int i = 1; i <= 30; ++i)
            lines << QStringLiteral("[b]ligne %1[/b]").arg(i);
        board()->setPlainText(lines.join(QLatin1Char('\n')));
        bool checked = false;
        // Runs in the preview's first wait.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(previewRunning());
            QVERIFY(isOpen(QStringLiteral("toolbar")));
            QVERIFY(backToBoard());
            QVERIFY(pressEscape(0));
            QVERIFY(previewRunning());
            QVERIFY(m_form->isVisible());
            QVERIFY(isOpen(QStringLiteral("toolbar")));
            checked = true;
        });
        QTest::keyClick(board(), Qt::Key_F9);
        QVERIFY(checked);
        QVERIFY(!previewRunning());
        QVERIFY(m_form->isVisible());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
    }

    // The start-up tip comes over the board without the keyboard: Escape
    // pressed to dismiss it reaches the board and closes the tip only.
    void startUpTip()
    {
        closeWithoutQuestions(m_form);
        QVERIFY(
            IniFile(TestEnv::settingsFile()).writeBool(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show"), true));
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::active(m_form.get()));
        PM_TRY_VERIFY2(isOpen(QStringLiteral("tip")), "the start-up tip was awaited");
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board()));
        QTest::keyClick(board(), Qt::Key_Escape);
        QVERIFY(!isOpen(QStringLiteral("tip")));
        QVERIFY(m_form->isVisible());
    }

    // Searching to the end and answering "Non" gives the board the keys while
    // "Rechercher" stays open: Escape closes the dialog, not the program.
    void findDialogAfterTheEndOfTheText()
    {
        board()->setPlainText(QStringLiteral("un mot, un autre mot"));
        board()->setModified(false);
        QVERIFY(openTool(QStringLiteral("find")));
        FindReplaceDialog *find = searchDialog("FindDialog1");
        QTest::keyClicks(find->editFind, QStringLiteral("mot"));
        TestEnv::desktop().answer(Desktop::IdNo);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(find->btnFindNext, Qt::LeftButton);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(QStringLiteral("Fin du texte atteinte")));
        QVERIFY(find->isVisible());
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(board()));
        TestEnv::desktop().clear();
        TestEnv::desktop().answer(Desktop::IdCancel);

        QTest::keyClick(board(), Qt::Key_Escape);
        QVERIFY(!find->isVisible());
        QVERIFY(m_form->isVisible());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // Escape closes "Rechercher" as it goes down; it comes up in the board,
    // and that must not close the toolbar as well.
    void releaseAfterAnotherWindowClosed()
    {
        QVERIFY(openTool(QStringLiteral("toolbar")));
        QVERIFY(openTool(QStringLiteral("find")));
        FindReplaceDialog *find = searchDialog("FindDialog1");
        find->activateWindow();
        QVERIFY(Await::active(find));
        QTest::keyPress(find->editFind, Qt::Key_Escape);
        QVERIFY(!find->isVisible());
        QVERIFY(backToBoard());
        QTest::keyRelease(board(), Qt::Key_Escape);
        settle();
        QVERIFY2(isOpen(QStringLiteral("toolbar")), "the release closed the toolbar");
        QVERIFY(m_form->isVisible());
    }
};

PM_TEST_MAIN(TestEscapeKey)
#include "tst_escapekey.moc"
