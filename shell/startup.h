#pragma once

class Application;
class QString;

// Creates the program's windows in their start-up order and runs the event
// loop until the main window is closed; document is opened at start when given.
int runPastelmoirine(Application &app, const QString &document);
