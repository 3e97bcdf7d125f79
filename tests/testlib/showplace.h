#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QWidget>

#include <optional>

// Where the first window of class W stands when it receives its show event:
// a window placed from its own showEvent is still elsewhere then, and was
// created there.
template <class W> class ShowPlace : public QObject
{
public:
    ShowPlace() { QCoreApplication::instance()->installEventFilter(this); }
    ~ShowPlace() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::optional<QRect> geometry;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !geometry) {
            if (auto *window = qobject_cast<W *>(watched))
                geometry = window->geometry();
        }
        return false;
    }
};
