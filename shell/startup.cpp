#include "shell/startup.h"

#include "forms/formresources.h"
#include "platform/application.h"

#include <QMainWindow>
#include <QTextEdit>

int runPastelmoirine(Application &app)
{
    initFormResources();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pastelmoirine"));
    window.setCentralWidget(new QTextEdit(&window));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
