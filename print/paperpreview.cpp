/*
 * A widget that draws a sheet of paper, plus an object that holds its appearance settings.
 * TPaperPreviewOptions stores colours, frame widths, cursors, hint and menu, emits OnChange with
 * how far a change reaches, and pushes its values onto a sheet with AssignTo. TPaperPreview draws
 * its frame, shadow and optional caption into an off-screen pixmap, and OnPaint handlers draw the
 * page area into it. Two validity flags separate the two: Invalidate redraws the page only and
 * keeps the frame, while InvalidateAll rebuilds both. Mouse, enter, leave and resize events are
 * passed on as signals.
 */
#include "print/paperpreview.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

QColor buttonShadow()
{
    // The application palette's Dark colour is the default shadow for both the options and the
    // sheet.
    return QApplication::palette().color(QPalette::Dark);
}

} // namespace

// --- Options -----------------------------------------------------------------

TPaperPreviewOptions::TPaperPreviewOptions(QObject *parent) : QObject(parent), m_shadowColor(buttonShadow())
{
}

template <typename T> void TPaperPreviewOptions::store(T &field, const T &value, ChangeKind kind)
{
    // Nothing is emitted when the value is unchanged. Colours report ckRepaint, widths ckResize,
    // and cursors and hint ckNone.
    if (field == value)
        return;
    field = value;
    emit OnChange(kind);
}

void TPaperPreviewOptions::setPaperColor(const QColor &c)
{
    store(m_paperColor, c, ckRepaint);
}

void TPaperPreviewOptions::setBorderColor(const QColor &c)
{
    store(m_borderColor, c, ckRepaint);
}

void TPaperPreviewOptions::setBorderWidth(int w)
{
    // Negative widths are stored as 0.
    store(m_borderWidth, std::max(w, 0), ckResize);
}

void TPaperPreviewOptions::setShadowColor(const QColor &c)
{
    store(m_shadowColor, c, ckRepaint);
}

void TPaperPreviewOptions::setShadowWidth(int w)
{
    store(m_shadowWidth, std::max(w, 0), ckResize);
}

void TPaperPreviewOptions::setCursor(Qt::CursorShape c)
{
    store(m_cursor, c, ckNone);
}

void TPaperPreviewOptions::setDragCursor(Qt::CursorShape c)
{
    store(m_dragCursor, c, ckNone);
}

void TPaperPreviewOptions::setGrabCursor(Qt::CursorShape c)
{
    store(m_grabCursor, c, ckNone);
}

void TPaperPreviewOptions::setHint(const QString &h)
{
    store(m_hint, h, ckNone);
}

void TPaperPreviewOptions::setPopupMenu(QMenu *menu)
{
    if (m_popupMenu == menu)
        return;
    m_popupMenu = menu;
    emit OnChange(ckNone);
}

void TPaperPreviewOptions::Assign(const TPaperPreviewOptions &other)
{
    // Each field goes through its setter, so every field that differs emits its own OnChange, up
    // to ten signals for one Assign.
    setPaperColor(other.m_paperColor);
    setBorderColor(other.m_borderColor);
    setBorderWidth(other.m_borderWidth);
    setShadowColor(other.m_shadowColor);
    setShadowWidth(other.m_shadowWidth);
    setCursor(other.m_cursor);
    setDragCursor(other.m_dragCursor);
    setGrabCursor(other.m_grabCursor);
    setHint(other.m_hint);
    setPopupMenu(other.m_popupMenu);
}

void TPaperPreviewOptions::AssignTo(TPaperPreview *paper) const
{
    paper->setPaperColor(m_paperColor);
    paper->setBorderColor(m_borderColor);
    paper->setBorderSize(m_borderWidth);
    paper->setShadowColor(m_shadowColor);
    paper->setShadowSize(m_shadowWidth);
    paper->setCursor(m_cursor);
    paper->setToolTip(m_hint);
    paper->setPopupMenu(m_popupMenu);
}

// --- The sheet ---------------------------------------------------------------

TPaperPreview::TPaperPreview(QWidget *parent) : QWidget(parent), m_shadowColor(buttonShadow())
{
    // Qt need not erase first, because paintEvent copies the buffer over every exposed pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button are mouse events too, as the sheet's users expect.
    setMouseTracking(true);
    // With no frame or caption, the default paper is 100 by 150 pixels.
    resize(100, 150);
}

int TPaperPreview::ActualWidth(int Value) const
{
    // Converts a paper size to the widget's outer size: paper 100, border 2 and shadow 3 give 100
    // + 4 + 3 = 107. LogicalWidth undoes it, taking 107 back to 100.
    return Value + 2 * m_borderSize + m_shadowSize;
}

