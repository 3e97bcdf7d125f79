// Feeds arbitrary bytes to the PNG reader. A picture it accepts must write
// and read back to the same picture; nothing may crash, hang, leak or
// allocate past the size bounds. Mutated bytes nearly always break a chunk's
// CRC, which stops the reader at once; each input is therefore also tried
// with every chunk's CRC made right, so the fuzzer reaches the decoder.
#include "platform/pngobject.h"

#include <QByteArray>
#include <QImage>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

namespace {

void check(const QByteArray &bytes)
{
    TPNGObject png;
    QString error;
    if (!png.loadFromData(bytes, &error)) {
        if (error.isEmpty() || !png.isEmpty())
            abort();
        return;
    }
    if (png.width() > TPNGObject::MaxSide || png.height() > TPNGObject::MaxSide)
        abort();
    const QImage image = png.toImage();
    // A palette picture may use indexes past its palette: it is shown, but
    // not written.
    const QByteArray written = png.saveToData(&error);
    if (written.isEmpty())
        return;
    TPNGObject again;
    if (!again.loadFromData(written, &error) || again.toImage() != image)
        abort();
}

QByteArray withRightCrcs(QByteArray bytes)
{
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const auto *p = reinterpret_cast<const uint8_t *>(bytes.constData() + at);
        const uint32_t length = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        if (length > uint32_t(bytes.size() - at - 12))
            break;
        const uLong crc = crc32(0, p + 4, uInt(length + 4));
        auto *out = reinterpret_cast<uint8_t *>(bytes.data() + at + 8 + length);
        out[0] = uint8_t(crc >> 24);
        out[1] = uint8_t(crc >> 16);
        out[2] = uint8_t(crc >> 8);
        out[3] = uint8_t(crc);
        at += 12 + qsizetype(length);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    check(bytes);
    const QByteArray fixed = withRightCrcs(bytes);
    if (fixed != bytes)
        check(fixed);
    return 0;
}
