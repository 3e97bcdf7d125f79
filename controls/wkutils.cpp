/*
 * Helpers for the widget kit. One turns a false OS result into an exception from errno. One fills
 * a background, reusing the parent's brush when the colours match. One copies font attributes into
 * a hot-track font as the option flags allow. The last pair translates tf* text flags into Qt
 * alignment and text flags and either measures the text or draws it.
 */
#include "controls/wkutils.h"

#include "platform/colorvalue.h"

#include <QFontMetrics>
#include <QWidget>

#include <cerrno>
#include <climits>
#include <system_error>

bool CheckOSResult(bool value)
{
    // A false result throws a system_error carrying errno, or EIO when errno is 0. A true result
    // is passed through.
    if (!value) {
        const int code = errno;
        throw std::system_error(code ? code : EIO, std::system_category());
    }
    return value;
}

void DrawThemedBackground(QWidget *control, QPainter &canvas, const QRect &rect, bool needsParentBackground,
                          const QColor &color)
{
    // An invalid colour falls back to the painter's brush colour.
    const QColor fill = color.isValid() ? color : canvas.brush().color();
    QWidget *parent = control ? control->parentWidget() : nullptr;
    const bool wantsParent = !needsParentBackground || !control->autoFillBackground();
    if (parent && wantsParent) {
        const QBrush parentBrush = parent->palette().brush(parent->backgroundRole());
        // The parent's brush is used only when its colour equals the fill, which keeps patterns
        // and textures continuous. The brush origin at minus the control's position aligns them on
        // the parent.
        if (parentBrush.color().rgb() == fill.rgb()) {
            // A see-through control painting on itself already has its
            // parent's background beneath it; anywhere else the parent's
            // brush is laid in, aligned on the parent.
            if (canvas.device() == control && !control->testAttribute(Qt::WA_OpaquePaintEvent))
                return;
            canvas.save();
            canvas.setClipRect(rect, Qt::IntersectClip);
            canvas.setBrushOrigin(-control->pos());
            canvas.fillRect(rect, parentBrush);
            canvas.restore();
            return;
        }
    }
    const QBrush saved = canvas.brush();
    canvas.fillRect(rect, fill);
    canvas.setBrush(saved);
}

namespace Wk {

void followHotTrackFont(QFont &target, QColor &targetColor, const QFont &source, const QColor &sourceColor,
                        TWkTrackFontOptions options)
{
    // Nothing changes without hoFollowFont. Each hoPreserve flag then keeps one group of the
    // target's attributes.
    if (!(options & hoFollowFont))
        return;
    // Qt fonts have no character set of their own: hoPreserveCharSet has
    // nothing to keep.
    if (!(options & hoPreserveColor))
        targetColor = sourceColor;
    if (!(options & hoPreserveHeight)) {
        // The height is copied in whichever unit the source uses: pixels if a pixel size is set,
        // otherwise points.
        if (source.pixelSize() > 0)
            target.setPixelSize(source.pixelSize());
        else
            target.setPointSizeF(source.pointSizeF());
    }
    if (!(options & hoPreserveName))
        target.setFamilies(source.families());
    if (!(options & hoPreservePitch)) {
        target.setFixedPitch(source.fixedPitch());
        target.setStyleHint(source.styleHint(), source.styleStrategy());
    }
    if (!(options & hoPreserveStyle)) {
        target.setBold(source.bold());
        target.setItalic(source.italic());
        target.setUnderline(source.underline());
        target.setStrikeOut(source.strikeOut());
    }
}

namespace {

int qtFlags(unsigned flags)
{
    int result = 0;
    // Horizontally, centre wins over right, which wins over left. Vertical alignment applies only
    // to single lines; multi-line text always starts at the top. Mnemonics show unless tfNoPrefix
    // is set.
    if (flags & tfCenter)
        result |= Qt::AlignHCenter;
    else if (flags & tfRight)
        result |= Qt::AlignRight;
    else
        result |= Qt::AlignLeft;
    if (flags & tfSingleLine) {
        result |= Qt::TextSingleLine;
        if (flags & tfVCenter)
            result |= Qt::AlignVCenter;
        else if (flags & tfBottom)
            result |= Qt::AlignBottom;
        else
            result |= Qt::AlignTop;
    } else {
        result |= Qt::AlignTop;
    }
    if (flags & tfWordBreak)
        result |= Qt::TextWordWrap;
    if (flags & tfExpandTabs)
        result |= Qt::TextExpandTabs;
    if (!(flags & tfNoPrefix))
        result |= Qt::TextShowMnemonic;
    return result;
}

QRect measured(const QFontMetrics &metrics, const QString &text, const QRect &rect, unsigned flags)
{
    // The width is bounded only with word break (at least 1 pixel), so other text is laid out as
    // one unbroken line. Alignment bits are stripped so the box starts at the rectangle's corner,
    // and empty text still measures one line high.
    const int width = (flags & tfWordBreak) ? qMax(rect.width(), 1) : INT_MAX / 4;
    const QRect box = metrics.boundingRect(QRect(rect.left(), rect.top(), width, INT_MAX / 4),
                                           qtFlags(flags) & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask), text);
    return QRect(rect.topLeft(), QSize(box.width(), text.isEmpty() ? metrics.height() : box.height()));
}

} // namespace

QRect measureText(const QFont &font, const QString &text, const QRect &rect, unsigned flags)
{
    return measured(QFontMetrics(font), text, rect, flags & ~tfModifyString);
}

int drawText(QPainter &painter, const QString &text, QRect &rect, unsigned flags)
{
    flags &= ~tfModifyString;
    // tfCalcRect measures only: it replaces rect with the measured box and returns its height
    // without drawing. Otherwise the height of the drawn bounding box is returned.
    if (flags & tfCalcRect) {
        rect = measured(painter.fontMetrics(), text, rect, flags);
        return rect.height();
    }
    QRect drawn;
    painter.drawText(rect, qtFlags(flags), text, &drawn);
    return drawn.height();
}

} // namespace Wk
