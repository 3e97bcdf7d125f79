/*
 * Tests TRbButton, the style manager and colour sets behind it, and TRbPanel where a form
 * description builds one. Most tests paint the button with shot and locate colours with boxOf, so
 * glyph placement, faces and the disabled look are checked by exact pixel colours. Fade tests set
 * a speed and wait for isFading to turn false, then read hoverPercent and clickedPercent for the
 * state reached. Keyboard and dialog tests show a real window so focus and default-button handling
 * apply. Group tests check that buttons sharing a GroupIndex keep one down.
 */
#include "pixels.h"
#include "pointer.h"
#include "testenv.h"

#include "controls/rbbutton.h"
#include "controls/rbpanel.h"
#include "controls/rbstylemanager.h"
#include "platform/colorvalue.h"

#include "ui_rbform.h"

#include <QDeadlineTimer>
#include <QDialog>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

// An opaque glyph: its bottom-left pixel gives the transparent colour.
QPixmap solidGlyph(const QColor &color, int size = 8)
{
    // RGB32 has no alpha channel, so the button has to pick transparency by colour.
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    // Only one corner differs, so the bounding box of the glyph colour still spans the full size.
    image.setPixel(0, size - 1, qRgb(255, 0, 255));
    return QPixmap::fromImage(image);
}

} // namespace

