#include "controls/statuspanel.h"

#include <QEvent>
#include <QLayout>

StatusPanel::StatusPanel(int minimumWidth, QWidget *parent) : QLabel(parent), m_minimumWidth(minimumWidth)
{
    // Never read as rich text: a panel may show a text that came from a file.
    setTextFormat(Qt::PlainText);
    setMinimumWidth(minimumWidth);
}

void StatusPanel::showText(const QString &text)
{
    if (text == this->text())
        return;
    // A layout still to come shows as the bar's layout without a geometry;
    // until it has run, the panel's size may be that of an older text.
    const QLayout *bar = parentWidget() ? parentWidget()->layout() : nullptr;
    const bool laidOut = isVisible() && bar && bar->geometry().isValid();
    setText(text);
    if (m_held) {
        if (neededWidth() != width())
            release();
    } else if (laidOut && neededWidth() == width()) {
        // A fixed size keeps the bar's layout out of the next changes of text.
        setFixedSize(size());
        m_held = true;
    }
}

void StatusPanel::changeEvent(QEvent *e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange || e->type() == QEvent::ContentsRectChange)
        release();
}

int StatusPanel::neededWidth() const
{
    return qMax(m_minimumWidth, sizeHint().width());
}

void StatusPanel::release()
{
    if (!m_held)
        return;
    m_held = false;
    setMinimumSize(m_minimumWidth, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}
