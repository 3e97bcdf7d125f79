/*
 * Draws a push button from three gradient faces (normal, hover and pressed), blended by the fade
 * percentages that the mouse and key handlers start, with an optional glyph and caption laid out
 * by m_layout. The faces are rebuilt together whenever the size or gradient type changes, and
 * paintEvent composes them onto a work image before drawing text, glyph and focus frame. Buttons
 * with a positive group index act like radio buttons among sibling TRbButtons of the same parent.
 * Default and cancel buttons react to Return and Escape through an event filter that watchWindow
 * installs on the top-level window on setDefault, setCancel, ParentChange and Show.
 */
#include "controls/rbbutton.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

using namespace RbDrawCore;

namespace {

// Any of these held stops Space and Escape from counting as a button key.
const Qt::KeyboardModifiers shiftKeys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool noShiftKey(const QKeyEvent *event)
{
    return !(event->modifiers() & shiftKeys);
}

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A glyph without an alpha channel is transparent where it has the colour of
// its bottom-left pixel.
QImage transparentCopy(const QPixmap &glyph)
{
    // A null image makes paintEvent skip the glyph and give the caption the whole client rect.
    if (glyph.isNull())
        return {};
    QImage image = glyph.toImage();
    // Pictures with alpha keep it and are only converted so that pixels can be read as 32-bit
    // QRgb.
    if (image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_ARGB32);
    image = image.convertToFormat(QImage::Format_ARGB32);
    // Colour-keying compares whole ARGB values; after conversion every pixel is opaque, so only
    // exact colour matches become fully transparent (0).
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (row[x] == transparent)
                row[x] = 0;
        }
    }
    return image;
}

} // namespace

TRbButton::TRbButton(QWidget *parent) : TRbCustomControl(parent), m_colors(new TRbControlColors(this, this))
{
    setFadeSpeed(fsMedium);
    resize(75, 25);
}

void TRbButton::setGlyph(const QPixmap &glyph)
{
    // The source is kept as given, while painting uses only the prepared copy.
    m_glyphSource = glyph;
    m_glyph = transparentCopy(glyph);
    update();
}

void TRbButton::setLayout(TButtonLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    update();
}

void TRbButton::setShowFocusRect(bool on)
{
    if (on == m_showFocusRect)
        return;
    m_showFocusRect = on;
    update();
}

void TRbButton::setHotTrack(bool on)
{
    if (on == m_hotTrack)
        return;
    m_hotTrack = on;
    update();
}

void TRbButton::setDefault(bool on)
{
    if (on == m_default)
        return;
    m_default = on;
    // The window filter is what lets Return reach a default button while another control has
    // focus; clearing the flag leaves the filter, which then ignores keys.
    watchWindow();
    update();
}

void TRbButton::setCancel(bool on)
{
    if (on == m_cancel)
        return;
    m_cancel = on;
    // No repaint: nothing painted depends on the cancel flag.
    watchWindow();
}

void TRbButton::setGradientBorder(bool on)
{
    if (on == m_gradientBorder)
        return;
    m_gradientBorder = on;
    update();
}

void TRbButton::setGradientType(TGradientType type)
{
    if (type == m_gradientType)
        return;
    m_gradientType = type;
    // BuildFaceBitmap repaints on its own.
    BuildFaceBitmap();
}

QList<TRbButton *> TRbButton::groupSiblings() const
{
    QList<TRbButton *> siblings;
    if (!parentWidget())
        return siblings;
    // Only direct children of the same parent with an equal group index count as the group.
    for (QObject *child : parentWidget()->children()) {
        auto *button = qobject_cast<TRbButton *>(child);
        if (button && button != this && button->m_groupIndex == m_groupIndex)
            siblings.append(button);
    }
    return siblings;
}

void TRbButton::setDown(bool down)
{
    // Group index 0 or below makes the button ungrouped, so it never stays down.
    if (m_groupIndex <= 0 || down == m_down)
        return;
    // Without AllowAllUp a button is released only when another is down: with A, B, C and B down,
    // releasing B alone is refused, but pressing A stores A first and then B finds A down.
    if (!down && !m_allowAllUp) {
        bool otherDown = false;
        for (const TRbButton *button : groupSiblings())
            otherDown = otherDown || button->m_down;
        if (!otherDown)
            return;
    }
    // Stored before the others are released: each of them checks that
    // another button of the group is down, and this one is.
    m_down = down;
    if (down) {
        for (TRbButton *button : groupSiblings())
            button->setDown(false);
        setStateFlag(MouseOver, true);
        setStateFlag(Pressed, true);
        fadeIn();
    } else {
        setStateFlag(Pressed, false);
        fadeOut();
    }
    StartFadeTimer();
}

