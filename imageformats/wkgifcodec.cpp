/*
 * Turns GIF image data into one colour index a pixel and back, with giflib working in memory
 * through its read and write callbacks. Decoding with code sizes 2 to 8 wraps the data in the
 * smallest GIF file that holds it and lets giflib read it line by line through readBytes; code
 * size 9 goes to decodeNineBits, an LZW decoder of its own. Both put stored rows in display order
 * through storedRowOrder. Encoding lets giflib write a whole one-image file into a QByteArray
 * through writeBytes, then keeps only the part after the image descriptor and its colour table.
 * Progress reaches the caller's callback as the share of image data consumed or of rows written.
 */
#include "imageformats/wkgifcodec.h"

#include "imageformats/wkbytes.h"

#include <QtEndian>

#include <gif_lib.h>

#include <cstring>

namespace {
// The read position that giflib's UserData points at while it reads the wrapped file.
struct Reader
{
    const QByteArray *data;
    // Never passes the end, since readBytes only adds what it copied.
    qsizetype at = 0;
};

// giflib's input callback: copies at most the bytes left and returns how many it copied, 0 once
// the file is used up.
int readBytes(GifFileType *gif, GifByteType *buffer, int length)
{
    auto *r = static_cast<Reader *>(gif->UserData);
    const qsizetype n = qMax<qsizetype>(0, qMin<qsizetype>(length, r->data->size() - r->at));
    if (n > 0)
        std::memcpy(buffer, r->data->constData() + r->at, std::size_t(n));
    r->at += n;
    return int(n);
}

// giflib's output callback: UserData is the QByteArray the file grows in, and every call reports
// its whole length as written.
int writeBytes(GifFileType *gif, const GifByteType *buffer, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(buffer), length);
    return length;
}

