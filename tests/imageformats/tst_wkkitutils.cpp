/*
 * Builds small bitmaps, reduces them with each TColorMapping and reads the produced bytes back,
 * comparing tables and indexes with values worked out by hand. bitmapOf turns rows of colours into
 * a 24-bit TWkBitmap, reduce asks BitmapToMemoryStream for 8 bits, and parse8 decodes that stream
 * into a Reduced. Later slots check the pass-through of bitmaps already in their own format, the
 * errors for unsupported formats and empty bitmaps, the bit depth chosen from a colour count, and
 * ReduceBitmapColors changing a bitmap in place.
 */
#include "testenv.h"

#include "imageformats/wkkitutils.h"

#include <QtEndian>

namespace {
// Reads a little-endian 32-bit field at byte offset at; nothing checks that at + 4 lies within b,
// so callers must first check the size.
quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

// What an 8-bit file made by the reduction holds.
struct Reduced
{
    // The colours-used field at offset 46; it stays 0 when parse8 rejects the stream.
    int clrUsed = 0;
    QList<QRgb> table;         // 256 entries, alpha = reserved byte
    QList<QList<int>> indexes; // [y][x], y = 0 the top row
};
// Decodes a stream in the Windows bitmap layout: a 54-byte header, a 256-entry table of blue,
// green, red and reserved bytes, then the pixel rows. A stream shorter than header plus table, or
// whose bit count at offset 28 is not 8, gives a Reduced with empty table and indexes.
Reduced parse8(const QByteArray &file, int width, int height)
{
    Reduced r;
    if (file.size() < 54 + 1024 || u16(file, 28) != 8)
        return r;
    r.clrUsed = int(u32(file, 46));
    for (int i = 0; i < 256; ++i) {
        const auto *e = reinterpret_cast<const uchar *>(file.constData() + 54 + 4 * i);
        r.table.append(qRgba(e[2], e[1], e[0], e[3]));
    }
    // Each stored row is padded up to a multiple of 4 bytes: width 3 gives stride 4, width 256
    // stays 256.
    const int stride = (width + 3) / 4 * 4;
    for (int y = 0; y < height; ++y) {
        QList<int> row;
        // Rows are stored bottom-up, so output row y reads stored row height - 1 - y; with height
        // 2, y = 0 reads the second stored row.
        const int fileRow = height - 1 - y;
        for (int x = 0; x < width; ++x)
            row.append(quint8(file[54 + 1024 + fileRow * stride + x]));
        r.indexes.append(row);
    }
    return r;
}

// The width comes from the first row, so rows must not be empty and should all be that long. The
// pf24bit tag makes the reduction treat the bitmap as a deep one.
TWkBitmap bitmapOf(const QList<QList<QRgb>> &rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, rows[y][x]);
    return TWkBitmap(image, TPixelFormat::pf24bit);
}

// Asks for 8 bits with the given mapping and decodes at the bitmap's own size.
Reduced reduce(const TWkBitmap &bitmap, TColorMapping method)
{
    return parse8(BitmapToMemoryStream(bitmap, TPixelFormat::pf8bit, method), bitmap.width(), bitmap.height());
}

// Sets alpha to 255, so a table entry whose reserved byte is 0 compares equal to a qRgb value.
QRgb opaque(QRgb c)
{
    return c | 0xFF000000u;
}
} // namespace

class TestWkKitUtils : public QObject
{
    Q_OBJECT

private slots:
    void gray()
    {
        const TWkBitmap bitmap = bitmapOf({{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(200, 100, 50)}});
        const Reduced r = reduce(bitmap, cmGray);
        // The grey table is a full ramp with entry i = (i, i, i) and reserved byte 0, and the
        // header leaves colours used at 0.
        QCOMPARE(r.clrUsed, 0);
        QCOMPARE(r.table[0], qRgba(0, 0, 0, 0));
        QCOMPARE(r.table[77], qRgba(77, 77, 77, 0));
        QCOMPARE(r.table[255], qRgba(255, 255, 255, 0));
        // (red × 77 + green × 150 + blue × 29) shr 8
        QCOMPARE(r.indexes[0], (QList<int>{76, 149}));
        // For (200, 100, 50): 15400 + 15000 + 1450 = 31850, and 31850 >> 8 = 124. The first row:
        // red 19635 >> 8 = 76, green 38250 >> 8 = 149, and blue 7395 >> 8 = 28 on the next line.
        QCOMPARE(r.indexes[1], (QList<int>{28, (200 * 77 + 100 * 150 + 50 * 29) >> 8}));
    }

