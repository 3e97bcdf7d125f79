#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QRegion>

class QPainter;
class QWidget;

// The drawing primitives every skin painter shares: a skin element is a strip
// of equal frames (numbered from 1) with four margins that are never scaled;
// magenta is the transparent colour of every skin bitmap. All stateless,
// except one shared scratch image and a small cache of gradient tables.

inline constexpr QRgb SkinKeyColor = 0xFFFF00FF;

// The rectangle of frame `index` in a strip of `frames` frames. A count below
// 1 is taken as 1 and an index outside 1..frames is clamped into it, so no
// caller can read outside the strip.
QRect SkinFrameRect(const QSize &strip, bool vertical, int frames, int index);
// The frame itself, as an opaque image.
QImage SkinFrame(const QImage &strip, bool vertical, int frames, int index);

// Scales one frame to `target` keeping its margins unscaled (nine-slice).
// Margins are clamped to the frame; margins wider than the target are
// dropped in that direction. The centre is stretched, or tiled with `tile`
// (a centre of zero size is stretched instead).
QImage BuildNineSlice(const QSize &target, const QImage &strip, QMargins margins, bool vertical, bool tile, int frames,
                      int index);
void DrawSkinFrame(QPainter &p, const QRect &rect, const QImage &strip, bool vertical, bool tile, bool transparent,
                   int frames, int index, QMargins margins);
// Three parts along the width: left and right copied at the rectangle's
// height, the middle repeated between them.
void DrawTiledFrame(QPainter &p, const QRect &rect, const QImage &strip, bool vertical, bool transparent, int frames,
                    int index, QMargins margins);
void DrawFrameIndex(QPainter &p, const QRect &rect, const QImage &strip, bool transparent, int frames, int index);
void DrawFrameNatural(QPainter &p, const QRect &rect, const QImage &strip, bool transparent, int frames, int index);
void DrawThreePart(QPainter &p, const QRect &rect, const QImage &strip, bool vertical, int frames, int index,
                   QMargins margins);
// Copies `image` into `rect`, leaving pixels of the key colour untouched.
void DrawTransparent(QPainter &p, const QRect &rect, const QImage &image, QRgb key = SkinKeyColor);
// What the parent shows under `control`, painted into `p` (in the control's coordinates).
void DrawParentBackground(QWidget *control, QPainter &p);
// Every pixel not within the tolerances above the key colour, offset by (x, y).
QRegion RegionFromColorKey(const QImage &image, int x, int y, int toleranceRed, int toleranceGreen, int toleranceBlue,
                           QRgb key = SkinKeyColor);

QColor Blend(const QColor &a, const QColor &b, int amount);
void GradientFill(QPainter &p, const QRect &rect, const QColor &colour1, bool vertical, const QColor &colour2);
int ColorSaturation(const QColor &c);

void Grayscale(QImage &image);
void ReplaceKeyColor(QImage &image, const QColor &colour);
void MirrorHorizontal(QImage &image);
void FlipVertical(QImage &image);
void RotateLeft(QImage &image);
void RotateRight(QImage &image);

// The one off-screen image the title-bar painter draws into before copying.
QImage &SharedScratch();
