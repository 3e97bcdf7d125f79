/*
 * Tests a panel button widget through its published properties, its painting, its mouse and
 * keyboard handling and the panels it opens. Each test builds a fresh TvoxPanelButton and drives
 * it with setters or simulated events. It then checks property values, pixels of a grabbed image,
 * counts of the clicked signal, or where the attached panels sit and whether they are visible. The
 * panel tests expect the button to move its panel under the top-level window and place it next to
 * itself. Among buttons of one parent, at most one panel stays open, and closing a panel closes
 * those opened from inside it.
 */
#include "pointer.h"
#include "testenv.h"

#include "controls/voxpanelbutton.h"
#include "platform/colorvalue.h"

#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>

class TestVoxPanelButton : public QObject
{
    Q_OBJECT

private slots:
    // Reads each default by its property name rather than through a getter, so most checks also
    // cover the name and type under which the property is published.
    void defaults()
    {
        TvoxPanelButton b;
        QCOMPARE(b.size(), QSize(24, 24));
        QCOMPARE(b.property("Panel").value<QWidget *>(), nullptr);
        QCOMPARE(b.property("HotTrack").toBool(), true);
        QCOMPARE(b.property("Color").value<QColor>(), fromColorValue(0xFF8000));
        QCOMPARE(b.property("HotColor").value<QColor>(), fromColorValue(0xFF8000));
        QCOMPARE(b.property("HotFontColor").value<QColor>(), QColor(Qt::yellow));
        QCOMPARE(b.property("MarginHorizontal").toInt(), 8);
        QCOMPARE(b.property("Alignment").value<Qt::Alignment>(), Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(b.property("MarginVertical").toInt(), 4);
        QCOMPARE(b.property("DownColor").value<QColor>(), QColor(0, 0, 0x80));
        QCOMPARE(b.property("DownFontColor").value<QColor>(), QColor(Qt::white));
        QCOMPARE(b.property("Flat").toBool(), true);
        QCOMPARE(b.property("PanelPosition").value<TvoxPanelButton::TPanelPosition>(), TvoxPanelButton::ppPanelDown);
        QVERIFY(b.property("Glyph").value<QPixmap>().isNull());
        QCOMPARE(b.property("PanelOffset").toInt(), 2);
    }

    void growsWithItsCaptionButNeverShrinks()
    {
        TvoxPanelButton b;
        b.setCaption(QStringLiteral("Fermer Vizi Dezurov"));
        // Setting the caption does not resize the button on its own. grab() below forces a paint,
        // and the paint applies the new size.
        QCOMPARE(b.size(), QSize(24, 24)); // only at the next paint
        b.grab();
        const QFontMetrics metrics(b.font());
        // The width is the caption's advance plus twice MarginHorizontal, the default 8 on each
        // side giving the 16.
        QCOMPARE(b.width(), metrics.horizontalAdvance(b.caption()) + 16);
        // The height is the text height plus twice MarginVertical (4 + 4), but never below the
        // 24-pixel default.
        QCOMPARE(b.height(), qMax(24, metrics.height() + 8));
        const QSize grown = b.size();
        // A one-letter caption would need less room than the grown size, yet the size stays as it
        // was.
        b.setCaption(QStringLiteral("X"));
        b.grab();
        QCOMPARE(b.size(), grown);
        // A margin of 30 on each side needs metrics.height() + 60. That is taller than the grown
        // size, so the button grows again.
        b.setMarginVertical(30);
        b.grab();
        QCOMPARE(b.height(), metrics.height() + 60);
    }

    void looks_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::addColumn<bool>("hotTrack");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("topLeft");
        QTest::addColumn<QColor>("bottomRight");
        // Rows cover the face and bevel colours per state. A flat idle button draws no bevel, so
        // its edges show the face colour. A raised one shows light top-left and black
        // bottom-right. A hovered button draws the raised bevel even when flat, but uses the hot
        // colour only with HotTrack on. A pressed one shows the down colour with the bevel
        // reversed.
        const QColor color(Qt::red), hot(Qt::cyan), down(Qt::darkBlue), light(Qt::white), black(Qt::black);
        QTest::newRow("flat idle") << true << true << "idle" << color << color << color;
        QTest::newRow("raised idle") << false << true << "idle" << color << light << black;
        QTest::newRow("hot") << true << true << "hot" << hot << light << black;
        QTest::newRow("hot without tracking") << true << false << "hot" << color << light << black;
        QTest::newRow("pressed") << true << true << "pressed" << down << black << light;
    }

