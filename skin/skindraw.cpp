/*
 * Cuts frames out of skin strips and paints them nine-sliced, three-part, stretched or at natural
 * size, and also provides colour-key helpers, colour arithmetic and in-place image transforms.
 * Each painter first takes a frame through SkinFrame, whose rectangle comes from SkinFrameRect.
 * Most painters build an opaque RGB32 image and hand it to drawResult, which removes magenta
 * through keyed when asked. Two pieces of state outlive a call: the ring of gradient tables behind
 * GradientFill and the static image behind SharedScratch.
 */
#include "skindraw.h"

#include <QPainter>
#include <QWidget>

#include <array>

namespace {

QImage opaque(const QImage &image)
{
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Key-coloured pixels become fully transparent.
QImage keyed(const QImage &image, QRgb key)
{
    // Alpha is ignored on both sides by forcing it to 0xFF, so a half-transparent magenta pixel
    // also matches. A match becomes 0, which is fully transparent black in ARGB32.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = key | 0xFF000000;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if ((line[x] | 0xFF000000) == k)
                line[x] = 0;
        }
    }
    return out;
}

void drawResult(QPainter &p, const QRect &rect, const QImage &image, bool transparent)
{
    if (image.isNull())
        return;
    if (transparent)
        p.drawImage(rect, keyed(image, SkinKeyColor));
    else
        p.drawImage(rect, image);
}

// Right and bottom are bounded by what left and top leave, so the two margins of an axis never
// overlap. Example: a frame 10 wide with left 6 and right 8 gives left 6 and right 4; a negative
// margin becomes 0.
QMargins clampedMargins(QMargins m, const QSize &frame)
{
    m.setLeft(qBound(0, m.left(), frame.width()));
    m.setRight(qBound(0, m.right(), frame.width() - m.left()));
    m.setTop(qBound(0, m.top(), frame.height()));
    m.setBottom(qBound(0, m.bottom(), frame.height() - m.top()));
    return m;
}

} // namespace

// Integer division drops the remainder, so a 100-pixel strip of 3 frames gives 33-pixel frames and
// its last pixel is never read. Example: a 120x20 horizontal strip of 4 frames gives QRect(60, 0,
// 30, 20) for index 3, and index 0 gives the first frame.
QRect SkinFrameRect(const QSize &strip, bool vertical, int frames, int index)
{
    frames = qMax(1, frames);
    index = qBound(1, index, frames);
    if (vertical) {
        const int h = strip.height() / frames;
        return QRect(0, (index - 1) * h, strip.width(), h);
    }
    const int w = strip.width() / frames;
    return QRect((index - 1) * w, 0, w, strip.height());
}

QImage SkinFrame(const QImage &strip, bool vertical, int frames, int index)
{
    const QRect r = SkinFrameRect(strip.size(), vertical, frames, index);
    if (r.isEmpty() || strip.isNull())
        return QImage();
    return opaque(strip.copy(r));
}

