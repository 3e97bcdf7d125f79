#include "testenv.h"

#include "controls/wktimer.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <stdexcept>

// Ticks are counted, never timed: a test waits for a number of ticks with a
// generous limit, and checks silence only where a flag guarantees it.
class TestWkTimer : public QObject
{
    Q_OBJECT

    // Lets events through for ms milliseconds.
    static void settle(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private slots:
    void defaults()
    {
        TWkTimer timer;
        QCOMPARE(timer.property("Enabled").toBool(), true);
        QCOMPARE(timer.property("Interval").toUInt(), 1000u);
        QCOMPARE(timer.property("SyncEvent").toBool(), true);
        QCOMPARE(timer.property("Threaded").toBool(), true);
        QCOMPARE(timer.threadPriority(), QThread::NormalPriority);
        QVERIFY(!timer.hasOnTimer());
        QVERIFY(!timer.fallbackTimer());
        // Created waiting: no handler, no running thread.
        QVERIFY(!timer.timerThread()->isRunning());
    }

    void noHandlerNeverTicksAndAHandlerStartsIt()
    {
        TWkTimer timer;
        timer.setInterval(10);
        settle(60);
        QVERIFY(!timer.timerThread()->isRunning());
        int ticks = 0;
        timer.setOnTimer([&](TWkTimer *sender) {
            QCOMPARE(sender, &timer);
            ++ticks;
        });
        QVERIFY(timer.timerThread()->isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 10000);
    }

    void syncTicksRunOnTheGuiThreadDirectOnesOnTheWorker_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::newRow("synchronised") << true;
        QTest::newRow("direct") << false;
    }
    void syncTicksRunOnTheGuiThreadDirectOnesOnTheWorker()
    {
        QFETCH(bool, sync);
        TWkTimer timer;
        timer.setInterval(10);
        timer.setSyncEvent(sync);
        std::atomic<int> onGui{0}, onWorker{0};
        timer.setOnTimer([&](TWkTimer *) {
            if (QThread::currentThread() == qApp->thread())
                ++onGui;
            else if (QThread::currentThread() == timer.timerThread())
                ++onWorker;
        });
        QTRY_VERIFY_WITH_TIMEOUT(onGui + onWorker >= 3, 10000);
        timer.setEnabled(false);
        QCOMPARE(sync ? onWorker.load() : onGui.load(), 0);
    }

