/*
 * Holds a GIF as a list of frames over shared records: TWkGIFImage keeps the screen size, the
 * global colour table, the comment, looping and the version, and owns TWkGIFFrame objects that
 * each keep stored image data, a colour table, extensions and a lazily decoded bitmap. Reading
 * walks the blocks through the Reader (header, extensions, image descriptors) and stores each
 * frame's compressed data as it is; Bitmap() decodes it through Wk::gifDecode the first time it is
 * asked for, and ReadGIF can decode the first frame at once. Writing encodes frames that only have
 * a bitmap, refreshes each frame's graphic control extension from its fields, and writes the
 * blocks back, with a 4-byte length in front for form data and the clipboard. Frames relay
 * decoding and encoding progress through their owner's OnProgress, and image-wide changes emit
 * OnChange.
 */
#include "imageformats/wkgifimage.h"

#include "imageformats/wkani.h"
#include "imageformats/wkbytes.h"
#include "imageformats/wkgifcodec.h"
#include "imageformats/wkkitutils.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QtEndian>

#include <cstring>

namespace {
const QString unknownVersion = QStringLiteral("Unknown GIF version");
const QString wrongColors = QStringLiteral("Wrong number of colors; must be a power of 2");
const QString noData = QStringLiteral("No GIF Data to write");
const QString encodingError = QStringLiteral("GIF image encoding error");
const QString noResize = QStringLiteral("Cannot change the Size of a GIF image");

// Application identifiers whose first sub-block carries a loop count; writing only ever uses the
// first.
const char *const loopIds[2] = {"NETSCAPE2.0", "ANIMEXTS1.0"};

// A frame is decoded into one byte a pixel and drawn through a 32-bit copy:
// a few bytes of a file may claim 65535 x 65535, so what a frame may hold
// is bounded before anything is allocated for it.
// Every frame of an animation may end up decoded at once, so the frames of
// one file are bounded together too.
constexpr qint64 MaxFramePixels = qint64(16) * 1024 * 1024;
// Four frames at the single-frame limit reach it.
constexpr qint64 MaxImagePixels = qint64(64) * 1024 * 1024;
// Both the general limits of Wk::sizeAcceptable and the pixel bound; 4096 × 4096 is exactly the 16
// Mi pixels allowed.
bool frameSizeAcceptable(int width, int height)
{
    return Wk::sizeAcceptable(width, height) && qint64(width) * height <= MaxFramePixels;
}

// Only exact powers of two from 2 to 256 give a bit count; 3, 1 or 512 throw.
int colorsToBits(int count)
{
    for (int bits = 1; bits <= 8; ++bits)
        if (count == 1 << bits)
            return bits;
    throw EInvalidGraphicOperation(wrongColors);
}

// Smallest bit count of 1 to 8 whose table holds count colours: 5 gives 3, 0 or 1 give 1, anything
// past 256 gives 8.
int bitsFor(int count)
{
    int n = 1;
    while (n < 8 && (1 << n) < count)
        ++n;
    return n;
}

// A cursor over the bytes being read; reads past the end give zeros and
// leave ok false, so damage is seen without reading outside the data.
struct Cursor
{
    // Referenced, not owned: the data must outlive the cursor.
    const QByteArray &data;
    qsizetype at = 0;
    bool atEnd() const { return at >= data.size(); }
    qsizetype left() const { return qMax<qsizetype>(0, data.size() - at); }
    // Reports running out only to callers that pass ok; word and take read past the end without
    // telling.
    quint8 byte(bool *ok = nullptr)
    {
        if (at >= data.size()) {
            if (ok)
                *ok = false;
            return 0;
        }
        return quint8(data[at++]);
    }
    quint16 word()
    {
        const quint8 lo = byte(), hi = byte();
        return quint16(lo | hi << 8);
    }
    // Advances by n even when fewer bytes are left, so at may pass the end; atEnd and left treat
    // that as the end.
    QByteArray take(qsizetype n)
    {
        const QByteArray out = data.mid(at, qMin(n, left()));
        at += n;
        return out;
    }
    // The next byte that is not zero; 0 when the data ends.
    quint8 nextNonZero()
    {
        while (at < data.size()) {
            const quint8 b = quint8(data[at++]);
            if (b != 0)
                return b;
        }
        return 0;
    }
};

// Reads count RGB triples; entries past the end of the data read as black.
void readTable(Cursor &in, TGIFColorTableRec &table, int count)
{
    table.Count = count;
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            table.Colors[i][c] = in.byte();
}

// Sub-blocks until a zero length or the end of the data.
QList<QByteArray> readSubBlocks(Cursor &in)
{
    QList<QByteArray> blocks;
    while (!in.atEnd()) {
        // A length past the end takes what is left and ends the loop.
        const int length = in.byte();
        if (length == 0)
            break;
        blocks.append(in.take(length));
    }
    return blocks;
}

// The bytes of a block that starts with their 32-bit little-endian length
// (form data, the clipboard's form).
QByteArray lengthPrefixed(const QByteArray &block)
{
    // Rejects blocks too short for the length or whose length runs past their end; bytes after the
    // stated length are ignored, e.g. a 12-byte block stating 6 gives its bytes 4 to 9.
    if (block.size() < 4)
        throw EReadError();
    const quint32 length = WkBytes::u32(block, 0);
    if (qint64(length) > block.size() - 4)
        throw EReadError();
    return block.mid(4, length);
}

// Whether image data (code size byte, sub-blocks) ends with its
// zero-length block.
bool subBlocksTerminated(const QByteArray &imageData)
{
    // Skips the code size byte; true only when the zero-length block is the very last byte, so
    // data cut inside a block, or with bytes after its terminator, gives false.
    qsizetype at = 1;
    while (at < imageData.size()) {
        const int length = quint8(imageData[at]);
        if (length == 0)
            return at + 1 == imageData.size();
        at += 1 + length;
    }
    return false;
}

void writeSubBlocks(QByteArray &out, const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        // One sub-block per line, cut to its first 255 bytes; empty lines are skipped, since a
        // zero length would end the blocks early.
        const qsizetype n = qMin<qsizetype>(line.size(), 255);
        if (n == 0)
            continue;
        out.append(char(n));
        out.append(line.left(n));
    }
    out.append('\0');
}

