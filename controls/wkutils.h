#pragma once

// Drawing and checking routines the widget kit's controls share.

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>

class QWidget;

// Raises the last operating-system error (std::system_error) when value is
// false; returns value otherwise.
bool CheckOSResult(bool value);

// Fills rect with colour (the canvas brush colour when none is given), or,
// when the control paints in its parent's colour (and, if
// needsParentBackground, lets its parent's background show), gives it the
// parent's background instead, so a themed or patterned parent stays seamless.
void DrawThemedBackground(QWidget *control, QPainter &canvas, const QRect &rect, bool needsParentBackground,
                          const QColor &color = QColor());

// What a hot-track font keeps of its own when it follows the control's font;
// without hoFollowFont it follows nothing.
enum TWkTrackFontOption {
    hoFollowFont = 0x01,
    hoPreserveCharSet = 0x02,
    hoPreserveColor = 0x04,
    hoPreserveHeight = 0x08,
    hoPreserveName = 0x10,
    hoPreservePitch = 0x20,
    hoPreserveStyle = 0x40,
};
Q_DECLARE_FLAGS(TWkTrackFontOptions, TWkTrackFontOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWkTrackFontOptions)

namespace Wk {

// Copies the source font (and its colour) into the target, part by part,
// unless the matching preserve option is set.
void followHotTrackFont(QFont &target, QColor &targetColor, const QFont &source, const QColor &sourceColor,
                        TWkTrackFontOptions options);

inline int rectWidth(const QRect &rect)
{
    return qAbs(rect.width());
}
inline int rectHeight(const QRect &rect)
{
    return qAbs(rect.height());
}

// Text layout flags with the meaning of the classic text-drawing call:
// vertical placement applies to single lines only, and without tfNoPrefix
// an ampersand marks the accelerator.
enum TextFlag : unsigned {
    tfLeft = 0x0,
    tfTop = 0x0,
    tfCenter = 0x1,
    tfRight = 0x2,
    tfVCenter = 0x4,
    tfBottom = 0x8,
    tfWordBreak = 0x10,
    tfSingleLine = 0x20,
    tfExpandTabs = 0x40,
    tfCalcRect = 0x400,
    tfNoPrefix = 0x800,
    tfEndEllipsis = 0x8000,
    tfModifyString = 0x10000,
};

// Draws text in rect, or with tfCalcRect only measures it: rect keeps its
// top-left corner and gets the text's size (the width is bounded by rect's
// only with tfWordBreak). Returns the text height. tfModifyString is
// dropped: the caller's text is never changed.
int drawText(QPainter &painter, const QString &text, QRect &rect, unsigned flags);
// Measures like drawText with tfCalcRect, for a font rather than a painter.
QRect measureText(const QFont &font, const QString &text, const QRect &rect, unsigned flags);

} // namespace Wk
