/*
 * Tests of how the active skin paints push, check and radio buttons, group boxes, status bars,
 * size grips, plain panels, tool buttons and tool bars. Most tests call load, which builds a coded
 * skin with a chosen number of check-box frames, switches it on through the manager and waits for
 * OnSkinChanged. host then puts the control in a window beside a second focusable button and moves
 * the pointer away, and put sets the state under test. The grabbed pixels are then compared with
 * the coded colour of the frame that state should select. cleanup destroys the skin data after
 * each test and checks that no SkinStyle is left, so every test starts unskinned.
 */
#include "codedskin.h"
#include "pixels.h"
#include "testenv.h"

#include "skin/skinbuttons.h"
#include "skin/skindata.h"
#include "skin/skinmanager.h"
#include "skin/skinstyle.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Grabs the widget and drops the alpha byte, so the pixel can be compared with the 24-bit colour
// constants and with codedColour.
QRgb at(QWidget &w, const QPoint &p)
{
    return shot(w).pixel(p) & 0xFFFFFF;
}

// Image pixels carry full alpha, so the colour is made opaque before boxOf looks for it; an empty
// box is taken to mean that no pixel has the colour.
bool hasColour(const QImage &image, QRgb colour)
{
    return !boxOf(image, colour | 0xFF000000).isEmpty();
}

// The state a control is put in before it is grabbed.
enum class Put { Normal, Hover, Pressed, Checked, Disabled, Focused, Default, CheckedDisabled, Partial };

} // namespace

// Lets Put be a QTest data column, so the rows of the *_data slots can carry it and QFETCH can
// read it back.
Q_DECLARE_METATYPE(Put)

class TestSkinButtons : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSkinData> m_data;

    // The spy is made before SetAction, so OnSkinChanged is caught whether it is emitted during
    // the call or later from the event loop; a wait that times out fails the calling test.
    [[nodiscard]] bool switchSkin(bool on)
    {
        QSignalSpy changed(m_data.get(), &TSkinData::OnSkinChanged);
        TSkinManage::instance()->setCurrentSkinData(m_data.get());
        // Action 1 switches the current skin data on and 2 switches it off.
        TSkinManage::instance()->SetAction(on ? 1 : 2, 0);
        PM_VERIFY(changed.wait(Await::bound));
        return true;
    }

    // `checkFrames` is the number of frames given to the coded check-box image, which decides
    // which frame each check state maps to (4 and 12 are the counts used below).
    [[nodiscard]] bool load(int checkFrames)
    {
        // Assigning a new pointer destroys any earlier skin data before the new one is loaded.
        m_data = std::make_unique<TSkinData>();
        PM_VERIFY(m_data->setSkinStream(codedSkin(checkFrames)));
        m_data->Loaded();
        PM_VERIFY(switchSkin(true));
        // A skin that loads but produces no SkinStyle fails here, before any control is painted.
        PM_VERIFY(SkinStyle::current());
        return true;
    }

    // A window holding `control` and a second button that can take the focus.
    [[nodiscard]] bool host(QWidget &window, QWidget *control)
    {
        // The control is added to the layout without a parent, and the layout reparents it into
        // `window`, which then owns it.
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        auto *other = new QPushButton(QStringLiteral("Autre"), &window);
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(other);
        // Puts the window somewhere it will not be under the pointer when it is shown.
        window.resize(220, 120);
        // Away from where the last test left the pointer.
        QCursor::setPos(QPoint(1200, 1000));
        window.show();
        PM_VERIFY(Await::exposed(&window));
        window.activateWindow();
        PM_VERIFY(Await::active(&window));
        // The second button takes the focus, so the control starts unfocused and only Put::Focused
        // gives it focus.
        other->setFocus();
        // The style must already track the control; the hover wait below reads this state object.
        const SkinControlState *s = SkinStyle::current()->state(control);
        PM_VERIFY(s);
        // The pointer rests away from the control.
        QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));
        QTest::mouseMove(other);
        PM_VERIFY2(Await::until([s] { return !s->hover; }), "the control stays hovered");
        return true;
    }

    // Puts the control in the state; the returned call undoes a press.
    void put(QAbstractButton *control, Put how)
    {
        // Put::Pressed leaves the mouse button down. Each test that uses it releases the button
        // after grabbing, so a later test does not start with a press still held.
        switch (how) {
        case Put::Hover:
            QTest::mouseMove(control);
            // Waits until the style has seen the hover, not just until the mouse event was sent.
            PM_TRY_VERIFY(SkinStyle::current()->state(control)->hover);
            break;
        case Put::Pressed:
            QTest::mousePress(control, Qt::LeftButton, {}, control->rect().center());
            break;
        case Put::Checked:
            // The button is made checkable first, since setChecked has no effect on a button that
            // is not checkable.
            control->setCheckable(true);
            control->setChecked(true);
            break;
        case Put::Disabled:
            control->setEnabled(false);
            break;
        case Put::CheckedDisabled:
            control->setCheckable(true);
            control->setChecked(true);
            // Checked before disabled, so the state is both at once rather than a disabled button
            // that was never checked.
            control->setEnabled(false);
            break;
        case Put::Focused:
            control->setFocus(Qt::TabFocusReason);
            PM_TRY_VERIFY(control->hasFocus());
            break;
        case Put::Default:
            // Only push buttons have a default state; for any other control this case leaves it in
            // the normal state.
            if (auto *push = qobject_cast<QPushButton *>(control))
                push->setDefault(true);
            break;
        case Put::Partial:
            // Only check boxes can be partly checked; radio and tool buttons are left as they are.
            if (auto *box = qobject_cast<QCheckBox *>(control)) {
                box->setTristate(true);
                box->setCheckState(Qt::PartiallyChecked);
            }
            break;
        case Put::Normal:
            break;
        }
    }

    // A panel of a colour no skin image has, so that what shows through is known.
    static void paintRed(QWidget &window)
    {
        // autoFillBackground makes the window paint its Window colour, so pixels that the skin
        // leaves unpainted show this red.
        QPalette red = window.palette();
        red.setColor(QPalette::Window, QColor(0xC0, 0x10, 0x10));
        window.setPalette(red);
        window.setAutoFillBackground(true);
    }