class TestRbButton : public QObject
{
    Q_OBJECT

private slots:
    void defaults_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Layout") << "Layout" << QVariant::fromValue(TRbButton::blGlyphLeft);
        QTest::newRow("ModalResult") << "ModalResult" << QVariant(0);
        QTest::newRow("Spacing") << "Spacing" << QVariant(2);
        QTest::newRow("ShowFocusRect") << "ShowFocusRect" << QVariant(true);
        QTest::newRow("HotTrack") << "HotTrack" << QVariant(false);
        QTest::newRow("Default") << "Default" << QVariant(false);
        QTest::newRow("Cancel") << "Cancel" << QVariant(false);
        QTest::newRow("GradientBorder") << "GradientBorder" << QVariant(true);
        QTest::newRow("Down") << "Down" << QVariant(false);
        QTest::newRow("AllowAllUp") << "AllowAllUp" << QVariant(false);
        QTest::newRow("GroupIndex") << "GroupIndex" << QVariant(0);
        QTest::newRow("GradientType") << "GradientType" << QVariant::fromValue(RbDrawCore::gtVertical);
        QTest::newRow("FadeSpeed") << "FadeSpeed" << QVariant::fromValue(RbDrawCore::fsMedium);
        QTest::newRow("TextShadow") << "TextShadow" << QVariant(true);
        QTest::newRow("ShowCaption") << "ShowCaption" << QVariant(true);
        QTest::newRow("ParentColor") << "ParentColor" << QVariant(true);
    }
    void defaults()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        TRbButton button;
        const QVariant value = button.property(property.toLatin1().constData());
        QVERIFY2(value.isValid(), "no such property");
        // An enum property may come back as its enum type or as an int; when the types differ, the
        // two are compared as ints.
        if (expected.metaType() == value.metaType())
            QCOMPARE(value, expected);
        else
            QCOMPARE(value.toInt(), expected.toInt());
        QCOMPARE(button.size(), QSize(75, 25));
        QVERIFY(button.glyph().isNull());
    }

    void colourDefaults_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");
        QTest::newRow("DefaultFrom") << "DefaultFrom" << 0xFFFFFF;
        QTest::newRow("DefaultTo") << "DefaultTo" << 0xD1BEAF;
        QTest::newRow("OverFrom") << "OverFrom" << 0xFFFFFF;
        QTest::newRow("OverTo") << "OverTo" << 0xBE9476;
        QTest::newRow("ClickedFrom") << "ClickedFrom" << 0xC6CFD6;
        QTest::newRow("ClickedTo") << "ClickedTo" << 0xEBF3F7;
        QTest::newRow("HotTrack") << "HotTrack" << 0xFF0000;
        QTest::newRow("BorderColor") << "BorderColor" << 0x808080;
        QTest::newRow("TextShadow") << "TextShadow" << 0xFFFFFF;
    }
    void colourDefaults()
    {
        QFETCH(QString, property);
        QFETCH(int, value);
        TRbButton button;
        // The expected colour goes through the same fromColorValue conversion as the colour value
        // in the table.
        QCOMPARE(button.colors()->property(property.toLatin1().constData()).value<QColor>(), fromColorValue(value));
    }

    void negativeSpacingIsZero()
    {
        TRbButton button;
        button.setSpacing(-4);
        // Negative spacing is clamped to zero.
        QCOMPARE(button.spacing(), 0);
    }

    void facesAreTheThreeGradients()
    {
        TRbButton button;
        button.resize(40, 20);
        // Painted once before the faces are read.
        shot(button);
        QCOMPARE(QColor(button.normalFace().pixel(5, 0)), fromColorValue(0xFFFFFF));
        QCOMPARE(QColor(button.hoverFace().pixel(5, 0)), fromColorValue(0xFFFFFF));
        QCOMPARE(QColor(button.pressedFace().pixel(5, 0)), fromColorValue(0xC6CFD6));
        // The bottom row is one step short of the end colour (175, 190, 209).
        QCOMPARE(QColor(button.normalFace().pixel(5, 19)), QColor(179, 193, 211));
        // A colour change rebuilds the faces, and so does the shape.
        button.colors()->setDefaultFrom(QColor(255, 0, 0));
        // No paint happens in between, so the rebuild comes from the colour change itself.
        QCOMPARE(button.normalFace().pixel(5, 0), qRgb(255, 0, 0));
        button.setGradientType(RbDrawCore::gtHorizontal);
        QCOMPARE(button.normalFace().pixel(0, 10), qRgb(255, 0, 0));
        // Horizontal, the left column holds the start colour, while (5, 0) has moved along the
        // gradient.
        QVERIFY(button.normalFace().pixel(5, 0) != qRgb(255, 0, 0));
    }

    void restingButtonShowsTheNormalFace()
    {
        TRbButton button;
        button.resize(40, 20);
        const QImage image = shot(button);
        // The face is drawn one pixel right and down, inside the border.
        for (int y = 3; y < 17; ++y)
            QCOMPARE(image.pixel(10, y), button.normalFace().pixel(9, y - 1));
        // The top row is the border, in the default BorderColor.
        QCOMPARE(QColor(image.pixel(10, 0)), fromColorValue(0x808080));
    }

    void hoverFadeReachesItsEndAndStops()
    {
        TRbButton button;
        button.resize(40, 20);
        // The fastest speed keeps the waits short.
        button.setFadeSpeed(RbDrawCore::fsVeryFast);
        shot(button);
        QSignalSpy entered(&button, &TRbCustomControl::mouseEntered);
        enter(&button, QPointF(5, 5));
        QCOMPARE(entered.count(), 1);
        QVERIFY(button.isFading());
        PM_TRY_VERIFY(!button.isFading());
        QCOMPARE(button.hoverPercent(), 100);
        QCOMPARE(button.clickedPercent(), 0);
        const QImage image = shot(button);
        for (int y = 3; y < 17; ++y)
            QCOMPARE(image.pixel(10, y), button.hoverFace().pixel(10, y));

        QSignalSpy left(&button, &TRbCustomControl::mouseLeft);
        leave(&button);
        QCOMPARE(left.count(), 1);
        PM_TRY_VERIFY(!button.isFading());
        QCOMPARE(button.hoverPercent(), 0);
        // Faded out, the normal face shows again with its one-pixel offset.
        QCOMPARE(shot(button).pixel(10, 8), button.normalFace().pixel(9, 7));
    }

    void leavingDuringThePressEndsAtZero()
    {
        QWidget window;
        auto *button = new TRbButton(&window);
        button->setGeometry(10, 10, 60, 24);
        window.resize(100, 50);
        window.show();
        QVERIFY(Await::exposed(&window));
        enter(button, QPointF(5, 5));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        // 30 ms lets the pressed fade get under way before the pointer leaves.
        QTest::qWait(30);
        leave(button);
        QVERIFY(button->isFading());
        const QDeadlineTimer deadline(Await::bound);
        // Polls until the fade ends or Await::bound runs out, checking at each step that neither
        // percentage drops below zero.
        while (button->isFading() && !deadline.hasExpired()) {
            QVERIFY(button->hoverPercent() >= 0);
            QVERIFY(button->clickedPercent() >= 0);
            QTest::qWait(5);
        }
        QVERIFY2(!button->isFading(), "the fade never ended");
        QCOMPARE(button->hoverPercent(), 0);
        QCOMPARE(button->clickedPercent(), 0);
        // Released so the button is not left pressed.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    }

    void pressBlendsThePressedFace()
    {
        QWidget window;
        auto *button = new TRbButton(&window);
        button->setGeometry(10, 10, 60, 24);
        // Without the gradient border, the pixel compared below is the face itself at the same
        // coordinates.
        button->setGradientBorder(false);
        window.resize(100, 50);
        window.show();
        QVERIFY(Await::exposed(&window));
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(button->isPressed());
        // The press fades the clicked percent up to 100, and the fade then stops.
        PM_TRY_COMPARE(button->clickedPercent(), 100);
        QVERIFY(!button->isFading());
        // Fully pressed, the inside is the pressed face.
        QCOMPARE(shot(*button).pixel(20, 12), button->pressedFace().pixel(20, 12));
        QSignalSpy clicked(button, &TRbCustomControl::clicked);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!button->isPressed());
        PM_TRY_VERIFY(!button->isFading());
        QCOMPARE(button->clickedPercent(), 0);
        // After release the pressed look fades out, while the pointer still counts as over the
        // button, so hover stays at 100.
        QCOMPARE(button->hoverPercent(), 100);
    }

    void groupKeepsExactlyOneDown()
    {
        QWidget parent;
        QList<TRbButton *> buttons;
        for (int i = 0; i < 3; ++i) {
            auto *button = new TRbButton(&parent);
            button->setGroupIndex(1);
            buttons.append(button);
        }
        // A down button in another group; its state must not change.
        auto *elsewhere = new TRbButton(&parent);
        elsewhere->setGroupIndex(2);
        elsewhere->setDown(true);
        // Counts only the group-1 buttons.
        auto downCount = [&] {
            int n = 0;
            for (TRbButton *b : buttons)
                n += b->isDown();
            return n;
        };

        // A click puts the button down and lifts the others.
        buttons[0]->click();
        QVERIFY(buttons[0]->isDown());
        QCOMPARE(downCount(), 1);
        buttons[1]->click();
        QVERIFY(buttons[1]->isDown());
        QCOMPARE(downCount(), 1);
        // Setting Down directly releases the others too.
        buttons[2]->setDown(true);
        QVERIFY(buttons[2]->isDown());
        QCOMPARE(downCount(), 1);
        // Clicking the down one keeps it down; it cannot be put up alone.
        buttons[2]->click();
        QVERIFY(buttons[2]->isDown());
        buttons[2]->setDown(false);
        QVERIFY(buttons[2]->isDown());
        // The group-2 button stayed down through all of the above.
        QVERIFY(elsewhere->isDown());
        // With AllowAllUp it can.
        buttons[2]->setAllowAllUp(true);
        buttons[2]->setDown(false);
        // With AllowAllUp the group may have no button down.
        QCOMPARE(downCount(), 0);
    }

    void downNeedsAGroup()
    {
        TRbButton button;
        // GroupIndex is 0 here.
        button.setDown(true);
        QVERIFY(!button.isDown());
        button.click();
        QVERIFY(!button.isDown());
    }

    void downButtonStaysLit()
    {
        QWidget parent;
        auto *button = new TRbButton(&parent);
        button->setGroupIndex(1);
        button->setFadeSpeed(RbDrawCore::fsVeryFast);
        // Going down drives the clicked percent to 100.
        button->setDown(true);
        PM_TRY_VERIFY(!button->isFading());
        QCOMPARE(button->clickedPercent(), 100);
        leave(button);
        // Leaving does not start a fade on a down button.
        QVERIFY(!button->isFading());
        QCOMPARE(button->clickedPercent(), 100);
    }

    void glyphPlaces_data()
    {
        // A 75 x 25 button, an 8 x 8 glyph, spacing 2, no caption.
        QTest::addColumn<TRbButton::TButtonLayout>("layout");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("left") << TRbButton::blGlyphLeft << QPoint(33, 8);
        QTest::newRow("right") << TRbButton::blGlyphRight << QPoint(34, 8);
        QTest::newRow("top") << TRbButton::blGlyphTop << QPoint(33, 7);
        QTest::newRow("bottom") << TRbButton::blGlyphBottom << QPoint(33, 9);
    }
    void glyphPlaces()
    {
        QFETCH(TRbButton::TButtonLayout, layout);
        QFETCH(QPoint, topLeft);
        TRbButton button;
        button.setLayout(layout);
        button.setGlyph(solidGlyph(QColor(10, 200, 30)));
        // boxOf gives the bounding box of the glyph's green; the expected top-left depends on the
        // layout.
        QCOMPARE(boxOf(shot(button), qRgb(10, 200, 30)), QRect(topLeft, QSize(8, 8)));
    }

    void glyphBesideTheCaption()
    {
        TRbButton button;
        button.setFont(crispFont());
        button.setCaption(QStringLiteral("Aperçu"));
        button.setGlyph(solidGlyph(QColor(10, 200, 30)));
        const QFontMetrics metrics(button.font());
        const int textWidth = metrics.horizontalAdvance(button.caption());
        // Glyph width 8 plus spacing 2.
        const int left = 8 + 2;
        // Glyph and caption are centred together: the caption starts at (left + 75 - textWidth) /
        // 2, with the glyph 2 + 8 before it. For textWidth 40 that is (10 + 75 - 40) / 2 = 22, so
        // the glyph sits at x 12 and y (25 - 8) / 2 = 8.
        QCOMPARE(boxOf(shot(button), qRgb(10, 200, 30)).topLeft(),
                 QPoint((left + 75 - textWidth) / 2 - 2 - 8, (25 - 8) / 2));
    }

    void glyphWithoutAlphaIsTransparentInItsCornerColour()
    {
        QImage image(8, 8, QImage::Format_RGB32);
        // Everything but the 4 x 4 centre is magenta, the bottom-left corner included.
        image.fill(qRgb(255, 0, 255));
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                image.setPixel(x, y, qRgb(10, 200, 30));
        TRbButton button;
        button.setGlyph(QPixmap::fromImage(image));
        const QImage drawn = shot(button);
        // No magenta pixel is drawn at all.
        QVERIFY(boxOf(drawn, qRgb(255, 0, 255)).isEmpty());
        QCOMPARE(boxOf(drawn, qRgb(10, 200, 30)).size(), QSize(4, 4));
    }

    void disabledLook()
    {
        QPalette palette = QGuiApplication::palette();
        const QPalette saved = palette;
        // Light and Dark get pure green and blue, so the two tones of the disabled caption can be
        // found.
        palette.setColor(QPalette::Light, QColor(0, 255, 0));
        palette.setColor(QPalette::Dark, QColor(0, 0, 255));
        QGuiApplication::setPalette(palette);
        TRbButton button;
        button.resize(120, 30);
        button.setFont(crispFont(12));
        button.setFontColor(QColor(0, 0, 0));
        button.setCaption(QStringLiteral("Wg"));
        button.setGlyph(solidGlyph(QColor(10, 20, 30)));
        const QImage enabled = shot(button);
        button.setEnabled(false);
        const QImage disabled = shot(button);
        // Restored before any check: a failing check returns at once and would otherwise leave the
        // changed palette to later tests.
        QGuiApplication::setPalette(saved);

        QVERIFY(!boxOf(enabled, qRgb(0, 0, 0)).isEmpty());
        QCOMPARE(boxOf(enabled, qRgb(10, 20, 30)).size(), QSize(8, 8));
        // Disabled, the caption loses its black and shows in the Light and Dark colours.
        QVERIFY(boxOf(disabled, qRgb(0, 0, 0)).isEmpty());
        QVERIFY(!boxOf(disabled, qRgb(0, 255, 0)).isEmpty());
        QVERIFY(!boxOf(disabled, qRgb(0, 0, 255)).isEmpty());
        // Gray 20 plus 64 on each channel.
        QCOMPARE(boxOf(disabled, qRgb(84, 84, 84)).size(), QSize(8, 8));
    }

    void hotTrackColoursTheCaptionUnderTheMouse_data()
    {
        QTest::addColumn<bool>("hotTrack");
        QTest::newRow("hot track") << true;
        QTest::newRow("no hot track") << false;
    }
    void hotTrackColoursTheCaptionUnderTheMouse()
    {
        QFETCH(bool, hotTrack);
        TRbButton button;
        button.resize(120, 30);
        button.setFont(crispFont(12));
        button.setFontColor(QColor(0, 0, 0));
        // With no shadow, only the caption colour decides which pixels appear.
        button.setTextShadow(false);
        button.setCaption(QStringLiteral("Wg"));
        button.setHotTrack(hotTrack);
        // Before the pointer enters, no pure blue appears anywhere.
        QVERIFY(boxOf(shot(button), qRgb(0, 0, 255)).isEmpty());
        enter(&button, QPointF(5, 5));
        const QImage image = shot(button);
        // Under the pointer the caption turns pure blue only with HotTrack on; otherwise it stays
        // black.
        QCOMPARE(!boxOf(image, qRgb(0, 0, 255)).isEmpty(), hotTrack);
        QCOMPARE(!boxOf(image, qRgb(0, 0, 0)).isEmpty(), !hotTrack);
    }

    void spaceClicksWithoutShift_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("space") << int(Qt::NoModifier) << 1;
        QTest::newRow("shift space") << int(Qt::ShiftModifier) << 0;
        QTest::newRow("control space") << int(Qt::ControlModifier) << 0;
    }
    void spaceClicksWithoutShift()
    {
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        QWidget window;
        auto *button = new TRbButton(&window);
        window.show();
        QVERIFY(Await::exposed(&window));
        // Focus needs the shown window.
        button->setFocus();
        QSignalSpy clicked(button, &TRbCustomControl::clicked);
        QTest::keyClick(button, Qt::Key_Space, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicked.count(), clicks);
        // Return clicks the focused button in every row.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.count(), clicks + 1);
    }

    void dialogKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("okClicks");
        QTest::addColumn<int>("cancelClicks");
        QTest::newRow("return: default") << int(Qt::Key_Return) << 0 << true << 1 << 0;
        QTest::newRow("keypad enter: default") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1 << 0;
        QTest::newRow("escape: cancel") << int(Qt::Key_Escape) << 0 << true << 0 << 1;
        QTest::newRow("shift escape: nothing") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << true << 0 << 0;
        QTest::newRow("escape, disabled: nothing") << int(Qt::Key_Escape) << 0 << false << 0 << 0;
        QTest::newRow("return, disabled: nothing") << int(Qt::Key_Return) << 0 << false << 0 << 0;
    }
    void dialogKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, enabled);
        QFETCH(int, okClicks);
        QFETCH(int, cancelClicks);
        QDialog dialog;
        // The edit takes the focus, so the keys reach the dialog through the edit rather than
        // through a button.
        auto *edit = new QLineEdit(&dialog);
        auto *ok = new TRbButton(&dialog);
        ok->setDefault(true);
        // OK is the Default button with result 1; the Cancel button below has result 2.
        ok->setModalResult(1);
        auto *cancel = new TRbButton(&dialog);
        cancel->setCancel(true);
        cancel->setModalResult(2);
        ok->setEnabled(enabled);
        cancel->setEnabled(enabled);
        QSignalSpy okSpy(ok, &TRbCustomControl::clicked);
        QSignalSpy cancelSpy(cancel, &TRbCustomControl::clicked);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(Await::exposed(&dialog));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(okSpy.count(), okClicks);
        QCOMPARE(cancelSpy.count(), cancelClicks);
        if (okClicks || cancelClicks) {
            QCOMPARE(finished.count(), 1);
            // finished carries the ModalResult of the clicked button.
            QCOMPARE(finished.first().first().toInt(), okClicks ? 1 : 2);
        }
    }

    void styleManagerKeepsItsControls()
    {
        auto *manager = new TRbStyleManager;
        auto *button = new TRbButton;
        TRbPanel panel;
        button->setRbStyleManager(manager);
        panel.setRbStyleManager(manager);
        // Registering a second time does not add the panel twice.
        panel.setRbStyleManager(manager);
        QCOMPARE(manager->controls().size(), 2);
        // Deleting a registered control removes it from the manager.
        delete button;
        QCOMPARE(manager->controls(), QList<TRbCustomControl *>{&panel});
        TRbStyleManager other;
        // Moving the panel to another manager removes it from the first.
        panel.setRbStyleManager(&other);
        QVERIFY(manager->controls().isEmpty());
        QCOMPARE(other.controls().size(), 1);
        panel.setRbStyleManager(manager);
        // Deleting the manager leaves the panel with a null manager.
        delete manager;
        QCOMPARE(panel.rbStyleManager(), nullptr);
    }

    void styleManagerDefaultsAndCopy()
    {
        TRbStyleManager manager;
        QVERIFY(manager.showFocusRect());
        QVERIFY(!manager.hotTrack());
        QVERIFY(manager.gradientBorder());
        QVERIFY(manager.textShadow());
        QCOMPARE(manager.checkColor(), fromColorValue(0x8000));
        QCOMPARE(manager.fadeSpeed(), RbDrawCore::fsSlow);
        QCOMPARE(manager.panelColor(), fromColorValue(0xE3DFDF));
        QCOMPARE(manager.borderColor(), fromColorValue(0x808080));
        QCOMPARE(manager.splitterColors()->overTo(), fromColorValue(0xBE9476));
        manager.colors()->setHotTrack(Qt::green);
        manager.setFadeSpeed(RbDrawCore::fsFast);
        TRbStyleManager copy;
        // AssignTo copies the colour set and the fade speed.
        manager.AssignTo(&copy);
        QCOMPARE(copy.colors()->hotTrack(), QColor(Qt::green));
        QCOMPARE(copy.fadeSpeed(), RbDrawCore::fsFast);
    }

    void colourSetsCopyWhatTheyHold()
    {
        TRbControlColors from;
        from.setClickedTo(Qt::red);
        from.setOverFrom(Qt::blue);
        TRbButton button;
        // The colours are copied into the button's own set.
        from.AssignTo(button.colors());
        QCOMPARE(button.colors()->clickedTo(), QColor(Qt::red));
        QCOMPARE(button.colors()->overFrom(), QColor(Qt::blue));
        TRbCustomColors plain;
        // A plain TRbCustomColors takes the colour it holds as well.
        from.AssignTo(&plain);
        QCOMPARE(plain.overFrom(), QColor(Qt::blue));
    }

    void formDescriptionsBuildTheControls()
    {
        QWidget form;
        Ui::RbForm ui;
        // setupUi builds the widgets from the form description.
        ui.setupUi(&form);
        form.show();
        QVERIFY(Await::exposed(&form));
        QCOMPARE(ui.TypeForum->caption(), QStringLiteral("phpBB"));
        QCOMPARE(ui.TypeForum->captionPosition(), TRbPanel::cpMiddleCenter);
        QCOMPARE(ui.TypeForum->cornerWidth(), 6);
        QCOMPARE(ui.TypeForum->outerColor(), QColor(255, 255, 255));
        QVERIFY(!ui.TypeForum->antialiased());
        QVERIFY(ui.TypeForum->gradient());
        QCOMPARE(ui.TypeForum->gradientType(), RbDrawCore::gtRadial);
        // The gradient takes the colours that the description sets after it.
        QVERIFY(!ui.TypeForum->showCaption());
        // The panel's gradient shows red at (100, 30).
        QCOMPARE(QColor(shot(*ui.TypeForum).pixel(100, 30)), QColor(255, 0, 0));
        QCOMPARE(ui.btnPreview->caption(), QStringLiteral("Preview zone"));
        QCOMPARE(ui.btnPreview->layout(), TRbButton::blGlyphTop);
        QCOMPARE(ui.btnPreview->groupIndex(), 3);
        QVERIFY(ui.btnPreview->isDown());
        QCOMPARE(ui.btnPreview->fadeSpeed(), RbDrawCore::fsFast);
        // The button is nested inside the panel.
        QCOMPARE(ui.btnPreview->parentWidget(), ui.TypeForum);
        QSignalSpy clicked(ui.btnPreview, &TRbCustomControl::clicked);
        // mouseClick with no position clicks the button's centre.
        QTest::mouseClick(ui.btnPreview, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // The click leaves the edit empty.
        QVERIFY(ui.edit->text().isEmpty());
        QCOMPARE(ui.btnPreview->toolTip(), QStringLiteral("Lancer la prévisualisation dans votre navigateur (F9)"));
    }
};

PM_TEST_MAIN(TestRbButton)
#include "tst_rbbutton.moc"
