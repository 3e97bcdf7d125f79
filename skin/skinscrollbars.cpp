/*
 * Lays a skinned scroll bar out along its length (an arrow at each end, the groove between them,
 * and a thumb sized from the page step against the range) and uses that one layout for the part
 * rectangles, the hit test and the painting, so what is drawn and what the mouse finds always
 * agree. Nothing is kept between calls: each public function lays the bar out again from the
 * slider option it is given. Arrows and grips come as frames of one strip, picked by a base index
 * plus a state offset. Scroll-area borders and header sections are also drawn here, from the
 * skin's colours and "Headerbar" element.
 */
#include "skinscrollbars.h"

#include "skindata.h"
#include "skindraw.h"

#include <QPainter>
#include <QStyleOption>

namespace {

// The strip is cut into this many frames; the highest index used below is VertGrip plus 2, which
// is 22.
constexpr int ScrollFrames = 23;
// First frames of the "Scrollbar" strip; a state adds 1 pressed, 2 disabled, 3 hot.
constexpr int LeftArrow = 1, RightArrow = 5, UpArrow = 9, DownArrow = 13;
// Grips add 1 dragged, 2 hot.
constexpr int HorzGrip = 17, VertGrip = 20;
// Bounds on `extent`: a strip 40 pixels high gives a 32-pixel bar, one 8 pixels high gives 10.
constexpr int MinExtent = 10, MaxExtent = 32;

// Null when the skin has no "Scrollbar" element or its image is empty; every caller reads that as
// "no skinned scroll bar".
const TDataSkinObject *scrollImage(const TSkinData &data)
{
    const TDataSkinObject *s = data.content().Scrollbar.get();
    return s && !s->Bitmap.isNull() ? s : nullptr;
}

// The bar laid out along its length: positions count from the bar's start.
struct Layout
{
    bool vertical = false;
    int length = 0;
    int arrow = 0;
    // With no thumb, thumbStart and thumbEnd both stay at `arrow`, so the page before the thumb is
    // empty and the page after it fills the whole groove.
    int thumbStart = 0;
    int thumbEnd = 0;
    bool thumb = false;
};

// Example: a bar 200 long with 16-pixel arrows has a groove of 168; range 0 to 100 with page step
// 20 gives a thumb of 20*168/120 = 28; value 50 places it at 16 + 70 = 86, ending at 114.
Layout layOut(const TSkinData &data, const QStyleOptionSlider &bar, int thickness, int minThumb)
{
    Layout l;
    l.vertical = bar.orientation == Qt::Vertical;
    l.length = l.vertical ? bar.rect.height() : bar.rect.width();
    l.arrow = SkinScrollBars::arrowSize(data, bar, thickness);
    const int groove = l.length - 2 * l.arrow;
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    l.thumbStart = l.thumbEnd = l.arrow;
    // Nothing to scroll, no room between the arrows, or a disabled bar: no thumb.
    if (range <= 0 || groove <= 0 || !(bar.state & QStyle::State_Enabled))
        return l;
    // 64-bit because pageStep times groove can overflow int; a negative page step counts as 0 in
    // the divisor, and the thumb never exceeds the groove.
    int thumbLength = int(qMin<qint64>(groove, qint64(bar.pageStep) * groove / (range + qMax(0, bar.pageStep))));
    // `minThumb` is a floor, but never more than the groove itself.
    thumbLength = qMax(thumbLength, qMin(minThumb, groove));
    // A thumb that would fill the groove has nowhere to move, so it is left out.
    if (thumbLength >= groove || thumbLength <= 0)
        return l;
    l.thumb = true;
    l.thumbStart = l.arrow + QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                             groove - thumbLength, bar.upsideDown);
    l.thumbEnd = l.thumbStart + thumbLength;
    return l;
}

// A span along the bar as a rectangle of the bar, in visual order.
QRect span(const QStyleOptionSlider &bar, const Layout &l, int from, int to)
{
    // An empty or reversed span gives a null rectangle, so an empty page reads as empty in
    // subControlRect.
    if (to <= from)
        return QRect();
    const QRect r = bar.rect;
    const QRect along = l.vertical ? QRect(r.left(), r.top() + from, r.width(), to - from)
                                   : QRect(r.left() + from, r.top(), to - from, r.height());
    // Only a horizontal bar is mirrored for right-to-left; a vertical bar keeps its top-to-bottom
    // order.
    return l.vertical ? along : QStyle::visualRect(bar.direction, r, along);
}

