#pragma once

#include <memory>

class Application;
class QString;
class TForm1;
class TLignJaune;
class TOrtho;
class TVisuLJ;

// The program's windows: the main window, and the note viewer, the note strip
// and the spelling-assistant window that live as long as it does. They go in
// the reverse order of their making.
struct ProgramWindows
{
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TVisuLJ> viewer;
    std::unique_ptr<TLignJaune> strip;
    std::unique_ptr<TOrtho> ortho;
};

// Makes the program's windows in their start-up order, none shown yet;
// document is opened at start when given.
ProgramWindows makeProgramWindows(const QString &document);

// Makes the windows, shows the main window and runs the event loop until the
// main window is closed.
int runPastelmoirine(Application &app, const QString &document);
