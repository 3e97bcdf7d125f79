#include "markup/hyperlienbutton.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

constexpr int TextMargin = 8;

} // namespace

THyperlienButton::THyperlienButton(QWidget *parent) : TSpeedBouton(parent)
{
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
}

QSize THyperlienButton::sizeHint() const
{
    return {320, 100};
}

void THyperlienButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The frame comes from the style; the text is ours, as the style would
    // put it on one line. The caption's padding blanks only shaped its
    // wrapping on the old fixed-width buttons, so they are not drawn.
    const QString caption = option.text.simplified();
    option.text.clear();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin),
                     Qt::AlignCenter | Qt::TextWordWrap, caption);
}