    void uniform666()
    {
        const TWkBitmap bitmap = bitmapOf({{qRgb(255, 0, 51), qRgb(25, 26, 128), qRgb(0, 0, 0)}});
        const Reduced r = reduce(bitmap, cmUniform666);
        // 216 = 6 × 6 × 6 levels, each channel on the steps 0, 51, …, 255, with index (r × 6 + g)
        // × 6 + b; (255, 0, 51) is levels (5, 0, 1) = 181 and (25, 26, 128) is (0, 1, 3) = 9.
        QCOMPARE(r.clrUsed, 216);
        // 25 is nearer 0 than 51, 26 nearer 51, 128 nearer 153 than 102.
        QCOMPARE(r.indexes[0], (QList<int>{(5 * 6 + 0) * 6 + 1, (0 * 6 + 1) * 6 + 3, 0}));
        // Only the colour bits are compared; the reserved byte of used entries is left unchecked.
        QCOMPARE(r.table[181] & 0xFFFFFF, qRgb(255, 0, 51) & 0xFFFFFF);
        // Entry 9 = levels (0, 1, 3) rebuilds as (0, 51, 153).
        QCOMPARE(r.table[9] & 0xFFFFFF, qRgb(0, 51, 153) & 0xFFFFFF);
        // Entries past 215 stay grey $80 with reserved $80.
        QCOMPARE(r.table[216], qRgba(0x80, 0x80, 0x80, 0x80));
        QCOMPARE(r.table[255], qRgba(0x80, 0x80, 0x80, 0x80));
    }

    void uniform784()
    {
        // 64 lies as far from 43 as from 85: the lower level wins.
        const TWkBitmap bitmap = bitmapOf({{qRgb(128, 36, 170), qRgb(64, 255, 42)}});
        const Reduced r = reduce(bitmap, cmUniform784);
        // 224 = 7 red × 8 green × 4 blue levels, with index (r × 8 + g) × 4 + b.
        QCOMPARE(r.clrUsed, 224);
        // (128, 36, 170) lands on levels (3, 1, 2), giving (25 × 4) + 2 = 102; (64, 255, 42) lands
        // on (1, 7, 0), giving 15 × 4 = 60, with blue 42 taking level 0.
        QCOMPARE(r.indexes[0], (QList<int>{(3 * 8 + 1) * 4 + 2, (1 * 8 + 7) * 4 + 0}));
        QCOMPARE(r.table[102] & 0xFFFFFF, qRgb(128, 36, 170) & 0xFFFFFF);
        QCOMPARE(r.table[60] & 0xFFFFFF, qRgb(43, 255, 0) & 0xFFFFFF);
        // Entries past 223 get the same grey filler as the 6-6-6 table.
        QCOMPARE(r.table[224], qRgba(0x80, 0x80, 0x80, 0x80));
    }

    // Each pixel shows one channel, chosen by its column and its row counted
    // from the bottom.
    void channelPattern()
    {
        const QRgb c = qRgb(100, 200, 40);
        const TWkBitmap bitmap = bitmapOf({{c, c, c}, {c, c, c}});
        const Reduced r = reduce(bitmap, cmChannelPattern);
        // No entry is left unused in this table, and colours used reads 0.
        QCOMPARE(r.clrUsed, 0);
        // Each channel keeps its top 6 bits in its own band of 64 entries: red 100 >> 2 = 25,
        // green 64 + 50 = 114, blue 128 + 10 = 138.
        const int red = 100 >> 2, green = 64 + (200 >> 2), blue = 128 + (40 >> 2);
        QCOMPARE(r.indexes[1], (QList<int>{red, green, blue})); // bottom row, y = 0
        QCOMPARE(r.indexes[0], (QList<int>{green, blue, red})); // y = 1
        // Entry k of a band shows its channel at k × 4: entry 10 is red 40, entry 191 is blue 63 ×
        // 4 = 252, and entries from 192 on are black.
        QCOMPARE(r.table[10], qRgba(40, 0, 0, 0));
        QCOMPARE(r.table[64 + 10], qRgba(0, 40, 0, 0));
        QCOMPARE(r.table[128 + 63], qRgba(0, 0, 252, 0));
        QCOMPARE(r.table[200], qRgba(0, 0, 0, 0));
    }

