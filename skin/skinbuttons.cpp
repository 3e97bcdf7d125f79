/*
 * Paints buttons, check and radio boxes, group boxes, tool bar parts and status bar parts from the
 * skin's images, returning false where the skin has nothing to draw so that the caller's own
 * drawing takes over. Static helpers turn a control's QStyle state into a frame number within a
 * multi-frame skin image, and glyphLayout places a glyph and a caption along one axis. The draw
 * methods combine these with DrawSkinFrame, DrawFrameIndex and DrawParentBackground. Colours come
 * from m_data's skin colours and button record; m_proxy supplies style hints and sub-control
 * rectangles, and m_base draws primitives such as arrows.
 */
#include "skinbuttons.h"

#include "skindata.h"
#include "skindraw.h"
#include "skinstyle.h"

#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace {

// A speed button's default margin (centred) and spacing.
constexpr int SpeedSpacing = 4;
constexpr int GroupBoxCaptionLeft = 8;
// The frame index of the size grip within the extra images' strip.
constexpr int SizeGripFrame = 5;
// Pixels kept free at the right edge for a menu arrow.
constexpr int DropDownRoom = 16;

bool enabled(QStyle::State state)
{
    return state & QStyle::State_Enabled;
}

// The first "||" of a caption is a line break.
QString captionLines(QString text)
{
    const qsizetype at = text.indexOf(QLatin1String("||"));
    if (at >= 0)
        text.replace(at, 2, QLatin1Char('\n'));
    return text;
}

} // namespace

// The frames are 1 normal, 2 pressed, 3 disabled, 4 hot and 5 focused or default. Later steps
// override earlier ones, so disabled beats everything; a focused, hovered button gives 4, and a
// focused drop-down button that is not hovered also gives 4.
int SkinButtonPainter::pushButtonFrame(QStyle::State state, bool hot, bool isDefault, bool dropDown)
{
    int frame = 1;
    if (state & QStyle::State_HasFocus)
        frame = dropDown ? 4 : 5;
    else if (isDefault && !dropDown)
        frame = 5;
    if (state & (QStyle::State_Sunken | QStyle::State_On))
        frame = 2;
    else if (hot)
        frame = 4;
    if (!enabled(state))
        frame = 3;
    return frame;
}

// A checked state forces 2 even when disabled. A flat button shows no frame (0) unless it is
// pressed or hot: a flat, disabled, checked button still gives 2.
int SkinButtonPainter::speedButtonFrame(QStyle::State state, bool hot, bool flat)
{
    int frame = 1;
    if (state & QStyle::State_Sunken)
        frame = 2;
    else if (hot)
        frame = 4;
    if (!enabled(state))
        frame = 3;
    if (state & QStyle::State_On)
        frame = 2;
    if (flat && frame != 2 && frame != 4)
        return 0;
    return frame;
}

// 0 means no skin frame, and drawToolBarButton then hands the button back to the caller.
int SkinButtonPainter::toolBarButtonFrame(QStyle::State state, bool hot)
{
    if (!enabled(state))
        return 0;
    if (state & QStyle::State_Sunken)
        return 2;
    if (hot || (state & QStyle::State_HasFocus))
        return 4;
    return 0;
}

// The base is 1 unchecked or 2 checked, plus 2 when disabled; a mixed state replaces that with 4.
int SkinButtonPainter::checkBoxFrame(QStyle::State state, int frames)
{
    const bool mixed = state & QStyle::State_NoChange;
    int frame = (state & QStyle::State_On) ? 2 : 1;
    if (!enabled(state))
        frame += 2;
    if (mixed)
        frame = 4;
    // A 12-frame strip orders its frames differently: unchecked stays 1, checked 2 becomes 5,
    // disabled 3 becomes 4, disabled checked 4 becomes 8, and mixed is 9 or, when disabled, 12.
    // Index 0 of the table is never used.
    if (frames == 12) {
        if (mixed)
            return enabled(state) ? 9 : 12;
        static const int twelve[] = {0, 1, 5, 4, 8};
        frame = twelve[frame];
    }
    return frame;
}

