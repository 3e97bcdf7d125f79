/*
 * Decides which of the skin's caption buttons show and which are enabled, lays them out on the
 * title bar, tracks hover and press, and turns a released button into a window command.
 * LayoutButtons must run before painting or hit testing: it rebuilds the button list when the skin
 * content changes and fills each rect and visible flag, which buttonAt, rightButtonsLeft and
 * paintButtons then read. m_hover and m_pressed are indices into that list, so they are reset
 * whenever it is rebuilt. Window commands are queued, and a skin's own actions are posted to the
 * window as TSkinActionEvent.
 */
#include "skinform.h"

#include "skindata.h"
#include "skindraw.h"
#include "skinelements.h"
#include "skinformparts.h"

#include <climits>

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QWhatsThis>

// The caption buttons: which show, where they go, hover and press, and what
// a released button does.

using namespace SkinFrameParts;

// Tests one visibility code. `second` says the code comes from the button's second field, and
// `firstResult` is what the first field gave; ButtonVisible shows a button only when both fields
// hold.
bool TSkinForm::visibilityHolds(int code, bool second, bool firstResult) const
{
    using namespace SysButtonVisibility;
    const bool maximised = showState() == ShownMaximized;
    const bool minMax = hasMinimizeBox() || hasMaximizeBox();
    switch (code) {
    case Always:
        return true;
    case WhenMaximized:
        return maximised;
    case WhenNotMaximized:
        return !maximised;
    case WhenActive:
        return m_active;
    case WhenInactive:
        return !m_active;
    case WithMinOrMaxBox:
    case WithMinOrMaxBoxToo:
        // In the first field this also needs a system menu; in the second, a minimize or maximize
        // box is enough.
        return minMax && (second || hasSystemMenu());
    case WithoutMaximizeBox:
        return !hasMaximizeBox();
    case WithoutMinimizeBox:
        return !hasMinimizeBox();
    case WithHelpBox:
        // In the first field a help box counts only on a window with neither a minimize nor a
        // maximize box.
        return hasHelpBox() && (second || !minMax);
    case MdiChildMaximized: // AsFirst in the second field; no window here is an MDI frame
        // Holds only in the second field, where it repeats the first field's result.
        return second && firstResult;
    case OwnDialogFrame:
        return !second && m_borderKind == DialogFrame && !m_dialog;
    default:
        // Codes in the AlwaysFrom..AlwaysTo range hold, but only in the first field; any other
        // code hides the button.
        return !second && code >= AlwaysFrom && code <= AlwaysTo;
    }
}

bool TSkinForm::ButtonVisible(int index)
{
    TWinSysButton &b = m_buttons[size_t(index)];
    const TDataSkinSysButton &d = *b.data;
    const bool first = visibilityHolds(d.Visibility, false, false);
    const bool second = visibilityHolds(d.Visibility1, true, first);
    bool visible = first && second;
    // Reset on each call: only the maximize and minimize cases can clear it, and they leave the
    // button visible, drawn disabled.
    b.enabled = true;
    switch (d.Action) {
    case SysButtonAction::Close:
        visible = visible && hasSystemMenu();
        break;
    case SysButtonAction::Maximize:
        b.enabled = hasMaximizeBox() && hasSystemMenu();
        break;
    case SysButtonAction::Minimize:
        b.enabled = hasMinimizeBox() && hasSystemMenu();
        break;
    case SysButtonAction::SystemMenu:
    case SysButtonAction::WindowIcon:
    case SysButtonAction::SystemMenuToo:
        visible = visible && m_borderKind != DialogFrame;
        break;
    default:
        break;
    }
    b.visible = visible;
    return visible;
}

