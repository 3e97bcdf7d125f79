/*
 * Reduces bitmaps to fewer colours and writes them as bitmap files at a chosen pixel format.
 * mapColors is the core: it reads 24-bit rows as a bitmap file stores them (blue, green, red, rows
 * padded to four bytes), writes one index byte per pixel into padded 8-bit rows, fills a 1024-byte
 * table of 256 blue-green-red-reserved entries, and returns the count to record as colours used.
 * BitmapToMemoryStream either saves the bitmap unchanged, writes it through Wk::writeBmp, or for 8
 * bits writes a 24-bit file, maps its pixel data and builds an 8-bit file around the result.
 * BitmapToStreamByColors picks the format from a colour count, and ReduceBitmapColors reads that
 * stream back into the bitmap.
 */
#include "imageformats/wkkitutils.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {
const QString badBitmap = QStringLiteral("Image bitmap incorrecte");

// Evenly spaced channel levels from 0 to 255: the 7x8x4 mapping uses 7 for red, 8 for green and 4
// for blue, and the 6x6x6 mapping uses 6 for each channel.
constexpr std::array<uchar, 4> levels4 = {0, 85, 170, 255};
constexpr std::array<uchar, 6> levels6 = {0, 51, 102, 153, 204, 255};
constexpr std::array<uchar, 7> levels7 = {0, 43, 85, 128, 170, 213, 255};
constexpr std::array<uchar, 8> levels8 = {0, 36, 73, 109, 146, 182, 219, 255};

// For each byte value, the index of the nearest level (the lower on a tie).
template <std::size_t N> std::array<uchar, 256> nearestLevels(const std::array<uchar, N> &levels)
{
    // Example with levels4: byte 42 is 42 from 0 and 43 from 85, so it maps to index 0, while byte
    // 43 maps to index 1. The strict comparison keeps the lower level when both distances are
    // equal.
    std::array<uchar, 256> table{};
    for (int v = 0; v < 256; ++v) {
        int best = 0;
        for (int i = 1; i < int(N); ++i)
            if (std::abs(v - levels[i]) < std::abs(v - levels[best]))
                best = i;
        table[v] = uchar(best);
    }
    return table;
}
// Built once, on first use (thread-safe static initialisation).
const std::array<uchar, 256> &lookup4()
{
    static const auto t = nearestLevels(levels4);
    return t;
}
const std::array<uchar, 256> &lookup6()
{
    static const auto t = nearestLevels(levels6);
    return t;
}
const std::array<uchar, 256> &lookup7()
{
    static const auto t = nearestLevels(levels7);
    return t;
}
const std::array<uchar, 256> &lookup8()
{
    static const auto t = nearestLevels(levels8);
    return t;
}

// Bytes per row in a bitmap file, rounded up to a multiple of four. For width 5, 24 bits is 120
// bits, giving 16 bytes; 8 bits gives 8 bytes.
qsizetype stride(int width, int bits)
{
    return ((qsizetype(width) * bits + 31) / 32) * 4;
}

// Writes entry i in the file's table order: blue, green, red, then the reserved byte.
void setEntry(uchar *table, int i, int r, int g, int b, int reserved)
{
    table[4 * i] = uchar(b);
    table[4 * i + 1] = uchar(g);
    table[4 * i + 2] = uchar(r);
    table[4 * i + 3] = uchar(reserved);
}

// Runs over every pixel in memory order (bottom row first), giving the
// pixel's column, row, colour and where its index goes.
template <typename F> void eachPixel(int width, int height, const uchar *source, uchar *target, F f)
{
    // Source and target have their own padded strides, and y is the memory row. Target padding
    // bytes are left as they were.
    const qsizetype in = stride(width, 24), out = stride(width, 8);
    for (int y = 0; y < height; ++y) {
        const uchar *s = source + y * in;
        uchar *d = target + y * out;
        for (int x = 0; x < width; ++x)
            f(x, y, s[3 * x + 2], s[3 * x + 1], s[3 * x], d[x]);
    }
}

// --- Histogram ---------------------------------------------------------------
constexpr int maxEntries = 2049;
// At most 2049 colours are counted, so every entry index fits a quint16 and never equals 0xFFFF.
// The hash has more than twice that many slots, so a probe always ends at the colour or at an
// empty slot.
constexpr int hashSize = 5191;

