/*
 * Tests the GIF animator by building small GIFs in memory with GifBuilder, loading them into an
 * animator inside a shown 100 x 100 window, and comparing what the widget paints with frames
 * composed by hand in expected(). Most tests call TimerExpired() themselves to step frames one by
 * one. Only runsOnItsTimerAndStopsWhenDeleted lets the animator's own timer run. init() and
 * cleanup() create and delete the window before and after each test, and deleting the window also
 * deletes every animator made by animatorOf, so those tests never delete them.
 */
#include "gifbuilder.h"
#include "pixels.h"
#include "testenv.h"

#include "controls/wkgifanimator.h"
#include "controls/wktimer.h"
#include "imageformats/wkgifimage.h"

#include <QSignalSpy>

namespace {
// Each colour's palette index is its position here: black 0, red 1, green 2, blue 3, yellow 4.
const QRgb Red = qRgb(255, 0, 0), Green = qRgb(0, 255, 0), Blue = qRgb(0, 0, 255), Yellow = qRgb(255, 255, 0);
const QList<QRgb> palette8 = {qRgb(0, 0, 0),    Red, Green, Blue, Yellow, qRgb(255, 255, 255), qRgb(128, 128, 128),
                              qRgb(255, 0, 255)};

// Rows of palette indices, h rows of w entries, all holding the same index; GifBuilder takes
// pixels in this form.
QList<QList<int>> filled(int w, int h, int index)
{
    return QList<QList<int>>(h, QList<int>(w, index));
}

// Four frames on a 4 x 4 screen whose background is yellow:
// 0 all red, kept, 200 ms; 1 blue square at (2, 2), cleared to the
// background, 30 ms; 2 green square at (0, 0), restored to what was
// before, 20 s; 3 one transparent pixel at (3, 0), 0 ms.
QByteArray steps(bool looping = true)
{
    // The last argument makes palette index 4, yellow, the screen background that frame 1's
    // disposal clears to.
    GifBuilder g("89a", 4, 4, palette8, 4);
    if (looping)
        g.loop(0);
    // The first argument of control is the delay in hundredths of a second and the second is the
    // disposal, so this frame waits 200 ms and is kept.
    g.control(20, 1);
    g.image(filled(4, 4, 1), 0, 0, {}, false, 3);
    g.control(3, 2);
    g.image(filled(2, 2, 3), 2, 2, {}, false, 3);
    g.control(2000, 3);
    g.image(filled(2, 2, 2), 0, 0, {}, false, 3);
    // The third argument names the transparent index, here 0, so frame 3's single pixel lets the
    // frame beneath show through.
    g.control(0, 0, 0);
    g.image(filled(1, 1, 0), 3, 0, {}, false, 3);
    return g.done();
}

// What each frame shows once composed, row by row.
QImage expected(int frame)
{
    // Frame 0 covers the screen in red and is kept, so every later frame starts from red.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Red);
    if (frame == 1)
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                image.setPixel(x, y, Blue);
    // Frame 1's blue square is cleared to the yellow background once it has been shown, so frames
    // 2 and 3 both show yellow there.
    if (frame >= 2)
        for (int y = 2; y < 4; ++y)
            for (int x = 2; x < 4; ++x)
                image.setPixel(x, y, Yellow);
    // Frame 2's green square is restored afterwards, so frame 3 shows red at (0, 0), and its
    // transparent pixel at (3, 0) also shows red.
    if (frame == 2)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                image.setPixel(x, y, Green);
    return image;
}

// Returns true only after every one of the 16 pixels matches; a PM_COMPARE that fails is expected
// to make the function return early, which is why the caller must check the result.
[[nodiscard]] bool showsFrame(TWkGIFAnimator &animator, int frame)
{
    const QImage shown = shot(animator);
    PM_COMPARE(shown.size(), QSize(4, 4));
    const QImage want = expected(frame);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            PM_COMPARE(shown.pixel(x, y), want.pixel(x, y));
    return true;
}
} // namespace

