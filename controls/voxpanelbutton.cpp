/*
 * Implements a painted button that can own a pop-up panel. setPanel moves the panel onto the
 * top-level window, places it below or beside the button and hides it. click, reached by a left
 * press released over the button or by the caption's mnemonic, closes the panels of sibling
 * buttons and toggles its own. Panels inside a closed panel are walked through closePanel, so
 * nested panels close with it. Painting grows the button to fit its caption and picks colours and
 * frame from the pressed, hot, hot-track and flat states.
 */
#include "controls/voxpanelbutton.h"

#include "controls/frame3d.h"
#include "controls/transparentbitmap.h"
#include "platform/colorvalue.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QShortcutEvent>

namespace {
// Hides a panel and, inside it, the panels of the buttons it holds; seen
// keeps a panel that holds its own button from being walked twice.
void closePanel(QWidget *panel, QSet<QWidget *> &seen)
{
    // A null panel ends the walk, as does one already in seen; without seen, a panel holding the
    // button that opened it would recurse without end.
    if (!panel || seen.contains(panel))
        return;
    seen.insert(panel);
    panel->hide();
    // All descendants count, not only direct children, so buttons nested at any depth inside the
    // panel close their panels too.
    const QList<TvoxPanelButton *> inner = panel->findChildren<TvoxPanelButton *>();
    for (TvoxPanelButton *button : inner)
        closePanel(button->panel(), seen);
}
} // namespace

TvoxPanelButton::TvoxPanelButton(QWidget *parent)
    : QWidget(parent), m_color(fromColorValue(0xFF8000)), m_hotColor(fromColorValue(0xFF8000)),
      m_hotFontColor(fromColorValue(0x00FFFF)), m_downColor(fromColorValue(0x800000)),
      m_downFontColor(fromColorValue(0xFFFFFF))
{
    // Start at 24 by 24; paintEvent only ever grows this to fit the caption and margins.
    resize(24, 24);
}

void TvoxPanelButton::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TvoxPanelButton::setMarginHorizontal(int margin)
{
    if (margin == m_marginHorizontal)
        return;
    m_marginHorizontal = margin;
    update();
}

void TvoxPanelButton::setAlignment(Qt::Alignment alignment)
{
    // Vertical bits are dropped because paintEvent always centres the text vertically.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TvoxPanelButton::setMarginVertical(int margin)
{
    if (margin == m_marginVertical)
        return;
    m_marginVertical = margin;
    update();
}

void TvoxPanelButton::setFlat(bool flat)
{
    if (flat == m_flat)
        return;
    m_flat = flat;
    update();
}

void TvoxPanelButton::setPanelOffset(int offset)
{
    if (offset == m_panelOffset)
        return;
    m_panelOffset = offset;
    update();
}

void TvoxPanelButton::setGlyph(const QPixmap &glyph)
{
    const QImage image = glyph.toImage();
    // The picture's bottom-left pixel colour becomes transparent, so the face colour shows through
    // it.
    m_glyph = QPixmap::fromImage(TransparentBitmap::keyedOut(image, TransparentBitmap::defaultColor(image)));
    update();
}

void TvoxPanelButton::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateShortcut();
    update();
}

void TvoxPanelButton::updateShortcut()
{
    // The old mnemonic is given back before a new one is taken, so a changed caption never leaves
    // a stale shortcut grabbed.
    if (m_shortcutId != 0)
        releaseShortcut(m_shortcutId);
    m_shortcutId = 0;
    // mnemonic() reads the letter after "&" in the caption. A caption without one grabs nothing,
    // and m_shortcutId stays 0.
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_caption);
    if (!mnemonic.isEmpty())
        m_shortcutId = grabShortcut(mnemonic);
}

QPoint TvoxPanelButton::panelPoint(int offset) const
{
    // Right: the point is offset past the right edge at the top. Down: it is offset below the
    // bottom edge at the left. For a 24 by 24 button placed down with offset 2, this gives local
    // (0, 26) before mapping into window coordinates.
    const QPoint local = m_panelPosition == ppPanelRight ? QPoint(width() + offset, 0) : QPoint(0, height() + offset);
    return mapTo(window(), local);
}

void TvoxPanelButton::setPanel(QWidget *panel)
{
    // A button cannot be its own panel.
    if (panel == this)
        return;
    m_panel = panel;
    if (!m_panel)
        return;
    // The panel floats over the whole window, next to the button.
    QWidget *top = window();
    // The panel is not reparented when the button is itself a window, when the panel is the
    // window, or when the panel contains the button. Any of these would make a widget its own
    // ancestor or lift the window into itself.
    if (top != this && m_panel != top && !m_panel->isAncestorOf(this)) {
        if (m_panel->parentWidget() != top)
            m_panel->setParent(top);
        m_panel->move(panelPoint(m_panelOffset));
    }
    // Every assigned panel starts hidden, whether or not it was moved.
    m_panel->hide();
}

