#include "platform/application.h"
#include "shell/startup.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    return runPastelmoirine(app, app.arguments().value(1));
}
