#pragma once

// Colour reduction: a bitmap of any depth written as a bitmap file of a
// requested pixel format, true colour reduced to 256 colours or fewer by one
// of six colour-mapping methods. No method diffuses errors: each pixel is
// mapped by itself. Runs on the caller's thread.

#include "imageformats/wkgraphic.h"

#include <QByteArray>

#include <cstdint>

enum TColorMapping : quint8 { cmHistogram, cmMedianCut, cmUniform784, cmUniform666, cmChannelPattern, cmGray };

// The method used when a caller names none.
inline constexpr TColorMapping DefaultColorMapping = cmHistogram;

// A bitmap file of the bitmap in that pixel format (1, 4, 8 or 24 bits, or
// the bitmap's own). Throws EInvalidGraphic for a bitmap without pixels and
// EWkKitError for another format.
QByteArray BitmapToMemoryStream(const TWkBitmap &bitmap, TPixelFormat format, TColorMapping method);
// The pixel format for a colour count: 2 or fewer 1 bit, up to 16 4 bits, up
// to 256 8 bits, more 24 bits; with the default method.
QByteArray BitmapToStreamByColors(const TWkBitmap &bitmap, int colors);
// Reloads the bitmap from BitmapToStreamByColors when it has pixels and
// colors is above 0.
void ReduceBitmapColors(TWkBitmap &bitmap, int colors);

namespace Wk {
// One method over a 24-bit image (rows bottom-up, padded to 4 bytes, blue,
// green, red) into an 8-bit image (rows padded to 4 bytes) and a 256-entry
// colour table (blue, green, red, reserved). Returns the colours-used value
// the file header gets (0 where the method leaves it).
int mapColors(TColorMapping method, int width, int height, const uchar *source, uchar *target, uchar *table);
} // namespace Wk
