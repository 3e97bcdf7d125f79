/*
 * Holds the registered ToolHost in one file-level pointer, and wraps a tool window's setVisible so
 * that its saved place is applied before it is shown.
 */
#include "markup/toolhost.h"

#include "platform/windowplace.h"

#include <QWidget>

namespace {
ToolHost *g_host = nullptr;
}

ToolHost::~ToolHost()
{
    if (g_host == this)
        g_host = nullptr;
}

ToolHost *ToolHost::current()
{
    return g_host;
}

void ToolHost::setCurrent(ToolHost *host)
{
    g_host = host;
}

void ToolHost::setToolVisible(QWidget *window, bool visible, const std::function<void(bool)> &baseSetVisible, Keep keep)
{
    // Only a hidden window being shown counts; hiding, or showing a window already visible, just
    // passes through.
    const bool showing = visible && !window->isVisible();
    if (showing && g_host)
        g_host->restoreWindowPlace(window, keep);
    baseSetVisible(visible);
    if (showing)
        WindowPlace::keepAfterShowing(window);
}
