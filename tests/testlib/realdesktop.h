#pragma once

#include "testenv.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPoint>
#include <QRegularExpression>
#include <QString>
#include <QThread>
#include <QWidget>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

// A real X display managed by a real window manager, for the tests of what
// only a window manager shows: stacking, framing, moves. Xvfb and openbox are
// started before the application, on a display number Xvfb chooses, and
// stopped at the end. Where one is missing or does not start, the program
// stays on the offscreen platform and its tests skip with the reason.
namespace RealDesktop {

namespace Detail {

inline pid_t server = 0;
inline pid_t manager = 0;
inline QString reason = QStringLiteral("the real display was not started");

inline bool onPath(const char *program)
{
    for (const QByteArray &dir : qgetenv("PATH").split(':')) {
        if (!dir.isEmpty() && ::access((dir + '/' + program).constData(), X_OK) == 0)
            return true;
    }
    return false;
}

// Starts a program; its output goes to outFd when one is given, else nowhere.
inline pid_t spawn(const QList<QByteArray> &args, int outFd = -1)
{
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// A program's whole output, empty when it could not run.
inline QByteArray capture(const QList<QByteArray> &args)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = spawn(args, fds[1]);
    ::close(fds[1]);
    QByteArray out;
    char buffer[4096];
    if (pid) {
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, n);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(fds[0]);
    return out;
}

inline void stopChild(pid_t &pid)
{
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    pid = 0;
}

} // namespace Detail

inline void stop()
{
    Detail::stopChild(Detail::manager);
    Detail::stopChild(Detail::server);
}

// Starts the display and its manager and points the application at them.
inline bool start()
{
    using namespace Detail;
    for (const char *program : {"Xvfb", "openbox", "xprop", "xwininfo"}) {
        if (!onPath(program)) {
            reason = QStringLiteral("%1 is not installed").arg(QLatin1String(program));
            return false;
        }
    }
    // Xvfb writes the display number it chose on the descriptor it is given.
    int fds[2];
    if (::pipe(fds) != 0) {
        reason = QStringLiteral("no pipe for Xvfb");
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    server =
        spawn({"Xvfb", "-displayfd", QByteArray::number(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
    ::close(fds[1]);
    QByteArray number;
    pollfd readable{fds[0], POLLIN, 0};
    while (::poll(&readable, 1, Await::bound) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number.append(c);
    }
    ::close(fds[0]);
    if (!server || number.isEmpty()) {
        stop();
        reason = QStringLiteral("Xvfb did not start");
        return false;
    }
    ::setenv("DISPLAY", (':' + number).constData(), 1);
    manager = spawn({"openbox", "--sm-disable"});
    // The manager is ready once it names itself on the root window.
    bool ready = false;
    for (const QDeadlineTimer deadline(Await::bound); manager && !ready && !deadline.hasExpired();) {
        ready = capture({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
        if (!ready)
            QThread::msleep(50);
    }
    if (!ready) {
        stop();
        reason = QStringLiteral("openbox did not start");
        return false;
    }
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    reason.clear();
    return true;
}

// Empty once started; else why there is no real display.
inline QString unavailableReason()
{
    return Detail::reason;
}

// The top-level windows of the display, bottom first, as the manager stacks them.
inline QList<unsigned long> stacking()
{
    QList<unsigned long> ids;
    const QString out = QString::fromLatin1(Detail::capture({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}));
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(out); it.hasNext();)
        ids << it.next().captured().toULong(nullptr, 16);
    return ids;
}

inline unsigned long windowId(QWidget *window)
{
    return window ? static_cast<unsigned long>(window->window()->winId()) : 0;
}

// The window the manager holds active (gives the keyboard to), 0 for none.
inline unsigned long activeWindow()
{
    const QString out = QString::fromLatin1(Detail::capture({"xprop", "-root", "_NET_ACTIVE_WINDOW"}));
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    const QRegularExpressionMatch m = hex.match(out);
    return m.hasMatch() ? m.captured().toULong(nullptr, 16) : 0;
}

// Where the X server has a window's top-left corner (not where Qt believes it
// is); (-1000000, -1000000) when it cannot tell.
inline QPoint placeOf(QWidget *window)
{
    const QString out =
        QString::fromLatin1(Detail::capture({"xwininfo", "-id", QByteArray::number(qulonglong(windowId(window)))}));
    static const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    static const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    const QRegularExpressionMatch mx = x.match(out);
    const QRegularExpressionMatch my = y.match(out);
    if (!mx.hasMatch() || !my.hasMatch())
        return {-1000000, -1000000};
    return {mx.captured(1).toInt(), my.captured(1).toInt()};
}

} // namespace RealDesktop

// PM_TEST_MAIN with the real display started first.
#define PM_REAL_DESKTOP_TEST_MAIN(TestObject) PM_TEST_MAIN_AROUND(TestObject, RealDesktop::start(), RealDesktop::stop())
