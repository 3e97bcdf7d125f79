#include "platform/application.h"
#include "shell/startup.h"
#include "skin/skinmanager.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // Every window of the program is seen by the skin engine from the start.
    TSkinManage::InstallHook();
    return runPastelmoirine(app, app.arguments().value(1));
}
