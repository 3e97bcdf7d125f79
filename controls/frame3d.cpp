/*
 * Draws the frame as four one-pixel lines: the top and left in one colour, then the right and
 * bottom in the other.
 */
#include "controls/frame3d.h"

#include <QPainter>

void drawFrame3D(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.setPen(topLeft);
    painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
    painter.drawLine(r.left(), r.top(), r.right(), r.top());
    // Drawn second, these lines take the top-right and bottom-left corner pixels.
    painter.setPen(bottomRight);
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}
