/*
 * Paints and lays out the 3D label. Each paint fills the background, draws the chosen border, then
 * draws the caption through drawText, which layers offset passes in shadow or highlight colours
 * under the text itself. Setters store a value and repaint only when it differs; those that change
 * the text's size also call adjustBounds, which resizes the label to its text once it is polished.
 * Mouse presses and releases become signals, and a completed left click runs click(), which opens
 * the address for link styles.
 */
#include "controls/label3d.h"

#include "controls/frame3d.h"
#include "platform/colorvalue.h"
#include "platform/desktop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

const QColor frameShadow(0x80, 0x80, 0x80);
const QColor frameLight(0xFF, 0xFF, 0xFF);

// Cuts a path in its middle so that its last part (the file name) stays.
QString elidePath(const QString &text, const QFontMetrics &metrics, int width, int flags)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const qsizetype cut = qMax(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    if (cut <= 0)
        return metrics.elidedText(text, Qt::ElideMiddle, width, flags);
    const QString tail = text.mid(cut);
    const QString ellipsis(QChar(0x2026));
    const int room = width - metrics.horizontalAdvance(tail);
    // When the tail leaves no more room than one ellipsis, the ellipsis and the tail are cut
    // together from the right.
    if (room <= metrics.horizontalAdvance(ellipsis))
        return metrics.elidedText(ellipsis + tail, Qt::ElideRight, width, flags);
    return metrics.elidedText(text.left(cut), Qt::ElideRight, room, flags) + tail;
}

bool isSingleLineLayout(int flags)
{
    return flags & Qt::TextSingleLine;
}

} // namespace

TLabel3D::TLabel3D(QWidget *parent)
    : QWidget(parent), m_hoverColor(fromColorValue(0x0000FF)), m_borderColor(fromColorValue(0x0000FF))
{
    setMouseTracking(true);
    QFont f = font();
    f.setFamily(QStringLiteral("Arial"));
    setFont(f);
}

void TLabel3D::setCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    adjustBounds();
    update();
}

// Brings the angle into [0, 360]: -30 gives 330, -400 gives 320, 400 gives 40, and 360 itself
// stays 360.
void TLabel3D::setEscapement(int degrees)
{
    if (degrees < 0) {
        while (degrees < -360)
            degrees += 360;
        degrees += 360;
    } else {
        while (degrees > 360)
            degrees -= 360;
    }
    if (degrees == m_escapement)
        return;
    m_escapement = degrees;
    adjustBounds();
    update();
}

void TLabel3D::setTextStyle(TTextStyle style)
{
    if (style == m_textStyle)
        return;
    m_textStyle = style;
    update();
}

void TLabel3D::setBorderColor(const QColor &color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

void TLabel3D::setBorderWidth(int width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    update();
}

void TLabel3D::setBorderPenStyle(Qt::PenStyle style)
{
    if (style == m_borderPenStyle)
        return;
    m_borderPenStyle = style;
    update();
}

void TLabel3D::setBorderType(TBorderType type)
{
    if (type == m_borderType)
        return;
    m_borderType = type;
    update();
}

void TLabel3D::setBorder(bool border)
{
    if (border == m_border)
        return;
    m_border = border;
    update();
}

void TLabel3D::setEllipsesStyle(TEllipsesStyle style)
{
    if (style == m_ellipsesStyle)
        return;
    m_ellipsesStyle = style;
    // A text cut to the label's width makes no sense on a label sized to it.
    if (m_ellipsesStyle != esNone)
        m_autoSize = false;
    update();
}

void TLabel3D::setShift(int shift)
{
    if (shift == m_shift)
        return;
    m_shift = shift;
    update();
}

void TLabel3D::setAlignment(Qt::Alignment alignment)
{
    // Only the horizontal bits are kept; vertical placement comes from the layout property.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update();
}

void TLabel3D::setLayout(TTextLayout layout)
{
    if (layout == m_layout)
        return;
    m_layout = layout;
    update();
}

void TLabel3D::setAutoSize(bool autoSize)
{
    if (autoSize == m_autoSize)
        return;
    m_autoSize = autoSize;
    adjustBounds();
}

void TLabel3D::setWordWrap(bool wordWrap)
{
    if (wordWrap == m_wordWrap)
        return;
    m_wordWrap = wordWrap;
    adjustBounds();
    update();
}

void TLabel3D::setShowAccelChar(bool show)
{
    if (show == m_showAccelChar)
        return;
    m_showAccelChar = show;
    adjustBounds();
    update();
}

void TLabel3D::setTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    update();
}

