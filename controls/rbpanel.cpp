/*
 * Builds and paints the panel's face. Each setter stores its value, then either rebuilds the
 * cached face image (when the frame's shape or colours depend on it) or only repaints (when just
 * the caption or the gradient colours change). BuildFaceBitmap fills the image with the outer
 * colour and draws a rounded, bordered frame holding the panel colour or a gradient, at three
 * times the size and then shrunk when antialiased. paintEvent copies that face and draws the
 * caption over it. The face is built only once the panel is loaded; until then m_faceWaiting makes
 * the next paint or face() call build it.
 */
#include "controls/rbpanel.h"

#include "platform/colorvalue.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>

using namespace RbDrawCore;

TRbPanel::TRbPanel(QWidget *parent)
    : TRbCustomControl(parent), m_borderColor(fromColorValue(0x808080)),
      m_outerColor(QGuiApplication::palette().color(QPalette::Button)), m_textShadowColor(fromColorValue(0xFFFFFF)),
      m_defaultFrom(fromColorValue(0xFFFFFF)), m_defaultTo(fromColorValue(0xE3DFDF))
{
    setColor(fromColorValue(0xE3DFDF));
    setFontColor(fromColorValue(0xCE0000));
    resize(185, 105);
    AdjustClientRect();
}

void TRbPanel::setCornerWidth(int width)
{
    // Zero is allowed and gives square corners; negative widths are ignored.
    if (width < 0 || width == m_cornerWidth)
        return;
    m_cornerWidth = width;
    BuildFaceBitmap();
}

void TRbPanel::setBorderWidth(int width)
{
    // The border is at least one pixel wide; smaller values are ignored.
    if (width < 1 || width == m_borderWidth)
        return;
    m_borderWidth = width;
    AdjustClientRect();
    BuildFaceBitmap();
}

void TRbPanel::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    BuildFaceBitmap();
}

void TRbPanel::setOuterColor(const QColor &color)
{
    if (color == m_outerColor)
        return;
    m_outerColor = color;
    BuildFaceBitmap();
}

void TRbPanel::setCaptionPosition(TRbCaptionPos position)
{
    if (position == m_captionPosition)
        return;
    // Only the group-box position moves the frame's top edge down, so only a change into or out of
    // it needs a new face; other positions only move the text.
    const bool groupBoxChange = position == cpGroupBox || m_captionPosition == cpGroupBox;
    m_captionPosition = position;
    AdjustClientRect();
    if (groupBoxChange)
        BuildFaceBitmap();
    else
        update();
}

void TRbPanel::setTextShadowColor(const QColor &color)
{
    if (color == m_textShadowColor)
        return;
    m_textShadowColor = color;
    update();
}

void TRbPanel::setAntialiased(bool on)
{
    if (on == m_antialiased)
        return;
    m_antialiased = on;
    // Smoothing draws at three times the size; a gradient is drawn only at
    // the face's own size, so the two are never on together.
    if (on)
        m_gradient = false;
    BuildFaceBitmap();
}

void TRbPanel::setGradient(bool on)
{
    // While antialiased, the gradient stays off whatever is asked.
    if (m_antialiased)
        on = false;
    if (on == m_gradient)
        return;
    m_gradient = on;
    BuildFaceBitmap();
}

void TRbPanel::setDefaultFrom(const QColor &color)
{
    if (color == m_defaultFrom)
        return;
    m_defaultFrom = color;
    update();
}

void TRbPanel::setDefaultTo(const QColor &color)
{
    if (color == m_defaultTo)
        return;
    m_defaultTo = color;
    update();
}

void TRbPanel::setGradientType(TGradientType type)
{
    if (type == m_gradientType)
        return;
    m_gradientType = type;
    BuildFaceBitmap();
}

int TRbPanel::textHeight() const
{
    return QFontMetrics(font()).height();
}

QImage TRbPanel::face() const
{
    // face() is const but may build the face lazily, hence the const_cast.
    if (m_faceWaiting)
        const_cast<TRbPanel *>(this)->BuildFaceBitmap();
    return m_face;
}

void TRbPanel::BuildFaceBitmap()
{
    // Nothing is drawn before the panel is loaded; m_faceWaiting keeps its value, so a later call
    // still builds the face.
    if (!isLoaded())
        return;
    m_faceWaiting = false;
    if (m_face.size() != size())
        m_face = newFace(size());
    // A zero-sized panel gives a null image, which cannot be painted on.
    if (m_face.isNull())
        return;

    const int factor = m_antialiased ? 3 : 1;
    QImage work = m_antialiased ? newFace(m_face.size() * factor) : m_face;
    const int width = work.width();
    const int height = work.height();
    // All sizes are scaled by factor, e.g. border 2 and corner 10 when antialiased give pen 5,
    // inset 2 and radius 15 in the 3x image.
    const int pen = m_borderWidth * factor - 1;
    const int inset = pen / 2;
    const double radius = m_cornerWidth * factor / 2.0;
    // In group-box mode the frame starts half a text line down, so the caption sits on the top
    // border: a 16-pixel font gives top = 2 + 24 = 26 in the 3x image.
    const int top = m_captionPosition == cpGroupBox ? inset + (textHeight() * factor) / 2 : inset;
    // The border runs through the middle of the pen, which stays on the face.
    const QRectF frame(inset + 0.5, top + 0.5, (width - inset - 1) - inset, (height - inset - 1) - top);

    work.fill(m_outerColor);
    {
        QPainter p(&work);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPainterPath outline;
        outline.addRoundedRect(frame, radius, radius);
        if (m_gradient) {
            // The region limits the gradient to the inside of the rounded outline. The painter is
            // ended first because DrawGradient writes into the image directly, and is then
            // reopened with no brush so the border does not cover the gradient.
            const QRegion region(outline.toFillPolygon().toPolygon());
            p.end();
            DrawGradient(work, work.rect(), m_defaultFrom, m_defaultTo, m_gradientType, &region);
            p.begin(&work);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setBrush(Qt::NoBrush);
        } else {
            p.setBrush(color());
        }
        QPen border(m_borderColor);
        border.setWidth(pen);
        border.setJoinStyle(Qt::MiterJoin);
        p.setPen(border);
        p.drawRoundedRect(frame, radius, radius);
    }

    if (m_antialiased)
        ShrinkAntialiased(work, m_face, 3, color(), m_cornerWidth + 20);
    else
        m_face = work;
    // Any path that produces a face, whether antialiased or not, ends with a repaint.
    update();
}

