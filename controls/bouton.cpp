/*
 * Each button lets its base class handle the mouse entering or leaving first, then emits mouseover
 * or mouseOut for it.
 */
#include "controls/bouton.h"

void TSpeedBouton::enterEvent(QEnterEvent *event)
{
    QToolButton::enterEvent(event);
    emit mouseover();
}

void TSpeedBouton::leaveEvent(QEvent *event)
{
    QToolButton::leaveEvent(event);
    emit mouseOut();
}

void TBouton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    emit mouseover();
}

void TBouton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    emit mouseOut();
}