// The result is built at the target size on a black RGB32 canvas, so any area that no piece covers
// stays black. An empty target or an unusable frame returns a null image.
QImage BuildNineSlice(const QSize &target, const QImage &strip, QMargins margins, bool vertical, bool tile, int frames,
                      int index)
{
    const int W = target.width();
    const int H = target.height();
    if (W <= 0 || H <= 0)
        return QImage();
    QImage out(W, H, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QImage src = SkinFrame(strip, vertical, frames, index);
    if (src.isNull())
        return QImage();
    const int sw = src.width();
    const int sh = src.height();
    QMargins m = clampedMargins(margins, src.size());
    // When the margins of an axis together exceed the target, the edges would overlap, so that
    // axis loses both margins and is scaled straight. Example: a target 10 wide with left 6 and
    // right 6 drops both.
    if (m.left() + m.right() > W) {
        m.setLeft(0);
        m.setRight(0);
    }
    if (m.top() + m.bottom() > H) {
        m.setTop(0);
        m.setBottom(0);
    }
    const int L = m.left(), T = m.top(), R = m.right(), B = m.bottom();
    QPainter p(&out);
    auto copy = [&](const QRect &to, const QRect &from) {
        if (!to.isEmpty() && !from.isEmpty())
            p.drawImage(to, src, from);
    };
    if (L && T)
        copy(QRect(0, 0, L, T), QRect(0, 0, L, T));
    if (L && B)
        copy(QRect(0, H - B, L, B), QRect(0, sh - B, L, B));
    if (R && T)
        copy(QRect(W - R, 0, R, T), QRect(sw - R, 0, R, T));
    if (L)
        copy(QRect(0, T, L, H - T - B), QRect(0, T, L, sh - T - B));
    if (T)
        copy(QRect(L, 0, W - L - R, T), QRect(L, 0, sw - L - R, T));
    if (R)
        copy(QRect(W - R, T, R, H - T - B), QRect(sw - R, T, R, sh - T - B));
    if (B)
        copy(QRect(L, H - B, W - L - R, B), QRect(L, sh - B, sw - L - R, B));
    const QRect centre(L, T, W - L - R, H - T - B);
    const QRect sourceCentre(L, T, sw - L - R, sh - T - B);
    if (!centre.isEmpty() && !sourceCentre.isEmpty()) {
        // Tiling copies the source centre at its own size, starting from the centre's top-left
        // corner and stepping by its width and height; the clip trims the last row and column.
        // Example: a 50-pixel centre with a 20-pixel piece draws at L, L+20 and L+40, and the last
        // copy is cut to 10. The save and restore keep the clip away from the corner drawn
        // afterwards.
        if (tile) {
            const QImage piece = src.copy(sourceCentre);
            p.save();
            p.setClipRect(centre);
            for (int x = centre.left(); x <= centre.right(); x += piece.width()) {
                for (int y = centre.top(); y <= centre.bottom(); y += piece.height())
                    p.drawImage(x, y, piece);
            }
            p.restore();
        } else {
            copy(centre, sourceCentre);
        }
    }
    if (R && B)
        copy(QRect(W - R, H - B, R, B), QRect(sw - R, sh - B, R, B));
    return out;
}

void DrawSkinFrame(QPainter &p, const QRect &rect, const QImage &strip, bool vertical, bool tile, bool transparent,
                   int frames, int index, QMargins margins)
{
    if (rect.width() <= 0 || rect.height() <= 0 || strip.isNull())
        return;
    drawResult(p, rect, BuildNineSlice(rect.size(), strip, margins, vertical, tile, frames, index), transparent);
}

// Only the left and right margins are used. The end pieces and each middle copy take the full
// frame height, stretched to the rect's height, and the middle is repeated at its own width. The
// whole is composed on a black RGB32 image before drawResult paints it.
void DrawTiledFrame(QPainter &p, const QRect &rect, const QImage &strip, bool vertical, bool transparent, int frames,
                    int index, QMargins margins)
{
    const int W = rect.width();
    const int H = rect.height();
    if (W <= 0 || H <= 0 || strip.isNull())
        return;
    const QImage src = SkinFrame(strip, vertical, frames, index);
    if (src.isNull())
        return;
    const QMargins m = clampedMargins(margins, src.size());
    const int L = m.left(), R = m.right();
    const int step = src.width() - L - R;
    QImage out(W, H, QImage::Format_RGB32);
    out.fill(Qt::black);
    {
        QPainter q(&out);
        if (L)
            q.drawImage(QRect(0, 0, L, H), src, QRect(0, 0, L, src.height()));
        const QRect middle(L, 0, step, src.height());
        if (step > 0) {
            // The last copy may run past W - R. The right piece, drawn after this loop, covers
            // that overrun, so it must stay last.
            for (int x = L; x < W - R; x += step)
                q.drawImage(QRect(x, 0, step, H), src, middle);
        } else if (W - R > L) {
            // Nothing to repeat: a zero step would never advance.
            q.drawImage(QRect(L, 0, W - R - L, H), src, QRect(qMin(L, src.width() - 1), 0, 1, src.height()));
        }
        if (R)
            q.drawImage(QRect(W - R, 0, R, H), src, QRect(src.width() - R, 0, R, src.height()));
    }
    drawResult(p, rect, out, transparent);
}

void DrawFrameIndex(QPainter &p, const QRect &rect, const QImage &strip, bool transparent, int frames, int index)
{
    if (rect.width() <= 0 || rect.height() <= 0 || strip.isNull())
        return;
    drawResult(p, rect, SkinFrame(strip, false, frames, index), transparent);
}

// The frame is centred at its own size. A frame larger than rect overhangs it on both sides
// because the offset goes negative. Example: a 20-pixel rect and an 11-pixel frame give an offset
// of 4.
void DrawFrameNatural(QPainter &p, const QRect &rect, const QImage &strip, bool transparent, int frames, int index)
{
    if (strip.isNull())
        return;
    const QImage f = SkinFrame(strip, false, frames, index);
    if (f.isNull())
        return;
    const QRect at(rect.left() + (rect.width() - f.width()) / 2, rect.top() + (rect.height() - f.height()) / 2,
                   f.width(), f.height());
    drawResult(p, at, f, transparent);
}

// Paints straight into p, with no key colour and no off-screen image. A frame wider than rect is
// stretched whole into it. Otherwise the ends keep their width at the rect's height and the middle
// is stretched between them.
void DrawThreePart(QPainter &p, const QRect &rect, const QImage &strip, bool vertical, int frames, int index,
                   QMargins margins)
{
    if (rect.width() <= 0 || rect.height() <= 0 || strip.isNull())
        return;
    const QImage src = SkinFrame(strip, vertical, frames, index);
    if (src.isNull())
        return;
    if (src.width() > rect.width()) {
        p.drawImage(rect, src);
        return;
    }
    const QMargins m = clampedMargins(margins, src.size());
    const int L = m.left(), R = m.right(), H = rect.height();
    if (L)
        p.drawImage(QRect(rect.left(), rect.top(), L, H), src, QRect(0, 0, L, src.height()));
    if (rect.width() - L - R > 0 && src.width() - L - R > 0)
        p.drawImage(QRect(rect.left() + L, rect.top(), rect.width() - L - R, H), src,
                    QRect(L, 0, src.width() - L - R, src.height()));
    // rect.right() is left + width - 1, so rect.right() - R + 1 puts the right piece flush with
    // the rect's right edge.
    if (R)
        p.drawImage(QRect(rect.right() - R + 1, rect.top(), R, H), src, QRect(src.width() - R, 0, R, src.height()));
}

void DrawTransparent(QPainter &p, const QRect &rect, const QImage &image, QRgb key)
{
    if (rect.width() <= 0 || rect.height() <= 0 || image.isNull())
        return;
    p.drawImage(rect, keyed(image, key));
}

void DrawParentBackground(QWidget *control, QPainter &p)
{
    QWidget *parent = control ? control->parentWidget() : nullptr;
    if (!parent || control->width() <= 0 || control->height() <= 0)
        return;
    // The parent alone (no children, so never the control itself again).
    QImage under(control->size(), QImage::Format_ARGB32_Premultiplied);
    under.fill(Qt::transparent);
    // control->geometry() is in the parent's coordinates, so render takes that area of the parent
    // and puts its top-left corner at the image origin, which matches the control's own
    // coordinates.
    parent->render(&under, QPoint(), QRegion(control->geometry()), QWidget::RenderFlags(QWidget::DrawWindowBackground));
    p.drawImage(0, 0, under);
}

QRegion RegionFromColorKey(const QImage &image, int x, int y, int toleranceRed, int toleranceGreen, int toleranceBlue,
                           QRgb key)
{
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    const int r0 = qRed(key), g0 = qGreen(key), b0 = qBlue(key);
    const int r1 = qMin(255, r0 + toleranceRed), g1 = qMin(255, g0 + toleranceGreen),
              b1 = qMin(255, b0 + toleranceBlue);
    // A channel counts as clear only from the key value up to the key plus its tolerance, capped
    // at 255; nothing below the key matches. Example: magenta with a green tolerance of 10 clears
    // green 0 to 10, but red and blue only at exactly 255.
    auto clear = [&](QRgb c) {
        return qRed(c) >= r0 && qRed(c) <= r1 && qGreen(c) >= g0 && qGreen(c) <= g1 && qBlue(c) >= b0 && qBlue(c) <= b1;
    };
    QList<QRect> rects;
    for (int row = 0; row < img.height(); ++row) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(row));
        int col = 0;
        while (col < img.width()) {
            while (col < img.width() && clear(line[col]))
                ++col;
            const int start = col;
            while (col < img.width() && !clear(line[col]))
                ++col;
            if (col > start)
                rects << QRect(start + x, row + y, col - start, 1);
        }
    }
    // One-pixel bands, left to right: already in the order a region keeps.
    QRegion region;
    region.setRects(rects.constData(), int(rects.size()));
    return region;
}

