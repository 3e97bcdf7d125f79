/*
 * Tests the LED control's defaults, its painting, its blinking and its size, click and change
 * signals. Scene puts one LED at (10, 10) in a window of a known colour, so painting tests can
 * grab the window and compare the LED's square pixel by pixel with a lamp built from the resource
 * picture and mask. Blinking tests run on the LED's own timer and wait with PM_TRY_VERIFY rather
 * than stepping by hand.
 */
#include "testenv.h"

#include "controls/wkled.h"
#include "controls/wkresources.h"
#include "platform/colorvalue.h"

#include <QSignalSpy>

namespace {

// Any pixel the lamp does not paint must show this colour, so it has to differ from every lamp and
// picture colour used.
const QRgb Background = qRgb(0x12, 0x34, 0x56);

// A window in a known colour with the LED at (10, 10).
struct Scene
{
    QWidget window;
    TWkLED *led;
    Scene()
    {
        window.resize(60, 40);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(Background));
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        // The window owns the LED and deletes it with the Scene.
        led = new TWkLED(&window);
        led->setObjectName(QStringLiteral("WkLED1"));
        led->move(10, 10);
    }
    bool show()
    {
        window.show();
        return Await::exposed(&window);
    }
    // The LED's square as the window shows it.
    QImage lamp() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(led->geometry()); }
};

} // namespace

class TestWkLED : public QObject
{
    Q_OBJECT

private slots:
    void newLedIsLitLimeSteady()
    {
        TWkLED led;
        QCOMPARE(led.size(), QSize(17, 17));
        QVERIFY(led.status());
        QVERIFY(!led.active());
        QCOMPARE(led.colorOn(), QColor(0x00, 0xFF, 0x00));
        // With these defaults the off colour reads back as red, as everyStatusAssignmentFires and
        // blinksByItself show.
        QCOMPARE(led.colorOff(), fromColorValue(255));
        QCOMPARE(led.color(), QColor(0x00, 0xFF, 0x00));
        QCOMPARE(led.interval(), 1000u);
        QVERIFY(!led.autoSize());
    }

