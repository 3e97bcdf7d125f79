#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QRect>

class QPainter;
class QRegion;

// What the painted Rb controls share: gradient faces, shadowed captions,
// blending of pre-rendered faces, 3x edge smoothing and the disabled-glyph
// tint. Faces are 32-bit images without alpha (Format_RGB32); every routine
// keeps to the image's bounds whatever rectangle it is given.
namespace RbDrawCore {
Q_NAMESPACE

enum TGradientType { gtHorizontal, gtVertical, gtFromTopLeft, gtFromTopRight, gtRadial, gtDoubleHorz, gtDoubleVert };
Q_ENUM_NS(TGradientType)

enum TFadeSpeed { fsSlow, fsMedium, fsFast, fsVeryFast };
Q_ENUM_NS(TFadeSpeed)

// The fade timer's interval for a speed, in milliseconds.
int fadeInterval(TFadeSpeed speed);

// Text placement for DrawShadowText: the alignment, and whether the text may
// wrap at words. A single line that does not fit ends in an ellipsis; no
// character is taken as a mnemonic.
struct TextFlags
{
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
};

// A new face of the given size, in the format every routine expects.
QImage newFace(const QSize &size);

void DrawGradient(QImage &bitmap, const QRect &rect, const QColor &fromColor, const QColor &toColor,
                  TGradientType gradientType, const QRegion *region = nullptr);
void DrawShadowText(QPainter &canvas, const QString &text, const QFont &font, const QColor &textColor,
                    const QColor &shadowColor, bool shadow, const TextFlags &flags, const QRect &rect, bool enabled);
TextFlags CalcTextFlags(Qt::Alignment alignment, bool wordWrap);
void DrawFaces(QImage &dest, const QImage &base, const QImage &overlay, int offset, const QRect &rect, int percent);
void BlendBitmap(QImage &dest, const QImage &overlay, const QRect &rect, int percent);
void ShrinkAntialiased(const QImage &big, QImage &small, int factor, const QColor &color, int margin);
void TintBitmap(QImage &bitmap, const QColor &tint);

} // namespace RbDrawCore
