#pragma once

class IniChanges;
class QSize;
class QWidget;

// Window positions kept in Pastelmoirine.ini, in a section named after the
// window's object name ("Form1", "CodeMagique"...). Restoring does nothing
// when the section is missing; values that would put the window off every
// screen, or make it larger than the screen, are left out, and a window is
// never placed with its caption above the screen. Saving stores the normal
// rectangle, also for a maximised or minimised window.
void RestoreWindowPos(QWidget *window);
void SaveWindowPos(QWidget *window);
void RestoreWindowBounds(QWidget *window);
void SaveWindowBounds(QWidget *window);
// The same keys added to changes, written with the others.
void SaveWindowBounds(QWidget *window, IniChanges &changes);
// The window's size stored less `added`: what a skin's frame adds to it,
// and adds again when the window is next shown.
void SaveWindowBounds(QWidget *window, const QSize &added);
