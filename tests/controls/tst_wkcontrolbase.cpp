/*
 * Drives the kit's control base classes through Qt Test by logging, in order, every hook and
 * signal a control receives. Probe wraps either the windowed or the graphic base. WinProbe adds
 * the hooks only a windowed control has, and the Peek static_asserts check at compile time which
 * base exposes them. Each slot builds a shown Host window, clears a probe's log, then acts by
 * mouse moves, palette or font changes, focus moves, key clicks or child insertion, and compares
 * the log with the expected sequence. The later slots check panel painting and flat inheritance,
 * themed backgrounds, masked stretch blits, hot-track font following, text measuring and small
 * helpers.
 */
#include "testenv.h"

#include "controls/wkcontrolbase.h"
#include "controls/wkpanel.h"
#include "controls/wkutils.h"
#include "imageformats/wkgraphic.h"
#include "platform/colorvalue.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>

#include <cerrno>
#include <system_error>

namespace {

// Records the hooks a kit control receives; each override keeps the stock
// handling unless told to swallow mouse enter.
template <typename Base> class Probe : public Base
{
public:
    // Signals are logged into the same list as the virtual hooks, so a test can check where each
    // emission falls relative to the overrides around it.
    explicit Probe(QWidget *parent = nullptr) : Base(parent)
    {
        QObject::connect(this, &Base::OnMouseEnter, [this] { log << QStringLiteral("OnMouseEnter"); });
        QObject::connect(this, &Base::OnMouseLeave, [this] { log << QStringLiteral("OnMouseLeave"); });
        QObject::connect(this, &Base::OnParentColorChange, [this] { log << QStringLiteral("OnParentColorChange"); });
    }
    // Hooks and signals in the order they fired; tests clear it just before the action under test.
    QStringList log;
    bool swallowMouseEnter = false;
    int claimBelowX = -1; // HitTest claims only points left of this
    // Colour left in the HintInfo after the base HintShow has filled it, i.e. the colour the base
    // chose for the tooltip.
    QColor hintShown;

    using Base::HitTest;

protected:
    // Logs MouseOver before the base runs, so the logged value is the flag as it was on arrival.
    // When swallowMouseEnter is set the base never runs: the flag stays clear and OnMouseEnter is
    // not emitted.
    void MouseEnter(QWidget *control) override
    {
        log << QStringLiteral("MouseEnter over=%1").arg(this->MouseOver());
        if (!swallowMouseEnter)
            Base::MouseEnter(control);
    }
    // Logs after the base, so the value is what the base left behind; the tests expect 0 here.
    void MouseLeave(QWidget *control) override
    {
        Base::MouseLeave(control);
        log << QStringLiteral("MouseLeave over=%1").arg(this->MouseOver());
    }
    // The tests expect this entry after MouseEnter and OnMouseEnter with the flag already set, so
    // the kit's hook runs before this override is reached.
    void enterEvent(QEnterEvent *event) override
    {
        log << QStringLiteral("enterEvent over=%1").arg(this->MouseOver());
        Base::enterEvent(event);
    }
    // On leaving, the order is reversed: this entry comes first, already with MouseOver false, and
    // OnMouseLeave and MouseLeave follow.
    void leaveEvent(QEvent *event) override
    {
        log << QStringLiteral("leaveEvent over=%1").arg(this->MouseOver());
        Base::leaveEvent(event);
    }
    // Logged before the base so the tests can see what the base then does: ColorChanged only when
    // the control follows its parent's colour, then OnParentColorChange.
    void ParentColorChanged() override
    {
        log << QStringLiteral("ParentColorChanged");
        Base::ParentColorChanged();
    }
    void ParentFontChanged() override
    {
        log << QStringLiteral("ParentFontChanged");
        Base::ParentFontChanged();
    }
    void ColorChanged() override
    {
        log << QStringLiteral("ColorChanged");
        Base::ColorChanged();
    }
    // With claimBelowX negative the base decides. Otherwise only local x below it is claimed: with
    // 20, a point at x 5 is claimed and one at x 30 is not.
    bool HitTest(int x, int y) override { return claimBelowX < 0 ? Base::HitTest(x, y) : x < claimBelowX; }
    bool HintShow(Wk::HintInfo &info) override
    {
        const bool shown = Base::HintShow(info);
        hintShown = info.color;
        return shown;
    }
};

// Windowed probe with the hooks the graphic base lacks, plus a switch for wanting Tab and a record
// of the keys that reach it.
class WinProbe : public Probe<TWkExWinControl>
{
public:
    using Probe::Probe;
    // When set, DoGetDlgCode adds WantTab, so Tab is delivered as a key press instead of moving
    // focus.
    bool wantTab = false;
    QStringList keys;
    // Last control passed to ControlsListChanged, kept as a bare pointer for identity checks; it
    // may point to a deleted widget.
    QWidget *listControl = nullptr;

protected:
    void ShowingChanged() override
    {
        log << QStringLiteral("ShowingChanged");
        Probe::ShowingChanged();
    }
    void CursorChanged() override
    {
        log << QStringLiteral("CursorChanged");
        Probe::CursorChanged();
    }
    void ControlsListChanged(QWidget *control, bool inserting) override
    {
        // The logged flag is 1 for insertion and 0 for removal.
        log << QStringLiteral("ControlsListChanged %1").arg(inserting);
        listControl = control;
        Probe::ControlsListChanged(control, inserting);
    }
    // Logs the size at the moment of the call, so the tests can check the hook sees the new
    // bounds.
    void DoBoundsChanged() override
    {
        log << QStringLiteral("DoBoundsChanged %1x%2").arg(width()).arg(height());
        Probe::DoBoundsChanged();
    }
    void DoSetFocus(QWidget *previous) override
    {
        // The other widget's objectName is logged, or an empty string when there is none.
        log << QStringLiteral("DoSetFocus from %1").arg(previous ? previous->objectName() : QString());
        Probe::DoSetFocus(previous);
    }
    void DoKillFocus(QWidget *next) override
    {
        log << QStringLiteral("DoKillFocus to %1").arg(next ? next->objectName() : QString());
        Probe::DoKillFocus(next);
    }
    // Only adds WantTab and leaves the codes as passed otherwise.
    void DoGetDlgCode(WkDlgCodes &codes) override
    {
        if (wantTab)
            codes |= WkDlgCode::WantTab;
    }
    // Records each key by its sequence name and handles nothing else, so keys holds exactly what
    // reached the control.
    void keyPressEvent(QKeyEvent *event) override { keys << QKeySequence(event->key()).toString(); }
};

using GraphicProbe = Probe<TWkExGraphicControl>;

// The window-less base has no hooks of a window of its own.
template <typename Base> struct Peek : Base
{
    // Each check is a requires-expression that holds only when the name resolves through Peek; as
    // a derived struct, Peek can see protected members of Base.
    static constexpr bool showing()
    {
        return requires
        {
            &Peek::ShowingChanged;
        };
    }
    static constexpr bool cursor()
    {
        return requires
        {
            &Peek::CursorChanged;
        };
    }
    static constexpr bool children()
    {
        return requires
        {
            &Peek::ControlsListChanged;
        };
    }
};
// The graphic base must expose none of the three hooks, and the windowed base must expose all
// three.
static_assert(!Peek<TWkExGraphicControl>::showing() && !Peek<TWkExGraphicControl>::cursor() &&
              !Peek<TWkExGraphicControl>::children());
static_assert(Peek<TWkExWinControl>::showing() && Peek<TWkExWinControl>::cursor() && Peek<TWkExWinControl>::children());

// Converts the grab to RGB32 so the pixel comparisons do not depend on the grab's format or alpha.
QImage grabbed(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A host window with a known background, shown and exposed.
struct Host
{
    QWidget window;
    // The background is set as the palette's Window colour, and autoFillBackground makes the
    // window paint it, which the colour tests rely on.
    explicit Host(const QColor &background = QColor(0x12, 0x34, 0x56))
    {
        window.setObjectName(QStringLiteral("host"));
        window.resize(200, 120);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, background);
        window.setPalette(pal);
        window.setAutoFillBackground(true);
    }
    // Returns the result of Await::exposed so callers can wrap it in QVERIFY.
    bool show()
    {
        window.show();
        return Await::exposed(&window);
    }
};

} // namespace

