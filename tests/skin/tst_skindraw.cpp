/*
 * Checks the skin drawing helpers by painting into QImages and reading the pixels back. codedStrip
 * makes every source pixel name its origin: red is the 1-based frame, green its x and blue its y.
 * So an output pixel shows which frame and which source pixel reached it. Frame rectangles and
 * nine-slice, tiled, three-part, centred and keyed drawing are checked that way, while colour
 * helpers and whole-image operations are checked against exact values. Data-driven tests take
 * their rows from the matching _data slots.
 */
#include "testenv.h"

#include "skin/skindraw.h"

#include <QPainter>

namespace {

// A strip of `frames` frames, each w x h, whose pixels tell where they came
// from: red = frame number, green = x inside the frame, blue = y.
QImage codedStrip(int frames, int w, int h, bool vertical = false)
{
    QImage img(vertical ? w : w * frames, vertical ? h * frames : h, QImage::Format_RGB32);
    // qRgb keeps 8 bits per channel, so frames, w and h must stay below 256 for every pixel to
    // stay distinct; codedStrip(2, 10, 10) is 20 x 10.
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                img.setPixel(vertical ? x : f * w + x, vertical ? f * h + y : y, qRgb(f + 1, x, y));
        }
    }
    return img;
}

QRgb px(const QImage &img, int x, int y)
{
    // Drops alpha so results compare against plain 0xRRGGBB values.
    return img.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class TestSkinDraw : public QObject
{
    Q_OBJECT

private slots:
    // The source is always 40 x 8, so four horizontal frames are 10 wide and two vertical ones 4
    // high. Index is 1-based: a count of zero or less means one frame of the whole image, an index
    // past the count gives the last frame (9 of 4 gives x 30), and index 0 gives the first.
    void frameRect_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("first of four") << false << 4 << 1 << QRect(0, 0, 10, 8);
        QTest::newRow("third of four") << false << 4 << 3 << QRect(20, 0, 10, 8);
        QTest::newRow("vertical second") << true << 2 << 2 << QRect(0, 4, 40, 4);
        QTest::newRow("count 0 is one frame") << false << 0 << 1 << QRect(0, 0, 40, 8);
        QTest::newRow("negative count") << false << -3 << 2 << QRect(0, 0, 40, 8);
        QTest::newRow("index beyond the count") << false << 4 << 9 << QRect(30, 0, 10, 8);
        QTest::newRow("index 0") << false << 4 << 0 << QRect(0, 0, 10, 8);
    }
    void frameRect()
    {
        QFETCH(bool, vertical);
        QFETCH(int, frames);
        QFETCH(int, index);
        QFETCH(QRect, expected);
        QCOMPARE(SkinFrameRect(QSize(40, 8), vertical, frames, index), expected);
    }

    void nineSliceKeepsMargins()
    {
        const QImage strip = codedStrip(2, 10, 10);
        // Margins are left 2, top 3, right 4, bottom 1 on a 10 x 10 frame, with every pixel from
        // frame 2. The right margin maps output columns 46..49 to source 6..9, and output row 29
        // to source row 9.
        const QImage out = BuildNineSlice(QSize(50, 30), strip, QMargins(2, 3, 4, 1), false, false, 2, 2);
        QCOMPARE(out.size(), QSize(50, 30));
        // Corners unscaled, from frame 2.
        QCOMPARE(px(out, 0, 0), QRgb(qRgb(2, 0, 0) & 0xFFFFFF));
        QCOMPARE(px(out, 1, 2), QRgb(qRgb(2, 1, 2) & 0xFFFFFF));
        QCOMPARE(px(out, 49, 0), QRgb(qRgb(2, 9, 0) & 0xFFFFFF));
        QCOMPARE(px(out, 46, 29), QRgb(qRgb(2, 6, 9) & 0xFFFFFF));
        QCOMPARE(px(out, 0, 29), QRgb(qRgb(2, 0, 9) & 0xFFFFFF));
        // The top edge stretches along x only: its rows stay rows 0..2.
        QCOMPARE(qBlue(out.pixel(25, 2)), 2);
        // The centre comes from the source centre.
        const QRgb c = out.pixel(25, 15);
        // The source centre is columns 2..5 (10 - 2 - 4 = 4 wide) and rows 3..8 (10 - 3 - 1 = 6
        // high); however it is scaled, it can only yield those greens and blues.
        QVERIFY(qGreen(c) >= 2 && qGreen(c) <= 5);
        QVERIFY(qBlue(c) >= 3 && qBlue(c) <= 8);
    }

    void nineSliceTiledCentre()
    {
        const QImage strip = codedStrip(1, 6, 6);
        // The 4 x 4 centre of a 6 x 6 frame fills 18 output columns, four copies plus 2; that
        // overhang reaches x 19, where the right edge, source column 5, must cover it.
        const QImage out = BuildNineSlice(QSize(20, 20), strip, QMargins(1, 1, 1, 1), false, true, 1, 1);
        // Centre copies are 4 x 4 from (1, 1), unscaled, starting at (1, 1).
        QCOMPARE(px(out, 1, 1), QRgb(qRgb(1, 1, 1) & 0xFFFFFF));
        QCOMPARE(px(out, 5, 1), QRgb(qRgb(1, 1, 1) & 0xFFFFFF));
        // Tiling restarts every 4 pixels from 1: x 6 reads 1 + (6 - 1) % 4 = 2 and y 7 reads 1 +
        // (7 - 1) % 4 = 3.
        QCOMPARE(px(out, 6, 7), QRgb(qRgb(1, 2, 3) & 0xFFFFFF));
        // The right edge covers the overhang.
        QCOMPARE(qGreen(out.pixel(19, 10)), 5);
    }

    void nineSliceSmallerThanMargins()
    {
        const QImage strip = codedStrip(1, 10, 10);
        // Width 5 is below the 3 + 3 side margins, so that axis stretches the whole frame; height
        // 40 has room, so output rows 37..39 copy source rows 7..9.
        const QImage out = BuildNineSlice(QSize(5, 40), strip, QMargins(3, 3, 3, 3), false, false, 1, 1);
        // Horizontally a plain stretch of the whole frame; vertically margins kept.
        QCOMPARE(qGreen(out.pixel(0, 20)), 0);
        QVERIFY(qGreen(out.pixel(4, 20)) >= 8);
        QCOMPARE(qBlue(out.pixel(2, 39)), 9);
        QCOMPARE(qBlue(out.pixel(2, 37)), 7);
    }

    // The strip is two 8 x 8 frames. Whatever a row breaks, a drawn pixel must come from frame 1
    // or 2; 100 frames over 16 pixels gives each a width of 0 by integer division, so nothing is
    // drawn and the white fill stays.
    void faultyInputsStayInside_data()
    {
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("margins wider than the frame") << QMargins(50, 50, 50, 50) << 2 << 1 << true;
        QTest::newRow("negative margins") << QMargins(-5, -5, -5, -5) << 2 << 1 << true;
        QTest::newRow("zero frames") << QMargins(1, 1, 1, 1) << 0 << 1 << true;
        QTest::newRow("index beyond") << QMargins(1, 1, 1, 1) << 2 << 7 << true;
        // Frames of no width: nothing to draw.
        QTest::newRow("more frames than pixels") << QMargins(1, 1, 1, 1) << 100 << 3 << false;
    }
    void faultyInputsStayInside()
    {
        QFETCH(QMargins, margins);
        QFETCH(int, frames);
        QFETCH(int, index);
        QFETCH(bool, drawn);
        const QImage strip = codedStrip(2, 8, 8);
        QImage target(30, 30, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter p(&target);
        // The four functions paint the same area in turn, so the centre check sees the last one
        // that drew there.
        DrawSkinFrame(p, QRect(0, 0, 30, 30), strip, false, true, false, frames, index, margins);
        DrawTiledFrame(p, QRect(0, 0, 30, 30), strip, false, false, frames, index, margins);
        DrawThreePart(p, QRect(0, 0, 30, 30), strip, false, frames, index, margins);
        DrawFrameIndex(p, QRect(0, 0, 30, 30), strip, true, frames, index);
        p.end();
        // Only red values of real frames can appear.
        if (drawn)
            QVERIFY(qRed(target.pixel(15, 15)) >= 1 && qRed(target.pixel(15, 15)) <= 2);
        else
            QCOMPARE(px(target, 15, 15), QRgb(0xFFFFFF));
    }

    void tiledFrameWithoutMiddle()
    {
        // Left and right margins eat the whole frame: the tiling step is 0.
        const QImage strip = codedStrip(1, 6, 4);
        QImage target(40, 10, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter p(&target);
        // Margins 3 + 3 take the whole 6-wide frame and leave a 0-wide tile; the call must still
        // return, with the middle painted.
        DrawTiledFrame(p, target.rect(), strip, false, false, 1, 1, QMargins(3, 0, 3, 0));
        p.end();
        QCOMPARE(qGreen(target.pixel(0, 5)), 0);
        QCOMPARE(qGreen(target.pixel(39, 5)), 5);
        QVERIFY(target.pixel(20, 5) != qRgb(255, 255, 255));
    }

    void tiledFrameRepeatsMiddle()
    {
        const QImage strip = codedStrip(1, 6, 4);
        QImage target(40, 8, QImage::Format_RGB32);
        QPainter p(&target);
        // The middle is source columns 1..4: x 5 reads 1 + 4 % 4 = 1, x 8 reads 1 + 7 % 4 = 4, and
        // x 39 is the right margin, column 5.
        DrawTiledFrame(p, target.rect(), strip, false, false, 1, 1, QMargins(1, 0, 1, 0));
        p.end();
        // Middle is x 1..4 of the frame, repeated every 4 pixels from x = 1.
        QCOMPARE(qGreen(target.pixel(1, 0)), 1);
        QCOMPARE(qGreen(target.pixel(5, 0)), 1);
        QCOMPARE(qGreen(target.pixel(8, 0)), 4);
        QCOMPARE(qGreen(target.pixel(39, 0)), 5);
        // Stretched to the height: the last row comes from the frame's last row.
        QCOMPARE(qBlue(target.pixel(10, 7)), 3);
    }

    void frameNaturalIsCentred()
    {
        const QImage strip = codedStrip(2, 4, 4);
        QImage target(11, 11, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter p(&target);
        // Frame 2 is placed unscaled at (11 - 4) / 2 = 3 on both axes, covering 3..6.
        DrawFrameNatural(p, target.rect(), strip, false, 2, 2);
        p.end();
        QCOMPARE(px(target, 3, 3), QRgb(qRgb(2, 0, 0) & 0xFFFFFF));
        QCOMPARE(px(target, 2, 3), QRgb(0xFFFFFF));
        QCOMPARE(px(target, 6, 6), QRgb(qRgb(2, 3, 3) & 0xFFFFFF));
    }

    void threePartWiderFrameStretches()
    {
        const QImage strip = codedStrip(1, 20, 4);
        QImage target(10, 4, QImage::Format_RGB32);
        QPainter p(&target);
        // The 5 + 5 margins alone fill the 10-pixel target; the last column must still come from
        // the frame's end, so the frame shrinks rather than being cut.
        DrawThreePart(p, target.rect(), strip, false, 1, 1, QMargins(5, 0, 5, 0));
        p.end();
        QVERIFY(qGreen(target.pixel(9, 0)) >= 18);
    }

    void keyColourTransparency()
    {
        QImage img(4, 1, QImage::Format_RGB32);
        img.setPixel(0, 0, qRgb(255, 0, 255));
        img.setPixel(1, 0, qRgb(10, 20, 30));
        img.setPixel(2, 0, qRgb(255, 0, 254));
        img.setPixel(3, 0, qRgb(255, 0, 255));
        QImage target(4, 1, QImage::Format_RGB32);
        target.fill(qRgb(1, 2, 3));
        QPainter p(&target);
        // Only exact magenta (255, 0, 255) is skipped; (255, 0, 254) is drawn.
        DrawTransparent(p, target.rect(), img);
        p.end();
        QCOMPARE(px(target, 0, 0), QRgb(0x010203));
        QCOMPARE(px(target, 1, 0), QRgb(0x0A141E));
        QCOMPARE(px(target, 2, 0), QRgb(0xFF00FE));
        QCOMPARE(px(target, 3, 0), QRgb(0x010203));

        target.fill(qRgb(1, 2, 3));
        QPainter q(&target);
        // With its sixth argument true, DrawSkinFrame keys out the same colour.
        DrawSkinFrame(q, target.rect(), img, false, false, true, 1, 1, QMargins());
        q.end();
        QCOMPARE(px(target, 0, 0), QRgb(0x010203));
        QCOMPARE(px(target, 1, 0), QRgb(0x0A141E));
    }

    void emptyRectangleDrawsNothing()
    {
        QImage target(5, 5, QImage::Format_RGB32);
        target.fill(Qt::white);
        QPainter p(&target);
        DrawSkinFrame(p, QRect(4, 4, -3, -3), codedStrip(1, 3, 3), false, false, false, 1, 1, QMargins());
        DrawSkinFrame(p, QRect(1, 1, 0, 3), codedStrip(1, 3, 3), false, false, false, 1, 1, QMargins());
        p.end();
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                QCOMPARE(px(target, x, y), QRgb(0xFFFFFF));
    }

    void regionFromKey()
    {
        QImage img(5, 2, QImage::Format_RGB32);
        img.fill(qRgb(255, 0, 255));
        img.setPixel(1, 0, qRgb(0, 0, 0));
        img.setPixel(2, 0, qRgb(0, 0, 0));
        img.setPixel(4, 1, qRgb(250, 3, 250)); // outside the tolerance (below the key)
        img.setPixel(0, 1, qRgb(255, 4, 255)); // inside a tolerance of 5 on green
        // The region holds the non-key pixels, moved by (10, 20): (1, 0) and (2, 0) give the
        // rectangle at (11, 20), and (4, 1) gives (14, 21); (0, 1) is within 5 on green and counts
        // as key.
        const QRegion r = RegionFromColorKey(img, 10, 20, 0, 5, 0);
        QCOMPARE(r, QRegion(11, 20, 2, 1) + QRegion(14, 21, 1, 1));
    }

    // Amounts up to 100 are a percentage of a, and larger ones are tenths of a percent: 150 gives
    // 255 x 0.15 = 38.25, expected as 38. Half of 1 is expected as 1, so halves round up.
    void blend_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("half and half") << QColor(200, 0, 100) << QColor(0, 100, 100) << 50 << QColor(100, 50, 100);
        QTest::newRow("150 is 15 %") << QColor(255, 255, 255) << QColor(0, 0, 0) << 150 << QColor(38, 38, 38);
        QTest::newRow("rounding") << QColor(1, 0, 0) << QColor(0, 0, 0) << 50 << QColor(1, 0, 0);
        QTest::newRow("all of a") << QColor(9, 8, 7) << QColor(0, 0, 0) << 1000 << QColor(9, 8, 7);
    }
    void blend()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(int, amount);
        QFETCH(QColor, expected);
        QCOMPARE(Blend(a, b, amount), expected);
    }

    void gradient()
    {
        QImage target(3, 5, QImage::Format_RGB32);
        QPainter p(&target);
        GradientFill(p, QRect(0, 0, 3, 5), QColor(0, 0, 0), true, QColor(100, 200, 9));
        // The second call repaints the last row alone; halfway to green 201 is expected as 100 and
        // to blue 9 as 4, so a single row truncates.
        GradientFill(p, QRect(0, 4, 3, 1), QColor(0, 0, 0), true, QColor(100, 201, 9));
        p.end();
        QCOMPARE(px(target, 1, 0), QRgb(0x000000));
        // (100 * 1 + 2) / 4 = 25, (200 + 2) / 4 = 50, (9 + 2) / 4 = 2
        QCOMPARE(target.pixel(1, 1), qRgb(25, 50, 2));
        // Row 3: (300 + 2) / 4 = 75, (600 + 2) / 4 = 150, (27 + 2) / 4 = 7.
        QCOMPARE(target.pixel(1, 3), qRgb(75, 150, 7));
        // One line: halfway.
        QCOMPARE(target.pixel(1, 4), qRgb(50, 100, 4));
    }

    void saturation_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("expected");
        QTest::newRow("dark") << QColor(159, 10, 0) << 200;
        QTest::newRow("grey light") << QColor(200, 200, 200) << 0;
        QTest::newRow("pure red") << QColor(255, 0, 0) << 255;
        // With channels 200 and 100, 255 x 100 / 200 = 127.5 is expected as 128.
        QTest::newRow("rounded") << QColor(200, 100, 150) << 128;
    }
    void saturation()
    {
        QFETCH(QColor, colour);
        QFETCH(int, expected);
        QCOMPARE(ColorSaturation(colour), expected);
    }

    void wholeImageOperations()
    {
        // Two marked pixels sit in the top row of a magenta 2 x 3 image, and each operation works
        // on its own copy. The grey of (30, 60, 90) is expected as 60, their plain average.
        QImage img(2, 3, QImage::Format_RGB32);
        img.fill(qRgb(255, 0, 255));
        img.setPixel(0, 0, qRgb(30, 60, 90));
        img.setPixel(1, 0, qRgb(1, 1, 1));
        QImage replaced = img;
        ReplaceKeyColor(replaced, QColor(7, 7, 7));
        QCOMPARE(replaced.pixel(1, 2), qRgb(7, 7, 7));
        QCOMPARE(replaced.pixel(0, 0), qRgb(30, 60, 90));
        QImage grey = img;
        Grayscale(grey);
        QCOMPARE(grey.pixel(0, 0), qRgb(60, 60, 60));
        QImage mirrored = img;
        MirrorHorizontal(mirrored);
        QCOMPARE(mirrored.pixel(1, 0), qRgb(30, 60, 90));
        QImage flipped = img;
        FlipVertical(flipped);
        QCOMPARE(flipped.pixel(0, 2), qRgb(30, 60, 90));
        QImage left = img;
        // Turning left sends (x, y) to (y, width - 1 - x), so (1, 0) lands at (0, 0) and (0, 0) at
        // (0, 1); turning right sends it to (height - 1 - y, x).
        RotateLeft(left);
        QCOMPARE(left.size(), QSize(3, 2));
        // The top-right corner becomes the top-left.
        QCOMPARE(left.pixel(0, 0), qRgb(1, 1, 1));
        QCOMPARE(left.pixel(0, 1), qRgb(30, 60, 90));
        QImage right = img;
        RotateRight(right);
        QCOMPARE(right.size(), QSize(3, 2));
        QCOMPARE(right.pixel(2, 0), qRgb(30, 60, 90));
        QCOMPARE(right.pixel(2, 1), qRgb(1, 1, 1));
    }
};

PM_TEST_MAIN(TestSkinDraw)
#include "tst_skindraw.moc"
