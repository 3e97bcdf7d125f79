#pragma once

// Escape closes one window a press. Held down, the key repeats, and every
// repeat would close the next window in front, then the main window with the
// program: the repeats of Escape reach no window.
namespace EscapeKey {

// Starts dropping the repeats of a held Escape, for every window of the
// application. Calling it again does nothing.
void onePerPress();

} // namespace EscapeKey