    // Fewer than 256 colours: each kept exactly, ordered by frequency, the
    // rest of the table grey.
    void histogramFewColours()
    {
        const QRgb a = qRgb(10, 20, 30), b = qRgb(200, 0, 7), c = qRgb(1, 2, 3);
        const TWkBitmap bitmap = bitmapOf({{c, b, a}, {a, b, a}});
        const Reduced r = reduce(bitmap, cmHistogram);
        QCOMPARE(r.clrUsed, 0);
        // a appears three times, b twice and c once, so they take entries 0, 1 and 2; their
        // reserved bytes are 0, hence opaque().
        QCOMPARE(opaque(r.table[0]), a);
        QCOMPARE(opaque(r.table[1]), b);
        QCOMPARE(opaque(r.table[2]), c);
        // The rest of the table is grey 128 with reserved byte 0, unlike the uniform tables'
        // filler.
        QCOMPARE(r.table[3], qRgba(128, 128, 128, 0));
        QCOMPARE(r.table[255], qRgba(128, 128, 128, 0));
        QCOMPARE(r.indexes[0], (QList<int>{2, 1, 0}));
        QCOMPARE(r.indexes[1], (QList<int>{0, 1, 0}));
    }

    // 300 colours: the 256 most frequent kept, the 44 others on their nearest.
    void histogram300Colours()
    {
        QList<QList<QRgb>> rows;
        QList<QRgb> frequent, rare;
        for (int i = 0; i < 256; ++i)
            frequent.append(qRgb(i, 0, 0));
        for (int i = 0; i < 44; ++i)
            rare.append(qRgb(i * 5, 40 + i, 3));
        rows.append(frequent);
        rows.append(frequent);
        QList<QRgb> last = rare;
        // The black padding equals frequent[0], so it adds no colour: 256 + 44 = 300 distinct
        // colours, each ramp colour seen at least twice and each rare one once.
        while (last.size() < 256)
            last.append(qRgb(0, 0, 0));
        rows.append(last);
        const Reduced r = reduce(bitmapOf(rows), cmHistogram);
        QList<QRgb> table;
        for (QRgb e : r.table)
            table.append(opaque(e));
        // Every colour seen twice must survive in the table, and each first-row pixel must map
        // back to its own colour.
        for (QRgb f : frequent)
            QVERIFY(table.contains(f));
        for (int x = 0; x < 256; ++x)
            QCOMPARE(table[r.indexes[0][x]], frequent[x]);
        // The expected index comes from brute force over the whole table by squared RGB distance,
        // the first entry winning ties, since only a strict improvement replaces best.
        for (int i = 0; i < 44; ++i) {
            const QRgb want = rare[i];
            // The nearest of the red ramp: the red nearest, green and blue fixed.
            int best = 0;
            // -1 marks that no entry has been measured yet.
            qint64 bestD = -1;
            for (int k = 0; k < 256; ++k) {
                const qint64 dr = qRed(want) - qRed(table[k]), dg = qGreen(want) - qGreen(table[k]),
                             db = qBlue(want) - qBlue(table[k]);
                const qint64 d = dr * dr + dg * dg + db * db;
                if (bestD < 0 || d < bestD) {
                    bestD = d;
                    best = k;
                }
            }
            QCOMPARE(r.indexes[2][i], best);
        }
    }

