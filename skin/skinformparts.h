#pragma once

#include <QMargins>

struct TDataSkinObject;
struct TDataSkinBorder;
struct TSkinContent;

// What the files of a skinned window's frame (its geometry, caption and
// caption buttons) share.
namespace SkinFrameParts {

// The size of the window's icon on its caption.
inline constexpr int SmallIcon = 16;

int frameCount(const TDataSkinObject *o);
// The thickness of a border: one frame of its strip, across the side.
int borderSize(const TDataSkinBorder *b, bool framesStacked);
// The skin's border sizes: left, caption, right and bottom.
QMargins frameOf(const TSkinContent &c);

} // namespace SkinFrameParts