    void renderedLamp_data()
    {
        QTest::addColumn<QColor>("colorOn");
        QTest::addColumn<QColor>("colorOff");
        QTest::addColumn<bool>("status");
        QTest::newRow("lit lime") << QColor(0x00, 0xFF, 0x00) << QColor(Qt::red) << true;
        QTest::newRow("unlit red") << QColor(0x00, 0xFF, 0x00) << QColor(Qt::red) << false;
        QTest::newRow("lit yellow") << QColor(Qt::yellow) << fromColorValue(0x6071BF) << true;
        QTest::newRow("unlit note-strip colour") << QColor(Qt::yellow) << fromColorValue(0x6071BF) << false;
    }
    void renderedLamp()
    {
        QFETCH(QColor, colorOn);
        QFETCH(QColor, colorOff);
        QFETCH(bool, status);
        Scene scene;
        scene.led->setColorOn(colorOn);
        scene.led->setColorOff(colorOff);
        scene.led->setStatus(status);
        QVERIFY(scene.show());
        const QImage shown = scene.lamp();

        const QImage picture = wkResourceBitmap(QStringLiteral("WkCustomLEDGREEN"));
        const QImage mask = wkResourceBitmap(QStringLiteral("WkCustomLEDMASK"));
        QVERIFY(!picture.isNull() && picture.size() == mask.size());
        // The picture is centred in the 17 x 17 control; with an odd difference the integer
        // division puts the extra pixel on the right and bottom.
        const QPoint offset((17 - picture.width()) / 2, (17 - picture.height()) / 2);
        const QRgb lampColour = (status ? colorOn : colorOff).rgb();
        int recoloured = 0;
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 17; ++x) {
                const QPoint p(x - offset.x(), y - offset.y());
                // Mask pixels of gray 0 mark the lamp; points outside the picture and white mask
                // pixels must show the window background.
                const bool inLamp = picture.valid(p) && qGray(mask.pixel(p)) == 0;
                QRgb expected = Background;
                if (inLamp) {
                    // Only the picture's exact lime green takes the current colour; every other
                    // lamp pixel keeps its own value.
                    expected = picture.pixel(p) == qRgb(0, 0xFF, 0) ? lampColour : picture.pixel(p);
                    recoloured += expected == lampColour;
                }
                if (shown.pixel(x, y) != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(shown.pixel(x, y), 8, 16)
                                         .arg(expected, 8, 16)));
            }
        }
        // Over 50 recoloured pixels shows the whole body took the colour, so a stray match cannot
        // pass the test.
        QVERIFY(recoloured > 50); // the body, not a stray pixel
        QCOMPARE(shown.pixel(8, 8), lampColour);
        QCOMPARE(shown.pixel(0, 0), Background);
        // The picture's own top-left pixel lies outside the mask and must show the background.
        QCOMPARE(shown.pixel(offset.x(), offset.y()), Background); // the picture's own corner
    }

    void offColourShowsOnlyWhenUnlit()
    {
        Scene scene;
        QVERIFY(scene.show());
        const QImage lit = scene.lamp();
        scene.led->setColorOff(Qt::yellow);
        // Changing the off colour while lit must leave the painted lamp and color() unchanged.
        QCOMPARE(scene.lamp(), lit);
        QCOMPARE(scene.led->color(), QColor(0x00, 0xFF, 0x00));
        scene.led->setStatus(false);
        QCOMPARE(scene.lamp().pixel(8, 8), QColor(Qt::yellow).rgb());
        // Changing the on colour while unlit must not repaint the lamp; the new colour shows only
        // once it is lit again.
        scene.led->setColorOn(Qt::blue); // unlit: nothing changes
        QCOMPARE(scene.lamp().pixel(8, 8), QColor(Qt::yellow).rgb());
        scene.led->setStatus(true);
        QCOMPARE(scene.lamp().pixel(8, 8), QColor(Qt::blue).rgb());
    }

    void onlyExactGreenIsRecoloured_data()
    {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("pure green") << qRgb(0x00, 0xFF, 0x00) << true;
        QTest::newRow("0x00FE00") << qRgb(0x00, 0xFE, 0x00) << false;
        QTest::newRow("red tinge") << qRgb(0x01, 0xFF, 0x00) << false;
        QTest::newRow("blue tinge") << qRgb(0x00, 0xFF, 0x01) << false;
        QTest::newRow("black") << qRgb(0, 0, 0) << false;
    }
    void onlyExactGreenIsRecoloured()
    {
        QFETCH(QRgb, pixel);
        QFETCH(bool, replaced);
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, pixel);
        picture.setPixel(1, 0, qRgb(0x00, 0xFF, 0x00));
        // The first pixel varies by test row and the second is always pure green, so each row also
        // checks that green is replaced next to a pixel that may not be.
        const QImage result = TWkCustomLED::recolorPicture(picture, QColor(0x80, 0x10, 0x20));
        QCOMPARE(result.pixel(0, 0), replaced ? qRgb(0x80, 0x10, 0x20) : pixel);
        QCOMPARE(result.pixel(1, 0), qRgb(0x80, 0x10, 0x20));
    }

    void everyStatusAssignmentFires()
    {
        TWkLED led;
        QSignalSpy changes(&led, &TWkCustomLED::OnChange);
        led.setStatus(true);
        led.setStatus(true);
        led.setStatus(false);
        // Setting the same status twice still emits OnChange each time, three signals for three
        // calls.
        QCOMPARE(changes.count(), 3);
        QCOMPARE(led.color(), QColor(Qt::red));
    }

    void blinksByItself()
    {
        Scene scene;
        QVERIFY(scene.show());
        QSignalSpy changes(scene.led, &TWkCustomLED::OnChange);
        scene.led->setInterval(20);
        QCOMPARE(scene.led->interval(), 20u);
        scene.led->setActive(true);
        PM_TRY_VERIFY(changes.count() >= 2);
        // The lamp shows the colour of the state it is in.
        PM_TRY_COMPARE(scene.lamp().pixel(8, 8),
                       scene.led->status() ? QColor(0x00, 0xFF, 0x00).rgb() : QColor(Qt::red).rgb());

        scene.led->setActive(false);
        // After deactivation the status freezes wherever the blink stopped, and no more signals
        // come during the 120 ms wait.
        const bool stoppedAt = scene.led->status();
        const int count = changes.count();
        QTest::qWait(120);
        QCOMPARE(changes.count(), count);
        QCOMPARE(scene.led->status(), stoppedAt);
        QVERIFY(!scene.led->active());
    }

    void minimisedWindowKeepsTheLamp()
    {
        Scene scene;
        QVERIFY(scene.show());
        scene.window.showMinimized();
        QVERIFY(scene.window.isMinimized());
        QSignalSpy changes(scene.led, &TWkCustomLED::OnChange);
        scene.led->setInterval(20);
        scene.led->setActive(true);
        QTest::qWait(150);
        // While the window is minimised the active LED must not blink, so the lamp stays lit with
        // no change signal.
        QCOMPARE(changes.count(), 0);
        QVERIFY(scene.led->status());

        scene.window.showNormal();
        // Restoring the window lets blinking resume.
        PM_TRY_VERIFY(changes.count() >= 1);
    }

    void autoSizeTakesThePictureSize()
    {
        TWkLED led;
        led.setAutoSize(true);
        const QSize picture = wkResourceBitmap(QStringLiteral("WkCustomLEDGREEN")).size();
        // With AutoSize on, the control keeps the picture's size even when asked for 30 x 30.
        QCOMPARE(led.size(), picture);
        led.resize(30, 30);
        QCOMPARE(led.size(), picture);
        led.setAutoSize(false);
        led.resize(30, 30);
        QCOMPARE(led.size(), QSize(30, 30));
    }

    void clickIsReported()
    {
        Scene scene;
        QVERIFY(scene.show());
        QSignalSpy clicks(scene.led, &WkExControl::clicked);
        // The click lands on (8, 8), the middle of the default 17 x 17 control.
        QTest::mouseClick(scene.led, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(clicks.count(), 1);
    }
};

PM_TEST_MAIN(TestWkLED)
#include "tst_wkled.moc"
