/*
 * Builds PNG pictures from Qt images, icons and colour-plus-mask pairs, gives them a disabled
 * look, and draws them or turns them into pixmaps. The two effects change the picture's own alpha
 * or colour bytes in place. DrawPNG applies them to a copy, so the caller's picture stays as it
 * was, and it blends before it greys. Each builder returns false for a null source and otherwise
 * whether the assigned picture is non-empty.
 */
#include "imageformats/pngfunctions.h"

#include <QPainter>
#include <QRect>

#include <cmath>

namespace {

// Halves round to even, as the program's rounding always has.
int roundHalfEven(double value)
{
    // std::nearbyint rounds in the current floating-point mode, which by default sends ties to the
    // even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

uint8_t clampByte(int value)
{
    return uint8_t(qBound(0, value, 255));
}

// Pure red at amount 255 has grey 76.5, so part is round(76.5 / 256 x 256) = 76. Each channel adds
// round(c / 256 x 0) = 0, which gives (76, 76, 76). At amount 0, part is round(76.5 / 256) = 0 and
// red is round(255 / 256 x 255) = 254, so the colour barely changes. Alpha is always kept.
QRgb greyed(QRgb color, int amount)
{
    const double grey = 0.3 * qRed(color) + 0.59 * qGreen(color) + 0.11 * qBlue(color);
    const int part = roundHalfEven(grey / 256.0 * (amount + 1));
    auto channel = [&](int c) { return int(clampByte(roundHalfEven(c / 256.0 * (255 - amount)) + part)); };
    return qRgba(channel(qRed(color)), channel(qGreen(color)), channel(qBlue(color)), qAlpha(color));
}

} // namespace

namespace PngFunctions {

void DrawPNG(const TPNGObject &png, QPainter &painter, const QRect &rect, TPngOptions options)
{
    if (png.isEmpty())
        return;
    // Without options the original is drawn directly and no copy is made.
    if (!options) {
        png.draw(painter, rect);
        return;
    }
    TPNGObject copy = png;
    // The copy is made half transparent first, then greyed.
    if (options & pngBlendOnDisabled)
        MakeImageBlended(copy, 127);
    if (options & pngGrayscaleOnDisabled)
        MakeImageGrayscale(copy, 255);
    copy.draw(painter, rect);
}

void MakeImageBlended(TPNGObject &png, int amount)
{
    if (png.isEmpty())
        return;
    // Every kind first gets an alpha channel that says what was transparent,
    // so that the same amount gives the same look whatever the colour type.
    png.createAlpha();
    // With the default 127, an opaque 255 becomes 255 / 256 x 128 = 127.5, which rounds to 128,
    // while 0 stays 0.
    for (int y = 0; y < png.height(); ++y) {
        uint8_t *alpha = png.alphaScanline(y);
        for (int x = 0; x < png.width(); ++x)
            alpha[x] = clampByte(roundHalfEven(alpha[x] / 256.0 * (amount + 1)));
    }
}

void MakeImageGrayscale(TPNGObject &png, int amount)
{
    if (png.isEmpty())
        return;
    // Grey kinds are already grey. Palette pictures change only their palette entries, never their
    // pixel indices.
    switch (png.colorType()) {
    case TPNGObject::ctGrey:
    case TPNGObject::ctGreyAlpha:
        return;
    case TPNGObject::ctPalette: {
        QList<QRgb> palette = png.palette();
        for (QRgb &entry : palette)
            entry = greyed(entry, amount);
        png.setPalette(palette);
        return;
    }
    default:
        break;
    }
    // Two colours may turn into the same grey: the transparent one becomes
    // alpha first, so that no other pixel turns transparent with it.
    if (png.transparencyMode() == TPNGObject::ptmBit)
        png.createAlpha();
    for (int y = 0; y < png.height(); ++y) {
        uint8_t *line = png.scanline(y);
        for (int x = 0; x < png.width(); ++x) {
            const QRgb color = greyed(qRgb(line[x * 3], line[x * 3 + 1], line[x * 3 + 2]), amount);
            line[x * 3] = uint8_t(qRed(color));
            line[x * 3 + 1] = uint8_t(qGreen(color));
            line[x * 3 + 2] = uint8_t(qBlue(color));
        }
    }
}

bool ConvertToPNG(const QImage &image, TPNGObject &png)
{
    if (image.isNull())
        return false;
    // The scan stops at the first pixel that is not fully opaque. An alpha channel that is 255
    // everywhere is dropped by the RGB32 conversion.
    bool translucent = false;
    if (image.hasAlphaChannel()) {
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height() && !translucent; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(line[x]) != 255) {
                    translucent = true;
                    break;
                }
        }
    }
    png.assign(translucent ? image : image.convertToFormat(QImage::Format_RGB32));
    return !png.isEmpty();
}

bool ConvertToPNG(const QIcon &icon, TPNGObject &png, const QSize &size)
{
    if (icon.isNull())
        return false;
    QSize wanted = size;
    // With no size given, the icon's first listed size is used, or 16x16 when it lists none.
    if (wanted.isEmpty())
        wanted = icon.availableSizes().value(0, QSize(16, 16));
    return ConvertToPNG(icon.pixmap(wanted).toImage(), png);
}

bool CreatePNG(const QImage &color, const QImage &mask, TPNGObject &png, bool inverseMask)
{
    if (color.isNull())
        return false;
    // A mask of another size is refused. Without a mask, every pixel is opaque.
    if (!mask.isNull() && mask.size() != color.size())
        return false;
    const QImage rgb = color.convertToFormat(QImage::Format_RGB32);
    const QImage bits = mask.isNull() ? QImage() : mask.convertToFormat(QImage::Format_RGB32);
    QImage argb(rgb.size(), QImage::Format_ARGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        const auto *m = bits.isNull() ? nullptr : reinterpret_cast<const QRgb *>(bits.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(argb.scanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The mask is converted to RGB32 so its blue byte can be read whatever its format:
            // white gives 255 (opaque) and black gives 0 (transparent). inverseMask swaps the two.
            int alpha = m ? qBlue(m[x]) : 255;
            if (inverseMask)
                alpha = 255 - alpha;
            // The colour's low 24 bits are kept and alpha goes into the top byte. Format_ARGB32 is
            // not premultiplied, so the colour needs no scaling.
            out[x] = (in[x] & 0x00FFFFFFu) | (QRgb(alpha) << 24);
        }
    }
    png.assign(argb);
    return !png.isEmpty();
}

bool CreatePNGMasked(const QImage &image, QRgb transparentColor, TPNGObject &png)
{
    if (image.isNull())
        return false;
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // The comparison ignores the alpha of both the pixel and transparentColor. Every other
            // pixel becomes fully opaque, including pixels that were translucent.
            const QRgb rgb = line[x] & 0x00FFFFFFu;
            line[x] = rgb | (rgb == (transparentColor & 0x00FFFFFFu) ? 0u : 0xFF000000u);
        }
    }
    png.assign(argb);
    return !png.isEmpty();
}

// The background argument is unused; transparency travels in the pixmap's own alpha.
QPixmap PngToIcon(const TPNGObject &png, const QColor &)
{
    if (png.isEmpty())
        return {};
    return QPixmap::fromImage(png.toImage());
}

} // namespace PngFunctions
