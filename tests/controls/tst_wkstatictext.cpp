/*
 * Tests the static text label's defaults, its auto size, the placement of its text by alignment,
 * layout and margins, its borders, its accelerator character and focus control, and its hot-track
 * font. Scene holds one label in a white window with black text in a fixed 10 point font, so
 * grabbed images can be searched with ink() for the box of dark pixels. Placement and border tests
 * measure that box before and after a change and compare how far it moved. Focus tests must make
 * the window active first, since key presses reach only the active window.
 */
#include "testenv.h"

#include "controls/wkstatictext.h"

#include <QLineEdit>
#include <QSignalSpy>

namespace {

using ST = TWkCustomStaticText;

// RGB32 makes every pixel opaque, so it compares directly with qRgb values.
QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The box around every pixel not of the background colour.
QRect ink(const QImage &image, QRgb background)
{
    // Each pixel that is not background is joined as a 1 x 1 rectangle; an image of background
    // alone gives an empty rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// A white window holding one static text in a fixed font.
struct Scene
{
    QWidget window;
    TWkStaticText *text;
    Scene()
    {
        window.resize(220, 120);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
        text = new TWkStaticText(&window);
        text->setObjectName(QStringLiteral("lblNbrMotsP"));
        // A fixed family and size keep the glyph box the same from run to run.
        text->setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        text->move(10, 10);
    }
    bool show()
    {
        window.show();
        return Await::exposed(&window);
    }
    bool activate()
    {
        if (!show())
            return false;
        window.activateWindow();
        return Await::active(&window);
    }
};

} // namespace

class TestWkStaticText : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        TWkStaticText text;
        QCOMPARE(text.size(), QSize(65, 17));
        QVERIFY(text.autoSize());
        QCOMPARE(text.alignment(), ST::taLeftJustify);
        QCOMPARE(text.layout(), ST::tlTop);
        QCOMPARE(text.borderStyle(), ST::sbsNone);
        QVERIFY(text.showAccelChar());
        QVERIFY(!text.wordWrap());
        QVERIFY(!text.hotTrack());
        QCOMPARE(text.textMarginsPoint(), QPoint(0, 0));
        QCOMPARE(text.hotTrackFontOptions(), hoFollowFont | hoPreserveColor | hoPreserveStyle);
        QCOMPARE(text.focusControl(), nullptr);
    }

    void autoSizeFitsTheCaption()
    {
        TWkStaticText text;
        text.setFont(QFont(QStringLiteral("Arial"), 8));
        text.setCaption(QStringLiteral("lblNbrMotsP"));
        const QFontMetrics metrics(text.font());
        // Auto size adds 4 pixels to the caption's advance and line height, 2 on each side.
        QCOMPARE(text.size(),
                 QSize(metrics.horizontalAdvance(QStringLiteral("lblNbrMotsP")) + 4, metrics.height() + 4));

        // A wrapped caption keeps the width and grows in height.
        text.setAutoSize(false);
        text.resize(90, 17);
        text.setCaption(QStringLiteral("Nombre de mots de la liste personnelle"));
        QCOMPARE(text.size(), QSize(90, 17));
        text.setAutoSize(true);
        text.resize(90, 17);
        text.setWordWrap(true);
        QVERIFY(text.width() <= 90);
        // As many lines as the face in use needs at that width (the face that
        // stands in for Arial differs between machines), and more than one.
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, 90, 1000), Qt::TextWordWrap,
                                                   QStringLiteral("Nombre de mots de la liste personnelle"));
        // The wrapped caption must need at least two lines at 90 pixels, and the label must be
        // tall enough for all of them.
        QVERIFY(wrapped.height() >= 2 * metrics.height());
        QVERIFY(text.height() >= wrapped.height());
    }

    void placement_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("marginX");
        QTest::addColumn<int>("marginY");
        QTest::newRow("left top with margins") << int(ST::taLeftJustify) << int(ST::tlTop) << 7 << 3;
        QTest::newRow("right top") << int(ST::taRightJustify) << int(ST::tlTop) << 5 << 0;
        QTest::newRow("centre centre ignores margins") << int(ST::taCenter) << int(ST::tlCenter) << 9 << 9;
        QTest::newRow("right bottom with margins") << int(ST::taRightJustify) << int(ST::tlBottom) << 4 << 6;
        QTest::newRow("left bottom") << int(ST::taLeftJustify) << int(ST::tlBottom) << 0 << 2;
        QTest::newRow("centre top") << int(ST::taCenter) << int(ST::tlTop) << 0 << 5;
    }
    void placement()
    {
        QFETCH(int, alignment);
        QFETCH(int, layout);
        QFETCH(int, marginX);
        QFETCH(int, marginY);
        Scene scene;
        TWkStaticText &text = *scene.text;
        text.setAutoSize(false);
        text.resize(150, 50);
        text.setCaption(QStringLiteral("Mots"));
        QVERIFY(scene.show());
        // The default left-top ink box is the reference that every other placement is shifted
        // from.
        const QRect reference = ink(grabbed(&text), qRgb(255, 255, 255));
        QVERIFY(!reference.isEmpty());

        text.setAlignment(ST::TAlignment(alignment));
        text.setLayout(ST::TTextLayout(layout));
        text.TextMargins().setX(quint16(marginX));
        text.TextMargins().setY(quint16(marginY));
        // tfCalcRect measures the caption's box without drawing, and its width and height set how
        // far right or down the text can go.
        const QRect box = Wk::measureText(text.font(), text.caption(), text.rect(), Wk::tfCalcRect);
        const int w = text.width(), h = text.height();
        // For example, with a box 30 pixels wide, right alignment and a margin of 5 on the
        // 150-pixel label, the text moves 150 - 30 - 5 = 115 pixels; centred, it moves (150 - 30)
        // / 2 = 60 and the margin is ignored.
        const int dx = alignment == ST::taLeftJustify    ? marginX
                       : alignment == ST::taRightJustify ? w - box.width() - marginX
                                                         : (w - box.width()) / 2;
        const int dy = layout == ST::tlTop      ? marginY
                       : layout == ST::tlBottom ? h - box.height() - marginY
                                                : (h - box.height()) / 2;
        // Right-aligned glyphs may land a sub-pixel apart from left-aligned ones.
        const QRect placed = ink(grabbed(&text), qRgb(255, 255, 255));
        const QRect expected = reference.translated(dx, dy);
        QCOMPARE(placed.size(), expected.size());
        QCOMPARE(placed.top(), expected.top());
        // Left-aligned text must land exactly; right and centred text may be one pixel off.
        QVERIFY2(qAbs(placed.left() - expected.left()) <= (alignment == ST::taLeftJustify ? 0 : 1),
                 qPrintable(QStringLiteral("text at x %1, expected %2").arg(placed.left()).arg(expected.left())));
    }

    void border_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("topLeft");
        QTest::addColumn<int>("bottomRight");
        QTest::newRow("single") << int(ST::sbsSingle) << int(QPalette::WindowText) << int(QPalette::WindowText);
        QTest::newRow("sunken") << int(ST::sbsSunken) << int(QPalette::Shadow) << int(QPalette::Light);
    }
    void border()
    {
        QFETCH(int, style);
        QFETCH(int, topLeft);
        QFETCH(int, bottomRight);
        Scene scene;
        TWkStaticText &text = *scene.text;
        text.setAutoSize(false);
        text.resize(100, 30);
        text.setCaption(QStringLiteral("Mots"));
        QVERIFY(scene.show());
        const QRect plain = ink(grabbed(&text), qRgb(255, 255, 255));
        text.setBorderStyle(ST::TStaticBorderStyle(style));
        const QImage image = grabbed(&text);
        // A single border paints all four edges in WindowText; sunken paints the top and left
        // edges in Shadow and the bottom and right edges in Light.
        QCOMPARE(image.pixel(0, 10), text.palette().color(QPalette::ColorRole(topLeft)).rgb());
        QCOMPARE(image.pixel(50, 0), text.palette().color(QPalette::ColorRole(topLeft)).rgb());
        QCOMPARE(image.pixel(99, 10), text.palette().color(QPalette::ColorRole(bottomRight)).rgb());
        QCOMPARE(image.pixel(50, 29), text.palette().color(QPalette::ColorRole(bottomRight)).rgb());
        // The text moves in past the edge.
        QCOMPARE(ink(image.copy(2, 2, 96, 26), qRgb(255, 255, 255)).translated(2, 2), plain.translated(1, 1));
    }

    void ampersandWithoutAccelerator()
    {
        Scene scene;
        TWkStaticText &text = *scene.text;
        text.setAutoSize(false);
        text.resize(100, 20);
        QVERIFY(scene.show());
        text.setCaption(QStringLiteral("&&Mots"));
        const QImage literal = grabbed(&text);
        text.setCaption(QStringLiteral("&Mots"));
        const QImage accelerated = grabbed(&text);
        text.setShowAccelChar(false);
        // With the accelerator character off, "&Mots" must draw the ampersand just as "&&Mots"
        // does with it on.
        QCOMPARE(grabbed(&text), literal);
        // With the accelerator on, a single ampersand is not drawn as it is, so the image differs.
        QVERIFY(accelerated != literal);
    }

    void acceleratorFocusesItsControl_data()
    {
        QTest::addColumn<bool>("showAccelChar");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("focuses");
        QTest::newRow("accelerator") << true << QStringLiteral("Mots &perso") << true;
        QTest::newRow("accelerator char off") << false << QStringLiteral("Mots &perso") << false;
        QTest::newRow("literal ampersand") << true << QStringLiteral("Mots &&perso") << false;
    }
    void acceleratorFocusesItsControl()
    {
        QFETCH(bool, showAccelChar);
        QFETCH(QString, caption);
        QFETCH(bool, focuses);
        Scene scene;
        auto *start = new QLineEdit(&scene.window);
        start->move(10, 40);
        auto *target = new QLineEdit(&scene.window);
        target->move(10, 80);
        scene.text->setCaption(caption);
        scene.text->setShowAccelChar(showAccelChar);
        scene.text->setFocusControl(target);
        QVERIFY(scene.activate());
        start->setFocus();
        PM_TRY_VERIFY(start->hasFocus());

        // Alt+P matches the p after the ampersand; focus moves to the target only if the label
        // treats that character as an accelerator.
        QTest::keyClick(&scene.window, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(target->hasFocus(), focuses);
        QCOMPARE(start->hasFocus(), !focuses);
    }

    void acceleratorWithoutFocusControl()
    {
        Scene scene;
        auto *start = new QLineEdit(&scene.window);
        start->move(10, 40);
        auto *target = new QLineEdit(&scene.window);
        target->move(10, 80);
        scene.text->setCaption(QStringLiteral("&Mots"));
        scene.text->setFocusControl(target);
        delete target;
        // Deleting the focus control clears the label's pointer to it, so the accelerator
        // afterwards moves no focus.
        QCOMPARE(scene.text->focusControl(), nullptr);
        QVERIFY(scene.activate());
        start->setFocus();
        PM_TRY_VERIFY(start->hasFocus());
        QTest::keyClick(&scene.window, Qt::Key_M, Qt::AltModifier);
        QVERIFY(start->hasFocus());

        // A disabled label hands out no focus.
        auto *other = new QLineEdit(&scene.window);
        other->move(10, 80);
        scene.text->setFocusControl(other);
        // Disabled, the label ignores its accelerator even though it has a focus control.
        scene.text->setEnabled(false);
        QTest::keyClick(&scene.window, Qt::Key_M, Qt::AltModifier);
        QVERIFY(start->hasFocus());
    }

    void hotTrackFont()
    {
        Scene scene;
        TWkStaticText &text = *scene.text;
        text.setCaption(QStringLiteral("Mots"));
        text.setHotTrack(true);
        QFont hot = text.hotTrackFont();
        hot.setBold(true);
        text.setHotTrackFont(hot);
        text.setHotTrackFontColor(Qt::red);
        // The hot font follows the font but keeps its colour and style.
        QFont bigger = text.font();
        bigger.setPointSize(14);
        text.setFont(bigger);
        // A new font size carries into the hot font, while the bold weight set on the hot font
        // stays.
        QCOMPARE(text.hotTrackFont().pointSize(), 14);
        QVERIFY(text.hotTrackFont().bold());
        QCOMPARE(text.hotTrackFontColor(), QColor(Qt::red));

        QSignalSpy enters(&text, &WkExControl::OnMouseEnter);
        QSignalSpy leaves(&text, &WkExControl::OnMouseLeave);
        QVERIFY(scene.show());
        // The pointer first goes to (200, 110), outside the label, so the next move counts as one
        // entry.
        QTest::mouseMove(&scene.window, QPoint(200, 110));
        QTest::mouseMove(&scene.window, text.geometry().center());
        PM_TRY_COMPARE(enters.count(), 1);
        // While the pointer is over the label, its font becomes the bold hot font at the new size
        // and its text turns red.
        QVERIFY(text.font().bold());
        QCOMPARE(text.font().pointSize(), 14);
        QCOMPARE(text.palette().color(QPalette::WindowText), QColor(Qt::red));

        QTest::mouseMove(&scene.window, QPoint(200, 110));
        PM_TRY_COMPARE(leaves.count(), 1);
        // Leaving puts back the plain font and the black text colour.
        QVERIFY(!text.font().bold());
        QCOMPARE(text.palette().color(QPalette::WindowText), QColor(Qt::black));

        // Without hot tracking the font stays.
        text.setHotTrack(false);
        // Without hot tracking, entering still emits OnMouseEnter, but the font stays plain.
        QTest::mouseMove(&scene.window, text.geometry().center());
        PM_TRY_COMPARE(enters.count(), 2);
        QVERIFY(!text.font().bold());
    }
};

PM_TEST_MAIN(TestWkStaticText)
#include "tst_wkstatictext.moc"
