/*
 * Keeps window geometry in the settings INI file, in a section named by the window's object name,
 * and skips a window that has none, both ways. restore reads the position, and the size if asked,
 * and checks them against the area of every screen. save writes the normal rectangle, either at
 * once or into a caller's IniChanges batch.
 */
#include "shellkit/windowpos.h"

#include "platform/profile.h"
#include "shellkit/settingskeys.h"

#include <QGuiApplication>

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

namespace K = SettingsKeys;

QRect availableArea()
{
    // A default QRect is null, and uniting with a null rectangle gives the other, so the loop
    // yields the bounding box of all screens' available areas, gaps included; with no screen it
    // stays empty.
    QRect area;
    for (const QScreen *s : QGuiApplication::screens())
        area = area.united(s->availableGeometry());
    return area;
}

QRect normalRect(const QWidget *window)
{
    // normalGeometry holds the restored rectangle only in these states; an invalid one falls back
    // to the present geometry.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        const QRect normal = window->normalGeometry();
        if (normal.isValid())
            return normal;
    }
    return window->geometry();
}

void restore(QWidget *window, bool withSize)
{
    const QString section = window->objectName();
    IniFile ini(K::filePath());
    if (section.isEmpty() || !ini.sectionExists(section))
        return;
    const QRect area = availableArea();
    // Starting from the present geometry keeps its size when withSize is false or a stored size is
    // rejected.
    QRect r = window->geometry();
    const int left = ini.readInteger(section, K::Left, 0);
    const int top = ini.readInteger(section, K::Top, 0);
    if (withSize) {
        const int height = ini.readInteger(section, K::Height, 0);
        const int width = ini.readInteger(section, K::Width, 0);
        // A size that no screen can show is damage, not a choice.
        if (height >= window->minimumHeight() && height > 0 && height <= area.height())
            r.setHeight(height);
        if (width >= window->minimumWidth() && width > 0 && width <= area.width())
            r.setWidth(width);
    }
    // The title bar must stay reachable on some screen, never above its top.
    // Computed in 64 bits: a damaged file may hold values near the int range,
    // whose right edge would overflow.
    const qint64 barLeft = left;
    const qint64 barTop = top;
    const qint64 barRight = barLeft + r.width();
    // A 30-pixel strip along the window's top stands for its title bar.
    const qint64 barBottom = barTop + 30;
    const bool reachable = barLeft < qint64(area.x()) + area.width() && barRight > area.x() &&
                           barTop < qint64(area.y()) + area.height() && barBottom > area.y();
    // With no screen area there is nothing to check against, so the stored position is taken as it
    // is; an unreachable one leaves the window where it is.
    if (area.isEmpty()) {
        r.moveTo(left, top);
    } else if (reachable) {
        // The frame's height above the client area is known only once the window is shown; with
        // area top 0, a caption of 30 and a stored top of 5, the window is moved down to 30 so its
        // frame stays on the screen.
        const int caption = window->isVisible() ? window->geometry().top() - window->frameGeometry().top() : 0;
        r.moveTo(left, top);
        r.moveTop(std::max(top, area.top() + caption));
    }
    window->setGeometry(r);
}

void save(QWidget *window, bool withSize, IniChanges &changes, const QSize &added = QSize(0, 0))
{
    const QString section = window->objectName();
    if (section.isEmpty())
        return;
    QRect r = normalRect(window);
    // The stored size leaves out what added covers; the default of zero stores the size unchanged.
    r.setSize(r.size() - added);
    changes.setInteger(section, K::Left, r.x());
    changes.setInteger(section, K::Top, r.y());
    if (withSize) {
        changes.setInteger(section, K::Height, r.height());
        changes.setInteger(section, K::Width, r.width());
    }
}

void save(QWidget *window, bool withSize, const QSize &added = QSize(0, 0))
{
    IniChanges changes;
    save(window, withSize, changes, added);
    // changes stays empty when the window has no object name, and then the file is not touched.
    if (!changes.isEmpty())
        IniFile(K::filePath()).write(changes);
}

} // namespace

void RestoreWindowPos(QWidget *window)
{
    restore(window, false);
}

void SaveWindowPos(QWidget *window)
{
    save(window, false);
}

void RestoreWindowBounds(QWidget *window)
{
    restore(window, true);
}

void SaveWindowBounds(QWidget *window)
{
    save(window, true);
}

void SaveWindowBounds(QWidget *window, IniChanges &changes)
{
    save(window, true, changes);
}

void SaveWindowBounds(QWidget *window, const QSize &added)
{
    save(window, true, added);
}