int TPaperPreview::ActualHeight(int Value) const
{
    // The caption strip lies below the frame, so only heights include it.
    return Value + 2 * m_borderSize + m_shadowSize + m_captionHeight;
}

int TPaperPreview::LogicalWidth(int Value) const
{
    return Value - 2 * m_borderSize - m_shadowSize;
}

int TPaperPreview::LogicalHeight(int Value) const
{
    return Value - 2 * m_borderSize - m_shadowSize - m_captionHeight;
}

void TPaperPreview::setPaperColor(const QColor &c)
{
    if (c == m_paperColor)
        return;
    m_paperColor = c;
    InvalidateAll();
}

void TPaperPreview::setBorderColor(const QColor &c)
{
    if (c == m_borderColor)
        return;
    m_borderColor = c;
    InvalidateAll();
}

void TPaperPreview::setShadowColor(const QColor &c)
{
    if (c == m_shadowColor)
        return;
    m_shadowColor = c;
    InvalidateAll();
}

void TPaperPreview::setFrame(int &field, int value)
{
    value = std::max(value, 0);
    if (value == field)
        return;
    // The paper size is read before the field changes. With PreservePaperSize, the widget is then
    // resized so that the new frame surrounds a paper of that size.
    const QSize paper(PaperWidth(), PaperHeight());
    field = value;
    if (PreservePaperSize)
        resize(ActualWidth(paper.width()), ActualHeight(paper.height()));
    else
        InvalidateAll();
}

void TPaperPreview::setBorderSize(int size)
{
    setFrame(m_borderSize, size);
}

void TPaperPreview::setShadowSize(int size)
{
    setFrame(m_shadowSize, size);
}

void TPaperPreview::setShowCaption(bool on)
{
    if (on == m_showCaption)
        return;
    m_showCaption = on;
    recalcCaption();
}

void TPaperPreview::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    if (m_showCaption)
        recalcCaption();
}

void TPaperPreview::setAlignment(Qt::Alignment a)
{
    if (a == m_alignment)
        return;
    m_alignment = a;
    if (m_showCaption)
        InvalidateAll();
}

void TPaperPreview::setWordWrap(bool on)
{
    if (on == m_wordWrap)
        return;
    m_wordWrap = on;
    recalcCaption();
}

void TPaperPreview::recalcCaption()
{
    int h = 0;
    if (m_showCaption) {
        // The caption spans the width beside the shadow; the minimum of 1 keeps the measuring
        // width positive, and the tall rectangle never limits wrapped text.
        const int w = std::max(width() - m_shadowSize, 1);
        const int flags = m_wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
        // The extra 2 pixels are the one-pixel gaps above and below the text that DrawBorder
        // leaves.
        h = fontMetrics().boundingRect(QRect(0, 0, w, 100000), flags | m_alignment, m_caption).height() + 2;
    }
    // An unchanged height still repaints, since the caption's text or wrapping may have changed.
    if (h == m_captionHeight) {
        InvalidateAll();
        return;
    }
    const QSize paper(PaperWidth(), PaperHeight());
    m_captionHeight = h;
    if (PreservePaperSize)
        resize(ActualWidth(paper.width()), ActualHeight(paper.height()));
    else
        InvalidateAll();
}

void TPaperPreview::Invalidate()
{
    m_pageCacheValid = false;
    // The frame in the buffer stays valid; only the page area is scheduled for repainting.
    update(PageRect());
}

void TPaperPreview::InvalidateAll()
{
    m_bufferValid = false;
    m_pageCacheValid = false;
    update();
}

void TPaperPreview::DrawBorder(QPainter *Canvas)
{
    const int s = m_shadowSize;
    const int b = m_borderSize;
    const int c = m_captionHeight;
    const int w = width();
    const int h = height();
    const QColor face = palette().color(backgroundRole());
    if (m_showCaption && !m_caption.isEmpty()) {
        // The caption strip sits under the frame and reaches one pixel past the shadow's left
        // edge.
        const QRect caption(0, h - c, w - s + 1, c);
        Canvas->fillRect(caption, face);
        Canvas->setFont(font());
        Canvas->setPen(palette().color(QPalette::WindowText));
        const int flags = m_wordWrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
        const QRect text = caption.adjusted(0, 1, 0, -1);
        const QString shown =
            m_wordWrap ? m_caption : fontMetrics().elidedText(m_caption, Qt::ElideRight, text.width());
        Canvas->drawText(text, flags | int(m_alignment) | Qt::AlignTop, shown);
    }
    // The frame and shadow cover the area above the caption only.
    DrawPaperFrame(Canvas, QSize(w, h - c), b, s, m_borderColor, m_shadowColor, face);
}

