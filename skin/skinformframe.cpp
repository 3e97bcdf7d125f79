/*
 * Works out and draws a skinned window's frame from the skin's border bitmaps, and turns mouse
 * input on the frame overlay into moves, sizes and caption-button clicks. The border sizes are
 * kept in m_frame, and hitTest, the painting and the window's shape all read them; hitTest sorts a
 * point into client, caption, button, or one of the sizing sides and corners. TSkinFrame only
 * forwards its paint and mouse events to the form. A left press on the caption or a sizing border
 * records the start in startTracking, each move recomputes the geometry in trackTo, and a left
 * release ends it. A pressed caption button is held in m_pressed until the release decides whether
 * its action runs.
 */
#include "skinform.h"

#include "skindata.h"
#include "skindraw.h"
#include "skinelements.h"
#include "skinformparts.h"

#include <QMouseEvent>
#include <QPainter>

// The frame's geometry: border sizes, the window's shape, where a point lies,
// the borders' painting, and moving or sizing the window by its frame.

namespace {

// Within this distance of a corner a border drag sizes both ways.
constexpr int CornerGrip = 12;
// A click in the top pixels of the caption sizes the window instead of moving it.
constexpr int TopGrip = 3;

} // namespace

namespace SkinFrameParts {

// The number of frames in an object's bitmap strip, at least 1 so that it can be used as a
// divisor; a null object or a Frame of 0 or less counts as one.
int frameCount(const TDataSkinObject *o)
{
    return o ? qMax(1, o->Frame) : 1;
}

// The thickness of a border: one frame of its strip, across the side.
int borderSize(const TDataSkinBorder *b, bool framesStacked)
{
    // A missing border, or one without a bitmap, takes no room. Stacked frames lie one above
    // another, so the height is divided; otherwise the width is. Example: a 30-pixel-high stacked
    // strip with Frame 2 gives 15.
    if (!b || b->Bitmap.isNull())
        return 0;
    return framesStacked ? b->Bitmap.height() / frameCount(b) : b->Bitmap.width() / frameCount(b);
}

// The left and right strips hold their frames side by side, so their thickness comes from the
// width. The caption and bottom strips hold their frames stacked, so theirs comes from the height.
QMargins frameOf(const TSkinContent &c)
{
    return QMargins(borderSize(c.Left.get(), false), borderSize(c.Top.get(), true), borderSize(c.Right.get(), false),
                    borderSize(c.Bottom.get(), true));
}

} // namespace SkinFrameParts

using namespace SkinFrameParts;

// Before a frame is applied, the whole window is client. Buttons come first, then the caption
// band, then the borders. Sizing hits are given only when the frame is sizeable, the window is
// shown normal and isSizeable holds; otherwise the side and bottom borders also count as client.
TSkinForm::Hit TSkinForm::hitTest(const QPoint &pos) const
{
    if (!m_window || !m_frameApplied)
        return HitClient;
    if (buttonAt(pos) >= 0)
        return HitButton;
    const QRect r = m_window->rect();
    const bool sizes = m_borderKind == SizeableFrame && showState() == ShownNormal && isSizeable();
    // While sizing is possible, left and right reach at least CornerGrip pixels in, so even a thin
    // border has a corner. With a 4-pixel left border, any x up to 11 counts as left.
    const bool left = pos.x() < qMax(m_frame.left(), sizes ? CornerGrip : 0);
    const bool right = pos.x() >= r.width() - qMax(m_frame.right(), sizes ? CornerGrip : 0);
    if (pos.y() < m_frame.top()) {
        // Only the top TopGrip rows of the caption size the window; the rest of the caption drags
        // it. Example: in a sizeable window, y=2 with x=5 gives HitTopLeft, and y=3 gives
        // HitCaption.
        if (sizes && pos.y() < TopGrip)
            return left ? HitTopLeft : right ? HitTopRight : HitTop;
        return HitCaption;
    }
    const bool inLeft = pos.x() < m_frame.left();
    const bool inRight = pos.x() >= r.width() - m_frame.right();
    const bool inBottom = pos.y() >= r.height() - m_frame.bottom();
    if (!inLeft && !inRight && !inBottom)
        return HitClient;
    if (!sizes)
        return HitClient;
    // low means within CornerGrip of the bottom edge, so the lower end of a side border sizes
    // diagonally.
    const bool low = pos.y() >= r.height() - CornerGrip;
    // The bottom border uses the widened left and right grips, so its corners also reach
    // CornerGrip pixels along the bottom.
    if (inBottom)
        return left ? HitBottomLeft : right ? HitBottomRight : HitBottom;
    if (inLeft)
        return low ? HitBottomLeft : HitLeft;
    return low ? HitBottomRight : HitRight;
}

