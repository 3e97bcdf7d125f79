#pragma once

#include <QString>

#include <stdexcept>

// A recording or printing step that cannot go on (the page store cannot
// write or read its spill file, a page cannot be made). The component that
// drives the step catches it, ends the step and reports the message.
class PrintError : public std::runtime_error
{
public:
    explicit PrintError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};
