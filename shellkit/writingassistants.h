#pragma once

#include <QObject>
#include <QString>

#include <functional>

class SpellingAssistant;
class TypographicAssistant;

// The board's two writing assistants, each created at its first use. What
// they say goes to showMessage (the status bar's first panel), and their
// beeps to the desktop.
class WritingAssistants : public QObject
{
    Q_OBJECT
public:
    WritingAssistants(QObject *parent, std::function<void(const QString &)> showMessage);

    TypographicAssistant *typographic();
    SpellingAssistant *spelling();

private:
    std::function<void(const QString &)> m_showMessage;
    TypographicAssistant *m_typographic = nullptr;
    SpellingAssistant *m_spelling = nullptr;
};
