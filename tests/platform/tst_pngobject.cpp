/*
 * Tests TPNGObject's PNG reading and writing against fixture files whose pixels follow small
 * formulas of x and y. decodesFixtures reads each fixture, checks its colour type, depth,
 * transparency mode and interlacing, and compares every pixel, both directly and through toImage,
 * with the row's formula; it then writes the picture and reads it back. The other slots cover
 * per-row sample access and its bounds, adding an alpha channel, conversion from QImage, drawing
 * with alpha, refusal of damaged or oversized input, and a palette index with no entry. load is
 * the shared reader: a failed read only warns, so each test's own comparisons report the failure.
 */
#include "testenv.h"

#include "platform/pngobject.h"

#include <QPainter>

#include <functional>

// The fixtures are drawn by tools/make_png_fixtures.py from the formulas
// below: 9 x 7 pixels each.
namespace {

// The size of every fixture; the pixel loops and the bounds checks in samplesAndRows rely on it.
constexpr int W = 9;
constexpr int H = 7;
// Four entries, matching the modulo 4 in paletteIndex.
const QRgb Palette[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(10, 20, 30)};

int paletteIndex(int x, int y)
{
    // Cycles through 0 to 3: at (1, 2) it gives (1 + 4) % 4 = 1, the green entry.
    return (x + 2 * y) % 4;
}
int grey8(int x, int y)
{
    // Masked to one byte so it is a valid 8-bit grey: at (8, 6) it gives (200 + 180) & 255 = 124.
    return (x * 25 + y * 30) & 255;
}
int greyAlpha(int x, int y)
{
    return (x * 30 + y * 7) & 255;
}
QRgb rgb8(int x, int y)
{
    // Red grows with x and green with y, so no two pixels of 9 x 7 share a colour; blue is masked
    // to a byte.
    return qRgb(x * 20, y * 30, (x * y * 5) & 255);
}
int rgbaAlpha(int x, int y)
{
    // The + 3 keeps alpha above 0 on row 0 and column 0, where x * y is 0; at (3, 2) it gives 54 +
    // 3 = 57.
    return (x * y * 9 + 3) & 255;
}
QRgb withAlpha(QRgb color, int alpha)
{
    // Replaces the top byte of the ARGB value with alpha and keeps the colour bits.
    return (color & 0x00FFFFFFu) | (QRgb(alpha) << 24);
}
QRgb grey(int value)
{
    return qRgb(value, value, value);
}

using Formula = std::function<QRgb(int, int)>;

// Reads png/<name>.png from the fixtures; on failure it prints a warning and returns the object as
// loadFromData left it.
TPNGObject load(const QString &name)
{
    TPNGObject png;
    QString error;
    if (!png.loadFromData(TestEnv::readFile(TestEnv::fixture(QStringLiteral("png/%1.png").arg(name))), &error))
        qWarning() << name << error;
    return png;
}

} // namespace

// Declared so that Formula and both enums can be columns of the data tables.
Q_DECLARE_METATYPE(Formula)
Q_DECLARE_METATYPE(TPNGObject::ColorType)
Q_DECLARE_METATYPE(TPNGObject::TransparencyMode)

