#include "platform/windowplace.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

class FirstExposure : public QObject
{
public:
    FirstExposure(QWindow *window, QPoint place) : QObject(window), m_window(window), m_place(place) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            m_window->removeEventFilter(this);
            if (m_window->position() != m_place)
                m_window->setPosition(m_place);
            deleteLater();
        }
        return false;
    }

private:
    QWindow *m_window;
    QPoint m_place;
};

} // namespace

void WindowPlace::keepAfterShowing(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isWindow())
        return;
    handle->installEventFilter(new FirstExposure(handle, window->geometry().topLeft()));
}
