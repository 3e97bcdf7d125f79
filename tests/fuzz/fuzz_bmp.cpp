// Feeds arbitrary bytes to the bitmap reader; what it accepts is reduced by
// every colour-mapping method and written back, and that must read again
// with the same size. Nothing may crash, hang or allocate without bound.
#include "imageformats/wkgraphic.h"
#include "imageformats/wkkitutils.h"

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
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    TWkBitmap bitmap;
    try {
        bitmap = Wk::readBmp(bytes);
    } catch (const EInvalidGraphic &) {
        return 0;
    }
    if (bitmap.isEmpty())
        abort();
    // Large pictures are valid but slow to reduce six times over.
    if (qint64(bitmap.width()) * bitmap.height() > 256 * 256)
        return 0;
    for (TColorMapping method : {cmHistogram, cmMedianCut, cmUniform784, cmUniform666, cmChannelPattern, cmGray}) {
        const TWkBitmap reduced = Wk::readBmp(BitmapToMemoryStream(bitmap, TPixelFormat::pf8bit, method));
        if (reduced.width() != bitmap.width() || reduced.height() != bitmap.height())
            abort();
    }
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf24bit}) {
        const TWkBitmap again = Wk::readBmp(BitmapToMemoryStream(bitmap, format, cmHistogram));
        if (again.width() != bitmap.width() || again.height() != bitmap.height())
            abort();
    }
    return 0;
}