void TSkinForm::drawBorder(QPainter &p, const TDataSkinBorder *side, const QRect &rect, bool framesStacked) const
{
    if (!side || side->Bitmap.isNull() || rect.isEmpty())
        return;
    const int frames = frameCount(side);
    // Frame 1 is drawn for an active window or a single-frame strip, and frame 2 for an inactive
    // window.
    const int index = (m_active || frames == 1) ? 1 : 2;
    // Stretch 1 stretches the centre; anything else tiles it.
    const QImage img =
        BuildNineSlice(rect.size(), side->Bitmap, side->margins, framesStacked, side->Tile != 1, frames, index);
    p.drawImage(rect.topLeft(), img);
}

// A minimised window gets only the caption. The bottom border is drawn between the side borders,
// so the sides keep the full height, including the corners. The caption is painted last, by
// PaintCaption.
void TSkinForm::PaintFrame(QPainter &p)
{
    if (!m_window || !m_data || !m_frameApplied)
        return;
    const TSkinContent &c = m_data->content();
    const int w = m_window->width();
    const int h = m_window->height();
    if (showState() != ShownMinimized) {
        drawBorder(p, c.Left.get(), QRect(0, 0, m_frame.left(), h), false);
        drawBorder(p, c.Right.get(), QRect(w - m_frame.right(), 0, m_frame.right(), h), false);
        drawBorder(p, c.Bottom.get(),
                   QRect(m_frame.left(), h - m_frame.bottom(), w - m_frame.left() - m_frame.right(), m_frame.bottom()),
                   true);
    }
    PaintCaption(p);
}

// The visible shape is the client rectangle plus, for each border, the region RegionFromColorKey
// derives from that border's frame-1 image at its place. A border with no bitmap or no size adds
// its whole rectangle. Without an applied frame, with NoCaption, or without skin data, the shape
// is the whole rectangle.
QRegion TSkinForm::windowRegion() const
{
    if (!m_window)
        return QRegion();
    const QRect all = m_window->rect();
    if (!m_frameApplied || m_borderKind == NoCaption || !m_data)
        return QRegion(all);
    const TSkinContent &c = m_data->content();
    const int w = all.width();
    const int h = all.height();
    const QRect inner = all.marginsRemoved(m_frame);
    QRegion region(inner);
    auto side = [&](const TDataSkinBorder *b, const QRect &r, bool stacked) {
        if (!b || b->Bitmap.isNull() || r.isEmpty()) {
            region += r;
            return;
        }
        // Frame 1 is always used here, so the shape stays the same whether the window is active or
        // not.
        const QImage img = BuildNineSlice(r.size(), b->Bitmap, b->margins, stacked, b->Tile != 1, frameCount(b), 1);
        region += RegionFromColorKey(img, r.x(), r.y(), 1, 1, 1);
    };
    side(c.Top.get(), QRect(0, 0, w, m_frame.top()), true);
    side(c.Left.get(), QRect(0, 0, m_frame.left(), h), false);
    side(c.Right.get(), QRect(w - m_frame.right(), 0, m_frame.right(), h), false);
    side(c.Bottom.get(),
         QRect(m_frame.left(), h - m_frame.bottom(), w - m_frame.left() - m_frame.right(), m_frame.bottom()), true);
    return region;
}

