#pragma once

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

// Raises a window just shown without taking the keyboard, once the window
// manager has framed it. Some managers (openbox among them) stack such a
// window under the active one, and a raise asked before they frame it is
// lost; the keyboard stays where it is.
void raiseOnceFramed(QWidget *window);

// Moves a window about to be shown, and again once framed, so that the whole
// of it, frame included, stands on the screen it was placed on.
void keepInsideScreen(QWidget *window);

} // namespace WindowPlace
