#pragma once

// The toggle state of Caps Lock and Num Lock. Read from the X server's
// keyboard extension when the program runs on X11; elsewhere (Wayland, tests)
// both read as off.
namespace LockKeys {

bool capsLockOn();
bool numLockOn();

struct State
{
    bool capsLock = false;
    bool numLock = false;
};
// Both at once, in one question to the X server (asked at every key).
State state();

} // namespace LockKeys