void TRbButton::BuildFaceBitmap()
{
    if (!isLoaded())
        return;
    // Each face is a full-size gradient, so paintEvent can blend them pixel for pixel.
    const QRect whole = rect();
    m_normalFace = newFace(size());
    m_hoverFace = newFace(size());
    m_pressedFace = newFace(size());
    DrawGradient(m_normalFace, whole, m_colors->defaultFrom(), m_colors->defaultTo(), m_gradientType);
    DrawGradient(m_hoverFace, whole, m_colors->overFrom(), m_colors->overTo(), m_gradientType);
    DrawGradient(m_pressedFace, whole, m_colors->clickedFrom(), m_colors->clickedTo(), m_gradientType);
    update();
}

void TRbButton::Resized()
{
    // Checking one face is enough because all three are always built together.
    if (m_normalFace.size() != size())
        BuildFaceBitmap();
}

void TRbButton::paintEvent(QPaintEvent *)
{
    if (m_normalFace.size() != size())
        BuildFaceBitmap();
    const QRect client = rect();

    // Layers: control colour, hover blended over normal by m_hoverPercent, then pressed by
    // m_clickedPercent, inset 3 pixels with a gradient border so the outer ring keeps the hover
    // gradient.
    QImage work = newFace(size());
    work.fill(color());
    DrawFaces(work, m_normalFace, m_hoverFace, 1, client, m_hoverPercent);
    if (m_clickedPercent > 0) {
        const QRect pressed = m_gradientBorder ? client.adjusted(3, 3, -3, -3) : client;
        DrawFaces(work, work, m_pressedFace, 1, pressed, m_clickedPercent);
    }
    {
        QPainter w(&work);
        w.setRenderHint(QPainter::Antialiasing, false);
        w.setBrush(Qt::NoBrush);
        w.setPen(color());
        // The square frame in the control colour hides the face at the corners that the rounded
        // border leaves outside.
        w.drawRect(client.adjusted(0, 0, -1, -1));
        w.setPen(m_colors->borderColor());
        // Half-pixel insets centre the 1-pixel pen on the pixel grid.
        w.drawRoundedRect(QRectF(client).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    }

    QPainter p(this);
    p.drawImage(0, 0, work);

    const bool hasGlyph = !m_glyph.isNull();
    const int glyphWidth = m_glyph.width();
    const int glyphHeight = m_glyph.height();
    int left = client.left();
    int top = client.top();
    const int right = client.left() + client.width();
    const int bottom = client.top() + client.height();
    // The text rect is shifted away from the glyph: with a 75-wide button, glyph 16 and spacing 4,
    // blGlyphLeft centres text in 20..74.
    if (hasGlyph) {
        switch (m_layout) {
        case blGlyphLeft:
            left += glyphWidth + m_spacing;
            break;
        case blGlyphRight:
            left -= glyphWidth + m_spacing;
            break;
        case blGlyphTop:
            top += glyphHeight + m_spacing;
            break;
        case blGlyphBottom:
            top -= glyphHeight + m_spacing;
            break;
        }
    }
    // The point-based QRect constructor is inclusive, hence the -1.
    const QRect textRect(QPoint(left, top), QPoint(right - 1, bottom - 1));

    TextFlags flags;
    flags.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    const QColor textColor = m_hotTrack && isMouseOver() ? m_colors->hotTrack() : fontColor();
    if (showCaption())
        DrawShadowText(p, caption(), font(), textColor, m_colors->textShadow(), textShadow(), flags, textRect,
                       isEnabled());

    if (hasGlyph) {
        QImage glyph = m_glyph;
        if (!isEnabled())
            TintBitmap(glyph, QColor(0x40, 0x40, 0x40));
        const QFontMetrics metrics(font());
        const bool withCaption = showCaption() && !caption().isEmpty();
        const int textWidth = withCaption ? metrics.horizontalAdvance(caption()) : 0;
        const int textHeight = withCaption ? metrics.height() : 0;
        int x = 0;
        int y = 0;
        switch (m_layout) {
        // Glyph sits left of the centred text: left 20, right 75, text 30 wide gives text at 32
        // and x = (95 - 30) / 2 - 4 - 16 = 12, ending 4 pixels before the text.
        case blGlyphLeft:
            x = withCaption ? (left + right - textWidth) / 2 - m_spacing - glyphWidth
                            : (left + right - m_spacing) / 2 - glyphWidth;
            y = (height() - glyphHeight) / 2;
            break;
        case blGlyphRight:
            x = withCaption ? (textWidth + left + right) / 2 + m_spacing : (left + right) / 2 + m_spacing;
            y = (height() - glyphHeight) / 2;
            break;
        case blGlyphTop:
            x = (width() - glyphWidth) / 2;
            y = withCaption ? (top + bottom - textHeight) / 2 - m_spacing - glyphHeight
                            : (top + bottom) / 2 - m_spacing - glyphHeight;
            break;
        case blGlyphBottom:
            x = (width() - glyphWidth) / 2;
            y = withCaption ? (textHeight + top + bottom) / 2 + m_spacing : (top + bottom) / 2 + m_spacing;
            break;
        }
        p.drawImage(x, y, glyph);
    }

    if (hasFocus() && m_showFocusRect) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus frame is inset 2 pixels, inside the rounded border.
        option.rect = client.adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void TRbButton::LeftButtonDown()
{
    TRbCustomControl::LeftButtonDown();
    setStateFlag(Pressed, true);
    setStateFlag(MouseOver, true);
    fadeIn();
    StartFadeTimer();
}

void TRbButton::LeftButtonUp()
{
    // A group button that stays down keeps its pressed look after release.
    if (!m_down)
        setStateFlag(Pressed, false);
    if (isMouseOver())
        fadeIn();
    StartFadeTimer();
}

void TRbButton::MouseEnter()
{
    TRbCustomControl::MouseEnter();
    setStateFlag(MouseOver, true);
    fadeIn();
    StartFadeTimer();
}

void TRbButton::MouseLeave()
{
    TRbCustomControl::MouseLeave();
    // A down group button keeps its hover look when the mouse leaves.
    if (m_down)
        return;
    setStateFlag(MouseOver, false);
    fadeOut();
    StartFadeTimer();
}

void TRbButton::Click()
{
    // A nonzero modal result closes the enclosing QDialog with that code before the group and
    // click handling.
    if (m_modalResult != 0) {
        if (auto *dialog = qobject_cast<QDialog *>(window()))
            dialog->done(m_modalResult);
    }
    // Clicking a group button already down does not release it.
    if (m_groupIndex >= 1 && !m_down)
        setDown(true);
    TRbCustomControl::Click();
}

void TRbButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && noShiftKey(event) && !event->isAutoRepeat()) {
        // Click may destroy the button, for example by closing its dialog; the guard then stops
        // any further use of it.
        const QPointer<TRbButton> alive(this);
        Click();
        if (!alive)
            return;
    } else if (dialogKey(event)) {
        return;
    }
    // Space, once clicked, still goes on to the base handler.
    TRbCustomControl::keyPressEvent(event);
}

