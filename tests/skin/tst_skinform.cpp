/*
 * Drives the skinning of top-level windows through the shared TSkinManage singleton. init loads a
 * fresh TSkinData from codedSkin, makes it current, switches the skin on and waits for
 * OnSkinChanged. cleanup deletes it, runs deferred deletions and requires that no form is left, so
 * no test leaks frames into the next. Tests show and activate real windows, then compare geometry,
 * flags, palettes and grabbed pixels against the coded skin's constants. They also drive
 * TSkinFrame with mouse and keys, and switch the skin off to check that everything is given back.
 */
#include "codedskin.h"
#include "testenv.h"

#include "skin/skindata.h"
#include "skin/skinform.h"
#include "skin/skinmanager.h"
#include "skin/skinstyle.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

QRgb pixel(QWidget &w, int x, int y)
{
    // Grabs the whole widget on each call, frame included, and drops alpha.
    return w.grab().toImage().pixel(x, y) & 0xFFFFFF;
}

QPoint buttonCentre(int fromRight, int width)
{
    // Buttons are placed by their distance from the right edge, so the centre is width - fromRight
    // plus half a button across, and ButtonY plus half a button down.
    return QPoint(width - fromRight + ButtonSize / 2, ButtonY + ButtonSize / 2);
}

// A window with a layout, and one placed by hand.
struct LaidOut : QWidget
{
    QLabel *label;
    // The layout lets tests see whether the frame's margins push the label inside the borders; 300
    // x 200 is the size before skinning.
    LaidOut()
    {
        auto *layout = new QVBoxLayout(this);
        label = new QLabel(QStringLiteral("contenu"), this);
        layout->addWidget(label);
        resize(300, 200);
        setWindowTitle(QStringLiteral("Fenêtre"));
    }
};

// Whether a caption shows anything but its border's active frame between two columns.
bool captionDrawnBetween(QWidget &w, int from, int to)
{
    // Scans caption rows 0..BorderT - 1 and returns at the first pixel unlike borderColour(2, 1),
    // the active caption colour, so any caption text shows up.
    const QImage img = w.grab().toImage();
    for (int y = 0; y < BorderT; ++y) {
        for (int x = from; x < to; ++x) {
            if ((img.pixel(x, y) & 0xFFFFFF) != borderColour(2, 1))
                return true;
        }
    }
    return false;
}

// The caption-button actions a window is told of.
struct ActionCatcher : QObject
{
    QList<int> actions;
    // Returns false so the event still reaches the window after being recorded.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == SkinEvents::CaptionAction)
            actions << static_cast<TSkinActionEvent *>(e)->action();
        return false;
    }
};

} // namespace

