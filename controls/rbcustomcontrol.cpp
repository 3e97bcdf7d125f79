/*
 * Implements the shared behaviour of the painted controls: it turns Qt events into virtual hooks
 * and signals, passes a background colour from parents down to child Rb controls, and keeps the
 * style-manager registration in step. It also runs the hover and press fade. The fade is a
 * QBasicTimer whose ticks call whichever step fadeIn or fadeOut last chose; each step moves the
 * percentages painting reads and stops the timer at its target. Loaded fires once, after the first
 * Polish, so descendants build their faces only once properties are set.
 */
#include "controls/rbcustomcontrol.h"

#include "controls/rbstylemanager.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTimerEvent>

#include <algorithm>

namespace {
const QString aboutText = QStringLiteral("Rb controls");
} // namespace

TRbCustomControl::TRbCustomControl(QWidget *parent) : QWidget(parent)
{
    // Qt does not erase the background before painting, so each descendant's paintEvent must cover
    // every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse moves reach the control without a button held, as the hint
    // handlers of the forms expect.
    setMouseTracking(true);
    // A parentless control starts from its own palette's window colour.
    m_color = parent ? parent->palette().color(QPalette::Window) : palette().color(QPalette::Window);
}

TRbCustomControl::~TRbCustomControl()
{
    m_fadeTimer.stop();
    if (m_styleManager)
        m_styleManager->UnregisterControl(this);
}

void TRbCustomControl::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    TextChanged();
}

void TRbCustomControl::setTextShadow(bool on)
{
    if (on == m_textShadow)
        return;
    m_textShadow = on;
    update();
}

void TRbCustomControl::setRbStyleManager(TRbStyleManager *manager)
{
    if (manager == m_styleManager)
        return;
    // The old manager is released before the new one is recorded, so this path never leaves the
    // control registered with two managers.
    if (m_styleManager)
        m_styleManager->UnregisterControl(this);
    m_styleManager = manager;
    if (manager)
        manager->RegisterControl(this);
}

void TRbCustomControl::styleManagerGone(TRbStyleManager *manager)
{
    if (m_styleManager == manager)
        m_styleManager = nullptr;
}

QString TRbCustomControl::about() const
{
    return aboutText;
}

void TRbCustomControl::setShowCaption(bool on)
{
    if (on == m_showCaption)
        return;
    m_showCaption = on;
    update();
}

void TRbCustomControl::setColor(const QColor &color)
{
    // An explicit colour stops parent tracking, so a later parent change does not overwrite it.
    m_parentColor = false;
    applyColor(color);
}

void TRbCustomControl::setParentColor(bool on)
{
    if (on == m_parentColor)
        return;
    m_parentColor = on;
    adoptParentColor();
}

QColor TRbCustomControl::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TRbCustomControl::setFontColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::Text, color);
    setPalette(pal);
    update();
}

void TRbCustomControl::applyColor(const QColor &color)
{
    // Equal colours stop here, which also ends the cascade: children whose colour already matches
    // do not repaint or notify their own children.
    if (color == m_color)
        return;
    m_color = color;
    // Plain child widgets (labels, check boxes) show the control's colour
    // behind them, as they would on a stock panel.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    ColorChanged();
    // Only direct Rb children are reached; each recurses through its own applyColor, and children
    // with ParentColor off ignore the call.
    for (QObject *child : children()) {
        if (auto *control = qobject_cast<TRbCustomControl *>(child))
            control->adoptParentColor();
    }
}

void TRbCustomControl::adoptParentColor()
{
    if (!m_parentColor)
        return;
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const auto *rbParent = qobject_cast<const TRbCustomControl *>(parent);
    // An Rb parent gives its Color property; any other widget gives the colour of its background
    // role.
    applyColor(rbParent ? rbParent->color() : parent->palette().color(parent->backgroundRole()));
    ParentColorChanged();
}

void TRbCustomControl::setStateFlag(StateFlag flag, bool on)
{
    if (on)
        m_state |= flag;
    else
        m_state &= ~flag;
}

void TRbCustomControl::LeftButtonDown()
{
    // Takes focus on a left press only when the policy accepts clicks and the control can receive
    // it.
    if (!hasFocus() && isEnabled() && isVisible() && (focusPolicy() & Qt::ClickFocus))
        setFocus(Qt::MouseFocusReason);
}

void TRbCustomControl::MouseEnter()
{
    emit mouseEntered();
}

void TRbCustomControl::MouseLeave()
{
    emit mouseLeft();
}

