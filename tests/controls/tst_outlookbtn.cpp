/*
 * Checks TOutlookBtn through rendered pixels. A Scene puts the button at the top-left of a green
 * form whose palette gives each frame shade its own colour, so one pixel read from a grab tells
 * which shade or picture pixel was painted there. The picture helper supplies a magenta key around
 * a blue square, which lets tests see both the centring and the key colour being left out. Mouse
 * state comes from real events: QTest presses and releases, the enter and leave helpers, and
 * moveTo. Table-driven tests cover the four styles listed in frames_data in the idle, hot and
 * pressed states.
 */
#include "pointer.h"
#include "testenv.h"

#include "controls/outlookbtn.h"

#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>

namespace {
// The picture's background colour; every test expects pixels of this colour to be left out when
// drawn.
const QColor key(Qt::magenta);
const QColor ink(Qt::blue);
// The form's Window colour, so any pixel showing it was not painted by the button.
const QColor ground(0, 128, 0);

// A 10 x 10 picture: see-through magenta with a blue 4 x 4 square in the middle.
QPixmap picture()
{
    QPixmap pixmap(10, 10);
    pixmap.fill(key);
    QPainter painter(&pixmap);
    // The ink covers pixels 3 to 6 on each axis, so with the picture placed at (10, 10) it lies at
    // button pixels 13 to 16.
    painter.fillRect(3, 3, 4, 4, ink);
    return pixmap;
}

void moveTo(QWidget *w, QPoint pos)
{
    // With no button held this is a plain move, the kind that updates hover state; the global
    // position is mapped from the local one so both agree.
    QMouseEvent e(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the event at once, so isHot can be read straight after the call.
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

class TestOutlookBtn : public QObject
{
    Q_OBJECT

    // The button on a green form; its palette's shades told apart.
    struct Scene
    {
        // The form owns the button as its Qt child, so the button is destroyed with the Scene.
        QWidget form;
        TOutlookBtn *button;
        Scene()
        {
            form.resize(60, 60);
            // Light, Dark and Button get colours distinct from each other and from ground, so
            // frames() can tell a raised edge, a sunken edge and a filled face apart by a single
            // pixel.
            QPalette p = form.palette();
            p.setColor(QPalette::Window, ground);
            p.setColor(QPalette::Light, Qt::white);
            p.setColor(QPalette::Dark, Qt::darkGray);
            p.setColor(QPalette::Button, Qt::yellow);
            form.setPalette(p);
            // Without auto-fill the form would not paint its Window colour, and uncovered pixels
            // would not read as ground.
            form.setAutoFillBackground(true);
            button = new TOutlookBtn(&form);
            // At (0, 0) the button's coordinates equal those of the grabbed image, so every pixel
            // check below uses button coordinates.
            button->move(0, 0);
        }
        // Grabbing the form renders it together with its child button.
        QImage image() { return form.grab().toImage(); }
    };

private slots:
    void defaults()
    {
        TOutlookBtn button;
        QCOMPARE(button.size(), QSize(30, 30));
        QCOMPARE(button.property("Style").value<TOutlookBtn::BStyle>(), TOutlookBtn::bsNormal);
        QCOMPARE(button.property("Checked").toBool(), false);
        QCOMPARE(button.property("Caption").toString(), QString());
        QVERIFY(button.property("Bitmap").value<QPixmap>().isNull());
        QCOMPARE(button.font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(button.font().pointSize(), 8);
        QVERIFY(!button.autoFillBackground());
        QVERIFY(!button.isHot());
        QVERIFY(!button.isPressed());
    }

    void pictureIsCentredAndSeeThrough()
    {
        Scene s;
        s.button->setStyle(TOutlookBtn::bsNone);
        s.button->setBitmap(picture());
        const QImage image = s.image();
        // Centred in the default 30 x 30 button: (30 - 10) / 2 = 10 on both axes.
        QCOMPARE(s.button->glyphRect(), QRect(10, 10, 10, 10));
        // Pixel (10, 10) is the picture's own (0, 0), a key pixel.
        QCOMPARE(image.pixelColor(10, 10), ground); // key colour left out
        // The picture's (4, 4), inside the ink square.
        QCOMPARE(image.pixelColor(14, 14), ink);
        QCOMPARE(image.pixelColor(0, 0), ground); // no frame
    }

    void captionPushesThePictureUp()
    {
        Scene s;
        s.button->resize(50, 50);
        s.button->setBitmap(picture());
        s.button->setCaption(QStringLiteral("Taille"));
        // Grabbed only so the button has painted before glyphRect is read.
        s.image();
        const int th = QFontMetrics(s.button->font()).height();
        // x is (50 - 10) / 2 = 20. y centres the picture plus one caption line together; with a
        // 13-pixel line, (50 - 10 - 13) / 2 = 13.
        QCOMPARE(s.button->glyphRect(), QRect(20, (50 - 10 - th) / 2, 10, 10));
    }

    void pressedShiftsThePicture()
    {
        Scene s;
        s.button->setBitmap(picture());
        // The style is the default bsNormal here.
        QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(15, 15));
        QVERIFY(s.button->isPressed());
        const QImage image = s.image();
        // Pressed, the ink moves one pixel right and down to cover 14 to 17, so 13 shows ground.
        QCOMPARE(image.pixelColor(13, 13), ground);
        QCOMPARE(image.pixelColor(14, 14), ink);
        QCOMPARE(image.pixelColor(17, 17), ink);
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(15, 15));
        // After release the ink is back at 13.
        QCOMPARE(s.image().pixelColor(13, 13), ink);
    }

    void frames_data()
    {
        QTest::addColumn<TOutlookBtn::BStyle>("style");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("frame"); // none, raised, sunken
        QTest::addColumn<bool>("filled");   // button face over the whole button
        // Each row gives the frame expected when idle, hot and pressed; the loop below marks only
        // bsOutlook's hot and pressed rows as filled.
        const struct
        {
            TOutlookBtn::BStyle style;
            const char *name;
            const char *idle, *hot, *pressed;
        } rows[] = {
            {TOutlookBtn::bsNone, "none", "none", "none", "none"},
            {TOutlookBtn::bsNormal, "normal", "raised", "raised", "sunken"},
            {TOutlookBtn::bsMSOffice, "office", "none", "raised", "sunken"},
            {TOutlookBtn::bsOutlook, "outlook", "none", "raised", "sunken"},
        };
        for (const auto &r : rows) {
            const bool outlook = r.style == TOutlookBtn::bsOutlook;
            QTest::addRow("%s idle", r.name) << r.style << "idle" << r.idle << false;
            QTest::addRow("%s hot", r.name) << r.style << "hot" << r.hot << outlook;
            QTest::addRow("%s pressed", r.name) << r.style << "pressed" << r.pressed << outlook;
        }
    }

    void frames()
    {
        QFETCH(TOutlookBtn::BStyle, style);
        QFETCH(QString, state);
        QFETCH(QString, frame);
        QFETCH(bool, filled);
        Scene s;
        s.button->setStyle(style);
        // Both hot and pressed start from the pointer entering; pressed then adds a press in the
        // middle.
        if (state != QLatin1String("idle"))
            enter(s.button);
        if (state == QLatin1String("pressed"))
            QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(15, 15));
        const QImage image = s.image();
        // Start from ground; a filled face replaces it, and a frame overrides the edge pixels. A
        // filled raised button therefore expects white and grey edges but a yellow centre.
        QColor topLeft = ground, bottomRight = ground;
        if (filled)
            topLeft = bottomRight = Qt::yellow;
        if (frame == QLatin1String("raised")) {
            topLeft = Qt::white;
            bottomRight = Qt::darkGray;
        } else if (frame == QLatin1String("sunken")) {
            topLeft = Qt::darkGray;
            bottomRight = Qt::white;
        }
        // The midpoints of the left and top edges take the top-left shade; those of the right and
        // bottom edges (29 is the last pixel of 30) take the bottom-right shade.
        QCOMPARE(image.pixelColor(0, 15), topLeft);
        QCOMPARE(image.pixelColor(15, 0), topLeft);
        QCOMPARE(image.pixelColor(29, 15), bottomRight);
        QCOMPARE(image.pixelColor(15, 29), bottomRight);
        QCOMPARE(image.pixelColor(15, 15), filled ? QColor(Qt::yellow) : ground);
    }

    void hoverTracking()
    {
        Scene s;
        s.button->setStyle(TOutlookBtn::bsMSOffice);
        // With bsMSOffice the whole button counts, unlike the frameless case further down.
        enter(s.button);
        QVERIFY(s.button->isHot());
        leave(s.button);
        QVERIFY(!s.button->isHot());
        // After leaving, a move event alone brings hot back, even at a corner far from any
        // picture.
        moveTo(s.button, QPoint(2, 2));
        QVERIFY(s.button->isHot());
    }

    // Without a frame, only the picture's visible pixels make the button hot.
    void frameLessIsHotOnlyOverThePicture_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("hot");
        // The picture spans 10 to 19; the key surrounds the ink, which spans 13 to 16.
        QTest::newRow("outside the picture") << QPoint(2, 2) << false;
        QTest::newRow("see-through pixel") << QPoint(11, 11) << false;
        QTest::newRow("visible pixel") << QPoint(14, 14) << true;
        // (16, 16) is the ink's last pixel; (17, 16) in the next row is its first key column.
        QTest::newRow("last visible pixel") << QPoint(16, 16) << true;
        QTest::newRow("just past it") << QPoint(17, 16) << false;
    }