void DrawPaperFrame(QPainter *Canvas, const QSize &Size, int Border, int Shadow, const QColor &BorderColor,
                    const QColor &ShadowColor, const QColor &Face)
{
    const int s = Shadow;
    const int b = Border;
    const int w = Size.width();
    const int h = Size.height();
    if (s > 0) {
        // The shadow is offset by its own width. With w 100, h 150 and s 3, the corners at 97,0
        // and 0,147 are left in the face colour, and the right strip runs from y 3 while the
        // bottom strip runs from x 3.
        Canvas->fillRect(QRect(w - s, 0, s, s), Face);
        Canvas->fillRect(QRect(0, h - s, s, s), Face);
        Canvas->fillRect(QRect(w - s, s, s, h - s), ShadowColor);
        Canvas->fillRect(QRect(s, h - s, w - 2 * s, s), ShadowColor);
    }
    if (b > 0) {
        // An inside frame: the whole pen lies within the rectangle.
        const QRect frame(0, 0, w - s, h - s);
        Canvas->fillRect(QRect(frame.left(), frame.top(), frame.width(), b), BorderColor);
        // QRect's bottom() is top + height - 1, so with frame height 147 and b 2 the bottom strip
        // covers rows 145 and 146.
        Canvas->fillRect(QRect(frame.left(), frame.bottom() - b + 1, frame.width(), b), BorderColor);
        Canvas->fillRect(QRect(frame.left(), frame.top(), b, frame.height()), BorderColor);
        Canvas->fillRect(QRect(frame.right() - b + 1, frame.top(), b, frame.height()), BorderColor);
    }
}

void TPaperPreview::paintEvent(QPaintEvent *event)
{
    const QRect v = event->rect() & rect();
    if (v.isEmpty())
        return;
    // The buffer is rebuilt when it is invalid or does not cover the exposed area. Rebuilding
    // loses any page drawing, so the page cache goes too.
    if (!m_bufferValid || !m_bufferRect.contains(v)) {
        m_buffer = QPixmap(v.size());
        m_buffer.fill(m_paperColor);
        QPainter p(&m_buffer);
        p.translate(-v.topLeft());
        DrawBorder(&p);
        m_bufferRect = v;
        m_bufferValid = true;
        m_pageCacheValid = false;
    }
    // Only the part of the paper inside the exposed area is redrawn, and only when the last page
    // drawing does not already cover it.
    const QRect paper = v & PageRect();
    if (!paper.isEmpty() && (!m_pageCacheValid || !m_pageCacheRect.contains(paper))) {
        QPainter p(&m_buffer);
        p.translate(-m_bufferRect.topLeft());
        // The clip limits drawing to the part being redrawn, while handlers still get the whole
        // PageRect to lay out against.
        p.setClipRect(paper);
        p.fillRect(paper, m_paperColor);
        // save and restore keep changes a handler makes to the painter out of the rest of the
        // buffer's painting.
        p.save();
        emit OnPaint(&p, PageRect());
        p.restore();
        m_pageCacheRect = paper;
        m_pageCacheValid = true;
    }
    // The buffer may cover more than the exposed area; it is copied at its own place.
    QPainter(this).drawPixmap(m_bufferRect.topLeft(), m_buffer);
}

void TPaperPreview::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The frame and caption positions depend on the size, so both caches are dropped before
    // OnResize is emitted.
    InvalidateAll();
    emit OnResize();
}

void TPaperPreview::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    emit OnMouseEnter();
}

void TPaperPreview::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit OnMouseLeave();
}

void TPaperPreview::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        // Without a menu, the event is ignored so the parent may handle it.
        event->ignore();
        return;
    }
    m_popupMenu->popup(event->globalPos());
    event->accept();
}

void TPaperPreview::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms OnClick.
    m_pressed = event->button() == Qt::LeftButton;
    emit OnMouseDown(event);
}

void TPaperPreview::mouseMoveEvent(QMouseEvent *event)
{
    emit OnMouseMove(event);
}

void TPaperPreview::mouseReleaseEvent(QMouseEvent *event)
{
    emit OnMouseUp(event);
    // OnClick needs a left press and a left release inside the widget. Because the double-click
    // handler does not arm it, the release after a double click emits no second OnClick.
    if (m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit OnClick();
    m_pressed = false;
}

void TPaperPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit OnDblClick();
}

void TPaperPreview::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
        // The palette supplies the face and caption text colours drawn into the buffer.
        InvalidateAll();
        break;
    case QEvent::FontChange:
        // A new font changes the caption's measured height.
        if (m_showCaption)
            recalcCaption();
        else
            InvalidateAll();
        break;
    case QEvent::LayoutDirectionChange:
        // The caption's alignment follows the layout direction; with no caption, only the page
        // area is redrawn.
        if (m_showCaption)
            InvalidateAll();
        else
            Invalidate();
        break;
    default:
        break;
    }
}
