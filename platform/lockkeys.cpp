#include "platform/lockkeys.h"

#include <QGuiApplication>
#include <QLibrary>

#include <optional>

namespace LockKeys {

namespace {

// Indicator bits of the core keyboard as the X server sets them up.
constexpr unsigned CapsLockBit = 1u << 0;
constexpr unsigned NumLockBit = 1u << 1;
constexpr unsigned UseCoreKbd = 0x0100;
// Modifiers of the X key state that no lock sets: they change with nearly
// every capital typed and say nothing about the locks.
constexpr unsigned ShiftMask = 1u << 0;
constexpr unsigned ControlMask = 1u << 2;

// libX11 is looked up at run time so the program needs no X11 at build time
// and runs unchanged on other platforms.
unsigned indicatorState()
{
#if QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return 0;
    using GetIndicatorState = int (*)(Display *, unsigned, unsigned *);
    static const auto getState =
        reinterpret_cast<GetIndicatorState>(QLibrary::resolve(QStringLiteral("X11"), 6, "XkbGetIndicatorState"));
    unsigned state = 0;
    if (getState && getState(x11->display(), UseCoreKbd, &state) == 0)
        return state;
#endif
    return 0;
}

} // namespace

State state()
{
    const unsigned bits = indicatorState();
    return {(bits & CapsLockBit) != 0, (bits & NumLockBit) != 0};
}

State stateAtKey(unsigned nativeModifiers)
{
    static std::optional<unsigned> asked;
    static State known;
    const unsigned modifiers = nativeModifiers & ~(ShiftMask | ControlMask);
    if (asked != modifiers) {
        known = state();
        asked = modifiers;
    }
    return known;
}

} // namespace LockKeys