// The same numbering as a check box without the mixed state; an 8-frame strip remaps 2, 3 and 4 to
// 5, 4 and 8.
int SkinButtonPainter::radioButtonFrame(QStyle::State state, int frames)
{
    int frame = (state & QStyle::State_On) ? 2 : 1;
    if (!enabled(state))
        frame += 2;
    if (frames == 8) {
        static const int eight[] = {0, 1, 5, 4, 8};
        frame = eight[frame];
    }
    return frame;
}

// Rectangles are relative to the area's top-left, and callers translate them. With top false, an
// area of 100x24, a glyph of 16x16, text of 40x13 and spacing 4, the margin is (100-16-4-40)/2 =
// 20, the glyph sits at (20,4) and the text at (40,6).
SkinGlyphLayout SkinButtonPainter::glyphLayout(const QSize &area, const QSize &glyph, const QSize &text, bool top,
                                               int spacing, bool speedButton)
{
    SkinGlyphLayout out;
    const int along = top ? area.height() : area.width();
    const int across = top ? area.width() : area.height();
    const int glyphAlong = top ? glyph.height() : glyph.width();
    const int textAlong = top ? text.height() : text.width();
    // With no glyph or no text there is nothing to space apart, so both parts centre as one.
    if (glyph.width() == 0 || text.width() == 0)
        spacing = 0;
    // A speed button's content sits one pixel further along.
    const int margin = (along - glyphAlong - spacing - textAlong) / 2 + (speedButton ? 1 : 0);
    // Adding 1 before halving rounds an odd leftover toward the far side.
    const int glyphAcross = (across - (top ? glyph.width() : glyph.height()) + 1) / 2;
    const int textAcross = (across - (top ? text.width() : text.height()) + 1) / 2;
    const int glyphAt = margin;
    const int textAt = margin + glyphAlong + spacing;
    out.glyph = top ? QRect(glyphAcross, glyphAt, glyph.width(), glyph.height())
                    : QRect(glyphAt, glyphAcross, glyph.width(), glyph.height());
    out.text = top ? QRect(textAcross, textAt, text.width(), text.height())
                   : QRect(textAt, textAcross, text.width(), text.height());
    return out;
}

bool SkinButtonPainter::hasButtonImage() const
{
    // Every method below that dereferences Buttons first passes this check or indicatorSize's.
    const TDataSkinButton *b = m_data.content().Buttons.get();
    return b && !b->Bitmap.isNull();
}

QColor SkinButtonPainter::systemShadow() const
{
    return m_base->standardPalette().color(QPalette::Dark);
}

// Only frames 1, 4 and 2 have skin colours; the other frames, and any colour the skin does not
// give, keep the palette's.
QColor SkinButtonPainter::textColour(const QColor &own, int frame, bool isEnabled) const
{
    // Disabled text takes the system palette's Dark, whatever the skin says.
    if (!isEnabled)
        return systemShadow();
    const TDataSkinButton &b = *m_data.content().Buttons;
    if (frame == 1 && b.NormalColour2Given)
        return b.NormalColour2;
    if (frame == 4 && b.MouseOverColour2Given)
        return b.MouseOverColour2;
    if (frame == 2 && b.PressedColour2Given)
        return b.PressedColour2;
    return own;
}

bool SkinButtonPainter::transparent(const SkinControlState &s) const
{
    return s.parentBackground || (m_data.Options() & skinOption(xoTransparent));
}

void SkinButtonPainter::fillBackground(QPainter &p, const QRect &rect, const QWidget *widget,
                                       const SkinControlState &s) const
{
    // The face colour goes down first in both branches, so the parent's drawing lies on it rather
    // than on whatever was painted before.
    if (transparent(s) && widget) {
        p.fillRect(rect, m_data.colours().ButtonFace);
        DrawParentBackground(const_cast<QWidget *>(widget), p);
    } else {
        p.fillRect(rect, m_data.colours().ButtonFace);
    }
}

