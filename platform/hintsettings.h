#pragma once

#include <QColor>

// The application-wide hint (tooltip) settings that tool windows change and
// leave changed: how long the mouse rests before a hint shows, how long the
// hint stays, and its background colour. Qt only knows the style's fixed
// delays; with a pause of 0 a hint shows as soon as the mouse enters the
// control that carries it.
namespace HintSettings {

// Milliseconds; a negative value stands for Qt's own delay.
void setHintPause(int ms);
int hintPause();
// Milliseconds a hint stays; a negative value lets Qt decide from its length.
void setHintHidePause(int ms);
int hintHidePause();
void setHintColor(const QColor &color);
QColor hintColor();

} // namespace HintSettings
