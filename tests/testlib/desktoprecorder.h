#pragma once

#include "platform/desktop.h"

#include <QList>
#include <QStringList>

// Stands in for the desktop in tests: answers message boxes from a queue and
// records every box, beep, notice and opened link.
class DesktopRecorder : public Desktop::Handler
{
public:
    struct Box
    {
        QString text;
        QString title;
        Desktop::Buttons buttons;
        Desktop::Icon icon;
    };
    struct Notice
    {
        QString caption;
        QString text;
        int milliseconds;
        Desktop::NoticeLook look;
    };

    // The next boxes are answered with these, in order; with none queued a box
    // gets its first button (OK or Yes).
    void answer(int a) { m_answers << a; }
    void clear();

    QList<Box> boxes;
    QList<Desktop::Beep> beeps;
    QList<Notice> notices;
    QList<QUrl> openedUrls;
    QStringList openedWith;
    // Each program started: its name, then its arguments.
    QList<QStringList> startedPrograms;

    int messageBox(QWidget *parent, const QString &text, const QString &title, Desktop::Buttons buttons,
                   Desktop::Icon icon, int defaultAnswer) override;
    void beep(Desktop::Beep kind) override;
    void notice(QWidget *parent, const QString &caption, const QString &text, int milliseconds,
                const Desktop::NoticeLook &look) override;
    bool openUrl(const QUrl &url) override;
    bool openWith(const QString &path) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;

private:
    QList<int> m_answers;
};

// Records everything and also shows the notices on the real desktop, for
// tests that look at a notice as the user sees it.
class NoticePassThrough : public DesktopRecorder
{
public:
    void notice(QWidget *parent, const QString &caption, const QString &text, int milliseconds,
                const Desktop::NoticeLook &look) override
    {
        DesktopRecorder::notice(parent, caption, text, milliseconds, look);
        Desktop::systemHandler().notice(parent, caption, text, milliseconds, look);
    }
};