void SkinButtonPainter::drawFocusBox(QPainter &p, const QRect &box, const QRect &clip, const QColor &colour) const
{
    p.save();
    p.setClipRect(clip, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 1, Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The rectangle is shrunk by one pixel so that the one-pixel pen stays inside the box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.restore();
}

// The style hint decides whether '&' markers show as underlines or are hidden.
int SkinButtonPainter::mnemonicFlag(const QStyleOption &option, const QWidget *widget) const
{
    return m_proxy->styleHint(QStyle::SH_UnderlineShortcut, &option, widget) ? Qt::TextShowMnemonic
                                                                             : Qt::TextHideMnemonic;
}

bool SkinButtonPainter::drawPushButton(const QStyleOptionButton &option, QPainter &p, const QWidget *widget,
                                       const SkinControlState &s) const
{
    if (!hasButtonImage())
        return false;
    const TDataSkinButton &b = *m_data.content().Buttons;
    const QRect r = option.rect;
    const bool dropDown = option.features & QStyleOptionButton::HasMenu;
    const bool hot = s.hover || (option.state & QStyle::State_MouseOver);
    const int frame = pushButtonFrame(option.state, hot, option.features & QStyleOptionButton::DefaultButton, dropDown);

    p.save();
    fillBackground(p, r, widget, s);
    DrawSkinFrame(p, r, b.Bitmap, false, b.Tile == 1, b.Trans != 0, b.Frame, frame, b.margins);
    const QColor colour = textColour(option.palette.color(QPalette::ButtonText), frame, enabled(option.state));
    p.setPen(colour);
    p.setFont(widget ? widget->font() : p.font());
    const QFontMetrics fm = p.fontMetrics();
    const int mnemonic = mnemonicFlag(option, widget);
    const QString text = captionLines(option.text);
    // Text keeps two pixels clear of the skin frame's edge.
    QRect area = r.adjusted(2, 2, -2, -2);
    // The arrow is a six-pixel-wide triangle 9 to 15 pixels in from the right, and the caption's
    // area stops DropDownRoom short of that edge.
    if (dropDown) {
        const int right = r.right() + 1;
        const int middle = r.top() + r.height() / 2;
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setBrush(colour);
        p.drawPolygon(QPolygon() << QPoint(right - 12, middle) << QPoint(right - 15, middle - 3)
                                 << QPoint(right - 9, middle - 3));
        p.setBrush(Qt::NoBrush);
        area.setRight(r.right() - DropDownRoom);
    }

    QRect textBox;
    if (!option.icon.isNull()) {
        // A glyph button: the glyph on the left, glyph and caption centred together.
        const QIcon::Mode mode = !enabled(option.state) ? QIcon::Disabled : QIcon::Normal;
        // The pixmap is requested at the device's pixel ratio so the glyph stays sharp on
        // high-density screens.
        const QPixmap glyph = option.icon.pixmap(option.iconSize, p.device()->devicePixelRatioF(), mode,
                                                 (option.state & QStyle::State_On) ? QIcon::On : QIcon::Off);
        const QSize glyphSize = glyph.deviceIndependentSize().toSize();
        // The text is measured in the width left once the glyph and two pixels are taken.
        const QRect measure = area.adjusted(0, 0, -(glyphSize.width() + 2), 0);
        const QSize textSize =
            text.isEmpty() ? QSize() : fm.boundingRect(measure, Qt::TextWordWrap | mnemonic, text).size();
        // The layout uses the whole button, not the inset area, so glyph and caption centre on the
        // button itself.
        const SkinGlyphLayout at = glyphLayout(r.size(), glyphSize, textSize, false, SpeedSpacing, false);
        p.drawPixmap(at.glyph.translated(r.topLeft()).topLeft(), glyph);
        textBox = at.text.translated(r.topLeft());
        p.drawText(textBox, Qt::AlignLeft | Qt::TextWordWrap | mnemonic, text);
    } else {
        const QRect measured =
            fm.boundingRect(area, Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextExpandTabs | mnemonic, text);
        // The wrapped block is centred vertically in the area, one pixel higher.
        const int top = area.top() + (area.height() - measured.height()) / 2 - 1;
        const QRect line(area.left(), top, area.width(), measured.height());
        p.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | mnemonic, text);
        // This box is the measured text, centred, so that the focus box hugs the caption rather
        // than the whole area.
        textBox = QRect(area.left() + (area.width() - measured.width()) / 2, top, measured.width(), measured.height());
    }
    // The focus box needs focus, a caption, and a skin that has not turned focus boxes off.
    if ((option.state & QStyle::State_HasFocus) && !(m_data.Options() & skinOption(xoNoFocusRect)) && !text.isEmpty())
        drawFocusBox(p, textBox.adjusted(-2, -2, 2, 2), r, colour);
    p.restore();
    return true;
}

