#include "controls/wktimer.h"

#include <QCoreApplication>
#include <QTimer>

#include <limits>

namespace {
// How often the worker looks at its flags: the period is the interval rounded
// up to this step, and termination is seen within it.
constexpr int pollStep = 10;
} // namespace

// Standard locks rather than Qt's, so that thread checkers see every wait.
struct TWkTimerThread::Waiter
{
    std::mutex lock;
    std::condition_variable wake;
    bool terminated = false;
};

TWkTimerThread::TWkTimerThread(TWkTimer *timer, bool enabled) : m_owner(timer), m_waiter(std::make_shared<Waiter>())
{
    if (enabled)
        start();
}

TWkTimerThread::~TWkTimerThread()
{
    terminateLoop();
    setPaused(false);
    wait();
}

bool TWkTimerThread::Paused() const
{
    std::lock_guard lock(m_pauseSection);
    return m_paused;
}

void TWkTimerThread::setPaused(bool value)
{
    {
        std::lock_guard lock(m_pauseSection);
        m_paused = value;
    }
    if (!value && !m_terminated.load() && !isRunning() && !isFinished())
        start();
}

void TWkTimerThread::terminateLoop()
{
    m_terminated.store(true);
    std::lock_guard lock(m_waiter->lock);
    m_waiter->terminated = true;
    m_waiter->wake.notify_all();
}

std::exception_ptr TWkTimerThread::exception() const
{
    std::lock_guard lock(m_exceptionLock);
    return m_exception;
}

bool TWkTimerThread::closed() const
{
    return m_terminated.load() || QCoreApplication::closingDown() || !m_owner;
}

void TWkTimerThread::sleepFor(int ms)
{
    std::unique_lock lock(m_waiter->lock);
    if (!m_waiter->terminated)
        m_waiter->wake.wait_for(lock, std::chrono::milliseconds(ms));
}

