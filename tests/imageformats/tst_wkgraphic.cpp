/*
 * Checks the bitmap writer and reader in Wk by writing QImages with Wk::writeBmp, checking header
 * fields at their fixed little-endian byte offsets, and reading them back into TWkBitmap with
 * Wk::readBmp. The helpers at the top read and patch 16- and 32-bit fields of a QByteArray in
 * place. That lets the tests hand-build core-header and bit-field files and corrupt a valid file
 * one field at a time. Malformed input must raise EInvalidGraphic with a fixed message, and the
 * last test also exercises the format registry.
 */
#include "testenv.h"

#include "imageformats/wkgraphic.h"

#include <QtEndian>

namespace {
// Reads a little-endian field at byte offset at; the caller must keep the whole field inside b.
quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
// Overwrites a field in place through data(), so b must already be long enough to hold it.
void set32(QByteArray &b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}
void set16(QByteArray &b, int at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Four colours every depth can hold exactly at 4 bits and above.
QImage sample()
{
    QImage image(5, 3, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 255)};
    // Colour index is (x + 2y) % 4, so row 0 runs black, red, green, white, black and each lower
    // row starts two colours later; (0,0) is black and (3,0) white, which the 1-bit check relies
    // on.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, colours[(x + 2 * y) % 4]);
    return image;
}
} // namespace