bool TRbButton::canFocus() const
{
    return isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus;
}

bool TRbButton::dialogKey(QKeyEvent *event)
{
    // Return or Enter counts when the button has focus or is default, with no modifier check;
    // Escape counts only unmodified on a cancel button.
    const bool wanted = (isReturn(event->key()) && (hasFocus() || m_default)) ||
                        (event->key() == Qt::Key_Escape && noShiftKey(event) && m_cancel);
    // Disabled, hidden or NoFocus buttons ignore dialog keys.
    if (!wanted || !canFocus())
        return false;
    event->accept();
    Click();
    return true;
}

void TRbButton::watchWindow()
{
    // A top-level button is its own window and gets no filter.
    QWidget *top = window();
    if (top == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    // Removing the old filter first keeps at most one window watched.
    m_watchedWindow = nullptr;
    if (top && top != this) {
        top->installEventFilter(this);
        m_watchedWindow = top;
    }
}

bool TRbButton::event(QEvent *event)
{
    // A new parent can place the button in another window, so the filter moves with it.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    return TRbCustomControl::event(event);
}

bool TRbButton::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches the window only when no control on the way took it, as
    // a dialog key does; it belongs to the default or cancel button then.
    if (watched == m_watchedWindow && event->type() == QEvent::KeyPress && (m_default || m_cancel)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (dialogKey(key))
            return true;
    }
    return TRbCustomControl::eventFilter(watched, event);
}