// Counts distinct colours in an open-addressed hash with linear probing. Colours are masked before
// counting, so after coarsening, colours that differ only in dropped low bits share one entry.
struct Histogram
{
    struct Entry
    {
        uchar b, g, r;
        quint32 frequency;
        uchar index;
    };
    uchar rMask = 0xFF, gMask = 0xFF, bMask = 0xFF;
    std::vector<Entry> entries;
    // Each slot holds an index into entries; 0xFFFF marks an empty slot.
    std::vector<quint16> hashSlots = std::vector<quint16>(hashSize, 0xFFFF);

    // The entry of a colour, made when new; -1 when the table is full.
    int find(int r, int g, int b, bool add)
    {
        r &= rMask;
        g &= gMask;
        b &= bMask;
        // The product is at most 510 cubed, about 1.3e8, so it fits in 32 bits before the modulo.
        int slot = int((quint32(r + g) * quint32(g + b) * quint32(b + r)) % hashSize);
        for (;;) {
            const quint16 e = hashSlots[slot];
            if (e == 0xFFFF) {
                // A missing colour gives -1 when add is false, and also when the table already
                // holds maxEntries colours. A new entry stores the masked colour with frequency 0.
                if (!add || int(entries.size()) >= maxEntries)
                    return -1;
                entries.push_back({uchar(b), uchar(g), uchar(r), 0, 0});
                hashSlots[slot] = quint16(entries.size() - 1);
                return int(entries.size() - 1);
            }
            const Entry &en = entries[e];
            if (en.r == r && en.g == g && en.b == b)
                return e;
            slot = slot + 1 == hashSize ? 0 : slot + 1;
        }
    }

    // Recounts every pixel from scratch under the current masks. It returns false as soon as a
    // colour would be the 2050th entry; the next call clears the partial counts.
    bool collect(int width, int height, const uchar *source)
    {
        entries.clear();
        std::fill(hashSlots.begin(), hashSlots.end(), quint16(0xFFFF));
        const qsizetype in = stride(width, 24);
        for (int y = 0; y < height; ++y) {
            const uchar *s = source + y * in;
            for (int x = 0; x < width; ++x) {
                const int e = find(s[3 * x + 2], s[3 * x + 1], s[3 * x], true);
                if (e < 0)
                    return false;
                ++entries[e].frequency;
            }
        }
        return true;
    }

    // Drops the lowest remaining bit of one mask. Starting from three 0xFF masks, the comparisons
    // coarsen blue, then red, then green, and repeat. With few enough bits the colours fit in 2049
    // entries, so the caller's loop ends. A mask of 0 stays 0.
    void coarsen()
    {
        const auto drop = [](uchar &mask) { mask = uchar(mask << 1); };
        if (rMask < gMask)
            drop(gMask);
        else if (rMask <= bMask)
            drop(bMask);
        else
            drop(rMask);
    }
};

// Fills the palette with the most frequent colours, then maps every other colour to its nearest
// palette entry. Each pick takes the highest remaining frequency, the earliest entry on a tie. The
// pick's frequency is then set to 0, so it cannot be picked again and the nearest pass skips it,
// leaving it its own index.
int histogramMap(int width, int height, const uchar *source, uchar *target, uchar *table, int colors)
{
    Histogram h;
    while (!h.collect(width, height, source))
        h.coarsen();
    const int count = int(h.entries.size());
    int chosen = 0;
    for (int i = 0; i < colors && i < count; ++i) {
        int best = -1;
        for (int e = 0; e < count; ++e)
            if (h.entries[e].frequency > 0 && (best < 0 || h.entries[e].frequency > h.entries[best].frequency))
                best = e;
        if (best < 0)
            break;
        auto &en = h.entries[best];
        setEntry(table, i, en.r, en.g, en.b, 0);
        en.index = uchar(i);
        en.frequency = 0;
        chosen = i + 1;
    }
    // Entries past the picked colours are mid grey, so all 256 are defined.
    for (int i = chosen; i < 256; ++i)
        setEntry(table, i, 128, 128, 128, 0);
    // Uses squared RGB distance to each picked colour, and the first closest wins.
    for (auto &en : h.entries) {
        if (en.frequency == 0)
            continue;
        int best = 0;
        qint64 bestD = -1;
        for (int i = 0; i < chosen; ++i) {
            const qint64 dr = en.r - table[4 * i + 2], dg = en.g - table[4 * i + 1], db = en.b - table[4 * i];
            const qint64 d = dr * dr + dg * dg + db * db;
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = i;
            }
        }
        en.index = uchar(best);
    }
    // The masks here are the same ones the successful collect used, so every pixel's colour is
    // present and find cannot return -1.
    eachPixel(width, height, source, target,
              [&](int, int, int r, int g, int b, uchar &out) { out = h.entries[h.find(r, g, b, false)].index; });
    // A colours-used count of 0 means, in a bitmap file, that all 256 entries apply.
    return 0;
}