class TestWkGifAnimator : public QObject
{
    Q_OBJECT

    QWidget *m_window = nullptr;

    // The animator is a child of m_window, so cleanup() deletes it with the window.
    TWkGIFAnimator *animatorOf(const QByteArray &gif)
    {
        auto *animator = new TWkGIFAnimator(m_window);
        animator->Image()->LoadFromStream(gif);
        animator->show();
        return animator;
    }

private slots:
    void init()
    {
        m_window = new QWidget;
        m_window->resize(100, 100);
        m_window->show();
    }
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    // Defaults of an animator with no picture, including a zero delay.
    void newAnimator()
    {
        TWkGIFAnimator animator;
        QCOMPARE(animator.size(), QSize(105, 105));
        QVERIFY(!animator.Animate());
        QVERIFY(animator.Loop());
        QVERIFY(animator.Transparent());
        QVERIFY(animator.AutoSize());
        QVERIFY(animator.Threaded());
        QVERIFY(!animator.AsyncDrawing());
        QCOMPARE(animator.FrameDelay(), 0u);
    }

    // Each tick shows the next frame, composed from the frames before it
    // by their disposal, and stays for that frame's delay.
    void stepsThroughTheFrames()
    {
        TWkGIFAnimator *animator = animatorOf(steps());
        QCOMPARE(animator->size(), QSize(4, 4));
        QSignalSpy changed(animator, &TWkGIFAnimator::OnFrameChanged);
        // The test expects frame 1's 30 ms and frame 3's 0 ms both to run as 50 ms, and frame 2's
        // 20 s to be held at 10000 ms.
        const unsigned delays[] = {200, 50, 10000, 50};
        QVERIFY(showsFrame(*animator, 0));
        QCOMPARE(animator->FrameDelay(), delays[0]);
        for (int tick = 1; tick <= 8; ++tick) {
            animator->TimerExpired();
            // Eight ticks go round the four frames twice, 1, 2, 3, 0, 1, 2, 3, 0, and each tick
            // must also set the timer to the new frame's delay.
            const int frame = tick % 4;
            QCOMPARE(animator->FrameIndex(), frame);
            QVERIFY2(showsFrame(*animator, frame), qPrintable(QString::number(tick)));
            QCOMPARE(animator->FrameDelay(), delays[frame]);
            QCOMPARE(animator->timer()->Interval(), delays[frame]);
        }
        // One signal per tick: each of the eight steps counts, including the two that return to
        // frame 0.
        QCOMPARE(changed.count(), 8);
    }

    // Jumping to a frame composes it from the start, as stepping does.
    void jumpsToAFrame()
    {
        for (int frame : {3, 2, 1, 0}) {
            TWkGIFAnimator *animator = animatorOf(steps());
            animator->setFrameIndex(frame);
            QCOMPARE(animator->FrameIndex(), frame);
            QVERIFY(showsFrame(*animator, frame));
            delete animator;
        }
    }

    void frameIndexBounds()
    {
        TWkGIFAnimator *animator = animatorOf(steps());
        QSignalSpy changed(animator, &TWkGIFAnimator::OnFrameChanged);
        // Indices 4 and -1 are outside the four frames and must be ignored; setting 0 again leaves
        // the frame unchanged, so none of the three emits OnFrameChanged.
        animator->setFrameIndex(4);
        animator->setFrameIndex(-1);
        animator->setFrameIndex(0);
        QCOMPARE(animator->FrameIndex(), 0);
        QCOMPARE(changed.count(), 0);
        animator->setAnimate(true);
        animator->setFrameIndex(2);
        QCOMPARE(changed.count(), 1);
        // While animating, a jump also reloads the timer with the new frame's delay, here frame
        // 2's capped 10000 ms.
        QCOMPARE(animator->timer()->Interval(), 10000u);
        animator->TimerExpired();
        QCOMPARE(animator->FrameIndex(), 3);
        animator->setAnimate(false);
    }

