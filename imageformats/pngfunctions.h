#pragma once

#include "platform/pngobject.h"

#include <QColor>
#include <QFlags>
#include <QIcon>
#include <QImage>
#include <QPixmap>

class QPainter;
class QRect;

// The disabled look of a PNG picture: half transparent and/or grey.
enum TPngOption { pngBlendOnDisabled = 0x1, pngGrayscaleOnDisabled = 0x2 };
Q_DECLARE_FLAGS(TPngOptions, TPngOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPngOptions)

// Conversions and effects of PNG pictures; all of them keep the alpha channel.
namespace PngFunctions {

// Draws Png in Rect; with options, a copy blended (127) and/or made grey
// (255) as the options say.
void DrawPNG(const TPNGObject &png, QPainter &painter, const QRect &rect, TPngOptions options);
// Every alpha value a becomes round(a / 256 x (Amount + 1)); a picture
// without alpha first gets one (255, 0 on its transparent colour).
void MakeImageBlended(TPNGObject &png, int amount = 127);
// Each channel c becomes round(c / 256 x (255 - Amount)) + round(g / 256 x
// (Amount + 1)), g the pixel's grey (0.3 red, 0.59 green, 0.11 blue); palette
// pictures change their palette, grey pictures are left alone.
void MakeImageGrayscale(TPNGObject &png, int amount = 255);
// From a Qt image: an image with an alpha channel keeps it when any pixel is
// not opaque, else the picture is RGB.
bool ConvertToPNG(const QImage &image, TPNGObject &png);
// From an icon, at the given size (the icon's first size when empty).
bool ConvertToPNG(const QIcon &icon, TPNGObject &png, const QSize &size = QSize());
// The alpha of each pixel is the mask pixel's low (blue) byte, inverted when
// inverseMask; the mask must have the colour image's size.
bool CreatePNG(const QImage &color, const QImage &mask, TPNGObject &png, bool inverseMask);
// Alpha 0 where the pixel equals transparentColor, 255 elsewhere.
bool CreatePNGMasked(const QImage &image, QRgb transparentColor, TPNGObject &png);
// The pixmap a toolbar or menu draws: the picture's colours with its alpha,
// its single transparent colour, or opaque. Background is not needed with
// alpha-capable pixmaps and is kept for the call's shape.
QPixmap PngToIcon(const TPNGObject &png, const QColor &background = QColor());

} // namespace PngFunctions
