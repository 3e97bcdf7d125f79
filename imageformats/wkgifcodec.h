#pragma once

// The LZW coding of GIF image data, done by giflib in memory. Image data is
// what a GIF file holds after an image descriptor and its colour table: the
// minimum code size byte, the data sub-blocks and the zero-length terminator.

#include <QByteArray>

#include <functional>
#include <vector>

namespace Wk {
// Percent of the work done: -1 at the start, 0..100 on the way, 101 at the end.
using GifProgress = std::function<void(int percent)>;

// Decodes image data into width × height colour indexes, top row first,
// rows in display order (interlaced data is put back in order). Rows the
// data does not reach stay 0. Returns false when the data was damaged: cut
// short, an out-of-range code size (clamped), or bad codes.
bool gifDecode(const QByteArray &imageData, int width, int height, bool interlaced, std::vector<uchar> &pixels,
               const GifProgress &progress = {});

// Encodes width × height colour indexes of bits (1..8) bits, top row first,
// never interlaced. Empty when giflib refuses.
QByteArray gifEncode(const std::vector<uchar> &pixels, int width, int height, int bits,
                     const GifProgress &progress = {});
} // namespace Wk
