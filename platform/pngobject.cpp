/*
 * Wraps libpng so a TPNGObject can load from PNG bytes and save back to them. loadFromData has
 * decodeRaw fill a RawImage with interleaved 8-bit rows and the palette and tRNS data, then splits
 * the rows into m_samples, an optional m_alpha plane and a QRgb palette. saveToData interleaves
 * those again into rows for encodeRaw, whose output grows in a malloc'd Writer buffer. pixel()
 * folds palette, alpha plane and transparent colour into one QRgb; toImage and both conversions
 * read through it.
 */
#include "platform/pngobject.h"

#include <QPainter>
#include <QRect>

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

// The libpng calls live in two plain functions below. libpng reports errors by
// longjmp back into them, so nothing with a destructor may live in their
// frames: they work on raw memory owned by the structures passed in, and the
// C++ side copies the result out afterwards.
namespace {

// Carries data across the libpng frames: header values, the pixel buffer, palette and tRNS data
// copied out of libpng, and the text onError leaves.
struct RawImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    int colorType = 0; // after the transforms
    int bitDepth = 0;  // as declared
    int interlace = 0;
    int channels = 0;
    size_t rowBytes = 0;
    uint8_t *pixels = nullptr; // malloc'd, rowBytes * height
    png_bytep *rows = nullptr; // malloc'd
    // At most 256 entries; counts read from the file are clamped to that before copying.
    png_color palette[256];
    int paletteCount = 0;
    // Alpha of the first paletteAlphaCount entries; loading treats later entries as opaque.
    uint8_t paletteAlpha[256];
    int paletteAlphaCount = 0;
    int hasTransparentColor = 0;
    png_color_16 transparentColor;
    // Set when the header's size is over the limits, so the caller reports the size rather than
    // damage.
    int tooLarge = 0;
    // Written by onError, cut to 159 characters and always terminated; callers clear it before
    // use.
    char message[160];
};

// position only moves forward in readBytes, and never past size.
struct Reader
{
    const uint8_t *data;
    size_t size;
    size_t position;
};

// size bytes are in use out of capacity; the caller frees data whether encoding worked or not.
struct Writer
{
    uint8_t *data; // malloc'd
    size_t size;
    size_t capacity;
};

// libpng keeps decompressed ancillary chunks (text, profiles) in memory: an
// icon has no use for large ones.
constexpr png_alloc_size_t MaxChunkBytes = 1024 * 1024;

// The error pointer is the RawImage given at creation. png_longjmp never returns: control goes
// back to the setjmp in decodeRaw or encodeRaw.
void onError(png_structp png, png_const_charp message)
{
    auto *raw = static_cast<RawImage *>(png_get_error_ptr(png));
    if (raw) {
        std::strncpy(raw->message, message ? message : "", sizeof raw->message - 1);
        raw->message[sizeof raw->message - 1] = '\0';
    }
    png_longjmp(png, 1);
}

// Warnings are dropped and the work goes on.
void onWarning(png_structp, png_const_charp)
{
}

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto *reader = static_cast<Reader *>(png_get_io_ptr(png));
    // Checking against what remains, rather than adding position and length, cannot wrap around.
    if (length > reader->size - reader->position)
        png_error(png, "truncated data");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *writer = static_cast<Writer *>(png_get_io_ptr(png));
    // Capacity starts at 4096 and doubles until the chunk fits: 4000 used of 4096 plus a 200-byte
    // chunk gives 8192. Once capacity is past 2^30, the write ends as an error.
    if (length > writer->capacity - writer->size) {
        size_t capacity = writer->capacity ? writer->capacity : 4096;
        while (capacity - writer->size < length) {
            if (capacity > (size_t(1) << 30))
                png_error(png, "output too large");
            capacity *= 2;
        }
        auto *grown = static_cast<uint8_t *>(std::realloc(writer->data, capacity));
        if (!grown)
            png_error(png, "out of memory");
        writer->data = grown;
        writer->capacity = capacity;
    }
    std::memcpy(writer->data + writer->size, data, length);
    writer->size += length;
}

