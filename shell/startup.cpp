#include "shell/startup.h"

#include "forms/formresources.h"
#include "platform/application.h"
#include "shell/tform1.h"
#include "shell/tortho.h"

#include <memory>

int runPastelmoirine(Application &app, const QString &document)
{
    initFormResources();
    // The main window lives for the whole run; closing it ends the event loop,
    // whatever other window or wait is still open.
    auto form = std::make_unique<TForm1>(nullptr, document);
    QObject::connect(form.get(), &TForm1::runEnded, &app, [] { QCoreApplication::quit(); });
    // The spelling-assistant window lives as long as the main window.
    auto ortho = std::make_unique<TOrtho>(form.get());
    form->show();
    return app.exec();
}
