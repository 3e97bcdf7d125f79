/*
 * Reads and writes uncompressed Windows bitmaps, maps pixel formats to bit counts, loads and saves
 * any graphic through its stream methods, keeps the table of picture formats chosen by file
 * extension, and draws images stretched, with or without a mask. readBmp checks the file header
 * and hands off to readDib, which parses the info header, bit masks, colour table and rows into a
 * QImage that TWkBitmap wraps with its pixel format. writeBmp goes the other way, turning the
 * image into indexed or RGB rows behind a fixed 40-byte header. The format table is shared state
 * behind one mutex; loadPicture picks a factory by suffix, then LoadFromFile reads the whole file
 * and passes it to the subclass's LoadFromStream.
 */
#include "imageformats/wkgraphic.h"

#include "imageformats/wkani.h"
#include "imageformats/wkbytes.h"
#include "imageformats/wkgifimage.h"
#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QtEndian>

#include <cstring>

namespace {
// Message of every EInvalidGraphic thrown below for a bitmap that cannot be read or written.
const QString badBitmap = QStringLiteral("Image bitmap incorrecte");

using namespace WkBytes;

// Shift and width of the lowest run of set bits of a mask.
void maskShape(quint32 mask, int &shift, int &bits)
{
    // A zero mask gives shift 0 and width 0, which scaleTo8 turns into a channel of 0. Example:
    // 0x03E0 gives shift 5, width 5; set bits above the first run are ignored.
    shift = 0;
    bits = 0;
    if (!mask)
        return;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
}
int scaleTo8(quint32 value, int bits)
{
    // Widens or narrows a channel of the given width to 0..255. Widths of 8 or more keep the top 8
    // bits (10-bit 1023 >> 2 = 255); narrower ones scale with rounding, so 5-bit 16 gives
    // (16*255+15)/31 = 132 and 31 gives 255.
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return int(value >> (bits - 8)) & 0xFF;
    const quint32 max = (1u << bits) - 1;
    return int((value * 255 + max / 2) / max);
}

int nearestIndex(const QList<QRgb> &table, QRgb c)
{
    // Squared RGB distance; the strict comparison keeps the first of equally near entries, and an
    // empty table yields 0. bestD at -1 marks that nothing has been compared yet.
    int best = 0;
    qint64 bestD = -1;
    for (int i = 0; i < table.size(); ++i) {
        const qint64 dr = qRed(c) - qRed(table[i]), dg = qGreen(c) - qGreen(table[i]), db = qBlue(c) - qBlue(table[i]);
        const qint64 d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}
} // namespace

int Wk::bitsOf(TPixelFormat format)
{
    // Any format not listed, such as pfDevice, gives 0, which SaveToStream reads as "choose 24 or
    // 32".
    switch (format) {
    case TPixelFormat::pf1bit:
        return 1;
    case TPixelFormat::pf4bit:
        return 4;
    case TPixelFormat::pf8bit:
        return 8;
    case TPixelFormat::pf15bit:
        return 15;
    case TPixelFormat::pf16bit:
        return 16;
    case TPixelFormat::pf24bit:
        return 24;
    case TPixelFormat::pf32bit:
        return 32;
    default:
        return 0;
    }
}

TPixelFormat Wk::formatOfBits(int bits)
{
    // Inverse of bitsOf; any other count gives pfCustom.
    switch (bits) {
    case 1:
        return TPixelFormat::pf1bit;
    case 4:
        return TPixelFormat::pf4bit;
    case 8:
        return TPixelFormat::pf8bit;
    case 15:
        return TPixelFormat::pf15bit;
    case 16:
        return TPixelFormat::pf16bit;
    case 24:
        return TPixelFormat::pf24bit;
    case 32:
        return TPixelFormat::pf32bit;
    default:
        return TPixelFormat::pfCustom;
    }
}

const QList<QRgb> &Wk::standardColors16()
{
    // Fixed 16-colour table that writeBmp uses for 4-bit output when the source is not already
    // indexed with few enough colours.
    static const QList<QRgb> colors = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
        qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return colors;
}

TWkBitmap::TWkBitmap(const QImage &image, TPixelFormat format)
{
    setImage(image, format);
}

void TWkBitmap::setImage(const QImage &image, TPixelFormat format)
{
    m_image = image;
    // An explicit format is stored as given, even if it does not match the image; only pfDevice
    // asks for it to be worked out from the QImage.
    if (format != TPixelFormat::pfDevice) {
        m_format = format;
        return;
    }
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        m_format = TPixelFormat::pf1bit;
        break;
    case QImage::Format_Indexed8:
        // Indexed images are classed by colour count, so 10 colours gives pf4bit and 200 gives
        // pf8bit.
        m_format = image.colorCount() <= 2    ? TPixelFormat::pf1bit
                   : image.colorCount() <= 16 ? TPixelFormat::pf4bit
                                              : TPixelFormat::pf8bit;
        break;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        m_format = TPixelFormat::pf24bit;
        break;
    case QImage::Format_RGB555:
        m_format = TPixelFormat::pf15bit;
        break;
    case QImage::Format_RGB16:
        m_format = TPixelFormat::pf16bit;
        break;
    case QImage::Format_Invalid:
        m_format = TPixelFormat::pfDevice;
        break;
    default:
        // Any other format, RGB32 or ARGB32 for instance, counts as 32-bit only when it has an
        // alpha channel.
        m_format = image.hasAlphaChannel() ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
        break;
    }
}