// Each private slot runs as a QtTest case; a slot ending in _data supplies the rows that the slot
// of the same name reads with QFETCH.
class TestWkGraphic : public QObject
{
    Q_OBJECT

private slots:
    void headersAtEachDepth_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("tableEntries");
        QTest::addColumn<int>("stride");
        QTest::addColumn<TPixelFormat>("format");
        // Stride is the 5-pixel row rounded up to 4 bytes: 1 bit gives 1 byte padded to 4, 8 bits
        // 5 padded to 8, 24 bits 15 padded to 16. A 16-bit file without masks reads back as
        // pf15bit.
        QTest::newRow("1 bit") << 1 << 2 << 4 << TPixelFormat::pf1bit;
        QTest::newRow("4 bits") << 4 << 16 << 4 << TPixelFormat::pf4bit;
        QTest::newRow("8 bits") << 8 << 256 << 8 << TPixelFormat::pf8bit;
        QTest::newRow("16 bits") << 16 << 0 << 12 << TPixelFormat::pf15bit;
        QTest::newRow("24 bits") << 24 << 0 << 16 << TPixelFormat::pf24bit;
        QTest::newRow("32 bits") << 32 << 0 << 20 << TPixelFormat::pf32bit;
    }
    void headersAtEachDepth()
    {
        QFETCH(int, bits);
        QFETCH(int, tableEntries);
        QFETCH(int, stride);
        QFETCH(TPixelFormat, format);
        const QImage image = sample();
        const QByteArray file = Wk::writeBmp(image, bits);
        QCOMPARE(file.left(2), QByteArray("BM"));
        // Pixels follow the 14-byte file header, the 40-byte info header and 4 bytes per table
        // entry: at 8 bits 54 + 1024 = 1078, and the file is 1078 + 8 * 3 = 1102 bytes.
        const int offset = 54 + 4 * tableEntries;
        // Offsets in turn hold file size, pixel offset, header size, width, height, planes, bit
        // count, compression 0 for none, and pixel data size.
        QCOMPARE(u32(file, 2), quint32(offset + stride * 3));
        QCOMPARE(u32(file, 10), quint32(offset));
        QCOMPARE(u32(file, 14), 40u);
        QCOMPARE(u32(file, 18), 5u);
        QCOMPARE(u32(file, 22), 3u);
        QCOMPARE(u16(file, 26), quint16(1));
        QCOMPARE(u16(file, 28), quint16(bits));
        QCOMPARE(u32(file, 30), 0u);
        QCOMPARE(u32(file, 34), quint32(stride * 3));
        QCOMPARE(file.size(), offset + stride * 3);

        const TWkBitmap back = Wk::readBmp(file);
        QCOMPARE(back.pixelFormat(), format);
        QCOMPARE(back.width(), 5);
        QCOMPARE(back.height(), 3);
        if (bits == 1) {
            // Black and white only: red and green fall to the nearer one.
            QCOMPARE(back.image().pixel(0, 0), qRgb(0, 0, 0));
            QCOMPARE(back.image().pixel(3, 0), qRgb(255, 255, 255));
            return;
        }
        // Setting the alpha byte limits the match to red, green and blue; channels of 0 or 255
        // come back exact even through the 5-bit channels of the 16-bit file.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(back.image().pixel(x, y) | 0xFF000000u, image.pixel(x, y));
    }

    // The first row in the file is the bottom one, unless the height is negative.
    void rowOrder()
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(10, 20, 30));
        image.setPixel(1, 0, qRgb(10, 20, 30));
        image.setPixel(0, 1, qRgb(200, 100, 50));
        image.setPixel(1, 1, qRgb(200, 100, 50));
        // Each 2-pixel row is 6 bytes padded to 8. With a positive height the bottom row comes
        // first, stored blue, green, red, so byte 54 is its blue 50 and byte 56 its red 200.
        QByteArray file = Wk::writeBmp(image, 24);
        QCOMPARE(quint8(file[54]), quint8(50));
        QCOMPARE(quint8(file[56]), quint8(200));
        // Top-down: the same bytes read upside down.
        set32(file, 22, quint32(-2));
        // Only the height field changes, so the reader must use its absolute value for the row
        // count while the sizes and offset stay valid.
        const TWkBitmap flipped = Wk::readBmp(file);
        QCOMPARE(flipped.image().pixel(0, 0), qRgb(200, 100, 50));
        QCOMPARE(flipped.image().pixel(0, 1), qRgb(10, 20, 30));
    }

    void indexedImagesKeepTheirTable()
    {
        QImage image(3, 1, QImage::Format_Indexed8);
        image.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)});
        image.setPixel(0, 0, 2);
        image.setPixel(1, 0, 0);
        image.setPixel(2, 0, 1);
        // At 4 bits the table has 16 four-byte entries in blue, green, red order, so pixels start
        // at 54 + 64. Indexes are packed high nibble first and match the source table, so the
        // writer keeps that table's order.
        const QByteArray file = Wk::writeBmp(image, 4);
        QCOMPARE(quint8(file[54]), quint8(3));         // blue of entry 0
        QCOMPARE(quint8(file[54 + 64]), quint8(0x20)); // indexes 2 and 0
        QCOMPARE(quint8(file[54 + 65]), quint8(0x10)); // index 1
        const TWkBitmap back = Wk::readBmp(file);
        QCOMPARE(back.image().pixel(0, 0), qRgb(7, 8, 9));
        QCOMPARE(back.image().pixel(2, 0), qRgb(4, 5, 6));
    }

    void coreHeaderAndBitFields()
    {
        // A 12-byte header with a 3-byte colour table.
        QByteArray core("BM", 2);
        // These 12 zero bytes finish the file header; its size and pixel offset are patched once
        // the layout is known.
        core.append(QByteArray(12, '\0'));
        QByteArray info(12, '\0');
        // After its 32-bit size of 12, the core header holds 16-bit width 2, height 1, planes 1
        // and 1 bit per pixel.
        set32(info, 0, 12);
        set16(info, 4, 2);
        set16(info, 6, 1);
        set16(info, 8, 1);
        set16(info, 10, 1);
        core.append(info);
        core.append("\x00\x00\xFF\xFF\x00\x00", 6); // red, blue
        core.append("\x40\x00\x00\x00", 4);         // pixels 0, 1
        // Pixels sit after 14 + 12 header bytes and two 3-byte entries, at 32; 0x40 gives pixel 0
        // bit 0 (red) and pixel 1 bit 1 (blue), and the row pads to 4 bytes, making 36.
        set32(core, 10, 14 + 12 + 6);
        set32(core, 2, quint32(core.size()));
        const TWkBitmap bitmap = Wk::readBmp(core);
        QCOMPARE(bitmap.image().pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(bitmap.image().pixel(1, 0), qRgb(0, 0, 255));

        // 16 bits 5-6-5 with bit fields.
        QByteArray fields = Wk::writeBmp(QImage(1, 1, QImage::Format_RGB32), 16);
        // Compression 3 means bit fields: three 32-bit masks go straight after the 40-byte header,
        // moving pixels from 54 to 66. The pixel 0x07E0 fills the whole green mask and expands to
        // 255.
        set32(fields, 30, 3);
        fields.insert(54, QByteArray(12, '\0'));
        set32(fields, 54, 0xF800);
        set32(fields, 58, 0x07E0);
        set32(fields, 62, 0x001F);
        set32(fields, 10, 66);
        set16(fields, 66, 0x07E0);
        const TWkBitmap green = Wk::readBmp(fields);
        QCOMPARE(green.pixelFormat(), TPixelFormat::pf16bit);
        QCOMPARE(green.image().pixel(0, 0), qRgb(0, 255, 0));
    }

    void malformedBitmaps_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Rows start from a valid 8-bit file and change its length or header fields.
        const QByteArray good = Wk::writeBmp(sample(), 8);
        const auto patched32 = [&](int at, quint32 v) {
            QByteArray b = good;
            set32(b, at, v);
            return b;
        };
        const auto patched16 = [&](int at, quint16 v) {
            QByteArray b = good;
            set16(b, at, v);
            return b;
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no signature") << QByteArray("XM") + good.mid(2);
        // 14 bytes end right after the file header; 30 bytes cut the info header just before its
        // compression field.
        QTest::newRow("file header only") << good.left(14);
        QTest::newRow("info header cut") << good.left(30);
        QTest::newRow("pixels cut") << good.left(good.size() - 1);
        QTest::newRow("width 0") << patched32(18, 0);
        QTest::newRow("negative width") << patched32(18, quint32(-5));
        QTest::newRow("height 0") << patched32(22, 0);
        QTest::newRow("huge width") << patched32(18, 0x7FFFFFFF);
        QTest::newRow("huge height") << patched32(22, 0x7FFFFFFF);
        // 0x80000000 is the lowest int, whose absolute value does not fit in an int.
        QTest::newRow("lowest height") << patched32(22, 0x80000000);
        // 16000 by 16000 is 256,000,000 pixels, while the file holds pixel data for only 5 by 3.
        QTest::newRow("too many pixels") << [&] {
            QByteArray b = patched32(18, 16000);
            set32(b, 22, 16000);
            return b;
        }();
        QTest::newRow("2 bits") << patched16(28, 2);
        QTest::newRow("0 bits") << patched16(28, 0);
        QTest::newRow("run-length") << patched32(30, 1);
        QTest::newRow("pixel offset past the end") << patched32(10, 0x7FFFFFF0);
        QTest::newRow("pixel offset inside the header") << patched32(10, 4);
        QTest::newRow("header size huge") << patched32(14, 0xFFFFFFF0);
        // 39 lies between the 12-byte core and the 40-byte info header sizes.
        QTest::newRow("header size 39") << patched32(14, 39);
        QTest::newRow("core header, 2 planes") << [&] {
            QByteArray b = good;
            set32(b, 14, 12);
            set16(b, 22, 2);
            return b;
        }();
    }
    // Passing requires readBmp to throw EInvalidGraphic with exactly this message; returning
    // normally reaches QFAIL.
    void malformedBitmaps()
    {
        QFETCH(QByteArray, file);
        try {
            Wk::readBmp(file);
            QFAIL("read");
        } catch (const EInvalidGraphic &e) {
            QCOMPARE(e.message(), QStringLiteral("Image bitmap incorrecte"));
        }
    }

    // A colour count larger than the table allows is bounded, and indexes
    // past a short table read as its first entry.
    void colourTableBounds()
    {
        // Offset 46 is the colours-used count. All ones is capped at 256, the most 8 bits can
        // index, and the pixel offset is untouched, so pixels are still read from 1078.
        QByteArray file = Wk::writeBmp(sample(), 8);
        set32(file, 46, 0xFFFFFFFF);
        const TWkBitmap all = Wk::readBmp(file);
        QCOMPARE(all.image().colorCount(), 256);
        // Sample indexes 2 and 3 lie outside a two-entry table, yet every index read must be below
        // 2.
        set32(file, 46, 2);
        const TWkBitmap two = Wk::readBmp(file);
        QCOMPARE(two.image().colorCount(), 2);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                QVERIFY(two.image().pixelIndex(x, y) < 2);
    }

    void savesInItsOwnFormat()
    {
        // Saving keeps the bitmap's own format: 24 bits given at construction, 4 bits taken from
        // the loaded file. An empty bitmap throws instead.
        TWkBitmap bitmap(sample(), TPixelFormat::pf24bit);
        QCOMPARE(u16(bitmap.SaveToStream(), 28), quint16(24));
        TWkBitmap loaded;
        loaded.LoadFromStream(Wk::writeBmp(sample(), 4));
        QCOMPARE(loaded.pixelFormat(), TPixelFormat::pf4bit);
        QCOMPARE(u16(loaded.SaveToStream(), 28), quint16(4));
        TWkBitmap none;
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, none.SaveToStream());
    }

    void registry()
    {
        const auto formats = Wk::registeredFormats();
        const auto ani = std::find_if(formats.begin(), formats.end(),
                                      [](const Wk::PictureFormat &f) { return f.extension == "ani"; });
        QVERIFY(ani != formats.end());
        QCOMPARE(ani->description, QStringLiteral("ANI Image"));
        // Extensions compare without case, so xyz replaces the XYZ entry instead of adding one,
        // and the last entry carries the newer description.
        Wk::registerFileFormat(QStringLiteral("XYZ"), QStringLiteral("Essai"), nullptr);
        QCOMPARE(Wk::registeredFormats().size(), formats.size() + 1);
        Wk::registerFileFormat(QStringLiteral("xyz"), QStringLiteral("Essai 2"), nullptr);
        QCOMPARE(Wk::registeredFormats().size(), formats.size() + 1);
        QCOMPARE(Wk::registeredFormats().last().description, QStringLiteral("Essai 2"));
        // An extension with no registered format yields no picture.
        QVERIFY(!Wk::loadPicture(TestEnv::root() + "/picture.unknown"));
    }
};

PM_TEST_MAIN(TestWkGraphic)
#include "tst_wkgraphic.moc"
