#pragma once

#include <QColor>
#include <QImage>

// Pictures in which one colour stands for "see-through", as button pictures
// of the old toolkits are drawn: by default the colour of their bottom-left
// pixel.
namespace TransparentBitmap {

QColor defaultColor(const QImage &image);
// A copy of image in which the pixels of color are fully transparent.
QImage keyedOut(const QImage &image, const QColor &color);

} // namespace TransparentBitmap