void TWkBitmap::clear()
{
    m_image = QImage();
    m_format = TPixelFormat::pfDevice;
}

QByteArray TWkBitmap::SaveToStream() const
{
    if (!hasHandle())
        throw EInvalidGraphic(badBitmap);
    // writeBmp's 16-bit output packs 5-5-5, so a 15-bit bitmap is written at 16.
    int bits = Wk::bitsOf(m_format);
    if (bits == 15)
        bits = 16;
    if (bits == 0)
        bits = m_image.hasAlphaChannel() ? 32 : 24;
    return Wk::writeBmp(m_image, bits);
}

void TWkBitmap::LoadFromStream(const QByteArray &bytes)
{
    *this = Wk::readBmp(bytes);
}

TWkBitmap Wk::readBmp(const QByteArray &bytes)
{
    // 14 bytes of file header plus the 12 of the smallest (core) info header.
    if (bytes.size() < 14 + 12 || bytes[0] != 'B' || bytes[1] != 'M')
        throw EInvalidGraphic(badBitmap);
    const quint32 pixelOffset = u32(bytes, 10);
    const quint32 headerSize = u32(bytes, 14);
    int width, height;
    // A core header holds 16-bit sizes, the height signed so that a negative one still means
    // top-down; larger headers hold signed 32-bit sizes at 18 and 22, hence the 30-byte check.
    if (headerSize == 12) {
        width = u16(bytes, 18);
        height = qint16(u16(bytes, 20));
    } else {
        if (bytes.size() < 14 + 16)
            throw EInvalidGraphic(badBitmap);
        width = qint32(u32(bytes, 18));
        height = qint32(u32(bytes, 22));
    }
    // The pixel offset must lie past the file header and inside the data; readDib then checks that
    // every row fits after it.
    if (pixelOffset < 14 || pixelOffset > quint32(bytes.size()))
        throw EInvalidGraphic(badBitmap);
    TWkBitmap result = readDib(bytes, 14, width, height, pixelOffset);
    return result;
}

