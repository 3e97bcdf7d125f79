/*
 * Implements the static text label. Setters store a field and then repaint, resize or regrab the
 * accelerator as that field needs. The kit's hooks keep state in step: caption changes regrab the
 * accelerator and refit the size, font changes refit and pass the fonts on, and mouse enter and
 * leave swap the hot-track font and colour in and out. Painting measures the caption first and
 * then draws it moved by layout, alignment and margins.
 */
#include "controls/wkstatictext.h"

#include <QFontMetrics>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>

namespace {

// The character after the caption's single ampersand ("&&" is a literal one).
QChar acceleratorOf(const QString &caption)
{
    // A doubled ampersand skips both characters, and a trailing lone ampersand has no follower.
    // For "&&a&b": i=0 finds "&&" and skips to i=2, i=3 finds "&b", and the result is 'b'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1);
        ++i;
    }
    return QChar();
}

bool isAccel(int key, const QString &caption)
{
    const QChar accel = acceleratorOf(caption);
    // The accelerator is upper-cased and turned into a key code through QKeySequence, so for
    // "&name" only the N key code matches. A caption with no accelerator never matches.
    return !accel.isNull() && key == QKeySequence(QString(accel.toUpper()))[0].key();
}

// Sunken one-pixel edge; single is flat in the frame colour, soft darker.
void drawEdge(QPainter &painter, QRect &rect, TWkCustomStaticText::TStaticBorderStyle style, const QPalette &pal)
{
    // By default the edge uses Dark at top-left and Light at bottom-right. Single uses WindowText
    // on all four sides, and sunken darkens only the top-left to Shadow.
    QColor topLeft = pal.color(QPalette::Dark);
    QColor bottomRight = pal.color(QPalette::Light);
    if (style == TWkCustomStaticText::sbsSingle)
        topLeft = bottomRight = pal.color(QPalette::WindowText);
    else if (style == TWkCustomStaticText::sbsSunken)
        topLeft = pal.color(QPalette::Shadow);
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter.save();
    painter.setPen(topLeft);
    painter.drawLine(l, b, l, t);
    painter.drawLine(l, t, r, t);
    painter.setPen(bottomRight);
    painter.drawLine(r, t, r, b);
    painter.drawLine(r, b, l, b);
    painter.restore();
    // Moves the rectangle inside the edge, so the text is laid out within it.
    rect.adjust(1, 1, -1, -1);
}

} // namespace

void TWkTextMargins::setX(quint16 value)
{
    // An unchanged value returns early, so OnChange fires only on a real change.
    if (value == m_x)
        return;
    m_x = value;
    if (OnChange)
        OnChange();
}

void TWkTextMargins::setY(quint16 value)
{
    if (value == m_y)
        return;
    m_y = value;
    if (OnChange)
        OnChange();
}

TWkCustomStaticText::TWkCustomStaticText(QWidget *parent) : TWkExWinControl(parent)
{
    m_hotTrackFont = font();
    m_hotTrackColor = palette().color(QPalette::WindowText);
    // Every margin change, whether made through setTextMargins or through TextMargins(), repaints
    // the label.
    m_textMargins.OnChange = [this] { update(); };
    resize(65, 17);
}

void TWkCustomStaticText::setAlignment(TAlignment value)
{
    m_alignment = value;
    update();
}

void TWkCustomStaticText::setLayout(TTextLayout value)
{
    m_layout = value;
    update();
}

void TWkCustomStaticText::setAutoSize(bool value)
{
    m_autoSize = value;
    if (value)
        AdjustBounds();
    updateGeometry();
}

void TWkCustomStaticText::setBorderStyle(TStaticBorderStyle value)
{
    m_borderStyle = value;
    update();
}

void TWkCustomStaticText::setFocusControl(QWidget *control)
{
    // QPointer clears itself when that control is destroyed.
    m_focusControl = control;
}

void TWkCustomStaticText::setShowAccelChar(bool value)
{
    m_showAccelChar = value;
    updateAccelerator();
    update();
}

void TWkCustomStaticText::setTextMargins(const QPoint &margins)
{
    // Clamps before narrowing to 16 bits: -3 becomes 0 and 70000 becomes 65535.
    m_textMargins.setX(static_cast<quint16>(qBound(0, margins.x(), 0xFFFF)));
    m_textMargins.setY(static_cast<quint16>(qBound(0, margins.y(), 0xFFFF)));
}

void TWkCustomStaticText::setWordWrap(bool value)
{
    m_wordWrap = value;
    // AdjustBounds resizes only while AutoSize is on, but the repaint always happens.
    AdjustBounds();
    update();
}

void TWkCustomStaticText::setHotTrackFont(const QFont &font)
{
    m_hotTrackFont = font;
}

void TWkCustomStaticText::setHotTrackFontOptions(TWkTrackFontOptions options)
{
    m_hotTrackFontOptions = options;
    followFont();
}

void TWkCustomStaticText::followFont()
{
    // While the hot font is shown, the normal font is the saved one.
    const QFont &normal = m_hotFontShown ? FFontSave : font();
    const QColor normalColor = m_hotFontShown ? m_fontColorSave : palette().color(QPalette::WindowText);
    Wk::followHotTrackFont(m_hotTrackFont, m_hotTrackColor, normal, normalColor, m_hotTrackFontOptions);
}