    // A synchronised tick runs only in the GUI thread's event loop, and the
    // worker waits for it: the GUI thread busy means no tick at all.
    void aBusyGuiThreadHoldsTheWorker()
    {
        TWkTimer timer;
        timer.setInterval(1);
        int ticks = 0;
        timer.setOnTimer([&](TWkTimer *) { ++ticks; });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 10000);
        const int before = ticks;
        QThread::msleep(80);
        QCOMPARE(ticks, before);
        // Exactly one tick was waiting, however long the worker waited.
        QCoreApplication::processEvents();
        QCOMPARE(ticks, before + 1);
    }

    void intervalZeroPausesTheThread()
    {
        TWkTimer timer;
        timer.setInterval(10);
        timer.setSyncEvent(false);
        std::atomic<int> ticks{0};
        timer.setOnTimer([&](TWkTimer *) { ++ticks; });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 2, 10000);
        timer.setInterval(0);
        QVERIFY(timer.timerThread()->Paused());
        settle(50);
        const int paused = ticks;
        settle(100);
        QCOMPARE(ticks.load(), paused);
        timer.setInterval(10);
        QVERIFY(!timer.timerThread()->Paused());
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= paused + 2, 10000);
    }

    void disablingFromTheGuiThreadStopsSynchronisedTicksAtOnce()
    {
        TWkTimer timer;
        timer.setInterval(1);
        int ticks = 0;
        timer.setOnTimer([&](TWkTimer *) { ++ticks; });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 10000);
        // A tick may already be queued: it finds the timer disabled.
        QThread::msleep(20);
        timer.setEnabled(false);
        const int stopped = ticks;
        settle(100);
        QCOMPARE(ticks, stopped);
        QVERIFY(timer.timerThread()->Paused());
        timer.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= stopped + 3, 10000);
    }

    // The handler on the worker disables its own timer and changes its
    // interval: no deadlock, and not one tick more.
    void disablingAndChangingTheIntervalFromTheWorker()
    {
        TWkTimer timer;
        timer.setInterval(5);
        timer.setSyncEvent(false);
        std::atomic<int> ticks{0};
        timer.setOnTimer([&](TWkTimer *sender) {
            const int n = ++ticks;
            sender->setInterval(sender->Interval() + 1);
            if (n == 3)
                sender->setEnabled(false);
        });
        QTRY_COMPARE_WITH_TIMEOUT(ticks.load(), 3, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(timer.timerThread()->Paused(), 10000);
        settle(100);
        QCOMPARE(ticks.load(), 3);
        QCOMPARE(timer.Interval(), 8u);
        QVERIFY(!timer.Enabled());
        timer.setEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 4, 10000);
    }

    // Another thread flips the timer on and off many times while it ticks.
    void enablingAndDisablingFromAnotherThread()
    {
        TWkTimer timer;
        timer.setInterval(1);
        std::atomic<int> ticks{0};
        timer.setOnTimer([&](TWkTimer *) { ++ticks; });
        QThread *flipper = QThread::create([&] {
            for (int i = 0; i < 200; ++i) {
                timer.setEnabled(i % 2 == 1);
                timer.setInterval(1 + i % 3);
                QThread::usleep(200);
            }
        });
        flipper->start();
        QTRY_VERIFY_WITH_TIMEOUT(flipper->isFinished(), 20000);
        delete flipper;
        QVERIFY(timer.Enabled());
        const int before = ticks;
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= before + 2, 10000);
    }

    void anExceptionInADirectHandlerDoesNotEndTheThread()
    {
        TWkTimer timer;
        timer.setInterval(5);
        timer.setSyncEvent(false);
        std::atomic<int> ticks{0};
        timer.setOnTimer([&](TWkTimer *) {
            if (++ticks == 1)
                throw std::runtime_error("panne");
        });
        QTest::ignoreMessage(QtWarningMsg, "Minuterie : panne");
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 10000);
        QVERIFY(timer.timerThread()->exception());
        QVERIFY(timer.timerThread()->isRunning());
    }

    void aSilentAbortIsSwallowedWithoutAMessage()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Minuterie")));
        TWkTimer timer;
        timer.setInterval(5);
        timer.setSyncEvent(false);
        std::atomic<int> ticks{0};
        timer.setOnTimer([&](TWkTimer *) {
            ++ticks;
            throw EWkAbort();
        });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 3, 10000);
        QVERIFY(!timer.timerThread()->exception());
    }

    // The worker is waiting for a queued tick when the timer goes: the
    // destructor does not wait for the GUI thread, and the tick never comes.
    void destroyingWithATickQueued()
    {
        auto *timer = new TWkTimer;
        timer->setInterval(1);
        int ticks = 0;
        timer->setOnTimer([&](TWkTimer *) { ++ticks; });
        QTRY_VERIFY_WITH_TIMEOUT(ticks >= 1, 10000);
        QThread::msleep(30);
        QThread *worker = timer->timerThread();
        QVERIFY(worker->isRunning());
        delete timer;
        const int atEnd = ticks;
        settle(50);
        QCOMPARE(ticks, atEnd);
    }

    void destroyingWhileADirectHandlerRuns()
    {
        auto *timer = new TWkTimer;
        timer->setInterval(1);
        timer->setSyncEvent(false);
        std::atomic<bool> inside{false};
        std::atomic<bool> reachedDestroyed{false};
        std::atomic<bool> gone{false};
        timer->setOnTimer([&](TWkTimer *) {
            if (gone)
                reachedDestroyed = true;
            inside = true;
            QThread::msleep(30);
        });
        QTRY_VERIFY_WITH_TIMEOUT(inside.load(), 10000);
        delete timer;
        gone = true;
        settle(50);
        QVERIFY(!reachedDestroyed);
    }

    // A handler on the worker waits for the GUI thread, which is busy
    // changing the timer: no setter may wait for that handler.
    void settersNeverWaitForAHandlerWaitingOnTheGuiThread()
    {
        TWkTimer timer;
        timer.setInterval(1);
        timer.setSyncEvent(false);
        std::atomic<bool> waiting{false};
        timer.setOnTimer([&](TWkTimer *sender) {
            waiting = true;
            sender->Synchronize([] {});
        });
        // Without letting events through, so the worker stays blocked.
        while (!waiting)
            QThread::msleep(1);
        QThread::msleep(20);
        timer.setInterval(7);
        timer.setEnabled(false);
        std::atomic<int> replaced{0};
        timer.setOnTimer([&](TWkTimer *) { ++replaced; });
        timer.setEnabled(true);
        QCOMPARE(timer.Interval(), 7u);
        QTRY_VERIFY_WITH_TIMEOUT(replaced >= 2, 10000);
    }

    void unthreadedTicksComeFromAnOrdinaryTimer()
    {
        TWkTimer timer;
        timer.setInterval(5);
        std::atomic<int> onGui{0}, elsewhere{0};
        timer.setOnTimer([&](TWkTimer *) {
            if (QThread::currentThread() == qApp->thread())
                ++onGui;
            else
                ++elsewhere;
        });
        timer.setThreaded(false);
        QVERIFY(timer.fallbackTimer());
        QVERIFY(timer.fallbackTimer()->isActive());
        QCOMPARE(timer.fallbackTimer()->interval(), 5);
        QVERIFY(timer.timerThread()->Paused());
        // The worker may still finish a tick it had queued.
        settle(30);
        const int before = onGui;
        QTRY_VERIFY_WITH_TIMEOUT(onGui >= before + 3, 10000);
        timer.setEnabled(false);
        QVERIFY(!timer.fallbackTimer()->isActive());
        timer.setEnabled(true);
        timer.setThreaded(true);
        QVERIFY(!timer.fallbackTimer());
        QVERIFY(!timer.timerThread()->Paused());
    }

    void synchronizeFromTheWorkerRunsOnTheGuiThread()
    {
        TWkTimer timer;
        timer.setInterval(5);
        timer.setSyncEvent(false);
        std::atomic<int> onGui{0};
        timer.setOnTimer([&](TWkTimer *sender) {
            sender->Synchronize([&] {
                if (QThread::currentThread() == qApp->thread())
                    ++onGui;
            });
        });
        QTRY_VERIFY_WITH_TIMEOUT(onGui >= 2, 10000);
        // From the GUI thread it is a plain call.
        bool direct = false;
        timer.Synchronize([&] { direct = QThread::currentThread() == qApp->thread(); });
        QVERIFY(direct);
    }
};

PM_TEST_MAIN(TestWkTimer)
#include "tst_wktimer.moc"