private slots:
    // The hook is installed and the manager activated once for the whole run; each test then only
    // loads and switches its own skin data.
    void initTestCase()
    {
        TSkinManage::InstallHook();
        TSkinManage::instance()->setActive(true);
    }

    void cleanup()
    {
        // Destroying the skin data must also remove the style, or the next test would see the
        // previous skin.
        m_data.reset();
        QVERIFY(!SkinStyle::current());
    }

    // `frame` is the coded button frame expected at the left edge. `text` is a caption colour that
    // must appear, and 0 means no caption colour is checked. A push button with a menu maps its
    // states differently: focused shows frame 4 with hot text, and default shows frame 1 with
    // normal text. Without a menu, focused and default both show frame 5.
    void pushButtonFrames_data()
    {
        QTest::addColumn<Put>("how");
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<int>("frame");
        QTest::addColumn<QRgb>("text");
        // clang-format off
        QTest::newRow("normal")              << Put::Normal   << false << 1 << NormalTextColour;
        QTest::newRow("hover")               << Put::Hover    << false << 4 << HotTextColour;
        QTest::newRow("pressed")             << Put::Pressed  << false << 2 << PressedTextColour;
        QTest::newRow("disabled")            << Put::Disabled << false << 3 << QRgb(0);
        QTest::newRow("focused")             << Put::Focused  << false << 5 << QRgb(0);
        QTest::newRow("default")             << Put::Default  << false << 5 << QRgb(0);
        QTest::newRow("drop-down focused")   << Put::Focused  << true  << 4 << HotTextColour;
        QTest::newRow("drop-down default")   << Put::Default  << true  << 1 << NormalTextColour;
        // clang-format on
    }
    // Samples x = 1 at mid-height, which is inside the skin frame but past its corner.
    void pushButtonFrames()
    {
        QFETCH(Put, how);
        QFETCH(bool, dropDown);
        QFETCH(int, frame);
        QFETCH(QRgb, text);
        QVERIFY(load(4));
        QWidget window;
        // Made without a parent; host's layout reparents it into the window.
        auto *button = new QPushButton(QStringLiteral("Valider"));
        button->setFont(crispFont());
        QMenu menu;
        menu.addAction(QStringLiteral("Un"));
        if (dropDown)
            button->setMenu(&menu);
        // Setting the menu before host means the button is first painted, and its state first
        // taken, as a drop-down.
        QVERIFY(host(window, button));
        put(button, how);
        const QImage image = shot(*button);
        QCOMPARE(image.pixel(1, button->height() / 2) & 0xFFFFFF, codedColour(Coded::Button, frame));
        // The magenta corner shows the face colour under it.
        QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, ButtonFaceColour);
        if (text)
            QVERIFY(hasColour(image, text));
        // A disabled caption must not be drawn in the normal text colour.
        if (how == Put::Disabled)
            QVERIFY(!hasColour(image, NormalTextColour));
        if (how == Put::Pressed)
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Default is set first and disabled last, so the disabled frame 3 must win over the default
    // frame 5.
    void disabledDefaultButtonShowsDisabled()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("OK"));
        QVERIFY(host(window, button));
        button->setDefault(true);
        button->setEnabled(false);
        // Grabbed after the state changes, so this checks the repainted look and not the look from
        // when the button was first shown.
        QCOMPARE(at(*button, QPoint(1, button->height() / 2)), codedColour(Coded::Button, 3));
    }

    // Measures the focus box as the bounding box of pixels in the caption colour. With focus this
    // box takes in the focus rectangle. With xoNoFocusRect set it holds only the caption, so the
    // focused box must contain the plain one and be at least 4 pixels wider and taller.
    void focusedButtonShowsItsFocus()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("Valider"));
        button->setFont(crispFont());
        button->setMinimumSize(120, 40);
        QVERIFY(host(window, button));
        button->setFocus(Qt::TabFocusReason);
        PM_TRY_VERIFY(button->hasFocus());
        // The focus box is drawn in the caption's colour, two pixels round the text.
        const QImage focused = shot(*button);
        // The palette's ButtonText colour, made opaque so boxOf can match it against the grabbed
        // pixels.
        const QRgb textColour = button->palette().color(QPalette::ButtonText).rgb() | 0xFF000000;
        const QRect box = boxOf(focused, textColour);
        QVERIFY(!box.isEmpty());
        // The option change is expected to take effect at the next paint, which the update call
        // asks for.
        m_data->setOptions(m_data->Options() | skinOption(xoNoFocusRect));
        button->update();
        const QRect plain = boxOf(shot(*button), textColour);
        QVERIFY(box.contains(plain));
        QVERIFY(box.width() >= plain.width() + 4);
        QVERIFY(box.height() >= plain.height() + 4);
    }

    // "Un||Deux||Trois" must break only at the first "||". That gives two lines, "Un" and
    // "Deux||Trois", so the text is taller than one line but shorter than two lines plus an
    // ascent.
    void captionBreaksAtTheFirstDoubleBar()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("Un||Deux||Trois"));
        button->setFont(crispFont());
        button->setMinimumSize(200, 60);
        QVERIFY(host(window, button));
        const QRect twoLines = boxOf(shot(*button), NormalTextColour | 0xFF000000);
        const QFontMetrics fm(button->font());
        QVERIFY(twoLines.height() > fm.height());
        QVERIFY(twoLines.height() < 2 * fm.height() + fm.ascent());
        // The second bar pair stays in the text.
        QVERIFY(twoLines.width() >= fm.horizontalAdvance(QStringLiteral("Deux||Trois")) - 2);
    }

    // With the ParentBackground tag, the corner that shows the face colour on an untagged button
    // must show the window's red, while the skin frame still fills the edge.
    void parentShowsUnderATaggedButton()
    {
        QVERIFY(load(4));
        QWidget window;
        paintRed(window);
        auto *button = new QPushButton(QStringLiteral("OK"));
        button->setProperty(SkinTags::Property, SkinTags::ParentBackground);
        QVERIFY(host(window, button));
        QCOMPARE(at(*button, QPoint(0, 0)), qRgb(0xC0, 0x10, 0x10) & 0xFFFFFF);
        QCOMPARE(at(*button, QPoint(1, button->height() / 2)), codedColour(Coded::Button, 1));
    }

    // Turning painting off for one widget must give it the base style's look, with no pixel of the
    // coded frame, and turning it back on must restore the skin.
    void paintingOffGivesTheBaseLook()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("OK"));
        QVERIFY(host(window, button));
        QVERIFY(hasColour(shot(*button), codedColour(Coded::Button, 1)));
        SkinStyle::current()->setPainting(button, false);
        QVERIFY(!hasColour(shot(*button), codedColour(Coded::Button, 1)));
        SkinStyle::current()->setPainting(button, true);
        QVERIFY(hasColour(shot(*button), codedColour(Coded::Button, 1)));
    }

    // With 4 frames, normal, hover and pressed all show frame 1, checked shows 2, disabled 3, and
    // both checked-disabled and partial show 4. With 12 frames the same states map to 1, 5, 4, 8
    // and 9.
    void checkBoxFrames_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<Put>("how");
        QTest::addColumn<int>("frame");
        // clang-format off
        QTest::newRow("normal")           << 4  << Put::Normal          << 1;
        QTest::newRow("hover")            << 4  << Put::Hover           << 1;
        QTest::newRow("pressed")          << 4  << Put::Pressed         << 1;
        QTest::newRow("checked")          << 4  << Put::Checked         << 2;
        QTest::newRow("disabled")         << 4  << Put::Disabled        << 3;
        QTest::newRow("checked disabled") << 4  << Put::CheckedDisabled << 4;
        QTest::newRow("partial")          << 4  << Put::Partial         << 4;
        QTest::newRow("12 normal")        << 12 << Put::Normal          << 1;
        QTest::newRow("12 checked")       << 12 << Put::Checked         << 5;
        QTest::newRow("12 disabled")      << 12 << Put::Disabled        << 4;
        QTest::newRow("12 checked dis.")  << 12 << Put::CheckedDisabled << 8;
        QTest::newRow("12 partial")       << 12 << Put::Partial         << 9;
        // clang-format on
    }
    // The box is sampled at its centre and at its top-left corner, and the pixel just right of the
    // box must be the face colour. If the height were 21 and CheckBoxSize 13, top would be (21 -
    // 13) / 2 = 4, rounded down.
    void checkBoxFrames()
    {
        QFETCH(int, frames);
        QFETCH(Put, how);
        QFETCH(int, frame);
        QVERIFY(load(frames));
        QWidget window;
        auto *box = new QCheckBox(QStringLiteral("Option"));
        QVERIFY(host(window, box));
        put(box, how);
        // The box sits at the left edge, centred in the height.
        const QImage image = shot(*box);
        const int top = (box->height() - CheckBoxSize) / 2;
        QCOMPARE(image.pixel(CheckBoxSize / 2, top + CheckBoxSize / 2) & 0xFFFFFF, codedColour(Coded::Check, frame));
        QCOMPARE(image.pixel(0, top) & 0xFFFFFF, codedColour(Coded::Check, frame));
        QCOMPARE(image.pixel(CheckBoxSize, box->height() / 2) & 0xFFFFFF, ButtonFaceColour);
        if (how == Put::Pressed)
            QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
    }

    // Here the window fills its own background, so the pixel just past the box must be the
    // window's white. In checkBoxFrames it is the face colour.
    void checkBoxShowsThePanelUnderIt()
    {
        QVERIFY(load(4));
        // A window that keeps a colour of its own.
        QWidget window;
        QPalette white = window.palette();
        white.setColor(QPalette::Window, Qt::white);
        window.setPalette(white);
        window.setAutoFillBackground(true);
        auto *box = new QCheckBox(QStringLiteral("Option"));
        QVERIFY(host(window, box));
        QCOMPARE(at(*box, QPoint(CheckBoxSize + 1, box->height() / 2)), qRgb(255, 255, 255) & 0xFFFFFF);
        QCOMPARE(at(*box, QPoint(6, box->height() / 2)), codedColour(Coded::Check, 1));
    }

    // Partly checked and then disabled, with 12 frames, must give the last frame, 12.
    void disabledPartialBoxOfTwelveFrames()
    {
        QVERIFY(load(12));
        QWidget window;
        auto *box = new QCheckBox(QStringLiteral("Option"));
        QVERIFY(host(window, box));
        put(box, Put::Partial);
        box->setEnabled(false);
        const int top = (box->height() - CheckBoxSize) / 2;
        QCOMPARE(at(*box, QPoint(6, top + 6)), codedColour(Coded::Check, 12));
    }

    // Radio buttons use the 4-frame mapping: hover looks like normal, checked is 2, disabled 3,
    // and checked-disabled 4.
    void radioButtonFrames_data()
    {
        QTest::addColumn<Put>("how");
        QTest::addColumn<int>("frame");
        QTest::newRow("normal") << Put::Normal << 1;
        QTest::newRow("hover") << Put::Hover << 1;
        QTest::newRow("checked") << Put::Checked << 2;
        QTest::newRow("disabled") << Put::Disabled << 3;
        QTest::newRow("checked disabled") << Put::CheckedDisabled << 4;
    }
    void radioButtonFrames()
    {
        QFETCH(Put, how);
        QFETCH(int, frame);
        QVERIFY(load(4));
        QWidget window;
        auto *radio = new QRadioButton(QStringLiteral("Choix"));
        QVERIFY(host(window, radio));
        put(radio, how);
        const int top = (radio->height() - CheckBoxSize) / 2;
        // x = 6 and top + 6 fall inside the box, clear of its edge.
        QCOMPARE(at(*radio, QPoint(6, top + 6)), codedColour(Coded::Radio, frame));
    }

    void checkCaptionAndFocus_data()
    {
        QTest::addColumn<bool>("radio");
        QTest::newRow("check box") << false;
        QTest::newRow("radio button") << true;
    }
    // The caption is drawn in the control's own WindowText colour. Focus adds a rectangle in that
    // same colour around it, so the text-coloured box grows to the left and still contains the
    // caption. Once disabled, no pixel keeps that colour.
    void checkCaptionAndFocus()
    {
        QFETCH(bool, radio);
        QVERIFY(load(4));
        QWidget window;
        // The cast gives both branches of the conditional one pointer type.
        QAbstractButton *box = radio ? static_cast<QAbstractButton *>(new QRadioButton(QStringLiteral("Choix")))
                                     : new QCheckBox(QStringLiteral("Choix"));
        box->setFont(crispFont());
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, QColor(0x12, 0x34, 0x56));
        box->setPalette(palette);
        QVERIFY(host(window, box));
        const QRgb text = qRgb(0x12, 0x34, 0x56);
        // The caption starts two pixels after the box, in the control's colour.
        const QRect caption = boxOf(shot(*box), text);
        QVERIFY(!caption.isEmpty());
        QVERIFY(caption.left() >= CheckBoxSize + 2);
        QVERIFY(caption.left() <= CheckBoxSize + 4);
        box->setFocus(Qt::TabFocusReason);
        PM_TRY_VERIFY(box->hasFocus());
        const QRect focused = boxOf(shot(*box), text);
        QVERIFY(focused.left() < caption.left());
        QVERIFY(focused.contains(caption));
        // Disabled: the system's shadow colour.
        box->setEnabled(false);
        QVERIFY(!hasColour(shot(*box), text));
    }

    // The frame lines are in the shadow colour at x = 1, width - 2 and height - 2, and at y =
    // textHeight / 2 - 1 on top; a text height of 16 puts the top line at y = 7. x = 0 stays the
    // face colour, so the frame is inset by one pixel.
    void groupBoxIsFramedInTheShadowColour()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *group = new QGroupBox(QStringLiteral("Sens"));
        group->setFont(crispFont());
        group->setMinimumSize(150, 80);
        auto *inner = new QVBoxLayout(group);
        inner->addWidget(new QLabel(QStringLiteral("dedans")));
        QVERIFY(host(window, group));
        const QImage image = shot(*group);
        const int textHeight = QFontMetrics(group->font()).height();
        const int y = textHeight / 2 - 1;
        QCOMPARE(image.pixel(1, group->height() / 2) & 0xFFFFFF, ButtonShadowColour);
        QCOMPARE(image.pixel(group->width() - 2, group->height() / 2) & 0xFFFFFF, ButtonShadowColour);
        QCOMPARE(image.pixel(group->width() / 2, group->height() - 2) & 0xFFFFFF, ButtonShadowColour);
        QCOMPARE(image.pixel(group->width() - 20, y) & 0xFFFFFF, ButtonShadowColour);
        QCOMPARE(image.pixel(0, group->height() / 2) & 0xFFFFFF, ButtonFaceColour);
        // The caption, 8 pixels in, over the face colour.
        QCOMPARE(image.pixel(7, y) & 0xFFFFFF, ButtonShadowColour);
        const int captionWidth = QFontMetrics(group->font()).horizontalAdvance(group->title());
        QVERIFY((image.pixel(8 + captionWidth / 2, y) & 0xFFFFFF) != ButtonShadowColour);
        QCOMPARE(image.pixel(8 + captionWidth + 1, y) & 0xFFFFFF, ButtonShadowColour);
        // rgb() already carries full alpha, so it can go to boxOf directly.
        const QRgb text = group->palette().color(QPalette::WindowText).rgb();
        const QRect caption = boxOf(image, text);
        QVERIFY(caption.left() >= 8 && caption.left() <= 10);
        QVERIFY(caption.top() < textHeight);
    }

    // Sunken, raised and plain panels map to status-edge frames 1, 2 and 3.
    void statusBarPanelsAndGrip_data()
    {
        QTest::addColumn<int>("shadow");
        QTest::addColumn<int>("frame");
        QTest::newRow("lowered") << int(QFrame::Sunken) << 1;
        QTest::newRow("raised") << int(QFrame::Raised) << 2;
        QTest::newRow("no bevel") << int(QFrame::Plain) << 3;
    }
    // A QFrame panel takes the edge frame its shadow selects. A plain widget is framed as a
    // lowered panel, and the grip is taken from the extra images. Switching the skin off must
    // remove all of this and give back the panel's own text colour.
    void statusBarPanelsAndGrip()
    {
        QFETCH(int, shadow);
        QFETCH(int, frame);
        QVERIFY(load(4));
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("tableau")));
        auto *panel = new QLabel(QStringLiteral("Ligne 1"));
        panel->setFrameStyle(QFrame::StyledPanel | shadow);
        window.statusBar()->addWidget(panel, 1);
        auto *plain = new QWidget;
        plain->setMinimumSize(30, 10);
        window.statusBar()->addPermanentWidget(plain);
        window.resize(400, 200);
        window.show();
        QVERIFY(Await::exposed(&window));
        QStatusBar *bar = window.statusBar();
        // The status bar must be tracked by the style before its grab is read.
        QVERIFY(SkinStyle::current()->state(bar));
        QCOMPARE(panel->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, StatusTextColour);
        const QImage image = shot(*bar);
        // Widgets added to a status bar become its children, so their geometry is in the bar's
        // coordinates, the same as the grab's.
        const QPoint corner = panel->geometry().topLeft();
        QCOMPARE(image.pixel(corner + QPoint(1, panel->height() / 2)) & 0xFFFFFF,
                 codedColour(Coded::StatusEdge, frame));
        // A panel that is not a frame is framed as a lowered one.
        const QRect around = plain->geometry();
        QCOMPARE(image.pixel(around.left(), around.center().y()) & 0xFFFFFF, codedColour(Coded::StatusEdge, 1));
        // The size grip: frame 5 of the extra images, in the bottom-right corner.
        QCOMPARE(image.pixel(bar->width() - 2, bar->height() - 2) & 0xFFFFFF, codedColour(Coded::Extra, 5));
        // Extra frame 4 is drawn nowhere in the bar.
        QVERIFY(!hasColour(image, codedColour(Coded::Extra, 4)));

        QVERIFY(switchSkin(false));
        QVERIFY(!hasColour(shot(*bar), codedColour(Coded::StatusEdge, frame)));
        QVERIFY(!hasColour(shot(*bar), codedColour(Coded::Extra, 5)));
        QVERIFY(panel->palette().color(QPalette::WindowText).rgb() != (StatusTextColour | 0xFF000000));
    }

    // A grip that is not in a status bar is filled with the face colour only. With the skin off it
    // must show at least two colours, so the base style's look is back.
    void sizeGripOutsideAStatusBar()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *grip = new QSizeGrip(&window);
        grip->setFixedSize(20, 20);
        layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
        window.resize(200, 100);
        window.show();
        QVERIFY(Await::exposed(&window));
        // Polls until the manager has taken the window as a form; before that the grip may still
        // be painted unskinned.
        PM_TRY_VERIFY(TSkinManage::instance()->FindForm(&window));
        // The grip is filled with the face colour.
        const QImage image = shot(*grip);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y) & 0xFFFFFF, ButtonFaceColour);
        QVERIFY(switchSkin(false));
        const QImage plain = shot(*grip);
        bool other = false;
        for (int y = 0; y < plain.height() && !other; ++y)
            for (int x = 0; x < plain.width() && !other; ++x)
                other = (plain.pixel(x, y) & 0xFFFFFF) != (plain.pixel(0, 0) & 0xFFFFFF);
        QVERIFY(other);
    }

    // An unfilled QFrame is given the face colour and auto-fill while skinned. Switching off must
    // undo both without leaving WA_SetPalette, which means the palette is not left set explicitly.
    void panelTakesTheFaceColour()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *panel = new QFrame;
        panel->setMinimumSize(40, 20);
        QVERIFY(!panel->autoFillBackground());
        QVERIFY(host(window, panel));
        QCOMPARE(panel->palette().color(QPalette::Window).rgb() & 0xFFFFFF, ButtonFaceColour);
        QVERIFY(panel->autoFillBackground());
        QVERIFY(switchSkin(false));
        QVERIFY(!panel->autoFillBackground());
        QVERIFY(!panel->testAttribute(Qt::WA_SetPalette));
        QVERIFY((panel->palette().color(QPalette::Window).rgb() & 0xFFFFFF) != ButtonFaceColour);
    }

    // Frame 0 means no coded frame: the probe must then show the face colour. An auto-raised
    // (flat) button shows a frame only while hovered, pressed or down.
    void speedButtonFrames_data()
    {
        QTest::addColumn<bool>("flat");
        QTest::addColumn<Put>("how");
        QTest::addColumn<int>("frame");
        // clang-format off
        QTest::newRow("normal")        << false << Put::Normal   << 1;
        QTest::newRow("hover")         << false << Put::Hover    << 4;
        QTest::newRow("pressed")       << false << Put::Pressed  << 2;
        QTest::newRow("down")          << false << Put::Checked  << 2;
        QTest::newRow("disabled")      << false << Put::Disabled << 3;
        QTest::newRow("flat normal")   << true  << Put::Normal   << 0;
        QTest::newRow("flat hover")    << true  << Put::Hover    << 4;
        QTest::newRow("flat pressed")  << true  << Put::Pressed  << 2;
        QTest::newRow("flat down")     << true  << Put::Checked  << 2;
        QTest::newRow("flat disabled") << true  << Put::Disabled << 0;
        // clang-format on
    }
    void speedButtonFrames()
    {
        QFETCH(bool, flat);
        QFETCH(Put, how);
        QFETCH(int, frame);
        QVERIFY(load(4));
        QWidget window;
        auto *button = new QToolButton;
        button->setText(QStringLiteral("Gras"));
        button->setFont(crispFont());
        button->setAutoRaise(flat);
        QVERIFY(host(window, button));
        // A QToolButton outside a tool bar is classed as a speed button.
        QCOMPARE(SkinStyle::current()->state(button)->kind, SkinKind::SpeedButton);
        put(button, how);
        const QImage image = shot(*button);
        const QRgb expected = frame ? codedColour(Coded::Button, frame) : ButtonFaceColour;
        QCOMPARE(image.pixel(1, button->height() / 2) & 0xFFFFFF, expected);
        if (how == Put::Normal)
            QVERIFY(hasColour(image, NormalTextColour));
        if (how == Put::Pressed)
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    }

    // Flat, the button leaves the window's red showing at its edge. Raised, even its corner pixel
    // is the face colour, where a push button's corner shows its parent only when tagged.
    void flatButtonShowsItsPanel()
    {
        QVERIFY(load(4));
        QWidget window;
        paintRed(window);
        auto *button = new QToolButton;
        button->setText(QStringLiteral("Gras"));
        button->setAutoRaise(true);
        QVERIFY(host(window, button));
        QCOMPARE(at(*button, QPoint(1, button->height() / 2)), qRgb(0xC0, 0x10, 0x10) & 0xFFFFFF);
        // Raised, the face colour fills what the frame leaves.
        button->setAutoRaise(false);
        QCOMPARE(at(*button, QPoint(0, 0)), ButtonFaceColour);
    }

    // Focus must change nothing on a speed button: both the caption's bounding box and the whole
    // grab match the unfocused ones.
    void focusedSpeedButtonDrawsNoFocusBox()
    {
        QVERIFY(load(4));
        QWidget window;
        auto *button = new QToolButton;
        button->setText(QStringLiteral("Gras"));
        button->setFont(crispFont());
        button->setMinimumSize(60, 30);
        QVERIFY(host(window, button));
        const QImage before = shot(*button);
        const QRect text = boxOf(before, NormalTextColour | 0xFF000000);
        QVERIFY(!text.isEmpty());
        button->setFocus(Qt::TabFocusReason);
        PM_TRY_VERIFY(button->hasFocus());
        // Waits until the style has recorded the focus, so the second grab is taken in the focused
        // state.
        PM_TRY_VERIFY(SkinStyle::current()->state(button)->focus);
        // Only the caption is drawn in the text colour, as without the focus.
        QCOMPARE(boxOf(shot(*button), NormalTextColour | 0xFF000000), text);
        QCOMPARE(shot(*button), before);
    }

    // The expected points follow centring with a spacing of 4, plus one pixel along the layout
    // axis for a speed button. Glyph left: (100 - (16 + 4 + 30)) / 2 = 25, so 26 for speed and 25
    // otherwise, and the text is at 26 + 16 + 4 = 46; y is (24 - 16) / 2 = 4 for the glyph and (24
    // - 12) / 2 = 6 for the text. No caption: (100 - 16) / 2 + 1 = 43, with the empty text at 43 +
    // 16 = 59 and y = 12. Glyph on top: (60 - 32) / 2 + 1 = 15.
    void glyphLayout_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("glyph");
        QTest::addColumn<QSize>("text");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("speed");
        QTest::addColumn<QPoint>("glyphAt");
        QTest::addColumn<QPoint>("textAt");
        // clang-format off
        QTest::newRow("speed, glyph left") << QSize(100, 24) << QSize(16, 16) << QSize(30, 12) << false << true
                                           << QPoint(26, 4) << QPoint(46, 6);
        QTest::newRow("glyph button")      << QSize(100, 24) << QSize(16, 16) << QSize(30, 12) << false << false
                                           << QPoint(25, 4) << QPoint(45, 6);
        QTest::newRow("no caption")        << QSize(100, 24) << QSize(16, 16) << QSize(0, 0) << false << true
                                           << QPoint(43, 4) << QPoint(59, 12);
        QTest::newRow("glyph on top")      << QSize(60, 60) << QSize(16, 16) << QSize(30, 12) << true << true
                                           << QPoint(22, 15) << QPoint(15, 35);
        // clang-format on
    }
    void glyphLayout()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, glyph);
        QFETCH(QSize, text);
        QFETCH(bool, top);
        QFETCH(bool, speed);
        QFETCH(QPoint, glyphAt);
        QFETCH(QPoint, textAt);
        // A static layout helper, so this test needs no skin and loads none.
        const SkinGlyphLayout layout = SkinButtonPainter::glyphLayout(area, glyph, text, top, 4, speed);
        QCOMPARE(layout.glyph.topLeft(), glyphAt);
        QCOMPARE(layout.text.topLeft(), textAt);
    }

    // Inside a tool bar only hover and focus (frame 4) and press (frame 2) draw a button frame;
    // normal, checked and disabled draw none.
    void toolBarButtons_data()
    {
        QTest::addColumn<Put>("how");
        QTest::addColumn<int>("frame");
        QTest::newRow("normal") << Put::Normal << 0;
        QTest::newRow("hover") << Put::Hover << 4;
        QTest::newRow("pressed") << Put::Pressed << 2;
        QTest::newRow("focused") << Put::Focused << 4;
        QTest::newRow("checked") << Put::Checked << 0;
        QTest::newRow("disabled") << Put::Disabled << 0;
    }
    // The tool bar and its buttons are both classed as Toolbar. Setting xoToolbarButton afterwards
    // must stop any button frame from being drawn.
    void toolBarButtons()
    {
        QFETCH(Put, how);
        QFETCH(int, frame);
        QVERIFY(load(4));
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("tableau")));
        QToolBar *bar = window.addToolBar(QStringLiteral("Outils"));
        QAction *action = bar->addAction(QStringLiteral("Gras"));
        bar->addAction(QStringLiteral("Italique"));
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
        if (how == Put::Focused)
            button->setFocusPolicy(Qt::TabFocus);
        window.resize(300, 150);
        QCursor::setPos(QPoint(1200, 1000));
        window.show();
        QVERIFY(Await::exposed(&window));
        window.activateWindow();
        QVERIFY(Await::active(&window));
        QCOMPARE(SkinStyle::current()->state(button)->kind, SkinKind::Toolbar);
        QCOMPARE(SkinStyle::current()->state(bar)->kind, SkinKind::Toolbar);
        // The action is made checkable so that put's setChecked reaches the button.
        if (how == Put::Checked)
            action->setCheckable(true);
        put(button, how);
        const QImage image = shot(*button);
        // The frame is inset by one pixel.
        const QRgb probe = image.pixel(2, button->height() / 2) & 0xFFFFFF;
        if (frame)
            QCOMPARE(probe, codedColour(Coded::Button, frame));
        else
            QVERIFY((probe & 0xFFFF00) != (codedColour(Coded::Button, 1) & 0xFFFF00));
        // The outermost column must never show a frame colour, whatever the state.
        QVERIFY((image.pixel(0, button->height() / 2) & 0xFFFF00) != (codedColour(Coded::Button, 1) & 0xFFFF00));
        if (how == Put::Pressed)
            QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());

        // No tool button is skinned with the option that says so.
        m_data->setOptions(m_data->Options() | skinOption(xoToolbarButton));
        // With no expected frame, frame 1 is checked for instead.
        QVERIFY(!hasColour(shot(*button), codedColour(Coded::Button, frame ? frame : 1)));
    }

    void toolBarBackground_data()
    {
        QTest::addColumn<bool>("ownBackground");
        QTest::newRow("option set") << true;
        QTest::newRow("option clear") << false;
    }
    // With xoToolbarBK cleared, the bar's right column must run from the top row to the bottom row
    // of the skin's tool-bar image. With it set, at least one end must differ. The coded skin must
    // also carry xoPreview.
    void toolBarBackground()
    {
        QFETCH(bool, ownBackground);
        QVERIFY(load(4));
        if (!ownBackground)
            m_data->setOptions(m_data->Options() & ~skinOption(xoToolbarBK));
        QVERIFY(m_data->Options() & skinOption(xoPreview));
        QMainWindow window;
        window.setCentralWidget(new QLabel(QStringLiteral("tableau")));
        QToolBar *bar = window.addToolBar(QStringLiteral("Outils"));
        bar->addAction(QStringLiteral("Gras"));
        window.resize(300, 150);
        QCursor::setPos(QPoint(1200, 1000));
        window.show();
        QVERIFY(Await::exposed(&window));
        // The skin's whole tool-bar image stretched over the bar.
        const QImage &gradient = m_data->content().Toolbar->Bitmap;
        const QImage image = shot(*bar);
        const QRgb top = gradient.pixel(gradient.width() / 2, 0) & 0xFFFFFF;
        const QRgb bottom = gradient.pixel(gradient.width() / 2, gradient.height() - 1) & 0xFFFFFF;
        // If the image's ends were the same colour, the two branches below could not be told
        // apart.
        QVERIFY(top != bottom);
        const QPoint right(bar->width() - 2, 0);
        if (ownBackground) {
            QVERIFY((image.pixel(right) & 0xFFFFFF) != top ||
                    (image.pixel(right.x(), bar->height() - 1) & 0xFFFFFF) != bottom);
        } else {
            QCOMPARE(image.pixel(right) & 0xFFFFFF, top);
            QCOMPARE(image.pixel(right.x(), bar->height() - 1) & 0xFFFFFF, bottom);
        }
    }
};

PM_TEST_MAIN(TestSkinButtons)
#include "tst_skinbuttons.moc"