// pixelAt: where the pixels start when known (a file header says so), else
// right after the colour table.
TWkBitmap Wk::readDib(const QByteArray &bytes, qsizetype offset, int width, int height, qsizetype pixelAt)
{
    const qsizetype size = bytes.size();
    // 12 bytes are enough for the header size and the core header's fields.
    if (offset < 0 || offset + 12 > size)
        throw EInvalidGraphic(badBitmap);
    const quint32 headerSize = u32(bytes, offset);
    int bits, compression = 0;
    quint32 colorsUsed = 0;
    bool core = false;
    if (headerSize == 12) {
        core = true;
        // A core header's plane count at +8 must be 1; the bit count follows at +10.
        if (u16(bytes, offset + 8) != 1)
            throw EInvalidGraphic(badBitmap);
        bits = u16(bytes, offset + 10);
    } else {
        // Larger headers must be 40 to 4096 bytes and lie wholly inside the buffer; bit count,
        // compression and colours used are read at +14, +16 and +32.
        if (headerSize < 40 || offset + qsizetype(headerSize) > size || headerSize > 4096)
            throw EInvalidGraphic(badBitmap);
        bits = u16(bytes, offset + 14);
        compression = int(u32(bytes, offset + 16));
        colorsUsed = u32(bytes, offset + 32);
    }
    // A negative height means the first stored row is the top one.
    const bool topDown = height < 0;
    const qint64 w = width, h = topDown ? -qint64(height) : qint64(height);
    if (!sizeAcceptable(w, h))
        throw EInvalidGraphic(badBitmap);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EInvalidGraphic(badBitmap);
    // Uncompressed, or bit fields at 16 and 32 bits; no run-length coding.
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32)))
        throw EInvalidGraphic(badBitmap);

    qsizetype at = offset + headerSize;
    quint32 masks[3] = {0, 0, 0};
    if (compression == 3) {
        // The masks follow a 40-byte header; longer headers hold them.
        const qsizetype maskAt = headerSize == 40 ? at : offset + 40;
        if (maskAt + 12 > size)
            throw EInvalidGraphic(badBitmap);
        for (int i = 0; i < 3; ++i)
            masks[i] = u32(bytes, maskAt + 4 * i);
        if (headerSize == 40)
            at += 12;
    } else if (bits == 16) {
        // Without bit fields, 16-bit pixels are 5-5-5 and 24/32-bit pixels are 8-8-8 with blue in
        // the low byte.
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    } else if (bits == 32 || bits == 24) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }

    QList<QRgb> table;
    if (bits <= 8) {
        const quint32 maxColors = 1u << bits;
        // Colours used of 0, or more than the depth allows, means the full 2^bits table; 300 at 8
        // bits gives 256.
        const quint32 count = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
        // Core entries are 3 bytes and others 4, each stored blue, green, red.
        const int entry = core ? 3 : 4;
        // A table cut short keeps what is there; entries missing are black.
        for (quint32 i = 0; i < count; ++i) {
            const qsizetype e = at + qsizetype(i) * entry;
            if (e + 3 > size)
                table.append(qRgb(0, 0, 0));
            else
                table.append(qRgb(quint8(bytes[e + 2]), quint8(bytes[e + 1]), quint8(bytes[e])));
        }
        at += qsizetype(count) * entry;
    }
    // The caller's pixel offset (readBmp passes the file header's) wins over the position worked
    // out from the header and table.
    if (pixelAt >= 0)
        at = pixelAt;

    // Rows are padded to 4 bytes: 10 pixels at 24 bits take 30 bytes and are stored in 32.
    const qint64 stride = ((w * bits + 31) / 32) * 4;
    // Unlike a short colour table, missing pixel rows reject the whole bitmap.
    if (at < 0 || at > size || (size - at) < stride * h)
        throw EInvalidGraphic(badBitmap);

    QImage image;
    if (bits <= 8) {
        image = QImage(int(w), int(h), QImage::Format_Indexed8);
        // A null QImage means the image could not be allocated.
        if (image.isNull())
            throw EInvalidGraphic(badBitmap);
        image.setColorTable(table);
    } else {
        image = QImage(int(w), int(h), QImage::Format_ARGB32);
        if (image.isNull())
            throw EInvalidGraphic(badBitmap);
    }
    int shifts[3], widths[3];
    for (int i = 0; i < 3; ++i)
        maskShape(masks[i], shifts[i], widths[i]);
    bool anyAlpha = false;
    for (qint64 row = 0; row < h; ++row) {
        const uchar *src = reinterpret_cast<const uchar *>(bytes.constData() + at + row * stride);
        // Bottom-up by default: stored row 0 lands on scan line h-1.
        const int y = int(topDown ? row : h - 1 - row);
        uchar *dst = image.scanLine(y);
        if (bits <= 8) {
            for (qint64 x = 0; x < w; ++x) {
                int index;
                // At 4 bits the high nibble is the left pixel; at 1 bit the most significant bit
                // comes first.
                if (bits == 8)
                    index = src[x];
                else if (bits == 4)
                    index = (src[x / 2] >> ((x & 1) ? 0 : 4)) & 0xF;
                else
                    index = (src[x / 8] >> (7 - (x & 7))) & 1;
                // An index past the table reads as its first entry.
                dst[x] = uchar(index < table.size() ? index : 0);
            }
        } else {
            QRgb *out = reinterpret_cast<QRgb *>(dst);
            for (qint64 x = 0; x < w; ++x) {
                quint32 v;
                if (bits == 16)
                    v = quint32(src[2 * x]) | quint32(src[2 * x + 1]) << 8;
                else if (bits == 24)
                    v = quint32(src[3 * x]) | quint32(src[3 * x + 1]) << 8 | quint32(src[3 * x + 2]) << 16;
                else
                    v = qFromLittleEndian<quint32>(src + 4 * x);
                // Each channel is cut out by its mask, shifted down and scaled, so a 5-bit red of
                // 0x7C00 becomes 0..255.
                const int r = scaleTo8((v & masks[0]) >> shifts[0], widths[0]);
                const int g = scaleTo8((v & masks[1]) >> shifts[1], widths[1]);
                const int b = scaleTo8((v & masks[2]) >> shifts[2], widths[2]);
                int a = 255;
                // Alpha is taken only from uncompressed 32-bit pixels, in the top byte; bit-field
                // pixels are always opaque.
                if (bits == 32 && compression == 0) {
                    a = int(v >> 24);
                    anyAlpha = anyAlpha || a != 0;
                }
                out[x] = qRgba(r, g, b, a);
            }
        }
    }
    TPixelFormat format = formatOfBits(bits);
    // Bitmaps whose alpha bytes are all zero become RGB32, so they are not drawn fully
    // transparent.
    if (bits == 32 && !anyAlpha) {
        // An alpha byte left at zero everywhere means an opaque picture.
        image = image.convertToFormat(QImage::Format_RGB32);
    } else if (bits == 32) {
        image = image.convertToFormat(QImage::Format_ARGB32);
    } else if (bits > 8) {
        image = image.convertToFormat(QImage::Format_RGB32);
        // Only a 5-bit green mask marks 15-bit, so the default masks give pf15bit and a 5-6-5 file
        // stays pf16bit.
        if (bits == 16 && widths[1] == 5)
            format = TPixelFormat::pf15bit;
    }
    return TWkBitmap(image, format);
}