// --- Median cut --------------------------------------------------------------
struct Cell
{
    // One 16x16x16 block of colour space, keyed by the top four bits of red, green and blue. Cells
    // in a box are chained through next, ending at -1. index is the palette entry the cell's box
    // receives.
    uchar nib[3]; // red, green, blue
    uchar index = 0;
    quint32 count = 0;
    int next = -1;
};
// Holds the per-channel minimum and width in byte units, starting at the full 0..255 range. It
// also keeps its occupied-cell and pixel counts and the head of its cell chain.
struct Box
{
    uchar min[3] = {0, 0, 0};
    uchar width[3] = {255, 255, 255};
    int cells = 0;
    quint32 pixels = 0;
    int first = -1;
};

// Sorts run[lo..hi] by one channel's nibble. Quicksort partitions runs of eight or more, and
// insertion sort finishes the rest. It recurses into the smaller part and loops on the larger, so
// recursion depth stays logarithmic.
void sortCells(std::vector<int> &run, int lo, int hi, const std::vector<Cell> &cells, int channel)
{
    const auto key = [&](int i) { return cells[run[i]].nib[channel]; };
    while (hi - lo + 1 >= 8) {
        const uchar pivot = key((lo + hi) / 2);
        int i = lo, j = hi;
        while (i <= j) {
            while (key(i) < pivot)
                ++i;
            while (key(j) > pivot)
                --j;
            if (i <= j) {
                std::swap(run[i], run[j]);
                ++i;
                --j;
            }
        }
        if (j - lo < hi - i) {
            sortCells(run, lo, j, cells, channel);
            lo = i;
        } else {
            sortCells(run, i, hi, cells, channel);
            hi = j;
        }
    }
    // Short runs by insertion: a cell goes before every cell of equal value.
    for (int k = lo + 1; k <= hi; ++k) {
        const int cell = run[k];
        const uchar v = cells[cell].nib[channel];
        int at = lo;
        while (at < k && cells[run[at]].nib[channel] < v)
            ++at;
        for (int m = k; m > at; --m)
            run[m] = run[m - 1];
        run[at] = cell;
    }
}

