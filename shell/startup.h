#pragma once

class Application;

// Creates the program's windows in their start-up order and runs the event loop.
int runPastelmoirine(Application &app);
