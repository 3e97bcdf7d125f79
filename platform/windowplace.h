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

} // namespace WindowPlace
