/*
 * Paints edit frames, spin-button halves, combo boxes, date buttons, slider channels and thumbs,
 * and progress bars from the skin elements in TSkinData's content. When an element is missing or
 * has no bitmap, most of them fall back to flat drawing in the skin's palette colours. The size
 * helpers read the same elements as the painters, so rectangles laid out with upDownWidth,
 * comboLayout, thumbSize or channelThickness match what gets drawn. drawCombo calls comboLayout
 * itself, and both drawCombo and drawProgress return false without drawing when their element is
 * unusable.
 */
#include "skinfields.h"

#include "skindata.h"
#include "skindraw.h"

#include <QPainter>
#include <QStyle>

namespace {

constexpr int UpDownFrames = 8;
constexpr int DefaultUpDownWidth = 16;
constexpr int DefaultArrowWidth = 17;
// The thumb strip is always cut into five frames, whatever its Frame field says, and frame 2 of
// them is the one drawn.
constexpr int ThumbFrames = 5;
constexpr int ThumbFrame = 2;

bool usable(const TDataSkinObject *o)
{
    return o && !o->Bitmap.isNull();
}

int frameWidth(const TDataSkinObject &o)
{
    return o.Bitmap.width() / qMax(1, o.Frame);
}

// A small arrow of lines, `rows` lines from a point to its widest.
void lineArrow(QPainter &p, const QRect &r, bool vertical, int direction, const QColor &colour)
{
    constexpr int Rows = 4;
    const QPoint c = r.center();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(colour);
    for (int i = 0; i < Rows; ++i) {
        // Up and left arrows start from their point; down and right ones end in it.
        const int step = direction == 0 ? i : Rows - 1 - i;
        const int along = (vertical ? c.y() : c.x()) - Rows / 2 + i;
        if (vertical)
            p.drawLine(c.x() - step, along, c.x() + step, along);
        else
            p.drawLine(along, c.y() - step, along, c.y() + step);
    }
    p.restore();
}

} // namespace

namespace SkinFields {

void drawEditFrame(const TSkinData &data, const QRect &rect, QPainter &p)
{
    if (rect.width() < 2 || rect.height() < 2)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(data.colours().ButtonShadow);
    // drawRect with a one-pixel pen covers width + 1 pixels, so the rectangle is shrunk by one to
    // stay inside rect. Each white ring then steps one pixel further inward, up to EditFrame - 1
    // rings.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    for (int inset = 1; inset < EditFrame; ++inset) {
        const QRect r = rect.adjusted(inset, inset, -inset - 1, -inset - 1);
        if (r.width() >= 0 && r.height() >= 0)
            p.drawRect(r);
    }
    p.restore();
}

void drawUpDownHalf(const TSkinData &data, const QRect &half, bool vertical, int direction, int state, QPainter &p)
{
    if (half.isEmpty())
        return;
    const TDataSkinBorder *e = vertical ? data.content().UpDownVert.get() : data.content().UpDownHorz.get();
    if (usable(e)) {
        // Each direction owns four consecutive frames, chosen by state: direction 1 with state 2
        // reads frame 6. SkinFrameRect clamps an index that runs past the strip.
        const int frame = direction * 4 + state;
        DrawSkinFrame(p, half, e->Bitmap, false, e->Tile == 1, e->Trans != 0, e->Frame, frame, e->margins);
        // Bitmap2 is an overlay drawn at its natural size over the stretched face, with magenta
        // keyed out. The clip keeps it from spilling past this half.
        if (!e->Bitmap2.isNull()) {
            p.save();
            p.setClipRect(half, Qt::IntersectClip);
            DrawFrameNatural(p, half, e->Bitmap2, true, e->Frame, frame);
            p.restore();
        }
        return;
    }
    const TSkinColours &k = data.colours();
    p.fillRect(half, k.ButtonFace);
    p.save();
    p.setPen(k.ButtonShadow);
    p.setBrush(Qt::NoBrush);
    p.drawRect(half.adjusted(0, 0, -1, -1));
    p.restore();
    // In the flat fallback, state 2 shifts the arrow one pixel right and down, and state 3 draws
    // it in the shadow colour.
    const QRect glyph = state == 2 ? half.translated(1, 1) : half;
    lineArrow(p, glyph, vertical, direction, state == 3 ? k.ButtonShadow : k.ButtonText);
}

int upDownWidth(const TSkinData &data)
{
    const TDataSkinBorder *e = data.content().UpDownVert.get();
    if (!usable(e))
        return DefaultUpDownWidth;
    // The width is one frame of the vertical element, clamped to 10..32, whichever orientation the
    // caller draws.
    return qBound(10, e->Bitmap.width() / qMax(1, e->Frame), 32);
}

