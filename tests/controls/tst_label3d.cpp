/*
 * Tests TLabel3D by rendering labels with one distinct colour per role and locating each colour
 * with boundsOf. The label's text, shadow, highlight, border and ground can then be measured
 * separately. prepare() sets that palette, a sharp 20-pixel font and a fixed 120x40 size before
 * most pixel tests. Other tests cover escapement wrapping, auto sizing, ellipses, rotation, link
 * hover and which addresses a click opens. They use TestEnv's recorded desktop URLs, which
 * linkClick and doubleClickIsOneClick clear first.
 */
#include "pointer.h"
#include "testenv.h"

#include "controls/label3d.h"
#include "platform/colorvalue.h"

#include <QEnterEvent>
#include <QSignalSpy>

namespace {
// The smallest rectangle holding every pixel of one colour.
QRect boundsOf(const QImage &image, const QColor &color)
{
    // r starts as a null rectangle, and each match grows it through |=. An empty result therefore
    // means the colour is absent, and the pass checks rely on that.
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                r |= QRect(x, y, 1, 1);
    return r;
}
} // namespace

class TestLabel3D : public QObject
{
    Q_OBJECT

    // A label whose colours are all told apart: white ground, black text,
    // blue shadow, red highlight, green disabled text; sharp glyphs.
    static void prepare(TLabel3D &label)
    {
        // Each role gets a pure colour no other role uses, so an exact pixel match tells which
        // pass drew it.
        QPalette p = label.palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        p.setColor(QPalette::Dark, Qt::blue);
        p.setColor(QPalette::Light, Qt::red);
        p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::green);
        label.setPalette(p);
        QFont f = label.font();
        f.setPixelSize(20);
        f.setStyleStrategy(QFont::NoAntialias);
        label.setFont(f);
        // AutoSize is turned off before resizing so the 120x40 size is kept instead of being
        // fitted to the caption.
        label.setAutoSize(false);
        label.resize(120, 40);
        label.move(0, 0);
    }