QByteArray Wk::writeBmp(const QImage &source, int bits)
{
    if (source.isNull())
        throw EInvalidGraphic(badBitmap);
    // Output is always an uncompressed 40-byte-header bitmap stored bottom-up with a positive
    // height.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throw EWkKitError(QStringLiteral("BitmapToMemoryStream: pixel format not implemented"));
    const int w = source.width(), h = source.height();
    QList<QRgb> table;
    QImage indexed;
    if (bits <= 8) {
        const int maxColors = 1 << bits;
        // Indexed or mono sources with few enough colours keep their table and indices; anything
        // else is matched to a fixed table.
        if (source.format() == QImage::Format_Indexed8 && source.colorCount() <= maxColors) {
            indexed = source;
            table = source.colorTable();
        } else if ((source.format() == QImage::Format_Mono || source.format() == QImage::Format_MonoLSB) &&
                   source.colorCount() <= maxColors) {
            indexed = source.convertToFormat(QImage::Format_Indexed8);
            table = indexed.colorTable();
        } else {
            // 1 bit uses black and white, 4 bits the standard 16, 8 bits a 6x6x6 cube in steps of
            // 51 (216 colours).
            if (bits == 1)
                table = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
            else if (bits == 4)
                table = standardColors16();
            else
                for (int r = 0; r < 6; ++r)
                    for (int g = 0; g < 6; ++g)
                        for (int b = 0; b < 6; ++b)
                            table.append(qRgb(r * 51, g * 51, b * 51));
            const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
            indexed = QImage(w, h, QImage::Format_Indexed8);
            indexed.setColorTable(table);
            // Each distinct colour is matched once; the cache key has alpha forced to 255, so
            // colours differing only in alpha share one entry.
            QHash<QRgb, int> cache;
            for (int y = 0; y < h; ++y) {
                const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
                uchar *out = indexed.scanLine(y);
                for (int x = 0; x < w; ++x) {
                    const QRgb c = in[x] | 0xFF000000u;
                    auto it = cache.constFind(c);
                    if (it == cache.constEnd())
                        it = cache.insert(c, nearestIndex(table, c));
                    out[x] = uchar(*it);
                }
            }
        }
        // The table is padded with black to the full 2^bits, so a two-colour indexed source
        // written at 8 bits gets 254 extra entries, matching the header's colours-used of 0.
        while (table.size() < maxColors)
            table.append(qRgb(0, 0, 0));
    }
    // 32-bit output keeps alpha; 16 and 24 bits read from RGB32.
    const QImage rgb =
        bits > 8 ? source.convertToFormat(bits == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32) : QImage();
    const qint64 stride = ((qint64(w) * bits + 31) / 32) * 4;
    const qint64 imageSize = stride * h;
    const quint32 tableBytes = quint32(table.size()) * 4;
    QByteArray out;
    out.reserve(qsizetype(54 + tableBytes + imageSize));
    out.append("BM", 2);
    // File size: 54 bytes of headers, then 4 bytes per table entry, then the padded rows.
    put32(out, quint32(54 + tableBytes + imageSize));
    put32(out, 0);
    put32(out, 54 + tableBytes);
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(h));
    put16(out, 1);
    put16(out, quint16(bits));
    // Compression 0, then the pixel data size, then zero resolutions, colours used and colours
    // important.
    put32(out, 0);
    put32(out, quint32(imageSize));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    // Table entries are written blue, green, red, then a zero byte.
    for (QRgb c : std::as_const(table)) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
    QByteArray row(qsizetype(stride), '\0');
    for (int y = h - 1; y >= 0; --y) {
        // Zeroing each row lets packed 4- and 1-bit indices be ORed in and leaves the padding at
        // zero.
        row.fill('\0');
        uchar *dst = reinterpret_cast<uchar *>(row.data());
        if (bits <= 8) {
            const uchar *src = indexed.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                const int v = src[x];
                if (bits == 8)
                    dst[x] = uchar(v);
                else if (bits == 4)
                    dst[x / 2] |= uchar((v & 0xF) << ((x & 1) ? 0 : 4));
                else
                    dst[x / 8] |= uchar((v & 1) << (7 - (x & 7)));
            }
        } else {
            const QRgb *src = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb c = src[x];
                if (bits == 16) {
                    // Packs 5-5-5 with the top bit clear, so white becomes 0x7FFF.
                    const quint16 v = quint16((qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3));
                    qToLittleEndian(v, dst + 2 * x);
                } else if (bits == 24) {
                    dst[3 * x] = uchar(qBlue(c));
                    dst[3 * x + 1] = uchar(qGreen(c));
                    dst[3 * x + 2] = uchar(qRed(c));
                } else {
                    // A QRgb written little-endian gives the bytes blue, green, red, alpha.
                    qToLittleEndian(quint32(c), dst + 4 * x);
                }
            }
        }
        out.append(row);
    }
    return out;
}