bool comboLayout(const TSkinData &data, const QRect &rect, ComboLayout &out)
{
    const TSkinContent &c = data.content();
    const TDataSkinBorder *button = c.ComboButton.get();
    if (!usable(button))
        return false;
    if (button->Style == 2 && c.SunkEdge) {
        // Edge and button drawn together: the button fills the right margin but its two edge pixels.
        const int b = qBound(1, button->margins.right() - 2, qMax(1, rect.width() / 2));
        out.button = QRect(rect.right() - b + 1, rect.top(), b, rect.height());
    } else {
        // The button is one face frame wide, using ExtraImages when Style is 1 and that element is
        // usable. It sits one pixel in from the right with two pixels off the top and bottom.
        // Example: a rect spanning x 0..99 and a 17-pixel frame give a button at x 81..97.
        const TDataSkinObject *face = button->Style == 1 && usable(c.ExtraImages.get()) ? c.ExtraImages.get() : button;
        const int b = qBound(1, frameWidth(*face), qMax(1, rect.width() / 2));
        out.button = QRect(rect.right() - 1 - b, rect.top() + 2, b, rect.height() - 4);
    }
    // The edit field keeps two pixels off the left, top and bottom and ends five pixels before the
    // button, at x 76 in the example above.
    out.editField = QRect(QPoint(rect.left() + 2, rect.top() + 2), QPoint(out.button.left() - 5, rect.bottom() - 2));
    return true;
}

bool drawCombo(const TSkinData &data, const QRect &rect, int frame, bool rightToLeft, QPainter &p)
{
    const TSkinContent &c = data.content();
    const TDataSkinBorder *button = c.ComboButton.get();
    ComboLayout l;
    if (!comboLayout(data, rect, l))
        return false;
    if (button->Style == 2 && c.SunkEdge) {
        // The mirrored cells sit in the sunk edge's image.
        const TDataSkinObject &cells = rightToLeft ? static_cast<const TDataSkinObject &>(*c.SunkEdge) : *button;
        // The whole rect becomes one nine-slice using SunkEdge's frame count, drawn keyed
        // whichever element supplies the cells.
        DrawSkinFrame(p, rect, cells.Bitmap, false, false, true, c.SunkEdge->Frame, frame, cells.margins);
        return true;
    }
    if (usable(c.SunkEdge.get()))
        DrawSkinFrame(p, rect, c.SunkEdge->Bitmap, false, c.SunkEdge->Tile == 1, true, c.SunkEdge->Frame, frame,
                      c.SunkEdge->margins);
    else
        drawEditFrame(data, rect, p);
    // For right-to-left, QStyle::visualRect mirrors the button within rect, so it lands at the
    // left edge.
    const QRect at = rightToLeft ? QStyle::visualRect(Qt::RightToLeft, rect, l.button) : l.button;
    if (button->Style == 1 && usable(c.ExtraImages.get())) {
        const TDataSkinObject &e = *c.ExtraImages;
        DrawSkinFrame(p, at, e.Bitmap, false, e.Tile == 1, e.Trans != 0, e.Frame, frame, e.margins);
    } else {
        // Bitmap2, when present, is the right-to-left button image; otherwise the same Bitmap is
        // drawn at the mirrored place.
        const QImage &img = rightToLeft && !button->Bitmap2.isNull() ? button->Bitmap2 : button->Bitmap;
        DrawSkinFrame(p, at, img, false, button->Tile == 1, button->Trans != 0, button->Frame, frame, button->margins);
    }
    return true;
}

int dateButtonWidth(const TSkinData &data)
{
    const TDataSkinObject *arrow = data.content().ComboxArrow.get();
    return usable(arrow) ? qBound(10, frameWidth(*arrow), 32) : DefaultArrowWidth;
}

void drawDateButton(const TSkinData &data, const QRect &button, bool hot, QPainter &p)
{
    p.fillRect(button, data.colours().ButtonFace);
    const TDataSkinObject *arrow = data.content().ComboxArrow.get();
    // The arrow is centred at its own size, using frame 4 when hot and frame 1 otherwise; without
    // the element, a downward line arrow is drawn instead.
    if (usable(arrow))
        DrawFrameNatural(p, button, arrow->Bitmap, true, arrow->Frame, hot ? 4 : 1);
    else
        lineArrow(p, button, true, 1, data.colours().ButtonText);
}

namespace {
const TDataSkinObject *thumbImage(const TSkinData &data, bool vertical)
{
    const TSkinContent &c = data.content();
    // A vertical slider with no usable vertical thumb borrows the horizontal thumb; channels get
    // no such fallback.
    if (vertical && usable(c.ThumbVert.get()))
        return c.ThumbVert.get();
    return usable(c.ThumbHorz.get()) ? c.ThumbHorz.get() : nullptr;
}

const TDataSkinObject *channelImage(const TSkinData &data, bool vertical)
{
    const TDataSkinObject *t = vertical ? data.content().TrackVert.get() : data.content().Track.get();
    return usable(t) ? t : nullptr;
}
} // namespace

QSize thumbSize(const TSkinData &data, bool vertical)
{
    if (const TDataSkinObject *t = thumbImage(data, vertical))
        return QSize(qBound(4, t->Bitmap.width() / ThumbFrames, 64), qBound(4, t->Bitmap.height(), 64));
    return vertical ? QSize(19, 11) : QSize(11, 19);
}

