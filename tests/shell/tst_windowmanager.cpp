#include "realdesktop.h"
#include "testenv.h"
#include "unsavedform.h"

#include "platform/profile.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"
#include "shellkit/ttipofday.h"

#include <QApplication>
#include <QDir>

#include <memory>

// The main window's own windows on a real display under openbox: which one
// the manager stacks on top, and which keeps the keyboard.
class TestWindowManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    [[nodiscard]] static bool tipAtStart()
    {
        PM_VERIFY(QDir().mkpath(TestEnv::userFolder()));
        IniFile ini(TestEnv::userFolder() + QStringLiteral("/Pastelmoirine.ini"));
        PM_VERIFY(ini.writeString(QStringLiteral("CONFIG"), QStringLiteral("UpdateURL"), QString()));
        PM_VERIFY(ini.writeBool(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show"), true));
        return true;
    }

    static qsizetype stackedAt(QWidget *window)
    {
        return RealDesktop::stacking().indexOf(RealDesktop::windowId(window));
    }

private slots:
    void init()
    {
        if (!RealDesktop::unavailableReason().isEmpty())
            QSKIP(qPrintable(RealDesktop::unavailableReason()));
    }

    void cleanup() { closeWithoutQuestions(m_form); }

    // With no update check, the start-up tip comes with the first paint; it
    // must come over the main window, while the board keeps the keyboard.
    void startUpTipOnTop()
    {
        QVERIFY(tipAtStart());
        m_form = std::make_unique<TForm1>();
        // Shown as the program shows it: the manager gives it the keyboard.
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTRY_VERIFY(m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible());
        TTipOfDay *tip = m_form->updateCheck().tipOfDay();
        QVERIFY(QTest::qWaitForWindowExposed(tip));
        QTRY_VERIFY(stackedAt(tip) >= 0 && stackedAt(m_form.get()) >= 0);
        QTRY_VERIFY2_WITH_TIMEOUT(stackedAt(tip) > stackedAt(m_form.get()), "the tip stays under the main window",
                                  3000);
        QCOMPARE(QApplication::activeWindow(), m_form.get());
    }
};

PM_REAL_DESKTOP_TEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
