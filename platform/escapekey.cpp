#include "platform/escapekey.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

class RepeatDropper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() != Qt::Key_Escape || !key->isAutoRepeat())
                return false;
            // Accepting the override keeps the repeat from any shortcut; the
            // press that follows is dropped here too.
            key->accept();
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void EscapeKey::onePerPress()
{
    static RepeatDropper *dropper = nullptr;
    if (dropper || !QCoreApplication::instance())
        return;
    dropper = new RepeatDropper(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(dropper);
}
