#pragma once

#include <QApplication>

// The application object: French texts for Qt's own dialogs, our own file
// dialogs, and no exception ever crossing the event loop (the program's policy
// is to swallow what escapes a handler).
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