private slots:
    void defaults()
    {
        TLabel3D label;
        QCOMPARE(label.property("Escapement").toInt(), 0);
        QCOMPARE(label.property("TextStyle").value<TLabel3D::TTextStyle>(), TLabel3D::tsRaised);
        QCOMPARE(label.property("LabelStyle").value<TLabel3D::TLabelStyle>(), TLabel3D::lsDefault);
        QCOMPARE(label.property("Address").toString(), QString());
        // The border colour default is given as a colour value through fromColorValue rather than
        // as a QColor.
        QCOMPARE(label.property("BorderColor").value<QColor>(), fromColorValue(0x0000FF));
        QCOMPARE(label.property("BorderWidth").toInt(), 1);
        QCOMPARE(label.property("BorderPenStyle").value<Qt::PenStyle>(), Qt::SolidLine);
        QCOMPARE(label.property("BorderType").value<TLabel3D::TBorderType>(), TLabel3D::btDefault);
        QCOMPARE(label.property("Border").toBool(), false);
        QCOMPARE(label.property("EllipsesStyle").value<TLabel3D::TEllipsesStyle>(), TLabel3D::esNone);
        QCOMPARE(label.property("Shift").toInt(), 1);
        QCOMPARE(label.property("AutoSize").toBool(), true);
        QCOMPARE(label.property("ShowAccelChar").toBool(), true);
        QCOMPARE(label.property("Transparent").toBool(), false);
        QCOMPARE(label.font().family(), QStringLiteral("Arial"));
    }

    void escapementIsKeptWithinACircle_data()
    {
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("stored");
        // Negative angles are brought into range by whole turns, for example -725 becomes 355.
        // Positive ones over 360 wrap too, so 725 becomes 5. The rows show 360 is kept as 360
        // while -360 becomes 0.
        QTest::newRow("-30") << -30 << 330;
        QTest::newRow("725") << 725 << 5;
        QTest::newRow("-725") << -725 << 355;
        QTest::newRow("-1") << -1 << 359;
        QTest::newRow("-360") << -360 << 0;
        QTest::newRow("360") << 360 << 360;
        QTest::newRow("361") << 361 << 1;
        QTest::newRow("90") << 90 << 90;
    }

    void escapementIsKeptWithinACircle()
    {
        QFETCH(int, given);
        QFETCH(int, stored);
        TLabel3D label;
        label.setEscapement(given);
        QCOMPARE(label.escapement(), stored);
    }

    void textStyles_data()
    {
        QTest::addColumn<TLabel3D::TTextStyle>("style");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QPoint>("blueOffset"); // offset of the shadow pass, (0,0) when none
        QTest::addColumn<QPoint>("redOffset");  // offset of the highlight pass, (0,0) when none
        // Each pass offset is relative to the plain black text. A null point means that colour
        // must not appear at all.
        QTest::newRow("none") << TLabel3D::tsNone << 1 << QPoint() << QPoint();
        QTest::newRow("raised") << TLabel3D::tsRaised << 1 << QPoint(1, 1) << QPoint();
        QTest::newRow("light raised") << TLabel3D::tsLightRaised << 1 << QPoint(1, 1) << QPoint(-1, -1);
        QTest::newRow("recessed") << TLabel3D::tsRecessed << 1 << QPoint() << QPoint(1, 1);
        QTest::newRow("heavy recessed") << TLabel3D::tsHeavyRecessed << 1 << QPoint(-1, -1) << QPoint(1, 1);
        QTest::newRow("shadow shift 2") << TLabel3D::tsShadow << 2 << QPoint(2, 2) << QPoint();
        QTest::newRow("shadow shift 4") << TLabel3D::tsShadow << 4 << QPoint(4, 4) << QPoint();
        // Shift only moves the tsShadow pass. Raised keeps its one-pixel shadow even with a shift
        // of 4.
        QTest::newRow("raised ignores shift") << TLabel3D::tsRaised << 4 << QPoint(1, 1) << QPoint();
    }

    void textStyles()
    {
        QFETCH(TLabel3D::TTextStyle, style);
        QFETCH(int, shift);
        QFETCH(QPoint, blueOffset);
        QFETCH(QPoint, redOffset);
        TLabel3D plain;
        prepare(plain);
        plain.setCaption(QStringLiteral("HIL"));
        plain.setTextStyle(TLabel3D::tsNone);
        // This reference label has no style, so its black bounds mark where unstyled text lies.
        const QRect text = boundsOf(plain.grab().toImage(), Qt::black);
        QVERIFY(!text.isEmpty());

        TLabel3D label;
        prepare(label);
        label.setCaption(QStringLiteral("HIL"));
        label.setTextStyle(style);
        label.setShift(shift);
        const QImage image = label.grab().toImage();
        // Whatever the style, the black text itself must sit exactly where the plain text does.
        // Only the extra passes may differ.
        QCOMPARE(boundsOf(image, Qt::black), text);
        // The edge of a pass that sticks out of the text shows where it lies.
        auto checkPass = [&](const QColor &color, QPoint offset) {
            const QRect pass = boundsOf(image, color);
            if (offset.isNull()) {
                QVERIFY2(pass.isEmpty(), qPrintable(color.name()));
                return;
            }
            QVERIFY(!pass.isEmpty());
            // A pass shifted down-right sticks out past the text's right and bottom edges, so
            // those edges are compared. A pass shifted up-left is compared by its left and top.
            // For example, raised has a shadow offset of (1,1), so the blue right edge must be
            // text.right() + 1.
            if (offset.x() > 0) {
                QCOMPARE(pass.right(), text.right() + offset.x());
                QCOMPARE(pass.bottom(), text.bottom() + offset.y());
            } else {
                QCOMPARE(pass.left(), text.left() + offset.x());
                QCOMPARE(pass.top(), text.top() + offset.y());
            }
        };
        checkPass(Qt::blue, blueOffset);
        checkPass(Qt::red, redOffset);
    }

    void placement_data()
    {
        QTest::addColumn<Qt::Alignment>("alignment");
        QTest::addColumn<TLabel3D::TTextLayout>("layout");
        QTest::addColumn<int>("column"); // -1 left, 0 centre, 1 right
        QTest::addColumn<int>("row");    // -1 top, 0 middle, 1 bottom
        QTest::newRow("left top") << Qt::Alignment(Qt::AlignLeft) << TLabel3D::tlTop << -1 << -1;
        QTest::newRow("centre middle") << Qt::Alignment(Qt::AlignHCenter) << TLabel3D::tlCenter << 0 << 0;
        QTest::newRow("right bottom") << Qt::Alignment(Qt::AlignRight) << TLabel3D::tlBottom << 1 << 1;
    }

    void placement()
    {
        QFETCH(Qt::Alignment, alignment);
        QFETCH(TLabel3D::TTextLayout, layout);
        QFETCH(int, column);
        QFETCH(int, row);
        TLabel3D label;
        prepare(label);
        // The larger 200x80 box leaves enough room on every side for the margin comparison to tell
        // the placements apart.
        label.resize(200, 80);
        label.setTextStyle(TLabel3D::tsNone);
        label.setCaption(QStringLiteral("HIL"));
        label.setAlignment(alignment);
        label.setLayout(layout);
        const QRect text = boundsOf(label.grab().toImage(), Qt::black);
        QVERIFY(!text.isEmpty());
        // 199 and 79 are the last pixel indexes of the 200x80 label, so each room counts the blank
        // pixels on that side.
        const int leftRoom = text.left(), rightRoom = 199 - text.right();
        const int topRoom = text.top(), bottomRoom = 79 - text.bottom();
        // Margins within 8 pixels of each other count as centred. Otherwise the smaller margin
        // names the side, so left room 10 against right room 150 gives -1.
        auto place = [](int before, int after) { return qAbs(before - after) <= 8 ? 0 : (before < after ? -1 : 1); };
        QCOMPARE(place(leftRoom, rightRoom), column);
        QCOMPARE(place(topRoom, bottomRoom), row);
    }

    void disabledTextIsGrey()
    {
        TLabel3D label;
        prepare(label);
        label.setTextStyle(TLabel3D::tsNone);
        label.setCaption(QStringLiteral("HIL"));
        label.setEnabled(false);
        const QImage image = label.grab().toImage();
        // A disabled label draws its text in the Disabled WindowText colour, so no black pixel may
        // remain and green ones must appear.
        QVERIFY(boundsOf(image, Qt::black).isEmpty());
        QVERIFY(!boundsOf(image, Qt::green).isEmpty());
    }

    void borders_data()
    {
        QTest::addColumn<bool>("border");
        QTest::addColumn<int>("width");
        QTest::addColumn<TLabel3D::TBorderType>("type");
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("bottomRight");
        // ground is cyan, the colour given to the label at setColor, so it marks pixels where no
        // border was drawn.
        const QColor grey(0x80, 0x80, 0x80), white(Qt::white), yellow(Qt::yellow), ground(Qt::cyan);
        QTest::newRow("off") << false << 1 << TLabel3D::btDefault << ground << ground;
        // A border switched on with width 0 draws nothing, the same as a border switched off.
        QTest::newRow("width 0") << true << 0 << TLabel3D::btDefault << ground << ground;
        QTest::newRow("default") << true << 1 << TLabel3D::btDefault << yellow << yellow;
        // Recessed borders are grey at top-left and white at bottom-right, raised ones the
        // reverse. The default type uses the border colour, yellow here, on both sides.
        QTest::newRow("recessed") << true << 1 << TLabel3D::btRecessed << grey << white;
        QTest::newRow("raised") << true << 1 << TLabel3D::btRaised << white << grey;
    }

    void borders()
    {
        QFETCH(bool, border);
        QFETCH(int, width);
        QFETCH(TLabel3D::TBorderType, type);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, bottomRight);
        TLabel3D label;
        prepare(label);
        label.setColor(Qt::cyan);
        label.setBorder(border);
        label.setBorderWidth(width);
        label.setBorderType(type);
        label.setBorderColor(Qt::yellow);
        const QImage image = label.grab().toImage();
        // Two pixels on the left edge and two on the right are sampled. The centre pixel at
        // (60,20) must stay the ground colour in every row.
        QCOMPARE(image.pixelColor(0, 0), topLeft);
        QCOMPARE(image.pixelColor(0, 20), topLeft);
        QCOMPARE(image.pixelColor(label.width() - 1, label.height() - 1), bottomRight);
        QCOMPARE(image.pixelColor(label.width() - 1, 20), bottomRight);
        QCOMPARE(image.pixelColor(60, 20), QColor(Qt::cyan));
    }

    void transparentLetsTheParentShow()
    {
        QWidget parent;
        parent.resize(200, 60);
        QPalette p = parent.palette();
        p.setColor(QPalette::Window, Qt::magenta);
        parent.setPalette(p);
        parent.setAutoFillBackground(true);
        auto *label = new TLabel3D(&parent);
        label->setAutoSize(false);
        label->setGeometry(10, 10, 100, 30);
        label->setColor(Qt::yellow);
        // (15,15) lies inside the label's box from (10,10) to (109,39). It shows the label's own
        // colour until Transparent is set, then the parent's magenta.
        QCOMPARE(parent.grab().toImage().pixelColor(15, 15), QColor(Qt::yellow));
        label->setTransparent(true);
        QCOMPARE(parent.grab().toImage().pixelColor(15, 15), QColor(Qt::magenta));
    }

    void autoSizeFitsTheCaption()
    {
        QWidget parent;
        auto *label = new TLabel3D(&parent);
        // AutoSize is left at its default of true, so the label should shrink from this 300x60 box
        // to fit its caption.
        label->setGeometry(50, 10, 300, 60);
        label->setAlignment(Qt::AlignRight);
        label->setCaption(QStringLiteral("Pastelmoirine"));
        label->ensurePolished();
        const QFontMetrics metrics(label->font());
        // The text's advance, give or take the rounding of its last pixel.
        auto fits = [&](const QString &text) {
            // The width may differ from the text's advance by one pixel. The height must equal the
            // font's line height exactly.
            return qAbs(label->width() - metrics.horizontalAdvance(text)) <= 1 && label->height() == metrics.height();
        };
        QVERIFY(fits(QStringLiteral("Pastelmoirine")));
        // The label shrinks toward its right edge, which stays at x = 349.
        QCOMPARE(label->geometry().right(), 50 + 300 - 1); // right-aligned labels keep their right edge

        label->setCaption(QString());
        // An empty caption is sized like a single space, so the label never collapses to zero
        // width.
        QVERIFY(fits(QStringLiteral(" ")));
        QVERIFY(label->width() > 0);
        // A lone ampersand is sized like a space, and in "&Fichier" the ampersand takes no width.
        // ShowAccelChar is on by default.
        label->setCaption(QStringLiteral("&"));
        QVERIFY(fits(QStringLiteral(" ")));
        label->setCaption(QStringLiteral("&Fichier"));
        QVERIFY(fits(QStringLiteral("Fichier")));
    }

    void autoSizeWaitsForTheWholeForm()
    {
        // A form may set AutoSize off after the caption: the designed size stays.
        TLabel3D label;
        label.resize(300, 60);
        label.setCaption(QStringLiteral("Pastelmoirine"));
        // Turning AutoSize off after the caption but before polishing must leave the designed size
        // unchanged, so setting the caption alone does not resize.
        label.setAutoSize(false);
        label.ensurePolished();
        QCOMPARE(label.size(), QSize(300, 60));
    }

    void ellipsesSwitchAutoSizeOff()
    {
        TLabel3D label;
        // Choosing an ellipsis style turns AutoSize off. Going back to esNone does not turn it on
        // again by itself, so the AutoSize set just before is kept.
        label.setEllipsesStyle(TLabel3D::esEnd);
        QVERIFY(!label.autoSize());
        label.setAutoSize(true);
        label.setEllipsesStyle(TLabel3D::esNone);
        QVERIFY(label.autoSize());
    }

    void ellipsisKeepsTheTextInside_data()
    {
        QTest::addColumn<TLabel3D::TEllipsesStyle>("style");
        QTest::newRow("end") << TLabel3D::esEnd;
        QTest::newRow("path") << TLabel3D::esPath;
    }

    void ellipsisKeepsTheTextInside()
    {
        QFETCH(TLabel3D::TEllipsesStyle, style);
        TLabel3D label;
        prepare(label);
        label.setTextStyle(TLabel3D::tsNone);
        label.setCaption(QStringLiteral("/home/moi/Documents/Forums/message.txt"));
        // At 80 pixels wide the long path cannot fit, so without ellipses the black text runs to
        // the edge, at x of 78 or more.
        label.resize(80, 30);
        QVERIFY(boundsOf(label.grab().toImage(), Qt::black).right() >= 78); // cut by the edge
        label.setEllipsesStyle(style);
        const QRect text = boundsOf(label.grab().toImage(), Qt::black);
        QVERIFY(!text.isEmpty());
        // With either ellipsis style, the shortened text must end before x = 78, inside the label.
        QVERIFY2(text.right() < 78, qPrintable(QString::number(text.right())));
    }

    void rotatedExtent_data()
    {
        QTest::addColumn<int>("angle");
        QTest::newRow("45") << 45;
        QTest::newRow("90") << 90;
        QTest::newRow("135") << 135;
        QTest::newRow("180") << 180;
        QTest::newRow("270") << 270;
        QTest::newRow("300") << 300;
    }

    // A turned label takes the box of its turned text and draws all of the
    // text inside it.
    void rotatedExtent()
    {
        QFETCH(int, angle);
        TLabel3D label;
        prepare(label);
        label.setAutoSize(true);
        label.setTextStyle(TLabel3D::tsNone);
        label.setCaption(QStringLiteral("HHHHHHHH"));
        label.setEscapement(angle);
        label.ensurePolished();
        const QFontMetrics metrics(label.font());
        const double cx = metrics.horizontalAdvance(label.caption()), cy = metrics.height();
        const double a = qDegreesToRadians(double(angle));
        // Each term is truncated on its own, as in the bounding box of the turned text rectangle.
        // At 90 degrees the cosine is near zero, so the box is cy wide and cx tall. At 180 degrees
        // it stays cx by cy.
        const QSize expected(int(std::abs(cx * std::cos(a))) + int(std::abs(cy * std::sin(a))),
                             int(std::abs(cx * std::sin(a))) + int(std::abs(cy * std::cos(a))));
        QCOMPARE(label.size(), expected);
        const QRect text = boundsOf(label.grab().toImage(), Qt::black);
        QVERIFY(!text.isEmpty());
        // Nearly the whole box is used: nothing of the text was cut off.
        QVERIFY2(text.width() >= expected.width() - cy && text.height() >= expected.height() - cy,
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(text.width())
                                .arg(text.height())
                                .arg(expected.width())
                                .arg(expected.height())));
        // At 90 and 270 degrees the eight letters stand vertically, so the text must be far taller
        // than it is wide.
        if (angle == 90 || angle == 270)
            QVERIFY(text.height() > 3 * text.width());
    }

    void linkModeHover()
    {
        TLabel3D label;
        label.setLabelStyle(TLabel3D::lsWWWAddress);
        QPalette p = label.palette();
        p.setColor(QPalette::WindowText, Qt::darkGreen);
        label.setPalette(p);
        QSignalSpy entered(&label, &TLabel3D::mouseEnter);
        QSignalSpy exited(&label, &TLabel3D::mouseExit);
        enter(&label);
        QVERIFY(label.font().underline());
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        // In link mode, hovering underlines the font, shows a pointing hand and paints the text in
        // the colour value 0x0000FF. Leaving restores the dark green set just before.
        QCOMPARE(label.palette().color(QPalette::WindowText), fromColorValue(0x0000FF));
        QCOMPARE(entered.count(), 1);
        leave(&label);
        QVERIFY(!label.font().underline());
        QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
        QCOMPARE(exited.count(), 1);
    }

    void plainLabelHoverOnlyTells()
    {
        TLabel3D label;
        QSignalSpy entered(&label, &TLabel3D::mouseEnter);
        QSignalSpy exited(&label, &TLabel3D::mouseExit);
        enter(&label);
        // The default style only emits mouseEnter and mouseExit. Its font is not underlined on
        // hover.
        QVERIFY(!label.font().underline());
        leave(&label);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(exited.count(), 1);
    }

    void linkClick_data()
    {
        QTest::addColumn<TLabel3D::TLabelStyle>("style");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::newRow("web") << TLabel3D::lsWWWAddress << "https://pastelmoirine.example/"
                             << "https://pastelmoirine.example/";
        QTest::newRow("web without scheme") << TLabel3D::lsWWWAddress << "www.pastelmoirine.example"
                                            << "http://www.pastelmoirine.example";
        QTest::newRow("e-mail") << TLabel3D::lsEMailAddress << "auteur@pastelmoirine.example"
                                << "mailto:auteur@pastelmoirine.example";
        QTest::newRow("empty address") << TLabel3D::lsWWWAddress << ""
                                       << "";
        QTest::newRow("plain label") << TLabel3D::lsDefault << "https://pastelmoirine.example/"
                                     << "";
        QTest::newRow("file") << TLabel3D::lsWWWAddress << "file:///etc/passwd"
                              << "";
        QTest::newRow("local path") << TLabel3D::lsWWWAddress << "/usr/bin/xterm"
                                    << "";
    }

    void linkClick()
    {
        QFETCH(TLabel3D::TLabelStyle, style);
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // The recorded desktop is shared between rows, so it is cleared before each one to count
        // only this click's URLs.
        TestEnv::desktop().clear();
        TLabel3D label;
        label.setAutoSize(false);
        label.resize(100, 20);
        label.setLabelStyle(style);
        label.setAddress(address);
        QSignalSpy clicked(&label, &TLabel3D::clicked);
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
        // clicked is emitted on every row, including those that open nothing.
        QCOMPARE(clicked.count(), 1);
        if (opened.isEmpty())
            QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
        else
            QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl(opened)});
        // A click must not leave an application override cursor set.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void doubleClickIsOneClick()
    {
        TestEnv::desktop().clear();
        TLabel3D label;
        label.setAutoSize(false);
        label.resize(100, 20);
        label.setLabelStyle(TLabel3D::lsWWWAddress);
        label.setAddress(QStringLiteral("https://pastelmoirine.example/"));
        QSignalSpy clicked(&label, &TLabel3D::clicked);
        QSignalSpy doubleClicked(&label, &TLabel3D::doubleClicked);
        // A double click emits doubleClicked once and clicked only once, so the address is opened
        // a single time.
        doubleClick(&label, QPoint(5, 5));
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
    }
};

PM_TEST_MAIN(TestLabel3D)
#include "tst_label3d.moc"
