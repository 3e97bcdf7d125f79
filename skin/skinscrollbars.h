#pragma once

#include <QRect>
#include <QStyle>

class QPainter;
class QStyleOptionHeader;
class QStyleOptionSlider;
class TSkinData;

// Scroll bars drawn from the skin's 23-frame "Scrollbar" strip (arrows and
// grips) over the "HorzScroll"/"VertScroll" track and the thumb elements, with
// the geometry that both the painting and the mouse use; the border and corner
// of a skinned scroll area; header sections from "Headerbar".
namespace SkinScrollBars {

// The thickness of a skinned bar, the height of the skin's arrow images
// (kept within reason); 0 when the skin has no scroll-bar image.
int extent(const TSkinData &data);

// The length of each arrow of `bar`: the arrow images' height, unless that is
// more than 2 pixels off the bar's `thickness`; half the bar each when the bar
// is shorter than two arrows.
int arrowSize(const TSkinData &data, const QStyleOptionSlider &bar, int thickness);

// Where `part` lies, in the bar's coordinates. `minThumb` is the shortest thumb.
QRect subControlRect(const TSkinData &data, const QStyleOptionSlider &bar, QStyle::SubControl part, int thickness,
                     int minThumb);
// The part under `at`, along the bar: first arrow, the page before the thumb,
// the thumb, the page after it, the second arrow.
QStyle::SubControl hitTest(const TSkinData &data, const QStyleOptionSlider &bar, const QPoint &at, int thickness,
                           int minThumb);

// Draws the bar; false when the skin has no scroll-bar image. A drop-down
// list's bar (`listBar`) never shows a hot or pressed part.
bool draw(const TSkinData &data, const QStyleOptionSlider &bar, QPainter &p, int thickness, int minThumb, bool listBar);

// A one-pixel "ButtonShadow" frame with a "ButtonFace" one inside it.
void drawAreaFrame(const TSkinData &data, const QRect &rect, QPainter &p);

// One header section, or the empty space after the last one: frame 2 when hot.
bool drawHeaderSection(const TSkinData &data, const QRect &rect, bool hot, QPainter &p);

} // namespace SkinScrollBars
