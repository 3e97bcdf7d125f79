/*
 * Tests the full-screen analogue clock window THorloge: the clock widget it builds with its
 * colours and date format, its screen-filling size, closing on Escape, and opening modally from
 * the main window's menu. Each test builds its own windows on the stack, so nothing carries over
 * between tests.
 */
#include "testenv.h"

#include "controls/wkclock.h"
#include "controls/wktimer.h"
#include "shell/tform1.h"
#include "shell/thorloge.h"

#include <QAction>
#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

class TestHorloge : public QObject
{
    Q_OBJECT

private slots:
    // Qt only warns at run time when a string-based connect names a member that does not exist;
    // failing on those warnings makes a broken connection in any window built here fail the test.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)"))); }

    void holdsAnAnalogueClock()
    {
        THorloge horloge;
        QCOMPARE(horloge.objectName(), QStringLiteral("Horloge"));
        // findChild searches all descendants, so the clock is found inside Panel1; the next check
        // proves that nesting on its own.
        auto *clock = horloge.findChild<TWkClock *>(QStringLiteral("WkClock1"));
        QVERIFY(clock);
        QVERIFY(horloge.findChild<QWidget *>(QStringLiteral("Panel1"))->isAncestorOf(clock));
        QCOMPARE(clock->ShowMode(), TWkClock::scAnalog);
        QCOMPARE(clock->color(), QColor(49, 0, 98));
        QCOMPARE(clock->DotsColor(), QColor(180, 168, 22));
        QCOMPARE(clock->HoursHandColor(), QColor(192, 192, 192));
        QCOMPARE(clock->MinutesHandColor(), QColor(192, 192, 192));
        QCOMPARE(clock->SecondsHandColor(), QColor(128, 128, 0));
        QCOMPARE(clock->DateFormat(), QStringLiteral("dd/MM/yyyy"));
    }

    // The clock fills the screen and Escape closes it.
    void fillsTheScreenAndClosesOnEscape()
    {
        THorloge horloge;
        horloge.show();
        QVERIFY(Await::exposed(&horloge));
        auto *clock = horloge.findChild<TWkClock *>(QStringLiteral("WkClock1"));
        // Polled rather than compared once, because the full-screen geometry may be applied only
        // after the window is exposed.
        PM_TRY_COMPARE(horloge.size(), horloge.screen()->geometry().size());
        QCOMPARE(clock->size(), horloge.size());
        QVERIFY(clock->timer()->Enabled());
        QTest::keyClick(&horloge, Qt::Key_Escape);
        QVERIFY(!horloge.isVisible());
    }

    // From the main window's menu: modal, and gone once closed.
    void openedFromTheMainWindow()
    {
        TForm1 form;
        form.show();
        QVERIFY(Await::exposed(&form));
        QAction *item = form.findChild<QAction *>(QStringLiteral("mmHorlogeAnalogic"));
        QVERIFY(item);
        bool seen = false;
        // trigger() runs the dialog's modal loop and returns only once it closes, so the checks
        // run from a zero-delay timer that fires inside that loop.
        QTimer::singleShot(0, this, [&] {
            // A failed check must not leave the modal loop running.
            const auto closeAnyway = qScopeGuard([&form] {
                if (auto *horloge = form.findChild<THorloge *>())
                    horloge->reject();
            });
            PM_TRY_VERIFY(form.findChild<THorloge *>() && form.findChild<THorloge *>()->isVisible());
            auto *horloge = form.findChild<THorloge *>();
            QCOMPARE(QApplication::activeModalWidget(), horloge);
            seen = true;
            QTest::keyClick(horloge, Qt::Key_Escape);
            QVERIFY(!horloge->isVisible());
        });
        // Blocks until Escape in the timer callback, or the scope guard, ends the modal dialog.
        item->trigger();
        // seen is set only after the dialog was found visible and modal, so an early return from a
        // failed check in the callback fails here.
        QVERIFY(seen);
        // Once the dialog has closed, no THorloge may remain among the form's children.
        QVERIFY(!form.findChild<THorloge *>());
    }
};

PM_TEST_MAIN(TestHorloge)
#include "tst_thorloge.moc"
