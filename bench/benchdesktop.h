#pragma once

#include "platform/desktop.h"

#include <QByteArray>
#include <QTemporaryDir>

// Answers every box with one fixed answer and opens nothing, so a benchmark
// times the program's own work and never waits on the desktop.
class SilentDesktop final : public Desktop::Handler
{
public:
    explicit SilentDesktop(int answer) : m_answer(answer) { Desktop::setHandler(this); }
    ~SilentDesktop() override { Desktop::setHandler(nullptr); }
    SilentDesktop(const SilentDesktop &) = delete;
    SilentDesktop &operator=(const SilentDesktop &) = delete;

    int messageBox(QWidget *, const QString &, const QString &, Desktop::Buttons, Desktop::Icon, int) override
    {
        return m_answer;
    }
    void beep(Desktop::Beep) override {}
    void notice(QWidget *, const QString &, const QString &, int, const Desktop::NoticeLook &) override {}
    bool openUrl(const QUrl &) override { return true; }
    bool openWith(const QString &) override { return true; }

private:
    int m_answer;
};

// A user data folder of the benchmark's own, so a run leaves the user's alone.
// Made before the application object, which reads the folders once.
class BenchHome
{
public:
    // A child run that is to find the settings of the runs before keeps the home it was given.
    BenchHome()
    {
        if (!qEnvironmentVariableIsSet(KeepVariable))
            qputenv("XDG_DATA_HOME", m_home.path().toLocal8Bit());
    }

    static constexpr const char *KeepVariable = "PM_BENCH_KEEP_HOME";

private:
    QTemporaryDir m_home;
};
