#pragma once

#include <QByteArray>

// Decoder of the LZHUF streams that skin files are packed with: LZSS over a
// 4096-byte ring (pre-filled with spaces) with adaptive Huffman coding of the
// literals and match lengths. The program only reads skins, so there is no
// encoder here.
class TLZH
{
public:
    enum class Result { Ok, TooShort, TooLarge, Truncated };

    // No skin comes anywhere near this; a larger declared size is damage.
    static constexpr quint32 MaxUnpackedSize = 64u * 1024u * 1024u;

    // Reads the 4-byte little-endian unpacked size from the start of
    // `source` and decodes the rest into `dest`. A stream that runs out of
    // bits before the declared size is reached is damaged (Truncated): its
    // missing bits are never taken as zeros. A match that crosses the
    // declared size is written whole, as the encoder meant it.
    static Result Unpack(const QByteArray &source, QByteArray &dest);
};
