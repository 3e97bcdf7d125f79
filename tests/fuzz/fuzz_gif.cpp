// Feeds arbitrary bytes to the GIF reader. What it accepts has every frame
// decoded and is written back; the written file must read again with as
// many frames, each of the same size.
#include "imageformats/wkgifimage.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most inputs should get past the signature.
    QByteArray bytes("GIF89a", 6);
    bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
    TWkGIFImage gif;
    try {
        gif.LoadFromStream(bytes);
    } catch (const EWkGraphicError &) {
        return 0;
    }
    qint64 pixels = 0;
    bool sizeless = false;
    for (int i = 0; i < gif.Count(); ++i) {
        TWkGIFFrame &frame = gif.Frames(i);
        const QSize size = frame.FImage->FSize;
        pixels += qint64(size.width()) * size.height();
        // Big frames are valid, only slow to decode again and again.
        if (pixels > 1024 * 1024)
            return 0;
        try {
            frame.Bitmap();
        } catch (const EWkGraphicError &) {
            return 0;
        }
        sizeless = sizeless || size.isEmpty();
    }
    if (gif.Count() == 0)
        return 0;
    QByteArray written;
    try {
        written = gif.SaveToStream();
    } catch (const EWkGraphicError &) {
        return 0;
    }
    // A frame without width or height takes the screen's when read again:
    // such a file cannot come back as it was.
    if (sizeless)
        return 0;
    TWkGIFImage again;
    again.ReadGIF(written, written.size(), false);
    if (again.Count() != gif.Count())
        abort();
    for (int i = 0; i < again.Count(); ++i)
        if (again.Frames(i).FImage->FSize != gif.Frames(i).FImage->FSize)
            abort();
    return 0;
}
