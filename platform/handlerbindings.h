#pragma once

#include <QList>
#include <QObject>

// The connections a window makes from its form's controls to its own
// handlers, undone once the window's destructor has run, before its base
// class deletes the controls: a control that signals as it goes (a text edit
// whose highlighter lets go of its document) must not reach a handler of a
// window that is no longer whole. A window keeps it as a member:
// m_bindings << connect(control, &Control::signal, this, &Window::handler);
class HandlerBindings
{
public:
    HandlerBindings() = default;
    HandlerBindings(const HandlerBindings &) = delete;
    HandlerBindings &operator=(const HandlerBindings &) = delete;
    ~HandlerBindings()
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
    }

    HandlerBindings &operator<<(const QMetaObject::Connection &connection)
    {
        m_connections << connection;
        return *this;
    }

private:
    QList<QMetaObject::Connection> m_connections;
};