unsigned TWkCustomStaticText::textFlags() const
{
    TAlignment alignment = m_alignment;
    // In right-to-left layout, left and right alignment swap and centre stays as it is.
    if (layoutDirection() == Qt::RightToLeft) {
        if (alignment == taLeftJustify)
            alignment = taRightJustify;
        else if (alignment == taRightJustify)
            alignment = taLeftJustify;
    }
    unsigned flags = Wk::tfExpandTabs;
    if (alignment == taRightJustify)
        flags |= Wk::tfRight;
    else if (alignment == taCenter)
        flags |= Wk::tfCenter;
    if (m_layout == tlCenter)
        flags |= Wk::tfVCenter;
    else if (m_layout == tlBottom)
        flags |= Wk::tfBottom;
    // With the accelerator hidden, ampersands are drawn as written.
    if (!m_showAccelChar)
        flags |= Wk::tfNoPrefix;
    if (m_wordWrap)
        flags |= Wk::tfWordBreak;
    return flags;
}

QSize TWkCustomStaticText::autoSizeFor() const
{
    if (m_wordWrap) {
        // Measures the wrapped caption within the current rectangle. The size reaches the measured
        // rectangle's far corner, so its offset counts: x=2 with width 50 gives a width of 52.
        const QRect measured = Wk::measureText(font(), caption(), rect(), textFlags() | Wk::tfCalcRect);
        return QSize(measured.x() + measured.width(), measured.y() + measured.height());
    }
    // The caption as written, ampersands included, plus two border widths a side.
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(caption()) + 4, metrics.height() + 4);
}

void TWkCustomStaticText::AdjustBounds()
{
    if (!m_autoSize)
        return;
    resize(autoSizeFor());
    updateGeometry();
}

QSize TWkCustomStaticText::sizeHint() const
{
    // Without AutoSize the hint is the same 65 by 17 the constructor sets.
    return m_autoSize ? autoSizeFor() : QSize(65, 17);
}

void TWkCustomStaticText::updateAccelerator()
{
    // The old grab is released first, so a changed or hidden caption leaves no stale shortcut.
    // Zero means nothing is grabbed.
    if (m_accelerator) {
        releaseShortcut(m_accelerator);
        m_accelerator = 0;
    }
    if (!m_showAccelChar)
        return;
    // QKeySequence::mnemonic gives Alt plus the character after the ampersand, or an empty
    // sequence when there is none.
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption());
    if (!mnemonic.isEmpty())
        m_accelerator = grabShortcut(mnemonic);
}

bool TWkCustomStaticText::WantKey(int key, Qt::KeyboardModifiers shift, const QString &keyText)
{
    // Alt must be held. The key is consumed even when the target cannot take focus because it is
    // disabled, hidden or has NoFocus.
    if (m_focusControl && isEnabled() && m_showAccelChar && isAccel(key, caption()) && (shift & Qt::AltModifier)) {
        QWidget *target = m_focusControl;
        if (target->isEnabled() && target->isVisible() && target->focusPolicy() != Qt::NoFocus)
            target->setFocus(Qt::ShortcutFocusReason);
        return true;
    }
    return TWkExWinControl::WantKey(key, shift, keyText);
}

void TWkCustomStaticText::FontChanged()
{
    TWkExWinControl::FontChanged();
    AdjustBounds();
    followFont();
}

void TWkCustomStaticText::TextChanged()
{
    TWkExWinControl::TextChanged();
    updateAccelerator();
    AdjustBounds();
}

void TWkCustomStaticText::MouseEnter(QWidget *control)
{
    // While MouseOver() already holds, a repeated enter returns here and cannot overwrite the
    // saved font with the hot one.
    if (MouseOver())
        return;
    if (m_hotTrack) {
        FFontSave = font();
        m_fontColorSave = palette().color(QPalette::WindowText);
        m_hotFontShown = true;
        setFont(m_hotTrackFont);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, m_hotTrackColor);
        setPalette(pal);
    }
    TWkExWinControl::MouseEnter(control);
}

void TWkCustomStaticText::MouseLeave(QWidget *control)
{
    if (!MouseOver())
        return;
    // Restores only what was swapped in, since HotTrack may have changed between enter and leave.
    if (m_hotFontShown) {
        m_hotFontShown = false;
        setFont(FFontSave);
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, m_fontColorSave);
        setPalette(pal);
    }
    TWkExWinControl::MouseLeave(control);
}

void TWkCustomStaticText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = rect();
    DrawThemedBackground(this, painter, area, true, color());
    if (m_borderStyle != sbsNone)
        drawEdge(painter, area, m_borderStyle, palette());

    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const unsigned flags = textFlags();
    QRect box = area;
    // The first pass only measures, into box. The second pass draws at box moved by dx and dy.
    Wk::drawText(painter, caption(), box, flags | Wk::tfCalcRect);
    const int textRight = box.x() + box.width();
    const int textBottom = box.y() + box.height();

    // Top and bottom use the Y margin, and centre ignores it. With height 17 and textBottom 15,
    // tlCenter gives dy 1; integer division drops any odd pixel.
    int dy = 0;
    switch (m_layout) {
    case tlTop:
        dy = m_textMargins.Y();
        break;
    case tlCenter:
        dy = (height() - textBottom) / 2;
        break;
    case tlBottom:
        dy = height() - textBottom - m_textMargins.Y();
        break;
    }
    // The X margin works the same way for left and right, and centre ignores it.
    int dx = 0;
    switch (m_alignment) {
    case taLeftJustify:
        dx = m_textMargins.X();
        break;
    case taRightJustify:
        dx = width() - textRight - m_textMargins.X();
        break;
    case taCenter:
        dx = (width() - textRight) / 2;
        break;
    }
    box.translate(dx, dy);
    Wk::drawText(painter, caption(), box, flags);
}

void TWkCustomStaticText::resizeEvent(QResizeEvent *event)
{
    TWkExWinControl::resizeEvent(event);
    // Text offsets depend on width and height, so a resize must repaint.
    update();
}

TWkStaticText::TWkStaticText(QWidget *parent) : TWkCustomStaticText(parent)
{
}