void TSkinForm::LayoutButtons()
{
    if (!m_data || !m_window)
        return;
    // Rebuilt when empty or when the skin's content has been replaced. Hover and press are reset
    // because they are indices into the old list.
    if (m_buttons.empty() || m_buttonsContent.get() != &m_data->content()) {
        m_buttons.clear();
        m_hover = -1;
        m_pressed = -1;
        m_buttonsContent = m_data->sharedContent();
        for (const auto &b : m_buttonsContent->SysButtons) {
            TWinSysButton button;
            button.data = b.get();
            m_buttons.push_back(button);
        }
    }
    // The buttons placed from the window's edges first: where the caption
    // text goes depends on them, and the others are placed beside the text.
    const int width = m_window->width();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        TWinSysButton &b = m_buttons[i];
        b.rect = QRect();
        if (!ButtonVisible(int(i)))
            continue;
        const TDataSkinSysButton &d = *b.data;
        QSize size;
        // One frame of the strip: a 64-pixel-wide bitmap with Frame 4 gives a 16-pixel-wide
        // button; a Frame of 0 counts as 1.
        if (!d.Bitmap.isNull())
            size = QSize(d.Bitmap.width() / qMax(1, d.Frame), d.Bitmap.height());
        else if (SysButtonAction::showsWindowIcon(d.Action))
            size = QSize(SmallIcon, SmallIcon); // the window's icon
        // A button with neither a bitmap nor the window icon has no size and is hidden.
        if (size.isEmpty()) {
            b.visible = false;
            continue;
        }
        switch (d.Align) {
        case SysButtonAlign::FromLeft:
            b.rect = QRect(QPoint(d.Xcoord, d.Ycoord), size);
            break;
        case SysButtonAlign::FromRight:
            // Xcoord counts from the right edge to the button's left side: a 400-wide window with
            // Xcoord 25 puts it at x 375.
            b.rect = QRect(QPoint(width - d.Xcoord, d.Ycoord), size);
            break;
        case SysButtonAlign::LeftOfText:
        case SysButtonAlign::LeftOfTextToo:
        case SysButtonAlign::RightOfText:
        case SysButtonAlign::RightOfTextToo:
            b.rect = QRect(QPoint(), size); // placed below
            break;
        default:
            b.visible = false; // the buttons of MDI children: no window here has any
            break;
        }
    }
    // Taken only now, because captionText clips against rightButtonsLeft, which reads the rects of
    // the FromRight buttons placed above.
    const CaptionText text = captionText();
    for (TWinSysButton &b : m_buttons) {
        if (!b.visible)
            continue;
        const TDataSkinSysButton &d = *b.data;
        switch (d.Align) {
        case SysButtonAlign::LeftOfText:
        case SysButtonAlign::LeftOfTextToo:
            // Xcoord is the gap to the text: the button's right edge sits Xcoord pixels left of
            // the caption's left edge.
            b.rect.moveTo(text.rect.left() - d.Xcoord - b.rect.width(), d.Ycoord);
            break;
        case SysButtonAlign::RightOfText:
        case SysButtonAlign::RightOfTextToo:
            b.rect.moveTo(text.rect.right() + 1 + d.Xcoord, d.Ycoord);
            break;
        default:
            break;
        }
    }
}

int TSkinForm::rightButtonsLeft() const
{
    // INT_MAX when no right-aligned button shows; captionText then uses the window's width in its
    // place.
    int left = INT_MAX;
    for (const TWinSysButton &b : m_buttons) {
        if (b.visible && !b.rect.isEmpty() && b.data->Align == SysButtonAlign::FromRight)
            left = qMin(left, b.rect.left());
    }
    return left;
}