void TvoxPanelButton::setPanelPosition(TPanelPosition position)
{
    m_panelPosition = position;
    // The panel is moved only if it already floats on the window, as setPanel arranges.
    if (m_panel && m_panel->parentWidget() == window() && window() != this)
        m_panel->move(panelPoint(0));
}

void TvoxPanelButton::click()
{
    QSet<QWidget *> seen;
    if (QWidget *parent = parentWidget()) {
        // Only direct children of the same parent count as siblings. One seen set is shared, so a
        // panel reached from two siblings is walked once.
        const QList<TvoxPanelButton *> siblings = parent->findChildren<TvoxPanelButton *>(Qt::FindDirectChildrenOnly);
        for (TvoxPanelButton *other : siblings)
            if (other != this && other->m_panel != m_panel)
                closePanel(other->m_panel, seen);
    }
    if (m_panel) {
        // raise() keeps a just-opened panel above other children of the window.
        if (m_panel->isHidden()) {
            m_panel->show();
            m_panel->raise();
        } else {
            QSet<QWidget *> ownSeen;
            closePanel(m_panel, ownSeen);
        }
    }
    // clicked() is emitted even when no panel is set.
    emit clicked();
}

bool TvoxPanelButton::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        auto *shortcut = static_cast<QShortcutEvent *>(event);
        // Only this button's own mnemonic is handled here. The event is consumed even when the
        // button is disabled or hidden, so the key does nothing then.
        if (m_shortcutId != 0 && shortcut->shortcutId() == m_shortcutId) {
            if (isEnabled() && isVisible() && parentWidget() && parentWidget()->isVisible())
                click();
            return true;
        }
    }
    return QWidget::event(event);
}

void TvoxPanelButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        update();
}

void TvoxPanelButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(font());
    const QFontMetrics metrics = painter.fontMetrics();
    // The button grows to hold its caption, never shrinks.
    const int textWidth = m_caption.isEmpty() ? 0 : metrics.horizontalAdvance(m_caption);
    const int textHeight = m_caption.isEmpty() ? 0 : metrics.height();
    // For example, a caption 50 pixels wide with a horizontal margin of 8 needs at least 66
    // pixels. A wider button keeps its width.
    const QSize wanted(qMax(width(), textWidth + 2 * m_marginHorizontal),
                       qMax(height(), textHeight + 2 * m_marginVertical));
    if (wanted != size())
        resize(wanted);

    const QRect r = rect();
    QRect textRect(m_marginHorizontal, 0, r.width() - 2 * m_marginHorizontal, r.height());
    // Pressing shifts the caption one pixel right and down, matching the sunken frame.
    if (m_pressed)
        textRect.translate(1, 1);

    enum class Frame { None, Raised, Sunken };
    QColor face = m_color;
    QColor textColor = palette().color(QPalette::WindowText);
    Frame frame = Frame::Raised;
    if (m_pressed) {
        face = m_downColor;
        textColor = m_downFontColor;
        frame = Frame::Sunken;
    } else if (m_hot && m_hotTrack) {
        face = m_hotColor;
        textColor = m_hotFontColor;
    } else if (!m_hot && m_flat) {
        frame = Frame::None;
    }
    painter.fillRect(r, face);
    const QColor light = palette().color(QPalette::Light);
    if (frame == Frame::Raised)
        drawFrame3D(painter, r, light, Qt::black);
    else if (frame == Frame::Sunken)
        drawFrame3D(painter, r, Qt::black, light);

    if (!m_glyph.isNull()) {
        painter.drawPixmap(3, 2, m_glyph);
        // The caption starts 2 pixels past the picture, which is drawn at a fixed offset from the
        // top-left corner.
        textRect.setLeft(textRect.left() + m_glyph.width() + 2);
    }
    painter.setPen(textColor);
    // TextShowMnemonic underlines the letter marked with "&" instead of showing the ampersand, the
    // same letter updateShortcut grabs.
    painter.drawText(textRect, int(m_alignment) | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                     m_caption);
}

void TvoxPanelButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hot = true;
    update();
}

void TvoxPanelButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hot = false;
    update();
}

void TvoxPanelButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only the left button presses; other buttons are ignored entirely.
    m_pressed = true;
    update();
}

void TvoxPanelButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // The pressed look is cleared wherever the button is released, but a click counts only if the
    // pointer is still over the button.
    if (rect().contains(event->position().toPoint()))
        click();
}