// When the shape is the whole rectangle, the mask is cleared only if m_savedMask is empty;
// otherwise the current mask is left as it is. Any smaller shape becomes the window's mask.
void TSkinForm::updateShape()
{
    if (!m_frameApplied || !m_window || !m_overlay)
        return;
    const QRect all = m_window->rect();
    const QRegion region = windowRegion();
    if (region == QRegion(all)) {
        if (m_savedMask.isEmpty())
            m_window->clearMask();
    } else {
        m_window->setMask(region);
    }
    // The overlay is masked to the frame ring, less any cut-away parts, so clicks in the client
    // area go past it to the window's own widgets.
    m_overlay->setMask((QRegion(all) - QRegion(all.marginsRemoved(m_frame))) & region);
}

// Records what is dragged, the pointer and the window's geometry at the start. trackTo measures
// every move from these values, so rounding does not add up over many moves.
void TSkinForm::startTracking(Hit hit, const QPoint &globalPos)
{
    m_tracking = hit;
    m_trackStart = globalPos;
    m_trackGeometry = m_window->geometry();
}

void TSkinForm::trackTo(const QPoint &globalPos)
{
    QWidget *w = m_window;
    const QPoint d = globalPos - m_trackStart;
    QRect g = m_trackGeometry;
    if (m_tracking == HitCaption) {
        // pos includes the window manager's frame while geometry does not. Moving by the
        // difference from the current geometry puts the client's top-left at the start position
        // plus the pointer's offset.
        w->move(w->pos() + (g.topLeft() + d - w->geometry().topLeft()));
        return;
    }
    const QSize min = w->minimumSize();
    const QSize max = w->maximumSize();
    auto width = [&](int v) { return qBound(min.width(), v, max.width()); };
    auto height = [&](int v) { return qBound(min.height(), v, max.height()); };
    const Hit h = m_tracking;
    if (h == HitLeft || h == HitTopLeft || h == HitBottomLeft)
        g.setLeft(g.right() + 1 - width(g.width() - d.x()));
    if (h == HitRight || h == HitTopRight || h == HitBottomRight)
        g.setWidth(width(g.width() + d.x()));
    if (h == HitTop || h == HitTopLeft || h == HitTopRight)
        g.setTop(g.bottom() + 1 - height(g.height() - d.y()));
    if (h == HitBottom || h == HitBottomLeft || h == HitBottomRight)
        g.setHeight(height(g.height() + d.y()));
    w->setGeometry(g);
}

