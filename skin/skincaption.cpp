#include "skinform.h"

#include "skindata.h"
#include "skindraw.h"
#include "skinelements.h"
#include "skinformparts.h"

#include <QPainter>

#include <climits>

// The caption: where its text goes and how it is clipped, and the painting
// of the whole title bar.

using namespace SkinFrameParts;

namespace {

// TextAlignment.
constexpr int TextCentred = 1;
constexpr int TextRightAligned = 2;
// A right-to-left caption sits this much right of its mirrored place.
constexpr int RightToLeftShift = 10;
// A dialog's caption runs up to this far left of its buttons at the right,
// when they reach further in than the other distance.
constexpr int DialogButtonsGap = 5;
constexpr int DialogButtonsReach = 6;

} // namespace

TSkinForm::CaptionText TSkinForm::captionText() const
{
    CaptionText out;
    const QWidget *w = m_window;
    const TDataSkinTitle *title = m_data->content().Title.get();
    const QFontMetrics fm(m_data->captionFont());
    const int shift = title ? title->margins.left() : 0;
    const int shiftVert = title ? title->margins.top() : 0;
    const int rightClip = title ? title->margins.right() : 0;
    const int backLeft = title ? title->TXTBackleft : 0;
    const int backRight = title ? title->TXTBackRight : 0;
    const int alignment = title ? title->TextAlignment : 0;
    const int windowWidth = w->width();
    const int width = fm.horizontalAdvance(w->windowTitle()) + backLeft + backRight;
    const int buttonsLeft = rightButtonsLeft();
    int x = shift;
    if (alignment == TextCentred)
        x = (windowWidth - width) / 2;
    else if (alignment == TextRightAligned)
        x = windowWidth - rightClip - width;
    else if (m_borderKind == DialogFrame)
        x -= SmallIcon;
    if (w->layoutDirection() == Qt::RightToLeft) {
        // Mirrored against where the buttons at the right begin; a centred
        // text stays centred.
        if (alignment != TextCentred)
            x = (buttonsLeft == INT_MAX ? windowWidth : buttonsLeft) - x - width;
        x += RightToLeftShift;
    }
    const int h = fm.height();
    const int y = (m_frame.top() - h) / 2 + shiftVert / 2;
    out.clip = windowWidth - rightClip;
    const bool dialog = Qt::WindowType(int(m_savedFlags & Qt::WindowType_Mask)) == Qt::Dialog;
    if (dialog && buttonsLeft != INT_MAX && windowWidth - buttonsLeft > DialogButtonsReach)
        out.clip = buttonsLeft - DialogButtonsGap;
    out.rect = QRect(x, y, qMax(0, qMin(width, out.clip - x)), h);
    return out;
}

void TSkinForm::PaintCaption(QPainter &p)
{
    const TSkinContent &c = m_data->content();
    const int w = m_window->width();
    const int top = m_frame.top();
    if (w <= 0 || top <= 0)
        return;
    // The whole title bar off screen first, then copied in one go.
    QImage bar(w, top, QImage::Format_RGB32);
    bar.fill(c.Colours.ButtonFace);
    QPainter bp(&bar);
    drawBorder(bp, c.Top.get(), QRect(0, 0, w, top), true);

    const TDataSkinTitle *title = c.Title.get();
    const CaptionText text = captionText();
    if (title && !title->Bitmap.isNull() && !text.rect.isEmpty()) {
        DrawSkinFrame(bp, text.rect, title->Bitmap, false, true, true, frameCount(title), m_active ? 1 : 2,
                      QMargins(title->TXTBackleft, 0, title->TXTBackRight, 0));
    }
    bp.setFont(m_data->captionFont());
    bp.setPen(m_active ? c.Colours.TitleTextActive : c.Colours.TitleTextNoActive);
    const QRect textRect = text.rect.adjusted(title ? title->TXTBackleft : 0, 0, title ? -title->TXTBackRight : 0, 0);
    const QString elided = bp.fontMetrics().elidedText(m_window->windowTitle(), Qt::ElideRight, textRect.width());
    const bool rightToLeft = m_window->layoutDirection() == Qt::RightToLeft;
    bp.setLayoutDirection(m_window->layoutDirection());
    bp.drawText(textRect,
                (rightToLeft ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft) | Qt::AlignVCenter |
                    Qt::TextSingleLine,
                elided);

    paintButtons(bp);
    bp.end();
    p.drawImage(0, 0, bar);
}