void TRbCustomControl::StartFadeTimer()
{
    m_fadeTimer.stop();
    // Restarting applies the current fade speed, for example a tick every 40 ms at fsSlow.
    m_fadeTimer.start(RbDrawCore::fadeInterval(m_fadeSpeed), this);
}

void TRbCustomControl::FadeInStep()
{
    // Held down with the mouse over, the press face grows 25 points a tick: 0, 25, 50, 75, 100
    // takes four ticks. Otherwise the press face fades and the hover face grows 10 points a tick,
    // reaching 100 from 0 after ten ticks, 400 ms at fsSlow.
    if (isPressed() && isMouseOver()) {
        m_clickedPercent += 25;
        if (m_clickedPercent >= 100) {
            m_clickedPercent = 100;
            m_fadeTimer.stop();
        }
    } else {
        if (m_clickedPercent > 0)
            m_clickedPercent = std::max(m_clickedPercent - 25, 0);
        if (m_hoverPercent < 100)
            m_hoverPercent = std::min(m_hoverPercent + 10, 100);
        if (m_clickedPercent <= 0 && m_hoverPercent >= 100)
            m_fadeTimer.stop();
    }
    update();
}

void TRbCustomControl::FadeOutStep()
{
    if (m_clickedPercent > 0)
        m_clickedPercent = std::max(m_clickedPercent - 25, 0);
    if (m_hoverPercent > 0)
        m_hoverPercent = std::max(m_hoverPercent - 10, 0);
    // The timer stops only once both have reached zero; the values are then pinned there.
    if (m_clickedPercent <= 0 && m_hoverPercent <= 0) {
        m_clickedPercent = 0;
        m_hoverPercent = 0;
        m_fadeTimer.stop();
    }
    update();
}

bool TRbCustomControl::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    // A new parent or a palette change brings the parent's colour again when ParentColor is on.
    if (type == QEvent::ParentChange || type == QEvent::PaletteChange)
        adoptParentColor();
    const bool result = QWidget::event(event);
    // Loaded runs after Qt has polished the widget, and only on the first Polish.
    if (type == QEvent::Polish && !m_loaded) {
        m_loaded = true;
        Loaded();
    }
    return result;
}

void TRbCustomControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        EnabledChanged();
    QWidget::changeEvent(event);
}

void TRbCustomControl::focusInEvent(QFocusEvent *event)
{
    FocusChanged();
    QWidget::focusInEvent(event);
    emit focusEntered();
}

void TRbCustomControl::focusOutEvent(QFocusEvent *event)
{
    FocusChanged();
    QWidget::focusOutEvent(event);
    emit focusLeft();
}

void TRbCustomControl::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), pos.x(), pos.y());
    if (event->button() == Qt::LeftButton) {
        m_pressedInside = true;
        LeftButtonDown();
    }
}

void TRbCustomControl::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    // Guards each step after Click, which may delete this control.
    const QPointer<TRbCustomControl> alive(this);
    if (event->button() == Qt::LeftButton) {
        // A click needs the left press to start inside and the release to land inside: pressing,
        // dragging out and releasing gives no click.
        const bool click = m_pressedInside && rect().contains(pos);
        m_pressedInside = false;
        // A click handler may close the window that holds this control.
        if (click)
            Click();
        if (!alive)
            return;
    }
    emit mouseUp(event->button(), event->modifiers(), pos.x(), pos.y());
    if (alive && event->button() == Qt::LeftButton)
        LeftButtonUp();
}

void TRbCustomControl::mouseMoveEvent(QMouseEvent *event)
{
    MouseMoved();
    QWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    emit mouseMoved(event->modifiers(), pos.x(), pos.y());
}

void TRbCustomControl::enterEvent(QEnterEvent *event)
{
    MouseEnter();
    QWidget::enterEvent(event);
}

void TRbCustomControl::leaveEvent(QEvent *event)
{
    MouseLeave();
    QWidget::leaveEvent(event);
}

void TRbCustomControl::resizeEvent(QResizeEvent *event)
{
    Resized();
    QWidget::resizeEvent(event);
}

void TRbCustomControl::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->key(), event->modifiers());
    if (!event->text().isEmpty())
        emit keyPressed(event->text());
    QWidget::keyPressEvent(event);
}

void TRbCustomControl::keyReleaseEvent(QKeyEvent *event)
{
    emit keyUp(event->key(), event->modifiers());
    QWidget::keyReleaseEvent(event);
}

void TRbCustomControl::timerEvent(QTimerEvent *event)
{
    // Other timers go to QWidget; only the fade timer drives a step.
    if (event->timerId() != m_fadeTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    // A failing step must not stop the window from working: the fade is
    // only a look.
    try {
        (this->*m_timerStep)();
    } catch (...) {
    }
}
