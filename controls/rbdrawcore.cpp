/*
 * Provides the pixel routines the Rb controls use to build and paint their faces. They cover a
 * gradient filler, text with an optional shadow, a copier that blends a second face over the
 * first, a per-pixel blender, a downsampler that averages blocks of a large image into an edge
 * ring, and a grey-based tint. The routines that write pixels work in Format_RGB32, converting
 * their target first (TintBitmap also keeps ARGB32). The gradient and blend routines clip to the
 * image, so an oversized rectangle writes nothing outside it. Fade speeds map to the millisecond
 * tick the base control's timer uses.
 */
#include "controls/rbdrawcore.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace RbDrawCore {

namespace {

int clampChannel(double value)
{
    // Rounds to the nearest integer and pins it to a colour channel's 0 to 255 range.
    return std::clamp(int(std::lround(value)), 0, 255);
}

// The part of a rectangle that lies on the image: routines given a rectangle
// larger than their image must not write outside it.
QRect onImage(const QImage &image, const QRect &rect)
{
    return rect.intersected(image.rect());
}

} // namespace

// Faster speeds tick more often; each tick moves the fade by a fixed number of points, so speed
// alone sets how long a fade lasts.
int fadeInterval(TFadeSpeed speed)
{
    switch (speed) {
    case fsSlow:
        return 40;
    case fsMedium:
        return 20;
    case fsFast:
        return 12;
    case fsVeryFast:
        return 8;
    }
    return 40;
}

QImage newFace(const QSize &size)
{
    QImage face(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    face.fill(Qt::white);
    return face;
}

void DrawGradient(QImage &bitmap, const QRect &rect, const QColor &fromColor, const QColor &toColor,
                  TGradientType gradientType, const QRegion *region)
{
    if (bitmap.width() < 1 || bitmap.height() < 1)
        return;
    // The loop writes QRgb words directly, which needs 32-bit pixels.
    if (bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);

    const QRect area = onImage(bitmap, rect);
    if (area.isEmpty())
        return;
    const QColor from = fromColor.toRgb();
    const QColor to = toColor.toRgb();

    // Equal ends need no per-pixel work: a plain fill, clipped to the region if one is given.
    if (from == to) {
        QPainter p(&bitmap);
        if (region)
            p.setClipRegion(*region);
        p.fillRect(area, from);
        return;
    }

    // Geometry of the whole rectangle, as given: the gradient runs over it
    // even where only part of it lies on the image.
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.left() + rect.width();
    const int width = rect.width();
    const int height = rect.height();
    // For a 30 by 40 rectangle the diagonal is 50.
    const int diagonal = int(std::lround(std::sqrt(double(width) * width + double(height) * height)));

    // The distance over which the colour goes from start to end: radial runs from the centre to a
    // corner, the double kinds from the middle to either edge.
    int length = 0;
    switch (gradientType) {
    case gtHorizontal:
        length = width;
        break;
    case gtVertical:
        length = height;
        break;
    case gtFromTopLeft:
    case gtFromTopRight:
        length = diagonal;
        break;
    case gtRadial:
        length = diagonal / 2;
        break;
    case gtDoubleHorz:
        length = width / 2;
        break;
    case gtDoubleVert:
        length = height / 2;
        break;
    }
    // A double gradient one pixel across, or a radial one of a tiny
    // rectangle, has no length: it keeps the start colour at its middle and
    // reaches the end colour one pixel away.
    const double steps = std::max(length, 1);
    const double fr = from.red(), fg = from.green(), fb = from.blue();
    // Change per pixel of distance: from 255 to 0 over 100 steps is -2.55 each.
    const double sr = std::min((to.red() - fr) / steps, 255.0);
    const double sg = std::min((to.green() - fg) / steps, 255.0);
    const double sb = std::min((to.blue() - fb) / steps, 255.0);
    const int centreX = left + width / 2;
    const int centreY = top + height / 2;

    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (region && !region->contains(QPoint(x, y)))
                continue;
            double d = 0;
            switch (gradientType) {
            case gtHorizontal:
                d = x - left;
                break;
            case gtVertical:
                d = y - top;
                break;
            case gtFromTopLeft:
                d = std::hypot(double(x - left), double(y - top));
                break;
            case gtFromTopRight:
                d = std::hypot(double(right - x), double(y - top));
                break;
            case gtRadial:
                d = std::hypot(double(centreX - x), double(y - centreY));
                break;
            case gtDoubleHorz:
                // For width 20, length is 10: x = left gives d = 10 (end colour), x = left + 10
                // gives 0 (start colour), and x = left + 19 gives 9.
                d = std::abs(x - length - left);
                break;
            case gtDoubleVert:
                d = std::abs(y - length - top);
                break;
            }
            // Rounding past the end (a radial corner lies a little beyond
            // half the rounded diagonal) must stay at the end colour, not wrap.
            row[x] = qRgb(clampChannel(sr * d + fr), clampChannel(sg * d + fg), clampChannel(sb * d + fb));
        }
    }
}

TextFlags CalcTextFlags(Qt::Alignment alignment, bool wordWrap)
{
    TextFlags flags;
    // Keeps the horizontal alignment only and always centres vertically.
    flags.alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    flags.wordWrap = wordWrap;
    return flags;
}

