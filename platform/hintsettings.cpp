#include "platform/hintsettings.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace {

int g_pause = -1;
int g_hidePause = -1;

// Shows the hint of the control under the mouse at once, while the pause is 0.
class ImmediateHints : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Leave && watched == m_owner) {
            m_owner = nullptr;
        } else if (g_pause == 0 && e->type() == QEvent::Enter && watched->isWidgetType()) {
            // As Qt's own hints do, a control without a hint shows its container's.
            for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget()) {
                if (!w->toolTip().isEmpty()) {
                    // The hint's own window closing sends the control a new
                    // Enter; it is the same visit, not a new one.
                    if (watched != m_owner)
                        QToolTip::showText(QCursor::pos(), w->toolTip(), w, QRect(), g_hidePause);
                    m_owner = watched;
                    break;
                }
                if (w->isWindow())
                    break;
            }
        }
        return false;
    }

private:
    QPointer<QObject> m_owner;
};

void watchOnce()
{
    static ImmediateHints *filter = nullptr;
    if (!filter && qApp) {
        filter = new ImmediateHints(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace

namespace HintSettings {

void setHintPause(int ms)
{
    g_pause = ms;
    watchOnce();
}

int hintPause()
{
    return g_pause;
}

void setHintHidePause(int ms)
{
    g_hidePause = ms;
}

int hintHidePause()
{
    return g_hidePause;
}

void setHintColor(const QColor &color)
{
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, color);
    QToolTip::setPalette(tips);
}

QColor hintColor()
{
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

} // namespace HintSettings
