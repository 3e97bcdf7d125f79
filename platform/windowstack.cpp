/*
 * An application-wide event filter stamps each top-level window with a rising counter whenever it
 * is shown or activated. frontmost() then ranks windows by their stays-on-top flag first and their
 * stamp second. The stamps live as dynamic properties on the windows themselves, so no list has to
 * be kept in step with windows that come and go.
 */
#include "platform/windowstack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <tuple>

namespace {

// The order each window last came forward in, kept on the window itself so
// that it goes with it.
constexpr char FrontStamp[] = "_pm_frontStamp";

class FrontTracker : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::WindowActivate) && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->isWindow())
            watched->setProperty(FrontStamp, ++m_count);
        return false;
    }

private:
    qulonglong m_count = 0;
};

} // namespace

void WindowStack::follow()
{
    // The static pointer lets only the first call with an application install the filter, and the
    // filter is owned by the application.
    static FrontTracker *tracker = nullptr;
    if (tracker || !QCoreApplication::instance())
        return;
    tracker = new FrontTracker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(tracker);
}

QWidget *WindowStack::frontmost(const QList<QWidget *> &windows)
{
    QWidget *front = nullptr;
    std::tuple<bool, qulonglong> frontRank;
    for (QWidget *w : windows) {
        if (!w || !w->isVisible() || w->isMinimized())
            continue;
        // Tuples compare in order: (true, 3) beats (false, 9). A window never stamped reads 0, so
        // it ranks below every stamped one in its layer.
        const std::tuple<bool, qulonglong> rank(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                                                w->property(FrontStamp).toULongLong());
        // With strict >, a tie keeps the window that came first in the list.
        if (!front || rank > frontRank) {
            front = w;
            frontRank = rank;
        }
    }
    return front;
}
