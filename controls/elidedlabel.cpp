/*
 * Draws the label's text elided in its middle to fit the room. The minimum width is kept down to
 * one ellipsis, so a long text never widens the window.
 */
#include "controls/elidedlabel.h"

#include <QPainter>
#include <QStyle>

QSize ElidedLabel::minimumSizeHint() const
{
    // Room for the ellipsis alone: the rest of the text gives way.
    QSize size = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    size.setWidth(fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right() +
                  2 * margin());
    return size;
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    // The room inside the frame and margin. The text is cut to its width, with left and right
    // alignment swapped for right-to-left layouts.
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    style()->drawItemText(&painter, room, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}