int medianCutMap(int width, int height, const uchar *source, uchar *target, uchar *table, int colors)
{
    // Cell i holds red in bits 8-11, green in bits 4-7 and blue in bits 0-3.
    std::vector<Cell> cells(4096);
    for (int i = 0; i < 4096; ++i) {
        cells[i].nib[0] = uchar(i >> 8);
        cells[i].nib[1] = uchar((i >> 4) & 0xF);
        cells[i].nib[2] = uchar(i & 0xF);
    }
    std::vector<quint16> cellOf(std::size_t(width) * std::size_t(height));
    {
        std::size_t p = 0;
        const qsizetype in = stride(width, 24);
        for (int y = 0; y < height; ++y) {
            const uchar *s = source + y * in;
            for (int x = 0; x < width; ++x, ++p) {
                // Example: red 200, green 100 and blue 30 have nibbles 12, 6 and 1, giving cell
                // 12*256 + 6*16 + 1 = 3169.
                const int c = (s[3 * x + 2] >> 4) << 8 | (s[3 * x + 1] >> 4) << 4 | (s[3 * x] >> 4);
                cellOf[p] = quint16(c);
                ++cells[c].count;
            }
        }
    }
    std::array<Box, 256> boxes{};
    int boxCount = 0;
    {
        // The first box chains every occupied cell in index order. An image without pixels gets no
        // box, so nothing splits and the whole table ends black.
        int last = -1;
        for (int c = 0; c < 4096; ++c) {
            if (cells[c].count == 0)
                continue;
            if (last < 0)
                boxes[0].first = c;
            else
                cells[last].next = c;
            last = c;
            ++boxes[0].cells;
        }
        boxes[0].pixels = quint32(qsizetype(width) * height);
        boxCount = boxes[0].cells > 0 ? 1 : 0;
    }
    colors = qBound(0, colors, 256);
    // Each round splits the box with the widest channel range, among boxes of two or more cells.
    // Ties keep the earlier box, and red before green before blue. The loop stops at 256 boxes or
    // when no box can split.
    while (boxCount < colors) {
        int chosen = -1, channel = 0, widest = -1;
        for (int b = 0; b < boxCount; ++b) {
            if (boxes[b].cells < 2)
                continue;
            for (int c = 0; c < 3; ++c)
                if (boxes[b].width[c] > widest) {
                    widest = boxes[b].width[c];
                    chosen = b;
                    channel = c;
                }
        }
        if (chosen < 0)
            break;
        Box &box = boxes[chosen];
        std::vector<int> run;
        for (int c = box.first; c >= 0; c = cells[c].next)
            run.push_back(c);
        sortCells(run, 0, int(run.size()) - 1, cells, channel);
        for (std::size_t k = 0; k + 1 < run.size(); ++k)
            cells[run[k]].next = run[k + 1];
        cells[run.back()].next = -1;
        box.first = run.front();

        int current = box.first;
        // remaining is half the box's pixels minus the kept cells and the next cell. The kept part
        // grows while adding the next cell keeps it at or under half, and each side always keeps
        // at least one cell. Example: counts 10, 20, 30 and 40 of 100 pixels start remaining at
        // 20. The second cell is kept (30 pixels) and remaining drops to -10, so the split is 30
        // against 70.
        qint64 remaining = qint64(box.pixels / 2) - cells[current].count - cells[cells[current].next].count;
        int keptCells = 1;
        quint32 keptPixels = cells[current].count;
        while (remaining >= 0 && cells[current].next >= 0 && cells[cells[current].next].next >= 0) {
            current = cells[current].next;
            ++keptCells;
            keptPixels += cells[current].count;
            remaining -= cells[cells[current].next].count;
        }
        const int following = cells[current].next;
        Box &added = boxes[boxCount++];
        // The new box copies the old box's ranges before they change, then takes the cells after
        // the split point.
        added = box;
        added.first = following;
        added.cells = box.cells - keptCells;
        added.pixels = box.pixels - keptPixels;
        box.cells = keptCells;
        box.pixels = keptPixels;
        cells[current].next = -1;
        // The range is cut between the last kept cell and the first moved one. Example over 0..255
        // with nibbles 7 and 9: low is 112 and high is 144, so the new box starts at 144 with
        // width 111 and the kept box gets width 112. added.width must read box.width before it is
        // overwritten.
        const uchar low = uchar(cells[current].nib[channel] * 16);
        const uchar high = uchar(cells[following].nib[channel] * 16);
        added.width[channel] = uchar(box.min[channel] + box.width[channel] - high);
        added.min[channel] = high;
        box.width[channel] = uchar(low - box.min[channel]);
    }
    for (int i = boxCount; i < colors; ++i)
        setEntry(table, i, 0, 0, 0, 0);
    for (int b = 0; b < boxCount; ++b) {
        const Box &box = boxes[b];
        if (box.cells <= 0)
            continue;
        // The colour is the mean of the cells' nibbles times 16, averaged over cells rather than
        // pixels. Nibbles 7 and 9 give (16*16+15)/2 = 135.
        qint64 sum[3] = {0, 0, 0};
        for (int c = box.first; c >= 0; c = cells[c].next) {
            cells[c].index = uchar(b);
            for (int k = 0; k < 3; ++k)
                sum[k] += cells[c].nib[k];
        }
        int rgb[3];
        for (int k = 0; k < 3; ++k)
            rgb[k] = int((16 * sum[k] + 15) / box.cells);
        // A colour at or under 16 in every channel becomes pure black.
        if (rgb[0] <= 16 && rgb[1] <= 16 && rgb[2] <= 16)
            rgb[0] = rgb[1] = rgb[2] = 0;
        setEntry(table, b, rgb[0], rgb[1], rgb[2], 0);
    }
    const qsizetype out = stride(width, 8);
    // Zeroing fills the row padding that the pixel loop skips.
    std::memset(target, 0, std::size_t(out * height));
    std::size_t p = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++p)
            target[y * out + x] = cells[cellOf[p]].index;
    // The number of boxes is the number of palette entries used.
    return boxCount;
}
} // namespace