// Nothing to flush for a memory buffer.
void flushBytes(png_structp)
{
}

// Pointers are reset, so a second call frees nothing.
void freeRaw(RawImage *raw)
{
    std::free(raw->rows);
    std::free(raw->pixels);
    raw->rows = nullptr;
    raw->pixels = nullptr;
}

// Decodes to one byte per sample: palette indexes stay indexes, grey of 1, 2
// or 4 bits is scaled to 8, 16 bits keep their high byte (a tRNS colour of a
// 16-bit picture becomes an alpha channel first, so it stays exact).
bool decodeRaw(Reader *reader, RawImage *raw)
{
    // raw is the error pointer, so onError can write its message there.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, raw, onError, onWarning);
    if (!png) {
        std::strcpy(raw->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::strcpy(raw->message, "out of memory");
        return false;
    }
    // Every png_error after this point lands here: buffers allocated so far are freed, and the
    // caller gets false with raw->message set.
    if (setjmp(png_jmpbuf(png))) {
        freeRaw(raw);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, reader, readBytes);
    // These limits cap the memory and the number of ancillary chunks libpng keeps while reading.
    png_set_chunk_malloc_max(png, MaxChunkBytes);
    png_set_chunk_cache_max(png, 128);
    png_read_info(png, info);

    raw->width = png_get_image_width(png, info);
    raw->height = png_get_image_height(png, info);
    raw->bitDepth = png_get_bit_depth(png, info);
    raw->interlace = png_get_interlace_type(png, info);
    const int type = png_get_color_type(png, info);
    // Checked before any pixel buffer exists, with the area in 64 bits. This path returns without
    // a message; tooLarge tells the caller why.
    if (raw->width > uint32_t(TPNGObject::MaxSide) || raw->height > uint32_t(TPNGObject::MaxSide) ||
        uint64_t(raw->width) * raw->height > uint64_t(TPNGObject::MaxPixels)) {
        raw->tooLarge = 1;
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }

    // The palette is copied from the header, so an index keeps meaning the same entry after the
    // transforms.
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) && count > 0) {
            raw->paletteCount = count > 256 ? 256 : count;
            std::memcpy(raw->palette, entries, sizeof(png_color) * size_t(raw->paletteCount));
        }
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_bytep alpha = nullptr;
        int count = 0;
        png_color_16p color = nullptr;
        png_get_tRNS(png, info, &alpha, &count, &color);
        if (type == PNG_COLOR_TYPE_PALETTE && alpha && count > 0) {
            raw->paletteAlphaCount = count > 256 ? 256 : count;
            std::memcpy(raw->paletteAlpha, alpha, size_t(raw->paletteAlphaCount));
        } else if ((type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_RGB) && color) {
            // After png_set_strip_16 only the high bytes remain, so a colour key could match
            // several colours; as alpha, the picture comes out with an alpha channel.
            if (raw->bitDepth == 16) {
                png_set_tRNS_to_alpha(png);
            } else {
                raw->hasTransparentColor = 1;
                raw->transparentColor = *color;
            }
        }
    }
    // Indexes of 1, 2 or 4 bits are unpacked to a byte each.
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_packing(png);
    if (type == PNG_COLOR_TYPE_GRAY && raw->bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (raw->bitDepth == 16)
        png_set_strip_16(png);
    // Lets png_read_image run every pass of an interlaced picture into whole rows.
    png_set_interlace_handling(png);
    // The values read after this describe the transformed rows, not the file's.
    png_read_update_info(png, info);

    raw->colorType = png_get_color_type(png, info);
    raw->channels = png_get_channels(png, info);
    raw->rowBytes = png_get_rowbytes(png, info);
    // The copy loops in loadFromData take a row to be exactly width × channels bytes; any other
    // layout ends as an error.
    if (raw->rowBytes != size_t(raw->width) * size_t(raw->channels))
        png_error(png, "unexpected row layout");
    raw->pixels = static_cast<uint8_t *>(std::malloc(raw->rowBytes * raw->height));
    raw->rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * raw->height));
    if (!raw->pixels || !raw->rows)
        png_error(png, "out of memory");
    // The row pointers index into the one pixel block, so freeRaw frees two blocks and no more.
    for (uint32_t y = 0; y < raw->height; ++y)
        raw->rows[y] = raw->pixels + raw->rowBytes * y;
    png_read_image(png, raw->rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Encodes raw->rows (already interleaved) as an 8-bit picture of
// raw->colorType.
bool encodeRaw(RawImage *raw, Writer *writer)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, raw, onError, onWarning);
    if (!png) {
        std::strcpy(raw->message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::strcpy(raw->message, "out of memory");
        return false;
    }
    // writer->data is not freed here: the caller frees it on both paths.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, writer, writeBytes, flushBytes);
    // Always written as 8 bits and not interlaced; the bit depth and interlacing read from a file
    // are not written back.
    png_set_IHDR(png, info, raw->width, raw->height, 8, raw->colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (raw->colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, raw->palette, raw->paletteCount);
        // Only entries up to the last non-opaque one are written; the rest read back as opaque.
        if (raw->paletteAlphaCount > 0)
            png_set_tRNS(png, info, raw->paletteAlpha, raw->paletteAlphaCount, nullptr);
    } else if (raw->hasTransparentColor) {
        png_set_tRNS(png, info, nullptr, 0, &raw->transparentColor);
    }
    png_write_info(png, info);
    png_write_image(png, raw->rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Only these two types carry a separate alpha plane; palette transparency lives in the palette.
bool hasAlpha(TPNGObject::ColorType type)
{
    return type == TPNGObject::ctGreyAlpha || type == TPNGObject::ctRGBAlpha;
}

} // namespace

// The object is reset first, so after a failure it is empty.
bool TPNGObject::loadFromData(const QByteArray &bytes, QString *error)
{
    *this = TPNGObject();
    Reader reader{reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), 0};
    RawImage raw;
    raw.message[0] = '\0';
    if (!decodeRaw(&reader, &raw)) {
        if (error) {
            if (raw.tooLarge)
                *error = QStringLiteral("Image PNG trop grande : %1 × %2 pixels.").arg(raw.width).arg(raw.height);
            else
                *error =
                    QStringLiteral("Image PNG endommagée ou illisible (%1).").arg(QString::fromLatin1(raw.message));
        }
        return false;
    }
    m_width = int(raw.width);
    m_height = int(raw.height);
    m_bitDepth = raw.bitDepth;
    m_interlaced = raw.interlace != PNG_INTERLACE_NONE;
    // The type after the transforms: a 16-bit grey or RGB picture whose tRNS became alpha comes
    // out here with alpha.
    switch (raw.colorType) {
    case PNG_COLOR_TYPE_GRAY:
        m_colorType = ctGrey;
        break;
    case PNG_COLOR_TYPE_RGB:
        m_colorType = ctRGB;
        break;
    case PNG_COLOR_TYPE_PALETTE:
        m_colorType = ctPalette;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        m_colorType = ctGreyAlpha;
        break;
    default:
        m_colorType = ctRGBAlpha;
        break;
    }
    // Each pixel's colour samples go to m_samples and the byte after them, if any, to m_alpha: an
    // RGBA pixel at index 2 starts at byte 8, with bytes 8–10 becoming samples 6–8 and byte 11 its
    // alpha.
    const int colourSamples = samplesPerPixel();
    const size_t pixels = size_t(m_width) * size_t(m_height);
    m_samples.resize(pixels * size_t(colourSamples));
    if (hasAlpha(m_colorType))
        m_alpha.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t *in = raw.pixels + i * size_t(raw.channels);
        std::memcpy(&m_samples[i * size_t(colourSamples)], in, size_t(colourSamples));
        if (hasAlpha(m_colorType))
            m_alpha[i] = in[colourSamples];
    }
    // Palette entries beyond the tRNS entries stay opaque.
    for (int i = 0; i < raw.paletteCount; ++i) {
        const int alpha = i < raw.paletteAlphaCount ? raw.paletteAlpha[i] : 255;
        m_palette.append(qRgba(raw.palette[i].red, raw.palette[i].green, raw.palette[i].blue, alpha));
    }
    // A 2-bit grey has maximum 3 and scale 255 / 3 = 85, so a key of 2 becomes grey 170; values
    // above the bit depth's maximum are held to it first.
    if (raw.hasTransparentColor) {
        m_hasTransparentColor = true;
        // Grey of 1, 2 or 4 bits was scaled to 8; its tRNS value goes with it.
        const int scale = m_colorType == ctGrey && raw.bitDepth < 8 ? 255 / ((1 << raw.bitDepth) - 1) : 1;
        const int maximum = (1 << raw.bitDepth) - 1;
        if (m_colorType == ctGrey) {
            const int grey = qMin<int>(raw.transparentColor.gray, maximum) * scale;
            m_transparentColor = qRgb(grey, grey, grey);
        } else {
            m_transparentColor =
                qRgb(qMin<int>(raw.transparentColor.red, 255), qMin<int>(raw.transparentColor.green, 255),
                     qMin<int>(raw.transparentColor.blue, 255));
        }
    }
    // Freed only after the samples are copied out.
    freeRaw(&raw);
    return true;
}