// An amount below 100 is read as a percentage weight for a, and any other amount as per-mille.
// Each channel is rounded and clamped, and alpha is dropped. Example: reds 200 and 100 with amount
// 30 give (6000 + 7000 + 50) / 100 = 130, while amount 100 weighs a at only 100/1000.
QColor Blend(const QColor &a, const QColor &b, int amount)
{
    const int s = amount < 100 ? 100 : 1000;
    auto mix = [&](int ca, int cb) { return qBound(0, (ca * amount + cb * (s - amount) + s / 2) / s, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

namespace {

struct GradientSlot
{
    int count = -1;
    QRgb first = 0;
    QRgb last = 0;
    QList<QRgb> colours;
};
// The sixteen slots are reused round-robin. nextGradientSlot is the slot the next miss overwrites,
// whatever its age; a count of -1 marks a slot that was never filled.
std::array<GradientSlot, 16> gradientCache;
int nextGradientSlot = 0;

// Returns a reference into the cache, which a later miss overwrites once the ring comes round.
// GradientFill copies the list before using it.
const QList<QRgb> &gradientTable(int n, QRgb c1, QRgb c2)
{
    for (const GradientSlot &s : gradientCache) {
        if (s.count == n && s.first == c1 && s.last == c2)
            return s.colours;
    }
    GradientSlot &slot = gradientCache[size_t(nextGradientSlot)];
    nextGradientSlot = (nextGradientSlot + 1) % int(gradientCache.size());
    slot.count = n;
    slot.first = c1;
    slot.last = c2;
    slot.colours.clear();
    const int dr = qRed(c2) - qRed(c1), dg = qGreen(c2) - qGreen(c1), db = qBlue(c2) - qBlue(c1);
    // A single step gets the midpoint. Example otherwise: n = 3 with red going from 0 to 255 gives
    // d = 2 and reds 0, (255 + 1) / 2 = 128, and 255.
    if (n == 1) {
        slot.colours << qRgb(qRed(c1) + dr / 2, qGreen(c1) + dg / 2, qBlue(c1) + db / 2);
    } else {
        for (int k = 0; k < n; ++k) {
            const int d = n - 1;
            // Rounded half away from the first colour, as the integer formula gives.
            slot.colours << qRgb(qRed(c1) + (dr * k + d / 2) / d, qGreen(c1) + (dg * k + d / 2) / d,
                                 qBlue(c1) + (db * k + d / 2) / d);
        }
    }
    return slot.colours;
}

} // namespace

// The table is sized to the whole rect, not just its visible part, so a clipped fill keeps the
// colours it would have unclipped. Only the one-pixel lines that meet the clip's bounding
// rectangle are painted.
void GradientFill(QPainter &p, const QRect &rect, const QColor &colour1, bool vertical, const QColor &colour2)
{
    if (rect.isEmpty())
        return;
    const QRect visible = p.hasClipping() ? rect & p.clipBoundingRect().toAlignedRect() : rect;
    if (visible.isEmpty())
        return;
    const int n = vertical ? rect.height() : rect.width();
    const QList<QRgb> colours = gradientTable(n, colour1.rgb(), colour2.rgb());
    for (int k = 0; k < n; ++k) {
        const QRect line = vertical ? QRect(rect.left(), rect.top() + k, rect.width(), 1)
                                    : QRect(rect.left() + k, rect.top(), 1, rect.height());
        if (line.intersects(visible))
            p.fillRect(line, QColor(colours.at(k)));
    }
}

// Colours with every channel under 160 report a fixed 200. Otherwise the result is (max - min) *
// 255 / max, rounded; max is then at least 160, so the division never sees zero. Example: (255, 0,
// 0) gives 130305 / 510 = 255.
int ColorSaturation(const QColor &c)
{
    const int r = c.red(), g = c.green(), b = c.blue();
    if (r < 160 && g < 160 && b < 160)
        return 200;
    const int mx = qMax(r, qMax(g, b));
    const int mn = qMin(r, qMin(g, b));
    return (2 * 255 * (mx - mn) + mx) / (2 * mx);
}

// Uses a plain truncated average, so (30, 60, 90) gives 60; any alpha is lost in the conversion.
void Grayscale(QImage &image)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int v = (qRed(line[x]) + qGreen(line[x]) + qBlue(line[x])) / 3;
            line[x] = qRgb(v, v, v);
        }
    }
}