class TestSkinForm : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSkinData> m_data;
    // One instance serves every test, so its forms and pending actions carry over unless cleanup
    // clears them.
    TSkinManage *manager() { return TSkinManage::instance(); }

    // Action 1 switches the skin on and 2 switches it off. The data is made current first so the
    // action applies to this test's skin, and the change is awaited through OnSkinChanged.
    // nodiscard makes callers wrap the result in QVERIFY.
    [[nodiscard]] bool switchSkin(bool on)
    {
        QSignalSpy changed(m_data.get(), &TSkinData::OnSkinChanged);
        manager()->setCurrentSkinData(m_data.get());
        manager()->SetAction(on ? 1 : 2, 0);
        PM_VERIFY(changed.wait(Await::bound));
        return true;
    }

    TSkinForm *formOf(QWidget *w) { return manager()->FindForm(w); }

    // Waits for exposure and activation and then, unless the form already reports lifeState 1, for
    // its skinned signal, so callers see the finished frame in its active colours.
    [[nodiscard]] bool showActive(QWidget &w)
    {
        w.show();
        PM_VERIFY(Await::exposed(&w));
        w.activateWindow();
        PM_VERIFY(Await::active(&w));
        TSkinForm *form = formOf(&w);
        if (form && form->lifeState() != 1) {
            QSignalSpy finished(form, &TSkinForm::skinned);
            PM_VERIFY(finished.wait(Await::bound));
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run; every test reuses it.
        TSkinManage::InstallHook();
        manager()->setActive(true);
    }

    void init()
    {
        m_data = std::make_unique<TSkinData>();
        QVERIFY(m_data->setSkinStream(codedSkin()));
        m_data->Loaded();
        // Each test starts with the skin on.
        QVERIFY(switchSkin(true));
    }

    void cleanup()
    {
        m_data.reset();
        // Deletions posted with deleteLater run here, before the form list is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(manager()->forms().isEmpty());
    }

    // Dialogs, plain windows and tool windows are skinned; a skinTag of 99, popups, tool tips,
    // windows refused in OnFormSkin and TPreView without xoPreview are not.
    void whichWindowsAreSkinned_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("skinned");
        QTest::newRow("window") << "window" << true;
        QTest::newRow("dialog") << "dialog" << true;
        QTest::newRow("tool window") << "tool" << true;
        QTest::newRow("tag 99") << "tag99" << false;
        QTest::newRow("popup") << "popup" << false;
        QTest::newRow("tool tip") << "tooltip" << false;
        QTest::newRow("refused by OnFormSkin") << "refused" << false;
        QTest::newRow("preview without xoPreview") << "preview" << false;
    }
    void whichWindowsAreSkinned()
    {
        QFETCH(QString, kind);
        QFETCH(bool, skinned);
        std::unique_ptr<QWidget> w;
        if (kind == QLatin1String("dialog"))
            w = std::make_unique<QDialog>();
        else if (kind == QLatin1String("tool"))
            w = std::make_unique<QWidget>(nullptr, Qt::Tool);
        else if (kind == QLatin1String("popup"))
            w = std::make_unique<QWidget>(nullptr, Qt::Popup);
        else if (kind == QLatin1String("tooltip"))
            w = std::make_unique<QWidget>(nullptr, Qt::ToolTip);
        else
            w = std::make_unique<QWidget>();
        if (kind == QLatin1String("tag99"))
            w->setProperty("skinTag", 99);
        if (kind == QLatin1String("refused")) {
            connect(m_data.get(), &TSkinData::OnFormSkin, this,
                    [](QObject *, const QString &, bool &skin) { skin = false; });
        }
        if (kind == QLatin1String("preview")) {
            // The class name of a QDialog subclass made on the fly is not
            // ours to choose; the rule is asked directly.
            m_data->setOptions(0);
            // TPreView is refused with options 0 and accepted once xoPreview is set.
            QVERIFY(!manager()->ShouldSkin(w.get(), QStringLiteral("TPreView")));
            m_data->setOptions(skinOption(xoPreview));
            QVERIFY(manager()->ShouldSkin(w.get(), QStringLiteral("TPreView")));
            return;
        }
        w->resize(120, 80);
        w->show();
        QVERIFY(Await::exposed(w.get()));
        // AddForm below must refuse every row, including the windows that were never skinned.
        QCOMPARE(formOf(w.get()) != nullptr, skinned);
        // Never twice.
        QVERIFY(!manager()->AddForm(w.get()));
    }

    void componentOfOneFormSkinsItWhenLoaded_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active") << true;
        QTest::newRow("not active") << false;
    }
    void componentOfOneFormSkinsItWhenLoaded()
    {
        QFETCH(bool, active);
        // The global skin is switched off first, so only the form's own component can skin it.
        QVERIFY(switchSkin(false));
        QVERIFY(!manager()->isEnabled());
        QWidget form;
        form.resize(300, 200);
        auto *button = new QPushButton(QStringLiteral("OK"), &form);
        button->setGeometry(10, 10, 80, 24);
        // A child TSkinData that sfOnlyThisForm limits to its parent window.
        auto *own = new TSkinData(&form);
        QVERIFY(own->setSkinStream(codedSkin()));
        own->setSkinFormtype(sfOnlyThisForm);
        // Read from the form description: nothing is queued before Loaded.
        own->setActive(active);
        QCOMPARE(manager()->pendingAction(), 0);
        // Loaded enables and activates the manager itself; the window is skinned only when the
        // component was set active, and then with this component's data.
        own->Loaded();
        QVERIFY(manager()->isEnabled());
        QVERIFY(manager()->isActive());
        TSkinForm *skinned = formOf(&form);
        QCOMPARE(skinned != nullptr, active);
        if (skinned)
            QCOMPARE(skinned->skinData(), own);
        QCOMPARE(manager()->pendingAction(), 0);
        // Finishing the window attaches its controls: a push button wears
        // the skin of the window's own component.
        const auto ownStyle = [&] {
            const auto *style = qobject_cast<const SkinStyle *>(button->style());
            return style && style->skinData() == own ? style : nullptr;
        };
        if (active) {
            PM_TRY_VERIFY(ownStyle());
            QVERIFY(ownStyle()->state(button));
            QCOMPARE(ownStyle()->state(button)->kind, SkinKind::Button);
            const QImage image = button->grab().toImage();
            // The button's left edge at mid-height must show the skin's Button colour.
            QCOMPARE(image.pixel(1, button->height() / 2) & 0xFFFFFF, codedColour(Coded::Button, 1));
            // A control added later wears it too, once polished.
            auto *later = new QPushButton(QStringLiteral("Plus tard"), &form);
            later->ensurePolished();
            QCOMPARE(later->style(), button->style());
        } else {
            // Posted events are run so that a style attached late would show before the check that
            // none was attached.
            QCoreApplication::sendPostedEvents();
            QVERIFY(!ownStyle());
        }
        // Deleting the component unskins the window and gives the button back the application
        // style, with no WA_SetStyle left behind.
        delete own;
        QVERIFY(!formOf(&form));
        // Unskinned, the button has the application's style back.
        QCOMPARE(button->style(), QApplication::style());
        QVERIFY(!button->testAttribute(Qt::WA_SetStyle));
    }

    void laidOutWindowGetsFrameAndGivesItBack()
    {
        LaidOut w;
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(showActive(w));
        TSkinForm *form = formOf(&w);
        QVERIFY(form);
        // The frame margins are the coded skin's borders; the window turns frameless, carries them
        // as contents margins and grows by them.
        QCOMPARE(form->frameMargins(), QMargins(BorderL, BorderT, BorderR, BorderB));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(w.contentsMargins(), QMargins(BorderL, BorderT, BorderR, BorderB));
        QCOMPARE(w.size(), QSize(300 + BorderL + BorderR, 200 + BorderT + BorderB));
        // The content sits inside the borders.
        QVERIFY(w.contentsRect().contains(w.label->geometry()));
        // The skin also sets the window's background colour in its palette.
        QCOMPARE(w.palette().color(QPalette::Window), QColor(10, 20, 30));

        // Switching off restores flags, margins and size, leaves no palette marked as set and no
        // TSkinFrame, and keeps the window shown.
        QVERIFY(switchSkin(false));
        QCOMPARE(w.windowFlags(), flags);
        QCOMPARE(w.contentsMargins(), QMargins());
        QCOMPARE(w.size(), QSize(300, 200));
        QVERIFY(!w.testAttribute(Qt::WA_SetPalette));
        QVERIFY(w.isVisible());
        QVERIFY(!w.findChild<TSkinFrame *>());
        QVERIFY(!formOf(&w));
    }

    void windowWithItsOwnColoursKeepsThem()
    {
        LaidOut w;
        QPalette yellow = w.palette();
        yellow.setColor(QPalette::Window, Qt::yellow);
        w.setPalette(yellow);
        QVERIFY(showActive(w));
        QVERIFY(formOf(&w));
        // A palette the window set itself survives skinning and unskinning, WA_SetPalette
        // included.
        QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::yellow));
        QVERIFY(switchSkin(false));
        QVERIFY(w.testAttribute(Qt::WA_SetPalette));
        QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::yellow));
    }

    void placedWindowMovesItsChildrenAndLimits()
    {
        QDialog w;
        w.setFixedSize(400, 120);
        auto *button = new QPushButton(QStringLiteral("OK"), &w);
        button->setGeometry(10, 10, 80, 24);
        QVERIFY(showActive(w));
        // Without a layout, children are moved by the left and top borders; a fixed size grows by
        // the borders, and minimum and maximum grow with it.
        QCOMPARE(button->pos(), QPoint(10 + BorderL, 10 + BorderT));
        const QSize skinned(400 + BorderL + BorderR, 120 + BorderT + BorderB);
        QCOMPARE(w.size(), skinned);
        QCOMPARE(w.minimumSize(), skinned);
        QCOMPARE(w.maximumSize(), skinned);
        QVERIFY(switchSkin(false));
        QCOMPARE(button->pos(), QPoint(10, 10));
        QCOMPARE(w.size(), QSize(400, 120));
        QCOMPARE(w.minimumSize(), QSize(400, 120));
        QCOMPARE(w.maximumSize(), QSize(400, 120));
    }

    void narrowDialogIsWidenedForItsCaption()
    {
        QDialog w;
        w.setWindowTitle(QStringLiteral("Un titre de boîte de dialogue bien plus long que la boîte elle-même"));
        w.setFixedSize(100, 60);
        auto *button = new QPushButton(QStringLiteral("OK"), &w);
        button->setGeometry(10, 10, 60, 24);
        QVERIFY(showActive(w));
        // A caption wider than the dialog widens it; extra is that widening, and children are
        // shifted by half of it to stay centred.
        const int extra = w.width() - (100 + BorderL + BorderR);
        QVERIFY(extra > 0);
        QCOMPARE(button->pos(), QPoint(10 + BorderL + extra / 2, 10 + BorderT));
        QVERIFY(switchSkin(false));
        QCOMPARE(w.size(), QSize(100, 60));
        QCOMPARE(button->pos(), QPoint(10, 10));
    }

    void skinNumbersAreKeptWithinBounds_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        // Each of the twelve keys takes both int extremes and 100000000, giving 36 rows.
        const QList<QByteArray> keys[] = {
            {"Personality", "TextShift"},     {"Personality", "TextShiftVert"}, {"Personality", "TextRightClip"},
            {"Personality", "TXTBackleft"},   {"Personality", "TXTBackRight"},  {"Personality", "TopTopHeight"},
            {"Personality", "LeftBotHeight"}, {"Personality", "TopFrame"},      {"BUTTON.CLOSE", "Xcoord"},
            {"BUTTON.CLOSE", "Ycoord"},       {"BUTTON.CLOSE", "frame"},        {"MenuItem", "LeftWidth"},
        };
        for (const QList<QByteArray> &k : keys) {
            for (const QByteArray &value :
                 {QByteArray("2147483647"), QByteArray("-2147483648"), QByteArray("100000000")}) {
                QTest::addRow("%s %s=%s", k[0].constData(), k[1].constData(), value.constData())
                    << k[0] << k[1] << value;
            }
        }
    }
    void skinNumbersAreKeptWithinBounds()
    {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        // setIniKey writes the extreme value into the coded skin's text before it is loaded.
        QVERIFY(m_data->setSkinStream(
            codedSkin(4, 0, WithEverything, [&](QByteArray &ini) { setIniKey(ini, section, key, value); })));
        QDialog w;
        w.setWindowTitle(QStringLiteral("Une boîte de dialogue"));
        w.setFixedSize(200, 100);
        QVERIFY(showActive(w));
        // Whatever the numbers, the dialog must fit the available screen, and its frame, caption
        // and a menu must still paint.
        const QRect screen = w.screen()->availableGeometry();
        QVERIFY2(w.width() <= screen.width(), qPrintable(QString::number(w.width())));
        QVERIFY2(w.height() <= screen.height(), qPrintable(QString::number(w.height())));
        // The frame, its caption and a menu are drawn from these numbers.
        QVERIFY(!w.grab().isNull());
        QMenu menu;
        menu.addAction(QStringLiteral("Ouvrir"));
        menu.addAction(QStringLiteral("Fermer"));
        QVERIFY(menu.sizeHint().width() > 0);
        QVERIFY(!menu.grab().isNull());
    }

    void captionlessWindowKeepsItsSize()
    {
        QWidget w(nullptr, Qt::FramelessWindowHint);
        w.resize(150, 90);
        QVERIFY(showActive(w));
        TSkinForm *form = formOf(&w);
        QVERIFY(form);
        // A window that asked for no frame gets a NoCaption form: it is registered, but its frame
        // is not skinned and its size and margins stay.
        QCOMPARE(form->borderKind(), TSkinForm::NoCaption);
        QVERIFY(!form->frameSkinned());
        QCOMPARE(w.size(), QSize(150, 90));
        QCOMPARE(w.contentsMargins(), QMargins());
    }

    void withoutMainMenuOnlyControlsAreSkinned()
    {
        // Dropping xcMainMenu from the skinned controls leaves the window registered but not
        // frameless and not resized.
        m_data->setSkinControls(m_data->SkinControls() & ~skinControl(xcMainMenu));
        LaidOut w;
        QVERIFY(showActive(w));
        QVERIFY(formOf(&w));
        QVERIFY(!(w.windowFlags() & Qt::FramelessWindowHint));
        QCOMPARE(w.size(), QSize(300, 200));
    }

    void framePixelsFollowActivation()
    {
        LaidOut w;
        QVERIFY(showActive(w));
        const int W = w.width(), H = w.height();
        // As the sampled points show, borderColour takes the side (left 0, right 1, caption 2,
        // bottom 3) and the state, 1 while active.
        QCOMPARE(pixel(w, 1, H / 2), borderColour(0, 1));
        QCOMPARE(pixel(w, W - 2, H / 2), borderColour(1, 1));
        QCOMPARE(pixel(w, W / 2, H - 2), borderColour(3, 1));
        // The caption between the text and the buttons.
        QCOMPARE(pixel(w, W - MinX - 6, BorderT - 2), borderColour(2, 1));

        QWidget other;
        other.resize(50, 50);
        QVERIFY(showActive(other));
        // Once another window takes activation, every side must switch to state 2.
        PM_TRY_VERIFY(!w.isActiveWindow());
        PM_TRY_COMPARE(pixel(w, 1, H / 2), borderColour(0, 2));
        QCOMPARE(pixel(w, W - 2, H / 2), borderColour(1, 2));
        QCOMPARE(pixel(w, W / 2, H - 2), borderColour(3, 2));
        QCOMPARE(pixel(w, W - MinX - 6, BorderT - 2), borderColour(2, 2));
    }

    void captionButtonsShowTheirState()
    {
        LaidOut w;
        QVERIFY(showActive(w));
        TSkinFrame *frame = w.findChild<TSkinFrame *>();
        QVERIFY(frame);
        const QPoint close = buttonCentre(CloseX, w.width());
        // For the close button, buttonColour(0, state) is 1 at rest, 3 when hovered and 2 when
        // pressed.
        QCOMPARE(pixel(w, close.x(), close.y()), buttonColour(0, 1));
        QTest::mouseMove(frame, close);
        PM_TRY_COMPARE(pixel(w, close.x(), close.y()), buttonColour(0, 3));
        QTest::mousePress(frame, Qt::LeftButton, {}, close);
        QCOMPARE(pixel(w, close.x(), close.y()), buttonColour(0, 2));
        // Released elsewhere: nothing happens.
        QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(w.width() / 2, 5));
        // The release away from the button is processed before checking that the window stayed
        // open and the button went back to rest.
        QCoreApplication::processEvents();
        QVERIFY(w.isVisible());
        QCOMPARE(pixel(w, close.x(), close.y()), buttonColour(0, 1));
    }

    void captionButtonsAct()
    {
        LaidOut w;
        QVERIFY(showActive(w));
        TSkinFrame *frame = w.findChild<TSkinFrame *>();
        // The maximise button toggles; after minimising, the window is restored and activated
        // again before its close button is clicked.
        QTest::mouseClick(frame, Qt::LeftButton, {}, buttonCentre(MaxX, w.width()));
        PM_TRY_VERIFY(w.isMaximized());
        QTest::mouseClick(frame, Qt::LeftButton, {}, buttonCentre(MaxX, w.width()));
        PM_TRY_VERIFY(!w.isMaximized());
        QTest::mouseClick(frame, Qt::LeftButton, {}, buttonCentre(MinX, w.width()));
        PM_TRY_VERIFY(w.isMinimized());
        w.showNormal();
        QVERIFY(showActive(w));
        QTest::mouseClick(frame, Qt::LeftButton, {}, buttonCentre(CloseX, w.width()));
        PM_TRY_VERIFY(!w.isVisible());
    }

    void captionButtonOfItsOwnTellsTheWindow_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("told");
        QTest::newRow("50") << 50 << true;
        QTest::newRow("5") << 5 << true;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("-1") << -1 << true;
        QTest::newRow("MDI close") << 9 << false;
        QTest::newRow("MDI close, second code") << 62 << false;
    }
    void captionButtonOfItsOwnTellsTheWindow()
    {
        QFETCH(int, action);
        QFETCH(bool, told);
        constexpr int OwnX = 100;
        // Adds a button with the row's Action code at OwnX from the right and at ButtonY, using
        // the close image.
        QVERIFY(m_data->setSkinStream(codedSkin(4, 0, WithEverything, [&](QByteArray &ini) {
            ini += QStringLiteral("[BUTTON.OWN]\r\nAction=%1\r\nAlign=1\r\nXcoord=%2\r\nYcoord=%3\r\n"
                                  "Visibility=0\r\nVisibility1=0\r\nframe=4\r\nButtonImage=close.bmp\r\n")
                       .arg(action)
                       .arg(OwnX)
                       .arg(ButtonY)
                       .toLatin1();
        })));
        LaidOut w;
        ActionCatcher catcher;
        w.installEventFilter(&catcher);
        QVERIFY(showActive(w));
        TSkinFrame *frame = w.findChild<TSkinFrame *>();
        QTest::mouseClick(frame, Qt::LeftButton, {}, buttonCentre(OwnX, w.width()));
        // Posted events are run so that a posted CaptionAction reaches the catcher. Every code
        // except 9 and 62 must be passed to the window once; those two are not, and no code may
        // close it.
        QCoreApplication::sendPostedEvents();
        if (told)
            PM_TRY_COMPARE(catcher.actions, QList<int>{action});
        else
            QVERIFY(catcher.actions.isEmpty());
        QVERIFY(w.isVisible());
    }

    void captionTextEndsBeforeTheButtons_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("dialog: 5 pixels left of its buttons") << true;
        QTest::newRow("window: at TextRightClip") << false;
    }
    void captionTextEndsBeforeTheButtons()
    {
        QFETCH(bool, dialog);
        std::unique_ptr<QWidget> w;
        if (dialog)
            w = std::make_unique<QDialog>();
        else
            w = std::make_unique<QWidget>();
        w->resize(300, 100);
        w->setWindowTitle(QStringLiteral("Un titre bien plus long que la barre de titre de cette fenêtre, "
                                         "qui ne peut pas se montrer en entier"));
        QVERIFY(showActive(*w));
        const int W = w->width();
        // The title is too long for either caption, so the checks find where it is cut: a dialog
        // draws it past W - 69, a window does not.
        if (dialog) {
            // Its close button alone, at CloseX from the right.
            QVERIFY(captionDrawnBetween(*w, W - 69, W - CloseX - 10));
            QVERIFY(!captionDrawnBetween(*w, W - CloseX - 5, W - CloseX));
        } else {
            // TextRightClip is 70; the buttons begin at MinX.
            QVERIFY(!captionDrawnBetween(*w, W - 69, W - MinX));
        }
    }

    void rightToLeftCaptionIsMirrored()
    {
        LaidOut w;
        w.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(showActive(w));
        const int W = w.width();
        const int textWidth = QFontMetrics(m_data->captionFont()).horizontalAdvance(w.windowTitle());
        // TextShift (24) left of the buttons at the right, which begin at MinX, then 10 pixels right.
        const int right = W - MinX - 24 + 10;
        // Mirrored, the text ends at right and starts textWidth before it; the caption must stay
        // plain from x 18 to 2 pixels short of the text, and from 2 pixels past it up to the
        // buttons.
        QVERIFY(captionDrawnBetween(w, right - textWidth, right));
        QVERIFY(!captionDrawnBetween(w, 18, right - textWidth - 2));
        QVERIFY(!captionDrawnBetween(w, right + 2, W - MinX - 1));
    }

    void fixedDialogHasNoSizeButtons()
    {
        QDialog w;
        w.setFixedSize(200, 100);
        QVERIFY(showActive(w));
        TSkinForm *form = formOf(&w);
        int visible = 0;
        // A fixed-size dialog keeps one visible caption button, with Action 0.
        for (const TWinSysButton &b : form->buttons()) {
            if (b.visible) {
                ++visible;
                QCOMPARE(b.data->Action, 0);
            }
        }
        QCOMPARE(visible, 1);
    }

    void captionDragsTheWindowUnlessMaximised()
    {
        LaidOut w;
        QVERIFY(showActive(w));
        TSkinFrame *frame = w.findChild<TSkinFrame *>();
        const QPoint before = w.pos();
        // The grip is the middle of the caption. A drag moves the window by the mouse delta; once
        // maximised, the window fills the available screen and the same drag leaves it in place.
        const QPoint grip(w.width() / 2, BorderT / 2);
        QTest::mousePress(frame, Qt::LeftButton, {}, grip);
        QTest::mouseMove(frame, grip + QPoint(30, 20));
        QTest::mouseRelease(frame, Qt::LeftButton, {}, grip + QPoint(30, 20));
        PM_TRY_COMPARE(w.pos(), before + QPoint(30, 20));

        w.showMaximized();
        PM_TRY_COMPARE(w.geometry(), w.screen()->availableGeometry());
        const QPoint at = w.pos();
        QTest::mousePress(frame, Qt::LeftButton, {}, grip);
        QTest::mouseMove(frame, grip + QPoint(30, 20));
        QTest::mouseRelease(frame, Qt::LeftButton, {}, grip + QPoint(30, 20));
        QCoreApplication::processEvents();
        QCOMPARE(w.pos(), at);
    }

    void bordersSizeTheWindow()
    {
        LaidOut w;
        QVERIFY(showActive(w));
        TSkinFrame *frame = w.findChild<TSkinFrame *>();
        const QSize before = w.size();
        // Starting two pixels inside the right border, a 40-pixel drag widens the window by 40 and
        // keeps its height.
        const QPoint grip(w.width() - 2, w.height() / 2);
        QTest::mousePress(frame, Qt::LeftButton, {}, grip);
        QTest::mouseMove(frame, grip + QPoint(40, 0));
        QTest::mouseRelease(frame, Qt::LeftButton, {}, grip + QPoint(40, 0));
        PM_TRY_COMPARE(w.size(), before + QSize(40, 0));
    }

    // The menu always lists the same six entries in that order; normal disables Restaurer, and
    // maximised disables Déplacer, Taille and Agrandir.
    void systemMenu_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QStringList>("enabled");
        QTest::newRow("normal") << false
                                << QStringList{QStringLiteral("&Déplacer"), QStringLiteral("&Taille"),
                                               QStringLiteral("Réd&uire"), QStringLiteral("Agrandi&r"),
                                               QStringLiteral("&Fermer\tAlt+F4")};
        QTest::newRow("maximised") << true
                                   << QStringList{QStringLiteral("&Restaurer"), QStringLiteral("Réd&uire"),
                                                  QStringLiteral("&Fermer\tAlt+F4")};
    }
    void systemMenu()
    {
        QFETCH(bool, maximised);
        QFETCH(QStringList, enabled);
        LaidOut w;
        QVERIFY(showActive(w));
        if (maximised) {
            w.showMaximized();
            PM_TRY_VERIFY(w.isMaximized());
        }
        TSkinFrame *frame = w.findChild<TSkinFrame *>();
        // A right click on the caption opens the system menu.
        QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(w.width() / 2, BorderT / 2));
        TSkinForm *form = formOf(&w);
        PM_TRY_VERIFY(form->systemMenu() && form->systemMenu()->isVisible());
        QStringList texts, on;
        for (QAction *a : form->systemMenu()->actions()) {
            if (a->isSeparator())
                continue;
            texts << a->text();
            if (a->isEnabled())
                on << a->text();
        }
        QCOMPARE(texts, (QStringList{QStringLiteral("&Restaurer"), QStringLiteral("&Déplacer"),
                                     QStringLiteral("&Taille"), QStringLiteral("Réd&uire"), QStringLiteral("Agrandi&r"),
                                     QStringLiteral("&Fermer\tAlt+F4")}));
        QCOMPARE(on, enabled);
        form->systemMenu()->close();
    }

    void systemMenuFromTheKeyboardActs()
    {
        LaidOut w;
        QVERIFY(showActive(w));
        // Alt+Space opens the menu from the keyboard; Agrandir is made current and Return triggers
        // it.
        QTest::keyClick(&w, Qt::Key_Space, Qt::AltModifier);
        TSkinForm *form = formOf(&w);
        PM_TRY_VERIFY(form->systemMenu() && form->systemMenu()->isVisible());
        QMenu *menu = form->systemMenu();
        // Down to "Agrandir" and Enter.
        for (QAction *a : menu->actions()) {
            if (a->text() == QStringLiteral("Agrandi&r"))
                menu->setActiveAction(a);
        }
        QTest::keyClick(menu, Qt::Key_Return);
        PM_TRY_VERIFY(w.isMaximized());
    }

    void dialogRunningKeepsItsFrameUntilItCloses()
    {
        QDialog dialog;
        dialog.resize(200, 100);
        bool framelessWhileRunning = false;
        bool offDone = false;
        // exec runs a nested event loop, and this timer fires inside it. A failing QVERIFY here
        // only leaves the lambda, so offDone stays false and the outer checks fail instead.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(formOf(&dialog));
            QVERIFY(switchSkin(false));
            offDone = true;
            // Switched off while exec runs, the dialog keeps its frameless flag and its frame.
            framelessWhileRunning =
                dialog.windowFlags().testFlag(Qt::FramelessWindowHint) && dialog.findChild<TSkinFrame *>() != nullptr;
            dialog.reject();
        });
        dialog.exec();
        QVERIFY(offDone);
        QVERIFY(framelessWhileRunning);
        // The frame is given back only once exec returns and deferred deletions run; then flags,
        // frame and size are as before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(!dialog.findChild<TSkinFrame *>());
        QCOMPARE(dialog.size(), QSize(200, 100));
    }

    void switchingWithAMenuOpen()
    {
        LaidOut w;
        QVERIFY(showActive(w));
        QMenu menu(&w);
        menu.addAction(QStringLiteral("un"));
        // An open popup must survive the skin going off and on, and never gets a form of its own.
        menu.popup(w.mapToGlobal(QPoint(50, 50)));
        QVERIFY(Await::exposed(&menu));
        QVERIFY(switchSkin(false));
        QVERIFY(switchSkin(true));
        QVERIFY(formOf(&w));
        QVERIFY(!formOf(&menu));
        menu.close();
        QVERIFY(w.isVisible());
    }

    void destroyedWindowLeavesNothing()
    {
        auto *w = new LaidOut;
        QVERIFY(showActive(*w));
        // QPointer clears itself when the form is deleted, which happens in the deferred deletions
        // run below.
        QPointer<TSkinForm> form = formOf(w);
        QVERIFY(form);
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!form);
        // Purge must leave the form list empty once the window is gone.
        manager()->Purge();
        QVERIFY(manager()->forms().isEmpty());
        // Switching still works with the window gone.
        QVERIFY(switchSkin(false));
        QVERIFY(switchSkin(true));
    }

    void eventsAroundSkinningAWindow()
    {
        LaidOut w;
        QStringList seen;
        // Before fires on the untouched window and After on the frameless, grown one, each with
        // the class name.
        connect(m_data.get(), &TSkinData::OnBeforeSkinForm, this,
                [&](TSkinData *sender, QWidget *form, const QString &className) {
                    QCOMPARE(sender, m_data.get());
                    QCOMPARE(form, &w);
                    // Nothing changed yet.
                    QVERIFY(!form->windowFlags().testFlag(Qt::FramelessWindowHint));
                    QCOMPARE(form->size(), QSize(300, 200));
                    seen << QStringLiteral("before ") + className;
                });
        connect(m_data.get(), &TSkinData::OnAfterSkinForm, this,
                [&](TSkinData *sender, QWidget *form, const QString &className) {
                    QCOMPARE(sender, m_data.get());
                    QCOMPARE(form, &w);
                    QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
                    QCOMPARE(form->size(), QSize(300 + BorderL + BorderR, 200 + BorderT + BorderB));
                    seen << QStringLiteral("after ") + className;
                });
        QVERIFY(showActive(w));
        // LaidOut lacks Q_OBJECT, so its class name reads as QWidget.
        QCOMPARE(seen, QStringList({QStringLiteral("before QWidget"), QStringLiteral("after QWidget")}));
        // Switched off and on: once more each.
        QVERIFY(switchSkin(false));
        QVERIFY(switchSkin(true));
        // Switching off and on adds one Before and one After.
        PM_TRY_COMPARE(seen.size(), 4);
        QCOMPARE(seen.at(3), QStringLiteral("after QWidget"));
    }

    void replacingTheSkinWhileSkinned_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("skin file") << true;
        QTest::newRow("skin stream") << false;
    }
    void replacingTheSkinWhileSkinned()
    {
        QFETCH(bool, fromFile);
        LaidOut w;
        QDialog d;
        d.setFixedSize(180, 90);
        QVERIFY(showActive(w));
        d.show();
        QVERIFY(Await::exposed(&d));
        QVERIFY(Await::active(&d));
        w.activateWindow();
        QVERIFY(Await::active(&w));
        TSkinFrame *frame = w.findChild<TSkinFrame *>();
        QVERIFY(frame);
        const QPoint close = buttonCentre(CloseX, w.width());
        // Moving in from the middle of the caption puts the close button into its hovered state,
        // 3.
        QTest::mouseMove(frame, QPoint(w.width() / 2, BorderT / 2));
        QTest::mouseMove(frame, close);
        PM_TRY_COMPARE(pixel(w, close.x(), close.y()), buttonColour(0, 3));

        // The old skin's records are gone once the new one is taken: the
        // caption shows the new buttons at once, hovered one included.
        QSignalSpy changed(m_data.get(), &TSkinData::OnSkinChanged);
        if (fromFile) {
            const QString path = TestEnv::root() + QStringLiteral("/other.skn");
            QVERIFY(TestEnv::writeFile(path, codedSkin(4, 1)));
            QVERIFY(m_data->setSkinFile(path));
        } else {
            QVERIFY(m_data->setSkinStream(codedSkin(4, 1)));
        }
        // Right after the replacement, without waiting, both windows show the close button at rest
        // in the colours matching codedSkin(4, 1), and the palette takes its button face colour.
        // Moving one pixel brings the hover back.
        QCOMPARE(pixel(w, close.x(), close.y()), buttonColour(0, 1, 1));
        QCOMPARE(pixel(d, d.width() - CloseX + 2, ButtonY + 2), buttonColour(0, 1, 1));
        QCOMPARE(w.palette().color(QPalette::Window).rgb() & 0xFFFFFF, OtherButtonFaceColour);
        QTest::mouseMove(frame, close + QPoint(1, 0));
        PM_TRY_COMPARE(pixel(w, close.x(), close.y()), buttonColour(0, 3, 1));
        // From a file the change is announced later, so it is awaited before switching.
        if (fromFile)
            QVERIFY(changed.wait(Await::bound));

        QVERIFY(switchSkin(false));
        QVERIFY(switchSkin(true));
        QVERIFY(showActive(w));
        // After an off and on cycle the new skin is still in use; only red and blue are compared.
        QCOMPARE(pixel(w, close.x(), close.y()) & 0xFF00FF, buttonColour(0, 1, 1) & 0xFF00FF);
        QCOMPARE(w.palette().color(QPalette::Window).rgb() & 0xFFFFFF, OtherButtonFaceColour);
    }

    // A new skin is taken by every skinned window once: from a file, at once
    // and not again when the manager announces the change after its delay.
    void oneReloadPerSkinChange_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("skin file") << true;
        QTest::newRow("skin stream") << false;
    }
    void oneReloadPerSkinChange()
    {
        QFETCH(bool, fromFile);
        LaidOut w;
        QDialog d;
        d.setFixedSize(180, 90);
        QVERIFY(showActive(w));
        QVERIFY(showActive(d));
        QVERIFY(formOf(&w) && formOf(&d));
        QSignalSpy reloadedMain(formOf(&w), &TSkinForm::reloaded);
        QSignalSpy reloadedDialog(formOf(&d), &TSkinForm::reloaded);
        QSignalSpy changed(m_data.get(), &TSkinData::OnSkinChanged);
        if (fromFile) {
            const QString path = TestEnv::root() + QStringLiteral("/other.skn");
            QVERIFY(TestEnv::writeFile(path, codedSkin(4, 1)));
            QVERIFY(m_data->setSkinFile(path));
            // From a file the main window has reloaded once right after setSkinFile, while
            // SkinChanged is still pending; after the announcement each form has still reloaded
            // only once. A stream leaves nothing pending.
            QCOMPARE(reloadedMain.size(), 1);
            QCOMPARE(manager()->pendingAction(), int(TSkinManage::SkinChanged));
            QVERIFY(changed.wait(Await::bound));
        } else {
            QVERIFY(m_data->setSkinStream(codedSkin(4, 1)));
            QCOMPARE(manager()->pendingAction(), 0);
        }
        QCOMPARE(reloadedMain.size(), 1);
        QCOMPARE(reloadedDialog.size(), 1);
        QCOMPARE(pixel(d, d.width() - CloseX + 2, ButtonY + 2), buttonColour(0, 1, 1));
    }

    void hundredCyclesRestoreEverything()
    {
        LaidOut w;
        QDialog d;
        d.setFixedSize(180, 90);
        QVERIFY(showActive(w));
        d.show();
        QVERIFY(Await::exposed(&d));
        // The child count is taken while the window is skinned.
        const int children = w.children().size();
        // Every cycle must restore both unskinned sizes; afterwards the two windows are the only
        // forms and no extra children are left behind.
        for (int i = 0; i < 100; ++i) {
            QVERIFY(switchSkin(false));
            QCOMPARE(w.size(), QSize(300, 200));
            QCOMPARE(d.size(), QSize(180, 90));
            QVERIFY(switchSkin(true));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(manager()->forms().size(), 2);
        QCOMPARE(w.children().size(), children);
        QCOMPARE(w.size(), QSize(300 + BorderL + BorderR, 200 + BorderT + BorderB));
    }
};

PM_TEST_MAIN(TestSkinForm)
#include "tst_skinform.moc"
