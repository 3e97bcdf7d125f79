/*
 * Unit tests for the RbDrawCore painting helpers: gradients of each shape, fade intervals, bitmap
 * blending and face stacking, antialiased shrinking, tinting, text flags and shadowed or disabled
 * text. Each test paints onto a small image made by filled() and reads back single pixels, so
 * every expected value is a colour traced by hand from the helper's formula. The data-driven tests
 * pair a _data slot that builds rows with a slot that fetches them. The disabled-text test swaps
 * the application palette and puts it back before checking, so later tests see the usual palette.
 */
#include "testenv.h"

#include "controls/rbdrawcore.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QSet>

using namespace RbDrawCore;

// Lets the gradient enum travel through QTest data columns and QFETCH, which need a registered
// metatype.
Q_DECLARE_METATYPE(RbDrawCore::TGradientType)

namespace {

// Builds a face the helper's own way and fills it, so tests can spot any pixel the drawing left
// untouched.
QImage filled(int w, int h, QRgb color)
{
    QImage image = newFace(QSize(w, h));
    image.fill(color);
    return image;
}

// The bounding box of the pixels that differ from the background.
QRect inkBox(const QImage &image, QRgb background)
{
    // Starts empty and grows by union, so an image with no pixel off the background gives an empty
    // rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestRbDrawCore : public QObject
{
    Q_OBJECT

private slots:
    // Several rows show the divisor is the full length, not the length less one. Horizontal x = 10
    // of 20 gives 10/20 of (200, 100, 40) = (100, 50, 20), and x = 19 gives (190, 95, 38). Double
    // horizontal measures from the middle column 10 over half the width: x = 0 gives 10/10, the
    // full end colour, and x = 19 gives 9/10, that is (180, 90, 36). Double vertical does the same
    // over half of 10 rows: y = 9 is 4/5 of the way, (160, 80, 32).
    void gradientEnds_data()
    {
        // A 20 x 10 face from black to (200, 100, 40): the colour at chosen
        // pixels, as the distance of each shape gives it.
        QTest::addColumn<TGradientType>("type");
        QTest::addColumn<QColor>("to");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");
        const QColor to(200, 100, 40);
        QTest::newRow("horizontal, left edge") << gtHorizontal << to << QPoint(0, 5) << QColor(0, 0, 0);
        QTest::newRow("horizontal, middle") << gtHorizontal << to << QPoint(10, 0) << QColor(100, 50, 20);
        QTest::newRow("horizontal, right edge") << gtHorizontal << to << QPoint(19, 9) << QColor(190, 95, 38);
        QTest::newRow("vertical, top") << gtVertical << to << QPoint(17, 0) << QColor(0, 0, 0);
        QTest::newRow("vertical, bottom") << gtVertical << to << QPoint(3, 9) << QColor(180, 90, 36);
        // The point (3, 4) is a 3-4-5 triangle from the corner, so its distance is a whole 5.
        QTest::newRow("from top-left, origin") << gtFromTopLeft << to << QPoint(0, 0) << QColor(0, 0, 0);
        QTest::newRow("from top-left, 5 away") << gtFromTopLeft << to << QPoint(3, 4) << QColor(45, 23, 9);
        QTest::newRow("from top-left, far corner") << gtFromTopLeft << to << QPoint(19, 9) << QColor(191, 96, 38);
        QTest::newRow("from top-right, near corner") << gtFromTopRight << to << QPoint(19, 0) << QColor(9, 5, 2);
        QTest::newRow("from top-right, far corner") << gtFromTopRight << to << QPoint(0, 9) << QColor(199, 100, 40);
        QTest::newRow("radial, centre") << gtRadial << to << QPoint(10, 5) << QColor(0, 0, 0);
        // In this radial row the corner's distance runs past the end, so the expected channels
        // overshoot the end colour. The next row shows they cap at 255.
        QTest::newRow("radial, corner past the end") << gtRadial << to << QPoint(0, 0) << QColor(203, 102, 41);
        QTest::newRow("radial corner to white stays white")
            << gtRadial << QColor(255, 255, 255) << QPoint(0, 0) << QColor(255, 255, 255);
        QTest::newRow("double horizontal, middle") << gtDoubleHorz << to << QPoint(10, 3) << QColor(0, 0, 0);
        QTest::newRow("double horizontal, left") << gtDoubleHorz << to << QPoint(0, 3) << QColor(200, 100, 40);
        QTest::newRow("double horizontal, right") << gtDoubleHorz << to << QPoint(19, 3) << QColor(180, 90, 36);
        QTest::newRow("double vertical, middle") << gtDoubleVert << to << QPoint(4, 5) << QColor(0, 0, 0);
        QTest::newRow("double vertical, top") << gtDoubleVert << to << QPoint(4, 0) << QColor(200, 100, 40);
        QTest::newRow("double vertical, bottom") << gtDoubleVert << to << QPoint(4, 9) << QColor(160, 80, 32);
    }
    void gradientEnds()
    {
        QFETCH(TGradientType, type);
        QFETCH(QColor, to);
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);
        // The grey (7, 7, 7) background shows up in a pixel the gradient missed.
        QImage face = filled(20, 10, qRgb(7, 7, 7));
        DrawGradient(face, face.rect(), Qt::black, to, type);
        QCOMPARE(QColor(face.pixel(at)), expected);
    }

    // Each shape's start point is its zero-distance spot, for example the centre for radial or the
    // middle column for double horizontal.
    void gradientRunsOneWay_data()
    {
        // Along a line from the start of each shape to its end, every channel
        // only grows: the direction is right and nothing wraps.
        QTest::addColumn<TGradientType>("type");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("horizontal") << gtHorizontal << QPoint(0, 4) << QPoint(15, 4);
        QTest::newRow("vertical") << gtVertical << QPoint(7, 0) << QPoint(7, 15);
        QTest::newRow("from top-left") << gtFromTopLeft << QPoint(0, 0) << QPoint(15, 15);
        QTest::newRow("from top-right") << gtFromTopRight << QPoint(15, 0) << QPoint(0, 15);
        QTest::newRow("radial") << gtRadial << QPoint(8, 8) << QPoint(0, 0);
        QTest::newRow("double horizontal") << gtDoubleHorz << QPoint(8, 3) << QPoint(0, 3);
        QTest::newRow("double vertical") << gtDoubleVert << QPoint(3, 8) << QPoint(3, 15);
    }
    void gradientRunsOneWay()
    {
        QFETCH(TGradientType, type);
        QFETCH(QPoint, start);
        QFETCH(QPoint, end);
        QImage face = filled(16, 16, qRgb(0, 0, 0));
        DrawGradient(face, face.rect(), QColor(0, 0, 0), QColor(255, 255, 255), type);
        // The walk uses the larger of the two axis distances as its step count, so no row or
        // column along the line is skipped. Integer division rounds each point down onto the pixel
        // grid.
        const int steps = std::max(std::abs(end.x() - start.x()), std::abs(end.y() - start.y()));
        int previous = -1;
        for (int i = 0; i <= steps; ++i) {
            const QPoint p(start.x() + (end.x() - start.x()) * i / steps,
                           start.y() + (end.y() - start.y()) * i / steps);
            const int value = qRed(face.pixel(p));
            QVERIFY2(value >= previous, qPrintable(QStringLiteral("falls at %1,%2").arg(p.x()).arg(p.y())));
            previous = value;
        }
        // A rising walk alone could pass on a flat image, so the ends must also reach near black
        // and near white.
        QVERIFY(qRed(face.pixel(start)) < 32);
        QVERIFY(qRed(face.pixel(end)) >= 200);
    }

    // The second row traces it: at x = 5 of 20 a quarter of the way, green 128 falls by 32 to 96
    // and blue rises to a quarter of 255, 64. This holds although x = 5 is the region's left edge.
    void gradientKeepsInsideItsRegion_data()
    {
        // The gradient runs over the whole face; the region only masks it.
        QTest::addColumn<QColor>("to");
        QTest::addColumn<QColor>("atRegionCorner");
        QTest::newRow("equal colours only fill") << QColor(0, 128, 0) << QColor(0, 128, 0);
        QTest::newRow("two colours") << QColor(0, 0, 255) << QColor(0, 96, 64);
    }
    void gradientKeepsInsideItsRegion()
    {
        QFETCH(QColor, to);
        QFETCH(QColor, atRegionCorner);
        QImage face = filled(20, 20, qRgb(1, 2, 3));
        const QRegion region(5, 5, 10, 10);
        // The last argument is the region pointer; the rectangle still spans the whole face.
        DrawGradient(face, face.rect(), QColor(0, 128, 0), to, gtHorizontal, &region);
        // Every pixel outside the 10 x 10 region must keep the background, whatever the gradient
        // gave it.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (!region.contains(QPoint(x, y)))
                    QCOMPARE(face.pixel(x, y), qRgb(1, 2, 3));
        QCOMPARE(QColor(face.pixel(5, 5)), atRegionCorner);
        QVERIFY(face.pixel(14, 14) != qRgb(1, 2, 3));
    }

    void gradientOfEqualColoursFills()
    {
        QImage face = filled(6, 4, qRgb(9, 9, 9));
        // With equal ends the radial shape still fills the rectangle (1, 1, 3, 2), which covers
        // columns 1 to 3 and rows 1 to 2. Column 4 and row 0 lie outside it.
        DrawGradient(face, QRect(1, 1, 3, 2), QColor(10, 20, 30), QColor(10, 20, 30), gtRadial);
        QCOMPARE(face.pixel(1, 1), qRgb(10, 20, 30));
        QCOMPARE(face.pixel(3, 2), qRgb(10, 20, 30));
        QCOMPARE(face.pixel(0, 0), qRgb(9, 9, 9));
        QCOMPARE(face.pixel(4, 1), qRgb(9, 9, 9));
    }

    // Each row gives a shape whose distance measure has no length at all, a case where a ratio
    // would otherwise divide by zero. The test expects the start colour there.
    void gradientWithoutLength_data()
    {
        QTest::addColumn<TGradientType>("type");
        QTest::addColumn<QSize>("size");
        QTest::newRow("double horizontal, one pixel wide") << gtDoubleHorz << QSize(1, 5);
        QTest::newRow("double vertical, one pixel high") << gtDoubleVert << QSize(5, 1);
        QTest::newRow("radial, one pixel") << gtRadial << QSize(1, 1);
    }
    void gradientWithoutLength()
    {
        QFETCH(TGradientType, type);
        QFETCH(QSize, size);
        QImage face = filled(size.width(), size.height(), qRgb(9, 9, 9));
        DrawGradient(face, face.rect(), QColor(10, 20, 30), QColor(250, 240, 230), type);
        QCOMPARE(face.pixel(0, 0), qRgb(10, 20, 30));
    }

    void gradientStaysOnItsBitmap()
    {
        QImage face = filled(4, 4, qRgb(0, 0, 0));
        // The rectangle reaches far past a 4 x 4 image; the visible corner must still be painted.
        DrawGradient(face, QRect(-10, -10, 40, 40), Qt::black, Qt::white, gtFromTopLeft);
        QVERIFY(face.pixel(3, 3) != qRgb(0, 0, 0));
        QImage empty;
        // On a null image the call must return and leave the image null.
        DrawGradient(empty, QRect(0, 0, 5, 5), Qt::black, Qt::white, gtVertical);
        QVERIFY(empty.isNull());
    }

    void fadeIntervals_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("interval");
        QTest::newRow("slow") << int(fsSlow) << 40;
        QTest::newRow("medium") << int(fsMedium) << 20;
        QTest::newRow("fast") << int(fsFast) << 12;
        QTest::newRow("very fast") << int(fsVeryFast) << 8;
    }
    void fadeIntervals()
    {
        QFETCH(int, speed);
        QFETCH(int, interval);
        QCOMPARE(fadeInterval(TFadeSpeed(speed)), interval);
    }