void TWkGraphic::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EWkGraphicError(QStringLiteral("Impossible d'ouvrir le fichier « %1 »").arg(path));
    // Pictures are small; anything past this is not one of ours.
    constexpr qint64 limit = qint64(256) * 1024 * 1024;
    if (file.size() > limit)
        throw EInvalidGraphic(QStringLiteral("Fichier trop volumineux : « %1 »").arg(path));
    LoadFromStream(file.readAll());
}

void TWkGraphic::SaveToFile(const QString &path)
{
    // Encoding comes first, so a graphic that cannot be saved throws before the file is touched.
    const QByteArray bytes = SaveToStream();
    if (!WholeFiles::write(path, bytes))
        throw EWkGraphicError(QStringLiteral("Impossible d'écrire le fichier « %1 »").arg(path));
}

namespace {
// Guards every access to the format table.
QMutex registryLock;
QList<Wk::PictureFormat> &registry()
{
    // The kit's own formats are there from the start; a static library
    // would drop registrations made by static objects nobody refers to.
    static QList<Wk::PictureFormat> formats = {
        {QStringLiteral("ani"), QStringLiteral("ANI Image"), [] { return std::make_unique<TWkAni>(); }},
        {QStringLiteral("gif"), QStringLiteral("CompuServe GIF Image"), [] { return std::make_unique<TWkGIFImage>(); }},
    };
    return formats;
}
} // namespace