QColor TLabel3D::color() const
{
    return m_color.isValid() ? m_color : palette().color(QPalette::Window);
}

void TLabel3D::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// The box around the caption's one-line rectangle turned by the angle, with each term truncated.
// For a width of 100, a height of 20 and 30 degrees, w is 86 + 10 = 96 and h is 50 + 17 = 67.
QSize TLabel3D::rotatedExtent() const
{
    const QFontMetrics metrics(font());
    const double cx = metrics.horizontalAdvance(m_caption);
    const double cy = metrics.height();
    const double a = qDegreesToRadians(double(m_escapement));
    const int w = int(std::abs(cx * std::cos(a))) + int(std::abs(cy * std::sin(a)));
    const int h = int(std::abs(cx * std::sin(a))) + int(std::abs(cy * std::cos(a)));
    return {w, h};
}

// Only an unturned label with tlCenter or tlBottom centres or bottoms its text, and then on a
// single line. Every other case is top-aligned, and only those cases can take word wrap.
int TLabel3D::textFlags() const
{
    int flags = Qt::TextExpandTabs | int(m_alignment & Qt::AlignHorizontal_Mask);
    if (m_showAccelChar)
        flags |= Qt::TextShowMnemonic;
    if (m_escapement == 0 && m_layout == tlCenter)
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    else if (m_escapement == 0 && m_layout == tlBottom)
        flags |= Qt::AlignBottom | Qt::TextSingleLine;
    else
        flags |= Qt::AlignTop;
    if (m_wordWrap && !isSingleLineLayout(flags))
        flags |= Qt::TextWordWrap;
    return flags;
}

void TLabel3D::adjustBounds()
{
    // Sizes are settled once the label is about to be shown: a form sets its
    // properties one by one, and AutoSize may come after the caption.
    if (!m_autoSize || m_adjusting || !testAttribute(Qt::WA_WState_Polished))
        return;
    // Set while the new geometry is applied, so a call made meanwhile returns at once.
    m_adjusting = true;
    QSize size;
    if (m_escapement != 0) {
        size = rotatedExtent();
    } else {
        QString text = m_caption;
        // An empty caption, or a lone "&" shown as a mnemonic, is measured as one space, so the
        // label keeps one line's height.
        if (text.isEmpty() || (m_showAccelChar && text == QLatin1String("&")))
            text = QStringLiteral(" ");
        int flags = Qt::TextExpandTabs;
        if (m_wordWrap)
            flags |= Qt::TextWordWrap;
        if (m_showAccelChar)
            flags |= Qt::TextShowMnemonic;
        // A zero width measures the text on its natural lines. With word wrap the current width is
        // kept and only the height follows the text.
        const QRect bounds(0, 0, m_wordWrap ? width() : 0, 0);
        size = QFontMetrics(font()).boundingRect(bounds, flags, text).size();
    }
    int x = this->x();
    // A right-aligned label keeps its right edge: at x 10 with width 100, a new width of 60 moves
    // x to 50.
    if (m_alignment & Qt::AlignRight)
        x += width() - size.width();
    setGeometry(x, y(), size.width(), size.height());
    m_adjusting = false;
}