bool active(const QStyleOptionSlider &bar, QStyle::SubControl part, QStyle::StateFlag flag)
{
    return (bar.activeSubControls & part) && (bar.state & flag);
}

} // namespace

namespace SkinScrollBars {

int extent(const TSkinData &data)
{
    // 0 tells the style that this skin has no scroll-bar thickness of its own.
    const TDataSkinObject *s = scrollImage(data);
    return s ? qBound(MinExtent, s->Bitmap.height(), MaxExtent) : 0;
}

int arrowSize(const TSkinData &data, const QStyleOptionSlider &bar, int thickness)
{
    const TDataSkinObject *s = scrollImage(data);
    // Example: thickness 16 and an image 17 high gives 17; an image 20 high is off by 4 and gives
    // 16. A bar only 20 long then gets arrows of 10 each.
    int arrow = s ? s->Bitmap.height() : thickness;
    if (qAbs(arrow - thickness) > 2)
        arrow = thickness;
    const int length = bar.orientation == Qt::Vertical ? bar.rect.height() : bar.rect.width();
    if (length < 2 * arrow)
        arrow = length / 2;
    return qMax(0, arrow);
}

QRect subControlRect(const TSkinData &data, const QStyleOptionSlider &bar, QStyle::SubControl part, int thickness,
                     int minThumb)
{
    const Layout l = layOut(data, bar, thickness, minThumb);
    switch (part) {
    case QStyle::SC_ScrollBarSubLine:
        return span(bar, l, 0, l.arrow);
    case QStyle::SC_ScrollBarAddLine:
        return span(bar, l, l.length - l.arrow, l.length);
    case QStyle::SC_ScrollBarSubPage:
        return span(bar, l, l.arrow, l.thumbStart);
    case QStyle::SC_ScrollBarAddPage:
        return span(bar, l, l.thumbEnd, l.length - l.arrow);
    case QStyle::SC_ScrollBarSlider:
        return l.thumb ? span(bar, l, l.thumbStart, l.thumbEnd) : QRect();
    case QStyle::SC_ScrollBarGroove:
        return span(bar, l, l.arrow, l.length - l.arrow);
    default:
        return QRect();
    }
}

QStyle::SubControl hitTest(const TSkinData &data, const QStyleOptionSlider &bar, const QPoint &at, int thickness,
                           int minThumb)
{
    // Points outside the bar hit nothing, even though the comparisons below would place them.
    if (!bar.rect.contains(at))
        return QStyle::SC_None;
    const Layout l = layOut(data, bar, thickness, minThumb);
    int along = l.vertical ? at.y() - bar.rect.top() : at.x() - bar.rect.left();
    // The position is mirrored the same way `span` mirrors horizontal rectangles, so clicks land
    // on the part drawn there.
    if (!l.vertical && bar.direction == Qt::RightToLeft)
        along = l.length - 1 - along;
    // With no thumb, thumbStart and thumbEnd equal the arrow size, so the page before the thumb
    // and the thumb itself can never be returned.
    if (along < l.arrow)
        return QStyle::SC_ScrollBarSubLine;
    if (along < l.thumbStart)
        return QStyle::SC_ScrollBarSubPage;
    if (along < l.thumbEnd)
        return QStyle::SC_ScrollBarSlider;
    if (along < l.length - l.arrow)
        return QStyle::SC_ScrollBarAddPage;
    return QStyle::SC_ScrollBarAddLine;
}

bool draw(const TSkinData &data, const QStyleOptionSlider &bar, QPainter &p, int thickness, int minThumb, bool listBar)
{
    const TDataSkinObject *strip = scrollImage(data);
    if (!strip)
        return false;
    const TSkinContent &c = data.content();
    const Layout l = layOut(data, bar, thickness, minThumb);
    // A bar with nothing to scroll is drawn disabled, as the system does.
    const bool enabled = (bar.state & QStyle::State_Enabled) && bar.maximum > bar.minimum;
    // A non-zero Trans draws the strip's frames with transparency.
    const bool transparent = strip->Trans != 0;

    p.save();
    // The face colour goes down first so that gaps in a transparent or missing track never show
    // what was behind the bar.
    p.fillRect(bar.rect, c.Colours.ButtonFace);
    const TDataSkinObject *track = l.vertical ? c.VertScroll.get() : c.HorzScroll.get();
    if (track && !track->Bitmap.isNull()) {
        const QRect groove = span(bar, l, l.arrow, l.length - l.arrow);
        // The track uses frame 1 when enabled and frame 3 when not.
        DrawSkinFrame(p, groove, track->Bitmap, false, track->Tile == 1, track->Trans != 0, track->Frame,
                      enabled ? 1 : 3, track->margins);
    }

    // The offset added to a part's base frame: 2 when disabled, 0 for a drop-down list's bar,
    // otherwise `pressed` while sunken and active, `hot` while hovered and active.
    auto state = [&](QStyle::SubControl part, int pressed, int hot) {
        if (!enabled)
            return 2;
        if (listBar)
            return 0;
        if (active(bar, part, QStyle::State_Sunken))
            return pressed;
        if (active(bar, part, QStyle::State_MouseOver))
            return hot;
        return 0;
    };
    for (const QStyle::SubControl part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
        const QRect r = subControlRect(data, bar, part, thickness, minThumb);
        if (r.isEmpty())
            continue;
        int base;
        if (l.vertical)
            base = part == QStyle::SC_ScrollBarSubLine ? UpArrow : DownArrow;
        else // the arrow on the left points left, whatever the direction
            base = r.left() == bar.rect.left() ? LeftArrow : RightArrow;
        // Arrow offsets: 1 pressed, 3 hot, so a pressed down arrow is frame 14.
        DrawFrameIndex(p, r, strip->Bitmap, transparent, ScrollFrames, base + state(part, 1, 3));
    }

    // No thumb is drawn on a bar that is disabled or has nothing to scroll, even if the layout
    // made room for one.
    if (l.thumb && enabled) {
        const QRect body = span(bar, l, l.thumbStart, l.thumbEnd);
        const int look = state(QStyle::SC_ScrollBarSlider, 1, 2);
        const TDataSkinObject *thumb = l.vertical ? c.VertScrollThumb.get() : c.HorzScrollThumb.get();
        if (thumb && !thumb->Bitmap.isNull())
            DrawSkinFrame(p, body, thumb->Bitmap, false, false, thumb->Trans != 0, thumb->Frame, look + 1,
                          thumb->margins);
        const int grip = strip->Bitmap.height();
        // The grip is drawn only if it fits: with a 28-pixel thumb and a 16-pixel grip it starts
        // (28 - 16) / 2 = 6 pixels into the thumb.
        if (grip < l.thumbEnd - l.thumbStart + 2) {
            const int at = l.thumbStart + (l.thumbEnd - l.thumbStart - grip) / 2;
            DrawFrameIndex(p, span(bar, l, at, at + grip), strip->Bitmap, transparent, ScrollFrames,
                           (l.vertical ? VertGrip : HorzGrip) + look);
        }
    }
    p.restore();
    return true;
}

void drawAreaFrame(const TSkinData &data, const QRect &rect, QPainter &p)
{
    // Rectangles narrower than 2 pixels either way get no frame; the inner frame needs more than
    // 3.
    if (rect.width() < 2 || rect.height() < 2)
        return;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(data.colours().ButtonShadow);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    if (rect.width() > 3 && rect.height() > 3) {
        p.setPen(data.colours().ButtonFace);
        p.drawRect(rect.adjusted(1, 1, -2, -2));
    }
    p.restore();
}

bool drawHeaderSection(const TSkinData &data, const QRect &rect, bool hot, QPainter &p)
{
    const TDataSkinObject *h = data.content().Headerbar.get();
    if (!h || h->Bitmap.isNull())
        return false;
    // Frame 1 normal, 2 when hot.
    DrawSkinFrame(p, rect, h->Bitmap, false, h->Tile == 1, h->Trans != 0, h->Frame, hot ? 2 : 1, h->margins);
    return true;
}

} // namespace SkinScrollBars
