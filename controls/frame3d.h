#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// A one-pixel frame on the outer pixels of r: topLeft on the top and left
// edges, bottomRight on the others. Light over dark looks raised, dark over
// light sunken.
void drawFrame3D(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight);