    // At 25 percent each channel moves a quarter of the way to the overlay: 100 + (200 - 100) / 4
    // = 125, 100 - 100 / 4 = 75, 100 + (50 - 100) / 4 = 87.5, rounded to 88.
    void blendTakesThePercentOfTheOverlay_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("none") << 0 << QColor(100, 100, 100);
        QTest::newRow("quarter") << 25 << QColor(125, 75, 88);
        QTest::newRow("all") << 100 << QColor(200, 0, 50);
    }
    void blendTakesThePercentOfTheOverlay()
    {
        QFETCH(int, percent);
        QFETCH(QColor, expected);
        QImage dest = filled(6, 6, qRgb(100, 100, 100));
        QImage overlay = filled(6, 6, qRgb(200, 0, 50));
        // The black marker at the overlay's origin shows where the overlay is read from.
        overlay.setPixel(0, 0, qRgb(0, 0, 0));
        BlendBitmap(dest, overlay, QRect(2, 2, 3, 3), percent);
        QCOMPARE(QColor(dest.pixel(3, 3)), expected);
        // The overlay is read from its own origin at the rectangle's corner.
        if (percent == 100)
            QCOMPARE(dest.pixel(2, 2), qRgb(0, 0, 0));
        // Pixels outside the rectangle (2, 2, 3, 3) must keep the destination colour.
        QCOMPARE(dest.pixel(1, 1), qRgb(100, 100, 100));
        QCOMPARE(dest.pixel(5, 5), qRgb(100, 100, 100));
    }

    void drawFacesShiftsTheBaseByTheOffset()
    {
        QImage base = filled(8, 8, qRgb(10, 10, 10));
        base.setPixel(0, 0, qRgb(255, 0, 0));
        QImage overlay = filled(8, 8, qRgb(0, 0, 200));
        QImage dest = filled(8, 8, qRgb(1, 1, 1));
        // At 0 percent only the base shows. Offset 1 moves it one pixel right and down, so its red
        // origin lands on (1, 1) and (0, 0) keeps the destination colour.
        DrawFaces(dest, base, overlay, 1, dest.rect(), 0);
        QCOMPARE(dest.pixel(1, 1), qRgb(255, 0, 0));
        QCOMPARE(dest.pixel(0, 0), qRgb(1, 1, 1));
        QCOMPARE(dest.pixel(7, 7), qRgb(10, 10, 10));
        // Over 100 counts as 100.
        DrawFaces(dest, base, overlay, 1, dest.rect(), 150);
        QCOMPARE(dest.pixel(4, 4), qRgb(0, 0, 200));
    }

    // Each small pixel averages a 3 x 3 block, so (5, 0) takes one black row of three: 255 * 2/3 =
    // 170. Row 1 reads only white rows.
    void shrinkAveragesTheEdgesAndFillsTheMiddle()
    {
        // A 3x big image whose blocks are half black, half white on the
        // edge; the small face keeps a 15-pixel border of averages.
        QImage big = filled(120, 120, qRgb(255, 255, 255));
        QPainter(&big).fillRect(0, 0, 120, 1, Qt::black);
        QImage small = filled(40, 40, qRgb(9, 9, 9));
        ShrinkAntialiased(big, small, 3, QColor(0, 200, 0), 30);
        QCOMPARE(small.pixel(5, 0), qRgb(170, 170, 170));
        QCOMPARE(small.pixel(5, 1), qRgb(255, 255, 255));
        // Pixels 15 to 24 on both axes get the fill colour instead of averages, while 14 and 25 on
        // either side are averaged again.
        QCOMPARE(small.pixel(20, 20), qRgb(0, 200, 0));
        QCOMPARE(small.pixel(15, 15), qRgb(0, 200, 0));
        QCOMPARE(small.pixel(24, 24), qRgb(0, 200, 0));
        QCOMPARE(small.pixel(25, 25), qRgb(255, 255, 255));
        QCOMPARE(small.pixel(14, 20), qRgb(255, 255, 255));
    }

    // The big image covers only a corner of what a factor of 3 needs. The test expects averages
    // where it reaches, the old background far out, and the fill colour in the middle.
    void shrinkSurvivesASmallWorkImage()
    {
        QImage big = filled(10, 10, qRgb(255, 255, 255));
        QImage small = filled(40, 40, qRgb(9, 9, 9));
        ShrinkAntialiased(big, small, 3, QColor(0, 200, 0), 0);
        QCOMPARE(small.pixel(0, 0), qRgb(255, 255, 255));
        QCOMPARE(small.pixel(39, 39), qRgb(9, 9, 9));
        QCOMPARE(small.pixel(20, 20), qRgb(0, 200, 0));
    }

    // The tint is added to the pixel's grey. (10, 20, 30) has grey 20, plus 0x40 = 64 gives 84 on
    // every channel. (250, 250, 200) has grey 233, and 233 + 64 = 297 caps at 255.
    void tintAddsTheTintToTheGray_data()
    {
        QTest::addColumn<QColor>("pixel");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("dark") << QColor(10, 20, 30) << QColor(84, 84, 84);
        QTest::newRow("capped") << QColor(250, 250, 200) << QColor(255, 255, 255);
    }
    void tintAddsTheTintToTheGray()
    {
        QFETCH(QColor, pixel);
        QFETCH(QColor, expected);
        QImage glyph(2, 2, QImage::Format_ARGB32);
        glyph.fill(pixel);
        // A fully transparent pixel must keep alpha 0, so the tint does not paint outside the
        // glyph.
        glyph.setPixel(1, 1, qRgba(0, 0, 0, 0));
        TintBitmap(glyph, QColor(0x40, 0x40, 0x40));
        QCOMPARE(QColor(glyph.pixel(0, 0)), expected);
        QCOMPARE(qAlpha(glyph.pixel(1, 1)), 0);
    }

    // Horizontal alignment passes through, any vertical part such as AlignTop becomes
    // AlignVCenter, and the wrap flag comes back unchanged.
    void textFlags_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("wordWrap");
        QTest::addColumn<int>("expected");
        QTest::newRow("left") << int(Qt::AlignLeft) << false << int(Qt::AlignLeft | Qt::AlignVCenter);
        QTest::newRow("right") << int(Qt::AlignRight | Qt::AlignTop) << true << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::newRow("centre") << int(Qt::AlignHCenter) << false << int(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    void textFlags()
    {
        QFETCH(int, alignment);
        QFETCH(bool, wordWrap);
        QFETCH(int, expected);
        const TextFlags flags = CalcTextFlags(Qt::Alignment(alignment), wordWrap);
        QCOMPARE(int(flags.alignment), expected);
        QCOMPARE(flags.wordWrap, wordWrap);
    }

    void shadowIsTheTextMovedByOnePixel()
    {
        // With antialiasing off the glyph edges are exact, so the two ink boxes can be compared
        // pixel for pixel.
        QFont font(QStringLiteral("DejaVu Sans"), 14);
        font.setStyleStrategy(QFont::NoAntialias);
        const QRect rect(4, 4, 100, 30);
        const TextFlags flags = CalcTextFlags(Qt::AlignLeft, false);

        QImage textOnly = filled(120, 40, qRgb(255, 255, 255));
        {
            QPainter p(&textOnly);
            DrawShadowText(p, QStringLiteral("Wg"), font, Qt::black, Qt::red, false, flags, rect, true);
        }
        // Transparent text leaves only its shadow.
        QImage shadowOnly = filled(120, 40, qRgb(255, 255, 255));
        {
            QPainter p(&shadowOnly);
            // A transparent text colour leaves only the shadow on the image.
            DrawShadowText(p, QStringLiteral("Wg"), font, Qt::transparent, Qt::red, true, flags, rect, true);
        }
        const QRect text = inkBox(textOnly, qRgb(255, 255, 255));
        QVERIFY(!text.isEmpty());
        // The shadow's ink must be the text's ink moved exactly one pixel right and down.
        QCOMPARE(inkBox(shadowOnly, qRgb(255, 255, 255)), text.translated(1, 1));
        // The shadow is not drawn in the text colour.
        QVERIFY(QColor(shadowOnly.pixel(text.topLeft() + QPoint(1, 1))) != QColor(Qt::black));
    }

    void disabledTextUsesTheButtonColours_data()
    {
        QTest::addColumn<bool>("shadow");
        QTest::newRow("shadow on") << true;
        QTest::newRow("shadow off") << false;
    }
    void disabledTextUsesTheButtonColours()
    {
        QFETCH(bool, shadow);
        // The palette's Light and Dark roles get pure green and blue, so they can be told apart
        // from the text's black and the shadow's red.
        QPalette palette = QGuiApplication::palette();
        const QPalette saved = palette;
        palette.setColor(QPalette::Light, QColor(0, 255, 0));
        palette.setColor(QPalette::Dark, QColor(0, 0, 255));
        QGuiApplication::setPalette(palette);

        QFont font(QStringLiteral("DejaVu Sans"), 14);
        font.setStyleStrategy(QFont::NoAntialias);
        QImage image = filled(120, 40, qRgb(255, 255, 255));
        {
            QPainter p(&image);
            DrawShadowText(p, QStringLiteral("Wg"), font, Qt::black, Qt::red, shadow,
                           CalcTextFlags(Qt::AlignLeft, false), QRect(4, 4, 100, 30), false);
        }
        // The old palette goes back before any check, so a failing QVERIFY cannot leave the test
        // palette behind for later tests.
        QGuiApplication::setPalette(saved);

        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        // With the last argument false, both palette colours appear and neither the given text nor
        // shadow colour does, whether the shadow flag is on or off.
        QVERIFY(colours.contains(qRgb(0, 255, 0)));
        QVERIFY(colours.contains(qRgb(0, 0, 255)));
        QVERIFY(!colours.contains(qRgb(0, 0, 0)));
        QVERIFY(!colours.contains(qRgb(255, 0, 0)));
    }
};

PM_TEST_MAIN(TestRbDrawCore)
#include "tst_rbdrawcore.moc"
