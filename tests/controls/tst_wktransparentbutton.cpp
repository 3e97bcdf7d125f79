/*
 * Drives a see-through graphic button inside a shown window and checks what it paints and how it
 * answers the mouse, the keyboard and a linked action. Before each test, init makes a fresh window
 * with a known palette, and cleanup deletes it along with every button that button() made as its
 * child. Pictures are checked by grabbing the window over the button's geometry, so the window's
 * background shows wherever the button paints nothing. Glyph strips are built in code by strip,
 * one solid square per state.
 */
#include "pixels.h"
#include "pointer.h"
#include "testenv.h"

#include "controls/wktransparentbutton.h"

#include <QAction>
#include <QSignalSpy>

namespace {
// Window background: a grabbed pixel equal to it means the button left that spot unpainted.
const QRgb Back = qRgb(10, 120, 30);

// Lays the colours side by side in one row, each as a side by side square: three colours with side
// 4 give a 12 x 4 image, colour i filling columns 4i to 4i+3.
QImage strip(const QList<QRgb> &colours, int side = 4)
{
    QImage image(side * int(colours.size()), side, QImage::Format_RGB32);
    for (int i = 0; i < colours.size(); ++i)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                image.setPixel(i * side + x, y, colours[i]);
    return image;
}
} // namespace

class TestWkTransparentButton : public QObject
{
    Q_OBJECT

    QWidget *m_window = nullptr;

