/*
 * Checks the skinned style on standard Qt controls by comparing grabbed pixels with the colours
 * that controlColour and codedColour give for given skin elements and frames. Before each test,
 * init loads the coded skin into fresh TSkinData and switches the skin on, after initTestCase has
 * installed the manager hook. Most tests pass one control to host, which shows it unfocused and
 * requires SkinStyle to hold a state for it. They then drive hover, press, focus and enabled
 * changes and recheck pixels against style geometry. barOption and partRect rebuild the scroll
 * bar's option so that rect and hit-test queries see the state it painted with.
 */
#include "checks.h"
#include "codedskin.h"
#include "skinswitch.h"
#include "testenv.h"

#include "skin/skindata.h"
#include "skin/skinmanager.h"
#include "skin/skinstyle.h"
#include "skin/skintabs.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Each call grabs the widget again, so the result reflects any state change made just before it.
// Masking off alpha lets results compare equal to the 24-bit constants below.
QRgb pixel(QWidget &w, const QPoint &at)
{
    return w.grab().toImage().pixel(at) & 0xFFFFFF;
}

// Built from the bar's live range, position and steps at call time. An option filled in earlier
// would place sub-controls where the bar no longer paints them once its value changes.
QStyleOptionSlider barOption(QScrollBar &bar)
{
    // What the bar paints with: its own option, as QScrollBar fills it in.
    QStyleOptionSlider opt;
    opt.initFrom(&bar);
    // SC_All makes every part, slider included, available to subControlRect and
    // hitTestComplexControl from one option.
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar.orientation();
    opt.minimum = bar.minimum();
    opt.maximum = bar.maximum();
    opt.sliderPosition = bar.sliderPosition();
    opt.sliderValue = bar.value();
    opt.singleStep = bar.singleStep();
    opt.pageStep = bar.pageStep();
    opt.upsideDown = bar.invertedAppearance();
    // Both the orientation field and this state flag are set, so the option matches the bar's
    // layout whichever of the two a style reads.
    if (bar.orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return opt;
}

// The query uses the bar's own style and a freshly built option, so rects taken after a click or
// drag follow the new value.
QRect partRect(QScrollBar &bar, QStyle::SubControl part)
{
    const QStyleOptionSlider opt = barOption(bar);
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, &bar);
}

// Masked the same way as pixel(), so equality with grabbed pixels does not depend on alpha.
const QRgb ShadowColour = qRgb(4, 5, 6) & 0xFFFFFF;
const QRgb FaceColour = qRgb(10, 20, 30) & 0xFFFFFF;
const QRgb White = 0xFFFFFF;

// A page control whose window keeps the pages it is asked to close.
class KeepingWindow : public QWidget
{
public:
    // Copied into each close event the window receives; true makes the tab widget keep the page.
    bool keep = false;
    // Counts close requests, so a test can tell that the event arrived even when no tab went away.
    int asked = 0;

protected:
    bool event(QEvent *e) override
    {
        // The skin's close event is consumed here rather than passed on. The keep flag written
        // back into it decides whether the page survives, and tabCloseBoxes checks both outcomes.
        if (e->type() == SkinTabCloseEvent::eventType()) {
            ++asked;
            static_cast<SkinTabCloseEvent *>(e)->keep = keep;
            return true;
        }
        // Every other event takes the normal QWidget path.
        return QWidget::event(e);
    }
};

} // namespace

// Each private slot is one Qt Test case. m_data holds the skin used by the current case and is
// rebuilt between cases.
class TestSkinControls : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSkinData> m_data;

    // Forwards to the shared helper with the current skin data. The result must be checked,
    // because a failed switch would leave later pixel checks meaningless.
    [[nodiscard]] bool switchSkin(bool on) { return ::switchSkin(m_data.get(), on); }

    // One control in a window, shown, with the focus on another one.
    template <class T> [[nodiscard]] bool host(QWidget &window, T *control, const QSize &size)
    {
        // The layout is given the window as parent, and adding the control reparents it, so the
        // window owns and frees everything the test creates.
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLabel(QStringLiteral("autre"), &window);
        // The label can take focus, so focus rests away from the control under test and the first
        // pixel checks see its unfocused look.
        other->setFocusPolicy(Qt::StrongFocus);
        layout->addWidget(other);
        layout->addWidget(control);
        control->setFixedSize(size);
        PM_VERIFY(showActive(window));
        other->setFocus();
        // Parking the pointer on the label keeps the control from starting in a hot state.
        QTest::mouseMove(other);
        // Hosting fails unless the style has recorded a state for the control, that is, unless the
        // control is actually skinned.
        PM_VERIFY(SkinStyle::current()->state(control));
        return true;
    }

