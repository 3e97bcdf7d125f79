#pragma once

#include <QColor>
#include <QEvent>
#include <QRect>

class QPainter;
class TSkinData;

// Tabs and their page frame drawn from the skin's "Tabs" element (five
// frames: 1 for a tab, 2 for the current one), its "Border" image or the
// "Tab.Pane" element, turned to the side the tabs sit on.
namespace SkinTabs {

enum class Side { Top, Bottom, Left, Right };

// False when the skin has no tab image.
bool drawTab(const TSkinData &data, const QRect &rect, Side side, bool current, QPainter &p);
// The page frame; false when the skin has neither image for it.
bool drawPane(const TSkinData &data, const QRect &rect, Side side, QPainter &p);
// A tab's caption colour: "MouseOverColour2" for the current tab, "NormalColour2" for the others.
QColor textColour(const TSkinData &data, bool current);

// The close box of a tab (a page control tagged for them): a small square
// near the tab's top right corner, crossed by its diagonals.
QRect closeBox(const QRect &tab);
void drawCloseBox(QPainter &p, const QRect &tab, const QColor &colour);

} // namespace SkinTabs

class QWidget;

// Sent to the window of a page control whose tab's close box was clicked,
// before the page goes; the window keeps the page by setting `keep`.
class SkinTabCloseEvent : public QEvent
{
public:
    SkinTabCloseEvent(QWidget *tabs, int index) : QEvent(eventType()), m_tabs(tabs), m_index(index) {}
    static QEvent::Type eventType();

    QWidget *tabs() const { return m_tabs; }
    int index() const { return m_index; }
    bool keep = false;

private:
    QWidget *m_tabs;
    int m_index;
};
