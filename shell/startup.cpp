#include "shell/startup.h"

#include "forms/formresources.h"
#include "platform/application.h"
#include "shell/tform1.h"
#include "shell/tlignjaune.h"
#include "shell/tortho.h"
#include "shell/tvisulj.h"

#include <memory>

int runPastelmoirine(Application &app, const QString &document)
{
    initFormResources();
    // The main window lives for the whole run; closing it ends the event loop,
    // whatever other window or wait is still open.
    auto form = std::make_unique<TForm1>(nullptr, document);
    QObject::connect(form.get(), &TForm1::runEnded, &app, [] { QCoreApplication::quit(); });
    // The note viewer, the note strip and the spelling-assistant window live
    // as long as the main window.
    auto viewer = std::make_unique<TVisuLJ>(form.get());
    auto strip = std::make_unique<TLignJaune>(form.get(), viewer.get());
    auto ortho = std::make_unique<TOrtho>(form.get());
    form->show();
    return app.exec();
}