// Refuses an empty object, and a palette picture whose palette lacks an index it uses; returns
// empty bytes with error set on every failure.
QByteArray TPNGObject::saveToData(QString *error) const
{
    if (isEmpty()) {
        if (error)
            *error = QStringLiteral("Image PNG vide : rien à enregistrer.");
        return {};
    }
    RawImage raw;
    raw.message[0] = '\0';
    raw.width = uint32_t(m_width);
    raw.height = uint32_t(m_height);
    // The colour type's value is passed straight to libpng as its colour type.
    raw.colorType = int(m_colorType);
    const int colourSamples = samplesPerPixel();
    raw.channels = colourSamples + (hasAlpha(m_colorType) ? 1 : 0);
    raw.rowBytes = size_t(m_width) * size_t(raw.channels);
    // These vectors own the rows, so raw.rows is never given to freeRaw.
    std::vector<uint8_t> pixels(raw.rowBytes * size_t(m_height));
    std::vector<png_bytep> rows(static_cast<size_t>(m_height));
    const size_t count = size_t(m_width) * size_t(m_height);
    for (size_t i = 0; i < count; ++i) {
        uint8_t *out = &pixels[i * size_t(raw.channels)];
        std::memcpy(out, &m_samples[i * size_t(colourSamples)], size_t(colourSamples));
        if (hasAlpha(m_colorType))
            out[colourSamples] = m_alpha[i];
    }
    for (int y = 0; y < m_height; ++y)
        rows[size_t(y)] = &pixels[raw.rowBytes * size_t(y)];
    raw.rows = rows.data();
    if (m_colorType == ctPalette) {
        // A palette picture needs a palette entry for every index it uses.
        raw.paletteCount = int(qMin<qsizetype>(m_palette.size(), 256));
        uint8_t highest = 0;
        for (uint8_t index : m_samples)
            highest = qMax(highest, index);
        // With 4 entries, any index of 4 or more refuses the save.
        if (raw.paletteCount <= highest) {
            if (error)
                *error = QStringLiteral("Image PNG sans palette complète : rien à enregistrer.");
            return {};
        }
        // paletteAlphaCount ends one past the last non-opaque entry: alphas 255, 0, 255, 255 give
        // 2.
        for (int i = 0; i < raw.paletteCount; ++i) {
            const QRgb entry = m_palette.at(i);
            raw.palette[i] = png_color{uint8_t(qRed(entry)), uint8_t(qGreen(entry)), uint8_t(qBlue(entry))};
            raw.paletteAlpha[i] = uint8_t(qAlpha(entry));
            if (qAlpha(entry) != 255)
                raw.paletteAlphaCount = i + 1;
        }
    } else if (m_hasTransparentColor) {
        // Grey takes the red channel, as setTransparentColor stores grey with equal channels.
        raw.hasTransparentColor = 1;
        std::memset(&raw.transparentColor, 0, sizeof raw.transparentColor);
        raw.transparentColor.red = png_uint_16(qRed(m_transparentColor));
        raw.transparentColor.green = png_uint_16(qGreen(m_transparentColor));
        raw.transparentColor.blue = png_uint_16(qBlue(m_transparentColor));
        raw.transparentColor.gray = png_uint_16(qRed(m_transparentColor));
    }
    Writer writer{nullptr, 0, 0};
    // The bytes are copied out before the writer's buffer is freed, on success and on failure
    // alike.
    const bool ok = encodeRaw(&raw, &writer);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char *>(writer.data), qsizetype(writer.size));
    else if (error)
        *error = QStringLiteral("Image PNG impossible à écrire (%1).").arg(QString::fromLatin1(raw.message));
    std::free(writer.data);
    return bytes;
}

