#pragma once

#include <QStyle>

class QEvent;
class SkinStyle;

// What the skin style hands to the painters of tabs, track bars, up-downs,
// progress bars, edits, combo boxes, date edits, scroll bars and headers.
// Each answers false when it leaves the element to the base style (another
// kind of control, its painting switched off, or a skin without the images).
namespace SkinControlPainters {

// A control was attached to the skin or given back: what it measured once is measured again.
void attached(QWidget *widget);

bool drawPrimitive(const SkinStyle &style, QStyle::PrimitiveElement element, const QStyleOption *option,
                   QPainter *painter, const QWidget *widget);
bool drawControl(const SkinStyle &style, QStyle::ControlElement element, const QStyleOption *option, QPainter *painter,
                 const QWidget *widget);
bool drawComplexControl(const SkinStyle &style, QStyle::ComplexControl control, const QStyleOptionComplex *option,
                        QPainter *painter, const QWidget *widget);
bool subControlRect(const SkinStyle &style, QStyle::ComplexControl control, const QStyleOptionComplex *option,
                    QStyle::SubControl part, const QWidget *widget, QRect &rect);
bool hitTest(const SkinStyle &style, QStyle::ComplexControl control, const QStyleOptionComplex *option,
             const QPoint &at, const QWidget *widget, QStyle::SubControl &part);
bool pixelMetric(const SkinStyle &style, QStyle::PixelMetric metric, const QStyleOption *option, const QWidget *widget,
                 int &value);

// A click on a tab's close box of a page control tagged for them: true when
// the click was the close box's (the page is then gone unless the window
// kept it, see SkinTabCloseEvent).
bool closeBoxClick(const SkinStyle &style, QWidget *tabBar, QEvent *event);

} // namespace SkinControlPainters