void Wk::registerFileFormat(const QString &extension, const QString &description, GraphicFactory create)
{
    QMutexLocker lock(&registryLock);
    const QString ext = extension.toLower();
    auto &list = registry();
    for (auto &f : list) {
        if (f.extension == ext) {
            // Extensions are kept in lower case; registering one already present, a built-in
            // included, replaces its entry instead of adding a second.
            f = {ext, description, std::move(create)};
            return;
        }
    }
    list.append({ext, description, std::move(create)});
}

QList<Wk::PictureFormat> Wk::registeredFormats()
{
    QMutexLocker lock(&registryLock);
    // Returns a copy, so callers can walk it without holding the lock.
    return registry();
}

std::unique_ptr<TWkGraphic> Wk::loadPicture(const QString &path)
{
    // Only the text after the last dot is compared, in lower case.
    const QString ext = QFileInfo(path).suffix().toLower();
    GraphicFactory create;
    {
        QMutexLocker lock(&registryLock);
        for (const auto &f : registry())
            if (f.extension == ext)
                create = f.create;
    }
    // An unknown extension gives nullptr; errors from loading propagate as exceptions and the
    // half-made picture is freed.
    if (!create)
        return nullptr;
    // The factory was copied out so that creating and loading the picture happen outside the lock.
    std::unique_ptr<TWkGraphic> picture = create();
    picture->LoadFromFile(path);
    return picture;
}

namespace Wk {

void stretchBlt(QPainter &painter, const QRect &dst, const QImage &src, const QRect &srcRect,
                QPainter::CompositionMode mode)
{
    // Nearest-pixel scaling; the painter's own state is saved and restored around the changed hint
    // and mode.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(mode);
    painter.drawImage(dst, src, srcRect);
    painter.restore();
}

void transparentStretchBlt(QPainter &painter, const QRect &dst, const QImage &src, const QRect &srcRect,
                           const QImage &mask, const QList<QRgb> *palette)
{
    QImage part = src.copy(srcRect);
    // An indexed source can be drawn with another palette in place of its own colour table.
    if (palette && part.format() == QImage::Format_Indexed8)
        part.setColorTable(*palette);
    part = part.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < part.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            const QPoint at(srcRect.x() + x, srcRect.y() + y);
            // Outside the mask counts as white: nothing is drawn there.
            const bool drawn = mask.valid(at) && qGray(mask.pixel(at)) < 128;
            line[x] = drawn ? (line[x] | 0xFF000000u) : 0u;
        }
    }
    stretchBlt(painter, dst, part, part.rect(), QPainter::CompositionMode_SourceOver);
}

} // namespace Wk