private slots:
    void initTestCase()
    {
        // Installed once for the whole run, before init loads any skin data.
        TSkinManage::InstallHook();
        TSkinManage::instance()->setActive(true);
    }

    void init()
    {
        // Fresh data for each case, so no skin state from one case reaches the next; cleanup
        // releases it.
        m_data = std::make_unique<TSkinData>();
        // The stream must load and Loaded() must run before the skin is switched on.
        QVERIFY(m_data->setSkinStream(codedSkin()));
        m_data->Loaded();
        QVERIFY(switchSkin(true));
        QVERIFY(SkinStyle::current());
    }

    void cleanup() { m_data.reset(); }

    // Only a right-to-left horizontal bar reverses its arrows, so that is the only mirrored row.
    void scrollBarPartsMatchWhatIsPainted_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("vertical") << Qt::Vertical << Qt::LeftToRight;
        QTest::newRow("horizontal") << Qt::Horizontal << Qt::LeftToRight;
        QTest::newRow("horizontal, right to left") << Qt::Horizontal << Qt::RightToLeft;
    }
    void scrollBarPartsMatchWhatIsPainted()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(Qt::LayoutDirection, direction);
        QWidget w;
        // Created without a parent; host's layout reparents it to the window.
        auto *bar = new QScrollBar(orientation);
        bar->setLayoutDirection(direction);
        bar->setRange(0, 100);
        bar->setPageStep(20);
        bar->setValue(50);
        const bool vertical = orientation == Qt::Vertical;
        // The thickness is pinned to the skin's extent so that the arrow and thumb lengths checked
        // below follow from it.
        QVERIFY(host(w, bar, vertical ? QSize(CodedScrollExtent, 200) : QSize(200, CodedScrollExtent)));
        // The skin's arrow height is the bar's thickness.
        QCOMPARE(vertical ? bar->sizeHint().width() : bar->sizeHint().height(), CodedScrollExtent);

        // Mirroring swaps which arrow frame each end shows. Left to right, the sub-line arrow uses
        // frame 1 and the add-line arrow frame 5. Right to left they become 5 and 1. A vertical
        // bar uses frames 9 and 13.
        const bool mirrored = !vertical && direction == Qt::RightToLeft;
        const int firstArrow = vertical ? 9 : mirrored ? 5 : 1;
        const int secondArrow = vertical ? 13 : mirrored ? 1 : 5;
        const int track = vertical ? CodedVertScroll : CodedHorzScroll;
        const int thumb = vertical ? CodedVertThumb : CodedHorzThumb;
        // Each entry pairs a sub-control with the colour its whole rect must show. Both page areas
        // show the track's frame 1.
        const struct
        {
            QStyle::SubControl part;
            QRgb colour;
        } parts[] = {
            {QStyle::SC_ScrollBarSubLine, controlColour(CodedScrollbar, firstArrow)},
            {QStyle::SC_ScrollBarAddLine, controlColour(CodedScrollbar, secondArrow)},
            {QStyle::SC_ScrollBarSubPage, controlColour(track, 1)},
            {QStyle::SC_ScrollBarAddPage, controlColour(track, 1)},
        };
        // One grab serves every part check. Nothing changes the bar's state until the clicks at
        // the end.
        const QImage img = bar->grab().toImage();
        for (const auto &p : parts) {
            const QRect r = partRect(*bar, p.part);
            QVERIFY2(!r.isEmpty(), qPrintable(QString::number(p.part)));
            const QStyleOptionSlider opt = barOption(*bar);
            // Top-left, centre and bottom-right must each show the colour and hit-test to that
            // same part, so painted and reported rects agree at their edges, not just in the
            // middle.
            for (const QPoint &at : {r.topLeft(), r.center(), r.bottomRight()}) {
                QCOMPARE(img.pixel(at) & 0xFFFFFF, p.colour);
                QCOMPARE(bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, at, bar), p.part);
            }
        }
        // Arrows are as long as the bar is thick; the thumb shows its grip in the middle.
        const QRect up = partRect(*bar, QStyle::SC_ScrollBarSubLine);
        QCOMPARE(vertical ? up.height() : up.width(), CodedScrollExtent);
        const QRect slider = partRect(*bar, QStyle::SC_ScrollBarSlider);
        // A thumb longer than the arrow length plus two pixels leaves room for its centre to show
        // the grip rather than an end cell.
        QVERIFY((vertical ? slider.height() : slider.width()) > CodedScrollExtent + 2);
        QCOMPARE(img.pixel(slider.topLeft()) & 0xFFFFFF, controlColour(thumb, 1));
        // The grip comes from the scrollbar element: frame 20 standing, 17 lying.
        QCOMPARE(img.pixel(slider.center()) & 0xFFFFFF, controlColour(CodedScrollbar, vertical ? 20 : 17));
        const QStyleOptionSlider opt = barOption(*bar);
        QCOMPARE(bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, slider.center(), bar),
                 QStyle::SC_ScrollBarSlider);

        // Clicking the second arrow and the page after the thumb scroll as they show.
        QTest::mouseClick(bar, Qt::LeftButton, {}, partRect(*bar, QStyle::SC_ScrollBarAddLine).center());
        // One single step from 50 gives 51.
        QCOMPARE(bar->value(), 51);
        QTest::mouseClick(bar, Qt::LeftButton, {}, partRect(*bar, QStyle::SC_ScrollBarAddPage).center());
        // The click lands in the page after the thumb, so one page step of 20 moves 51 to 71.
        QCOMPARE(bar->value(), 71);
    }

    void scrollBarStates()
    {
        QWidget w;
        auto *bar = new QScrollBar(Qt::Vertical);
        bar->setRange(0, 100);
        bar->setPageStep(20);
        QVERIFY(host(w, bar, QSize(CodedScrollExtent, 200)));
        const QPoint up = partRect(*bar, QStyle::SC_ScrollBarSubLine).center();
        const QPoint down = partRect(*bar, QStyle::SC_ScrollBarAddLine).center();
        // At rest the up arrow shows frame 9.
        QCOMPARE(pixel(*bar, up), controlColour(CodedScrollbar, 9));

        // Hot: +3; pressed: +1.
        QTest::mouseMove(bar, up);
        // Hover moves the up arrow from 9 to 12 while the down arrow stays at 13. This compare
        // retries because the hover repaint can arrive late.
        PM_TRY_COMPARE(pixel(*bar, up), controlColour(CodedScrollbar, 12));
        QCOMPARE(pixel(*bar, down), controlColour(CodedScrollbar, 13));
        QTest::mousePress(bar, Qt::LeftButton, {}, down);
        // Pressing adds one to the down arrow's rest frame: 13 becomes 14.
        QCOMPARE(pixel(*bar, down), controlColour(CodedScrollbar, 14));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, down);

        // The thumb: hot, then dragged, with its grip.
        const QRect thumb = partRect(*bar, QStyle::SC_ScrollBarSlider);
        QTest::mouseMove(bar, thumb.center());
        // A hot thumb shows frame 3 with grip 22. Pressed, it shows frame 2 with grip 21.
        PM_TRY_COMPARE(pixel(*bar, thumb.topLeft()), controlColour(CodedVertThumb, 3));
        QCOMPARE(pixel(*bar, thumb.center()), controlColour(CodedScrollbar, 22));
        QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
        QCOMPARE(pixel(*bar, thumb.topLeft()), controlColour(CodedVertThumb, 2));
        QCOMPARE(pixel(*bar, thumb.center()), controlColour(CodedScrollbar, 21));
        // A 40-pixel drag moves the value off 0, which shows that the press was taken as a thumb
        // grab.
        QTest::mouseMove(bar, thumb.center() + QPoint(0, 40));
        QVERIFY(bar->value() > 0);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb.center() + QPoint(0, 40));

        // Disabled: +2 on the arrows, track frame 3, no thumb.
        bar->setEnabled(false);
        // Disabled arrows add two to their rest frames: 9 becomes 11 and 13 becomes 15.
        QCOMPARE(pixel(*bar, up), controlColour(CodedScrollbar, 11));
        QCOMPARE(pixel(*bar, down), controlColour(CodedScrollbar, 15));
        // Half the thickness across and 100 down lies on the track. No thumb is drawn, so the
        // track's frame 3 shows there.
        QCOMPARE(pixel(*bar, QPoint(CodedScrollExtent / 2, 100)), controlColour(CodedVertScroll, 3));
    }

    void shortScrollBarSharesItsLength()
    {
        QWidget w;
        auto *bar = new QScrollBar(Qt::Vertical);
        bar->setRange(0, 10);
        // A 20-pixel bar cannot hold two full-length arrows, so each arrow gets half of it.
        QVERIFY(host(w, bar, QSize(CodedScrollExtent, 20)));
        const QRect up = partRect(*bar, QStyle::SC_ScrollBarSubLine);
        const QRect down = partRect(*bar, QStyle::SC_ScrollBarAddLine);
        QCOMPARE(up, QRect(0, 0, CodedScrollExtent, 10));
        QCOMPARE(down, QRect(0, 10, CodedScrollExtent, 10));
        // Row 9 is the last of the up arrow and row 10 the first of the down arrow, checking that
        // the split has no gap or overlap.
        QCOMPARE(pixel(*bar, QPoint(8, 9)), controlColour(CodedScrollbar, 9));
        QCOMPARE(pixel(*bar, QPoint(8, 10)), controlColour(CodedScrollbar, 13));
    }

    void scrollAreaBorderAndCorner()
    {
        QWidget w;
        auto *edit = new QPlainTextEdit;
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        QString text;
        // A hundred unwrapped lines of 200 characters overflow both ways, so both scroll bars must
        // appear.
        for (int i = 0; i < 100; ++i)
            text += QString(200, QLatin1Char('x')) + QLatin1Char('\n');
        edit->setPlainText(text);
        QVERIFY(host(w, edit, QSize(200, 150)));
        // The frame is two-toned: the shadow colour at the outer pixel, the face colour just
        // inside.
        QCOMPARE(pixel(*edit, QPoint(0, 0)), ShadowColour);
        QCOMPARE(pixel(*edit, QPoint(1, 1)), FaceColour);
        PM_TRY_VERIFY(edit->verticalScrollBar()->isVisible() && edit->horizontalScrollBar()->isVisible());
        QCOMPARE(edit->verticalScrollBar()->width(), CodedScrollExtent);
        QVERIFY(SkinStyle::current()->state(edit->verticalScrollBar()));
        // The square where both bars meet.
        const QPoint corner(edit->width() - 2 - CodedScrollExtent / 2, edit->height() - 2 - CodedScrollExtent / 2);
        QCOMPARE(pixel(*edit, corner), FaceColour);

        // Without a border: skinned bars, no frame.
        edit->setFrameShape(QFrame::NoFrame);
        // With NoFrame the shadow edge disappears.
        QVERIFY(pixel(*edit, QPoint(0, 0)) != ShadowColour);
        QScrollBar *vertical = edit->verticalScrollBar();
        // The vertical bar's right edge reaches the edit's right edge, so no frame inset is left
        // behind.
        QCOMPARE(vertical->mapTo(edit, QPoint(vertical->width() - 1, 0)).x(), edit->width() - 1);
        // The arrow keeps its skinned rest frame 9.
        QCOMPARE(pixel(*vertical, QPoint(CodedScrollExtent / 2, CodedScrollExtent / 2)),
                 controlColour(CodedScrollbar, 9));
    }

    void tabsAndPages_data()
    {
        QTest::addColumn<QTabWidget::TabPosition>("position");
        // All four positions run, so tab rects and page placement are checked on each side.
        QTest::newRow("top") << QTabWidget::North;
        QTest::newRow("bottom") << QTabWidget::South;
        QTest::newRow("left") << QTabWidget::West;
        QTest::newRow("right") << QTabWidget::East;
    }
    void tabsAndPages()
    {
        QFETCH(QTabWidget::TabPosition, position);
        QWidget w;
        auto *tabs = new QTabWidget;
        tabs->setTabPosition(position);
        for (const char *name : {"Un", "Deux", "Trois"})
            tabs->addTab(new QWidget, QString::fromLatin1(name));
        QVERIFY(host(w, tabs, QSize(300, 200)));
        QTabBar *bar = tabs->tabBar();
        QVERIFY(SkinStyle::current()->state(bar));
        // One pixel in from each tab's top-left, in tab-widget coordinates, so the point lies
        // inside the tab image rather than on its edge.
        auto at = [&](int i) { return bar->mapTo(tabs, bar->tabRect(i).topLeft()) + QPoint(1, 1); };
        // The current tab shows frame 2, the others frame 1.
        QCOMPARE(pixel(*tabs, at(0)), controlColour(CodedTabs, 2));
        QCOMPARE(pixel(*tabs, at(1)), controlColour(CodedTabs, 1));
        // The page frame: the skin's border image over the page.
        const QWidget *page = tabs->currentWidget();
        // The centre of the current page shows the tab border element's frame 1.
        QCOMPARE(pixel(*tabs, page->mapTo(tabs, page->rect().center())), controlColour(CodedTabBorder, 1));

        // Hover leaves a tab as it is; the current one follows the selection.
        QTest::mouseMove(bar, bar->tabRect(1).center());
        // The wait gives any hover repaint time to happen before the check that it did not change
        // the tab.
        QTest::qWait(50);
        QCOMPARE(pixel(*tabs, at(1)), controlColour(CodedTabs, 1));
        // Clicking the third tab makes it current, and the frames move with the selection.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(tabs->currentIndex(), 2);
        QCOMPARE(pixel(*tabs, at(2)), controlColour(CodedTabs, 2));
        QCOMPARE(pixel(*tabs, at(0)), controlColour(CodedTabs, 1));
    }

    void tabScrollArrows()
    {
        QWidget w;
        auto *tabs = new QTabWidget;
        tabs->setUsesScrollButtons(true);
        // Eight long titles cannot fit in 200 pixels, so the bar needs its scroll buttons.
        for (int i = 0; i < 8; ++i)
            tabs->addTab(new QWidget, QStringLiteral("Onglet numéro %1").arg(i));
        QVERIFY(host(w, tabs, QSize(200, 120)));
        QToolButton *left = nullptr;
        QToolButton *right = nullptr;
        // The buttons are found by arrow type rather than by child order.
        for (QToolButton *b : tabs->tabBar()->findChildren<QToolButton *>()) {
            if (b->arrowType() == Qt::LeftArrow)
                left = b;
            else if (b->arrowType() == Qt::RightArrow)
                right = b;
        }
        QVERIFY(left && right);
        PM_TRY_VERIFY(right->isVisible());
        // The scroll buttons are skinned as an up-down control, drawn as two halves.
        QCOMPARE(SkinStyle::current()->state(right)->kind, SkinKind::UpDown);
        // The left half, disabled while the first tab shows; the right half, then pressed.
        const QPoint middle(right->width() / 2, right->height() / 2);
        // At the first tab the left half is disabled (frame 3) and the right half at rest (frame
        // 5). Pressing the right half shows frame 6.
        QCOMPARE(pixel(*left, middle), controlColour(CodedUpDownHorz, 3));
        QCOMPARE(pixel(*right, middle), controlColour(CodedUpDownHorz, 5));
        QTest::mousePress(right, Qt::LeftButton, {}, middle);
        QCOMPARE(pixel(*right, middle), controlColour(CodedUpDownHorz, 6));
        QTest::mouseRelease(right, Qt::LeftButton, {}, middle);
        // Once the release has scrolled the bar, the left half is enabled and shows frame 1. The
        // compare retries because that repaint can arrive late.
        PM_TRY_COMPARE(pixel(*left, middle), controlColour(CodedUpDownHorz, 1));
    }

    void tabCloseBoxes()
    {
        // host() is not used because this case needs the KeepingWindow as the window that receives
        // the close events.
        KeepingWindow w;
        auto *layout = new QVBoxLayout(&w);
        auto *tabs = new QTabWidget;
        // This property turns on the skin's close boxes for this tab widget.
        tabs->setProperty(SkinTags::Property, SkinTags::TabCloseBox);
        layout->addWidget(tabs);
        // The guard becomes null when the page is deleted, which is how the test sees that the
        // close went through.
        QPointer<QWidget> first = new QWidget;
        tabs->addTab(first, QStringLiteral("Premier onglet"));
        tabs->addTab(new QWidget, QStringLiteral("Second onglet"));
        tabs->resize(300, 200);
        QVERIFY(showActive(w));
        QTabBar *bar = tabs->tabBar();
        // Taken from the same helper the skin uses, so the test clicks where the box is drawn.
        const QRect box = SkinTabs::closeBox(bar->tabRect(0));
        // Drawn in the current tab's text colour over the tab.
        const QRgb boxColour = m_data->content().Tabs->MouseOverColour2.rgb() & 0xFFFFFF;
        QCOMPARE(pixel(*bar, box.topLeft()), boxColour);
        QCOMPARE(pixel(*bar, box.center()), boxColour);
        // One pixel right of the centre shows the tab's frame 2, so the box is drawn as a figure
        // over the tab and not as a filled square.
        QCOMPARE(pixel(*bar, box.center() + QPoint(1, 0)), controlColour(CodedTabs, 2));

        // The window keeps the page, then lets it go.
        w.keep = true;
        QTest::mouseClick(bar, Qt::LeftButton, {}, box.center());
        QCOMPARE(w.asked, 1);
        QCOMPARE(tabs->count(), 2);
        // When the window lets go, the second click removes the tab. Deleting the page may be
        // deferred, hence the retrying check.
        w.keep = false;
        QTest::mouseClick(bar, Qt::LeftButton, {}, box.center());
        QCOMPARE(w.asked, 2);
        QCOMPARE(tabs->count(), 1);
        PM_TRY_VERIFY(!first);
        // A click beside the box only selects.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).topLeft() + QPoint(3, 5));
        QCOMPARE(tabs->count(), 1);
    }

    void trackBar_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        // Both orientations run, because a standing slider swaps the thumb's size and puts its
        // minimum at the bottom.
        QTest::newRow("horizontal") << Qt::Horizontal;
        QTest::newRow("vertical") << Qt::Vertical;
    }
    void trackBar()
    {
        QFETCH(Qt::Orientation, orientation);
        const bool vertical = orientation == Qt::Vertical;
        QWidget w;
        auto *slider = new QSlider(orientation);
        slider->setRange(0, 100);
        slider->setValue(0);
        QVERIFY(host(w, slider, vertical ? QSize(30, 200) : QSize(200, 30)));
        // Built by hand with the range and position the slider was given, as QSlider would fill it
        // in.
        QStyleOptionSlider opt;
        opt.initFrom(slider);
        opt.orientation = orientation;
        opt.minimum = 0;
        opt.maximum = 100;
        opt.sliderPosition = 0;
        // upsideDown is true for a standing bar because QSlider sets it that way when it fills in
        // its own option, which puts value 0 at the bottom.
        opt.upsideDown = vertical; // as the control fills it in: its minimum at the bottom
        opt.subControls = QStyle::SC_All;
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
        // A standing thumb is the lying one turned: width and height trade places.
        QCOMPARE(handle.size(), vertical ? QSize(CodedThumbH, CodedThumbW) : QSize(CodedThumbW, CodedThumbH));
        // Value 0 sits at the left, or at the bottom of a standing bar.
        QCOMPARE(vertical ? handle.bottom() : handle.left(), vertical ? slider->height() - 1 : 0);
        const int thumbElement = vertical ? CodedThumbVert : CodedThumbHorz;
        // Frame 2 of the thumb in every state; the channel beyond it.
        QCOMPARE(pixel(*slider, handle.center()), controlColour(thumbElement, 2));
        // A point 100 pixels along the slider, past the handle at value 0, lies on the channel.
        const QPoint channel = vertical ? QPoint(handle.center().x(), 100) : QPoint(100, handle.center().y());
        QCOMPARE(pixel(*slider, channel), controlColour(vertical ? CodedTrackVert : CodedTrack, 1));
        QTest::mouseMove(slider, handle.center());
        QTest::qWait(50);
        QCOMPARE(pixel(*slider, handle.center()), controlColour(thumbElement, 2));
        slider->setFocus();
        QCOMPARE(pixel(*slider, handle.center()), controlColour(thumbElement, 2));
        // Dragged by its thumb as it is drawn.
        QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
        QCOMPARE(pixel(*slider, handle.center()), controlColour(thumbElement, 2));
        const QPoint half = vertical ? QPoint(handle.center().x(), slider->height() / 2)
                                     : QPoint(slider->width() / 2, handle.center().y());
        QTest::mouseMove(slider, half);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, half);
        // Half the length maps to about 50. The tolerance of 3 allows for rounding in the mapping
        // from pixels to values.
        QVERIFY2(qAbs(slider->value() - 50) <= 3, qPrintable(QString::number(slider->value())));
        slider->setEnabled(false);
        // The option is reused with the new value to find where the moved handle is painted.
        opt.sliderPosition = slider->value();
        const QRect moved = slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider);
        QCOMPARE(pixel(*slider, moved.center()), controlColour(thumbElement, 2));
    }

    void upDown()
    {
        QWidget w;
        auto *spin = new QSpinBox;
        spin->setRange(0, 10);
        spin->setValue(5);
        QVERIFY(host(w, spin, QSize(80, 30)));
        // The edit's frame, then the halves 3 pixels inside it.
        QCOMPARE(pixel(*spin, QPoint(0, 0)), ShadowColour);
        QCOMPARE(pixel(*spin, QPoint(1, 1)), White);
        QCOMPARE(pixel(*spin, QPoint(2, 2)), White);
        // For an 80 by 30 box the halves stand 3 pixels in from the right and top: up spans rows 3
        // to 14 and down rows 15 to 26, each CodedUpDownWidth wide.
        const QRect up(80 - 3 - CodedUpDownWidth, 3, CodedUpDownWidth, 12);
        const QRect down(80 - 3 - CodedUpDownWidth, 15, CodedUpDownWidth, 12);
        // One pixel inside each half's corner, so the point falls on the half's image rather than
        // its edge.
        auto corner = [](const QRect &r) { return r.topLeft() + QPoint(1, 1); };
        QCOMPARE(pixel(*spin, corner(up)), controlColour(CodedUpDownVert, 1));
        // The halves use separate frames of one element: up rests at 1, down at 5. Pressed up
        // shows 2, and disabled shows 3 and 7.
        QCOMPARE(pixel(*spin, corner(down)), controlColour(CodedUpDownVert, 5));
        // The glyph of the same frame in the middle of each half.
        QCOMPARE(pixel(*spin, up.center()), controlColour(CodedUpDownGlyph, 1));
        QCOMPARE(pixel(*spin, down.center()), controlColour(CodedUpDownGlyph, 5));
        // The inner line edit ends left of the up half, so text never runs under the buttons.
        QVERIFY(spin->findChild<QLineEdit *>()->geometry().right() < up.left());

        // Hover and focus change nothing; pressed shows frame 2 in that half only.
        QTest::mouseMove(spin, up.center());
        QTest::qWait(50);
        QCOMPARE(pixel(*spin, corner(up)), controlColour(CodedUpDownVert, 1));
        QTest::mousePress(spin, Qt::LeftButton, {}, up.center());
        QCOMPARE(pixel(*spin, corner(up)), controlColour(CodedUpDownVert, 2));
        QCOMPARE(pixel(*spin, corner(down)), controlColour(CodedUpDownVert, 5));
        QTest::mouseRelease(spin, Qt::LeftButton, {}, up.center());
        // A click on the up half steps 5 to 6, and one on the down half steps back to 5.
        QCOMPARE(spin->value(), 6);
        QCOMPARE(pixel(*spin, corner(up)), controlColour(CodedUpDownVert, 1));
        QTest::mouseClick(spin, Qt::LeftButton, {}, down.center());
        QCOMPARE(spin->value(), 5);

        spin->setEnabled(false);
        QCOMPARE(pixel(*spin, corner(up)), controlColour(CodedUpDownVert, 3));
        QCOMPARE(pixel(*spin, corner(down)), controlColour(CodedUpDownVert, 7));
    }

    void progress_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        // done = (value - minimum) / (maximum - minimum) * 200. For example, (100 - 50) / (250 -
        // 50) * 200 = 50.
        QTest::addColumn<int>("done"); // pixels of 200
        QTest::newRow("empty") << 0 << 100 << 0 << 0;
        QTest::newRow("half") << 0 << 100 << 50 << 100;
        QTest::newRow("full") << 0 << 100 << 100 << 200;
        QTest::newRow("full from a lower limit") << 40 << 100 << 100 << 200;
        QTest::newRow("at its lower limit") << 50 << 100 << 50 << 0;
        QTest::newRow("a quarter above its lower limit") << 50 << 250 << 100 << 50;
    }
    void progress()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, done);
        QWidget w;
        auto *bar = new QProgressBar;
        // With the text hidden, every pixel in the checked row belongs to the bar's fill or
        // groove.
        bar->setTextVisible(false);
        bar->setRange(minimum, maximum);
        bar->setValue(value);
        QVERIFY(host(w, bar, QSize(200, 16)));
        const QImage img = bar->grab().toImage();
        // Row 8 is the middle of the 16-pixel height. Filled columns show frame 2 and the rest
        // frame 1.
        for (int x = 0; x < 200; ++x)
            QCOMPARE(img.pixel(x, 8) & 0xFFFFFF, controlColour(CodedProgress, x < done ? 2 : 1));

        // Standing, it fills from the bottom.
        bar->setOrientation(Qt::Vertical);
        bar->setFixedSize(16, 200);
        const QImage standing = bar->grab().toImage();
        // Standing, row y is filled when y >= 200 - done. At half, rows 100 to 199 are filled.
        for (int y = 0; y < 200; ++y)
            QCOMPARE(standing.pixel(8, y) & 0xFFFFFF, controlColour(CodedProgress, y >= 200 - done ? 2 : 1));
    }

    void editFrame()
    {
        QWidget w;
        auto *edit = new QLineEdit(QStringLiteral("texte"));
        QVERIFY(host(w, edit, QSize(120, 26)));
        // Shadow at both outer corners and white just inside them. The check is reused so that
        // hover and focus are shown to change nothing.
        auto check = [&]() -> bool {
            PM_COMPARE(pixel(*edit, QPoint(0, 0)), ShadowColour);
            PM_COMPARE(pixel(*edit, QPoint(119, 25)), ShadowColour);
            PM_COMPARE(pixel(*edit, QPoint(1, 1)), White);
            PM_COMPARE(pixel(*edit, QPoint(2, 12)), White);
            PM_COMPARE(pixel(*edit, QPoint(117, 23)), White);
            return true;
        };
        QVERIFY(check());
        QTest::mouseMove(edit, QPoint(50, 10));
        QVERIFY(check());
        edit->setFocus();
        // Focus is set asynchronously, so the check waits for it before comparing.
        PM_TRY_VERIFY(edit->hasFocus());
        QVERIFY(check());
        edit->setEnabled(false);
        // Disabled, only the outer shadow is checked.
        QCOMPARE(pixel(*edit, QPoint(0, 0)), ShadowColour);
    }

    void comboBox()
    {
        QWidget w;
        auto *combo = new QComboBox;
        // Forty items make the dropped-down list long enough to need the scroll bar checked later.
        for (int i = 0; i < 40; ++i)
            combo->addItem(QStringLiteral("choix %1").arg(i));
        QVERIFY(host(w, combo, QSize(150, 24)));
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        const QRect button = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
        QVERIFY(!button.isEmpty());
        // The arrow button runs to the combo's last column.
        QCOMPARE(button.right(), combo->width() - 1);
        // The skin's extra images lie over its combo button.
        auto buttonPixel = [&] { return pixel(*combo, button.center()); };
        auto edgePixel = [&] { return pixel(*combo, QPoint(0, 12)); };
        // The button shows the skin's extra image at frame 1, and the left edge shows the
        // sunk-edge element's frame 1.
        QCOMPARE(buttonPixel(), codedColour(Coded::Extra, 1));
        QCOMPARE(edgePixel(), controlColour(CodedSunkEdge, 1));
        // The edit part stays white.
        QCOMPARE(pixel(*combo, QPoint(4, 3)), White);
        QCOMPARE(combo->style()->hitTestComplexControl(QStyle::CC_ComboBox, &opt, button.center(), combo),
                 QStyle::SC_ComboBoxArrow);

        QTest::mouseMove(combo, button.center());
        PM_TRY_COMPARE(buttonPixel(), codedColour(Coded::Extra, 4));
        // Moving to the window's bottom-left corner takes the pointer off the combo, so the hot
        // frame 4 must go back to 1.
        QTest::mouseMove(&w, QPoint(1, w.height() - 2));
        PM_TRY_COMPARE(buttonPixel(), codedColour(Coded::Extra, 1));
        // Focus alone brings back the same frame 4 as hover.
        combo->setFocus();
        PM_TRY_COMPARE(buttonPixel(), codedColour(Coded::Extra, 4));

        // Dropped down: frame 2.
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        PM_TRY_VERIFY(list->isVisible());
        // While the list is dropped down the button shows frame 2.
        PM_TRY_COMPARE(buttonPixel(), codedColour(Coded::Extra, 2));
        combo->hidePopup();
        PM_TRY_VERIFY(!list->isVisible());

        // The bar of an editable one's list is never hot nor pressed.
        combo->setEditable(true);
        combo->showPopup();
        PM_TRY_VERIFY(list->isVisible());
        QScrollBar *listBar = list->verticalScrollBar();
        PM_TRY_VERIFY(listBar->isVisible());
        QVERIFY(SkinStyle::current()->state(listBar));
        const QRect up = partRect(*listBar, QStyle::SC_ScrollBarSubLine);
        QCOMPARE(pixel(*listBar, up.center()), controlColour(CodedScrollbar, 9));
        QTest::mouseMove(listBar, up.center());
        QTest::qWait(50);
        QCOMPARE(pixel(*listBar, up.center()), controlColour(CodedScrollbar, 9));
        combo->hidePopup();
        PM_TRY_VERIFY(!list->isVisible());

        combo->setEnabled(false);
        // Disabled, both the button and the edge show frame 3.
        QCOMPARE(buttonPixel(), codedColour(Coded::Extra, 3));
        QCOMPARE(edgePixel(), controlColour(CodedSunkEdge, 3));
    }

    void editableComboKeepsItsEditInside()
    {
        QWidget w;
        auto *combo = new QComboBox;
        combo->setEditable(true);
        combo->addItem(QStringLiteral("un"));
        QVERIFY(host(w, combo, QSize(150, 24)));
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        const QRect button = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
        const QRect edit = combo->lineEdit()->geometry();
        // The edit stays more than 3 pixels left of the button and inside a 2-pixel margin at the
        // top and bottom, so it never covers the skinned button or frame.
        QVERIFY(edit.right() < button.left() - 3);
        QVERIFY(edit.top() >= 2 && edit.bottom() <= combo->height() - 3);
        QCOMPARE(pixel(*combo, button.center()), codedColour(Coded::Extra, 1));
    }

    void dateEdit()
    {
        QWidget w;
        auto *date = new QDateEdit(QDate(2024, 5, 17));
        date->setCalendarPopup(true);
        QVERIFY(host(w, date, QSize(140, 26)));
        QCOMPARE(pixel(*date, QPoint(0, 0)), ShadowColour);
        QCOMPARE(pixel(*date, QPoint(1, 1)), White);
        QStyleOptionComboBox opt;
        opt.initFrom(date);
        // frame is set by hand because initFrom does not fill it in, and the arrow rect is queried
        // with a frame.
        opt.frame = true;
        const QRect button = date->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, date);
        // The arrow button is inset 2 pixels at the top and bottom.
        QCOMPARE(button.height(), date->height() - 4);
        // The combo arrow's frame 1, hot frame 4 (cut from the combo button's cells, where the
        // extra images lie over the button).
        QCOMPARE(pixel(*date, button.center()), codedColour(Coded::Extra, 1));
        QTest::mouseMove(date, button.center());
        PM_TRY_COMPARE(pixel(*date, button.center()), codedColour(Coded::Extra, 4));
        QTest::mouseClick(date, Qt::LeftButton, {}, button.center());
        // Clicking the arrow opens the calendar, and Escape closes it again before the next part.
        PM_TRY_VERIFY(date->calendarWidget() && date->calendarWidget()->isVisible());
        QTest::keyClick(date->calendarWidget(), Qt::Key_Escape);

        // Without its calendar it is a spin box with up and down halves.
        auto *plain = new QDateEdit(QDate(2024, 5, 17));
        w.layout()->addWidget(plain);
        plain->setFixedSize(140, 30);
        PM_TRY_VERIFY(plain->isVisible());
        QVERIFY(SkinStyle::current()->state(plain));
        // Two pixels below and one inside the up half's top-left corner, at a 140-pixel width,
        // which shows the up-down element's frame 1.
        QCOMPARE(pixel(*plain, QPoint(140 - 3 - CodedUpDownWidth + 1, 4)), controlColour(CodedUpDownVert, 1));
    }

    void header()
    {
        QWidget w;
        auto *view = new QTableView;
        auto *model = new QStandardItemModel(5, 2, view);
        model->setHorizontalHeaderLabels({QStringLiteral("Mot"), QStringLiteral("Remplacement")});
        view->setModel(model);
        // With no stretching, the two 60-pixel sections leave an empty stretch of header to their
        // right.
        view->horizontalHeader()->setStretchLastSection(false);
        view->horizontalHeader()->resizeSection(0, 60);
        view->horizontalHeader()->resizeSection(1, 60);
        QVERIFY(host(w, view, QSize(300, 150)));
        QHeaderView *header = view->horizontalHeader();
        QVERIFY(SkinStyle::current()->state(header));
        QCOMPARE(SkinStyle::current()->state(header)->kind, SkinKind::Header);
        // Three pixels into each section and two down, inside the section image.
        const QPoint first(header->sectionViewportPosition(0) + 3, 2);
        const QPoint second(header->sectionViewportPosition(1) + 3, 2);
        QCOMPARE(pixel(*header, first), controlColour(CodedHeaderbar, 1));
        // Right of the last section.
        QCOMPARE(pixel(*header, QPoint(header->width() - 3, 2)), controlColour(CodedHeaderbar, 1));
        QTest::mouseMove(header, second + QPoint(5, 5));
        // Hovering the second section gives it frame 2 and leaves the first at frame 1.
        PM_TRY_COMPARE(pixel(*header, second), controlColour(CodedHeaderbar, 2));
        QCOMPARE(pixel(*header, first), controlColour(CodedHeaderbar, 1));
    }

    void skinOffGivesTheBaseLookBack()
    {
        QWidget w;
        auto *bar = new QScrollBar(Qt::Vertical);
        bar->setRange(0, 100);
        QVERIFY(host(w, bar, QSize(CodedScrollExtent, 200)));
        // With the skin on, the bar shows its arrow frame 9.
        QCOMPARE(pixel(*bar, QPoint(8, 8)), controlColour(CodedScrollbar, 9));
        QVERIFY(switchSkin(false));
        // Switching off leaves no current skin style.
        QVERIFY(!SkinStyle::current());
        QScrollBar fresh(Qt::Vertical);
        // A bar that existed before the switch must take back the same size hint as one that was
        // never skinned.
        QCOMPARE(bar->sizeHint(), fresh.sizeHint());
        const QImage img = bar->grab().toImage();
        // Every pixel of the repainted bar is scanned, so a region left skinned anywhere fails the
        // test.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                QCOMPARE(qGreen(img.pixel(x, y)) == 99 && qRed(img.pixel(x, y)) < 30, false);
    }
};

// The moc include supplies the Q_OBJECT code for a class declared in this .cpp file.
PM_TEST_MAIN(TestSkinControls)
#include "tst_skincontrols.moc"