bool SkinButtonPainter::drawSpeedButton(const QStyleOptionToolButton &option, QPainter &p, const QWidget *widget,
                                        const SkinControlState &s) const
{
    if (!hasButtonImage())
        return false;
    const TDataSkinButton &b = *m_data.content().Buttons;
    const QRect r = option.rect;
    // An empty rectangle counts as drawn, so the caller does not paint over it either.
    if (r.isEmpty())
        return true;
    const bool hot = s.hover || (option.state & QStyle::State_MouseOver);
    const bool flat = option.state & QStyle::State_AutoRaise;
    const int frame = speedButtonFrame(option.state, hot, flat);

    p.save();
    fillBackground(p, r, widget, s);
    // A flat button lies on its panel: the panel's edges it overlaps stay in sight.
    if (flat && !transparent(s) && widget)
        DrawParentBackground(const_cast<QWidget *>(widget), p);
    if (frame)
        DrawSkinFrame(p, r, b.Bitmap, false, b.Tile == 1, b.Trans != 0, b.Frame, frame, b.margins);
    const bool isEnabled = enabled(option.state);
    // A flat button at rest has frame 0, which takes the normal colour of frame 1.
    const QColor colour = textColour(option.palette.color(QPalette::ButtonText), frame ? frame : 1, isEnabled);
    p.setPen(colour);
    p.setFont(option.font);
    const int mnemonic = mnemonicFlag(option, widget);

    QRect area = r;
    const bool menuButton = option.features & QStyleOptionToolButton::MenuButtonPopup;
    const bool hasMenu = option.features & (QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup);
    // A split button uses the style's own menu sub-control; a button with only a menu reserves
    // DropDownRoom at the right.
    if (hasMenu) {
        const QRect menu =
            menuButton ? m_proxy->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, widget)
                       : QRect(r.right() - DropDownRoom + 1, r.top(), DropDownRoom, r.height());
        // The triangle is six pixels wide, centred in the menu part and set slightly low.
        const int right = menu.left() + menu.width() / 2 + 4;
        const int middle = menu.top() + menu.height() / 2 + 2;
        p.setBrush(colour);
        p.drawPolygon(QPolygon() << QPoint(right - 4, middle) << QPoint(right - 7, middle - 3)
                                 << QPoint(right - 1, middle - 3));
        p.setBrush(Qt::NoBrush);
        area.setRight(menu.left() - 1);
    }

    const bool textOnly = option.toolButtonStyle == Qt::ToolButtonTextOnly;
    const bool arrow = option.arrowType != Qt::NoArrow;
    QPixmap glyph;
    QSize glyphSize;
    if (arrow) {
        // An arrow takes the icon size capped at 8x8 and at four pixels less than the area.
        glyphSize = option.iconSize.boundedTo(area.size() - QSize(4, 4)).boundedTo(QSize(8, 8));
    } else if (!option.icon.isNull() && !textOnly) {
        const QIcon::Mode mode = !isEnabled ? QIcon::Disabled : QIcon::Normal;
        glyph = option.icon.pixmap(option.iconSize, p.device()->devicePixelRatioF(), mode,
                                   (option.state & QStyle::State_On) ? QIcon::On : QIcon::Off);
        glyphSize = glyph.deviceIndependentSize().toSize();
    }
    // Text shows unless the button is icon-only and has a glyph or an arrow to show instead.
    const bool showText =
        !option.text.isEmpty() && (option.toolButtonStyle != Qt::ToolButtonIconOnly || (glyphSize.isEmpty() && !arrow));
    const QString text = showText ? captionLines(option.text) : QString();
    const bool top = option.toolButtonStyle == Qt::ToolButtonTextUnderIcon;

    // With nothing beside the caption, the text is centred as on a plain push button.
    if (glyphSize.isEmpty()) {
        const QRect inner = area.adjusted(2, 2, -2, -2);
        const QRect measured = p.fontMetrics().boundingRect(
            inner, Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextExpandTabs | mnemonic, text);
        const int y = inner.top() + (inner.height() - measured.height()) / 2 - 1;
        p.drawText(QRect(inner.left(), y, inner.width(), measured.height()),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextExpandTabs | mnemonic, text);
    } else {
        QRect measure = area.adjusted(2, 2, -2, -2);
        // Text under the icon loses the glyph's height plus two pixels; text beside it loses the
        // glyph's width plus two.
        if (top)
            measure.setBottom(measure.bottom() - glyphSize.height() - 2);
        else
            measure.setRight(measure.right() - glyphSize.width() - 2);
        const QSize textSize =
            text.isEmpty() ? QSize() : p.fontMetrics().boundingRect(measure, Qt::TextWordWrap | mnemonic, text).size();
        const SkinGlyphLayout at = glyphLayout(area.size(), glyphSize, textSize, top, SpeedSpacing, true);
        const QRect glyphRect = at.glyph.translated(area.topLeft());
        if (arrow) {
            QStyleOption arrowOption(option);
            arrowOption.rect = glyphRect;
            arrowOption.palette.setColor(QPalette::ButtonText, colour);
            arrowOption.palette.setColor(QPalette::WindowText, colour);
            // Indexed by Qt::ArrowType (none, up, down, left, right); the first entry is never
            // reached because an arrow is present here, and qBound keeps the index within the
            // table.
            static const QStyle::PrimitiveElement arrows[] = {
                QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
            m_base->drawPrimitive(arrows[qBound(0, int(option.arrowType), 4)], &arrowOption, &p, widget);
        } else {
            p.drawPixmap(glyphRect.topLeft(), glyph);
        }
        if (!text.isEmpty())
            p.drawText(at.text.translated(area.topLeft()),
                       (top ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::TextWordWrap | mnemonic, text);
    }
    p.restore();
    return true;
}

bool SkinButtonPainter::drawToolBarButton(const QStyleOptionToolButton &option, QPainter &p, const QWidget *widget,
                                          const SkinControlState &s) const
{
    // A skin option can give tool bar buttons back to the normal drawing.
    if (!hasButtonImage() || (m_data.Options() & skinOption(xoToolbarButton)))
        return false;
    const bool hot = s.hover || (option.state & QStyle::State_MouseOver);
    const int frame = toolBarButtonFrame(option.state, hot);
    if (frame == 0)
        return false;
    const TDataSkinButton &b = *m_data.content().Buttons;
    // The frame is inset one pixel and never tiled, and its strip is read as five frames whatever
    // the record's own count.
    DrawSkinFrame(p, option.rect.adjusted(1, 1, -1, -1), b.Bitmap, false, false, b.Trans != 0, 5, frame, b.margins);
    // The tool bar's own drawing of the image and the text follows, in the skin's text colour.
    QStyleOptionToolButton label(option);
    const QColor colour = textColour(option.palette.color(QPalette::ButtonText), frame, true);
    label.palette.setColor(QPalette::ButtonText, colour);
    // The label goes through the proxy so that the normal icon and text drawing follows, only with
    // the skin's text colour.
    label.rect = m_proxy->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButton, widget);
    m_proxy->drawControl(QStyle::CE_ToolButtonLabel, &label, &p, widget);
    if (option.subControls & QStyle::SC_ToolButtonMenu) {
        QStyleOption menu(option);
        menu.rect = m_proxy->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, widget);
        menu.palette.setColor(QPalette::ButtonText, colour);
        m_proxy->drawPrimitive(QStyle::PE_IndicatorArrowDown, &menu, &p, widget);
    }
    return true;
}

