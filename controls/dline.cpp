/*
 * Paints the etched rule and turns its mouse events into signals. A left press arms a click, and
 * the matching release emits clicked only if it falls inside the control. The direction and rail
 * style setters repaint only when the value actually differs.
 */
#include "controls/dline.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor etchColor(0x80, 0x80, 0x80);
const QColor railColor(0xFF, 0xFF, 0xFF);

// Where the white line lies from the grey one; none for stNone.
int railOffset(TDLine::TDLineRailStyle style)
{
    switch (style) {
    case TDLine::stSunken:
        return 1;
    case TDLine::stSunkenPlus:
        return 2;
    case TDLine::stRaised:
        return -1;
    case TDLine::stRaisedPlus:
        return -2;
    case TDLine::stNone:
        break;
    }
    return 0;
}
} // namespace

TDLine::TDLine(QWidget *parent) : QWidget(parent)
{
    // Tracking lets mouseMove fire while no button is held.
    setMouseTracking(true);
    resize(200, 50);
}

void TDLine::setDirection(TDLineDirection direction)
{
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
}

void TDLine::setRailStyle(TDLineRailStyle style)
{
    if (style == m_railStyle)
        return;
    m_railStyle = style;
    update();
}

void TDLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int penWidth = 1;
    const int offset = railOffset(m_railStyle);
    if (m_direction == drHoriz) {
        // With a one-pixel pen the grey line sits on the upper of the two middle rows: a height of
        // 50 gives row 24.
        const int y = (height() - penWidth) / 2;
        painter.setPen(etchColor);
        painter.drawLine(0, y, width() - 1, y);
        if (offset != 0) {
            painter.setPen(railColor);
            painter.drawLine(0, y + offset, width() - 1, y + offset);
        }
    } else {
        const int x = (width() - penWidth) / 2;
        painter.setPen(etchColor);
        painter.drawLine(x, 0, x, height() - 1);
        if (offset != 0) {
            painter.setPen(railColor);
            painter.drawLine(x + offset, 0, x + offset, height() - 1);
        }
    }
}

void TDLine::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TDLine::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TDLine::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), pos);
    // The click is disarmed even when the release falls outside, so a later release cannot click.
    if (event->button() == Qt::LeftButton && m_clickArmed) {
        m_clickArmed = false;
        if (rect().contains(pos))
            emit clicked();
    }
}