// Partial for an alpha plane or a palette with any non-opaque entry, bit for a single transparent
// colour, none otherwise.
TPNGObject::TransparencyMode TPNGObject::transparencyMode() const
{
    if (hasAlpha(m_colorType))
        return ptmPartial;
    if (m_colorType == ctPalette) {
        for (QRgb entry : m_palette)
            if (qAlpha(entry) != 255)
                return ptmPartial;
        return ptmNone;
    }
    return m_hasTransparentColor ? ptmBit : ptmNone;
}

// Only grey and RGB pictures take a colour key; grey keeps the red channel, and RGB has its alpha
// forced to 255.
void TPNGObject::setTransparentColor(QRgb color)
{
    if (m_colorType != ctGrey && m_colorType != ctRGB)
        return;
    m_hasTransparentColor = true;
    m_transparentColor = m_colorType == ctGrey ? qRgb(qRed(color), qRed(color), qRed(color)) : (color | 0xFF000000u);
}

// A palette index and a grey value take one sample each.
int TPNGObject::samplesPerPixel() const
{
    return m_colorType == ctRGB || m_colorType == ctRGBAlpha ? 3 : 1;
}

// Colour samples only; a row outside the picture gives null.
uint8_t *TPNGObject::scanline(int y)
{
    if (y < 0 || y >= m_height)
        return nullptr;
    return &m_samples[size_t(y) * size_t(m_width) * size_t(samplesPerPixel())];
}

