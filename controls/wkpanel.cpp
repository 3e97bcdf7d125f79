/*
 * Paints a panel from the outside in: an optional single border, then the outer bevel, a
 * BorderWidth ring in the control's colour, the inner bevel, the themed background and the aligned
 * caption. Frame3D shrinks the rectangle it is given, so each layer lands inside the one before
 * it. Each setter repaints only when its value changes. TWkCustomPanel adds an OnPaint signal
 * after the stock painting.
 */
#include "controls/wkpanel.h"

#include "controls/wkutils.h"

#include <QPaintEvent>
#include <QPainter>

// Draws width one-pixel rings and shrinks rect by one on every side after each. It stops early
// once rect is empty: a 10 x 10 rect with width 2 gets rings at 10 x 10 and 8 x 8, leaving 6 x 6.
void Frame3D(QPainter &canvas, QRect &rect, const QColor &topColor, const QColor &bottomColor, int width)
{
    canvas.save();
    // Antialiasing is off so the lines stay on whole pixels.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < width && rect.width() > 0 && rect.height() > 0; ++i) {
        const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
        // Top and left take topColor, right and bottom take bottomColor; swapping the two turns
        // raised into lowered.
        canvas.setPen(topColor);
        canvas.drawLine(l, b, l, t);
        canvas.drawLine(l, t, r, t);
        canvas.setPen(bottomColor);
        canvas.drawLine(r, t, r, b);
        canvas.drawLine(r, b, l, b);
        rect.adjust(1, 1, -1, -1);
    }
    canvas.restore();
}

TWkExCustomPanel::TWkExCustomPanel(QWidget *parent) : TWkExWinControl(parent)
{
    resize(185, 41);
}

void TWkExCustomPanel::changed()
{
    update();
}

void TWkExCustomPanel::setAlignment(TAlignment value)
{
    if (value != m_alignment) {
        m_alignment = value;
        changed();
    }
}

void TWkExCustomPanel::setBevelInner(TBevelCut value)
{
    if (value != m_bevelInner) {
        m_bevelInner = value;
        changed();
    }
}

void TWkExCustomPanel::setBevelOuter(TBevelCut value)
{
    if (value != m_bevelOuter) {
        m_bevelOuter = value;
        changed();
    }
}

void TWkExCustomPanel::setBevelWidth(int value)
{
    // The bevel is at least one pixel wide; the border can be zero.
    value = qMax(1, value);
    if (value != m_bevelWidth) {
        m_bevelWidth = value;
        changed();
    }
}

void TWkExCustomPanel::setBorderWidth(int value)
{
    value = qMax(0, value);
    if (value != m_borderWidth) {
        m_borderWidth = value;
        changed();
    }
}

void TWkExCustomPanel::setBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        changed();
    }
}

QRect TWkExCustomPanel::ClientRect() const
{
    if (m_borderStyle == bsNone)
        return rect();
    // The inset matches the rings Paint draws for the single border: two in 3-D, one when flat.
    const int frame = ctl3D() ? 2 : 1;
    return rect().adjusted(frame, frame, -frame, -frame);
}

void TWkExCustomPanel::Paint(QPainter &canvas)
{
    const QPalette &pal = palette();
    if (m_borderStyle == bsSingle) {
        QRect frame = rect();
        if (ctl3D()) {
            Frame3D(canvas, frame, pal.color(QPalette::Dark), pal.color(QPalette::Light), 1);
            Frame3D(canvas, frame, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight), 1);
        } else {
            Frame3D(canvas, frame, pal.color(QPalette::WindowText), pal.color(QPalette::WindowText), 1);
        }
    }
    // Starts inside the border; each bevel and ring moves it inward.
    QRect area = ClientRect();
    const auto bevel = [&](TBevelCut cut) {
        if (cut == bvNone)
            return;
        // bvSpace takes room in the control's colour without showing an edge.
        if (cut == bvSpace) {
            Frame3D(canvas, area, color(), color(), m_bevelWidth);
            return;
        }
        const QColor light = pal.color(QPalette::Light);
        const QColor shadow = pal.color(QPalette::Dark);
        if (cut == bvLowered)
            Frame3D(canvas, area, shadow, light, m_bevelWidth);
        else
            Frame3D(canvas, area, light, shadow, m_bevelWidth);
    };
    bevel(m_bevelOuter);
    Frame3D(canvas, area, color(), color(), m_borderWidth);
    bevel(m_bevelInner);
    DrawThemedBackground(this, canvas, area, true, color());
    if (!caption().isEmpty()) {
        // Text is single-line and vertically centred; any alignment other than centre or right
        // stays left.
        unsigned flags = Wk::tfSingleLine | Wk::tfVCenter | Wk::tfExpandTabs;
        if (m_alignment == taCenter)
            flags |= Wk::tfCenter;
        else if (m_alignment == taRightJustify)
            flags |= Wk::tfRight;
        canvas.setFont(font());
        canvas.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        Wk::drawText(canvas, caption(), area, flags);
    }
}

void TWkExCustomPanel::paintEvent(QPaintEvent *)
{
    QPainter canvas(this);
    Paint(canvas);
}

TWkCustomPanel::TWkCustomPanel(QWidget *parent) : TWkExCustomPanel(parent)
{
}

void TWkCustomPanel::Paint(QPainter &canvas)
{
    TWkExCustomPanel::Paint(canvas);
    // The handler paints over the finished panel and gets the area inside the border.
    emit OnPaint(this, &canvas, ClientRect());
}
