/*
 * Draws tabs and their page frame from the skin's images. Each picture is built as a nine-slice
 * image sized for tabs along the top, then flipped or turned to the side the tabs actually sit on,
 * and painted either as is or with transparency. `drawTab` and `drawPane` answer false when the
 * skin has nothing to draw, so the caller can paint the control some other way; an empty rectangle
 * counts as handled. The file also holds the close box's geometry and the registered type of the
 * close event.
 */
#include "skintabs.h"

#include "skindata.h"
#include "skindraw.h"

#include <QPainter>

#include <functional>

namespace {

// An image built for tabs on top, turned to `side`: flipped for tabs along
// the bottom, turned left or right for tabs along a side.
QImage turned(const QSize &size, SkinTabs::Side side, const std::function<QImage(const QSize &)> &build)
{
    using SkinTabs::Side;
    const bool across = side == Side::Left || side == Side::Right;
    // Side tabs are built at the transposed size so that the quarter turn brings them back to the
    // rectangle's size: a 20×80 tab on the left is built at 80×20 and then turned.
    QImage img = build(across ? size.transposed() : size);
    // A null build is returned unturned; `put` then draws nothing.
    if (img.isNull())
        return img;
    switch (side) {
    case Side::Bottom:
        FlipVertical(img);
        break;
    case Side::Left:
        RotateLeft(img);
        break;
    case Side::Right:
        RotateRight(img);
        break;
    case Side::Top:
        break;
    }
    return img;
}

void put(QPainter &p, const QRect &rect, const QImage &img, bool transparent)
{
    if (img.isNull())
        return;
    // Transparent images go through `DrawTransparent`; the others are drawn at the rectangle's top
    // left at their own size.
    if (transparent)
        DrawTransparent(p, rect, img);
    else
        p.drawImage(rect.topLeft(), img);
}

// The page frame's margins when the skin's own border image is drawn.
constexpr QMargins BorderMargins(4, 5, 4, 4);

} // namespace

namespace SkinTabs {

bool drawTab(const TSkinData &data, const QRect &rect, Side side, bool current, QPainter &p)
{
    const TDataSkinBorder *tabs = data.content().Tabs.get();
    // Without a tabs element or its bitmap the caller must draw the tab itself.
    if (!tabs || tabs->Bitmap.isNull())
        return false;
    // Nothing to paint, but the skin covers tabs, so the caller must not draw one either.
    if (rect.isEmpty())
        return true;
    const QImage img = turned(rect.size(), side, [tabs, current](const QSize &s) {
        // `Tile == 1` tiles the middle instead of stretching it; the current tab uses frame 2 and
        // the others frame 1.
        return BuildNineSlice(s, tabs->Bitmap, tabs->margins, false, tabs->Tile == 1, tabs->Frame, current ? 2 : 1);
    });
    put(p, rect, img, tabs->Trans != 0);
    return true;
}

bool drawPane(const TSkinData &data, const QRect &rect, Side side, QPainter &p)
{
    const TSkinContent &c = data.content();
    const TDataSkinBorder *tabs = c.Tabs.get();
    if (!tabs)
        return false;
    // The "Tab.Pane" element is used only with tab style 1 and a loaded bitmap; otherwise the
    // tabs' second bitmap is the border.
    const bool pane = tabs->Style == 1 && c.TabPane && !c.TabPane->Bitmap.isNull();
    const QImage &border = pane ? c.TabPane->Bitmap : tabs->Bitmap2;
    // Any style other than 0 without a usable pane gives false, even when the second bitmap is
    // loaded.
    if (border.isNull() || (tabs->Style != 0 && !pane))
        return false;
    if (rect.isEmpty())
        return true;
    const QMargins margins = pane ? c.TabPane->margins : BorderMargins;
    const QImage img = turned(rect.size(), side, [&border, margins](const QSize &s) {
        return BuildNineSlice(s, border, margins, false, false, 1, 1);
    });
    // The frame's inside is the key colour where the page shows through.
    put(p, rect, img, true);
    return true;
}

QColor textColour(const TSkinData &data, bool current)
{
    const TDataSkinBorder *tabs = data.content().Tabs.get();
    // A skin without a tabs element uses its button text colour for every tab.
    if (!tabs)
        return data.colours().ButtonText;
    return current ? tabs->MouseOverColour2 : tabs->NormalColour2;
}

QRect closeBox(const QRect &tab)
{
    // The points are inclusive, so the box is 7×7: for a tab whose right edge is 100 and top is 0,
    // it spans x 92 to 98 and y 2 to 8.
    return QRect(QPoint(tab.right() - 8, tab.top() + 2), QPoint(tab.right() - 2, tab.top() + 8));
}

void drawCloseBox(QPainter &p, const QRect &tab, const QColor &colour)
{
    const QRect box = closeBox(tab);
    // Saving and restoring keeps the caller's pen, brush and render hints unchanged.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(colour);
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel because a pen-drawn rectangle covers one pixel more
    // than its size; this keeps the outline inside `box`.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
    p.restore();
}

} // namespace SkinTabs

QEvent::Type SkinTabCloseEvent::eventType()
{
    // The type is registered on the first call only; every later call returns that same value.
    static const auto registered = QEvent::Type(QEvent::registerEventType());
    return registered;
}