    // Without Loop the animation goes round once and stops on frame 0.
    void stopsWithoutLoop()
    {
        // steps(false) has no loop extension, and setLoop(false) turns looping off as well.
        TWkGIFAnimator *animator = animatorOf(steps(false));
        animator->setLoop(false);
        QSignalSpy started(animator, &TWkGIFAnimator::OnStart);
        QSignalSpy stopped(animator, &TWkGIFAnimator::OnStop);
        animator->setAnimate(true);
        QVERIFY(animator->Animate());
        QCOMPARE(started.count(), 1);
        QList<int> shown;
        for (int tick = 0; tick < 4; ++tick) {
            animator->TimerExpired();
            shown.append(animator->FrameIndex());
        }
        // After frame 3 the animation returns to frame 0 and stops there, emitting OnStop once and
        // disabling the timer.
        QCOMPARE(shown, (QList<int>{1, 2, 3, 0}));
        QCOMPARE(stopped.count(), 1);
        QVERIFY(!animator->Animate());
        QVERIFY(!animator->timer()->Enabled());
    }

    void hiddenAnimatorDoesNotStep()
    {
        TWkGIFAnimator *animator = animatorOf(steps());
        animator->hide();
        // A tick on a hidden animator, or on one whose window is hidden, must leave the frame
        // alone; it only steps once both are visible.
        animator->TimerExpired();
        QCOMPARE(animator->FrameIndex(), 0);
        animator->show();
        m_window->hide();
        animator->TimerExpired();
        QCOMPARE(animator->FrameIndex(), 0);
        m_window->show();
        animator->TimerExpired();
        QCOMPARE(animator->FrameIndex(), 1);
    }

    void oneFrameNeverAnimates()
    {
        GifBuilder g("89a", 2, 2, palette8);
        g.control(10, 0);
        g.image(filled(2, 2, 1), 0, 0, {}, false, 3);
        TWkGIFAnimator *animator = animatorOf(g.done());
        animator->setAnimate(true);
        // A single frame gets no delay even while animating, and a tick leaves it on frame 0.
        QCOMPARE(animator->FrameDelay(), 0u);
        animator->TimerExpired();
        QCOMPARE(animator->FrameIndex(), 0);
    }