QString TLabel3D::shownText(const QRect &rect, int flags) const
{
    // Word-wrapped text and esNone show the caption whole. Otherwise each line is cut to the
    // rectangle's width on its own, and only the mnemonic flag reaches the elision.
    if (m_ellipsesStyle == esNone || (flags & Qt::TextWordWrap))
        return m_caption;
    const QFontMetrics metrics(font());
    const int mnemonic = flags & Qt::TextShowMnemonic;
    QStringList lines = m_caption.split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = m_ellipsesStyle == esEnd ? metrics.elidedText(line, Qt::ElideRight, rect.width(), mnemonic)
                                        : elidePath(line, metrics, rect.width(), mnemonic);
    return lines.join(QLatin1Char('\n'));
}

void TLabel3D::drawPass(QPainter &painter, const QRect &rect, int flags, const QString &text, const QColor &color)
{
    painter.setPen(color);
    if (m_escapement == 0) {
        painter.drawText(rect, flags, text);
        return;
    }
    // The turned text starts where its unturned top-left corner lands once
    // the whole text fits below and right of the rectangle's corner.
    const QFontMetrics metrics(font());
    const double cx = metrics.horizontalAdvance(m_caption);
    const double cy = metrics.height();
    const int degrees = m_escapement;
    const double a = qDegreesToRadians(double(degrees));
    auto sinD = [](double d) { return std::sin(qDegreesToRadians(d)); };
    auto cosD = [](double d) { return std::cos(qDegreesToRadians(d)); };
    int dx = 0, dy = 0;
    // At 90 degrees dy is the text's width, so the text, turned to read upward, ends at the
    // rectangle's top. At 180, dx and dy are the width and the height, so the upside-down text
    // starts at the far corner.
    if (degrees <= 90) {
        dy = int(std::sin(a) * cx);
    } else if (degrees <= 180) {
        dx = int(-std::cos(a) * cx);
        dy = int(std::sin(a) * cx + cosD(180 - degrees) * cy);
    } else if (degrees <= 270) {
        dx = int(-std::cos(a) * cx + sinD(degrees - 180) * cy);
        dy = int(sinD(270 - degrees) * cy);
    } else {
        dx = int(sinD(360 - degrees) * cy);
    }
    // Without AutoSize the turned box is placed within the label's width by the alignment;
    // centred, it moves by half the spare width.
    if (!m_autoSize) {
        const int w = rotatedExtent().width();
        if (m_alignment & Qt::AlignHCenter)
            dx += (width() - w) / 2;
        else if (m_alignment & Qt::AlignRight)
            dx += width() - w;
    }
    painter.save();
    painter.translate(rect.topLeft() + QPoint(dx, dy));
    painter.rotate(-degrees);
    // Drawn at the ascent, so the top of the text, not its baseline, sits at the turned origin.
    painter.drawText(QPoint(0, metrics.ascent()), text);
    painter.restore();
}

void TLabel3D::drawText(QPainter &painter, const QRect &rect, int flags)
{
    // A turned caption is never elided.
    const QString text = m_escapement != 0 ? m_caption : shownText(rect, flags);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    // Passes go from back to front. Raised styles and tsShadow put a dark copy below and right
    // (tsShadow by Shift pixels, the others by one), while recessed styles put a light copy there.
    // tsLightRaised adds a light copy above and left, and tsHeavyRecessed a dark one; the text
    // itself is drawn last, on top.
    if (m_textStyle != tsNone) {
        const QPoint offset = m_textStyle == tsShadow ? QPoint(m_shift, m_shift) : QPoint(1, 1);
        const bool shadowBelow = m_textStyle == tsRaised || m_textStyle == tsLightRaised || m_textStyle == tsShadow;
        drawPass(painter, rect.translated(offset), flags, text, shadowBelow ? shadow : highlight);
        if (m_textStyle == tsLightRaised)
            drawPass(painter, rect.translated(-1, -1), flags, text, highlight);
        else if (m_textStyle == tsHeavyRecessed)
            drawPass(painter, rect.translated(-1, -1), flags, text, shadow);
    }
    const QColor textColor =
        isEnabled() ? palette().color(QPalette::WindowText) : palette().color(QPalette::Disabled, QPalette::WindowText);
    drawPass(painter, rect, flags, text, textColor);
}

