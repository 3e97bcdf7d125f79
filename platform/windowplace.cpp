#include "platform/windowplace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

#if QT_CONFIG(xcb)
// The few libxcb calls that learn where the X server has a window and tell
// Qt. libxcb is looked up at run time, like libX11 for the lock keys, so the
// program needs no X11 at build time; the structures are the protocol's.
namespace Xcb {

struct Cookie
{
    unsigned sequence;
};
struct GeometryReply
{
    std::uint8_t responseType, depth;
    std::uint16_t sequence;
    std::uint32_t length, root;
    std::int16_t x, y;
    std::uint16_t width, height, borderWidth;
};
struct TranslateReply
{
    std::uint8_t responseType, sameScreen;
    std::uint16_t sequence;
    std::uint32_t length, child;
    std::int16_t x, y;
};
struct ConfigureNotify
{
    std::uint8_t responseType = 22, pad0 = 0;
    std::uint16_t sequence = 0;
    std::uint32_t event = 0, window = 0, aboveSibling = 0;
    std::int16_t x = 0, y = 0;
    std::uint16_t width = 0, height = 0, borderWidth = 0;
    std::uint8_t overrideRedirect = 0, pad1[5] = {};
};
static_assert(sizeof(ConfigureNotify) == 32, "an X event is 32 bytes");
constexpr std::uint32_t StructureNotifyMask = 1u << 17;

struct Calls
{
    Cookie (*getGeometry)(void *, std::uint32_t) = nullptr;
    GeometryReply *(*getGeometryReply)(void *, Cookie, void **) = nullptr;
    Cookie (*translate)(void *, std::uint32_t, std::uint32_t, std::int16_t, std::int16_t) = nullptr;
    TranslateReply *(*translateReply)(void *, Cookie, void **) = nullptr;
    Cookie (*sendEvent)(void *, std::uint8_t, std::uint32_t, std::uint32_t, const char *) = nullptr;
    int (*flush)(void *) = nullptr;

    bool complete() const
    {
        return getGeometry && getGeometryReply && translate && translateReply && sendEvent && flush;
    }
};

const Calls &calls()
{
    static const Calls found = [] {
        QLibrary xcb(QStringLiteral("xcb"), 1);
        Calls c;
        c.getGeometry = reinterpret_cast<decltype(c.getGeometry)>(xcb.resolve("xcb_get_geometry"));
        c.getGeometryReply = reinterpret_cast<decltype(c.getGeometryReply)>(xcb.resolve("xcb_get_geometry_reply"));
        c.translate = reinterpret_cast<decltype(c.translate)>(xcb.resolve("xcb_translate_coordinates"));
        c.translateReply = reinterpret_cast<decltype(c.translateReply)>(xcb.resolve("xcb_translate_coordinates_reply"));
        c.sendEvent = reinterpret_cast<decltype(c.sendEvent)>(xcb.resolve("xcb_send_event"));
        c.flush = reinterpret_cast<decltype(c.flush)>(xcb.resolve("xcb_flush"));
        return c;
    }();
    return found;
}

// A reply, or the error in its place, freed as libxcb asks.
template <typename Reply> struct Owned
{
    Reply *reply = nullptr;
    void *error = nullptr;
    ~Owned()
    {
        std::free(reply);
        std::free(error);
    }
};

void *connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? static_cast<void *>(x11->connection()) : nullptr;
}

} // namespace Xcb
#endif

// Tells Qt where the X server has the window, when Qt believes otherwise, by
// an event that comes back from the server: the place Qt is to take then.
std::optional<QPoint> alignWithServer(QWindow *window)
{
#if QT_CONFIG(xcb)
    void *c = Xcb::connection();
    const Xcb::Calls &x = Xcb::calls();
    if (!c || !x.complete() || !window->handle())
        return std::nullopt;
    const auto id = static_cast<std::uint32_t>(window->winId());
    Xcb::Owned<Xcb::GeometryReply> geometry;
    geometry.reply = x.getGeometryReply(c, x.getGeometry(c, id), &geometry.error);
    if (!geometry.reply)
        return std::nullopt;
    Xcb::Owned<Xcb::TranslateReply> place;
    place.reply = x.translateReply(c, x.translate(c, id, geometry.reply->root, 0, 0), &place.error);
    if (!place.reply)
        return std::nullopt;
    const qreal ratio = window->devicePixelRatio();
    const QPoint onServer(qRound(place.reply->x / ratio), qRound(place.reply->y / ratio));
    if (onServer == window->position())
        return std::nullopt;
    // What a window manager sends when it moves a window without resizing
    // it: Qt takes the place such an event gives as it stands.
    Xcb::ConfigureNotify notify;
    notify.event = id;
    notify.window = id;
    notify.x = place.reply->x;
    notify.y = place.reply->y;
    notify.width = geometry.reply->width;
    notify.height = geometry.reply->height;
    notify.borderWidth = geometry.reply->borderWidth;
    x.sendEvent(c, 0, id, Xcb::StructureNotifyMask, reinterpret_cast<const char *>(&notify));
    x.flush(c);
    return onServer;
#else
    Q_UNUSED(window)
    return std::nullopt;
#endif
}

