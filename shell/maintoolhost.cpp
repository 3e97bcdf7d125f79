#include "shell/maintoolhost.h"

#include "platform/profile.h"
#include "shell/tform1.h"
#include "shellkit/settingskeys.h"
#include "shellkit/undoring.h"
#include "shellkit/windowpos.h"
#include "skin/skinform.h"
#include "skin/skinmanager.h"

#include <QScreen>

#include <algorithm>

TRichEdit *MainToolHost::board() const
{
    return m_window.board();
}

Dialect MainToolHost::dialect() const
{
    return m_window.checkedDialect();
}

Dialect MainToolHost::previewDialect() const
{
    return m_window.previewDialect();
}

void MainToolHost::setToolCommandsEnabled(Tool tool, bool enabled)
{
    m_window.setToolCommandsEnabled(tool, enabled);
}

void MainToolHost::insertTag(TagSlot slot)
{
    m_window.insertTag(slot);
}

void MainToolHost::openHyperlinkBuilder()
{
    m_window.CreationHyperliens();
}

void MainToolHost::keepUndoSnapshot()
{
    SaveUndoSnapshot(m_window.board());
}

void MainToolHost::restoreWindowPlace(QWidget *window, Keep keep)
{
    if (IniFile(SettingsKeys::filePath()).sectionExists(window->objectName())) {
        if (keep == Keep::Bounds)
            RestoreWindowBounds(window);
        else
            RestoreWindowPos(window);
        return;
    }
    // Opened for the first time: beside the main window where the screen has
    // room, else over the board's top right corner; never over the menus.
    const QScreen *screen = m_window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect main = m_window.frameGeometry();
    const QSize size = window->frameGeometry().size();
    const QRect board(m_window.board()->mapToGlobal(QPoint(0, 0)), m_window.board()->size());
    QPoint place;
    if (main.right() + size.width() < area.right())
        place = QPoint(main.right() + 1, board.top());
    else if (main.bottom() + size.height() < area.bottom())
        place = QPoint(main.left(), main.bottom() + 1);
    else
        place = QPoint(board.right() - size.width() - 16, board.top() + 16);
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - size.width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    window->move(place);
}

void MainToolHost::saveWindowPlace(QWidget *window, Keep keep)
{
    if (keep == Keep::Place) {
        SaveWindowPos(window);
        return;
    }
    // The window's own size is kept: restored before the window is shown, it
    // gets the skin's frame again then, and would grow by it at each opening.
    QSize added(0, 0);
    if (TSkinManage::exists()) {
        if (const TSkinForm *form = TSkinManage::instance()->FindForm(window))
            added = form->addedSize();
    }
    SaveWindowBounds(window, added);
}

QString MainToolHost::settingsFile() const
{
    return TForm1::settingsFileName();
}