class TestPngObject : public QObject
{
    Q_OBJECT

private slots:
    void decodesFixtures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TPNGObject::ColorType>("type");
        QTest::addColumn<int>("depth");
        QTest::addColumn<TPNGObject::TransparencyMode>("mode");
        QTest::addColumn<Formula>("expected");
        using P = TPNGObject;
        // All palette fixtures share one formula whatever their depth; with only four entries, a
        // 2-bit index is enough.
        const Formula palette = [](int x, int y) { return Palette[paletteIndex(x, y)]; };
        const Formula rgba = [](int x, int y) { return withAlpha(rgb8(x, y), rgbaAlpha(x, y)); };
        QTest::newRow("palette 8 bits") << "palette8" << P::ctPalette << 8 << P::ptmNone << palette;
        QTest::newRow("palette 2 bits") << "palette2" << P::ctPalette << 2 << P::ptmNone << palette;
        QTest::newRow("palette with alpha")
            << "palette_trns" << P::ctPalette << 8 << P::ptmPartial << Formula([](int x, int y) {
                   // Alpha by palette entry: entry 0 is transparent, entry 1 half covered and the
                   // rest opaque, hence ptmPartial.
                   const int alpha[] = {0, 128, 255, 255};
                   const int i = paletteIndex(x, y);
                   return withAlpha(Palette[i], alpha[i]);
               });
        QTest::newRow("grey 8 bits") << "grey8" << P::ctGrey << 8 << P::ptmNone
                                     << Formula([](int x, int y) { return grey(grey8(x, y)); });
        QTest::newRow("grey 1 bit") << "grey1" << P::ctGrey << 1 << P::ptmNone
                                    << Formula([](int x, int y) { return grey(((x + y) & 1) * 255); });
        QTest::newRow("grey 4 bits") << "grey4" << P::ctGrey << 4 << P::ptmNone
                                     << Formula([](int x, int y) { return grey(((x + y) & 15) * 17); });
        QTest::newRow("grey with a transparent grey")
            << "grey_trns" << P::ctGrey << 8 << P::ptmBit << Formula([](int x, int y) {
                   const int g = grey8(x, y);
                   // Grey 55 alone is transparent, at (1, 1) for example, where 25 + 30 = 55;
                   // alpha is only ever 0 or 255, hence ptmBit.
                   return withAlpha(grey(g), g == 55 ? 0 : 255);
               });
        QTest::newRow("grey and alpha") << "grey_alpha" << P::ctGreyAlpha << 8 << P::ptmPartial
                                        << Formula([](int x, int y) {
                                               return withAlpha(grey(grey8(x, y)), greyAlpha(x, y));
                                           });
        QTest::newRow("RGB") << "rgb8" << P::ctRGB << 8 << P::ptmNone << Formula(rgb8);
        QTest::newRow("RGB with a transparent colour")
            << "rgb_trns" << P::ctRGB << 8 << P::ptmBit
            << Formula([](int x, int y) { return withAlpha(rgb8(x, y), x == 2 && y == 1 ? 0 : 255); });
        QTest::newRow("RGBA") << "rgba8" << P::ctRGBAlpha << 8 << P::ptmPartial << rgba;
        // The 16-bit fixtures must read back as the same 8-bit values, so they share the 8-bit
        // formulas.
        QTest::newRow("RGB 16 bits") << "rgb16" << P::ctRGB << 16 << P::ptmNone << Formula(rgb8);
        QTest::newRow("RGBA 16 bits") << "rgba16" << P::ctRGBAlpha << 16 << P::ptmPartial << rgba;
        // A 16-bit transparent grey becomes an alpha channel, so that the
        // grey that only shares its high byte stays opaque.
        QTest::newRow("grey 16 bits with a transparent grey")
            << "grey16_trns" << P::ctGreyAlpha << 16 << P::ptmPartial << Formula([](int x, int y) {
                   const int g = grey8(x, y);
                   return withAlpha(grey(g), g == 55 ? 0 : 255);
               });
        QTest::newRow("RGBA interlaced") << "rgba8_interlaced" << P::ctRGBAlpha << 8 << P::ptmPartial << rgba;
        QTest::newRow("palette 4 bits interlaced")
            << "palette4_interlaced" << P::ctPalette << 4 << P::ptmNone << palette;
        QTest::newRow("grey 1 bit interlaced") << "grey1_interlaced" << P::ctGrey << 1 << P::ptmNone
                                               << Formula([](int x, int y) { return grey(((x + y) & 1) * 255); });
    }
    void decodesFixtures()
    {
        QFETCH(QString, name);
        QFETCH(TPNGObject::ColorType, type);
        QFETCH(int, depth);
        QFETCH(TPNGObject::TransparencyMode, mode);
        QFETCH(Formula, expected);
        const TPNGObject png = load(name);
        QCOMPARE(png.width(), W);
        QCOMPARE(png.height(), H);
        QCOMPARE(png.colorType(), type);
        QCOMPARE(png.bitDepth(), depth);
        QCOMPARE(png.transparencyMode(), mode);
        // Only fixtures whose name ends in "interlaced" are interlaced.
        QCOMPARE(png.interlaced(), name.endsWith(QLatin1String("interlaced")));
        const QImage image = png.toImage();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                QCOMPARE(png.pixel(x, y), expected(x, y));
                QCOMPARE(image.pixel(x, y), expected(x, y));
            }

        // Written and read back, every pixel and the type survive (samples
        // are written at 8 bits).
        QString error;
        const QByteArray written = png.saveToData(&error);
        QVERIFY2(!written.isEmpty(), qPrintable(error));
        TPNGObject again;
        QVERIFY2(again.loadFromData(written, &error), qPrintable(error));
        QCOMPARE(again.colorType(), type);
        QCOMPARE(again.bitDepth(), 8);
        QCOMPARE(again.transparencyMode(), mode);
        QVERIFY(again == png);
        QCOMPARE(again.toImage(), image);
    }

    void samplesAndRows()
    {
        TPNGObject png = load(QStringLiteral("grey_alpha"));
        // grey_alpha keeps alpha in rows of its own, so samplesPerPixel counts only the grey
        // sample, and alphaScanline gives the alpha bytes.
        QCOMPARE(png.samplesPerPixel(), 1);
        QCOMPARE(png.scanline(2)[3], uint8_t(grey8(3, 2)));
        QCOMPARE(png.alphaScanline(2)[3], uint8_t(greyAlpha(3, 2)));
        // Rows outside 0 to H - 1 give null, and a pixel beyond the width reads as 0.
        QVERIFY(!png.scanline(H));
        QVERIFY(!png.scanline(-1));
        QVERIFY(!png.alphaScanline(H));
        QCOMPARE(png.pixel(W, 0), QRgb(0));

        const TPNGObject rgb = load(QStringLiteral("rgb8"));
        QCOMPARE(rgb.samplesPerPixel(), 3);
        // A picture without alpha has no alpha rows.
        QVERIFY(!rgb.alphaScanline(0));
    }

    void createsAlpha_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<TPNGObject::ColorType>("type");
        // createAlpha turns a transparent grey into grey with alpha, and a transparent colour or a
        // palette into RGBA; plain RGB also becomes RGBA.
        QTest::newRow("grey with a transparent grey") << "grey_trns" << TPNGObject::ctGreyAlpha;
        QTest::newRow("RGB with a transparent colour") << "rgb_trns" << TPNGObject::ctRGBAlpha;
        QTest::newRow("palette with alpha") << "palette_trns" << TPNGObject::ctRGBAlpha;
        QTest::newRow("RGB") << "rgb8" << TPNGObject::ctRGBAlpha;
    }
    void createsAlpha()
    {
        QFETCH(QString, name);
        QFETCH(TPNGObject::ColorType, type);
        TPNGObject png = load(name);
        const QImage before = png.toImage();
        png.createAlpha();
        QCOMPARE(png.colorType(), type);
        QCOMPARE(png.transparencyMode(), TPNGObject::ptmPartial);
        // However the type changes, the picture must look exactly as before.
        QCOMPARE(png.toImage(), before);
    }

    void assignsFromAndToImages()
    {
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(qRgba(10, 20, 30, 40));
        image.setPixel(2, 1, qRgba(200, 100, 50, 255));
        TPNGObject png;
        // An ARGB32 image becomes RGBA, keeping colour and alpha for each pixel, while an RGB32
        // image becomes plain RGB.
        png.assign(image);
        QCOMPARE(png.colorType(), TPNGObject::ctRGBAlpha);
        QCOMPARE(png.pixel(0, 0), qRgba(10, 20, 30, 40));
        QCOMPARE(png.pixel(2, 1), qRgba(200, 100, 50, 255));

        QImage opaque(2, 2, QImage::Format_RGB32);
        opaque.fill(qRgb(1, 2, 3));
        png.assign(opaque);
        QCOMPARE(png.colorType(), TPNGObject::ctRGB);
        QCOMPARE(png.toImage().pixel(1, 1), qRgb(1, 2, 3));

        // Every pixel has this colour, so all of them turn transparent, in ptmBit mode.
        png.setTransparentColor(qRgb(1, 2, 3));
        QCOMPARE(png.transparencyMode(), TPNGObject::ptmBit);
        QCOMPARE(qAlpha(png.pixel(0, 0)), 0);
    }

    void drawsWithAlpha()
    {
        TPNGObject png;
        png.create(TPNGObject::ctRGBAlpha, 2, 1);
        // Three samples per pixel, so offsets 0 and 3 are the two red bytes; the expected result
        // needs the other colour bytes at 0 and alpha opaque after create.
        png.scanline(0)[0] = 255; // red, opaque
        png.scanline(0)[3] = 255; // red, fully transparent
        png.alphaScanline(0)[1] = 0;
        QImage target(2, 1, QImage::Format_RGB32);
        target.fill(qRgb(0, 0, 255));
        QPainter painter(&target);
        png.draw(painter, QRect(0, 0, 2, 1));
        painter.end();
        // The opaque pixel covers the blue background, and the transparent one leaves it showing.
        QCOMPARE(target.pixel(0, 0), qRgb(255, 0, 0));
        QCOMPARE(target.pixel(1, 0), qRgb(0, 0, 255));
    }

    void refusesDamagedData_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Every damaged file gives this one message, while the oversized ones report their size
        // instead.
        const QString damaged = QStringLiteral("Image PNG endommagée ou illisible");
        QTest::newRow("truncated") << "bad_truncated" << damaged;
        QTest::newRow("header only") << "bad_header_only" << damaged;
        QTest::newRow("bad header CRC") << "bad_ihdr_crc" << damaged;
        QTest::newRow("bad data CRC") << "bad_idat_crc" << damaged;
        QTest::newRow("data before header") << "bad_order" << damaged;
        QTest::newRow("not a PNG") << "bad_signature" << damaged;
        QTest::newRow("palette picture without palette") << "bad_palette_missing" << damaged;
        QTest::newRow("empty file") << "bad_empty" << damaged;
        QTest::newRow("100000 x 100000") << "bad_huge"
                                         << QStringLiteral("Image PNG trop grande : 100000 × 100000 pixels.");
        QTest::newRow("1 x 900000") << "bad_tall" << QStringLiteral("Image PNG trop grande : 1 × 900000 pixels.");
    }
    void refusesDamagedData()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Filled first, so that the test can see that a failed load empties the object instead of
        // keeping the earlier picture.
        TPNGObject png = load(QStringLiteral("rgb8"));
        QVERIFY(!png.isEmpty());
        QString error;
        QVERIFY(!png.loadFromData(TestEnv::readFile(TestEnv::fixture(QStringLiteral("png/%1.png").arg(name))), &error));
        // Only the start of the message is checked.
        QVERIFY2(error.startsWith(message), qPrintable(error));
        // Nothing half-read stays behind.
        QVERIFY(png.isEmpty());
        QVERIFY(png.toImage().isNull());
        QVERIFY(png.saveToData().isEmpty());
    }

    void refusesAPaletteIndexWithoutEntry()
    {
        TPNGObject png;
        png.create(TPNGObject::ctPalette, 2, 2);
        // Index 3 has no entry in a two-entry palette: the pixel reads as black, and saving fails
        // with an error.
        png.scanline(1)[1] = 3;
        png.setPalette({qRgb(1, 1, 1), qRgb(2, 2, 2)});
        QCOMPARE(png.pixel(1, 1), qRgb(0, 0, 0));
        QString error;
        QVERIFY(png.saveToData(&error).isEmpty());
        QVERIFY(!error.isEmpty());
        // With a fourth entry the index is valid, and that entry's alpha of 0 survives the write
        // and the read.
        png.setPalette({qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3), qRgba(4, 4, 4, 0)});
        TPNGObject again;
        QVERIFY(again.loadFromData(png.saveToData(), &error));
        QCOMPARE(again.pixel(1, 1), qRgba(4, 4, 4, 0));
    }

    void refusesOversizedCreation()
    {
        TPNGObject png;
        // One side beyond MaxSide is refused, and so are two sides each within MaxSide whose
        // product is too large; either way the object stays empty.
        png.create(TPNGObject::ctRGB, TPNGObject::MaxSide + 1, 1);
        QVERIFY(png.isEmpty());
        png.create(TPNGObject::ctRGB, TPNGObject::MaxSide, TPNGObject::MaxSide);
        QVERIFY(png.isEmpty()); // more pixels than MaxPixels
    }
};

PM_TEST_MAIN(TestPngObject)
#include "tst_pngobject.moc"
