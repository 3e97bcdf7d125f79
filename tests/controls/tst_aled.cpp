/*
 * Tests `TALed`: its default properties, the size and picture of each LED style, how the lamp and
 * border take their colours, stretched painting, the blinking driven by its timer signal, and its
 * mouse signals. Pictures are checked at the centre pixel for the lamp and at the corners for the
 * surroundings. Blink tests count `timer` signals with a spy and wait a few intervals to show
 * whether the timer runs.
 */
#include "pixels.h"
#include "testenv.h"

#include "controls/aled.h"
#include "platform/colorvalue.h"

#include <QEnterEvent>
#include <QSignalSpy>

class TestALed : public QObject
{
    Q_OBJECT

    static const QColor lime;
    static const QColor silver;

    // Renders the LED over the colour (1, 2, 3), which none of the colours checked here equals.
    static QImage render(TALed &led) { return renderOver(led, QColor(1, 2, 3)); }
    // Integer halves, so a 16×22 widget gives (8, 11).
    static QPoint centre(const QWidget &w) { return {w.width() / 2, w.height() / 2}; }

private slots:
    void defaults()
    {
        TALed led;
        QCOMPARE(led.size(), QSize(16, 16));
        QCOMPARE(led.property("TrueColor").value<QColor>(), fromColorValue(0x00FF00));
        QCOMPARE(led.property("FalseColor").value<QColor>(), fromColorValue(0xC0C0C0));
        QCOMPARE(led.property("BorderColor").value<QColor>(), led.palette().color(QPalette::Button));
        QCOMPARE(led.property("Bordered").toBool(), true);
        QCOMPARE(led.property("Blink").toBool(), true);
        QCOMPARE(led.property("LEDStyle").value<TALed::TLEDStyle>(), TALed::LEDSmall);
        QCOMPARE(led.property("Interval").toInt(), 1000);
        QCOMPARE(led.property("Value").toBool(), false);
        QVERIFY(!led.isBlinking());
        QVERIFY(!led.isLitShown());
        // With Value false and no blinking, the centre shows the unlit colour, which must be
        // silver.
        QCOMPARE(render(led).pixelColor(centre(led)), silver);
    }

    void styles_data()
    {
        QTest::addColumn<TALed::TLEDStyle>("style");
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << TALed::LEDSmall << QSize(16, 16);
        QTest::newRow("large") << TALed::LEDLarge << QSize(22, 22);
        QTest::newRow("square small") << TALed::LEDSqSmall << QSize(16, 16);
        QTest::newRow("square large") << TALed::LEDSqLarge << QSize(22, 22);
        // Sizes are width × height: the vertical style is taller than it is wide, and the
        // horizontal one is the reverse.
        QTest::newRow("vertical") << TALed::LEDVertical << QSize(16, 22);
        QTest::newRow("horizontal") << TALed::LEDHorizontal << QSize(22, 16);
        QTest::newRow("up") << TALed::LEDUp << QSize(22, 22);
        QTest::newRow("down") << TALed::LEDDown << QSize(22, 22);
        QTest::newRow("right") << TALed::LEDRight << QSize(22, 22);
        QTest::newRow("left") << TALed::LEDLeft << QSize(22, 22);
    }

    // The pictures follow the rules the recolouring relies on: lime lamp at
    // the centre; silver around it without a border, nothing silver with one.
    void styles()
    {
        QFETCH(TALed::TLEDStyle, style);
        QFETCH(QSize, size);
        // The size a style reports must equal both its picture's size and the size an LED takes
        // after `setLEDStyle`.
        QCOMPARE(TALed::styleSize(style), size);
        const QPoint c(size.width() / 2, size.height() / 2);
        for (bool bordered : {false, true}) {
            const QImage picture = TALed::stylePicture(style, bordered);
            QCOMPARE(picture.size(), size);
            QCOMPARE(picture.pixelColor(c), lime);
            // The top-left corner is transparent in a bordered picture and silver in an unbordered
            // one.
            QCOMPARE(picture.pixelColor(0, 0), bordered ? QColor(Qt::transparent) : silver);
            int limePixels = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    limePixels += picture.pixelColor(x, y) == lime;
            // More than an eighth of the pixels must be lime; for 16×16 that means more than 32.
            QVERIFY2(limePixels > size.width() * size.height() / 8, "the lamp is too small");
            // Neither the top-left nor the bottom-right corner may be lime, so the lamp does not
            // reach those corners.
            QVERIFY(picture.pixelColor(0, 0) != lime &&
                    picture.pixelColor(size.width() - 1, size.height() - 1) != lime);
        }

        TALed led;
        led.setLEDStyle(style);
        QCOMPARE(led.size(), size);
    }

