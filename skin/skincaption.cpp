#include "skinform.h"

#include "skindata.h"
#include "skindraw.h"
#include "skinelements.h"
#include "skinformparts.h"

#include <QPainter>

// The caption: where its text goes and how it is clipped, and the painting
// of the whole title bar.

using namespace SkinFrameParts;

TSkinForm::CaptionText TSkinForm::captionText() const
{
    const QWidget *w = m_window;
    const TSkinData *data = m_data;
    const int top = m_frame.top();
    CaptionText out;
    const TDataSkinTitle *title = data->content().Title.get();
    const QFontMetrics fm(data->captionFont());
    const int shift = title ? title->margins.left() : 0;
    const int shiftVert = title ? title->margins.top() : 0;
    const int rightClip = title ? title->margins.right() : 0;
    const int backLeft = title ? title->TXTBackleft : 0;
    const int backRight = title ? title->TXTBackRight : 0;
    const int width = fm.horizontalAdvance(w->windowTitle()) + backLeft + backRight;
    const int alignment = title ? title->TextAlignment : 0;
    int x = shift;
    if (alignment == 1)
        x = (w->width() - width) / 2;
    else if (alignment == 2)
        x = w->width() - rightClip - width;
    else if (m_borderKind == DialogFrame)
        x -= SmallIcon;
    const int h = fm.height();
    const int y = (top - h) / 2 + shiftVert / 2;
    out.clip = w->width() - rightClip;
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
    bp.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);

    paintButtons(bp);
    bp.end();
    p.drawImage(0, 0, bar);
}