void TRbPanel::Resized()
{
    // Rendering a hidden panel repeats its last resize; only a new size
    // needs a new face.
    if (m_faceWaiting || m_face.size() != size())
        BuildFaceBitmap();
}

void TRbPanel::ColorChanged()
{
    BuildFaceBitmap();
}

void TRbPanel::ParentColorChanged()
{
    // When the panel follows its parent's colour, the area outside the border takes the control's
    // color().
    if (parentWidget() && parentColor())
        setOuterColor(color());
}

void TRbPanel::AdjustClientRect()
{
    // The margins are one pixel wider than the border. In group-box mode, a 16-pixel font gives
    // half 8, inset 10 and down 7, so the top margin is 17 and the bottom margin is 3.
    const int side = m_borderWidth + 1;
    if (m_captionPosition == cpGroupBox) {
        const int half = textHeight() / 2;
        const int inset = half + 2;
        const int down = half - 1;
        setContentsMargins(side, inset + down, side, inset - down);
    } else {
        setContentsMargins(side, side, side, side);
    }
}

void TRbPanel::paintEvent(QPaintEvent *event)
{
    if (m_faceWaiting || m_face.size() != size())
        BuildFaceBitmap();
    QPainter p(this);
    // The area is filled with the outer colour first, so any part the face does not cover (for
    // example a null face) still shows it.
    p.fillRect(event->rect(), m_outerColor);
    p.drawImage(0, 0, m_face);
    p.setFont(font());

    // With the defaults (corner 10, border 2), text starts 6 pixels in from each side, clear of
    // the rounded corners.
    const int cornerAndBorder = (m_cornerWidth + m_borderWidth) / 2;
    int left = cornerAndBorder;
    int top = m_borderWidth;
    int right = width() - cornerAndBorder;
    const int bottom = height() - m_borderWidth;
    Qt::Alignment alignment;
    switch (m_captionPosition) {
    case cpGroupBox:
        alignment = Qt::AlignLeft | Qt::AlignTop;
        top -= m_borderWidth;
        if (m_cornerWidth + m_borderWidth < 2)
            left += 5;
        break;
    case cpTopLeft:
        alignment = Qt::AlignLeft | Qt::AlignTop;
        break;
    case cpTopCenter:
        alignment = Qt::AlignHCenter | Qt::AlignTop;
        break;
    case cpTopRight:
        alignment = Qt::AlignRight | Qt::AlignTop;
        break;
    case cpMiddleLeft:
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
        // For middle positions the text moves back toward the edge by half of (corner - border),
        // e.g. 4 pixels with the defaults, since a corner does not reach the vertical middle.
        left -= (m_cornerWidth - m_borderWidth) / 2;
        break;
    case cpMiddleCenter:
        alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        break;
    case cpMiddleRight:
        alignment = Qt::AlignRight | Qt::AlignVCenter;
        right += (m_cornerWidth - m_borderWidth) / 2;
        break;
    case cpBottomLeft:
        alignment = Qt::AlignLeft | Qt::AlignBottom;
        break;
    case cpBottomCenter:
        alignment = Qt::AlignHCenter | Qt::AlignBottom;
        break;
    case cpBottomRight:
        alignment = Qt::AlignRight | Qt::AlignBottom;
        break;
    }
    // The corners are given as inclusive points, hence the -1 on the right and bottom.
    const QRect textRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    TextFlags flags;
    flags.alignment = alignment;
    flags.wordWrap = false;

    if (!showCaption())
        return;
    if (m_captionPosition == cpGroupBox) {
        // The border line breaks behind the caption.
        const QFontMetrics metrics(font());
        const int half = metrics.height() / 2;
        const int textWidth = metrics.horizontalAdvance(caption());
        // The strip above the frame's top line, up to the text's right edge, is painted in the
        // outer colour; the box below it removes the border line behind the caption, only as tall
        // as the border or half a text line, whichever is smaller.
        p.fillRect(QRect(QPoint(0, 0), QPoint(textRect.right(), textRect.top() + half - 1)), m_outerColor);
        const int boxTop = textRect.top() + half;
        const int boxHeight = std::min(m_borderWidth, half);
        if (textWidth > 0 && boxHeight > 0)
            p.fillRect(QRect(textRect.left(), boxTop, textWidth, boxHeight), m_outerColor);
    }
    DrawShadowText(p, caption(), font(), fontColor(), m_textShadowColor, textShadow(), flags, textRect, isEnabled());
}