// The rows of an interlaced image in the order they are stored.
std::vector<int> storedRowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(std::size_t(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // Pass starts and steps of GIF interlacing; for height 10 the order is 0, 8, 4, 2, 6, 1, 3, 5,
    // 7, 9, so entry i is the display row of the i-th stored row.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < height; y += steps[pass])
            rows.push_back(y);
    return rows;
}

// giflib takes minimum code sizes of 2 to 8, but the format's codes of up to
// 12 bits allow 9 as well: such data is decoded here. Indexes past 255 show
// as 255, the last entry a table can have. Returns false when the data was
// damaged (cut short, or a code naming no entry).
bool decodeNineBits(const QByteArray &data, int width, int height, const std::vector<int> &order,
                    std::vector<uchar> &pixels, const Wk::GifProgress &progress)
{
    // Clear is 512 and End 513, so the first free entry is 514; codes grow to 12 bits, hence a
    // 4096-entry table.
    constexpr int MinimumSize = 9, Clear = 1 << MinimumSize, End = Clear + 1, TableSize = 4096;
    QByteArray codes;
    bool damaged = false;
    // Joins the sub-blocks that follow the code size byte into one code stream; a block running
    // past the end is taken as far as it goes and marks the data damaged.
    for (qsizetype at = 1; at < data.size();) {
        const int length = quint8(data[at]);
        if (length == 0)
            break;
        if (at + 1 + length > data.size())
            damaged = true;
        codes.append(data.mid(at + 1, length));
        at += 1 + length;
    }
    // For each entry: the entry its string extends (prefix), its last index (suffix) and its first
    // index; entries 0 to 511 stand for themselves.
    std::vector<quint16> prefix(TableSize), suffix(TableSize), first(TableSize);
    std::vector<quint16> stack;
    stack.reserve(TableSize);
    for (int i = 0; i < Clear; ++i)
        suffix[std::size_t(i)] = first[std::size_t(i)] = quint16(i);
    // Codes start one bit wider than the minimum size, at 10 bits; previous is -1 right after a
    // clear, when no entry can be added.
    int size = MinimumSize + 1, next = End + 1, previous = -1;
    // Bits are taken from the low end of the stream, as GIF packs them.
    quint32 bits = 0;
    int held = 0;
    qsizetype read = 0;
    const qint64 total = qint64(width) * height;
    qint64 done = 0;
    int lastPercent = -2;
    // Writes the done-th stored pixel into display row order[row]; e.g. with width 4, done 9 is
    // stored row 2, column 1.
    const auto put = [&](quint16 index) {
        const qint64 row = done / width, column = done % width;
        pixels[std::size_t(order[std::size_t(row)]) * std::size_t(width) + std::size_t(column)] =
            uchar(qMin<quint16>(index, 255));
        ++done;
    };
    while (done < total) {
        while (held < size && read < codes.size()) {
            bits |= quint32(quint8(codes[read++])) << held;
            held += 8;
        }
        // The stream ended before an End code: the remaining pixels stay 0.
        if (held < size) {
            damaged = true;
            break;
        }
        // At 10 bits the mask is 0x3FF.
        const int code = int(bits & ((1u << size) - 1));
        bits >>= size;
        held -= size;
        if (code == Clear) {
            size = MinimumSize + 1;
            next = End + 1;
            previous = -1;
            continue;
        }
        if (code == End)
            break;
        // A code past the next free entry names nothing, and the next entry itself can only be
        // decoded when a previous code exists to build it from.
        if (code > next || (code == next && previous < 0)) {
            damaged = true;
            break;
        }
        // The entry's string, from its last index back to its first.
        int walk = code == next ? previous : code;
        stack.clear();
        // For the next free entry, the string is the previous one followed by its own first index,
        // which is output last and so pushed first.
        if (code == next)
            stack.push_back(first[std::size_t(previous)]);
        // Follows the prefix chain down to one of the single-index entries below Clear.
        while (walk >= Clear + 2) {
            stack.push_back(suffix[std::size_t(walk)]);
            walk = prefix[std::size_t(walk)];
        }
        stack.push_back(quint16(walk));
        // The stack holds the string backwards; output stops at the image's last pixel even in the
        // middle of a string.
        for (auto it = stack.rbegin(); it != stack.rend() && done < total; ++it)
            put(*it);
        // Adds the previous string plus this string's first index; e.g. at 10 bits, adding entry
        // 1023 makes next 1024 and widens codes to 11 bits. At 4096 entries the table stops
        // growing until a Clear.
        if (previous >= 0 && next < TableSize) {
            prefix[std::size_t(next)] = quint16(previous);
            suffix[std::size_t(next)] = first[std::size_t(code == next ? previous : code)];
            first[std::size_t(next)] = first[std::size_t(previous)];
            ++next;
            if (next == (1 << size) && size < 12)
                ++size;
        }
        previous = code;
        if (progress) {
            // Progress is the share of code bytes consumed.
            const int percent = int(qMin<qsizetype>(read, codes.size()) * 100 / qMax<qsizetype>(1, codes.size()));
            if (percent != lastPercent)
                progress(lastPercent = percent);
        }
    }
    return !damaged;
}
} // namespace

