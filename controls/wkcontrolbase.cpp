/*
 * Base classes of the widget kit. WkExControl adds to QWidget a colour that can follow the
 * parent's background, a hint colour resolved up the parent chain, and named hook methods that its
 * event() calls for Qt events. TWkExWinControl adds a 3D setting inherited down the widget tree,
 * hooks for the child list, focus, tab keys and background erasing, and an optional two-pixel
 * highlight frame. Private custom events let code ask a widget whether it is a kit control and
 * which hint colour it uses. The current parent's font, palette and tool-tip changes reach a
 * control through an event filter that watchParent moves to each new parent.
 */
#include "controls/wkcontrolbase.h"

#include "controls/wkutils.h"
#include "platform/colorvalue.h"

#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// The kit's private query: a kit control answers it, any other widget ignores it.
class KitQueryEvent : public QEvent
{
public:
    KitQueryEvent() : QEvent(type()) {}
    static Type type()
    {
        // The function-level static registers the type once per process, so every query of this
        // kind carries the same type and the two query classes get different ones.
        static const Type t = static_cast<Type>(registerEventType());
        return t;
    }
    // Stays false unless a kit control's event() sets it, so a query sent to a plain widget reads
    // as not answered.
    bool answered = false;
};

// A control whose HintColor is left at default asks its parent with this.
class HintColorQueryEvent : public QEvent
{
public:
    HintColorQueryEvent() : QEvent(type()) {}
    static Type type()
    {
        static const Type t = static_cast<Type>(registerEventType());
        return t;
    }
    bool answered = false;
    QColor color;
};

// Focus events carry no "other window"; the widget that had the focus before
// is the one the application reported last, as its signal follows the events.
QPointer<QWidget> &lastFocus()
{
    // A QPointer, so it reads as null once the widget last given the focus is destroyed.
    static QPointer<QWidget> widget;
    return widget;
}

void trackFocus()
{
    // Ensures the connection is made once per process, however many controls are built; without a
    // QApplication the flag stays false and a later control tries again.
    static bool tracking = false;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (tracking || !app)
        return;
    tracking = true;
    QObject::connect(app, &QApplication::focusChanged, app, [](QWidget *, QWidget *now) { lastFocus() = now; });
}

QColor backgroundOf(const QWidget *widget)
{
    return widget->palette().color(widget->backgroundRole());
}

const QColor HighlightFrame = fromColorValue(0x733800);
const QColor PlainFrame = fromColorValue(0x808080);

} // namespace

namespace Wk {

bool isKitControl(QWidget *widget)
{
    if (!widget)
        return false;
    // sendEvent delivers the query synchronously, so the answer can be read as soon as the call
    // returns.
    KitQueryEvent query;
    QCoreApplication::sendEvent(widget, &query);
    return query.answered;
}

QColor applicationHintColor()
{
    return QToolTip::palette().color(QPalette::ToolTipBase);
}

} // namespace Wk

WkExControl::WkExControl(QWidget *parent) : QWidget(parent)
{
    trackFocus();
    watchParent();
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && now->window() == window())
                FocusChanged(now);
        });
    }
}

WkExControl::~WkExControl() = default;

QColor WkExControl::color() const
{
    // Following the parent means using the colour of the parent's background role; with no parent,
    // the control's own Window colour is used instead.
    if (!m_parentColor)
        return m_color;
    if (const QWidget *parent = parentWidget())
        return backgroundOf(parent);
    return palette().color(QPalette::Window);
}

void WkExControl::setColor(const QColor &color)
{
    // When the colour is following the parent, any call, even one with the stored value, detaches
    // the colour from the parent.
    if (!m_parentColor && color == m_color)
        return;
    m_color = color;
    m_parentColor = false;
    applyColorToPalette();
    ColorChanged();
}

void WkExControl::setParentColor(bool value)
{
    if (value == m_parentColor)
        return;
    // Turning parent colour off keeps the colour that is shown now, so the control only repaints
    // if what it shows really changes.
    const QColor before = color();
    if (!value)
        m_color = before;
    m_parentColor = value;
    if (color() != before) {
        applyColorToPalette();
        ColorChanged();
    }
}

QColor WkExControl::resolvedHintColor()
{
    // clNone means the application's tool-tip colour; clDefault asks the parent, which, if it is a
    // kit control, resolves its own setting the same way, so the question climbs until a non-kit
    // parent or a set value is reached.
    if (m_hintColor == Wk::clNone)
        return Wk::applicationHintColor();
    if (m_hintColor == Wk::clDefault) {
        if (QWidget *parent = parentWidget()) {
            HintColorQueryEvent query;
            QCoreApplication::sendEvent(parent, &query);
            if (query.answered)
                return query.color;
        }
        return Wk::applicationHintColor();
    }
    return fromColorValue(m_hintColor);
}