class TestWkControlBase : public QObject
{
    Q_OBJECT

private slots:
    // Parks the cursor far off-screen after each test so the next one starts with nothing under
    // the mouse.
    void cleanup() { QCursor::setPos(QPoint(-1000, -1000)); }

    // Runs the same enter and leave check once for each base.
    void mouseEnterLeave_data()
    {
        QTest::addColumn<bool>("windowed");
        QTest::newRow("windowed") << true;
        QTest::newRow("graphic") << false;
    }
    void mouseEnterLeave()
    {
        QFETCH(bool, windowed);
        Host host;
        WinProbe win(&host.window);
        GraphicProbe graphic(&host.window);
        // The cast gives both ternary branches a common pointer type.
        WkExControl *control = windowed ? static_cast<WkExControl *>(&win) : &graphic;
        QStringList &log = windowed ? win.log : graphic.log;
        control->setGeometry(20, 20, 40, 30);
        QVERIFY(host.show());
        // Starting outside the control and clearing the log makes the move to (30, 30), inside the
        // 20..59 by 20..49 geometry, a fresh enter.
        QTest::mouseMove(&host.window, QPoint(5, 5));
        log.clear();

        QTest::mouseMove(&host.window, QPoint(30, 30));
        PM_TRY_VERIFY(control->MouseOver());
        QCOMPARE(log, QStringList({"MouseEnter over=0", "OnMouseEnter", "enterEvent over=1"}));

        log.clear();
        // (150, 100) lies outside the control but still inside the 200 by 120 host.
        QTest::mouseMove(&host.window, QPoint(150, 100));
        PM_TRY_VERIFY(!control->MouseOver());
        QCOMPARE(log, QStringList({"leaveEvent over=0", "OnMouseLeave", "MouseLeave over=0"}));
    }