    void looks()
    {
        QFETCH(bool, flat);
        QFETCH(bool, hotTrack);
        QFETCH(QString, state);
        QFETCH(QColor, face);
        QFETCH(QColor, topLeft);
        QFETCH(QColor, bottomRight);
        TvoxPanelButton b;
        // Light is set to white so the raised edge has a known colour on any style.
        QPalette p = b.palette();
        p.setColor(QPalette::Light, Qt::white);
        b.setPalette(p);
        // Zero margins leave the captionless button at 24 by 24, which the edge pixels at 0 and 23
        // below rely on.
        b.setMarginHorizontal(0);
        b.setMarginVertical(0);
        b.setColor(Qt::red);
        b.setHotColor(Qt::cyan);
        b.setDownColor(Qt::darkBlue);
        b.setFlat(flat);
        b.setHotTrack(hotTrack);
        if (state != QLatin1String("idle"))
            enter(&b);
        // A press with no release leaves the button held in its pressed state while it is grabbed.
        if (state == QLatin1String("pressed"))
            QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage image = b.grab().toImage();
        QCOMPARE(image.pixelColor(12, 12), face);
        QCOMPARE(image.pixelColor(0, 12), topLeft);
        QCOMPARE(image.pixelColor(12, 0), topLeft);
        QCOMPARE(image.pixelColor(23, 12), bottomRight);
        QCOMPARE(image.pixelColor(12, 23), bottomRight);
    }