    // Reuses the style rows; `colours` fetches only the style column.
    void colours_data() { styles_data(); }

    void colours()
    {
        QFETCH(TALed::TLEDStyle, style);
        // These three colours differ from lime, from silver and from one another, so each pixel
        // shows which of them was applied.
        const QColor on(255, 0, 255), off(255, 255, 0), border(200, 0, 0);
        for (bool bordered : {false, true}) {
            TALed led;
            led.setLEDStyle(style);
            led.setBordered(bordered);
            led.setTrueColor(on);
            led.setFalseColor(off);
            led.setBorderColor(border);
            QImage image = render(led);
            // Value is still false, so the centre takes FalseColor even though Blink is on by
            // default.
            QCOMPARE(image.pixelColor(centre(led)), off);
            if (bordered)
                QVERIFY(image.pixelColor(0, 0) != border);
            else
                QCOMPARE(image.pixelColor(0, 0), border);
            // Blink is switched off before Value is set, so the lit picture stays on screen while
            // it is rendered.
            led.setBlink(false);
            led.setValue(true);
            image = render(led);
            QCOMPARE(image.pixelColor(centre(led)), on);
            if (!bordered)
                QCOMPARE(image.pixelColor(led.width() - 1, led.height() - 1), border);
        }
    }

    // The unlit lamp is silver like its surroundings by default: the border
    // colour must go around the lamp only, not flood into it.
    void borderFillStaysOutsideAnUnlitSilverLamp()
    {
        TALed led;
        led.setBordered(false);
        led.setBorderColor(Qt::red);
        const QImage image = render(led);
        QCOMPARE(image.pixelColor(centre(led)), silver);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::red));
    }

    // Lime is the lamp's own colour in the pictures: filling it with lime
    // again must end, and leave the lamp lime.
    void fillingTheLampWithItsOwnColourEnds()
    {
        TALed led;
        led.setTrueColor(Qt::blue);
        // Going through blue first makes setting lime a real change from the current TrueColor.
        led.setTrueColor(lime);
        led.setFalseColor(lime);
        led.setBordered(false);
        led.setBorderColor(silver);
        // Value is false, so the centre shows FalseColor, which here is lime too.
        QCOMPARE(render(led).pixelColor(centre(led)), lime);
        QCOMPARE(render(led).pixelColor(0, 0), silver);
    }

    void paintingStretchesThePicture()
    {
        TALed led;
        led.setFalseColor(Qt::blue);
        // The widget is four times its 16×16 default; the centre (32, 32) stays inside the lamp
        // and (1, 1) outside it.
        led.resize(64, 64);
        const QImage image = render(led);
        QCOMPARE(image.size(), QSize(64, 64));
        QCOMPARE(image.pixelColor(32, 32), QColor(Qt::blue));
        QVERIFY(image.pixelColor(1, 1) != QColor(Qt::blue));
    }

    void neverBlinksWhileValueIsFalse()
    {
        TALed led;
        led.setInterval(10);
        QSignalSpy ticks(&led, &TALed::timer);
        // Blink is toggled off and on while Value is false; this must not start the timer.
        led.setBlink(false);
        led.setBlink(true);
        QVERIFY(!led.isBlinking());
        led.setTrueColor(Qt::red);
        QVERIFY(!led.isBlinking());
        // 60 ms covers six 10 ms intervals, and no tick may arrive in that time.
        QTest::qWait(60);
        QCOMPARE(ticks.count(), 0);
        QVERIFY(!led.isLitShown());
    }

    void blinksFromTheLitPictureUntilSwitchedOff()
    {
        TALed led;
        led.setInterval(20);
        // Setting Value true starts blinking on the lit picture.
        led.setValue(true);
        QVERIFY(led.isBlinking());
        QVERIFY(led.isLitShown());
        QCOMPARE(render(led).pixelColor(centre(led)), lime);

        QSignalSpy ticks(&led, &TALed::timer);
        // Each tick flips the shown picture: lit, then unlit, then lit again.
        QVERIFY(ticks.wait(Await::bound));
        QVERIFY(!led.isLitShown());
        QCOMPARE(render(led).pixelColor(centre(led)), silver);
        QVERIFY(ticks.wait(Await::bound));
        QVERIFY(led.isLitShown());

        led.setValue(false);
        QVERIFY(!led.isBlinking());
        QVERIFY(!led.isLitShown());
        const int seen = ticks.count();
        // 100 ms covers five 20 ms intervals; the tick count must not grow.
        QTest::qWait(100);
        QCOMPARE(ticks.count(), seen);
        QCOMPARE(render(led).pixelColor(centre(led)), silver);
    }

    void blinkSwitchedOffShowsTheValue()
    {
        TALed led;
        led.setInterval(20);
        led.setValue(true);
        QSignalSpy ticks(&led, &TALed::timer);
        QVERIFY(ticks.wait(Await::bound)); // now showing unlit
        // Switching Blink off while the unlit picture shows brings back the picture of the value,
        // which is lit.
        led.setBlink(false);
        QVERIFY(!led.isBlinking());
        QVERIFY(led.isLitShown());
        led.setBlink(true);
        QVERIFY(led.isBlinking());
    }

    void colourChangeKeepsBlinking()
    {
        TALed led;
        led.setInterval(20);
        led.setValue(true);
        QSignalSpy ticks(&led, &TALed::timer);
        QVERIFY(ticks.wait(Await::bound));
        // The colour change shows the lit picture again and blinking goes on; the next tick shows
        // the unlit picture in the new colour.
        led.setFalseColor(Qt::yellow);
        QVERIFY(led.isBlinking());
        QVERIFY(led.isLitShown());
        QVERIFY(ticks.wait(Await::bound));
        QCOMPARE(render(led).pixelColor(centre(led)), QColor(Qt::yellow));
    }

    // The special-character table makes a switched-off lamp blink by hand.
    void startAndStopBlinkByHand()
    {
        TALed led;
        led.setInterval(5000);
        // StartBlink works even with Value false; the 5000 ms interval keeps any tick from coming
        // before the interval is shortened.
        led.StartBlink();
        QVERIFY(led.isBlinking());
        QVERIFY(led.isLitShown());
        QSignalSpy ticks(&led, &TALed::timer);
        // The shorter interval must take effect on the timer that is already running, or the wait
        // would time out.
        led.setInterval(10);
        QVERIFY(ticks.wait(Await::bound));
        led.StopBlink();
        QVERIFY(!led.isBlinking());
        const int seen = ticks.count();
        QTest::qWait(60);
        QCOMPARE(ticks.count(), seen);
        // Calling StopBlink on a stopped LED leaves it stopped.
        led.StopBlink();
        QVERIFY(!led.isBlinking());
    }

    void mouseEvents()
    {
        TALed led;
        QSignalSpy enter(&led, &TALed::mouseEnter);
        QSignalSpy leave(&led, &TALed::mouseLeave);
        QSignalSpy clicked(&led, &TALed::clicked);
        // The local, window and screen positions are all (4, 4), inside the 16×16 LED.
        QEnterEvent enterEvent(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(&led, &enterEvent);
        QCOMPARE(enter.count(), 1);
        QEvent leaveEvent(QEvent::Leave);
        QCoreApplication::sendEvent(&led, &leaveEvent);
        QCOMPARE(leave.count(), 1);
        QTest::mouseClick(&led, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(clicked.count(), 1);
    }
};

const QColor TestALed::lime(0, 255, 0);
const QColor TestALed::silver(0xC0, 0xC0, 0xC0);

PM_TEST_MAIN(TestALed)
#include "tst_aled.moc"