// Fills table and target by the chosen method and returns the colours-used count for the file
// header. An unlisted method leaves both untouched and returns 0.
int Wk::mapColors(TColorMapping method, int width, int height, const uchar *source, uchar *target, uchar *table)
{
    switch (method) {
    case cmHistogram:
        return histogramMap(width, height, source, target, table, 256);
    case cmMedianCut:
        return medianCutMap(width, height, source, target, table, 256);
    case cmUniform784: {
        // The 0x80 prefill leaves entries 224 to 255 grey, reserved byte included.
        std::memset(table, 0x80, 1024);
        for (int r = 0; r < 7; ++r)
            for (int g = 0; g < 8; ++g)
                for (int b = 0; b < 4; ++b) {
                    const int i = (r * 8 + g) * 4 + b;
                    table[4 * i] = levels4[b];
                    table[4 * i + 1] = levels8[g];
                    table[4 * i + 2] = levels7[r];
                }
        // Example: pixel (200, 100, 30) takes red level 5 (213), green level 3 (109) and blue
        // level 0. Its index is (5*8+3)*4+0 = 172, the entry built from those same levels.
        const auto &l7 = lookup7(), &l8 = lookup8(), &l4 = lookup4();
        eachPixel(width, height, source, target,
                  [&](int, int, int r, int g, int b, uchar &out) { out = uchar((l7[r] * 8 + l8[g]) * 4 + l4[b]); });
        return 224;
    }
    case cmUniform666: {
        std::memset(table, 0x80, 1024);
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) {
                    const int i = (r * 6 + g) * 6 + b;
                    table[4 * i] = levels6[b];
                    table[4 * i + 1] = levels6[g];
                    table[4 * i + 2] = levels6[r];
                }
        // The index (r*6+g)*6+b is at most 215, so entries 216 to 255 keep the grey prefill.
        const auto &l6 = lookup6();
        eachPixel(width, height, source, target,
                  [&](int, int, int r, int g, int b, uchar &out) { out = uchar((l6[r] * 6 + l6[g]) * 6 + l6[b]); });
        return 216;
    }
    // The table holds 64-step ramps for red (0-63), green (64-127) and blue (128-191), with values
    // 0 to 252, and black above them. Each pixel keeps one channel at six bits, chosen by (x + y)
    // % 3 in memory rows. Red 200 at x+y = 0 becomes index 50.
    case cmChannelPattern: {
        for (int i = 0; i < 256; ++i) {
            if (i < 64)
                setEntry(table, i, 4 * i, 0, 0, 0);
            else if (i < 128)
                setEntry(table, i, 0, 4 * (i - 64), 0, 0);
            else if (i < 192)
                setEntry(table, i, 0, 0, 4 * (i - 128), 0);
            else
                setEntry(table, i, 0, 0, 0, 0);
        }
        eachPixel(width, height, source, target, [&](int x, int y, int r, int g, int b, uchar &out) {
            switch ((x + y) % 3) {
            case 0:
                out = uchar(r >> 2);
                break;
            case 1:
                out = uchar(64 + (g >> 2));
                break;
            default:
                out = uchar(128 + (b >> 2));
                break;
            }
        });
        return 0;
    }
    case cmGray:
        for (int i = 0; i < 256; ++i)
            setEntry(table, i, i, i, i, 0);
        // The weights sum to 256, so the shift keeps white at 255 and the index equals the grey
        // level of the identity table.
        eachPixel(width, height, source, target,
                  [&](int, int, int r, int g, int b, uchar &out) { out = uchar((r * 77 + g * 150 + b * 29) >> 8); });
        return 0;
    }
    return 0;
}

