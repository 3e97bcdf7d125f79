#include "platform/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// Where a frame of that size stands nearest to its place, whole on the area.
QPoint inside(const QRect &frame, const QRect &area)
{
    const int x = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

// Runs once, when the window manager has framed and mapped the window.
class FirstExposure : public QObject
{
public:
    FirstExposure(QWindow *window, std::function<void()> act) : QObject(window), m_window(window), m_act(std::move(act))
    {
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            m_window->removeEventFilter(this);
            m_act();
            deleteLater();
        }
        return false;
    }

private:
    QWindow *m_window;
    std::function<void()> m_act;
};

} // namespace

void WindowPlace::keepAfterShowing(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isWindow())
        return;
    const QPoint place = window->geometry().topLeft();
    handle->installEventFilter(new FirstExposure(handle, [handle, place] {
        if (handle->position() != place)
            handle->setPosition(place);
    }));
}

void WindowPlace::raiseOnceFramed(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isWindow() || handle->isExposed())
        return;
    handle->installEventFilter(new FirstExposure(handle, [handle] { handle->raise(); }));
}

void WindowPlace::keepInsideScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    const QScreen *screen = QGuiApplication::screenAt(window->geometry().center());
    if (!screen)
        screen = window->screen();
    const QRect area = screen->availableGeometry();
    window->move(inside(window->frameGeometry(), area));
    // The frame the manager adds is known once the window is framed.
    window->winId();
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    const QPointer<QWidget> guarded(window);
    handle->installEventFilter(new FirstExposure(handle, [guarded, area] {
        if (!guarded)
            return;
        const QRect frame = guarded->frameGeometry();
        const QPoint to = inside(frame, area);
        if (to != frame.topLeft())
            guarded->move(to);
    }));
}
