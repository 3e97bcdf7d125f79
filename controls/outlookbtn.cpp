/*
 * Paints a flat button as a picture centred above an optional caption, with the picture's
 * transparent colour keyed out, and frames it according to its style. The mouse handlers keep the
 * hot and pressed flags that the painting reads. paintEvent records where the picture went, and
 * for frameless buttons mouseMoveEvent tests hover against that rectangle and the ARGB copy of the
 * picture, so hit-testing follows the last paint. A left press arms a click, which the release
 * emits only inside the widget.
 */
#include "controls/outlookbtn.h"

#include "controls/frame3d.h"
#include "controls/transparentbitmap.h"

#include <QMouseEvent>
#include <QPainter>

TOutlookBtn::TOutlookBtn(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    resize(30, 30);
}

void TOutlookBtn::setBitmap(const QPixmap &bitmap)
{
    m_bitmap = bitmap;
    // Kept as ARGB32 beside the pixmap so that hover tests read pixels without converting the
    // picture on every mouse move.
    m_image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    update();
}

void TOutlookBtn::setStyle(BStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

void TOutlookBtn::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
}

void TOutlookBtn::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

QColor TOutlookBtn::transparentColorOf(const QImage &image)
{
    return TransparentBitmap::defaultColor(image);
}

void TOutlookBtn::DrawTransparentBitmap(QPainter &painter, const QPixmap &bitmap, int x, int y,
                                        const QColor &transparentColor)
{
    if (!bitmap.isNull())
        painter.drawImage(x, y, TransparentBitmap::keyedOut(bitmap.toImage(), transparentColor));
}

void TOutlookBtn::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    QColor textColor = palette().color(QPalette::WindowText);
    // Only the Outlook style fills the face while hot, and its text then switches to the
    // button-text colour.
    if (m_style == bsOutlook && m_hot) {
        painter.fillRect(r, palette().color(QPalette::Button));
        textColor = palette().color(QPalette::ButtonText);
    }
    painter.setFont(font());
    const int th = painter.fontMetrics().height();

    if (!m_bitmap.isNull()) {
        const int x = (width() - m_bitmap.width()) / 2;
        // With a caption, the picture and one text line are centred together. For example, height
        // 30, picture 16 and text 13 give y = (30-16-13)/2 = 0, while without a caption y =
        // (30-16)/2 = 7.
        const int y =
            m_caption.isEmpty() ? (height() - m_bitmap.height()) / 2 : (height() - m_bitmap.height() - th) / 2;
        m_glyphRect = QRect(x, y, m_bitmap.width(), m_bitmap.height());
        // A pressed button draws its picture one pixel down and to the right.
        const int shift = m_pressed ? 1 : 0;
        DrawTransparentBitmap(painter, m_bitmap, x + shift, y + shift, transparentColorOf(m_image));
    }

    if (!m_caption.isEmpty()) {
        // The caption sits 3 pixels under the picture, or is centred vertically when there is no
        // picture. When pressed it drops one pixel and moves 2 pixels right.
        int top = !m_bitmap.isNull() ? m_glyphRect.y() + m_glyphRect.height() + 3 : (r.top() + r.bottom() + 1 - th) / 2;
        int left = 0;
        if (m_pressed) {
            top += 1;
            left = 2;
        }
        const QRect textRect(left, top, r.width() - left, th);
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs;
        // Checked fills only the text's bounding box behind the caption, not the whole widget.
        if (m_checked) {
            painter.fillRect(painter.fontMetrics().boundingRect(textRect, flags, m_caption),
                             palette().color(QPalette::Button));
            textColor = palette().color(QPalette::ButtonText);
        }
        painter.setPen(textColor);
        painter.drawText(textRect, flags, m_caption);
    }

    const QColor light = palette().color(QPalette::Light);
    const QColor shadow = palette().color(QPalette::Dark);
    switch (m_style) {
    case bsNone:
        break;
    case bsNormal:
        if (m_pressed)
            drawFrame3D(painter, r, shadow, light);
        else
            drawFrame3D(painter, r, light, shadow);
        break;
    case bsMSOffice:
    case bsOutlook:
        // These flat styles draw a frame only when pressed (sunken) or hot (raised).
        if (m_pressed)
            drawFrame3D(painter, r, shadow, light);
        else if (m_hot)
            drawFrame3D(painter, r, light, shadow);
        break;
    }
}

void TOutlookBtn::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hot = true;
    // m_hot is always recorded, but only the hover-tracking styles repaint for it.
    if (tracksHover())
        update();
}

void TOutlookBtn::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hot = false;
    if (tracksHover())
        update();
}

void TOutlookBtn::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseMove(event->buttons(), event->modifiers(), pos);
    // A framed button counts as hot anywhere inside it.
    if (m_style != bsNone) {
        m_hot = true;
        return;
    }
    // Without a frame the button is only where its picture is not see-through.
    m_hot = false;
    if (m_glyphRect.contains(pos) && !m_image.isNull()) {
        const QPoint inImage = pos - m_glyphRect.topLeft();
        if (m_image.valid(inImage))
            m_hot = m_image.pixel(inImage) != transparentColorOf(m_image).rgba();
    }
}

void TOutlookBtn::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    if (event->button() != Qt::LeftButton)
        return;
    m_clickArmed = true;
    m_pressed = true;
    update();
}

void TOutlookBtn::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), pos);
    if (event->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(pos);
    if (m_clickArmed && inside)
        emit clicked();
    // Every left release disarms and unpresses the button, and sets hot from where the mouse let
    // go.
    m_clickArmed = false;
    m_hot = inside;
    m_pressed = false;
    update();
}