const uint8_t *TPNGObject::scanline(int y) const
{
    return const_cast<TPNGObject *>(this)->scanline(y);
}

// Null also when the picture has no alpha plane.
uint8_t *TPNGObject::alphaScanline(int y)
{
    if (y < 0 || y >= m_height || !hasAlpha(m_colorType))
        return nullptr;
    return &m_alpha[size_t(y) * size_t(m_width)];
}

const uint8_t *TPNGObject::alphaScanline(int y) const
{
    return const_cast<TPNGObject *>(this)->alphaScanline(y);
}

// Keeps the first 256 entries at most.
void TPNGObject::setPalette(const QList<QRgb> &palette)
{
    m_palette = palette.mid(0, 256);
}

// Outside the picture gives 0, a transparent black.
QRgb TPNGObject::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const size_t i = size_t(y) * size_t(m_width) + size_t(x);
    QRgb color = 0;
    switch (m_colorType) {
    case ctPalette: {
        const uint8_t index = m_samples[i];
        // An index past the palette shows black rather than reading past it.
        return index < m_palette.size() ? m_palette.at(index) : qRgb(0, 0, 0);
    }
    case ctGrey:
    case ctGreyAlpha:
        color = qRgb(m_samples[i], m_samples[i], m_samples[i]);
        break;
    default:
        color = qRgb(m_samples[i * 3], m_samples[i * 3 + 1], m_samples[i * 3 + 2]);
        break;
    }
    if (hasAlpha(m_colorType))
        return (color & 0x00FFFFFFu) | (QRgb(m_alpha[i]) << 24);
    // The colour key compares RGB only; a matching pixel comes back with alpha 0.
    if (m_hasTransparentColor && (color & 0x00FFFFFFu) == (m_transparentColor & 0x00FFFFFFu))
        return color & 0x00FFFFFFu;
    return color;
}

