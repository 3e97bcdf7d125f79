#include "markup/toolhost.h"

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