    // 3072 colours: collected again with the blue mask $FE (1536 colours).
    void histogramCoarsensTheBlueMaskFirst()
    {
        QList<QList<QRgb>> rows;
        // 12 reds × 256 blues = 3072 distinct colours, and masking blue with $FE leaves 1536. Red
        // runs 1, 4, …, 34, so red % 3 == 1 shows that red was never masked.
        for (int red = 0; red < 12; ++red) {
            QList<QRgb> row;
            for (int blue = 0; blue < 256; ++blue)
                row.append(qRgb(red * 3 + 1, 7, blue));
            rows.append(row);
        }
        const Reduced r = reduce(bitmapOf(rows), cmHistogram);
        for (int i = 0; i < 256; ++i) {
            // All 256 entries are checked, not only the used ones; grey filler would fail the
            // green test, so the table must be full of collected colours.
            QCOMPARE(qBlue(r.table[i]) % 2, 0);
            QCOMPARE(qGreen(r.table[i]), 7);
            QCOMPARE(qRed(r.table[i]) % 3, 1); // red untouched
        }
        // Two neighbours in blue share their masked colour.
        QCOMPARE(r.indexes[0][10], r.indexes[0][11]);
    }

    void medianCutOneColour_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QRgb>("expected");
        // Each channel comes back at the top of its 16-wide cell: 100 → 6 × 16 + 15 = 111, 200 →
        // 207, 30 → 31. Near black, with every channel in cell 0, comes back as pure black.
        QTest::newRow("colour") << qRgb(100, 200, 30) << qRgb(6 * 16 + 15, 12 * 16 + 15, 1 * 16 + 15);
        QTest::newRow("near black") << qRgb(10, 5, 15) << qRgb(0, 0, 0);
    }
    void medianCutOneColour()
    {
        QFETCH(QRgb, colour);
        QFETCH(QRgb, expected);
        const Reduced r = reduce(bitmapOf({{colour, colour}, {colour, colour}}), cmMedianCut);
        // Colours used counts the boxes made, here one; the next entry stays zero with reserved
        // byte 0.
        QCOMPARE(r.clrUsed, 1);
        QCOMPARE(opaque(r.table[0]), expected);
        QCOMPARE(r.table[1], qRgba(0, 0, 0, 0));
        QCOMPARE(r.indexes[0], (QList<int>{0, 0}));
    }

    void medianCutSplitsByTheWidestChannel()
    {
        const QRgb k = qRgb(0, 0, 0), w = qRgb(255, 255, 255);
        // Black and white differ equally on all channels; the split puts black at 0 and white at
        // 1.
        const Reduced two = reduce(bitmapOf({{k, w}, {w, k}}), cmMedianCut);
        QCOMPARE(two.clrUsed, 2);
        QCOMPARE(opaque(two.table[0]), qRgb(0, 0, 0));
        QCOMPARE(opaque(two.table[1]), qRgb(255, 255, 255));
        QCOMPARE(two.indexes[0], (QList<int>{0, 1}));
        QCOMPARE(two.indexes[1], (QList<int>{1, 0}));

        // Four greens along one channel: every cell its own box.
        QList<QRgb> greens;
        for (int g = 0; g < 4; ++g)
            greens.append(qRgb(0, 64 * g + 32, 0));
        const Reduced four = reduce(bitmapOf({greens}), cmMedianCut);
        QCOMPARE(four.clrUsed, 4);
        QSet<int> used(four.indexes[0].begin(), four.indexes[0].end());
        QCOMPARE(used.size(), 4);
        for (int x = 0; x < 4; ++x)
            QCOMPARE(qGreen(four.table[four.indexes[0][x]]), (64 * x + 32) / 16 * 16 + 15);
    }

    void ownFormatUnlessGray()
    {
        QImage image(2, 1, QImage::Format_Indexed8);
        image.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
        image.setPixel(0, 0, 0);
        image.setPixel(1, 0, 1);
        const TWkBitmap bitmap(image, TPixelFormat::pf8bit);
        // An 8-bit bitmap asked for 8 bits under a mapping other than cmGray is saved as it
        // stands, byte for byte.
        QCOMPARE(BitmapToMemoryStream(bitmap, TPixelFormat::pf8bit, cmMedianCut), bitmap.SaveToStream());
        const Reduced grey = reduce(bitmap, cmGray);
        // cmGray still recomputes from the palette colours: red 255 gives 19635 >> 8 = 76, blue
        // 255 gives 7395 >> 8 = 28.
        QCOMPARE(grey.indexes[0], (QList<int>{(255 * 77) >> 8, (255 * 29) >> 8}));

        const TWkBitmap deep(QImage(3, 3, QImage::Format_RGB32), TPixelFormat::pf24bit);
        // A 24-bit bitmap asked for 24 bits stays 24 bits even under cmGray.
        const QByteArray again = BitmapToMemoryStream(deep, TPixelFormat::pf24bit, cmGray);
        QCOMPARE(u16(again, 28), quint16(24));
    }

    void formatsNotImplemented()
    {
        const TWkBitmap deep(QImage(3, 3, QImage::Format_RGB32), TPixelFormat::pf24bit);
        try {
            // Reducing a 24-bit bitmap to 16 bits is refused with EWkKitError.
            BitmapToMemoryStream(deep, TPixelFormat::pf16bit, cmHistogram);
            QFAIL("16 bits");
        } catch (const EWkKitError &e) {
            QCOMPARE(e.message(), QStringLiteral("BitmapToMemoryStream: pixel format not implemented"));
        }
        QImage sixteen(2, 2, QImage::Format_RGB32);
        sixteen.fill(qRgb(8, 16, 248));
        const TWkBitmap own(sixteen, TPixelFormat::pf16bit);
        // A bitmap already in pf16bit asked for pf16bit is passed through as its own saved stream.
        const QByteArray saved = BitmapToMemoryStream(own, TPixelFormat::pf16bit, cmHistogram);
        QCOMPARE(saved, own.SaveToStream());
        QCOMPARE(u16(saved, 28), quint16(16));

        try {
            // A bitmap without pixels throws EInvalidGraphic before any format choice.
            BitmapToMemoryStream(TWkBitmap(), TPixelFormat::pf8bit, cmHistogram);
            QFAIL("no pixels");
        } catch (const EInvalidGraphic &e) {
            QCOMPARE(e.message(), QStringLiteral("Image bitmap incorrecte"));
        }
    }

    void formatByColourCount_data()
    {
        QTest::addColumn<int>("colors");
        QTest::addColumn<int>("bits");
        // Up to 2 colours give 1 bit, up to 16 give 4, up to 256 give 8, and more give 24; the
        // rows sit on each boundary. Only the count decides here, as the image is one flat colour.
        QTest::newRow("1") << 1 << 1;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 4;
        QTest::newRow("16") << 16 << 4;
        QTest::newRow("17") << 17 << 8;
        QTest::newRow("256") << 256 << 8;
        QTest::newRow("257") << 257 << 24;
    }
    void formatByColourCount()
    {
        QFETCH(int, colors);
        QFETCH(int, bits);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(qRgb(1, 2, 3));
        const TWkBitmap bitmap(image, TPixelFormat::pf32bit);
        QCOMPARE(int(u16(BitmapToStreamByColors(bitmap, colors), 28)), bits);
    }

    void reduceBitmapColors()
    {
        TWkBitmap bitmap = bitmapOf({{qRgb(1, 2, 3), qRgb(250, 0, 0)}});
        // A count of 0 leaves the bitmap at 24 bits.
        ReduceBitmapColors(bitmap, 0);
        QCOMPARE(bitmap.pixelFormat(), TPixelFormat::pf24bit);
        // 200 colours picks 8 bits, and with only two colours in the image both survive exactly.
        ReduceBitmapColors(bitmap, 200);
        QCOMPARE(bitmap.pixelFormat(), TPixelFormat::pf8bit);
        QCOMPARE(bitmap.image().pixel(0, 0), qRgb(1, 2, 3));
        QCOMPARE(bitmap.image().pixel(1, 0), qRgb(250, 0, 0));
        TWkBitmap none;
        // A bitmap without pixels stays without a handle and throws nothing.
        ReduceBitmapColors(none, 16);
        QVERIFY(!none.hasHandle());
    }
};

PM_TEST_MAIN(TestWkKitUtils)
#include "tst_wkkitutils.moc"
