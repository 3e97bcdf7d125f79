#include "shell/startup.h"

#include "forms/formresources.h"
#include "platform/application.h"
#include "shell/tform1.h"
#include "shell/tlignjaune.h"
#include "shell/tvisulj.h"
#include "shellkit/tortho.h"

ProgramWindows makeProgramWindows(const QString &document)
{
    initFormResources();
    ProgramWindows windows;
    windows.form = std::make_unique<TForm1>(nullptr, document);
    windows.viewer = std::make_unique<TVisuLJ>(windows.form.get());
    windows.strip = std::make_unique<TLignJaune>(windows.form.get(), windows.viewer.get());
    windows.ortho = std::make_unique<TOrtho>(windows.form.get());
    return windows;
}

int runPastelmoirine(Application &app, const QString &document)
{
    const ProgramWindows windows = makeProgramWindows(document);
    // The main window lives for the whole run; closing it ends the event loop,
    // whatever other window or wait is still open.
    QObject::connect(windows.form.get(), &TForm1::runEnded, &app, [] { QCoreApplication::quit(); });
    windows.form->show();
    return app.exec();
}