    void frameLessIsHotOnlyOverThePicture()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, hot);
        Scene s;
        s.button->setStyle(TOutlookBtn::bsNone);
        s.button->setBitmap(picture());
        s.image();
        // Start hot so that the false rows prove a move clears the state, not that it was never
        // set.
        moveTo(s.button, QPoint(14, 14));
        QVERIFY(s.button->isHot());
        moveTo(s.button, pos);
        QCOMPARE(s.button->isHot(), hot);
    }

    void clicks()
    {
        Scene s;
        QSignalSpy clicked(s.button, &TOutlookBtn::clicked);
        QSignalSpy down(s.button, &TOutlookBtn::mouseDown);
        QSignalSpy up(s.button, &TOutlookBtn::mouseUp);
        // mouseClick presses and releases at the same point.
        QTest::mouseClick(s.button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(down.count(), 1);
        QCOMPARE(up.count(), 1);
        // The pointer still lies over the button after the click, so it stays hot.
        QVERIFY(s.button->isHot());
        QVERIFY(!s.button->isPressed());

        QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(5, 5));
        // Released at x 45, outside the 30-pixel-wide button: no click, and hot is cleared.
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(45, 5));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!s.button->isHot());
        QVERIFY(!s.button->isPressed());
    }

    void checkedCaptionOnButtonFace()
    {
        Scene s;
        s.button->resize(60, 30);
        s.button->setStyle(TOutlookBtn::bsNone);
        // bsNone and no picture, so nothing but a face behind the caption can bring Button yellow
        // into the image.
        s.button->setCaption(QStringLiteral("WWW"));
        const QImage plain = s.image();
        s.button->setChecked(true);
        const QImage checked = s.image();
        int yellowPlain = 0, yellowChecked = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 60; ++x) {
                yellowPlain += plain.pixelColor(x, y) == QColor(Qt::yellow);
                yellowChecked += checked.pixelColor(x, y) == QColor(Qt::yellow);
            }
        QCOMPARE(yellowPlain, 0);
        // More than 20 pixels needs an area of face colour, not a single pixel.
        QVERIFY(yellowChecked > 20);
        // The corner lies outside the text, so the face is not filled across the whole button.
        QCOMPARE(checked.pixelColor(1, 1), ground); // only behind the text
    }

    void drawTransparentBitmap()
    {
        QImage target(20, 20, QImage::Format_ARGB32);
        target.fill(ground);
        QPainter painter(&target);
        // The picture lands on 5 to 14, with its ink at 8 to 11.
        TOutlookBtn::DrawTransparentBitmap(painter, picture(), 5, 5, key);
        painter.end();
        // Target (5, 5) is the picture's (0, 0), a key pixel that is left out.
        QCOMPARE(target.pixelColor(5, 5), ground);
        QCOMPARE(target.pixelColor(8, 8), ink);
        // One pixel left of the picture.
        QCOMPARE(target.pixelColor(4, 8), ground);
    }
};

PM_TEST_MAIN(TestOutlookBtn)
#include "tst_outlookbtn.moc"