void WkExControl::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    TextChanged();
}

bool WkExControl::inheritedEvent()
{
    // Hands the event held in m_forward to the stock QWidget handling and returns its result; with
    // no held event it returns false.
    return m_forward ? QWidget::event(m_forward) : false;
}

bool WkExControl::WantKey(int, Qt::KeyboardModifiers, const QString &)
{
    return inheritedEvent();
}

void WkExControl::FocusChanged(QWidget *)
{
}

void WkExControl::ParentFontChanged()
{
}

void WkExControl::ParentColorChanged()
{
    if (m_parentColor) {
        applyColorToPalette();
        ColorChanged();
    }
    emit OnParentColorChange();
}

bool WkExControl::HitTest(int, int)
{
    // By default every point belongs to the control.
    return true;
}

void WkExControl::VisibleChanged()
{
    inheritedEvent();
}

void WkExControl::EnabledChanged()
{
    inheritedEvent();
}

void WkExControl::ColorChanged()
{
    update();
}

void WkExControl::FontChanged()
{
    inheritedEvent();
}

void WkExControl::TextChanged()
{
    update();
}

void WkExControl::MouseEnter(QWidget *)
{
    m_mouseOver = true;
    emit OnMouseEnter();
    inheritedEvent();
}

void WkExControl::MouseLeave(QWidget *)
{
    m_mouseOver = false;
    inheritedEvent();
    emit OnMouseLeave();
}

void WkExControl::ParentShowHintChanged()
{
}

bool WkExControl::HintShow(Wk::HintInfo &info)
{
    info.color = resolvedHintColor();
    showHint(info);
    // A false result makes event() ignore the tool-tip event.
    return !info.text.isEmpty();
}

void WkExControl::showHint(const Wk::HintInfo &info)
{
    if (info.text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(info.globalPos, info.text, info.control);
    // The tool tip takes the application's palette when it is made; this
    // control's colour goes onto the label that shows its text.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        // Searches the top-level widgets for a visible label with the tool tip's object name and
        // recolours it.
        if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible()) {
            QPalette pal = top->palette();
            pal.setColor(QPalette::ToolTipBase, info.color);
            pal.setColor(QPalette::Window, info.color);
            top->setPalette(pal);
            top->update();
        }
    }
}

bool WkExControl::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    // The kit's own queries are answered before any other handling and are always consumed.
    if (type == KitQueryEvent::type()) {
        static_cast<KitQueryEvent *>(event)->answered = true;
        return true;
    }
    if (type == HintColorQueryEvent::type()) {
        auto *query = static_cast<HintColorQueryEvent *>(event);
        query->color = resolvedHintColor();
        query->answered = true;
        return true;
    }
    switch (type) {
    case QEvent::Shortcut: {
        auto *se = static_cast<QShortcutEvent *>(event);
        // Only the first key combination of the shortcut is used; it is split into the key code
        // and its modifiers.
        const QKeyCombination combination = se->key()[0];
        const int key = combination.key();
        const Qt::KeyboardModifiers shift = combination.keyboardModifiers();
        return dispatch(event, [&] { return WantKey(key, shift, QKeySequence(key).toString()); });
    }
    case QEvent::Enter:
        return dispatch(event, [&] {
            MouseEnter(this);
            return true;
        });
    case QEvent::Leave:
        return dispatch(event, [&] {
            MouseLeave(this);
            return true;
        });
    case QEvent::ToolTip: {
        auto *he = static_cast<QHelpEvent *>(event);
        // The hint starts with the widget's tool-tip text and the application's colour; HintShow
        // replaces the colour with the resolved one.
        Wk::HintInfo info{this, he->globalPos(), toolTip(), Wk::applicationHintColor()};
        if (!dispatch(event, [&] { return HintShow(info); }))
            event->ignore();
        return true;
    }
    case QEvent::EnabledChange:
        return dispatch(event, [&] {
            EnabledChanged();
            return true;
        });
    case QEvent::FontChange:
        return dispatch(event, [&] {
            FontChanged();
            return true;
        });
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        return dispatch(event, [&] {
            VisibleChanged();
            return true;
        });
    case QEvent::ParentChange:
        // A new parent needs the filter moved to it, and a colour that follows the parent must be
        // reapplied from the new background; the event then also gets the stock handling.
        watchParent();
        if (m_parentColor) {
            applyColorToPalette();
            ColorChanged();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A point the control does not claim goes on to the control beneath.
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        if (!HitTest(pos.x(), pos.y())) {
            event->ignore();
            return false;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool WkExControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedParent) {
        switch (event->type()) {
        case QEvent::FontChange:
            ParentFontChanged();
            break;
        case QEvent::PaletteChange: {
            // Only a new background colour is a colour change of the parent.
            const QColor now = backgroundOf(m_watchedParent);
            if (now != m_parentBackground) {
                m_parentBackground = now;
                ParentColorChanged();
            }
            break;
        }
        case QEvent::ToolTipChange:
            ParentShowHintChanged();
            break;
        default:
            break;
        }
    }
    // Returns the stock result, so the parent's events are watched and never consumed here.
    return QWidget::eventFilter(watched, event);
}

void WkExControl::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps it from reaching the parent, as the control claims this point.
    QWidget::mousePressEvent(event);
    // A kit control takes the clicks it claims (see HitTest).
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    event->accept();
}

void WkExControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press inside the control and a release inside its rect; for example,
    // pressing, dragging out and releasing at (-3, 5) emits nothing.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

void WkExControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Setting the pressed flag lets the release that follows a double click also emit clicked.
        m_pressed = true;
        emit doubleClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

void WkExControl::watchParent()
{
    QWidget *parent = parentWidget();
    // Keeps the filter from being installed twice on the same parent.
    if (parent == m_watchedParent)
        return;
    if (m_watchedParent)
        m_watchedParent->removeEventFilter(this);
    m_watchedParent = parent;
    if (parent) {
        // Remembers the background so that the first palette change can be compared against it.
        m_parentBackground = backgroundOf(parent);
        parent->installEventFilter(this);
    }
}

void WkExControl::applyColorToPalette()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color());
    setPalette(pal);
}

TWkExGraphicControl::TWkExGraphicControl(QWidget *parent) : WkExControl(parent)
{
}

TWkExWinControl::TWkExWinControl(QWidget *parent) : WkExControl(parent)
{
}

void TWkExWinControl::setDotNetHighlighting(bool value)
{
    if (value == m_dotNetHighlighting)
        return;
    m_dotNetHighlighting = value;
    update();
}

bool TWkExWinControl::ctl3D() const
{
    // A control following its parent takes the value from the nearest TWkExWinControl parent up
    // the chain; a non-kit parent or no parent gives true.
    if (!m_parentCtl3D)
        return m_ctl3D;
    if (auto *parent = qobject_cast<const TWkExWinControl *>(parentWidget()))
        return parent->ctl3D();
    return true;
}

void TWkExWinControl::setCtl3D(bool value)
{
    const bool before = ctl3D();
    m_ctl3D = value;
    m_parentCtl3D = false;
    // Hooks run only when the effective value changes, and then the news goes down to each child
    // still following this control.
    if (before != value) {
        Ctl3DChanged();
        notifyCtl3DChildren();
    }
}

void TWkExWinControl::setParentCtl3D(bool value)
{
    const bool before = ctl3D();
    // Leaving parent mode freezes the inherited value, so nothing visibly changes at that moment.
    if (!value)
        m_ctl3D = before;
    m_parentCtl3D = value;
    if (ctl3D() != before) {
        Ctl3DChanged();
        notifyCtl3DChildren();
    }
}

void TWkExWinControl::notifyCtl3DChildren()
{
    for (QObject *child : children()) {
        auto *control = qobject_cast<TWkExWinControl *>(child);
        // A child with its own value stops the descent: nothing beneath it follows this control,
        // so its subtree is not told.
        if (control && control->m_parentCtl3D) {
            control->Ctl3DChanged();
            control->notifyCtl3DChildren();
        }
    }
}

void TWkExWinControl::CursorChanged()
{
    inheritedEvent();
}

void TWkExWinControl::ShowingChanged()
{
    inheritedEvent();
}

void TWkExWinControl::ShowHintChanged()
{
    inheritedEvent();
}

// Qt tells a parent of a child only once the child is in or out, so both
// hooks run then, and the stock handling goes between them.
void TWkExWinControl::ControlsListChanging(QWidget *, bool)
{
}

void TWkExWinControl::ControlsListChanged(QWidget *, bool)
{
}

void TWkExWinControl::DoSetFocus(QWidget *)
{
    inheritedEvent();
}

void TWkExWinControl::DoKillFocus(QWidget *)
{
    inheritedEvent();
}

