#pragma once

#include <functional>

class QObject;
class QWidget;

namespace WindowPlace {

// Keeps a top-level window, just shown, where its geometry says. Some window
// managers (openbox among them) frame a new window while Qt is still reading
// its position; Qt then keeps a wrong place, often the screen's corner, and
// the manager sends nothing to mend it since the window stands where it
// asked. Everything placed from the window's coordinates (its menus, its
// dialogs) would land that far off. The place is asked again when the window
// is first exposed, which makes the manager report it.
void keepAfterShowing(QWidget *window);

// Keeps a window's idea of its own place true each time it is shown. A
// window placed or resized in its show event (after its native window exists,
// before it is mapped) is reported by X only once the window manager has
// taken it into a frame not yet placed: Qt asks the server where the window
// stands at that moment and keeps the frame's provisional place, the screen's
// corner. A decorated window is reported again when the manager sets it into
// its decorations; a frameless one (every skinned window) is not, and would
// keep the wrong place for good: its menus and dialogs open off it and it is
// stored there. Once the window is mapped, the server is asked again and Qt
// told the answer. Nothing is asked of the window manager, which would take a
// request to move as one to raise. Only on X11; the returned object keeps this
// up until deleted, or the window goes; null when the window has no native
// window yet.
QObject *keepPlaceWhenShown(QWidget *window);

// Runs `act` once the window's place as Qt knows it is true: at once, unless
// the window kept by keepPlaceWhenShown was just shown and the server's
// answer is still on its way (a window placed from it then, a dialog centred
// on it, would land as far off as Qt is wrong). Nothing runs once `context`
// is gone.
void whenPlaced(QWidget *window, QObject *context, std::function<void()> act);

// Raises a window just shown without taking the keyboard, once the window
// manager has framed it. Some managers (openbox among them) stack such a
// window under the active one, and a raise asked before they frame it is
// lost; the keyboard stays where it is.
void raiseOnceFramed(QWidget *window);

// Moves a window about to be shown, and again whenever it moves or grows
// until it is hidden (once framed, once a skin adds its own frame), so that
// the whole of it, frame included, stands on the screen its middle is on.
void keepInsideScreen(QWidget *window);

} // namespace WindowPlace