constexpr char KeeperName[] = "pm_placeWhenShown";
// The longest wait for the server's answer about a place: it comes back at
// once on a live connection, and what waits for it must not wait for ever.
constexpr int LongestAlignment = 1000;

// Asks the server where a window stands once it is mapped, at each showing,
// and runs what waits for that place once Qt has it.
class PlaceWhenShown : public QObject
{
public:
    explicit PlaceWhenShown(QWindow *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(KeeperName));
        window->installEventFilter(this);
        m_giveUp.setSingleShot(true);
        m_giveUp.setInterval(LongestAlignment);
        connect(&m_giveUp, &QTimer::timeout, this, &PlaceWhenShown::settle);
    }

    ~PlaceWhenShown() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

    // True while the window is shown and Qt may still hold a wrong place.
    bool unsettled() const { return m_pending || m_aligning.has_value(); }

    void whenSettled(QObject *context, std::function<void()> act) { m_waiting.emplace_back(context, std::move(act)); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_pending = true;
            break;
        case QEvent::Expose:
            if (m_pending && m_window->isExposed()) {
                m_pending = false;
                m_aligning = alignWithServer(m_window);
                if (m_aligning)
                    m_giveUp.start();
                else
                    settle();
            }
            break;
        case QEvent::Move:
            // The answer the server sent back, now Qt's.
            if (m_aligning && m_window->position() == *m_aligning)
                settle();
            break;
        case QEvent::Hide:
            m_pending = false;
            settle();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void settle()
    {
        m_aligning.reset();
        m_giveUp.stop();
        auto waiting = std::move(m_waiting);
        m_waiting.clear();
        for (auto &[context, act] : waiting) {
            if (context)
                act();
        }
    }

    QPointer<QWindow> m_window;
    bool m_pending = false;
    // The place asked of Qt, until it takes it.
    std::optional<QPoint> m_aligning;
    QTimer m_giveUp;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace

QObject *WindowPlace::keepPlaceWhenShown(QWidget *window)
{
    QWindow *handle = window ? window->windowHandle() : nullptr;
    if (!handle || !window->isWindow())
        return nullptr;
    return new PlaceWhenShown(handle);
}

void WindowPlace::whenPlaced(QWidget *window, QObject *context, std::function<void()> act)
{
    QWindow *handle = window ? window->window()->windowHandle() : nullptr;
    auto *keeper =
        handle ? handle->findChild<QObject *>(QLatin1String(KeeperName), Qt::FindDirectChildrenOnly) : nullptr;
    auto *place = dynamic_cast<PlaceWhenShown *>(keeper);
    if (place && place->unsettled())
        place->whenSettled(context, std::move(act));
    else
        act();
}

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

namespace {

// Keeps a window whole on its screen while it is shown this time: the frame
// the manager adds is known only once it is framed, and a skin may grow the
// window by its own frame later still, each after the window was placed. The
// screen is the one the window stands on now, so that it may be moved to
// another.
class InsideKeeper : public QObject
{
public:
    explicit InsideKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        window->windowHandle()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Expose:
            keepInside(m_window);
            break;
        case QEvent::Hide:
            if (watched == m_window)
                deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

    static void keepInside(QWidget *window)
    {
        const QRect frame = window->frameGeometry();
        const QScreen *screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = window->screen();
        const QPoint to = inside(frame, screen->availableGeometry());
        if (to != frame.topLeft())
            window->move(to);
    }

private:
    QWidget *m_window;
};

} // namespace

void WindowPlace::keepInsideScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    InsideKeeper::keepInside(window);
    window->winId();
    if (window->windowHandle())
        new InsideKeeper(window);
}