// Sizes outside the limits leave the object empty; samples start at 0 and the alpha plane fully
// opaque.
void TPNGObject::create(ColorType type, int width, int height)
{
    *this = TPNGObject();
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide || qint64(width) * height > MaxPixels)
        return;
    m_width = width;
    m_height = height;
    m_colorType = type;
    m_samples.assign(size_t(width) * size_t(height) * size_t(samplesPerPixel()), 0);
    if (hasAlpha(type))
        m_alpha.assign(size_t(width) * size_t(height), 255);
}

// A palette picture has no separate alpha form, so it becomes RGB with alpha; pixels matching the
// colour key get alpha 0, and the key is then dropped.
void TPNGObject::createAlpha()
{
    if (isEmpty() || hasAlpha(m_colorType))
        return;
    if (m_colorType == ctPalette) {
        convertToRGBAlpha();
        return;
    }
    const size_t count = size_t(m_width) * size_t(m_height);
    m_alpha.assign(count, 255);
    if (m_hasTransparentColor)
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (qAlpha(pixel(x, y)) == 0)
                    m_alpha[size_t(y) * size_t(m_width) + size_t(x)] = 0;
    m_colorType = m_colorType == ctGrey ? ctGreyAlpha : ctRGBAlpha;
    m_hasTransparentColor = false;
    m_transparentColor = 0;
}

// Reads each pixel through pixel(), so palette, alpha plane and colour key all end in the new
// alpha plane; the palette is cleared.
void TPNGObject::convertToRGBAlpha()
{
    if (isEmpty() || m_colorType == ctRGBAlpha)
        return;
    const size_t count = size_t(m_width) * size_t(m_height);
    std::vector<uint8_t> samples(count * 3);
    std::vector<uint8_t> alpha(count);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            const QRgb color = pixel(x, y);
            const size_t i = size_t(y) * size_t(m_width) + size_t(x);
            samples[i * 3] = uint8_t(qRed(color));
            samples[i * 3 + 1] = uint8_t(qGreen(color));
            samples[i * 3 + 2] = uint8_t(qBlue(color));
            alpha[i] = uint8_t(qAlpha(color));
        }
    m_samples = std::move(samples);
    m_alpha = std::move(alpha);
    m_colorType = ctRGBAlpha;
    m_palette.clear();
    m_hasTransparentColor = false;
    m_transparentColor = 0;
}

// A picture past the size limits leaves the object empty; the alpha plane exists only when the
// image has an alpha channel.
void TPNGObject::assign(const QImage &image)
{
    *this = TPNGObject();
    if (image.isNull())
        return;
    const bool alpha = image.hasAlphaChannel();
    create(alpha ? ctRGBAlpha : ctRGB, image.width(), image.height());
    if (isEmpty())
        return;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < m_height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uint8_t *out = scanline(y);
        uint8_t *outAlpha = alphaScanline(y);
        for (int x = 0; x < m_width; ++x) {
            out[x * 3] = uint8_t(qRed(line[x]));
            out[x * 3 + 1] = uint8_t(qGreen(line[x]));
            out[x * 3 + 2] = uint8_t(qBlue(line[x]));
            if (outAlpha)
                outAlpha[x] = uint8_t(qAlpha(line[x]));
        }
    }
}

// Each pixel goes through pixel(), so a colour key shows as alpha 0.
QImage TPNGObject::toImage() const
{
    if (isEmpty())
        return {};
    QImage image(m_width, m_height, QImage::Format_ARGB32);
    for (int y = 0; y < m_height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < m_width; ++x)
            line[x] = pixel(x, y);
    }
    return image;
}

// The picture is scaled to fill rect.
void TPNGObject::draw(QPainter &painter, const QRect &rect) const
{
    if (!isEmpty())
        painter.drawImage(rect, toImage());
}

// Bit depth and interlacing take no part in the comparison.
bool TPNGObject::operator==(const TPNGObject &other) const
{
    return m_width == other.m_width && m_height == other.m_height && m_colorType == other.m_colorType &&
           m_hasTransparentColor == other.m_hasTransparentColor && m_transparentColor == other.m_transparentColor &&
           m_samples == other.m_samples && m_alpha == other.m_alpha && m_palette == other.m_palette;
}