void TSkinForm::paintButtons(QPainter &p)
{
    for (const TWinSysButton &b : m_buttons) {
        if (!b.visible || b.rect.isEmpty())
            continue;
        const TDataSkinSysButton &d = *b.data;
        if (SysButtonAction::showsWindowIcon(d.Action)) {
            // The icon always takes the small-icon square at the button's top-left; without a
            // window icon the skin's own small icon is drawn.
            const QRect iconRect(b.rect.topLeft(), QSize(SmallIcon, SmallIcon));
            const QIcon icon = m_window->windowIcon();
            if (!icon.isNull())
                icon.paint(&p, iconRect);
            else
                DrawTransparent(p, iconRect, m_data->smallIcon());
            continue;
        }
        // Strip frames: 1 normal, 2 pressed, 3 hot. A disabled button uses frame 4 when the strip
        // has four or more frames, else the normal one.
        int frame = b.state == TWinSysButton::Pressed ? 2 : b.state == TWinSysButton::Hot ? 3 : 1;
        if (!b.enabled)
            frame = d.Frame >= 4 ? 4 : 1;
        DrawFrameIndex(p, b.rect, d.Bitmap, true, d.Frame, frame);
    }
}

int TSkinForm::buttonAt(const QPoint &pos) const
{
    // The first visible button in list order wins where rects overlap; -1 when none holds the
    // point.
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].visible && m_buttons[i].rect.contains(pos))
            return int(i);
    }
    return -1;
}

void TSkinForm::setHover(int index)
{
    if (index == m_hover)
        return;
    if (m_hover >= 0 && size_t(m_hover) < m_buttons.size())
        m_buttons[size_t(m_hover)].state = TWinSysButton::Normal;
    m_hover = index;
    // A button entered again while it is the pressed one shows pressed, otherwise hot.
    if (m_hover >= 0)
        m_buttons[size_t(m_hover)].state = m_pressed == m_hover ? TWinSysButton::Pressed : TWinSysButton::Hot;
    // Only the title-bar strip, m_frame.top() pixels high, is repainted.
    if (m_overlay)
        m_overlay->update(0, 0, m_overlay->width(), m_frame.top());
}

void TSkinForm::timerStep()
{
    // Drops the hover once the cursor is outside the hovered button; does nothing while the system
    // menu is open or no button is hovered.
    if (!m_overlay || m_sysMenu || m_hover < 0)
        return;
    if (!m_buttons[size_t(m_hover)].rect.contains(m_overlay->mapFromGlobal(QCursor::pos())))
        setHover(-1);
}

void TSkinForm::carryOutAction(int action)
{
    QPointer<QWidget> w = m_window;
    if (!w)
        return;
    // Commands go through a queued call, so sysCommand runs only after the current event handling
    // has returned.
    auto later = [this](SysCommand c) {
        QMetaObject::invokeMethod(
            this, [this, c] { sysCommand(c); }, Qt::QueuedConnection);
    };
    switch (action) {
    case SysButtonAction::Close:
        if (hasSystemMenu()) {
            m_timer.stop();
            later(ScClose);
        }
        break;
    case SysButtonAction::Maximize:
    case SysButtonAction::MaximizeToo:
        if (hasMaximizeBox() && hasSystemMenu())
            later(showState() == ShownMaximized ? ScRestore : ScMaximize);
        break;
    case SysButtonAction::Minimize:
    case SysButtonAction::MinimizeToo:
        if (hasMinimizeBox() && hasSystemMenu())
            later(showState() == ShownMinimized ? ScRestore : ScMinimize);
        break;
    case SysButtonAction::Help:
        QWhatsThis::enterWhatsThisMode();
        break;
    case SysButtonAction::SystemMenu:
    case SysButtonAction::WindowIcon:
    case SysButtonAction::SystemMenuToo:
        // The caller knows where the system menu opens.
        break;
    case SysButtonAction::MdiMinimize:
    case SysButtonAction::MdiMinimizeToo:
    case SysButtonAction::MdiRestore:
    case SysButtonAction::MdiRestoreToo:
    case SysButtonAction::MdiClose:
    case SysButtonAction::MdiCloseToo:
        // An MDI frame's active child: no window here has any.
        break;
    default:
        // A skin's own action, -1 too: the window decides what it means.
        QCoreApplication::postEvent(w, new TSkinActionEvent(action));
        break;
    }
}