void TLabel3D::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A transparent label leaves what is behind it showing. Otherwise color() fills it, which is
    // the window colour when no colour is set.
    if (!m_transparent)
        painter.fillRect(rect(), color());
    painter.setBrush(Qt::NoBrush);
    if (m_border && m_borderWidth >= 1) {
        // The pen's rectangle is one pixel smaller, so its right and bottom lines fall inside the
        // widget. The 3D frames take the full rectangle, because drawFrame3D draws on its outer
        // pixels.
        const QRect frame(0, 0, width() - 1, height() - 1);
        switch (m_borderType) {
        case btDefault:
            painter.setPen(QPen(m_borderColor, m_borderWidth, m_borderPenStyle));
            painter.drawRect(frame);
            break;
        case btRecessed:
            drawFrame3D(painter, QRect(0, 0, width(), height()), frameShadow, frameLight);
            break;
        case btRaised:
            drawFrame3D(painter, QRect(0, 0, width(), height()), frameLight, frameShadow);
            break;
        }
    }
    painter.setFont(font());
    drawText(painter, rect(), textFlags());
}

void TLabel3D::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new font changes the text's measured size, so the bounds are redone.
    if (event->type() == QEvent::FontChange) {
        adjustBounds();
        update();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::EnabledChange) {
        update();
    }
}

bool TLabel3D::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    // Polish arrives before the label is first shown. The sizing that adjustBounds put off until
    // then happens here, after the base class has handled the event.
    if (event->type() == QEvent::Polish)
        adjustBounds();
    return result;
}

void TLabel3D::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // For a link, hovering underlines the text, shows a hand cursor and colours the text with the
    // hover colour. The old text colour is kept for leaveEvent to put back.
    if (isLink()) {
        m_savedFontColor = palette().color(QPalette::WindowText);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setCursor(Qt::PointingHandCursor);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, m_hoverColor);
        setPalette(p);
    }
    emit mouseEnter();
}

void TLabel3D::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (isLink()) {
        unsetCursor();
        QFont f = font();
        f.setUnderline(false);
        setFont(f);
        if (m_savedFontColor.isValid()) {
            QPalette p = palette();
            p.setColor(QPalette::WindowText, m_savedFontColor);
            setPalette(p);
        }
    }
    emit mouseExit();
}

void TLabel3D::click()
{
    // Only link labels with an address open anything; clicked is emitted in every case.
    if (isLink() && !m_address.isEmpty()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Lets the wait cursor show before the desktop starts the browser, which
        // may take a while; a key or click that came meanwhile must not act on
        // a control while its own click is still being handled.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // An e-mail label gets a mailto: prefix. Other addresses go through QUrl::fromUserInput,
        // which gives a bare host name a web scheme.
        const QUrl url = m_labelStyle == lsEMailAddress ? QUrl(QStringLiteral("mailto:") + m_address)
                                                        : QUrl::fromUserInput(m_address);
        // The address may be anything typed in a form: only web and mail
        // links are handed to the desktop, never a file or a program.
        if (Desktop::isSafeLinkScheme(url))
            Desktop::openUrl(url);
        QGuiApplication::restoreOverrideCursor();
        // The label's cursor is set back to the hand for the pointer still over the link.
        setCursor(Qt::PointingHandCursor);
    }
    emit clicked();
}

void TLabel3D::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click, but every press is reported through mouseDown.
    if (event->button() == Qt::LeftButton)
        m_clickArmed = true;
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
}

void TLabel3D::mouseMoveEvent(QMouseEvent *event)
{
    emit mouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TLabel3D::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), pos);
    // A click needs both the left press and the release on the label. Releasing outside after a
    // press inside disarms without clicking.
    if (event->button() == Qt::LeftButton && m_clickArmed) {
        m_clickArmed = false;
        if (rect().contains(pos))
            click();
    }
}

void TLabel3D::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is no click of its own.
    m_clickArmed = false;
    emit mouseDown(event->button(), event->modifiers(), event->position().toPoint());
    // mouseDown is reported for the second press of a double click as well; doubleClicked is
    // emitted only for the left button.
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