bool SkinButtonPainter::drawToolBarBackground(const QStyleOption &option, QPainter &p) const
{
    const TDataSkinObject *bar = m_data.content().Toolbar.get();
    if (!bar || bar->Bitmap.isNull() || (m_data.Options() & skinOption(xoToolbarBK)))
        return false;
    p.save();
    // The image is stretched over the whole bar without smoothing.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(option.rect, bar->Bitmap);
    p.restore();
    return true;
}

QSize SkinButtonPainter::indicatorSize(bool radio) const
{
    const TDataSkinButton *b = m_data.content().Buttons.get();
    if (!b)
        return QSize();
    const QImage &image = radio ? b->RadioButton : b->CheckButton;
    // qMax keeps a zero frame count from dividing by zero.
    const int frames = qMax(1, radio ? b->RadioButtonFrame : b->CheckButtonFrame);
    if (image.isNull())
        return QSize();
    // One frame's size: a strip 52 pixels wide with 4 frames gives 13-pixel boxes.
    return QSize(image.width() / frames, image.height());
}

bool SkinButtonPainter::drawCheckIndicator(const QStyleOption &option, QPainter &p, bool radio) const
{
    const QSize box = indicatorSize(radio);
    if (box.isEmpty())
        return false;
    const TDataSkinButton &b = *m_data.content().Buttons;
    const QImage &image = radio ? b.RadioButton : b.CheckButton;
    const int frames = radio ? b.RadioButtonFrame : b.CheckButtonFrame;
    const int frame = radio ? radioButtonFrame(option.state, frames) : checkBoxFrame(option.state, frames);
    // The frame is centred in the option's rectangle.
    const QRect at(option.rect.left() + (option.rect.width() - box.width()) / 2,
                   option.rect.top() + (option.rect.height() - box.height()) / 2, box.width(), box.height());
    DrawFrameIndex(p, at, image, true, frames, frame);
    return true;
}