void TSkinForm::framePress(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    if (m_tracking != HitClient) {
        // The click that ends a move or size begun from the system menu.
        m_tracking = HitClient;
        m_overlay->releaseMouse();
        return;
    }
    const Hit hit = hitTest(pos);
    // The right button only opens the system menu, and only from the caption or a button.
    if (e->button() == Qt::RightButton) {
        if (hit == HitCaption || hit == HitButton)
            showSystemMenu(global);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    if (hit == HitButton) {
        // An inactive window is activated first. The pressed button acts only on release, in
        // frameRelease.
        if (!m_active)
            m_window->activateWindow();
        m_pressed = buttonAt(pos);
        m_hover = -1;
        setHover(m_pressed);
        return;
    }
    // A drag of the caption or a border moves or sizes the window from here
    // until the button is released, however soon. Handed to the window
    // manager instead, a release that comes before the manager takes the
    // pointer (a quick click, a touchpad tap) is lost to it, and the window
    // follows the pointer with no button held until the next click.
    if (hit == HitCaption) {
        // A maximised window stays where it is.
        if (showState() != ShownMaximized)
            startTracking(hit, global);
        return;
    }
    // Borders that cannot size come back from hitTest as HitClient and start nothing.
    if (hit != HitClient)
        startTracking(hit, global);
}

void TSkinForm::frameMove(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    // While tracking, each move only moves or sizes the window; hover and cursor are left alone.
    if (m_tracking != HitClient) {
        trackTo(e->globalPosition().toPoint());
        return;
    }
    if (m_pressed >= 0) {
        // A pressed button shows pressed only while the pointer is on it.
        const bool on = buttonAt(pos) == m_pressed;
        m_buttons[size_t(m_pressed)].state = on ? TWinSysButton::Pressed : TWinSysButton::Normal;
        m_hover = on ? m_pressed : -1;
        // Only the caption band, m_frame.top pixels high, is repainted.
        m_overlay->update(0, 0, m_overlay->width(), m_frame.top());
        return;
    }
    // Hover is shown only on an active window.
    if (m_active)
        setHover(buttonAt(pos));
    // Caption, button and client hits keep the plain arrow; only the sizing hits change the
    // cursor.
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (hitTest(pos)) {
    case HitLeft:
    case HitRight:
        shape = Qt::SizeHorCursor;
        break;
    case HitTop:
    case HitBottom:
        shape = Qt::SizeVerCursor;
        break;
    case HitTopLeft:
    case HitBottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case HitTopRight:
    case HitBottomLeft:
        shape = Qt::SizeBDiagCursor;
        break;
    default:
        break;
    }
    m_overlay->setCursor(shape);
}

void TSkinForm::frameRelease(QMouseEvent *e)
{
    // A left release ends a move or size and releases the overlay's mouse grab.
    if (m_tracking != HitClient && e->button() == Qt::LeftButton) {
        m_tracking = HitClient;
        if (m_overlay)
            m_overlay->releaseMouse();
        return;
    }
    if (m_pressed < 0 || e->button() != Qt::LeftButton)
        return;
    const int index = m_pressed;
    m_pressed = -1;
    const QPoint pos = e->position().toPoint();
    TWinSysButton &b = m_buttons[size_t(index)];
    // Released away from the button it was pressed on: the press is cancelled and the button is
    // drawn normal again.
    if (buttonAt(pos) != index) {
        b.state = TWinSysButton::Normal;
        m_hover = -1;
        m_overlay->update();
        return;
    }
    // Released on the button: it shows hot under the pointer, then its action runs. An action that
    // opens the system menu opens it one pixel below and to the right of the pointer.
    b.state = TWinSysButton::Hot;
    m_hover = index;
    m_overlay->update();
    const int action = b.data->Action;
    if (SysButtonAction::opensSystemMenu(action))
        showSystemMenu(e->globalPosition().toPoint() + QPoint(1, 1));
    else
        carryOutAction(action);
}

void TSkinForm::frameDoubleClick(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const int index = buttonAt(pos);
    if (index >= 0) {
        const int action = m_buttons[size_t(index)].data->Action;
        // A double-click on a button whose action shows the window icon closes the window; any
        // open system menu is closed first.
        if (SysButtonAction::showsWindowIcon(action)) {
            if (m_sysMenu)
                m_sysMenu->close();
            // Queued, so the command runs after this mouse event has been fully handled, not
            // inside the overlay's handler.
            QMetaObject::invokeMethod(
                this, [this] { sysCommand(ScClose); }, Qt::QueuedConnection);
        }
        return;
    }
    // On the caption, a double-click restores a maximised window, or maximises the window when it
    // has a maximise box. Anywhere else it does nothing.
    if (hitTest(pos) != HitCaption)
        return;
    if (showState() == ShownMaximized)
        QMetaObject::invokeMethod(
            this, [this] { sysCommand(ScRestore); }, Qt::QueuedConnection);
    else if (hasMaximizeBox())
        QMetaObject::invokeMethod(
            this, [this] { sysCommand(ScMaximize); }, Qt::QueuedConnection);
}

void TSkinForm::frameLeave()
{
    // While a button is held, the hover is kept, so frameMove can still show the button pressed or
    // normal on return.
    if (m_pressed < 0)
        setHover(-1);
}

TSkinFrame::TSkinFrame(TSkinForm *form, QWidget *window) : QWidget(window), m_form(form)
{
    setObjectName(QStringLiteral("SkinFrame"));
    // Mouse tracking delivers moves with no button held, which frameMove needs for hover and
    // cursor shapes. WA_NoSystemBackground leaves the background unfilled, so the window shows
    // where the frame paints nothing.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TSkinFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    m_form->PaintFrame(p);
}

void TSkinFrame::mousePressEvent(QMouseEvent *e)
{
    m_form->framePress(e);
}

void TSkinFrame::mouseMoveEvent(QMouseEvent *e)
{
    m_form->frameMove(e);
}

void TSkinFrame::mouseReleaseEvent(QMouseEvent *e)
{
    m_form->frameRelease(e);
}

void TSkinFrame::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_form->frameDoubleClick(e);
}

void TSkinFrame::leaveEvent(QEvent *)
{
    m_form->frameLeave();
}
