#pragma once

#include <QByteArray>

// Packs bytes into the LZHUF stream that skin files carry: the 4-byte
// little-endian size, then the bit stream. Only our own tools and tests use
// it (our skins must be made somewhere); the program itself only decodes.
namespace LzhEncoder {

QByteArray pack(const QByteArray &data);

} // namespace LzhEncoder