bool SkinButtonPainter::drawCheck(const QStyleOptionButton &option, QPainter &p, const QWidget *widget,
                                  bool radio) const
{
    const QSize box = indicatorSize(radio);
    if (box.isEmpty())
        return false;
    const QRect r = option.rect;
    p.save();
    // The box shows what is under it: the face colour of a skinned
    // panel, or the colour a panel of the program keeps as its own.
    p.fillRect(r, m_data.colours().ButtonFace);
    // The parent's drawing goes over the face colour, as in fillBackground.
    if (widget)
        DrawParentBackground(const_cast<QWidget *>(widget), p);
    const bool rtl = option.direction == Qt::RightToLeft;
    int x = r.left();
    // Right to left, the box moves to the right edge, a radio box one pixel further in.
    if (rtl)
        x = r.right() + 1 - box.width() - (radio ? 1 : 0);
    QStyleOption boxOption(option);
    boxOption.rect = QRect(x, r.top() + (r.height() - box.height()) / 2, box.width(), box.height());
    drawCheckIndicator(boxOption, p, radio);

    // The caption starts three pixels beyond the box on whichever side faces the text.
    const QRect area = rtl ? QRect(QPoint(r.left(), r.top()), QPoint(boxOption.rect.left() - 3, r.bottom()))
                           : QRect(QPoint(boxOption.rect.right() + 3, r.top()), r.bottomRight());
    const int align =
        (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextWordWrap | Qt::TextExpandTabs | mnemonicFlag(option, widget);
    // As with buttons, disabled text takes the system palette's Dark.
    const QColor colour = enabled(option.state) ? option.palette.color(QPalette::WindowText) : systemShadow();
    p.setPen(colour);
    if (widget)
        p.setFont(widget->font());
    const QRect measured = p.fontMetrics().boundingRect(area, align, option.text);
    const QRect textBox(rtl ? area.right() + 1 - measured.width() : area.left(),
                        area.top() + (area.height() - measured.height()) / 2, measured.width(), measured.height());
    p.drawText(textBox, align, option.text);
    if ((option.state & QStyle::State_HasFocus) && !option.text.isEmpty())
        drawFocusBox(p, textBox.adjusted(-2, -1, 2, 1), r, colour);
    p.restore();
    return true;
}

bool SkinButtonPainter::drawGroupBox(const QStyleOptionGroupBox &option, QPainter &p, const QWidget *widget) const
{
    const TSkinColours &k = m_data.colours();
    const QRect r = option.rect;
    p.save();
    p.fillRect(r, k.ButtonFace);
    if (widget)
        p.setFont(widget->font());
    const QFontMetrics fm = p.fontMetrics();
    const int textHeight = fm.height();
    // The border starts half a text line down, one pixel up, so that the caption lies across its
    // top edge.
    const int top = textHeight / 2 - 1;
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(k.ButtonShadow, 1));
    p.setBrush(Qt::NoBrush);
    // The width is three pixels less and the height two less than the space below the top, which
    // keeps the one-pixel line inside the rectangle.
    p.drawRoundedRect(QRect(r.left() + 1, r.top() + top, r.width() - 3, r.height() - 2 - top), 2.5, 2.5);

    const bool rtl = option.direction == Qt::RightToLeft;
    const int mnemonic = mnemonicFlag(option, widget);
    QRect caption;
    if (option.subControls & QStyle::SC_GroupBoxCheckBox) {
        QStyleOption box(option);
        box.rect = m_proxy->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, widget);
        p.fillRect(box.rect, k.ButtonFace);
        // Without a skin check image, the base style draws the box.
        if (!drawCheckIndicator(box, p, false))
            m_base->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, widget);
        caption = m_proxy->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, widget);
    } else if (!option.text.isEmpty()) {
        // The '&' markers are removed so they do not widen the measured caption.
        const int width = fm.horizontalAdvance(QString(option.text).remove(QLatin1Char('&')));
        caption = QRect(rtl ? r.right() + 1 - GroupBoxCaptionLeft - width : r.left() + GroupBoxCaptionLeft, r.top(),
                        width, textHeight);
    }
    if (!caption.isEmpty() && !option.text.isEmpty()) {
        // The caption's face colour blanks out the border line behind the text.
        p.fillRect(caption, k.ButtonFace);
        p.setPen(
            option.palette.color(enabled(option.state) ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(caption, (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextExpandTabs | mnemonic,
                   option.text);
        // Only a checkable group box takes focus, so only it gets a focus box.
        if ((option.state & QStyle::State_HasFocus) && (option.subControls & QStyle::SC_GroupBoxCheckBox))
            drawFocusBox(p, caption.adjusted(-2, -1, 2, 1), r, p.pen().color());
    }
    p.restore();
    return true;
}

bool SkinButtonPainter::drawStatusPanel(const QStyleOption &option, QPainter &p) const
{
    const QRect r = option.rect;
    // 1 sunken, 2 raised, 3 flat: the frame in the edge image, or the kind of bevel drawn without
    // one.
    const int frame = (option.state & QStyle::State_Sunken) ? 1 : (option.state & QStyle::State_Raised) ? 2 : 3;
    const TDataSkinObject *edges = m_data.content().StatusBarEdges.get();
    if (edges && !edges->Bitmap.isNull()) {
        DrawSkinFrame(p, r, edges->Bitmap, false, edges->Tile == 1, edges->Trans != 0, edges->Frame, frame,
                      edges->margins);
        return true;
    }
    // A flat panel without an edge image gets no border at all.
    if (frame == 3)
        return true;
    const TSkinColours &k = m_data.colours();
    // Sunken puts the shadow at top-left and the highlight at bottom-right; raised swaps them.
    const QColor topLeft = frame == 1 ? k.ButtonShadow : k.ButtonHilight;
    const QColor bottomRight = frame == 1 ? k.ButtonHilight : k.ButtonShadow;
    p.save();
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.restore();
    return true;
}

bool SkinButtonPainter::drawSizeGrip(const QStyleOption &option, QPainter &p) const
{
    const TDataSkinObject *extra = m_data.content().ExtraImages.get();
    if (!extra || extra->Bitmap.isNull())
        return false;
    const QRect r = option.rect;
    p.fillRect(r, m_data.colours().ButtonFace);
    // Only the frame's size is used here, to set the grip into the bottom-right corner.
    const QRect frame = SkinFrameRect(extra->Bitmap.size(), false, extra->Frame, SizeGripFrame);
    const QRect at(r.right() + 1 - frame.width(), r.bottom() + 1 - frame.height(), frame.width(), frame.height());
    DrawFrameIndex(p, at, extra->Bitmap, true, extra->Frame, SizeGripFrame);
    return true;
}

QColor SkinButtonPainter::statusTextColour() const
{
    const TDataSkinObject *edges = m_data.content().StatusBarEdges.get();
    // Without an edge record the colour is invalid, which callers can test with isValid().
    return edges ? edges->NormalColour2 : QColor();
}