    // Swallowing MouseEnter must also keep the flag, OnMouseEnter and the enterEvent override from
    // happening.
    void overriddenMouseEnterSuppressesStockHandling()
    {
        Host host;
        WinProbe probe(&host.window);
        probe.swallowMouseEnter = true;
        probe.setGeometry(20, 20, 40, 30);
        QVERIFY(host.show());
        QTest::mouseMove(&host.window, QPoint(5, 5));
        probe.log.clear();
        QTest::mouseMove(&host.window, QPoint(30, 30));
        PM_TRY_VERIFY(!probe.log.isEmpty());
        // Waits briefly so any late entries would show up before the log is compared.
        QTest::qWait(20);
        QCOMPARE(probe.log, QStringList({"MouseEnter over=0"}));
        QVERIFY(!probe.MouseOver());
    }

    void parentColorChange_data()
    {
        QTest::addColumn<bool>("windowed");
        QTest::addColumn<bool>("ownColor");
        QTest::newRow("windowed, parent's colour") << true << false;
        QTest::newRow("windowed, own colour") << true << true;
        QTest::newRow("graphic, parent's colour") << false << false;
        QTest::newRow("graphic, own colour") << false << true;
    }
    void parentColorChange()
    {
        QFETCH(bool, windowed);
        QFETCH(bool, ownColor);
        Host host(Qt::white);
        WinProbe win(&host.window);
        GraphicProbe graphic(&host.window);
        WkExControl *control = windowed ? static_cast<WkExControl *>(&win) : &graphic;
        QStringList &log = windowed ? win.log : graphic.log;
        // Before any colour of its own is set, the control reports its parent's Window colour.
        QCOMPARE(control->color(), QColor(Qt::white));
        if (ownColor)
            control->setColor(Qt::green);
        log.clear();

        QPalette pal = host.window.palette();
        // The WindowText change is set first and kept in pal, so the Window change that follows
        // alters only the background.
        pal.setColor(QPalette::WindowText, Qt::red); // not the background: no colour change
        host.window.setPalette(pal);
        QCOMPARE(log, QStringList());

        pal.setColor(QPalette::Window, Qt::blue);
        host.window.setPalette(pal);
        // The hook fires either way. With its own colour the control keeps green and gets no
        // ColorChanged; otherwise it takes the new blue, with ColorChanged between the hook and
        // the signal.
        if (ownColor) {
            QCOMPARE(log, QStringList({"ParentColorChanged", "OnParentColorChange"}));
            QCOMPARE(control->color(), QColor(Qt::green));
        } else {
            QCOMPARE(log, QStringList({"ParentColorChanged", "ColorChanged", "OnParentColorChange"}));
            QCOMPARE(control->color(), QColor(Qt::blue));
        }
    }

    // A kit parent's setColor reaches a kit child in the same order as a palette change.
    void kitParentColourReachesKitChildren()
    {
        TWkCustomPanel panel;
        panel.setColor(Qt::yellow);
        GraphicProbe child(&panel);
        QCOMPARE(child.color(), QColor(Qt::yellow));
        panel.setColor(Qt::cyan);
        QCOMPARE(child.log, QStringList({"ParentColorChanged", "ColorChanged", "OnParentColorChange"}));
        QCOMPARE(child.color(), QColor(Qt::cyan));
    }

    void parentFontChange()
    {
        QWidget parent;
        GraphicProbe probe(&parent);
        QFont font = parent.font();
        font.setPointSize(font.pointSize() + 3);
        parent.setFont(font);
        // Only presence is checked, since a font change may also trigger other hooks.
        QVERIFY(probe.log.contains("ParentFontChanged"));
    }