    // A 17 x 17 button on the current window at x, shown at once; the window owns it, and pixels 0
    // and 16 are its opposite frame corners.
    TWkTransparentButton *button(int x = 0)
    {
        auto *b = new TWkTransparentButton(m_window);
        b->setGeometry(x, 0, 17, 17);
        b->show();
        return b;
    }
    // The button as it shows on its window.
    QImage look(TWkTransparentButton *b)
    {
        // Grabs the window rather than the button so the background appears where the button is
        // see-through; RGB32 lets pixels compare equal to qRgb values.
        return m_window->grab(b->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Frame colours to expect, read back from the palette init sets.
    QRgb light() const { return m_window->palette().color(QPalette::Light).rgb(); }
    QRgb dark() const { return m_window->palette().color(QPalette::Dark).rgb(); }

private slots:
    // Light, Dark and Window get three distinct colours so a frame edge, a shadow and an unpainted
    // spot can be told apart; autoFillBackground makes the window actually paint Back.
    void init()
    {
        m_window = new QWidget;
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, Back);
        palette.setColor(QPalette::Light, qRgb(250, 250, 250));
        palette.setColor(QPalette::Dark, qRgb(90, 90, 90));
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
        m_window->resize(100, 40);
        m_window->show();
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    // Built without a parent, so no window is needed to read the defaults.
    void defaults()
    {
        TWkTransparentButton b;
        QCOMPARE(b.geometry(), QRect(0, 0, 40, 40));
        QCOMPARE(b.FrameStyle(), TWkTransparentButton::fsExplorer);
        QCOMPARE(b.TextAlign(), TWkTransparentButton::ttaCenter);
        QVERIFY(b.Transparent());
        QVERIFY(b.AutoGray());
        QVERIFY(b.ShowPressed());
        QCOMPARE(b.PressOffset(), 1);
        QCOMPARE(b.Spacing(), 2);
        QCOMPARE(b.BorderWidth(), 1);
        QCOMPARE(b.NumGlyphs(), 1);
        QVERIFY(!b.Down());
        QCOMPARE(b.GroupIndex(), 0);
    }

    // A see-through light button has no frame at rest, a raised one under
    // the mouse and a sunken one while pressed; dragged out, it comes up.
    void lightFrame()
    {
        TWkTransparentButton *b = button();
        b->setFrameStyle(TWkTransparentButton::fsLight);
        QImage shown = look(b);
        QCOMPARE(shown.pixel(0, 0), Back);
        QCOMPARE(shown.pixel(16, 16), Back);

        enter(b);
        shown = look(b);
        // Raised frame one pixel wide: light top-left, dark bottom-right, and (1,1) just inside
        // still shows the background.
        QCOMPARE(shown.pixel(0, 0), light());
        QCOMPARE(shown.pixel(16, 16), dark());
        QCOMPARE(shown.pixel(1, 1), Back);

        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(8, 8));
        shown = look(b);
        // Pressed, the frame sinks: the two colours swap corners.
        QCOMPARE(shown.pixel(0, 0), dark());
        QCOMPARE(shown.pixel(16, 16), light());

        // (30, 30) lies outside the 17 x 17 button: with the button still held, the mouse leaves
        // and the frame vanishes; back inside, it sinks again.
        QTest::mouseMove(b, QPoint(30, 30));
        QCOMPARE(b->state() & TWkCustomGraphicButton::MouseInside, 0);
        shown = look(b);
        QCOMPARE(shown.pixel(0, 0), Back);
        QTest::mouseMove(b, QPoint(8, 8));
        QCOMPARE(look(b).pixel(0, 0), dark());

        QSignalSpy clicks(b, &TWkCustomGraphicButton::OnClick);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(clicks.count(), 1);
        // Released inside, the mouse is still over it, so the frame is raised again rather than
        // gone.
        QCOMPARE(look(b).pixel(0, 0), light());
        leave(b);
        QCOMPARE(look(b).pixel(0, 0), Back);
    }

    // Released outside, a press is no click.
    void releasedOutside()
    {
        TWkTransparentButton *b = button();
        QSignalSpy clicks(b, &TWkCustomGraphicButton::OnClick);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(8, 8));
        // x = 30 is past the button's right edge at 16.
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 8));
        QCOMPARE(clicks.count(), 0);
    }

    void opaqueFill()
    {
        TWkTransparentButton *b = button();
        b->setFrameStyle(TWkTransparentButton::fsNone);
        b->setTransparent(false);
        b->setColor(QColor(200, 0, 0));
        const QImage shown = look(b);
        QCOMPARE(shown.pixel(0, 0), qRgb(200, 0, 0));
        QCOMPARE(shown.pixel(8, 8), qRgb(200, 0, 0));
    }

    void groups()
    {
        // Placed at x 0, 20 and 40 so the three 17-wide buttons never overlap.
        TWkTransparentButton *a = button(0), *b = button(20), *alone = button(40);
        a->setGroupIndex(1);
        b->setGroupIndex(1);
        QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(a->Down());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(b->Down());
        QVERIFY(!a->Down());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(b->Down());
        // With AllowAllUp the down one comes up again, and its group follows.
        b->setAllowAllUp(true);
        // Set on b, AllowAllUp shows on a too: the setting is shared by the group.
        QVERIFY(a->AllowAllUp());
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!b->Down());
        // Group 0 never stays down.
        alone->setDown(true);
        QVERIFY(!alone->Down());
        QTest::mouseClick(alone, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(!alone->Down());
    }

    // A strip of three: normal, disabled, pressed; then the grey copy and
    // the disabled look are added.
    void glyphStates()
    {
        TWkTransparentButton *b = button();
        b->setFrameStyle(TWkTransparentButton::fsLight);
        b->setAutoGray(false);
        const QRgb normal = qRgb(200, 40, 40), off = qRgb(40, 200, 40), down = qRgb(40, 40, 200);
        b->setNumGlyphs(3);
        b->setGlyph(strip({normal, off, down}));
        // Three strip glyphs plus the grey copy and the disabled look make five images.
        QCOMPARE(b->imageList().size(), 5);
        // A 4 x 4 glyph centred on 17 x 17 starts at (17 - 4) / 2 = 6 on each axis.
        QCOMPARE(b->glyphRect(), QRect(6, 6, 4, 4));
        QCOMPARE(look(b).pixel(7, 7), normal);
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(8, 8));
        // Index 2 is the strip's third square, the pressed one.
        QCOMPARE(b->glyphIndex(), 2);
        // Pressed, the glyph moves by the press offset.
        QCOMPARE(look(b).pixel(7, 7), down);
        // With press offset 1 the glyph now spans 7 to 10, so (6, 6) shows the background.
        QCOMPARE(look(b).pixel(6, 6), Back);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(8, 8));
        b->setEnabled(false);
        // Index 1, the second square, is the disabled glyph.
        QCOMPARE(b->glyphIndex(), 1);
        QCOMPARE(look(b).pixel(7, 7), off);
        // AutoGray: the grey copy at rest.
        b->setEnabled(true);
        b->setAutoGray(true);
        leave(b);
        // Index 3 is the grey copy, shown at rest once the mouse has left.
        QCOMPARE(b->glyphIndex(), 3);
        // Grey weights red, green and blue by 11, 59 and 30 percent: (2200 + 2360 + 1200) / 100 =
        // 57.
        const int g = (11 * 200 + 59 * 40 + 30 * 40) / 100;
        QCOMPARE(look(b).pixel(7, 7), qRgb(g, g, g));
    }

    void grayedAndDisabledPictures()
    {
        QImage picture(2, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(255, 255, 255));
        picture.setPixel(1, 0, qRgb(100, 150, 200));
        const QImage grey = TWkTransparentButton::grayed(picture);
        // For (100, 150, 200): (1100 + 8850 + 6000) / 100 = 159.
        const int g = (11 * 100 + 59 * 150 + 30 * 200) / 100;
        QCOMPARE(grey.pixel(1, 0), qRgb(g, g, g));
        TWkTransparentButton *b = button();
        const QImage off = b->disabled(picture, true);
        // Given true, the white pixel becomes fully transparent, and the other pixel is drawn in
        // the palette's Dark.
        QCOMPARE(qAlpha(off.pixel(0, 0)), 0);
        QCOMPARE(off.pixel(1, 0), dark());
    }

    void captionPlaces_data()
    {
        // align holds the text alignment as an int; topLeft is where the caption's ink must start.
        QTest::addColumn<int>("align");
        QTest::addColumn<QPoint>("topLeft");
        // Where the caption's box starts on a 60 x 60 button with a 10 x 10
        // glyph; -1: centred on that axis.
        QTest::newRow("centre") << int(TWkTransparentButton::ttaCenter) << QPoint(-1, -1);
        QTest::newRow("left of the glyph") << int(TWkTransparentButton::ttaLeft) << QPoint(2, -1);
        // The caption's top is expected at 14: past a 10-pixel glyph and a 2-pixel gap on each
        // side of it.
        QTest::newRow("under the glyph at the top") << int(TWkTransparentButton::ttaBottom) << QPoint(-1, 2 + 10 + 2);
    }
    void captionPlaces()
    {
        QFETCH(int, align);
        QFETCH(QPoint, topLeft);
        TWkTransparentButton *b = button();
        b->resize(60, 60);
        b->setFont(crispFont(8));
        b->setFrameStyle(TWkTransparentButton::fsNone);
        QPalette palette = b->palette();
        // The caption is drawn black so its ink can be told from the pale glyph and the
        // background.
        palette.setColor(QPalette::ButtonText, Qt::black);
        b->setPalette(palette);
        QImage glyph(10, 10, QImage::Format_RGB32);
        glyph.fill(qRgb(200, 200, 255));
        b->setGlyph(glyph);
        b->setCaption(QStringLiteral("1"));
        b->setTextAlign(TWkTransparentButton::TWkTextAlign(align));
        const QImage shown = look(b);
        const QRect ink = boxOf(shown, qRgb(0, 0, 0));
        QVERIFY(!ink.isEmpty());
        // Bounding box of the caption in this font: its width and height bound where the ink may
        // reach from topLeft.
        const QRect text = QFontMetrics(b->font()).boundingRect(QRect(0, 0, 60, 60), Qt::AlignCenter, "1");
        if (topLeft.x() < 0)
            QVERIFY2(qAbs(ink.center().x() - 30) <= 2, qPrintable(QString::number(ink.center().x())));
        else
            QVERIFY(ink.left() >= topLeft.x() && ink.right() < topLeft.x() + text.width());
        if (topLeft.y() < 0)
            QVERIFY2(qAbs(ink.center().y() - 30) <= 3, qPrintable(QString::number(ink.center().y())));
        else
            QVERIFY(ink.top() >= topLeft.y() && ink.bottom() < topLeft.y() + text.height());
    }

    // Alt and the caption's underlined letter click an enabled button.
    void accelerator()
    {
        TWkTransparentButton *b = button();
        b->resize(40, 17);
        b->setCaption(QStringLiteral("&Lien"));
        QSignalSpy clicks(b, &TWkCustomGraphicButton::OnClick);
        // The Alt shortcut goes through the window, which must be active first.
        m_window->activateWindow();
        QVERIFY(Await::active(m_window));
        QTest::keyClick(m_window, Qt::Key_L, Qt::AltModifier);
        QCOMPARE(clicks.count(), 1);
        b->setEnabled(false);
        QTest::keyClick(m_window, Qt::Key_L, Qt::AltModifier);
        // Disabled, the same keys give no further click.
        QCOMPARE(clicks.count(), 1);
    }

    // An action gives its checked state and its icon; a click triggers it.
    void actionLink()
    {
        QAction action;
        action.setCheckable(true);
        QImage icon(16, 16, QImage::Format_RGB32);
        icon.fill(qRgb(1, 2, 3));
        action.setIcon(QIcon(QPixmap::fromImage(icon)));
        TWkTransparentButton *b = button();
        b->setGlyph(strip({qRgb(9, 9, 9)}));
        b->setAction(&action);
        // Linking the action replaces the glyph set before with the action's icon.
        QVERIFY(b->Glyph().isNull());
        QCOMPARE(b->imageList().size(), 5);
        // The first image is the icon's own colour.
        QCOMPARE(b->imageList().first().pixel(3, 3), qRgb(1, 2, 3));
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(triggered.count(), 1);
        // A checkable action toggles on the click, and the button follows it down.
        QVERIFY(action.isChecked());
        QVERIFY(b->Down());
        // Changes made on the action flow back: unchecked brings the button up, disabled disables
        // it.
        action.setChecked(false);
        QVERIFY(!b->Down());
        action.setEnabled(false);
        QVERIFY(!b->isEnabled());
    }
};

PM_TEST_MAIN(TestWkTransparentButton)
#include "tst_wktransparentbutton.moc"