TExtension readExtension(Cursor &in)
{
    TExtension ext;
    // Graphic control: a 6-byte record (block size, packed fields, delay, transparent index,
    // terminator); comment: sub-blocks only; plain text and application: a fixed header, then
    // sub-blocks. Any other label throws, naming it in two hex digits.
    const quint8 label = in.byte();
    switch (label) {
    case 0xF9:
        ext.FKind = TExtension::ekGraphicControl;
        ext.FRecord = in.take(6);
        break;
    case 0xFE:
        ext.FKind = TExtension::ekComment;
        ext.FData = readSubBlocks(in);
        break;
    case 0x01:
        ext.FKind = TExtension::ekPlainText;
        ext.FRecord = in.take(13);
        ext.FData = readSubBlocks(in);
        break;
    case 0xFF:
        ext.FKind = TExtension::ekApplication;
        ext.FRecord = in.take(12);
        ext.FData = readSubBlocks(in);
        break;
    default:
        throw EInvalidGraphicOperation(QStringLiteral("Unrecognized extension block: %1")
                                           .arg(QString::number(label, 16).toUpper().rightJustified(2, u'0')));
    }
    // A record cut short is padded, so its fields read as zeros.
    const int fixed = ext.FKind == TExtension::ekGraphicControl ? 6
                      : ext.FKind == TExtension::ekPlainText    ? 13
                      : ext.FKind == TExtension::ekApplication  ? 12
                                                                : 0;
    if (ext.FRecord.size() < fixed)
        ext.FRecord.append(QByteArray(fixed - ext.FRecord.size(), '\0'));
    return ext;
}

bool isLoopExtension(const TExtension &ext, quint16 &count)
{
    // Needs an application extension with at least one sub-block.
    if (ext.FKind != TExtension::ekApplication || !ext.FData || ext.FData->isEmpty())
        return false;
    // Record byte 0 is the identifier's length; at most 11 bytes of identifier are compared.
    const int compared = qMin<int>(quint8(ext.FRecord[0]), 11);
    bool known = false;
    for (const char *id : loopIds)
        if (ext.FRecord.mid(1, compared) == QByteArray(id, compared))
            known = true;
    const QByteArray &first = ext.FData->first();
    // The loop sub-block is 1 followed by a little-endian count, e.g. 1, 0xE8, 0x03 gives 1000;
    // counts past 30000 are capped.
    if (!known || first.size() < 3 || first[0] != 1)
        return false;
    count = quint16(qMin(30000, quint8(first[1]) | quint8(first[2]) << 8));
    return true;
}
} // namespace

bool TGIFColorTableRec::operator==(const TGIFColorTableRec &other) const
{
    // Entries past Count are not compared.
    if (Count != other.Count)
        return false;
    for (int i = 0; i < Count; ++i)
        if (Colors[i] != other.Colors[i])
            return false;
    return true;
}

// --- Frames -------------------------------------------------------------------

TWkGIFFrame::TWkGIFFrame(TWkGIFImage *owner) : FOwner(owner)
{
    // The owner may be null, and then no progress is relayed and no screen size is updated.
    NewImage();
}

void TWkGIFFrame::NewImage()
{
    // A new item instead of clearing the old one, since Assign lets frames share items.
    FImage = std::make_shared<TGIFItem>();
    FGrayscale = FCorrupted = FInterlaced = false;
    FTransparentColor.reset();
    FOrigin = QPoint(0, 0);
    FAnimateInterval = 0;
    FDisposal = fdNone;
    FLocalColors = false;
    m_decoded = false;
}

void TWkGIFFrame::NewBitmap()
{
    // Clearing m_decoded lets the next Bitmap() decode the stored data again.
    m_bitmap.clear();
    m_decoded = false;
}

const TWkBitmap &TWkGIFFrame::Bitmap()
{
    // Decoded at most once: m_decoded also marks a decode that gave no bitmap, so it is not tried
    // again.
    if (!m_bitmap.isEmpty() || m_decoded)
        return m_bitmap;
    NewBitmap();
    if (!FImage->FImageData)
        return m_bitmap;
    const int itemBits = FImage->FBitsPerPixel;
    int bits;
    // The bitmap depth for the item's bits: 1 stays 1, 2 to 4 give 4, 5 to 8 give 8, and any other
    // count throws. E.g. 3 bits give a 16-entry bitmap whose entries 8 to 15 are grey.
    if (itemBits == 1)
        bits = 1;
    else if (itemBits >= 2 && itemBits <= 4)
        bits = 4;
    else if (itemBits >= 5 && itemBits <= 8)
        bits = 8;
    else
        throw EInvalidGraphicOperation(wrongColors);
    const int width = FImage->FSize.width(), height = FImage->FSize.height();
    if (width <= 0 || height <= 0) {
        // Nothing to show, on an empty screen too.
        m_decoded = true;
        return m_bitmap;
    }
    // Bounded before gifDecode allocates width × height bytes.
    if (!frameSizeAcceptable(width, height))
        throw EInvalidGraphic(QStringLiteral("Image GIF trop grande : %1 x %2").arg(width).arg(height));
    std::vector<uchar> pixels;
    TWkGIFImage *owner = FOwner;
    // The owner, when there is one, relays the decoder's progress; damage only marks the frame
    // corrupted, and the bitmap still shows what was decoded.
    const bool whole = Wk::gifDecode(*FImage->FImageData, width, height, FInterlaced, pixels, [owner](int percent) {
        if (owner)
            emit owner->OnProgress(owner, percent);
    });
    if (!whole)
        FCorrupted = true;
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Indexes the item's table does not hold show as mid grey.
    for (int i = 0; i < (1 << bits); ++i)
        table.append(i < FImage->FColorTable.Count ? FImage->FColorTable.color(i) : qRgb(0x80, 0x80, 0x80));
    image.setColorTable(table);
    // Code sizes larger than the table let the data name entries the
    // bitmap cannot hold: they show as its last entry.
    const uchar limit = uchar((1 << bits) - 1);
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        const uchar *src = pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
            line[x] = qMin(src[x], limit);
    }
    m_bitmap.setImage(image, Wk::formatOfBits(bits));
    m_decoded = true;
    return m_bitmap;
}