void TWkExWinControl::DoBoundsChanged()
{
}

bool TWkExWinControl::DoEraseBackground(QPainter &canvas, int)
{
    DrawThemedBackground(this, canvas, rect(), true, color());
    return true;
}

void TWkExWinControl::DoGetDlgCode(WkDlgCodes &)
{
}

void TWkExWinControl::Ctl3DChanged()
{
    update();
}

bool TWkExWinControl::focusedOrHovered() const
{
    return hasFocus() || MouseOver();
}

void TWkExWinControl::paintDotNetFrame()
{
    QPainter painter(this);
    const bool lit = focusedOrHovered();
    // For a 100×20 widget the outer frame is the rect (0,0)–(99,19) and the inner one
    // (1,1)–(98,18); the inner ring takes the control's colour when not lit, so the frame is only
    // visible as a single grey line then.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(lit ? HighlightFrame : PlainFrame);
    painter.drawRect(outer);
    painter.setPen(lit ? HighlightFrame : color());
    painter.drawRect(outer.adjusted(1, 1, -1, -1));
}

bool TWkExWinControl::event(QEvent *event)
{
    // The two-pixel border alone; for a 100×20 widget the whole rect minus the 96×16 rect at
    // (2,2), so a focus or hover change repaints only the frame.
    const auto frameRing = [this] { return QRegion(rect()) - QRegion(rect().adjusted(2, 2, -2, -2)); };
    switch (event->type()) {
    case QEvent::CursorChange:
        return dispatch(event, [&] {
            CursorChanged();
            return true;
        });
    case QEvent::Show:
    case QEvent::Hide:
        return dispatch(event, [&] {
            ShowingChanged();
            return true;
        });
    case QEvent::ToolTipChange:
        return dispatch(event, [&] {
            ShowHintChanged();
            return true;
        });
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved: {
        auto *ce = static_cast<QChildEvent *>(event);
        const bool inserting = event->type() == QEvent::ChildAdded;
        // A child being destroyed is no widget any more when it leaves, so
        // the controls are known from their arrival.
        QWidget *child = nullptr;
        // Children are remembered on arrival so that their removal is recognised even when they
        // are no longer widgets; non-widget children never enter the map and so skip both hooks.
        if (inserting && ce->child()->isWidgetType())
            m_childControls.insert(ce->child(), child = static_cast<QWidget *>(ce->child()));
        else if (!inserting)
            child = m_childControls.take(ce->child());
        if (!child)
            break;
        // The Changing hook runs before the stock handling and the Changed hook after it, with the
        // stock result returned.
        ControlsListChanging(child, inserting);
        const bool result = WkExControl::event(event);
        ControlsListChanged(child, inserting);
        return result;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool in = event->type() == QEvent::FocusIn;
        const bool result = dispatch(event, [&] {
            // On focus in, lastFocus still holds the widget that had the focus before; on focus
            // out, the application's current focus widget is passed as the one taking it.
            if (in)
                DoSetFocus(lastFocus());
            else
                DoKillFocus(QApplication::focusWidget());
            return true;
        });
        if (m_dotNetHighlighting)
            update(frameRing());
        return result;
    }
    case QEvent::Enter:
    case QEvent::Leave: {
        const bool result = WkExControl::event(event);
        if (m_dotNetHighlighting)
            update(frameRing());
        return result;
    }
    case QEvent::Resize: {
        const bool result = WkExControl::event(event);
        DoBoundsChanged();
        return result;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool tab = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab;
        // Tab and Backtab without Ctrl or Alt would move the focus; a control whose DoGetDlgCode
        // asks for tabs or all keys gets the key in keyPressEvent and the event is consumed, so
        // the focus stays.
        if (tab && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            WkDlgCodes codes;
            DoGetDlgCode(codes);
            if (codes & (WkDlgCode::WantTab | WkDlgCode::WantAllKeys)) {
                keyPressEvent(ke);
                return true;
            }
        }
        break;
    }
    case QEvent::Paint: {
        {
            // The background is erased with its own painter, closed before the stock paint
            // handling opens its own one; save and restore leave no pen or brush from the erase
            // behind, and the highlight frame is painted last, on top.
            QPainter canvas(this);
            canvas.save();
            DoEraseBackground(canvas, 0);
            canvas.restore();
        }
        const bool result = WkExControl::event(event);
        if (m_dotNetHighlighting)
            paintDotNetFrame();
        return result;
    }
    default:
        break;
    }
    return WkExControl::event(event);
}
