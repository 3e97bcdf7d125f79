/*
 * Builds see-through copies of pictures by making every pixel of one key colour fully transparent.
 */
#include "controls/transparentbitmap.h"

namespace TransparentBitmap {

QColor defaultColor(const QImage &image)
{
    if (image.isNull())
        return {};
    // A null image yields an invalid colour, which keyedOut treats as "no key".
    return QColor::fromRgba(image.pixel(0, image.height() - 1));
}

QImage keyedOut(const QImage &image, const QColor &color)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    // No key: the ARGB32 copy is returned with every pixel kept.
    if (!color.isValid())
        return result;
    const QRgb key = color.rgba();
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return result;
}

} // namespace TransparentBitmap
