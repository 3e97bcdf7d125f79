/*
 * Creates the typographic and spelling assistants on first request, each as a child of this
 * object, and routes their status messages to the showMessage callback given at construction and
 * their beep requests to the desktop's asterisk beep.
 */
#include "shellkit/writingassistants.h"

#include "platform/desktop.h"
#include "shellkit/spellingassistant.h"
#include "shellkit/typographicassistant.h"

WritingAssistants::WritingAssistants(QObject *parent, std::function<void(const QString &)> showMessage)
    : QObject(parent), m_showMessage(std::move(showMessage))
{
}

TypographicAssistant *WritingAssistants::typographic()
{
    // The connections are made only at creation, so later calls return the same assistant without
    // adding its handlers again.
    if (!m_typographic) {
        m_typographic = new TypographicAssistant(this);
        connect(m_typographic, &TypographicAssistant::statusMessage, this,
                [this](const QString &text) { m_showMessage(text); });
        connect(m_typographic, &TypographicAssistant::beepRequested, this,
                [] { Desktop::beep(Desktop::Beep::Asterisk); });
    }
    return m_typographic;
}

SpellingAssistant *WritingAssistants::spelling()
{
    if (!m_spelling) {
        m_spelling = new SpellingAssistant(this);
        connect(m_spelling, &SpellingAssistant::statusMessage, this,
                [this](const QString &text) { m_showMessage(text); });
        connect(m_spelling, &SpellingAssistant::beepRequested, this, [] { Desktop::beep(Desktop::Beep::Asterisk); });
    }
    return m_spelling;
}