void ReplaceKeyColor(QImage &image, const QColor &colour)
{
    image = image.convertToFormat(QImage::Format_RGB32);
    const QRgb with = colour.rgb();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000) == SkinKeyColor)
                line[x] = with;
        }
    }
}

void MirrorHorizontal(QImage &image)
{
    image = image.mirrored(true, false);
}
void FlipVertical(QImage &image)
{
    image = image.mirrored(false, true);
}

// Pixel (x, y) moves to (y, width - 1 - x), a quarter turn counter-clockwise that swaps width and
// height. Example: in a 3x2 image the top-right pixel (2, 0) becomes the top-left pixel (0, 0).
void RotateLeft(QImage &image)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    QImage out(src.height(), src.width(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            out.setPixel(y, src.width() - 1 - x, line[x]);
    }
    image = out;
}

// Pixel (x, y) moves to (height - 1 - y, x), a quarter turn clockwise. The top-left pixel of a 3x2
// image lands at (1, 0), which is the top-right of the 2x3 result.
void RotateRight(QImage &image)
{
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    QImage out(src.height(), src.width(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            out.setPixel(src.height() - 1 - y, x, line[x]);
    }
    image = out;
}

// A function-local static, created on the first call and shared by every caller; it keeps whatever
// size and contents the last user left in it.
QImage &SharedScratch()
{
    static QImage scratch;
    return scratch;
}
