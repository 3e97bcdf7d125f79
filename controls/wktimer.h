#pragma once

// A timer whose ticks come from a worker thread, so it keeps ticking while the
// GUI thread is busy in long loops. By default each tick is handed to the GUI
// thread and the worker waits for it; it can also run the handler on the
// worker itself, or fall back to an ordinary QTimer.

#include <QObject>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QTimer;
class TWkTimer;

// Thrown by a handler to end its tick quietly: the worker swallows it
// without reporting it.
struct EWkAbort : std::exception
{
    const char *what() const noexcept override { return "abort"; }
};

class TWkTimerThread : public QThread
{
    Q_OBJECT

public:
    // The thread starts at once when enabled, else it waits until it is no longer paused.
    TWkTimerThread(TWkTimer *timer, bool enabled);
    ~TWkTimerThread() override;

    bool Paused() const;
    void setPaused(bool value);
    unsigned interval() const { return m_interval.load(); }
    void setInterval(unsigned value) { m_interval.store(value); }
    bool isSuspended() const { return !isRunning() || m_suspended.load(); }
    // Ends the loop; a tick waiting for the GUI thread is given up.
    void terminateLoop();
    bool terminated() const { return m_terminated.load(); }
    // The last exception a handler called on this thread threw.
    std::exception_ptr exception() const;

    // Runs method on the GUI thread and waits for it, giving up when the
    // thread is told to end (the method then never runs).
    void Synchronize(const std::function<void()> &method);

protected:
    void run() override;

private:
    bool closed() const;
    // Sleeps up to ms, woken early by termination.
    void sleepFor(int ms);

    TWkTimer *m_owner;
    std::atomic<unsigned> m_interval{1000};
    std::exception_ptr m_exception;
    mutable std::mutex m_exceptionLock;
    bool m_paused = false;
    mutable std::mutex m_pauseSection;
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_suspended{true};
    // What the worker waits on: termination or the end of a GUI-thread tick.
    struct Waiter;
    std::shared_ptr<Waiter> m_waiter;
};

class TWkTimer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(unsigned Interval READ Interval WRITE setInterval)
    Q_PROPERTY(bool SyncEvent READ SyncEvent WRITE setSyncEvent)
    Q_PROPERTY(bool Threaded READ Threaded WRITE setThreaded)
    Q_PROPERTY(QThread::Priority ThreadPriority READ threadPriority WRITE setThreadPriority)

public:
    using Handler = std::function<void(TWkTimer *sender)>;

    explicit TWkTimer(QObject *owner = nullptr);
    ~TWkTimer() override;

    // Every setter may be called from the GUI thread or from a handler
    // running on the worker.
    bool Enabled() const { return m_enabled.load(); }
    void setEnabled(bool value);
    unsigned Interval() const { return m_interval.load(); }
    void setInterval(unsigned value);
    bool SyncEvent() const { return m_syncEvent.load(); }
    void setSyncEvent(bool value) { m_syncEvent.store(value); }
    bool Threaded() const { return m_threaded.load(); }
    void setThreaded(bool value);
    QThread::Priority threadPriority() const { return m_priority.load(); }
    void setThreadPriority(QThread::Priority value);
    bool hasOnTimer() const;
    void setOnTimer(Handler handler);

    // Runs method on the GUI thread through the worker while the worker
    // runs; otherwise calls it directly.
    void Synchronize(const std::function<void()> &method);

    TWkTimerThread *timerThread() const { return m_timerThread; }
    QTimer *fallbackTimer() const { return m_timer; }
    bool destroying() const { return m_destroying.load(); }

protected:
    // One tick: fires OnTimer while enabled, assigned and not being destroyed.
    virtual void Timer();

private:
    friend class TWkTimerThread;
    void UpdateTimer();
    void updateFallbackTimer();

    std::atomic<bool> m_enabled{true};
    std::atomic<unsigned> m_interval{1000};
    std::atomic<bool> m_syncEvent{true};
    std::atomic<bool> m_threaded{true};
    std::atomic<QThread::Priority> m_priority{QThread::NormalPriority};
    std::atomic<bool> m_destroying{false};
    // Guards the handler; a tick runs its own copy, so replacing the handler
    // never waits for a tick and never races with one.
    mutable std::mutex m_handlerLock;
    Handler m_onTimer;
    std::atomic<bool> m_assigned{false};
    TWkTimerThread *m_timerThread = nullptr;
    QTimer *m_timer = nullptr;
};