void TWkTimerThread::Synchronize(const std::function<void()> &method)
{
    QObject *const context = m_owner;
    if (!context || QThread::currentThread() == context->thread()) {
        method();
        return;
    }
    // The GUI thread runs the method and says so; the worker waits for that
    // or for its own end. A call still queued when the timer is destroyed is
    // dropped with the timer's events, so it never reaches a dead timer.
    struct Call
    {
        bool done = false;
    };
    const auto call = std::make_shared<Call>();
    const std::shared_ptr<Waiter> waiter = m_waiter;
    QMetaObject::invokeMethod(
        context,
        [waiter, call, method] {
            {
                std::lock_guard lock(waiter->lock);
                if (waiter->terminated)
                    return;
            }
            // Whatever the method throws, the worker must be released.
            struct Release
            {
                const std::shared_ptr<Waiter> &waiter;
                const std::shared_ptr<Call> &call;
                ~Release()
                {
                    std::lock_guard lock(waiter->lock);
                    call->done = true;
                    waiter->wake.notify_all();
                }
            } release{waiter, call};
            method();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(waiter->lock);
    waiter->wake.wait(lock, [&] { return call->done || waiter->terminated; });
}

void TWkTimerThread::run()
{
    m_suspended.store(false);
    while (!m_terminated.load()) {
        if (!closed() && !closed() && m_owner->Enabled()) {
            if (m_owner->SyncEvent()) {
                TWkTimer *const owner = m_owner;
                Synchronize([owner] { owner->Timer(); });
            } else {
                try {
                    m_owner->Timer();
                } catch (const EWkAbort &) {
                } catch (const std::exception &e) {
                    std::lock_guard lock(m_exceptionLock);
                    m_exception = std::current_exception();
                    qWarning("Minuterie : %s", e.what());
                } catch (...) {
                    std::lock_guard lock(m_exceptionLock);
                    m_exception = std::current_exception();
                    qWarning("Minuterie : exception inconnue");
                }
            }
        }
        for (unsigned elapsed = 0; !closed() && elapsed < m_interval.load(); elapsed += pollStep)
            sleepFor(pollStep);
        while (Paused() && !m_terminated.load())
            sleepFor(pollStep);
    }
    m_suspended.store(true);
}

TWkTimer::TWkTimer(QObject *owner) : QObject(owner)
{
    m_timerThread = new TWkTimerThread(this, false);
}

TWkTimer::~TWkTimer()
{
    m_destroying.store(true);
    m_enabled.store(false);
    // The worker is told to end first: a handler waiting for the GUI thread
    // is released, so the wait below cannot wait for this thread.
    m_timerThread->terminateLoop();
    m_timerThread->setPaused(false);
    m_timerThread->wait();
    delete m_timerThread;
    m_timerThread = nullptr;
    delete m_timer;
    m_timer = nullptr;
    std::lock_guard lock(m_handlerLock);
    m_onTimer = nullptr;
}

void TWkTimer::setEnabled(bool value)
{
    if (m_enabled.exchange(value) != value)
        UpdateTimer();
}

void TWkTimer::setInterval(unsigned value)
{
    if (m_interval.exchange(value) != value)
        UpdateTimer();
}

void TWkTimer::setThreaded(bool value)
{
    if (m_threaded.exchange(value) != value)
        UpdateTimer();
}

void TWkTimer::setThreadPriority(QThread::Priority value)
{
    if (m_priority.exchange(value) != value && Threaded())
        UpdateTimer();
}

bool TWkTimer::hasOnTimer() const
{
    return m_assigned.load();
}

void TWkTimer::setOnTimer(Handler handler)
{
    bool changed;
    {
        std::lock_guard lock(m_handlerLock);
        changed = bool(m_onTimer) != bool(handler);
        m_onTimer = std::move(handler);
        m_assigned.store(bool(m_onTimer));
    }
    if (changed)
        UpdateTimer();
}

void TWkTimer::Synchronize(const std::function<void()> &method)
{
    if (m_timerThread && !m_timerThread->isSuspended() && !m_timerThread->terminated())
        m_timerThread->Synchronize(method);
    else
        method();
}

void TWkTimer::Timer()
{
    if (!Enabled() || destroying())
        return;
    // The handler is taken under the lock and run outside it: a handler on
    // the worker that waits for the GUI thread (Synchronize) must never
    // hold a lock the GUI thread takes. On the GUI thread the handler may
    // even destroy the timer: nothing of the timer is touched afterwards.
    Handler handler;
    {
        std::lock_guard lock(m_handlerLock);
        handler = m_onTimer;
    }
    if (handler)
        handler(this);
}

void TWkTimer::UpdateTimer()
{
    if (!m_timerThread)
        return;
    const bool assigned = hasOnTimer();
    if (Threaded()) {
        // The fallback timer belongs to the GUI thread: only it looks at it.
        if (QThread::currentThread() == thread()) {
            delete m_timer;
            m_timer = nullptr;
        } else {
            QMetaObject::invokeMethod(
                this, [this] { updateFallbackTimer(); }, Qt::QueuedConnection);
        }
        m_timerThread->setPaused(true);
        m_timerThread->setInterval(Interval());
        if (Interval() != 0 && Enabled() && assigned && !destroying()) {
            m_timerThread->setPaused(false);
            if (m_timerThread->isRunning())
                m_timerThread->setPriority(threadPriority());
        }
    } else {
        m_timerThread->setPaused(true);
        if (QThread::currentThread() == thread())
            updateFallbackTimer();
        else
            QMetaObject::invokeMethod(
                this, [this] { updateFallbackTimer(); }, Qt::QueuedConnection);
    }
}

void TWkTimer::updateFallbackTimer()
{
    if (Threaded()) {
        delete m_timer;
        m_timer = nullptr;
        return;
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] { Timer(); });
    }
    m_timer->setInterval(int(qMin<unsigned>(Interval(), unsigned(std::numeric_limits<int>::max()))));
    if (Interval() != 0 && Enabled() && hasOnTimer() && !destroying())
        m_timer->start();
    else
        m_timer->stop();
}
