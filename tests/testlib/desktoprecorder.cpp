/*
 * Records each desktop request in the public lists instead of acting on the real desktop. clear()
 * empties those lists together with the queued answers.
 */
#include "desktoprecorder.h"

void DesktopRecorder::clear()
{
    boxes.clear();
    beeps.clear();
    notices.clear();
    openedUrls.clear();
    openedWith.clear();
    startedPrograms.clear();
    m_answers.clear();
}

int DesktopRecorder::messageBox(QWidget *, const QString &text, const QString &title, Desktop::Buttons buttons,
                                Desktop::Icon icon, int)
{
    boxes.append({text, title, buttons, icon});
    // Queued answers are used first, oldest first. With none queued, yes/no boxes get Yes and
    // every other box gets OK; the defaultAnswer argument is not used.
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return buttons == Desktop::Buttons::YesNo || buttons == Desktop::Buttons::YesNoCancel ? Desktop::IdYes
                                                                                          : Desktop::IdOk;
}

void DesktopRecorder::beep(Desktop::Beep kind)
{
    beeps.append(kind);
}

void DesktopRecorder::notice(QWidget *, const QString &caption, const QString &text, int milliseconds,
                             const Desktop::NoticeLook &look)
{
    notices.append({caption, text, milliseconds, look});
}

bool DesktopRecorder::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    // Always reports success, so the caller goes on as if the link was opened.
    return true;
}

bool DesktopRecorder::openWith(const QString &path)
{
    openedWith.append(path);
    return true;
}

bool DesktopRecorder::startProgram(const QString &program, const QStringList &arguments)
{
    startedPrograms.append(QStringList{program} + arguments);
    return true;
}
