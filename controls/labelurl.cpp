#include "controls/labelurl.h"

#include "platform/colorvalue.h"
#include "platform/desktop.h"

#include <QMouseEvent>

TLabelURL::TLabelURL(QWidget *parent)
    : QLabel(parent), m_activeFont(font()), m_activeFontColor(fromColorValue(0xFF0000)), m_savedFont(font())
{
    m_activeFont.setUnderline(true);
    setCursor(Qt::PointingHandCursor);
}

void TLabelURL::takeFont(const QFont &font, const QColor &color)
{
    setFont(font);
    if (color.isValid()) {
        QPalette p = palette();
        p.setColor(QPalette::WindowText, color);
        setPalette(p);
    }
}

bool TLabelURL::event(QEvent *event)
{
    // The font is swapped before the label handles the crossing itself, and
    // the font saved on entering is the one given back on leaving, whatever
    // the form did to the font in between.
    if (event->type() == QEvent::Enter && !m_hovered) {
        m_hovered = true;
        m_savedFont = font();
        m_savedFontColor = palette().color(QPalette::WindowText);
        takeFont(m_activeFont, m_activeFontColor);
    } else if (event->type() == QEvent::Leave && m_hovered) {
        m_hovered = false;
        takeFont(m_savedFont, m_savedFontColor);
    }
    return QLabel::event(event);
}

void TLabelURL::click()
{
    emit clicked();
    if (!parentWidget() || m_url.trimmed().isEmpty())
        return;
    // Only web and mail links reach the desktop: a URL naming a file or a
    // program opens nothing. A failure to open says nothing either.
    const QUrl link = QUrl::fromUserInput(m_url.trimmed());
    if (Desktop::isSafeLinkScheme(link))
        Desktop::openUrl(link);
}

void TLabelURL::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
    QLabel::mousePressEvent(event);
}

void TLabelURL::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_clickArmed) {
        m_clickArmed = false;
        if (rect().contains(event->position().toPoint()))
            click();
    }
}

void TLabelURL::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click opens the link once, with its first click: the second
    // press must not count as a new one (the stock handling would treat it
    // as a press).
    Q_UNUSED(event);
    m_clickArmed = false;
}