    void captionColours_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("text");
        // Idle text uses the palette's WindowText, set to black below. Hot and pressed text use
        // the HotFontColor and DownFontColor defaults.
        QTest::newRow("idle") << "idle" << QColor(Qt::black);
        QTest::newRow("hot") << "hot" << QColor(Qt::yellow);
        QTest::newRow("pressed") << "pressed" << QColor(Qt::white);
    }

    void captionColours()
    {
        QFETCH(QString, state);
        QFETCH(QColor, text);
        TvoxPanelButton b;
        QPalette p = b.palette();
        p.setColor(QPalette::WindowText, Qt::black);
        b.setPalette(p);
        QFont f = b.font();
        // Without antialiasing, the caption's pixels take exactly the text colour, so the equality
        // count below can find them.
        f.setStyleStrategy(QFont::NoAntialias);
        f.setPixelSize(14);
        b.setFont(f);
        b.setCaption(QStringLiteral("X"));
        if (state != QLatin1String("idle"))
            enter(&b);
        if (state == QLatin1String("pressed"))
            QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage image = b.grab().toImage();
        // Counts matching pixels inside a 2-pixel border that leaves out the bevel. More than 5
        // means the caption itself was drawn in that colour.
        int count = 0;
        for (int y = 2; y < b.height() - 2; ++y)
            for (int x = 2; x < b.width() - 2; ++x)
                count += image.pixelColor(x, y) == text;
        QVERIFY(count > 5);
    }

    void glyphIsDrawnSeeThrough()
    {
        TvoxPanelButton b;
        b.setColor(Qt::red);
        // An 8 by 8 glyph: magenta all round a blue 4 by 4 square.
        QPixmap glyph(8, 8);
        glyph.fill(Qt::magenta);
        QPainter painter(&glyph);
        painter.fillRect(2, 2, 4, 4, Qt::blue);
        painter.end();
        b.setGlyph(glyph);
        const QImage image = b.grab().toImage();
        // At one point the red face shows, and at another the glyph's blue square shows. The
        // magenta fill is expected at neither.
        QCOMPARE(image.pixelColor(3, 2), QColor(Qt::red));
        QCOMPARE(image.pixelColor(5, 4), QColor(Qt::blue));
    }

    void clickFiresOnceWhenReleasedInside()
    {
        TvoxPanelButton b;
        QSignalSpy clicked(&b, &TvoxPanelButton::clicked);
        // A full click inside fires once and leaves the button no longer pressed.
        QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!b.isPressed());
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        // Releasing at x 50, outside the 24-pixel-wide button, must not fire.
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(50, 5));
        QCOMPARE(clicked.count(), 1);
    }

    // Panel positions are in the window's coordinates: the bar's offset plus the button's
    // position.
    void panelsFloatBesideTheirButton()
    {
        QWidget window;
        window.resize(300, 200);
        auto *bar = new QWidget(&window);
        bar->setGeometry(20, 30, 200, 40);
        auto *down = new TvoxPanelButton(bar);
        down->move(10, 5);
        auto *right = new TvoxPanelButton(bar);
        right->move(50, 5);
        right->setPanelPosition(TvoxPanelButton::ppPanelRight);
        right->setPanelOffset(3);
        auto *panel1 = new QWidget(bar);
        // This panel starts with no parent; setPanel still places it under the window.
        auto *panel2 = new QWidget;
        down->setPanel(panel1);
        right->setPanel(panel2);
        QCOMPARE(panel1->parentWidget(), &window);
        QCOMPARE(panel2->parentWidget(), &window);
        // Below the button: x 20 + 10 = 30, and y 30 + 5 plus the button's height 24 plus the
        // default offset 2, giving 61.
        QCOMPARE(panel1->pos(), QPoint(20 + 10, 30 + 5 + 24 + 2));
        // Right of the button: x 20 + 50 plus width 24 plus offset 3, giving 97, at the button's
        // top, y 35.
        QCOMPARE(panel2->pos(), QPoint(20 + 50 + 24 + 3, 30 + 5));
        QVERIFY(panel1->isHidden());
        QVERIFY(panel2->isHidden());
        // Changing the position moves an attached panel at once, with no click needed.
        down->setPanelPosition(TvoxPanelButton::ppPanelRight);
        QCOMPARE(panel1->pos(), QPoint(20 + 10 + 24, 30 + 5));
    }

    // Of the buttons of one parent, only one keeps its panel open; closing a
    // panel closes the panels opened from buttons inside it.
    void onePanelOpenAtATime()
    {
        QWidget window;
        window.resize(300, 200);
        auto *first = new TvoxPanelButton(&window);
        auto *second = new TvoxPanelButton(&window);
        second->move(40, 0);
        auto *panel1 = new QWidget(&window);
        auto *panel2 = new QWidget(&window);
        auto *panel3 = new QWidget(&window);
        auto *inner = new TvoxPanelButton(panel1);
        first->setPanel(panel1);
        second->setPanel(panel2);
        inner->setPanel(panel3);
        // The window is shown so that isVisible reflects what each click opened.
        window.show();

        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(panel1->isVisible());
        // inner sits on panel1, so panel3 is opened from inside the open panel.
        inner->click();
        QVERIFY(panel3->isVisible());

        QSignalSpy clicked(second, &TvoxPanelButton::clicked);
        // Clicking a sibling still emits clicked once. It also closes the sibling's panel and the
        // nested panel3 before opening its own.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(panel1->isHidden());
        QVERIFY(panel3->isHidden());
        QVERIFY(panel2->isVisible());

        // A second click on the same button closes its panel again.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(panel2->isHidden());

        // Closing its own panel closes what was opened inside it too.
        first->click();
        inner->click();
        QVERIFY(panel3->isVisible());
        first->click();
        QVERIFY(panel1->isHidden());
        QVERIFY(panel3->isHidden());
    }

    void panelHoldingItsOwnButton()
    {
        QWidget window;
        auto *outer = new TvoxPanelButton(&window);
        auto *panel = new QWidget(&window);
        auto *inside = new TvoxPanelButton(panel);
        outer->setPanel(panel);
        // inside sits on the very panel it opens.
        inside->setPanel(panel); // a loop: closing must still end
        window.show();
        // Opening and closing must both end, despite the loop.
        outer->click();
        QVERIFY(panel->isVisible());
        outer->click();
        QVERIFY(panel->isHidden());
    }

    void removedPanelIsForgotten()
    {
        QWidget window;
        auto *b = new TvoxPanelButton(&window);
        auto *panel = new QWidget(&window);
        b->setPanel(panel);
        // Deleting the panel must clear the button's pointer to it. After that, a click just emits
        // clicked.
        delete panel;
        QCOMPARE(b->panel(), nullptr);
        QSignalSpy clicked(b, &TvoxPanelButton::clicked);
        b->click();
        QCOMPARE(clicked.count(), 1);
    }

    void accelerator()
    {
        QWidget window;
        window.resize(200, 100);
        auto *b = new TvoxPanelButton(&window);
        // The ampersand marks F as the caption's accelerator.
        b->setCaption(QStringLiteral("&Fermer"));
        QSignalSpy clicked(b, &TvoxPanelButton::clicked);
        window.show();
        // Key shortcuts only reach an active window, so the test waits for activation before
        // sending Alt+F.
        window.activateWindow();
        QVERIFY(Await::active(&window));
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
        b->setEnabled(false);
        // A disabled button ignores its accelerator.
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
        b->setEnabled(true);
        // A new caption rebinds the accelerator: Alt+F no longer clicks, while Alt+O does.
        b->setCaption(QStringLiteral("&Ouvrir"));
        QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(clicked.count(), 1);
        QTest::keyClick(&window, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(clicked.count(), 2);
    }
};

PM_TEST_MAIN(TestVoxPanelButton)
#include "tst_voxpanelbutton.moc"