int TWkGIFFrame::Width()
{
    // 0 with nothing to show; otherwise this decodes the frame when it is not decoded yet, and can
    // throw as Bitmap() does.
    if (m_bitmap.isEmpty() && !FImage->FImageData)
        return 0;
    return Bitmap().width();
}

int TWkGIFFrame::Height()
{
    if (m_bitmap.isEmpty() && !FImage->FImageData)
        return 0;
    return Bitmap().height();
}

void TWkGIFFrame::Draw(QPainter &canvas, const QRect &rect, bool transparent)
{
    const TWkBitmap &bitmap = Bitmap();
    if (bitmap.isEmpty())
        return;
    // With a transparent colour, pixels whose RGB equals it, whatever the alpha byte, get white in
    // the mask and the rest black; the RGB image and the mask go to Wk::transparentStretchBlt.
    if (transparent && FTransparentColor) {
        const QImage rgb = bitmap.image().convertToFormat(QImage::Format_RGB32);
        QImage mask(rgb.size(), QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const QRgb *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
            QRgb *m = reinterpret_cast<QRgb *>(mask.scanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                m[x] = (in[x] & 0xFFFFFF) == (*FTransparentColor & 0xFFFFFF) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        Wk::transparentStretchBlt(canvas, rect, rgb, rgb.rect(), mask);
    } else {
        canvas.drawImage(rect, bitmap.image());
    }
}

QList<QByteArray> TWkGIFFrame::Comment() const
{
    // The last comment extension wins; one with no lines gives an empty list.
    for (auto it = FExtensions.rbegin(); it != FExtensions.rend(); ++it)
        if (it->FKind == TExtension::ekComment)
            return it->FData ? *it->FData : QList<QByteArray>();
    return {};
}

void TWkGIFFrame::setComment(const QList<QByteArray> &lines)
{
    // Replaces the lines of the last comment extension, or adds one; an empty list is kept until
    // UpdateExtensions drops it.
    for (auto it = FExtensions.rbegin(); it != FExtensions.rend(); ++it)
        if (it->FKind == TExtension::ekComment) {
            it->FData = lines;
            return;
        }
    TExtension ext;
    ext.FKind = TExtension::ekComment;
    ext.FData = lines;
    FExtensions.push_back(ext);
}

void TWkGIFFrame::EncodeBitmap()
{
    // Encodes from the bitmap only; a frame with no bitmap throws.
    if (m_bitmap.isEmpty())
        throw EInvalidGraphicOperation(noData);
    QByteArray file;
    const int own = Wk::bitsOf(m_bitmap.pixelFormat());
    // The bitmap goes through its BMP form: 1, 4 and 8 bits are saved as they are, other depths
    // are first mapped to 8 bits (grey when FGrayscale), or saved as they are when that mapping
    // gives nothing.
    if (own == 1 || own == 4 || own == 8) {
        file = m_bitmap.SaveToStream();
    } else {
        file = BitmapToMemoryStream(m_bitmap, TPixelFormat::pf8bit, FGrayscale ? cmGray : DefaultColorMapping);
        if (file.isEmpty())
            file = m_bitmap.SaveToStream();
    }
    const TWkBitmap indexed = Wk::readBmp(file);
    // The bit count field of the BMP file, 28 bytes in: the 14-byte file header, then 14 bytes
    // into the info header; only 1, 4 and 8 bits go on.
    const int bits = qFromLittleEndian<quint16>(file.constData() + 28);
    if (bits != 1 && bits != 4 && bits != 8)
        throw EInvalidGraphicOperation(encodingError);
    const int width = indexed.width(), height = indexed.height();
    if (width > 0xFFFF || height > 0xFFFF)
        throw EInvalidGraphicOperation(encodingError);
    // The file's own colour table; entries it does not hold are black.
    const QImage image = indexed.image();
    if (image.format() != QImage::Format_Indexed8)
        throw EInvalidGraphicOperation(encodingError);
    const QList<QRgb> colours = image.colorTable();
    TGIFColorTableRec table;
    // As many entries as the bit depth allows: 4 bits give 16.
    table.Count = qMin(256, 1 << bits);
    for (int i = 0; i < table.Count && i < colours.size(); ++i)
        table.Colors[i] = {quint8(qRed(colours[i])), quint8(qGreen(colours[i])), quint8(qBlue(colours[i]))};
    std::vector<uchar> pixels(std::size_t(width) * std::size_t(height));
    // One byte a pixel, copied row by row from the 8-bit image.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + std::size_t(y) * std::size_t(width), image.constScanLine(y), std::size_t(width));
    TWkGIFImage *owner = FOwner;
    const QByteArray data = Wk::gifEncode(pixels, width, height, bits, [owner](int percent) {
        if (owner)
            emit owner->OnProgress(owner, percent);
    });
    // Nothing in the frame changes before this point, so a failed encoding leaves it as it was.
    if (data.isEmpty())
        throw EInvalidGraphicOperation(encodingError);
    FImage->FColorTable = table;
    // gifEncode writes rows in display order, so an interlace flag read from a file is cleared.
    FInterlaced = false;
    FImage->FImageData = data;
    FImage->FBitsPerPixel = quint8(bitsFor(table.Count));
    if (owner) {
        // The first frame encoded into an image without a global table gives it its table; every
        // later one keeps a local table, even one equal to the global.
        TGIFData &global = *owner->m_image;
        if (global.FColorTable.Count == 0) {
            global.FColorTable = table;
            global.FBitsPerPixel = FImage->FBitsPerPixel;
            FLocalColors = false;
        } else {
            FLocalColors = true;
        }
    }
    FImage->FSize = QSize(width, height);
    if (owner) {
        // The screen grows to hold the frame at its origin and never shrinks here.
        owner->m_screenWidth = qMax(owner->m_screenWidth, width + FOrigin.x());
        owner->m_screenHeight = qMax(owner->m_screenHeight, height + FOrigin.y());
    }
}

void TWkGIFFrame::UpdateExtensions()
{
    // Only the last graphic control extension is kept up to date.
    TExtension *control = nullptr;
    for (auto it = FExtensions.rbegin(); it != FExtensions.rend(); ++it)
        if (it->FKind == TExtension::ekGraphicControl) {
            control = &*it;
            break;
        }
    // One is added only when there is a delay, a transparent colour or a disposal to record; its
    // first byte is the block size, 4.
    if (!control && (FAnimateInterval > 0 || FTransparentColor || FDisposal != fdNone)) {
        TExtension ext;
        ext.FKind = TExtension::ekGraphicControl;
        ext.FRecord = QByteArray("\x04\x00\x00\x00\x00\x00", 6);
        FExtensions.push_back(ext);
        control = &FExtensions.back();
    }
    if (control) {
        QByteArray &r = control->FRecord;
        // The interval is kept in milliseconds and written in hundredths of a second: 250 ms gives
        // 25, 5 ms gives 0.
        qToLittleEndian(quint16(FAnimateInterval / 10), r.data() + 2);
        int index = -1;
        // The transparent index is the first table entry with the key's RGB; when no entry has it,
        // the transparency flag is cleared.
        if (FTransparentColor)
            for (int i = 0; i < FImage->FColorTable.Count; ++i)
                if ((FImage->FColorTable.color(i) & 0xFFFFFF) == (*FTransparentColor & 0xFFFFFF)) {
                    index = i;
                    break;
                }
        quint8 packed = quint8(r[1]);
        if (index >= 0) {
            r[4] = char(index);
            packed |= 1;
        } else {
            packed &= ~1;
        }
        // Disposal goes in bits 2 to 4 of the packed fields, and the other bits are kept.
        packed = quint8((packed & ~0x1C) | (int(FDisposal) << 2 & 0x1C));
        r[1] = char(packed);
    }
    // Comment extensions without lines are dropped, going backwards so that erasing does not shift
    // entries not yet seen.
    for (auto i = qsizetype(FExtensions.size()) - 1; i >= 0; --i) {
        const TExtension &e = FExtensions[std::size_t(i)];
        if (e.FKind == TExtension::ekComment && (!e.FData || e.FData->isEmpty()))
            FExtensions.erase(FExtensions.begin() + i);
    }
    // Any extension needs version 89a.
    if (!FExtensions.empty() && FOwner)
        FOwner->m_version = fv89a;
}

void TWkGIFFrame::Assign(const TWkGIFFrame *source)
{
    if (source == this)
        return;
    if (!source) {
        NewImage();
        NewBitmap();
    } else {
        // The item is shared, not copied: both frames then point at the same stored data and
        // table.
        FImage = source->FImage;
        // Colours that were global to another image are kept local, since this owner's global
        // table may differ.
        FLocalColors = source->FOwner == FOwner ? source->FLocalColors : true;
        FOrigin = source->FOrigin;
        FInterlaced = source->FInterlaced;
        m_bitmap = source->m_bitmap;
        m_decoded = source->m_decoded;
        FTransparentColor = source->FTransparentColor;
        FAnimateInterval = source->FAnimateInterval;
        FDisposal = source->FDisposal;
        FGrayscale = source->FGrayscale;
        FCorrupted = source->FCorrupted;
        // Of the source's extensions only its comment is taken, and only when it has one; graphic
        // controls are rebuilt from the copied fields when written.
        const QList<QByteArray> comment = source->Comment();
        if (!comment.isEmpty())
            setComment(comment);
    }
    // Recomputed from every frame, since this frame's new size and origin can change it.
    if (FOwner)
        FOwner->UpdateScreenSize();
}

void TWkGIFFrame::Assign(const TWkGIFImage *source)
{
    if (!source || source->m_items.empty()) {
        Assign(static_cast<const TWkGIFFrame *>(nullptr));
        return;
    }
    // The source's current frame, or the first when it has none, clamped to its last.
    const int index = source->m_frameIndex < 0 ? 0 : source->m_frameIndex;
    Assign(source->m_items[std::size_t(qMin(index, source->Count() - 1))].get());
}

void TWkGIFFrame::Assign(const TWkBitmap &bitmap, std::optional<QRgb> transparentColor)
{
    if (bitmap.isEmpty()) {
        Assign(static_cast<const TWkGIFFrame *>(nullptr));
        return;
    }
    // Only the bitmap is kept: with no stored data, WriteGIF encodes it.
    NewImage();
    NewBitmap();
    m_bitmap = bitmap;
    FTransparentColor = transparentColor;
    if (FOwner)
        FOwner->UpdateScreenSize();
}

TWkBitmap TWkGIFFrame::toBitmap(std::optional<QRgb> *transparentColor)
{
    if (transparentColor)
        *transparentColor = FTransparentColor;
    return Bitmap();
}

// --- Image --------------------------------------------------------------------

TWkGIFImage::TWkGIFImage(QObject *parent) : TWkGraphic(parent)
{
    NewImage();
}

TWkGIFImage::~TWkGIFImage() = default;

QString TWkGIFImage::clipboardFormat()
{
    // The MIME format name the GIF data is stored under.
    return QStringLiteral("GIF Image");
}

void TWkGIFImage::NewImage()
{
    // A new shared record instead of clearing the old one, which images made by Assign may still
    // share.
    m_image = std::make_shared<TGIFData>();
    m_items.clear();
    m_frameIndex = -1;
    m_backgroundColor.reset();
    m_repeatCount = 1;
    m_looping = false;
    m_version = fvNone;
    m_screenWidth = m_screenHeight = 0;
}

TWkGIFFrame &TWkGIFImage::Frames(int index)
{
    // Out-of-range indexes throw, unlike in setFrameIndex, which ignores them.
    if (index < 0 || index >= Count())
        throw EListError(index);
    return *m_items[std::size_t(index)];
}

void TWkGIFImage::setFrameIndex(int value)
{
    // -1 means no current frame; values outside -1 to Count() - 1 are ignored.
    if (value >= -1 && value < Count())
        m_frameIndex = value;
}

int TWkGIFImage::ScreenWidth() const
{
    // 0 when the current frame shows nothing, whatever the stored screen size.
    return isEmpty() ? 0 : m_screenWidth;
}

int TWkGIFImage::ScreenHeight() const
{
    return isEmpty() ? 0 : m_screenHeight;
}

int TWkGIFImage::AddFrame(const TWkBitmap &bitmap)
{
    // The new frame becomes the current one; the first frame sets version 87a, a second one 89a.
    m_items.push_back(std::make_unique<TWkGIFFrame>(this));
    m_frameIndex = Count() - 1;
    m_items.back()->Assign(bitmap);
    if (m_version == fvNone)
        m_version = fv87a;
    if (Count() > 1)
        m_version = fv89a;
    return m_frameIndex;
}

const TWkBitmap &TWkGIFImage::GetBitmap()
{
    // An empty list gets an empty frame so that a reference can be returned; an out-of-range index
    // falls back to the first frame.
    if (m_items.empty()) {
        m_frameIndex = 0;
        m_items.push_back(std::make_unique<TWkGIFFrame>(this));
        return m_items.back()->Bitmap();
    }
    const int index = m_frameIndex >= 0 && m_frameIndex < Count() ? m_frameIndex : 0;
    return m_items[std::size_t(index)]->Bitmap();
}

bool TWkGIFImage::GetTransparent()
{
    // True only with m_transparent set and some frame holding a transparent colour.
    if (!m_transparent)
        return false;
    for (const auto &f : m_items)
        if (f->FTransparentColor)
            return true;
    return false;
}

bool TWkGIFImage::Equals(const TWkGIFImage *other) const
{
    // Identity of the shared record, not a pixel comparison: true between images that share it
    // through Assign.
    return other && other->m_image == m_image;
}

void TWkGIFImage::UpdateScreenSize()
{
    // A frame not decoded yet will have its stored size: the frames are
    // not decoded only to be measured.
    int w = 0, h = 0;
    for (const auto &f : m_items) {
        // A 10 × 20 frame at (5, 0) needs at least 15 × 20; a frame with neither bitmap nor data
        // adds only its origin.
        const QSize size = f->hasBitmap() ? f->m_bitmap.size() : f->FImage->FImageData ? f->FImage->FSize : QSize(0, 0);
        w = qMax(w, size.width() + f->FOrigin.x());
        h = qMax(h, size.height() + f->FOrigin.y());
    }
    m_screenWidth = w;
    m_screenHeight = h;
}

bool TWkGIFImage::isEmpty() const
{
    if (m_items.empty())
        return true;
    // Looks at the current frame only, the first when there is none; it counts as empty without a
    // bitmap and with no or empty data.
    const TWkGIFFrame &f = *m_items[std::size_t(qMax(m_frameIndex, 0))];
    if (f.hasBitmap())
        return false;
    return !f.FImage->FImageData || f.FImage->FImageData->isEmpty();
}

int TWkGIFImage::width() const
{
    // With no current frame, 0; otherwise the frame's size, decoding it if needed.
    if (isEmpty() || m_frameIndex < 0 || m_frameIndex >= Count())
        return 0;
    return m_items[std::size_t(m_frameIndex)]->Width();
}

int TWkGIFImage::height() const
{
    if (isEmpty() || m_frameIndex < 0 || m_frameIndex >= Count())
        return 0;
    return m_items[std::size_t(m_frameIndex)]->Height();
}

void TWkGIFImage::setWidth(int)
{
    throw EInvalidGraphicOperation(noResize);
}

void TWkGIFImage::setHeight(int)
{
    throw EInvalidGraphicOperation(noResize);
}

void TWkGIFImage::Draw(QPainter &canvas, const QRect &rect)
{
    // Only the current frame is drawn; with index -1 nothing is drawn.
    if (m_frameIndex >= 0 && m_frameIndex < Count())
        m_items[std::size_t(m_frameIndex)]->Draw(canvas, rect, GetTransparent());
}

void TWkGIFImage::Assign(const TWkGIFImage *source)
{
    if (source == this)
        return;
    if (!source) {
        NewImage();
        emit OnChange(this);
        return;
    }
    // The global record is shared, not copied.
    m_image = source->m_image;
    m_version = source->m_version;
    m_backgroundColor = source->m_backgroundColor;
    m_repeatCount = source->m_repeatCount;
    m_looping = source->m_looping;
    m_items.clear();
    for (const auto &f : source->m_items) {
        auto frame = std::make_unique<TWkGIFFrame>(this);
        // Each frame shares the source frame's item but belongs to this image; its colour flag is
        // restored after Assign, which marks it local because the owners differ, since the global
        // table is shared too.
        frame->Assign(f.get());
        frame->FLocalColors = f->FLocalColors;
        m_items.push_back(std::move(frame));
    }
    // Set after the frames, whose Assign recomputes the screen from them.
    m_screenWidth = source->m_screenWidth;
    m_screenHeight = source->m_screenHeight;
    m_frameIndex = source->m_frameIndex;
    emit OnChange(this);
}

void TWkGIFImage::Assign(const TWkGIFFrame *source)
{
    NewImage();
    if (source && source->FOwner) {
        // The source image's screen-level fields and global table come along, so a frame using the
        // global table keeps its colours.
        const TGIFData &from = *source->FOwner->m_image;
        m_image->FAspectRatio = from.FAspectRatio;
        m_image->FBitsPerPixel = from.FBitsPerPixel;
        m_image->FColorResBits = from.FColorResBits;
        m_image->FColorTable = from.FColorTable;
    }
    m_items.push_back(std::make_unique<TWkGIFFrame>(this));
    m_frameIndex = Count() - 1;
    m_items.back()->Assign(source);
    if (m_version == fvNone)
        m_version = fv87a;
    emit OnChange(this);
}

void TWkGIFImage::Assign(const TWkBitmap &bitmap)
{
    NewImage();
    // One frame holding the bitmap, with version 87a.
    AddFrame(bitmap);
    emit OnChange(this);
}

void TWkGIFImage::Assign(TWkAni *source)
{
    NewImage();
    if (source) {
        // The palette's base colour stands as the background.
        m_backgroundColor = QGuiApplication::palette().color(QPalette::Base).rgb();
        for (int i = 0; i < source->StepCount(); ++i) {
            const auto icon = source->Icons(i);
            TWkBitmap bitmap;
            std::optional<QRgb> transparent;
            // A step without an icon becomes an empty frame.
            if (icon && !icon->isEmpty()) {
                // Icons have an alpha channel; the frame keys out a colour
                // no icon pixel has, where the icon is transparent.
                const QRgb key = qRgb(255, 0, 255);
                QImage image(icon->image().size(), QImage::Format_RGB32);
                image.fill(key);
                QPainter(&image).drawImage(0, 0, icon->image());
                bitmap.setImage(image, TPixelFormat::pf24bit);
                transparent = key;
            }
            m_items.push_back(std::make_unique<TWkGIFFrame>(this));
            TWkGIFFrame &frame = *m_items.back();
            frame.Assign(bitmap, transparent);
            quint32 rate = 0;
            // A step whose sequence entry names no frame keeps rate 0.
            try {
                if (const TWkIconFrame *step = source->Steps(i))
                    rate = step->JiffRate;
            } catch (const EListError &) {
            }
            // Rates count sixtieths of a second: 6 gives 100 ms, 9 gives 150; 0 becomes 100 ms,
            // and anything past 65535 ms is capped.
            const qint64 ms = qint64(rate) * 100 / 6;
            frame.FAnimateInterval = quint16(ms == 0 ? 100 : qMin<qint64>(ms, 0xFFFF));
        }
        if (!m_items.empty())
            m_frameIndex = 0;
        m_version = Count() > 1 ? fv89a : fv87a;
    }
    emit OnChange(this);
}

void TWkGIFImage::LoadFromStream(const QByteArray &bytes)
{
    // The whole stream is read and the first frame decoded at once.
    ReadGIF(bytes, bytes.size(), true);
}

void TWkGIFImage::ReadData(const QByteArray &bytes)
{
    // Form data: the file behind a 32-bit length.
    const QByteArray file = lengthPrefixed(bytes);
    ReadGIF(file, file.size(), true);
}

// The reading of one file, one function a block kind; the image is filled as
// the blocks come.
struct TWkGIFImage::Reader
{
    TWkGIFImage &image;
    const QByteArray &data;
    Cursor in{data};
    // Pixels of all frames read so far, checked against MaxImagePixels before any frame is
    // decoded.
    qint64 framePixels = 0;

    void header();
    // The byte that introduces the next block; 0 for damage, ';' at the end.
    quint8 nextBlock(bool afterImage);
    void extensions(quint8 &b, std::vector<TExtension> &collected);
    void frame(std::vector<TExtension> collected);
    static void graphicControls(TWkGIFFrame &frame);
    void comment(const std::vector<TExtension> &collected);
};

void TWkGIFImage::Reader::header()
{
    // The six-byte signature must be GIF87a or GIF89a.
    const QByteArray signature = in.take(6);
    if (signature.left(3) != "GIF")
        throw EInvalidGraphicOperation(unknownVersion);
    const QByteArray version = signature.mid(3);
    if (version == "87a")
        image.m_version = fv87a;
    else if (version == "89a")
        image.m_version = fv89a;
    else
        throw EInvalidGraphicOperation(unknownVersion);

    TGIFData &global = *image.m_image;
    // Logical screen descriptor: width, height, packed fields, background index, aspect ratio; a
    // short header reads as zeros.
    image.m_screenWidth = in.word();
    image.m_screenHeight = in.word();
    const quint8 packed = in.byte();
    const quint8 background = in.byte();
    global.FAspectRatio = in.byte();
    // Packed 0xF7 gives a global table of 2^(7+1) = 256 entries and 8 bits of colour resolution.
    global.FBitsPerPixel = quint8((packed & 7) + 1);
    global.FColorResBits = quint8(((packed & 0x70) >> 4) + 1);
    if (packed & 0x80) {
        readTable(in, global.FColorTable, 1 << global.FBitsPerPixel);
        // The background colour is set only when its index lies in the table.
        if (background < global.FColorTable.Count)
            image.m_backgroundColor = global.FColorTable.color(background);
    }
}

quint8 TWkGIFImage::Reader::nextBlock(bool afterImage)
{
    // Zero bytes between blocks are skipped, and the end of the data reads as the trailer.
    quint8 b = in.atEnd() ? quint8(';') : in.nextNonZero();
    // After image data, anything but an extension, an image or the trailer gives 0, which stops
    // the reading; between extensions, running out also counts as the trailer.
    if (afterImage) {
        if (b != '!' && b != ',' && b != ';')
            b = 0;
    } else if (b == 0) {
        b = ';';
    }
    return b;
}

void TWkGIFImage::Reader::extensions(quint8 &b, std::vector<TExtension> &collected)
{
    // A plain text extension discards what was collected before it, since a graphic control before
    // it belongs to the text; loop extensions set the image's looping and are not kept; the rest
    // wait for the next image.
    while (b == '!') {
        TExtension ext = readExtension(in);
        if (ext.FKind == TExtension::ekPlainText) {
            collected.clear();
        } else if (ext.FKind == TExtension::ekApplication) {
            quint16 count = 0;
            if (isLoopExtension(ext, count)) {
                image.m_looping = true;
                image.m_repeatCount = count;
            }
        } else {
            collected.push_back(std::move(ext));
        }
        b = nextBlock(false);
    }
}

void TWkGIFImage::Reader::frame(std::vector<TExtension> collected)
{
    const TGIFData &global = *image.m_image;
    // The frame joins the image only at the end, so an exception on the way leaves it out.
    auto frame = std::make_unique<TWkGIFFrame>(&image);
    TGIFItem &item = *frame->FImage;
    // Bits start from the global table's size and give way to a local table's.
    if (global.FColorTable.Count > 0)
        item.FBitsPerPixel = quint8(colorsToBits(global.FColorTable.Count));
    frame->FExtensions = std::move(collected);
    // Image descriptor.
    const int left = in.word(), top = in.word();
    // Origin and size, then the packed byte: bit 6 marks interlacing, bit 7 a local table of
    // 2^(low 3 bits + 1) entries.
    int width = in.word(), height = in.word();
    const quint8 descriptor = in.byte();
    frame->FInterlaced = descriptor & 0x40;
    if (descriptor & 0x80) {
        item.FBitsPerPixel = quint8((descriptor & 7) + 1);
        frame->FLocalColors = true;
        readTable(in, item.FColorTable, 1 << item.FBitsPerPixel);
    } else {
        frame->FLocalColors = false;
        item.FColorTable = TGIFColorTableRec();
    }
    // Image data, stored as it is; a block longer than what is
    // left marks the frame damaged.
    bool ok = true;
    // The data must hold at least its code size byte.
    const quint8 codeSize = in.byte(&ok);
    if (!ok)
        throw EReadError();
    QByteArray imageData(1, char(codeSize));
    while (!in.atEnd()) {
        const int length = in.byte();
        if (length == 0) {
            imageData.append('\0');
            break;
        }
        if (length > in.left()) {
            frame->FCorrupted = true;
            // Nothing more of the file is read; data that ends with no terminator is stored
            // without one, and WriteGIF adds it.
            in.at = data.size();
            break;
        }
        imageData.append(char(length));
        imageData.append(in.take(length));
    }
    item.FImageData = imageData;
    // A zero size takes the screen's, e.g. a 0 × 0 descriptor on a 320 × 200 screen becomes 320 ×
    // 200.
    if (height == 0)
        height = image.m_screenHeight;
    if (width == 0)
        width = image.m_screenWidth;
    frame->FOrigin = QPoint(left, top);
    item.FSize = QSize(width, height);
    // The running total throws before any frame of the file is decoded.
    framePixels += qint64(width) * height;
    if (framePixels > MaxImagePixels)
        throw EInvalidGraphic(QStringLiteral("Image GIF trop grande : ses images dépassent %1 millions de pixels")
                                  .arg(MaxImagePixels / (1024 * 1024)));
    item.FPackedFields = descriptor;
    // Without a local table the frame's item carries a copy of the global one.
    if (!(descriptor & 0x80))
        item.FColorTable = global.FColorTable;
    graphicControls(*frame);
    image.m_items.push_back(std::move(frame));
}

void TWkGIFImage::Reader::graphicControls(TWkGIFFrame &frame)
{
    TGIFItem &item = *frame.FImage;
    // The graphic control extensions, in order.
    frame.FAnimateInterval = 0;
    for (const TExtension &ext : frame.FExtensions) {
        if (ext.FKind != TExtension::ekGraphicControl)
            continue;
        // Records were padded to 6 bytes when read, so these offsets exist.
        const quint8 flags = quint8(ext.FRecord[1]);
        const int delay = quint8(ext.FRecord[2]) | quint8(ext.FRecord[3]) << 8;
        frame.FAnimateInterval = quint16(qMin(0xFFFF, qMax(delay * 10, int(frame.FAnimateInterval))));
        // Methods 4 to 7 are undefined: such a frame is left as it is.
        const int method = (flags & 0x1C) >> 2;
        frame.FDisposal = method <= fdToPrevious ? TFrameDisposal(method) : fdNone;
        const int index = quint8(ext.FRecord[4]);
        if (!(flags & 1)) {
            frame.FTransparentColor.reset();
            continue;
        }
        if (index >= item.FColorTable.Count)
            continue;
        // Another entry of the transparent colour would vanish too: the
        // transparent entry's blue moves until no other entry has its colour.
        auto &key = item.FColorTable.Colors[index];
        const auto shared = [&] {
            for (int i = 0; i < item.FColorTable.Count; ++i)
                if (i != index && item.FColorTable.Colors[i] == key)
                    return true;
            return false;
        };
        int step = -1;
        // Blue first goes down, turns up at 0 and down again at 255; with at most 255 other
        // entries some blue value is free, so the sweep ends. E.g. a key of (10, 20, 30) another
        // entry shares becomes (10, 20, 29). This changes the item's table, which other frames may
        // share.
        while (shared()) {
            if (key[2] == 0)
                step = 1;
            else if (key[2] == 255)
                step = -1;
            key[2] = quint8(key[2] + step);
        }
        frame.FTransparentColor = item.FColorTable.color(index);
    }
}

void TWkGIFImage::Reader::comment(const std::vector<TExtension> &collected)
{
    // Comment extensions are joined in order into the image's comment, each comment parted from
    // the one before by an extra line holding CR LF CR LF.
    QList<QByteArray> &comment = image.m_image->FComment;
    for (const TExtension &ext : collected) {
        if (ext.FKind != TExtension::ekComment || !ext.FData)
            continue;
        if (!comment.isEmpty())
            comment.append(QByteArray("\r\n\r\n"));
        comment.append(*ext.FData);
    }
}

void TWkGIFImage::ReadGIF(const QByteArray &source, qint64 size, bool decodeFirst)
{
    NewImage();
    // A size past the data throws; 0 or less reads all of it.
    if (size > 0 && size > source.size())
        throw EReadError();
    const QByteArray data = size > 0 ? source.left(size) : source;
    Reader reader{*this, data};
    reader.header();
    quint8 b = reader.in.nextNonZero();
    // Each turn reads extensions, then either an image, which takes them, or a comment when no
    // image follows and the image has none yet; any other block throws. A 0 from nextBlock ends
    // the reading quietly.
    while (b != 0 && b != ';' && !reader.in.atEnd()) {
        std::vector<TExtension> collected;
        reader.extensions(b, collected);
        if (b == ',') {
            reader.frame(std::move(collected));
            b = reader.nextBlock(true);
        } else if (m_image->FComment.isEmpty() && !collected.empty()) {
            reader.comment(collected);
        } else if (b != 0 && b != ';') {
            throw EReadError();
        }
    }
    if (!m_items.empty()) {
        m_frameIndex = 0;
        // When the first frame fails to decode it is removed and the error passed on; OnChange is
        // not sent.
        if (decodeFirst) {
            try {
                m_items.front()->Bitmap();
            } catch (...) {
                m_items.erase(m_items.begin());
                m_frameIndex = -1;
                throw;
            }
        }
    }
    emit OnChange(this);
}

QByteArray TWkGIFImage::SaveToStream()
{
    return WriteGIF(false);
}

QByteArray TWkGIFImage::WriteData()
{
    return WriteGIF(true);
}

QByteArray TWkGIFImage::WriteGIF(bool withLength)
{
    // Frames holding only a bitmap are encoded first, which can throw, and each frame's graphic
    // control is refreshed from its fields.
    if (m_items.empty())
        throw EInvalidGraphicOperation(noData);
    for (auto &f : m_items) {
        if (!f->FImage->FImageData || f->FImage->FImageData->isEmpty())
            f->EncodeBitmap();
        f->UpdateExtensions();
    }
    const TGIFData &global = *m_image;
    if (!global.FComment.isEmpty())
        m_version = fv89a;
    QByteArray out("GIF", 3);
    out.append(m_version == fv87a ? QByteArray("87a") : m_version == fv89a ? QByteArray("89a") : QByteArray(3, '\0'));
    // The screen is recomputed from the frames; more than 65535 either way throws.
    UpdateScreenSize();
    if (m_screenWidth > 0xFFFF || m_screenHeight > 0xFFFF)
        throw EInvalidGraphicOperation(encodingError);
    WkBytes::put16(out, quint16(m_screenWidth));
    WkBytes::put16(out, quint16(m_screenHeight));
    quint8 packed = 0;
    // Table flag, colour resolution from the table's entry count and table size from
    // FBitsPerPixel: 256 entries at 8 bits give 0xF7.
    if (global.FColorTable.Count > 0)
        packed = quint8(0x80 + ((colorsToBits(global.FColorTable.Count) - 1) << 4) +
                        (qBound(1, int(global.FBitsPerPixel), 8) - 1));
    out.append(char(packed));
    int background = 0;
    // The background index is the first entry with the background's RGB, and 0 when none has it or
    // no colour is set.
    if (m_backgroundColor)
        for (int i = 0; i < global.FColorTable.Count; ++i)
            if ((global.FColorTable.color(i) & 0xFFFFFF) == (*m_backgroundColor & 0xFFFFFF)) {
                background = i;
                break;
            }
    out.append(char(background));
    out.append(char(global.FAspectRatio));
    for (int i = 0; i < global.FColorTable.Count; ++i)
        out.append(reinterpret_cast<const char *>(global.FColorTable.Colors[i].data()), 3);
    // A loop extension is written only for two or more frames: the identifier block, then a 3-byte
    // sub-block of 1 and the little-endian repeat count, then a terminator.
    if (m_looping && Count() >= 2) {
        out.append("!\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        WkBytes::put16(out, quint16(m_repeatCount));
        out.append('\0');
    }
    for (const auto &f : m_items) {
        // Each frame's extensions come before its descriptor, in the order kept; fixed records are
        // cut to their lengths.
        for (const TExtension &ext : f->FExtensions) {
            out.append('!');
            switch (ext.FKind) {
            case TExtension::ekGraphicControl:
                out.append('\xF9');
                out.append(ext.FRecord.left(6));
                break;
            case TExtension::ekPlainText:
                out.append('\x01');
                out.append(ext.FRecord.left(13));
                writeSubBlocks(out, ext.FData.value_or(QList<QByteArray>()));
                break;
            case TExtension::ekApplication:
                out.append('\xFF');
                out.append(ext.FRecord.left(12));
                writeSubBlocks(out, ext.FData.value_or(QList<QByteArray>()));
                break;
            case TExtension::ekComment:
                out.append('\xFE');
                writeSubBlocks(out, ext.FData.value_or(QList<QByteArray>()));
                break;
            }
        }
        const TGIFItem &item = *f->FImage;
        out.append(',');
        WkBytes::put16(out, quint16(f->FOrigin.x()));
        WkBytes::put16(out, quint16(f->FOrigin.y()));
        WkBytes::put16(out, quint16(item.FSize.width()));
        WkBytes::put16(out, quint16(item.FSize.height()));
        quint8 descriptor = 0;
        int localBits = 0;
        // A local table is written with the fewest bits that hold its entries and padded to that
        // power of two: 5 entries give 3 bits and 8 entries. FBitsPerPixel is set to match.
        if (f->FLocalColors) {
            localBits = bitsFor(item.FColorTable.Count);
            f->FImage->FBitsPerPixel = quint8(localBits);
            descriptor = quint8(0x80 + (localBits - 1));
        }
        if (f->FInterlaced)
            descriptor |= 0x40;
        out.append(char(descriptor));
        if (f->FLocalColors) {
            // A table always has a power of two entries in a file.
            for (int i = 0; i < (1 << localBits); ++i)
                out.append(reinterpret_cast<const char *>(item.FColorTable.Colors[i].data()), 3);
        }
        // Stored image data goes out byte for byte, as read or encoded.
        const QByteArray imageData = item.FImageData.value_or(QByteArray());
        out.append(imageData);
        // Data cut short in the file it came from lacks its terminator;
        // without one, the blocks that follow would be read as image data.
        if (!subBlocksTerminated(imageData))
            out.append('\0');
    }
    if (!global.FComment.isEmpty()) {
        // The image comment goes last, as one comment extension.
        out.append("!\xFE", 2);
        writeSubBlocks(out, global.FComment);
    }
    out.append(';');
    if (!withLength)
        return out;
    QByteArray framed;
    char length[4];
    // Form data: the file's byte count as a 32-bit little-endian number in front, as
    // lengthPrefixed reads it.
    qToLittleEndian(quint32(out.size()), length);
    framed.append(length, 4);
    framed.append(out);
    return framed;
}

void TWkGIFImage::SaveToClipboardFormat(QMimeData &mime)
{
    if (m_items.empty())
        return;
    // The first frame's picture always goes on the clipboard, decoded if needed; the GIF form is
    // added only when every frame has stored data.
    mime.setImageData(m_items.front()->Bitmap().image());
    for (const auto &f : m_items)
        if (!f->FImage->FImageData)
            return;
    mime.setData(clipboardFormat(), WriteGIF(true));
}

void TWkGIFImage::LoadFromClipboardFormat(const QMimeData &mime)
{
    // The GIF form wins over a plain picture, and it is read without decoding any frame.
    if (mime.hasFormat(clipboardFormat())) {
        const QByteArray file = lengthPrefixed(mime.data(clipboardFormat()));
        ReadGIF(file, file.size(), false);
        if (!m_items.empty()) {
            m_frameIndex = 0;
            // The picture placed beside the GIF data is the first frame as
            // it was shown.
            if (mime.hasImage()) {
                const QImage image = qvariant_cast<QImage>(mime.imageData());
                if (!image.isNull()) {
                    // As the first frame's bitmap, the picture is shown without decoding the
                    // stored data, which is kept for writing.
                    m_items.front()->NewBitmap();
                    m_items.front()->m_bitmap.setImage(image);
                }
            }
        }
        return;
    }
    // Without the GIF form, a picture becomes a one-frame image; with neither, this throws.
    if (mime.hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime.imageData());
        if (!image.isNull()) {
            Assign(TWkBitmap(image, TPixelFormat::pfDevice));
            return;
        }
    }
    throw EInvalidGraphic(QStringLiteral("Image bitmap incorrecte"));
}
