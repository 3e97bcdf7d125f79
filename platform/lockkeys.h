#pragma once

// The toggle state of Caps Lock and Num Lock. Read from the X server's
// keyboard extension when the program runs on X11; elsewhere (Wayland, tests)
// both read as off.
namespace LockKeys {

struct State
{
    bool capsLock = false;
    bool numLock = false;
};
// Both at once, in one question to the X server.
State state();

// Both as a key event carrying the X modifier state finds them. A lock
// toggled anywhere shows in the modifiers of the next key event (Lock, and
// the modifier Num Lock sets), so the server is asked again only when they
// differ from those of the key last asked about.
State stateAtKey(unsigned nativeModifiers);

} // namespace LockKeys