    // The transparent colour of the image's current frame shows what is
    // under the control.
    void transparentPixelsShowTheParent()
    {
        GifBuilder g("89a", 3, 1, palette8);
        // Index 3, blue, is transparent, so the middle pixel of the row red, blue, green must show
        // the window's own colour.
        g.control(0, 0, 3);
        g.image({{1, 3, 2}}, 0, 0, {}, false, 3);
        TWkGIFAnimator *animator = animatorOf(g.done());
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, qRgb(10, 20, 30));
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
        animator->move(5, 5);
        const QImage window = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The animator sits at (5, 5), so window pixels 5, 6 and 7 on row 5 are the three image
        // pixels.
        QCOMPARE(window.pixel(5, 5), Red);
        QCOMPARE(window.pixel(6, 5), qRgb(10, 20, 30));
        QCOMPARE(window.pixel(7, 5), Green);
        animator->setTransparent(false);
        const QImage opaque = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // With Transparent off the same pixel paints the blue it holds.
        QCOMPARE(opaque.pixel(6, 5), Blue);
    }

    void stretchAndCentre()
    {
        GifBuilder g("89a", 4, 4, palette8);
        g.image(filled(4, 4, 1), 0, 0, {}, false, 3);
        g.image(filled(4, 4, 2), 0, 0, {}, false, 3);
        TWkGIFAnimator *animator = animatorOf(g.done());
        animator->setAutoSize(false);
        animator->resize(8, 8);
        animator->setColor(Qt::white);
        // A 4 x 4 picture centred in 8 x 8 starts at (8 - 4) / 2 = 2, so pixels 2 to 5 are red and
        // 1 and 6 show the white colour.
        animator->setCenter(true);
        QImage shown = shot(*animator);
        QCOMPARE(shown.pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(shown.pixel(2, 2), Red);
        QCOMPARE(shown.pixel(5, 5), Red);
        QCOMPARE(shown.pixel(6, 6), qRgb(255, 255, 255));
        // Stretched, the picture fills all 8 x 8 pixels from (0, 0) to (7, 7).
        animator->setStretch(true);
        shown = shot(*animator);
        QCOMPARE(shown.pixel(0, 0), Red);
        QCOMPARE(shown.pixel(7, 7), Red);
    }

    // The real timer steps the frames; deleting the animator while it runs
    // stops the timer before the frames go.
    void runsOnItsTimerAndStopsWhenDeleted()
    {
        TWkGIFAnimator *animator = animatorOf(steps());
        animator->setFrameIndex(1);
        animator->setAnimate(true);
        QSignalSpy changed(animator, &TWkGIFAnimator::OnFrameChanged);
        // PM_TRY_VERIFY waits for the real timer to step at least once away from frame 1.
        PM_TRY_VERIFY(changed.count() >= 1);
        QVERIFY(animator->FrameIndex() != 1);
        delete animator;
    }

    // A small frame on a huge logical screen: nothing is composed, nothing
    // is shown, nothing fails.
    void hugeScreen()
    {
        // A 65535 x 65535 screen would need about 4.3 billion pixels; the animator must decline to
        // compose it yet keep stepping frames and painting.
        GifBuilder g("89a", 0xFFFF, 0xFFFF, palette8);
        g.image(filled(2, 2, 1), 0, 0, {}, false, 3);
        g.image(filled(2, 2, 2), 0, 0, {}, false, 3);
        TWkGIFAnimator *animator = animatorOf(g.done());
        animator->setAutoSize(false);
        animator->resize(8, 8);
        std::optional<QRgb> transColor;
        QVERIFY(animator->GetFrameBitmap(0, transColor).isNull());
        animator->TimerExpired();
        QCOMPARE(animator->FrameIndex(), 1);
        QVERIFY(!shot(*animator).isNull());
    }

    // A form names the file it shows; a missing one leaves it empty.
    void pictureFromAFile()
    {
        const QString path = TestEnv::root() + "/steps.gif";
        QVERIFY(TestEnv::writeFile(path, steps()));
        TWkGIFAnimator animator;
        QSignalSpy changes(&animator, &TWkGIFAnimator::OnChange);
        // Setting "Picture" by name loads the file and emits OnChange once; the size hint then
        // follows the 4 x 4 screen.
        animator.setProperty("Picture", path);
        QCOMPARE(animator.Image()->Count(), 4);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(animator.sizeHint(), QSize(4, 4));
        // A path that does not exist leaves no frames at all.
        animator.setProperty("Picture", QString(path + ".absent"));
        QCOMPARE(animator.Image()->Count(), 0);
    }

    // Our own mascot: 4 frames of 32 x 32 that loop for ever.
    void mascotPicture()
    {
        TWkGIFAnimator animator;
        animator.setPicture(QStringLiteral(":/images/pstmy.gif"));
        TWkGIFImage &image = *animator.Image();
        QCOMPARE(image.Count(), 4);
        QCOMPARE(image.ScreenWidth(), 32);
        QCOMPARE(image.ScreenHeight(), 32);
        QVERIFY(image.Looping());
        QCOMPARE(image.RepeatCount(), quint16(0));
        // Set up as the main window's form does: from frame 2, with its delay.
        animator.setFrameIndex(2);
        animator.setAnimate(true);
        QCOMPARE(animator.FrameIndex(), 2);
        QCOMPARE(animator.timer()->Interval(), 80u);
        animator.setAnimate(false);
        for (int i = 0; i < 4; ++i) {
            // Every frame of the mascot has a transparent colour, clears to the background and
            // decoded without corruption.
            QVERIFY(image.Frames(i).FTransparentColor);
            QCOMPARE(image.Frames(i).FDisposal, fdToBackground);
            QVERIFY(!image.Frames(i).FCorrupted);
        }
    }
};

PM_TEST_MAIN(TestWkGifAnimator)
#include "tst_wkgifanimator.moc"