// A bitmap without pixels throws EInvalidGraphic. A format equal to the bitmap's own is saved
// unchanged unless grey is asked for. 1, 4 and 24 bits go through writeBmp, where the method plays
// no part. 8 bits uses mapColors, and any other format, device and custom included, throws
// EWkKitError.
QByteArray BitmapToMemoryStream(const TWkBitmap &bitmap, TPixelFormat format, TColorMapping method)
{
    if (!bitmap.hasHandle())
        throw EInvalidGraphic(badBitmap);
    if (format == bitmap.pixelFormat() && method != cmGray)
        return bitmap.SaveToStream();
    const int bits = Wk::bitsOf(format);
    if (bits == 1 || bits == 4 || bits == 24)
        return Wk::writeBmp(bitmap.image(), bits);
    if (bits != 8)
        throw EWkKitError(QStringLiteral("BitmapToMemoryStream: pixel format not implemented"));

    // mapColors reads pixel data from offset 54, right after the 14-byte file header and the
    // 40-byte info header. A result shorter than that, or without 24 in the bit-count field at
    // offset 28, throws.
    const QByteArray file24 = Wk::writeBmp(bitmap.image(), 24);
    if (file24.size() < 54 || qFromLittleEndian<quint16>(file24.constData() + 28) != 24)
        throw EWkKitError(QStringLiteral("BitmapToMemoryStream: bit count not implemented"));
    const int width = bitmap.width(), height = bitmap.height();
    // Example: width 5 and height 3 give 8-byte rows and 24 bytes of zero-filled pixels, for a
    // file of 54 + 1024 + 24 = 1102 bytes.
    const qsizetype imageSize = stride(width, 8) * height;
    QByteArray pixels(imageSize, '\0');
    uchar table[1024] = {};
    const int used = Wk::mapColors(method, width, height, reinterpret_cast<const uchar *>(file24.constData() + 54),
                                   reinterpret_cast<uchar *>(pixels.data()), table);

    QByteArray out;
    out.reserve(54 + 1024 + imageSize);
    const auto put16 = [&](quint16 v) {
        char c[2];
        qToLittleEndian(v, c);
        out.append(c, 2);
    };
    const auto put32 = [&](quint32 v) {
        char c[4];
        qToLittleEndian(v, c);
        out.append(c, 4);
    };
    // After the file header comes the info header: planes 1, 8 bits, no compression, zero
    // resolutions, the mapping's used count and zero important colours. The full 256-entry table
    // and the rows follow.
    out.append("BM", 2);
    put32(quint32(14 + 40 + 1024 + imageSize));
    put32(0);
    put32(14 + 40 + 1024);
    put32(40);
    put32(quint32(width));
    put32(quint32(height));
    put16(1);
    put16(8);
    put32(0);
    put32(quint32(imageSize));
    put32(0);
    put32(0);
    put32(quint32(used));
    put32(0);
    out.append(reinterpret_cast<const char *>(table), 1024);
    out.append(pixels);
    return out;
}

QByteArray BitmapToStreamByColors(const TWkBitmap &bitmap, int colors)
{
    // Picks the smallest format for the count. Two or fewer, zero and negatives included, give 1
    // bit; up to 16 gives 4; up to 256 gives 8; more gives 24. For example, 100 colours gives 8
    // bits.
    const TPixelFormat format = colors <= 2     ? TPixelFormat::pf1bit
                                : colors <= 16  ? TPixelFormat::pf4bit
                                : colors <= 256 ? TPixelFormat::pf8bit
                                                : TPixelFormat::pf24bit;
    return BitmapToMemoryStream(bitmap, format, DefaultColorMapping);
}

void ReduceBitmapColors(TWkBitmap &bitmap, int colors)
{
    // Reading its own stream back changes the pixels and the format tag together. A bitmap without
    // pixels, or a count of 0 or less, stays as it is. Errors from writing or reading propagate.
    if (bitmap.hasHandle() && colors > 0)
        bitmap.LoadFromStream(BitmapToStreamByColors(bitmap, colors));
}