    // clDefault asks the kit parent, and falls back to the application's colour when there is no
    // kit parent or that parent is defaulted too. clNone always means the application's colour,
    // and an own value wins.
    void hintColor_data()
    {
        QTest::addColumn<bool>("kitParent");
        QTest::addColumn<int>("parentHint");
        QTest::addColumn<int>("ownHint");
        QTest::addColumn<QColor>("expected");
        const QColor app = Wk::applicationHintColor();
        QTest::newRow("default under a plain parent") << false << 0 << Wk::clDefault << app;
        QTest::newRow("default asks the kit parent") << true << 0xF5DAFC << Wk::clDefault << fromColorValue(0xF5DAFC);
        QTest::newRow("default through a defaulted parent") << true << Wk::clDefault << Wk::clDefault << app;
        QTest::newRow("none is the application's") << true << 0xF5DAFC << Wk::clNone << app;
        // 0x00FFFF is expected to give Qt::yellow, so these colour values keep red in the low byte
        // and blue in the high byte.
        QTest::newRow("own value") << true << 0xF5DAFC << 0x00FFFF << QColor(Qt::yellow);
    }
    void hintColor()
    {
        QFETCH(bool, kitParent);
        QFETCH(int, parentHint);
        QFETCH(int, ownHint);
        QFETCH(QColor, expected);
        QWidget window;
        window.resize(200, 120);
        // Both candidate parents cover the whole window; the kitParent column picks which one
        // becomes the probe's parent.
        TWkCustomPanel panel(&window);
        panel.setHintColor(parentHint);
        panel.setGeometry(0, 0, 200, 120);
        QWidget plain(&window);
        plain.setGeometry(0, 0, 200, 120);
        GraphicProbe probe(kitParent ? static_cast<QWidget *>(&panel) : &plain);
        probe.setGeometry(10, 10, 30, 30);
        probe.setHintColor(ownHint);
        probe.setToolTip(QStringLiteral("Clignote si un texte existe dans la Ligne Jaune"));
        window.show();
        QVERIFY(Await::exposed(&window));

        QCOMPARE(probe.resolvedHintColor(), expected);
        // A ToolTip help event at local (5, 5), with its global position, drives the probe's
        // HintShow.
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), probe.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&probe, &help);
        QCOMPARE(probe.hintShown, expected);
        QWidget *label = nullptr;
        // Scans the top-level widgets for Qt's visible tooltip label; returning null keeps the
        // check failing until the label has appeared.
        PM_TRY_VERIFY((label = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("qtooltip_label") && w->isVisible())
                    return w;
            return static_cast<QWidget *>(nullptr);
        }()));
        // The chosen colour must reach the label's ToolTipBase, not only the HintInfo.
        QCOMPARE(label->palette().color(QPalette::ToolTipBase), expected);
        // Hides the tooltip so it does not carry over into later tests.
        QToolTip::hideText();
    }

    void windowedHooks()
    {
        Host host;
        WinProbe probe(&host.window);
        probe.setGeometry(10, 10, 50, 40);
        QVERIFY(host.show());
        probe.log.clear();

        probe.hide();
        probe.show();
        // Hiding and showing each give one ShowingChanged.
        QCOMPARE(probe.log.count("ShowingChanged"), 2);

        probe.log.clear();
        probe.setCursor(Qt::PointingHandCursor);
        QCOMPARE(probe.log, QStringList({"CursorChanged"}));

        probe.log.clear();
        // Created without a parent so that setParent produces exactly one insertion report
        // carrying the child pointer.
        auto *child = new QWidget;
        child->setParent(&probe);
        QCOMPARE(probe.listControl, child);
        child->setParent(nullptr);
        QCOMPARE(probe.log, QStringList({"ControlsListChanged 1", "ControlsListChanged 0"}));
        QCOMPARE(probe.listControl, child);
        child->setParent(&probe);
        probe.log.clear();
        probe.listControl = nullptr;
        // The pointer is only compared, never dereferenced.
        delete child; // reported by identity only: it is gone by then
        QCOMPARE(probe.log, QStringList({"ControlsListChanged 0"}));
        QCOMPARE(probe.listControl, child);
        // A plain QObject child is not a control and must add nothing to the log.
        new QObject(&probe); // not a control
        QCOMPARE(probe.log, QStringList({"ControlsListChanged 0"}));

        probe.log.clear();
        probe.resize(70, 45);
        // The log is checked only after pending events are processed, and with contains because
        // other entries may appear as well.
        QApplication::processEvents();
        QVERIFY(probe.log.contains("DoBoundsChanged 70x45"));
    }

    void graphicControlGetsNoShowingHook()
    {
        Host host;
        GraphicProbe probe(&host.window);
        QVERIFY(host.show());
        probe.log.clear();
        probe.hide();
        probe.show();
        probe.setCursor(Qt::PointingHandCursor);
        // None of the windowed hooks exist on the graphic base, and the kit hooks it does have are
        // not triggered here, so the log stays empty.
        QCOMPARE(probe.log, QStringList());
    }

    void focusHooksNameTheOtherControl()
    {
        Host host;
        QLineEdit before(&host.window);
        before.setObjectName(QStringLiteral("before"));
        before.setGeometry(0, 0, 60, 20);
        WinProbe probe(&host.window);
        probe.setFocusPolicy(Qt::StrongFocus);
        probe.setGeometry(0, 30, 60, 20);
        QLineEdit after(&host.window);
        after.setObjectName(QStringLiteral("after"));
        after.setGeometry(0, 60, 60, 20);
        QVERIFY(host.show());
        // The window must be active before focus moves are reported.
        host.window.activateWindow();
        QVERIFY(Await::active(&host.window));
        before.setFocus();
        PM_TRY_VERIFY(before.hasFocus());
        probe.log.clear();
        probe.setFocus(Qt::TabFocusReason);
        after.setFocus(Qt::TabFocusReason);
        // Tabbing in and out names the previous and next widgets by objectName.
        QCOMPARE(probe.log, QStringList({"DoSetFocus from before", "DoKillFocus to after"}));
    }

    void wantedTabReachesTheControl()
    {
        Host host;
        WinProbe probe(&host.window);
        probe.setFocusPolicy(Qt::StrongFocus);
        probe.setGeometry(0, 0, 60, 20);
        QLineEdit next(&host.window);
        next.setGeometry(0, 30, 60, 20);
        QVERIFY(host.show());
        host.window.activateWindow();
        QVERIFY(Await::active(&host.window));

        // Without WantTab, Tab moves focus to the next line edit and never reaches keyPressEvent.
        probe.setFocus();
        QTest::keyClick(&probe, Qt::Key_Tab);
        QVERIFY(next.hasFocus());
        QCOMPARE(probe.keys, QStringList());

        // With WantTab the control keeps focus and receives Tab as a key.
        probe.wantTab = true;
        probe.setFocus();
        QTest::keyClick(&probe, Qt::Key_Tab);
        QVERIFY(probe.hasFocus());
        QCOMPARE(probe.keys, QStringList({"Tab"}));
    }

    void unclaimedPointGoesToTheControlBeneath()
    {
        Host host;
        QWidget beneath(&host.window);
        beneath.setGeometry(0, 0, 100, 100);
        GraphicProbe probe(&host.window);
        probe.setGeometry(10, 10, 40, 40);
        // The probe covers host x 10..49 but claims only local x below 20.
        probe.claimBelowX = 20;
        QSignalSpy clicks(&probe, &WkExControl::clicked);
        QVERIFY(host.show());

        struct PressRecorder : QObject
        {
            int presses = 0;
            // Counts presses reaching the host window; returning false lets every event continue.
            bool eventFilter(QObject *, QEvent *e) override
            {
                presses += e->type() == QEvent::MouseButtonPress;
                return false;
            }
        } recorder;
        host.window.installEventFilter(&recorder);
        // Local x 30 is not claimed, so no clicked signal is emitted and the press reaches the
        // host's filter.
        QTest::mouseClick(&probe, Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(recorder.presses, 1);
        // Local x 5 is claimed: the probe emits clicked and no further press reaches the host.
        QTest::mouseClick(&probe, Qt::LeftButton, {}, QPoint(5, 10));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(recorder.presses, 1);
    }

    void kitQuery()
    {
        QWidget plain;
        TWkExWinControl win;
        TWkExGraphicControl graphic;
        TWkCustomPanel panel;
        QVERIFY(!Wk::isKitControl(&plain));
        // A null widget is reported as not a kit control.
        QVERIFY(!Wk::isKitControl(nullptr));
        QVERIFY(Wk::isKitControl(&win));
        QVERIFY(Wk::isKitControl(&graphic));
        QVERIFY(Wk::isKitControl(&panel));
    }

    void dotNetFrame()
    {
        Host host(Qt::white);
        WinProbe probe(&host.window);
        probe.setColor(QColor(0xEE, 0xEE, 0xEE));
        probe.setFocusPolicy(Qt::StrongFocus);
        probe.setGeometry(10, 10, 40, 20);
        QLineEdit other(&host.window);
        other.setGeometry(10, 50, 40, 20);
        QVERIFY(host.show());
        host.window.activateWindow();
        QVERIFY(Await::active(&host.window));
        // Focus starts elsewhere, so the first framed grab shows the unfocused frame.
        other.setFocus();

        QImage plain = grabbed(&probe);
        QCOMPARE(QColor(plain.pixel(0, 0)), QColor(0xEE, 0xEE, 0xEE)); // no frame until switched on

        probe.setDotNetHighlighting(true);
        // Unfocused, the frame is one pixel wide: both corners of the 40 by 20 control carry the
        // frame colour and (1, 1) already shows the control's own colour.
        QImage idle = grabbed(&probe);
        QCOMPARE(QColor(idle.pixel(0, 0)), fromColorValue(0x808080));
        QCOMPARE(QColor(idle.pixel(39, 19)), fromColorValue(0x808080));
        QCOMPARE(QColor(idle.pixel(1, 1)), QColor(0xEE, 0xEE, 0xEE));

        probe.setFocus();
        PM_TRY_VERIFY(probe.hasFocus());
        // Focused, the frame is two pixels wide: (0, 0) and (1, 1) are frame, (2, 2) is the
        // interior.
        QImage focused = grabbed(&probe);
        QCOMPARE(QColor(focused.pixel(0, 0)), fromColorValue(0x733800));
        QCOMPARE(QColor(focused.pixel(1, 1)), fromColorValue(0x733800));
        QCOMPARE(QColor(focused.pixel(2, 2)), QColor(0xEE, 0xEE, 0xEE));
    }

    void panelPaintEventAndFlat()
    {
        Host host;
        TWkCustomPanel panel(&host.window);
        panel.setGeometry(10, 10, 60, 40);
        panel.setBevelOuter(TWkExCustomPanel::bvRaised);
        panel.setBevelInner(TWkExCustomPanel::bvLowered);
        QRect painted;
        // The handler is called with the panel as sender and the rectangle it may paint; the
        // magenta square at (20, 15), 4 by 4, covers the sampled pixel (21, 16).
        connect(&panel, &TWkCustomPanel::OnPaint, this, [&](QObject *sender, QPainter *canvas, const QRect &rect) {
            QCOMPARE(sender, &panel);
            painted = rect;
            canvas->fillRect(QRect(20, 15, 4, 4), Qt::magenta);
        });
        QVERIFY(host.show());
        const QImage image = grabbed(&panel);
        // With bevels only, the paint rectangle is the whole panel.
        QCOMPARE(painted, panel.rect());
        QCOMPARE(QColor(image.pixel(21, 16)), QColor(Qt::magenta));
        // Raised outer bevel: light top-left, dark bottom-right; lowered inner inside it.
        QCOMPARE(image.pixel(0, 5), panel.palette().color(QPalette::Light).rgb());
        // The raised outer bevel is light at column 0 and dark at column 59; the lowered inner
        // bevel inside it swaps them at columns 1 and 58.
        QCOMPARE(image.pixel(59, 5), panel.palette().color(QPalette::Dark).rgb());
        QCOMPARE(image.pixel(1, 5), panel.palette().color(QPalette::Dark).rgb());
        QCOMPARE(image.pixel(58, 5), panel.palette().color(QPalette::Light).rgb());

        panel.setBorderStyle(TWkExCustomPanel::bsSingle);
        // bsSingle together with both bevels insets the client rectangle by 2 on every side.
        QCOMPARE(panel.ClientRect(), panel.rect().adjusted(2, 2, -2, -2));
        // Flat turns off ctl3D, is the panel's own setting rather than inherited, and shrinks the
        // inset to 1; the OnPaint rectangle follows the client rectangle.
        panel.setFlat(true);
        QVERIFY(!panel.ctl3D());
        QVERIFY(!panel.parentFlat());
        QCOMPARE(panel.ClientRect(), panel.rect().adjusted(1, 1, -1, -1));
        (void)grabbed(&panel);
        QCOMPARE(painted, panel.rect().adjusted(1, 1, -1, -1));

        // A new child panel inherits flat through parentFlat and follows its parent's changes
        // until it calls setFlat itself; that clears parentFlat, so later parent toggles leave it
        // flat.
        TWkCustomPanel inner(&panel);
        QVERIFY(inner.parentFlat());
        QVERIFY(inner.flat());
        panel.setFlat(false);
        QVERIFY(!inner.flat());
        inner.setFlat(true);
        QVERIFY(!inner.parentFlat());
        panel.setFlat(true);
        panel.setFlat(false);
        QVERIFY(inner.flat());
    }

    void themedBackground()
    {
        QWidget parent;
        QPalette pal = parent.palette();
        // A patterned brush shows whether the background is drawn aligned to the parent or to the
        // control.
        pal.setBrush(QPalette::Window, QBrush(QColor(0x40, 0x80, 0xC0), Qt::Dense4Pattern));
        parent.setPalette(pal);
        TWkExGraphicControl control(&parent);
        control.move(3, 0);

        QImage image(8, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setBrush(Qt::red);
            // Same colour as the parent: its pattern, aligned on the parent.
            DrawThemedBackground(&control, painter, image.rect(), true, QColor(0x40, 0x80, 0xC0));
            // The painter's brush is left as it was after drawing.
            QCOMPARE(painter.brush().color(), QColor(Qt::red));
        }
        // The reference is painted from the parent's origin, so with the control at x 3, image
        // pixel x must equal reference pixel x + 3.
        QImage reference(11, 2, QImage::Format_RGB32);
        reference.fill(Qt::white);
        {
            QPainter painter(&reference);
            painter.fillRect(reference.rect(), pal.brush(QPalette::Window));
        }
        for (int x = 0; x < 8; ++x)
            QCOMPARE(image.pixel(x, 0), reference.pixel(x + 3, 0));

        {
            QPainter painter(&image);
            painter.setBrush(QColor(Qt::green));
            DrawThemedBackground(&control, painter, QRect(0, 0, 2, 2), true); // the brush colour
            // With false and an explicit colour the rectangle is filled plainly in that colour.
            DrawThemedBackground(&control, painter, QRect(2, 0, 2, 2), false, Qt::yellow);
            QCOMPARE(painter.brush().color(), QColor(Qt::green));
        }
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::green));
        QCOMPARE(QColor(image.pixel(3, 1)), QColor(Qt::yellow));

        control.setAutoFillBackground(true); // wants no parent background
        {
            QPainter painter(&image);
            DrawThemedBackground(&control, painter, image.rect(), true, QColor(0x40, 0x80, 0xC0));
        }
        // Both x 0 and x 1 are solid, so the parent's pattern is no longer used.
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(0x40, 0x80, 0xC0));
        QCOMPARE(QColor(image.pixel(1, 0)), QColor(0x40, 0x80, 0xC0));
    }

    void transparentStretchBlt_data()
    {
        QTest::addColumn<bool>("indexed");
        QTest::newRow("true colour") << false;
        QTest::newRow("indexed with a palette") << true;
    }
    void transparentStretchBlt()
    {
        QFETCH(bool, indexed);
        // Source 2 x 2: red, green / blue, yellow; the mask keeps out green.
        QImage src(2, 2, QImage::Format_RGB32);
        src.setPixel(0, 0, qRgb(255, 0, 0));
        src.setPixel(1, 0, qRgb(0, 255, 0));
        src.setPixel(0, 1, qRgb(0, 0, 255));
        src.setPixel(1, 1, qRgb(255, 255, 0));
        QList<QRgb> palette;
        // For the indexed case the colour table passed in is the inverse of the image's own, so
        // the output shows which table the blit used.
        if (indexed) {
            src = src.convertToFormat(QImage::Format_Indexed8);
            palette = src.colorTable();
            for (QRgb &c : palette)
                c = qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c));
        }
        QImage mask(2, 2, QImage::Format_RGB32);
        mask.fill(Qt::black);
        // White in the mask marks the green pixel as transparent; black keeps the others.
        mask.setPixel(1, 0, qRgb(255, 255, 255));

        QImage dst(6, 4, QImage::Format_RGB32);
        dst.fill(Qt::gray);
        {
            QPainter painter(&dst);
            Wk::transparentStretchBlt(painter, QRect(1, 0, 4, 4), src, src.rect(), mask, indexed ? &palette : nullptr);
        }
        // With the inverted table every drawn colour is expected inverted.
        const auto expect = [&](QRgb c) { return indexed ? qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)) : c; };
        const QRgb gray = QColor(Qt::gray).rgb();
        // Pixels outside the target rectangle keep the gray fill.
        QCOMPARE(dst.pixel(0, 0), gray);
        QCOMPARE(dst.pixel(5, 3), gray);
        QCOMPARE(dst.pixel(1, 0), expect(qRgb(255, 0, 0)));
        QCOMPARE(dst.pixel(2, 1), expect(qRgb(255, 0, 0)));
        // Destination (3, 0) and (4, 1) come from the masked source pixel, so the gray shows
        // through.
        QCOMPARE(dst.pixel(3, 0), gray); // masked out
        QCOMPARE(dst.pixel(4, 1), gray);
        QCOMPARE(dst.pixel(1, 3), expect(qRgb(0, 0, 255)));
        // (4, 2) lies in the block of source (1, 1), yellow.
        QCOMPARE(dst.pixel(4, 2), expect(qRgb(255, 255, 0)));
    }

    void followHotTrackFont_data()
    {
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("familyFollows");
        QTest::addColumn<bool>("sizeFollows");
        QTest::addColumn<bool>("colorFollows");
        QTest::addColumn<bool>("styleFollows");
        // Without hoFollowFont nothing follows; hoFollowFont alone copies everything; each
        // hoPreserve flag keeps the matching target attribute.
        QTest::newRow("nothing without hoFollowFont") << int(hoPreserveColor) << false << false << false << false;
        QTest::newRow("everything") << int(hoFollowFont) << true << true << true << true;
        QTest::newRow("default options") << int(hoFollowFont | hoPreserveColor | hoPreserveStyle) << true << true
                                         << false << false;
        QTest::newRow("keep name and height")
            << int(hoFollowFont | hoPreserveName | hoPreserveHeight) << false << false << true << true;
    }
    void followHotTrackFont()
    {
        QFETCH(int, options);
        QFETCH(bool, familyFollows);
        QFETCH(bool, sizeFollows);
        QFETCH(bool, colorFollows);
        QFETCH(bool, styleFollows);
        QFont source(QStringLiteral("DejaVu Serif"), 14);
        source.setItalic(true);
        QFont target(QStringLiteral("DejaVu Sans Mono"), 9);
        target.setBold(true);
        QColor targetColor = Qt::blue;
        Wk::followHotTrackFont(target, targetColor, source, Qt::red, TWkTrackFontOptions(options));
        QCOMPARE(target.family() == source.family(), familyFollows);
        QCOMPARE(target.pointSize() == 14, sizeFollows);
        QCOMPARE(targetColor == QColor(Qt::red), colorFollows);
        // Style follows when the target takes the source's italic and drops its own bold.
        QCOMPARE(target.italic() && !target.bold(), styleFollows);
    }

    void textDrawing()
    {
        const QFont font(QStringLiteral("DejaVu Sans"), 10);
        const QString text = QStringLiteral("Deux mots et encore quelques autres");
        // Without tfWordBreak the text stays on one line, wider than the 60-pixel box, and the
        // rectangle keeps the box's top-left.
        const QRect wide = Wk::measureText(font, text, QRect(3, 4, 60, 10), Wk::tfExpandTabs);
        QCOMPARE(wide.topLeft(), QPoint(3, 4));
        QVERIFY(wide.width() > 60);
        // With word breaking, the width stays within 60 and the height grows.
        const QRect wrapped = Wk::measureText(font, text, QRect(3, 4, 60, 10), Wk::tfWordBreak);
        QVERIFY(wrapped.width() <= 60);
        QVERIFY(wrapped.height() > wide.height());
        // The modify-string flag changes nothing of the caller's.
        QCOMPARE(Wk::measureText(font, text, QRect(0, 0, 60, 10), Wk::tfWordBreak | Wk::tfModifyString),
                 Wk::measureText(font, text, QRect(0, 0, 60, 10), Wk::tfWordBreak));

        QImage image(100, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        QRect box(0, 0, 100, 30);
        // tfCalcRect with tfModifyString writes the measured rectangle back into box and returns
        // its height without drawing.
        const int h = Wk::drawText(painter, QStringLiteral("Mot"), box, Wk::tfCalcRect | Wk::tfModifyString);
        QCOMPARE(box.height(), h);
        // One pixel of slack allows for rounding between the measured width and the advance.
        QVERIFY(qAbs(box.width() - painter.fontMetrics().horizontalAdvance(QStringLiteral("Mot"))) <= 1);
        QCOMPARE(image.pixel(5, 5), QColor(Qt::white).rgb()); // measuring draws nothing
    }

    void smallRoutines()
    {
        // Both return the magnitude: QRect(10,0)-(0,4) has width 0 - 10 + 1 = -9, reported as 9,
        // and height -5 is reported as 5.
        QCOMPARE(Wk::rectWidth(QRect(QPoint(10, 0), QPoint(0, 4))), 9);
        QCOMPARE(Wk::rectHeight(QRect(0, 0, 7, -5)), 5);

        QVERIFY(CheckOSResult(true));
        // CheckOSResult(false) throws std::system_error carrying the errno set just before, ENOENT
        // here; true returns true.
        errno = ENOENT;
        try {
            CheckOSResult(false);
            QFAIL("no error raised");
        } catch (const std::system_error &e) {
            QCOMPARE(e.code().value(), ENOENT);
        }
    }
};

PM_TEST_MAIN(TestWkControlBase)
#include "tst_wkcontrolbase.moc"
