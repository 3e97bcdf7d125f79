/*
 * Checks the TRbPanel widget through its Qt properties, its painted pixels and its signals. Each
 * test builds its own panel, sets properties by setter or by name, and then either reads them back
 * or renders the panel with shot and inspects pixel colours. Pixels are read at single points, as
 * colour sets over an area with coloursIn, or as a colour's box with boxOf. Data-driven cases pair
 * a _data slot, which declares columns and adds rows, with the slot of the same name, which reads
 * one row per run through QFETCH. The one test that alters the application palette restores it
 * before making any check.
 */
#include "pixels.h"
#include "testenv.h"

#include "controls/rbpanel.h"
#include "platform/colorvalue.h"

#include <QGuiApplication>
#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>

namespace {

// Collects the distinct pixel values in an area, including its right and bottom edges, because
// QRect's right() and bottom() are the last pixel and not one past it. For QRect(0, 0, 10, 10), x
// and y each run from 0 to 9, so 100 pixels are read. The set drops duplicates, so its size counts
// colours, not pixels. The area must lie within the image.
QSet<QRgb> coloursIn(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

} // namespace

// Every test makes its panel on the stack or as a child of a local widget, so no panel state
// carries from one case to the next.
class TestRbPanel : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a property as a string and gives the value a freshly built panel must report.
    // OuterColor's expected value is read from the running palette's Button colour, so this row
    // follows whatever style the tests run under.
    void defaults_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("CornerWidth") << "CornerWidth" << QVariant(10);
        QTest::newRow("BorderWidth") << "BorderWidth" << QVariant(2);
        QTest::newRow("BorderColor") << "BorderColor" << QVariant(fromColorValue(0x808080));
        QTest::newRow("OuterColor") << "OuterColor" << QVariant(QGuiApplication::palette().color(QPalette::Button));
        QTest::newRow("CaptionPosition") << "CaptionPosition" << QVariant::fromValue(TRbPanel::cpTopLeft);
        QTest::newRow("TextShadowColor") << "TextShadowColor" << QVariant(QColor(Qt::white));
        QTest::newRow("Antialiased") << "Antialiased" << QVariant(true);
        QTest::newRow("Gradient") << "Gradient" << QVariant(false);
        QTest::newRow("DefaultFrom") << "DefaultFrom" << QVariant(QColor(Qt::white));
        QTest::newRow("DefaultTo") << "DefaultTo" << QVariant(fromColorValue(0xE3DFDF));
        QTest::newRow("GradientType") << "GradientType" << QVariant::fromValue(RbDrawCore::gtVertical);
        QTest::newRow("Color") << "Color" << QVariant(fromColorValue(0xE3DFDF));
        QTest::newRow("ParentColor") << "ParentColor" << QVariant(false);
        QTest::newRow("FontColor") << "FontColor" << QVariant(QColor(0, 0, 0xCE));
        QTest::newRow("TextShadow") << "TextShadow" << QVariant(true);
        QTest::newRow("ShowCaption") << "ShowCaption" << QVariant(true);
        QTest::newRow("Caption") << "Caption" << QVariant(QString());
    }
    void defaults()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        TRbPanel panel;
        // QObject::property takes a const char*, hence the Latin-1 conversion. A misspelled name
        // yields an invalid QVariant, which the next check reports.
        const QVariant value = panel.property(property.toLatin1().constData());
        QVERIFY2(value.isValid(), "no such property");
        // Enum rows are built with QVariant::fromValue, and the property may report a different
        // meta type. When the two types differ, both sides are compared as integers. Colours,
        // bools and strings of matching type are compared directly.
        if (expected.metaType() == value.metaType())
            QCOMPARE(value, expected);
        else
            QCOMPARE(value.toInt(), expected.toInt());
        // This check runs in every row: a new panel is always 185 by 105, whichever property the
        // row tests.
        QCOMPARE(panel.size(), QSize(185, 105));
    }

    void aboutCannotBeChanged()
    {
        TRbPanel panel;
        const QString about = panel.about();
        QVERIFY(!about.isEmpty());
        // The write goes through the property system by name, not through a setter. The comparison
        // that follows requires the earlier text to survive it.
        panel.setProperty("About", QStringLiteral("autre"));
        QCOMPARE(panel.about(), about);
    }

    // Each row sets one width and gives what the panel must report afterwards. A corner width
    // below zero keeps the default 10, while 0 is taken. A border width must be at least 1, so 0
    // and -3 keep the default 2 and 1 is taken.
    void invalidWidthsAreIgnored_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("corner below 0") << "CornerWidth" << -1 << 10;
        QTest::newRow("corner 0") << "CornerWidth" << 0 << 0;
        QTest::newRow("border 0") << "BorderWidth" << 0 << 2;
        QTest::newRow("border below 0") << "BorderWidth" << -3 << 2;
        QTest::newRow("border 1") << "BorderWidth" << 1 << 1;
    }
    void invalidWidthsAreIgnored()
    {
        QFETCH(QString, property);
        QFETCH(int, value);
        QFETCH(int, expected);
        TRbPanel panel;
        // The panel starts from its defaults, so an expected value equal to the default means the
        // write was refused.
        panel.setProperty(property.toLatin1().constData(), value);
        QCOMPARE(panel.property(property.toLatin1().constData()).toInt(), expected);
    }

    // A gradient is refused while Antialiased is on, which it is by default. Turning Antialiased
    // on later clears a gradient already set, so the two flags never read true together. A caller
    // wanting a gradient must turn smoothing off first.
    void gradientAndSmoothingAreNeverOnTogether()
    {
        TRbPanel panel;
        panel.setGradient(true);
        QVERIFY(!panel.gradient());
        panel.setAntialiased(false);
        panel.setGradient(true);
        QVERIFY(panel.gradient());
        panel.setAntialiased(true);
        QVERIFY(!panel.gradient());
    }

    void gradientFaceInsideTheBorder()
    {
        TRbPanel panel;
        panel.resize(60, 40);
        // Smoothing goes off before the gradient is asked for; in the other order the request
        // would be refused, as the previous test shows.
        panel.setAntialiased(false);
        panel.setGradient(true);
        panel.setGradientType(RbDrawCore::gtHorizontal);
        panel.setDefaultFrom(QColor(255, 0, 0));
        panel.setDefaultTo(QColor(0, 0, 255));
        panel.setOuterColor(QColor(0, 255, 0));
        const QImage image = shot(panel);
        // The corner pixel lies outside the rounded outline, so it shows the outer colour.
        QCOMPARE(image.pixel(0, 0), qRgb(0, 255, 0));
        // Left of the middle is red-ish, right of it blue-ish, and the
        // border stays grey.
        QVERIFY(qRed(image.pixel(5, 20)) > 200 && qBlue(image.pixel(5, 20)) < 40);
        // On the 60-pixel-wide panel, x = 5 and x = 54 are five pixels in from each side, inside
        // the default 2-pixel border. A horizontal gradient from red to blue therefore reads
        // mostly red on the left and mostly blue on the right, at mid height.
        QVERIFY(qBlue(image.pixel(54, 20)) > 200 && qRed(image.pixel(54, 20)) < 40);
        // (0, 20) is on the left edge halfway down, away from both rounded corners, so it is
        // border, in the default border colour.
        QCOMPARE(image.pixel(0, 20), qRgb(0x80, 0x80, 0x80));
    }

    // The middle row asks for a gradient while smoothing is on. That request is refused, so the
    // face must still be the flat panel colour checked at the end of the test.
    void smoothingSoftensTheCorners_data()
    {
        QTest::addColumn<bool>("antialiased");
        QTest::addColumn<bool>("gradientAsked");
        QTest::newRow("smooth") << true << false;
        QTest::newRow("smooth, gradient asked") << true << true;
        QTest::newRow("sharp") << false << false;
    }
    void smoothingSoftensTheCorners()
    {
        QFETCH(bool, antialiased);
        QFETCH(bool, gradientAsked);
        TRbPanel panel;
        panel.resize(80, 60);
        panel.setAntialiased(antialiased);
        panel.setGradient(gradientAsked);
        panel.setCornerWidth(16);
        panel.setOuterColor(QColor(255, 255, 255));
        panel.setBorderColor(QColor(0, 0, 0));
        panel.setColor(QColor(255, 255, 0));
        const QImage image = shot(panel);
        // The top-left 10 by 10 square of an 80 by 60 panel with 16-pixel corners covers outside,
        // border curve and face. Removing the three colours set here leaves only blended shades. A
        // smoothed panel must show at least three of them; a sharp one shows none.
        const QSet<QRgb> corner = coloursIn(image, QRect(0, 0, 10, 10));
        QSet<QRgb> between = corner;
        between.remove(qRgb(255, 255, 255));
        between.remove(qRgb(0, 0, 0));
        between.remove(qRgb(255, 255, 0));
        if (antialiased)
            QVERIFY2(between.size() >= 3, "no blended corner pixels");
        else
            QVERIFY(between.isEmpty());
        // The middle is the panel's colour, not a gradient.
        QCOMPARE(image.pixel(40, 30), qRgb(255, 255, 0));
    }

    void groupBoxCaptionBreaksTheTopLine()
    {
        TRbPanel panel;
        panel.resize(160, 80);
        panel.setFont(crispFont());
        panel.setAntialiased(false);
        panel.setBorderColor(QColor(0, 0, 0));
        panel.setOuterColor(QColor(0, 255, 0));
        // Smoothing is off and colours are pure, so every pixel on the line is exactly black or
        // exactly green.
        panel.setCaptionPosition(TRbPanel::cpGroupBox);
        // Text the colour of the outside shows only where the line breaks.
        panel.setFontColor(QColor(0, 255, 0));
        panel.setTextShadow(false);
        panel.setCaption(QStringLiteral("Lien"));
        const QImage image = shot(panel);
        // The test expects the group-box top line at half the font's height, the row through the
        // middle of the caption.
        const int line = QFontMetrics(panel.font()).height() / 2;
        // With the default corner width 10 and border width 2, the caption starts at (10 + 2) / 2
        // = 6.
        const int captionLeft = (panel.cornerWidth() + panel.borderWidth()) / 2;
        const int captionWidth = QFontMetrics(panel.font()).horizontalAdvance(panel.caption());
        QCOMPARE(image.pixel(80, line), qRgb(0, 0, 0));
        // Four pixels past the caption's advance width, the line must resume in the border colour.
        QCOMPARE(image.pixel(captionLeft + captionWidth + 4, line), qRgb(0, 0, 0));
        // Each pixel along the caption's advance must be green. Text and outside share that
        // colour, so a black pixel here would mean the line runs on under the text.
        for (int x = captionLeft; x < captionLeft + captionWidth; ++x)
            QCOMPARE(image.pixel(x, line), qRgb(0, 255, 0));
        // Without the caption the line is whole.
        panel.setShowCaption(false);
        // Once the caption is hidden, the same row near its old start is border-coloured again.
        QCOMPARE(shot(panel).pixel(captionLeft + 2, line), qRgb(0, 0, 0));
    }

    // The panel is cut into thirds, and each row says which third the caption's centre must fall
    // in. The group-box position must land top-left, like cpTopLeft.
    void captionPositions_data()
    {
        QTest::addColumn<TRbPanel::TRbCaptionPos>("position");
        QTest::addColumn<int>("column"); // 0 left, 1 centre, 2 right
        QTest::addColumn<int>("row");    // 0 top, 1 middle, 2 bottom
        QTest::newRow("top left") << TRbPanel::cpTopLeft << 0 << 0;
        QTest::newRow("top centre") << TRbPanel::cpTopCenter << 1 << 0;
        QTest::newRow("top right") << TRbPanel::cpTopRight << 2 << 0;
        QTest::newRow("middle left") << TRbPanel::cpMiddleLeft << 0 << 1;
        QTest::newRow("middle centre") << TRbPanel::cpMiddleCenter << 1 << 1;
        QTest::newRow("middle right") << TRbPanel::cpMiddleRight << 2 << 1;
        QTest::newRow("bottom left") << TRbPanel::cpBottomLeft << 0 << 2;
        QTest::newRow("bottom centre") << TRbPanel::cpBottomCenter << 1 << 2;
        QTest::newRow("bottom right") << TRbPanel::cpBottomRight << 2 << 2;
        QTest::newRow("group box") << TRbPanel::cpGroupBox << 0 << 0;
    }
    void captionPositions()
    {
        QFETCH(TRbPanel::TRbCaptionPos, position);
        QFETCH(int, column);
        QFETCH(int, row);
        TRbPanel panel;
        panel.resize(180, 90);
        panel.setFont(crispFont());
        panel.setFontColor(QColor(255, 0, 0));
        panel.setTextShadow(false);
        panel.setCaptionPosition(position);
        panel.setCaption(QStringLiteral("Wg"));
        // Red is used only for the caption, and the check that follows needs some red to be found.
        const QRect ink = boxOf(shot(panel), qRgb(255, 0, 0));
        QVERIFY(!ink.isEmpty());
        // Multiplying the centre by 3 and dividing by the size gives its third. On the 180-wide
        // panel, a centre x of 90 gives 90 * 3 / 180 = 1, the middle column. Any x below 60 gives
        // 0, and 120 or more gives 2.
        QCOMPARE(ink.center().x() * 3 / 180, column);
        QCOMPARE(ink.center().y() * 3 / 90, row);
    }

    void captionShadow_data()
    {
        QTest::addColumn<bool>("shadow");
        QTest::newRow("with shadow") << true;
        QTest::newRow("without shadow") << false;
    }
    void captionShadow()
    {
        QFETCH(bool, shadow);
        TRbPanel panel;
        panel.resize(180, 90);
        panel.setFont(crispFont(14));
        panel.setFontColor(QColor(0, 0, 0));
        panel.setTextShadowColor(QColor(255, 0, 0));
        panel.setTextShadow(shadow);
        panel.setCaptionPosition(TRbPanel::cpMiddleCenter);
        panel.setCaption(QStringLiteral("Wg"));
        const QImage image = shot(panel);
        // Black is searched only within x 20 to 159 and y 20 to 69, the middle region around the
        // centred caption.
        const QRect text = boxOf(image, qRgb(0, 0, 0)).intersected(QRect(20, 20, 140, 50));
        const QRect shade = boxOf(image, qRgb(255, 0, 0));
        QVERIFY(!text.isEmpty());
        if (shadow) {
            // The shadow is asserted to reach one pixel further right and one further down than
            // the text, so its box's bottom-right corner is offset by (1, 1).
            QCOMPARE(shade.bottomRight(), text.bottomRight() + QPoint(1, 1));
        } else {
            QVERIFY(shade.isEmpty());
        }
    }

    void disabledCaptionInTheButtonColours()
    {
        QPalette palette = QGuiApplication::palette();
        const QPalette saved = palette;
        // Light and Dark get pure green and blue, so each can be found in the image as a colour of
        // its own.
        palette.setColor(QPalette::Light, QColor(0, 255, 0));
        palette.setColor(QPalette::Dark, QColor(0, 0, 255));
        QGuiApplication::setPalette(palette);
        TRbPanel panel;
        panel.resize(180, 90);
        panel.setFont(crispFont(14));
        panel.setFontColor(QColor(0, 0, 0));
        panel.setTextShadow(false);
        panel.setCaption(QStringLiteral("Wg"));
        panel.setEnabled(false);
        const QImage image = shot(panel);
        // The palette is restored right after the shot and before any check, so a failing check
        // cannot leave the altered palette to later tests.
        QGuiApplication::setPalette(saved);
        QVERIFY(!boxOf(image, qRgb(0, 255, 0)).isEmpty());
        QVERIFY(!boxOf(image, qRgb(0, 0, 255)).isEmpty());
        // The black font colour must not appear, because a disabled caption is drawn only in the
        // Light and Dark colours.
        QVERIFY(boxOf(image, qRgb(0, 0, 0)).isEmpty());
    }

    void clientAreaKeepsOffTheBorder()
    {
        TRbPanel panel;
        panel.setBorderWidth(3);
        // With border width 3, each margin is one more than the border: 4 on every side.
        QCOMPARE(panel.contentsMargins(), QMargins(4, 4, 4, 4));
        panel.setFont(crispFont());
        panel.setCaptionPosition(TRbPanel::cpGroupBox);
        const int half = QFontMetrics(panel.font()).height() / 2;
        // In group-box mode the top margin spans the caption: twice the halved font height, plus
        // one. The bottom margin becomes 3. With a font height of 17, half is 8 and the top margin
        // is 17.
        QCOMPARE(panel.contentsMargins(), QMargins(4, 2 * half + 1, 4, 3));
    }

    void parentColourReachesColourAndOutside()
    {
        TRbPanel outer;
        outer.setColor(QColor(10, 20, 30));
        auto *inner = new TRbPanel(&outer);
        // A child panel starts with the default face colour, not its parent's.
        QCOMPARE(inner->color(), fromColorValue(0xE3DFDF));
        inner->setParentColor(true);
        // Turning ParentColor on copies the parent's colour into both the face and the outer
        // colour.
        QCOMPARE(inner->color(), QColor(10, 20, 30));
        QCOMPARE(inner->outerColor(), QColor(10, 20, 30));
        outer.setColor(QColor(40, 50, 60));
        // While the link holds, a later change of the parent's colour reaches the child without
        // any call on the child.
        QCOMPARE(inner->color(), QColor(40, 50, 60));
        QCOMPARE(inner->outerColor(), QColor(40, 50, 60));
        // A colour of its own ends the link.
        inner->setColor(QColor(1, 2, 3));
        QVERIFY(!inner->parentColor());
        outer.setColor(QColor(7, 7, 7));
        QCOMPARE(inner->color(), QColor(1, 2, 3));
    }

    void paintingOnlyCopiesTheFace()
    {
        TRbPanel panel;
        panel.resize(50, 30);
        shot(panel);
        // cacheKey identifies the image data, so a key unchanged across repaints means the face
        // was not rebuilt.
        const qint64 face = panel.face().cacheKey();
        shot(panel);
        panel.setCaption(QStringLiteral("x"));
        panel.setTextShadowColor(Qt::blue);
        shot(panel);
        // The caption and the shadow colour are not part of the cached face, so changing them
        // keeps the same key.
        QCOMPARE(panel.face().cacheKey(), face);
        panel.setBorderColor(Qt::red);
        // A border colour change gives a new face at once, before any repaint.
        QVERIFY(panel.face().cacheKey() != face);
        panel.resize(60, 30);
        shot(panel);
        // After a resize and a paint, the face matches the new size.
        QCOMPARE(panel.face().size(), QSize(60, 30));
    }

    void clicksAndMouseEventsAreSignals()
    {
        QWidget window;
        auto *panel = new TRbPanel(&window);
        panel->setGeometry(10, 10, 100, 40);
        window.resize(200, 100);
        window.show();
        // Mouse events are sent only after the window is exposed, so they reach a panel that is
        // actually shown.
        QVERIFY(Await::exposed(&window));
        // Nothing connected: a click is harmless.
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
        // The signals are declared on TRbCustomControl, and the panel inherits them.
        QSignalSpy clicked(panel, &TRbCustomControl::clicked);
        QSignalSpy moved(panel, &TRbCustomControl::mouseMoved);
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(clicked.count(), 1);
        // A press inside released outside is no click.
        QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(20, 20));
        // x = 150 is beyond the panel's 100-pixel width, so the release happens outside it.
        QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(150, 20));
        QCOMPARE(clicked.count(), 1);
        QTest::mouseMove(panel, QPoint(30, 25));
        PM_TRY_VERIFY(!moved.isEmpty());
        // Arguments 1 and 2 of mouseMoved are the x and y in panel coordinates, matching the move
        // to (30, 25). Argument 0 is not checked.
        QCOMPARE(moved.last().at(1).toInt(), 30);
        QCOMPARE(moved.last().at(2).toInt(), 25);
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so its moc output has to be included
// here.
PM_TEST_MAIN(TestRbPanel)
#include "tst_rbpanel.moc"