bool Wk::gifDecode(const QByteArray &imageData, int width, int height, bool interlaced, std::vector<uchar> &pixels,
                   const GifProgress &progress)
{
    // Sizes outside 1 to 65535 fail at once with no pixels; otherwise every pixel starts at 0, so
    // rows the data never reaches stay 0.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) {
        pixels.clear();
        return false;
    }
    pixels.assign(std::size_t(width) * std::size_t(height), 0);
    // A copy, since the code size byte may be rewritten.
    QByteArray data = imageData;
    if (data.isEmpty())
        return false;
    if (progress)
        progress(-1);
    bool damaged = false;
    // An out-of-range size is clamped and decoding still goes on: 1 becomes 2, 12 becomes 9.
    const int codeSize = quint8(data[0]);
    if (codeSize < 2 || codeSize > 9) {
        data[0] = char(qBound(2, codeSize, 9));
        damaged = true;
    }
    if (quint8(data[0]) == 9) {
        const bool whole = decodeNineBits(data, width, height, storedRowOrder(height, interlaced), pixels, progress);
        if (progress)
            progress(101);
        return whole && !damaged;
    }
    // giflib reads whole files: the image data goes into the smallest one.
    QByteArray file("GIF89a", 6);
    // Logical screen of the image's size; the three zero bytes are the packed fields (no global
    // table), the background index and the aspect ratio.
    WkBytes::put16(file, quint16(width));
    WkBytes::put16(file, quint16(height));
    file.append("\0\0\0", 3);
    // Image descriptor at 0, 0 with a zero packed byte: no local table and not interlaced, so
    // giflib gives lines in stored order and the rows are placed here.
    file.append(',');
    WkBytes::put16(file, quint16(0));
    WkBytes::put16(file, quint16(0));
    WkBytes::put16(file, quint16(width));
    WkBytes::put16(file, quint16(height));
    file.append('\0');
    // Where the image data starts in the file, so progress is measured by how far giflib has read
    // past it.
    const qsizetype dataAt = file.size();
    file.append(data);
    file.append(';');

    Reader reader{&file};
    int error = 0;
    GifFileType *gif = DGifOpen(&reader, readBytes, &error);
    GifRecordType type;
    // The file holds nothing but one image, so anything other than its descriptor coming first is
    // a failure.
    if (!gif || DGifGetRecordType(gif, &type) == GIF_ERROR || type != IMAGE_DESC_RECORD_TYPE ||
        DGifGetImageDesc(gif) == GIF_ERROR) {
        if (gif)
            DGifCloseFile(gif, &error);
        if (progress)
            progress(101);
        return false;
    }
    const std::vector<int> order = storedRowOrder(height, interlaced);
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    int lastPercent = -2;
    for (int i = 0; i < height; ++i) {
        if (DGifGetLine(gif, line.data(), width) == GIF_ERROR) {
            damaged = true;
            // A line giflib failed on may hold what it decoded before the
            // fault; the rest of it stays 0.
            std::memcpy(pixels.data() + std::size_t(order[i]) * std::size_t(width), line.data(), line.size());
            break;
        }
        std::memcpy(pixels.data() + std::size_t(order[i]) * std::size_t(width), line.data(), line.size());
        if (progress) {
            const qsizetype consumed = qBound<qsizetype>(0, reader.at - dataAt, data.size());
            const int percent = int(consumed * 100 / data.size());
            if (percent != lastPercent)
                progress(lastPercent = percent);
        }
    }
    // Closing frees giflib's state.
    DGifCloseFile(gif, &error);
    if (progress)
        progress(101);
    return !damaged;
}

QByteArray Wk::gifEncode(const std::vector<uchar> &pixels, int width, int height, int bits, const GifProgress &progress)
{
    // pixels must hold at least width × height bytes.
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || bits < 1 || bits > 8 ||
        pixels.size() < std::size_t(width) * std::size_t(height))
        return {};
    if (progress)
        progress(-1);
    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, writeBytes, &error);
    if (!gif)
        return {};
    // A local table of 2 to the power bits entries gives giflib its code size; its bytes are cut
    // from the result below.
    ColorMapObject *map = GifMakeMapObject(1 << bits, nullptr);
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, map) != GIF_ERROR;
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    // Keeps indexes within the bit depth: at 4 bits, 18 is written as 2.
    const uchar mask = uchar((1 << bits) - 1);
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x)
            line[std::size_t(x)] = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] & mask;
        ok = EGifPutLine(gif, line.data(), width) != GIF_ERROR;
        if (progress)
            progress(y * 100 / height);
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR)
        ok = false;
    if (progress)
        progress(101);
    // Header, screen, the image descriptor and its table, then the data and
    // the trailer.
    const qsizetype start = 6 + 7 + 10 + 3 * (qsizetype(1) << bits);
    // Offset 13 must be the image separator, since nothing was written between the screen
    // descriptor and the image, and the file must end with its trailer.
    if (!ok || out.size() < start + 2 || out[13] != ',' || !out.endsWith(';'))
        return {};
    // The code size byte, the sub-blocks and the terminator, without the trailer.
    return out.mid(start, out.size() - start - 1);
}
