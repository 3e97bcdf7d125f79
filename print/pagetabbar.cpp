#include "print/pagetabbar.h"

#include <QEvent>
#include <QStyleOptionTab>

#include <cstdlib>

PageTabBar::PageTabBar(QWidget *parent) : QTabBar(parent)
{
}

bool PageTabBar::measuredEachTime(int index) const
{
    const int current = currentIndex();
    return index <= 0 || index >= count() - 1 || std::abs(index - current) <= 1;
}

// Apart from its place among the others, a tab's size comes from its text,
// the font and the style: a tab is measured once, when it first comes, not
// at each layout of the bar.
QSize PageTabBar::tabSizeHint(int index) const
{
    if (m_measuringMinimum || measuredEachTime(index))
        return QTabBar::tabSizeHint(index);
    const QString text = tabText(index);
    auto size = m_sizes.constFind(text);
    if (size == m_sizes.cend())
        size = m_sizes.insert(text, QTabBar::tabSizeHint(index));
    return *size;
}

QSize PageTabBar::minimumTabSizeHint(int index) const
{
    const auto measure = [&] {
        m_measuringMinimum = true;
        const QSize size = QTabBar::minimumTabSizeHint(index);
        m_measuringMinimum = false;
        return size;
    };
    if (measuredEachTime(index))
        return measure();
    const QString text = tabText(index);
    auto size = m_minimumSizes.constFind(text);
    if (size == m_minimumSizes.cend())
        size = m_minimumSizes.insert(text, measure());
    return *size;
}

void PageTabBar::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        m_sizes.clear();
        m_minimumSizes.clear();
        break;
    default:
        break;
    }
    QTabBar::changeEvent(event);
}

void PageTabBar::paintEvent(QPaintEvent *event)
{
    m_painting = true;
    QTabBar::paintEvent(event);
    m_painting = false;
}

// The bar's painting prepares every tab for the style, and then draws only
// those in the part painted: a tab far from it gets its place only, which
// is all the painting looks at before passing it over.
void PageTabBar::initStyleOption(QStyleOptionTab *option, int tabIndex) const
{
    if (m_painting && tabIndex > 0 && tabIndex < count() - 1 && tabIndex != currentIndex()) {
        const QRect rect = tabRect(tabIndex);
        // Well off the edges: the tabs they cut, whose look their
        // indicators take, are prepared in full.
        if (!rect.intersects(this->rect().adjusted(-width(), 0, width(), 0))) {
            option->initFrom(this);
            option->rect = rect;
            option->shape = shape();
            option->text = tabText(tabIndex);
            option->tabIndex = tabIndex;
            if (!isTabEnabled(tabIndex))
                option->state &= ~QStyle::State_Enabled;
            return;
        }
    }
    QTabBar::initStyleOption(option, tabIndex);
}