int channelThickness(const TSkinData &data, bool vertical)
{
    if (const TDataSkinObject *t = channelImage(data, vertical))
        return qBound(2, vertical ? frameWidth(*t) : t->Bitmap.height(), 16);
    return 4;
}

void drawChannel(const TSkinData &data, const QRect &channel, bool vertical, QPainter &p)
{
    const TDataSkinObject *t = channelImage(data, vertical);
    if (channel.isEmpty())
        return;
    if (!t) {
        p.fillRect(channel, data.colours().ButtonFace);
        return;
    }
    if (!vertical) {
        DrawThreePart(p, channel, t->Bitmap, false, t->Frame, 1, t->margins);
        return;
    }
    // Along the height: the two end pieces at their size, the middle stretched.
    const QImage src = SkinFrame(t->Bitmap, false, t->Frame, 1);
    // Each end piece is at most half the smaller of the image height and the channel height, so
    // the two ends never overlap. Example: a top margin of 6, a 10-pixel image and an 8-pixel
    // channel give top 4. Every piece is stretched to the channel's width.
    const int top = qMin(t->margins.top(), qMin(src.height(), channel.height()) / 2);
    const int bottom = qMin(t->margins.bottom(), qMin(src.height(), channel.height()) / 2);
    const int W = channel.width();
    if (top)
        p.drawImage(QRect(channel.left(), channel.top(), W, top), src, QRect(0, 0, src.width(), top));
    if (channel.height() - top - bottom > 0 && src.height() - top - bottom > 0)
        p.drawImage(QRect(channel.left(), channel.top() + top, W, channel.height() - top - bottom), src,
                    QRect(0, top, src.width(), src.height() - top - bottom));
    if (bottom)
        p.drawImage(QRect(channel.left(), channel.bottom() - bottom + 1, W, bottom), src,
                    QRect(0, src.height() - bottom, src.width(), bottom));
}

void drawThumb(const TSkinData &data, const QRect &thumb, bool vertical, QPainter &p)
{
    if (const TDataSkinObject *t = thumbImage(data, vertical)) {
        // Frame 2 of five is stretched into the thumb rect with magenta keyed out.
        DrawFrameIndex(p, thumb, t->Bitmap, true, ThumbFrames, ThumbFrame);
        return;
    }
    p.save();
    p.setBrush(data.colours().ButtonFace);
    p.setPen(data.colours().ButtonShadow);
    p.drawRect(thumb.adjusted(0, 0, -1, -1));
    p.restore();
}

int progressLength(int length, qint64 minimum, qint64 maximum, qint64 value)
{
    if (length <= 0 || maximum <= minimum || value <= minimum)
        return 0;
    if (value >= maximum)
        return length;
    // The product is taken in 64 bits before dividing, and the result truncates. Example: length
    // 200, range 0..50 and value 20 give 200 * 20 / 50 = 80.
    return int(qint64(length) * (value - minimum) / (maximum - minimum));
}

bool drawProgress(const TSkinData &data, const QRect &rect, bool vertical, qint64 minimum, qint64 maximum, qint64 value,
                  QPainter &p)
{
    const TSkinContent &c = data.content();
    const TDataSkinBorder *bar = c.Progress.get();
    if (!usable(bar))
        return false;
    // An empty rect still returns true, because the element exists and there is simply nothing to
    // draw.
    if (rect.isEmpty())
        return true;
    // Drawn lying down; a standing bar is turned at the end, filling from the bottom.
    const QSize size = vertical ? rect.size().transposed() : rect.size();
    QImage img(size, QImage::Format_RGB32);
    img.fill(c.Colours.ButtonFace);
    const int done = progressLength(size.width(), minimum, maximum, value);
    {
        QPainter q(&img);
        const bool tile = bar->Tile == 1;
        DrawSkinFrame(q, QRect(QPoint(), size), bar->Bitmap, false, tile, true, bar->Frame, 1, bar->margins);
        const TDataSkinObject *chunk = c.ProgressChunk.get();
        // With Style 1 and a usable chunk, single-frame chunk copies, each as wide as the chunk
        // bitmap, are laid from the left, and the last is narrowed to end at done. Style 1 without
        // a usable chunk shows only the background. Other styles draw frame 2 of the bar, done
        // pixels wide, over frame 1.
        if (bar->Style == 1 && usable(chunk)) {
            const int step = qMax(1, chunk->Bitmap.width());
            for (int x = 0; x < done; x += step)
                DrawSkinFrame(q, QRect(x, 0, qMin(step, done - x), size.height()), chunk->Bitmap, false,
                              chunk->Tile == 1, chunk->Trans != 0, 1, 1, chunk->margins);
        } else if (bar->Style != 1 && done > 0) {
            DrawSkinFrame(q, QRect(0, 0, done, size.height()), bar->Bitmap, false, tile, true, bar->Frame, 2,
                          bar->margins);
        }
    }
    if (vertical)
        RotateLeft(img);
    // After the rotation for a vertical bar the image already has the rect's size, so it is placed
    // unscaled at the rect's corner.
    p.drawImage(rect.topLeft(), img);
    return true;
}

} // namespace SkinFields