void DrawShadowText(QPainter &canvas, const QString &text, const QFont &font, const QColor &textColor,
                    const QColor &shadowColor, bool shadow, const TextFlags &flags, const QRect &rect, bool enabled)
{
    canvas.save();
    canvas.setFont(font);
    canvas.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(font);
    int qtFlags = int(flags.alignment);
    QString shown = text;
    // Wrapped text may run over several lines; otherwise it stays on one line, cut with an
    // ellipsis to the rectangle's width.
    if (flags.wordWrap) {
        qtFlags |= Qt::TextWordWrap;
    } else {
        qtFlags |= Qt::TextSingleLine;
        shown = metrics.elidedText(text, Qt::ElideRight, std::max(rect.width(), 0));
    }
    auto draw = [&](const QColor &color, const QRect &r) {
        canvas.setPen(color);
        canvas.drawText(r, qtFlags, shown);
    };
    if (enabled) {
        // The shadow goes one pixel down and right, drawn first so the text covers it.
        if (shadow)
            draw(shadowColor, rect.translated(1, 1));
        draw(textColor, rect);
    } else {
        // Disabled text ignores both colours and is drawn embossed, with the system Light colour
        // offset under the Dark one.
        const QPalette system = QGuiApplication::palette();
        draw(system.color(QPalette::Light), rect.translated(1, 1));
        draw(system.color(QPalette::Dark), rect);
    }
    canvas.restore();
}

void DrawFaces(QImage &dest, const QImage &base, const QImage &overlay, int offset, const QRect &rect, int percent)
{
    {
        // The base may be the destination itself (the pressed look shifts the
        // picture by the offset): copy it first.
        const QImage source = base.copy(0, 0, rect.width() - offset, rect.height() - offset);
        QPainter p(&dest);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPoint(rect.left() + offset, rect.top() + offset), source);
    }
    // Below 1 percent the overlay is skipped; above 100 it is capped.
    if (percent >= 1)
        BlendBitmap(dest, overlay, rect, std::min(percent, 100));
}

void BlendBitmap(QImage &dest, const QImage &overlay, const QRect &rect, int percent)
{
    if (dest.format() != QImage::Format_RGB32)
        dest = dest.convertToFormat(QImage::Format_RGB32);
    const QImage over =
        overlay.format() == QImage::Format_RGB32 ? overlay : overlay.convertToFormat(QImage::Format_RGB32);
    // The overlay's top-left sits at rect's top-left; only where it overlaps both rect and
    // destination is written.
    const QRect area = onImage(dest, rect).intersected(over.rect().translated(rect.topLeft()));
    // At 25 percent, keep is 0.75 and take 0.25: a channel of 200 under an overlay of 100 becomes
    // 175.
    const double keep = (100 - percent) / 100.0;
    const double take = 1 - keep;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(dest.scanLine(y));
        const auto *src = reinterpret_cast<const QRgb *>(over.constScanLine(y - rect.top()));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb d = row[x];
            const QRgb o = src[x - rect.left()];
            row[x] =
                qRgb(clampChannel(qRed(d) * keep + qRed(o) * take), clampChannel(qGreen(d) * keep + qGreen(o) * take),
                     clampChannel(qBlue(d) * keep + qBlue(o) * take));
        }
    }
}

void ShrinkAntialiased(const QImage &big, QImage &small, int factor, const QColor &color, int margin)
{
    if (factor < 1 || small.isNull())
        return;
    if (small.format() != QImage::Format_RGB32)
        small = small.convertToFormat(QImage::Format_RGB32);
    const QImage source = big.format() == QImage::Format_RGB32 ? big : big.convertToFormat(QImage::Format_RGB32);
    // With no margin given, the ring is as wide as half the factor.
    if (margin < 1)
        margin = factor;
    const int border = margin / 2;
    const int w = small.width();
    const int h = small.height();
    const int blockArea = factor * factor;

    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(small.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Only a ring near the edges is averaged; interior pixels are skipped and filled flat
            // below. For w = 20 and border 2, columns 0 to 2 and 18 to 19 are computed.
            if (x > border && y > border && x < w - border && y < h - border)
                continue;
            // A work image smaller than factor times the face leaves the
            // pixels it does not cover as they are.
            if ((x + 1) * factor > source.width() || (y + 1) * factor > source.height())
                continue;
            int r = 0, g = 0, b = 0;
            for (int by = 0; by < factor; ++by) {
                const auto *src = reinterpret_cast<const QRgb *>(source.constScanLine(y * factor + by));
                for (int bx = 0; bx < factor; ++bx) {
                    const QRgb px = src[x * factor + bx];
                    r += qRed(px);
                    g += qGreen(px);
                    b += qBlue(px);
                }
            }
            // Each pixel is the mean of its factor by factor block, for example nine source pixels
            // for factor 3.
            row[x] = qRgb(r / blockArea, g / blockArea, b / blockArea);
        }
    }
    // The interior, from border to the far side less border, takes the plain colour.
    const QRect inner(QPoint(border, border), QPoint(w - border - 1, h - border - 1));
    if (inner.isValid()) {
        QPainter p(&small);
        p.fillRect(inner, color);
    }
}

void TintBitmap(QImage &bitmap, const QColor &tint)
{
    const QColor t = tint.toRgb();
    if (bitmap.format() != QImage::Format_ARGB32 && bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb px = row[x];
            // Adds the pixel's grey level to the tint, capped at 255, and keeps alpha: a tint of
            // (100, 0, 0) over grey 200 gives (255, 200, 200).
            const int gray = (qRed(px) + qGreen(px) + qBlue(px)) / 3;
            row[x] = qRgba(std::min(t.red() + gray, 255), std::min(t.green() + gray, 255),
                           std::min(t.blue() + gray, 255), qAlpha(px));
        }
    }
}

} // namespace RbDrawCore
