/*
 * Tests the menu action that takes the skin off or puts it back on the main window. toggle() finds
 * the action by its object name, triggers it and waits for OnSkinChanged. It returns true only
 * once each of its checks has passed, so callers wrap it in QVERIFY. The hook is installed once
 * for the whole run. Each test starts with no settings file and destroys its form afterwards. One
 * test starts with the skin off and toggles it through two rounds; the other starts from the
 * default (skin on), checks the frame, and checks that the last choice is written to the settings
 * at close.
 */
#include "testenv.h"

#include "platform/profile.h"
#include "shell/tform1.h"
#include "skin/skindata.h"
#include "skin/skinform.h"
#include "skin/skinmanager.h"
#include "skin/skinstyle.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <memory>

// "Retirer ou restituer le skin" on the real main window, with the skin
// engine watching the windows as the program does from its start.
class TestSkinCommand : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    [[nodiscard]] bool toggle()
    {
        // The spy must exist before the trigger, or an emission made during trigger() would be
        // missed; the wait is bounded by Await::bound.
        QSignalSpy changed(m_form->skinData(), &TSkinData::OnSkinChanged);
        auto *command = m_form->findChild<QAction *>(QStringLiteral("Retirerourestituerleskin1"));
        PM_VERIFY(command);
        // QAction::trigger does nothing on a disabled action, so a disabled command would only
        // show up later as a timeout.
        PM_VERIFY(command->isEnabled());
        command->trigger();
        PM_VERIFY(changed.wait(Await::bound));
        return true;
    }

private slots:
    void initTestCase() { TSkinManage::InstallHook(); }

    void init() { QFile::remove(TestEnv::settingsFile()); }

    void cleanup() { m_form.reset(); }

    // First of the program: the skin manager has seen no skinned window yet.
    void startedWithoutTheSkinOneToggleBringsTheConfiguredOne()
    {
        // The shipped skin is found relative to the test binary, so the test depends on the
        // installed share folder layout.
        const QString path =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pastelmoirine/Data/mxskin57.skn");
        QVERIFY(QFile::exists(path));
        QDir().mkpath(TestEnv::userFolder());
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(),
                                   "[OPTIONSKIN]\r\nPathSkin=" + path.toUtf8() + "\r\nSkin=0\r\n"));
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        // What the start said about the data files.
        TestEnv::desktop().clear();
        // A plain second window that was never skinned, to check that switching on reaches every
        // window and not just the main one.
        QWidget other;
        other.resize(200, 100);
        other.show();
        QVERIFY(Await::exposed(&other));
        TSkinManage *manager = TSkinManage::instance();
        QVERIFY(!m_form->skinData()->Active());
        QVERIFY(!manager->FindForm(m_form.get()));

        // Two rounds check that switching on again after a switch-off still loads the file and
        // registers both windows.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(toggle());
            QVERIFY(m_form->skinData()->Active());
            QCOMPARE(m_form->skinData()->content().SkinName, QStringLiteral("Pastel ciel"));
            QVERIFY(manager->FindForm(m_form.get()));
            QVERIFY(manager->FindForm(&other));
            // Switching the skin on replaces the application-wide style, and switching it off
            // restores the previous one.
            QVERIFY(qobject_cast<SkinStyle *>(QApplication::style()));
            QVERIFY(toggle());
            QVERIFY(!manager->FindForm(m_form.get()));
            QVERIFY(!qobject_cast<SkinStyle *>(QApplication::style()));
        }
        // The skin file said nothing.
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void commandSwitchesTheSkinOffAndOn()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        // The settings' default: the skin is on from the first show.
        QVERIFY(m_form->skinData()->Active());
        TSkinManage *manager = TSkinManage::instance();
        // Registration with the manager may come after the show, so it is retried rather than
        // checked once.
        PM_TRY_VERIFY(manager->FindForm(m_form.get()));
        QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
        const QMargins frame = manager->FindForm(m_form.get())->frameMargins();
        QVERIFY(frame.top() > 0);
        // The contents margins must equal the skin frame's margins, so the widgets sit inside the
        // painted frame.
        QCOMPARE(m_form->contentsMargins(), frame);

        QVERIFY(toggle());
        QVERIFY(!m_form->skinData()->Active());
        QVERIFY(!manager->FindForm(m_form.get()));
        QVERIFY(!m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(m_form->contentsMargins(), QMargins());
        // No TSkinFrame child may stay behind once the skin is off.
        QVERIFY(!m_form->findChild<TSkinFrame *>());

        QVERIFY(toggle());
        QVERIFY(m_form->skinData()->Active());
        QVERIFY(manager->FindForm(m_form.get()));
        QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));

        // The choice is kept for the next start.
        QVERIFY(toggle());
        m_form->close();
        IniFile ini(TestEnv::settingsFile());
        // The default is true, so a missing key fails just like a wrong value.
        QVERIFY(!ini.readBool(QStringLiteral("OPTIONSKIN"), QStringLiteral("Skin"), true));
    }
};

PM_TEST_MAIN(TestSkinCommand)
#include "tst_skincommand.moc"
