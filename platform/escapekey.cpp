#include "platform/escapekey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

class RepeatDropper : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape)
            return false;
        if (type == QEvent::KeyRelease) {
            if (key->isAutoRepeat())
                return true;
            m_releasedAt = key->timestamp();
            return false;
        }
        if (!isRepeat(key))
            return false;
        // Accepting the override keeps the repeat from any shortcut; the
        // press that follows is dropped here too.
        key->accept();
        return true;
    }

private:
    // X sends each repeat as a release and a press of one time stamp. The
    // toolkit marks them by looking for the press when the release comes, and
    // takes them for a real release and press when the press is not there yet:
    // the same time stamp still tells them. No one releases and presses a key
    // within one millisecond; events made without a time (0) are not told so.
    bool isRepeat(const QKeyEvent *key) const
    {
        return key->isAutoRepeat() || (key->timestamp() != 0 && key->timestamp() == m_releasedAt);
    }

    quint64 m_releasedAt = 0;
};

} // namespace

void EscapeKey::onePerPress()
{
    // Gone with the application that owns it: a later one gets its own.
    static QPointer<RepeatDropper> dropper;
    if (dropper || !QCoreApplication::instance())
        return;
    dropper = new RepeatDropper(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(dropper);
}
