#pragma once

#include <QColor>

// Colours are stored as the decimal value of $BBGGRR (red in the low byte).
QColor fromColorValue(int value);
int toColorValue(const QColor &color);
