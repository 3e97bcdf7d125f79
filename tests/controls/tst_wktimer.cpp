#include "testenv.h"

#include "controls/wktimer.h"

#include <QDeadlineTimer>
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
        PM_TRY_VERIFY(ticks >= 3);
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
        PM_TRY_VERIFY(onGui + onWorker >= 3);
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
        PM_TRY_VERIFY(ticks >= 1);
        // However long the GUI thread stays busy, one tick at most waits for
        // it. A worker slowed down by a busy machine may not have queued it
        // yet when the GUI thread comes back: the spell comes again until it has.
        bool queued = false;
        for (int spell = 0; !queued && spell < Await::bound / 80; ++spell) {
            const int before = ticks;
            QThread::msleep(80);
            QCOMPARE(ticks, before);
            QCoreApplication::processEvents();
            QVERIFY2(ticks <= before + 1, "more than one tick waited for the busy GUI thread");
            queued = ticks == before + 1;
        }
        QVERIFY2(queued, "no tick ever waited for the busy GUI thread");
    }

    void intervalZeroPausesTheThread()
    {
        TWkTimer timer;
        timer.setInterval(10);
        timer.setSyncEvent(false);
        std::atomic<int> ticks{0};
        timer.setOnTimer([&](TWkTimer *) { ++ticks; });
        PM_TRY_VERIFY(ticks >= 2);
        timer.setInterval(0);
        QVERIFY(timer.timerThread()->Paused());
        // A tick under way may still end, however late on a busy machine; no other starts.
        const int paused = ticks;
        settle(150);
        QVERIFY2(ticks <= paused + 1, "the paused thread went on ticking");
        timer.setInterval(10);
        QVERIFY(!timer.timerThread()->Paused());
        PM_TRY_VERIFY(ticks >= paused + 2);
    }

    void disablingFromTheGuiThreadStopsSynchronisedTicksAtOnce()
    {
        TWkTimer timer;
        timer.setInterval(1);
        int ticks = 0;
        timer.setOnTimer([&](TWkTimer *) { ++ticks; });
        PM_TRY_VERIFY(ticks >= 3);
        // A tick may already be queued: it finds the timer disabled.
        QThread::msleep(20);
        timer.setEnabled(false);
        const int stopped = ticks;
        settle(100);
        QCOMPARE(ticks, stopped);
        QVERIFY(timer.timerThread()->Paused());
        timer.setEnabled(true);
        PM_TRY_VERIFY(ticks >= stopped + 3);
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
        PM_TRY_COMPARE(ticks.load(), 3);
        PM_TRY_VERIFY(timer.timerThread()->Paused());
        settle(100);
        QCOMPARE(ticks.load(), 3);
        QCOMPARE(timer.Interval(), 8u);
        QVERIFY(!timer.Enabled());
        timer.setEnabled(true);
        PM_TRY_VERIFY(ticks >= 4);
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
        PM_TRY_VERIFY(flipper->isFinished());
        delete flipper;
        QVERIFY(timer.Enabled());
        const int before = ticks;
        PM_TRY_VERIFY(ticks >= before + 2);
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
        PM_TRY_VERIFY(ticks >= 3);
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
        PM_TRY_VERIFY(ticks >= 3);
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
        PM_TRY_VERIFY(ticks >= 1);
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
        PM_TRY_VERIFY(inside.load());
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
        const QDeadlineTimer deadline(Await::bound);
        while (!waiting && !deadline.hasExpired())
            QThread::msleep(1);
        QVERIFY2(waiting, "the handler never ran");
        QThread::msleep(20);
        timer.setInterval(7);
        timer.setEnabled(false);
        std::atomic<int> replaced{0};
        timer.setOnTimer([&](TWkTimer *) { ++replaced; });
        timer.setEnabled(true);
        QCOMPARE(timer.Interval(), 7u);
        PM_TRY_VERIFY(replaced >= 2);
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
        PM_TRY_VERIFY(onGui >= before + 3);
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
        PM_TRY_VERIFY(onGui >= 2);
        // From the GUI thread it is a plain call.
        bool direct = false;
        timer.Synchronize([&] { direct = QThread::currentThread() == qApp->thread(); });
        QVERIFY(direct);
    }
};

PM_TEST_MAIN(TestWkTimer)
#include "tst_wktimer.moc"
