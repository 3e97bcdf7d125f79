#pragma once

#include <QByteArray>

// The images compiled into the program: the built-in skin (a whole .skn file)
// and the bitmaps the skin data falls back on. All drawn by tools/make_skin.
namespace SkinAssets {

QByteArray builtInSkin();
// "MORBANEMENU", "TRACK" or "TRACKVERT" as BMP bytes; empty for any other name.
QByteArray resource(const char *name);

} // namespace SkinAssets
