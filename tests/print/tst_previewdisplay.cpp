/*
 * Tests how TPrintPreview shows recorded pages: which page is current and how it is clamped, zoom
 * limits and fit modes, keys, wheel and drag scrolling, the sheet's context menu and the mouse
 * signals it forwards, paper view options, the painted pixels, and the visible page rectangle.
 * Every test builds its own preview. The helpers record pages through BeginDoc, NewPage and
 * EndDoc, show a window at an exact size, and send a synthetic wheel turn. Some tests record
 * before the window is shown and others after, so the layout must follow either order.
 */
#include "testenv.h"

#include "print/paperpreview.h"
#include "print/printpreview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Pages with a black square 10 mm from the corner, 20 mm a side.
[[nodiscard]] bool record(TPrintPreview &preview, int count)
{
    // Callers wrap the result in QVERIFY, so a failure at any step here fails the calling test.
    PM_VERIFY(preview.BeginDoc());
    for (int i = 1; i <= count; ++i) {
        // BeginDoc already opens the first page, so NewPage is only called from the second page
        // on, and count pages are recorded in all.
        if (i > 1)
            PM_VERIFY(preview.NewPage());
        // Units are hundredths of a millimetre: the square spans 1000 to 2999, that is 10 mm to 30
        // mm on both axes.
        preview.Canvas()->fillRect(QRect(1000, 1000, 2000, 2000), Qt::black);
    }
    PM_VERIFY(preview.EndDoc());
    return true;
}

// On screen at that size: a window lays its sheet out when it is shown and resized.
[[nodiscard]] bool show(TPrintPreview &preview, const QSize &size)
{
    // Resizing before show makes the first layout use this size.
    preview.resize(size);
    preview.show();
    PM_VERIFY(Await::exposed(&preview));
    // Fails if the window system has not kept the requested size, since later checks derive sheet
    // sizes from it.
    PM_COMPARE(preview.size(), size);
    return true;
}

void wheel(QWidget *target, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The turn happens at the target's centre, in its own coordinates, mapped to global for the
    // event.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    // The angle delta is (0, delta), so 120 is one forward notch of a normal wheel; the pixel
    // delta stays empty and the event is not inverted.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
    // sendEvent delivers the event synchronously, so its effect can be read on the next line.
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

// The page on its sheet: zoom modes and limits, the current page, keys,
// wheel and drag, and what is painted.
class TestPreviewDisplay : public QObject
{
    Q_OBJECT

private slots:
    // With nothing recorded, the sheet is not visible and the current page is 0.
    void noPage()
    {
        TPrintPreview preview;
        preview.resize(400, 300);
        preview.show();
        QVERIFY(Await::exposed(&preview));
        QVERIFY(!preview.paper()->isVisible());
        QCOMPARE(preview.CurrentPage(), 0);
        // Asking for a page that does not exist leaves the current page at 0.
        preview.setCurrentPage(3);
        QCOMPARE(preview.CurrentPage(), 0);
        // Keys, wheel and zoom do nothing harmful.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        wheel(preview.viewport(), 120, Qt::ControlModifier);
        preview.setZoomState(zsZoomToWidth);
        QCOMPARE(preview.CurrentPage(), 0);
    }

    // With 5 pages, a request below 1 gives page 1 and one above 5 gives page 5.
    void currentPage_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("shown");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("9") << 9 << 5;
        QTest::newRow("-4") << -4 << 1;
    }

    void currentPage()
    {
        QFETCH(int, asked);
        QFETCH(int, shown);
        TPrintPreview preview;
        QVERIFY(record(preview, 5));
        // The first page recorded is shown.
        QCOMPARE(preview.CurrentPage(), 1);
        QVERIFY(!preview.paper()->isHidden());
        // Starting from page 2 means the spy counts a change only when the page really moves;
        // asking for the page already shown would emit nothing.
        preview.setCurrentPage(2);
        QSignalSpy change(&preview, &TPrintPreview::OnChange);
        preview.setCurrentPage(asked);
        QCOMPARE(preview.CurrentPage(), shown);
        QCOMPARE(change.count(), shown == 2 ? 0 : 1);
        // Emptying the store hides the sheet.
        preview.Clear();
        QCOMPARE(preview.CurrentPage(), 0);
        QVERIFY(preview.paper()->isHidden());
    }

    // The default zoom range is 10 to 1000 percent; requests outside it are clamped to the nearer
    // limit.
    void zoomLimits_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("zoom");
        QTest::newRow("below") << 5 << 10;
        QTest::newRow("within") << 150 << 150;
        QTest::newRow("above") << 1500 << 1000;
    }

    void zoomLimits()
    {
        QFETCH(int, asked);
        QFETCH(int, zoom);
        TPrintPreview preview;
        preview.resize(600, 500);
        QVERIFY(record(preview, 1));
        QSignalSpy changes(&preview, &TPrintPreview::OnZoomChange);
        preview.setZoom(asked);
        // An explicit zoom switches the state to zsZoomOther and emits OnZoomChange exactly once,
        // clamped or not.
        QCOMPARE(preview.Zoom(), zoom);
        QCOMPARE(preview.ZoomState(), zsZoomOther);
        QCOMPARE(changes.count(), 1);
        // The sheet is the page at that zoom, with its border and shadow.
        const QSize extent = preview.DeviceExtent();
        // The page rectangle is the page extent at 100 percent scaled by zoom/100.
        QCOMPARE(preview.paper()->PageRect().size(),
                 QSize(MulDiv(extent.width(), zoom, 100), MulDiv(extent.height(), zoom, 100)));
        // The sheet adds 2 pixels of border (one on each side) and the default 3-pixel shadow: for
        // a page 1200 pixels wide on screen, the sheet is 1205 wide.
        QCOMPARE(preview.paper()->width(), MulDiv(extent.width(), zoom, 100) + 2 + 3);
    }

    // Zoom limits move the current zoom into range and refuse settings that would make the range
    // invalid.
    void zoomMinMax()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 1));
        preview.setZoom(50);
        // A minimum of 60 above the current 50 pulls the zoom up to 60.
        preview.setZoomMin(60);
        QCOMPARE(preview.Zoom(), 60);
        preview.setZoomMax(50); // below the minimum: refused
        QCOMPARE(preview.ZoomMax(), 1000);
        preview.setZoom(900);
        // A maximum of 800 below the current 900 pulls the zoom down to 800.
        preview.setZoomMax(800);
        QCOMPARE(preview.Zoom(), 800);
        // A minimum of 0 is refused and the earlier 60 stays.
        preview.setZoomMin(0);
        QCOMPARE(preview.ZoomMin(), 60);
        // A zero step becomes 1.
        preview.setZoomStep(0);
        QCOMPARE(preview.ZoomStep(), 1);
    }

    void fit_data()
    {
        // The window's proportions decide whether the page's height or width limits the fit.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("height");
        QTest::newRow("wide window: the height") << QSize(900, 400) << true;
        QTest::newRow("narrow tall window: the width") << QSize(300, 900) << false;
    }

    void fit()
    {
        QFETCH(QSize, window);
        QFETCH(bool, height);
        TPrintPreview preview;
        // Without a frame the viewport gets the whole window, so sizes can be compared with the
        // window directly.
        preview.setFrameShape(QFrame::NoFrame);
        QVERIFY(record(preview, 1));
        const QSize extent = preview.DeviceExtent();
        QVERIFY(show(preview, window));
        // A fresh preview starts in zsZoomToFit.
        QCOMPARE(preview.ZoomState(), zsZoomToFit);
        // maximumViewportSize is the space available when no scroll bar is shown.
        const QSize space = preview.maximumViewportSize();
        TPaperPreview *sheet = preview.paper();
        if (height)
            QCOMPARE(sheet->height(), space.height());
        else
            QCOMPARE(sheet->width(), space.width());
        // The fit zoom is the sheet's height converted back to logical units, as a percentage of
        // the page extent's height, rounded.
        QCOMPARE(preview.Zoom(), qRound(sheet->LogicalHeight(sheet->height()) * 100.0 / extent.height()));
        QVERIFY(!preview.CanScrollHorz());
        QVERIFY(!preview.CanScrollVert());
        // Centred.
        QCOMPARE(sheet->x(), (space.width() - sheet->width()) / 2);
        QCOMPARE(sheet->y(), (space.height() - sheet->height()) / 2);
    }

    void fitEqualProportions()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 1));
        const QSize extent = preview.DeviceExtent();
        // A space of the page's own proportions: the height.
        QCOMPARE(preview.CalculateViewSize(extent).height(), extent.height());
        QCOMPARE(preview.CalculateViewSize(extent * 2).height(), extent.height() * 2);
    }

    void fitWidthAndHeight()
    {
        TPrintPreview preview;
        preview.setFrameShape(QFrame::NoFrame);
        QVERIFY(show(preview, QSize(500, 300)));
        // Recording into a preview that is already shown still lays the sheet out.
        QVERIFY(record(preview, 1));
        preview.setZoomState(zsZoomToWidth);
        // Too high for the window: a vertical bar, and the width is what remains beside it.
        QVERIFY(preview.CanScrollVert());
        QVERIFY(!preview.CanScrollHorz());
        // The vertical bar takes part of the width, so the sheet fits the viewport beside it
        // rather than the window.
        QCOMPARE(preview.paper()->width(), preview.viewport()->width());
        preview.setZoomState(zsZoomToHeight);
        // Fitting to the height fills the 300-pixel window exactly, so no vertical bar is needed.
        QCOMPARE(preview.paper()->height(), 300);
        QVERIFY(!preview.CanScrollVert());
    }

    void oneOrNoPixel()
    {
        TPrintPreview preview;
        QVERIFY(record(preview, 2));
        // Degenerate window sizes, including zero, must not give a negative zoom or a negative
        // visible width in any zoom mode.
        for (const QSize &size : {QSize(1, 1), QSize(0, 0), QSize(1, 500), QSize(500, 1)}) {
            preview.resize(size);
            preview.setZoomState(zsZoomToWidth);
            preview.setZoomState(zsZoomToFit);
            preview.setZoomState(zsZoomToHeight);
            QVERIFY(preview.Zoom() >= 0);
            QVERIFY(preview.GetVisiblePageRect().width() >= 0);
        }
        // A paper of one hundredth of a millimetre is less than a pixel.
        TPrintPreview tiny;
        tiny.resize(200, 200);
        // A 1 by 1 paper is one hundredth of a millimetre a side.
        tiny.SetPaperSize(1, 1);
        QVERIFY(record(tiny, 1));
        tiny.setZoomState(zsZoomToWidth);
        QVERIFY(tiny.Zoom() >= 0);
    }

    void keys()
    {
        TPrintPreview preview;
        preview.resize(400, 300);
        QVERIFY(record(preview, 3));
        // At 200 percent the page overflows a 400 by 300 window in both directions, so both bars
        // exist.
        preview.setZoom(200);
        QScrollBar *v = preview.verticalScrollBar();
        QScrollBar *h = preview.horizontalScrollBar();
        QVERIFY(preview.CanScrollHorz() && preview.CanScrollVert());
        h->setValue(0);
        v->setValue(0);
        QTest::keyClick(&preview, Qt::Key_Down);
        // An arrow key scrolls 8 pixels, Shift with an arrow scrolls 1 pixel, and Ctrl with an
        // arrow scrolls one page step of the bar.
        QCOMPARE(v->value(), 8);
        QTest::keyClick(&preview, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(v->value(), 9);
        QTest::keyClick(&preview, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(v->value(), 9 + v->pageStep());
        QTest::keyClick(&preview, Qt::Key_Right);
        QCOMPARE(h->value(), 8);
        // Home and End move the horizontal bar to its ends; with Ctrl they move the vertical bar.
        QTest::keyClick(&preview, Qt::Key_End);
        QCOMPARE(h->value(), h->maximum());
        QTest::keyClick(&preview, Qt::Key_Home);
        QCOMPARE(h->value(), 0);
        QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(v->value(), v->maximum());
        QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(v->value(), 0);

        // PageDown and PageUp move one page and stop at the last and first pages; with Ctrl they
        // jump straight to the last or first page.
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 2);
        QTest::keyClick(&preview, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), 3);
        QTest::keyClick(&preview, Qt::Key_PageDown);
        QCOMPARE(preview.CurrentPage(), 3);
        QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(preview.CurrentPage(), 1);
        QTest::keyClick(&preview, Qt::Key_PageUp);
        QCOMPARE(preview.CurrentPage(), 1);

        // The keypad plus and minus keys change the zoom by ZoomStep, which is 10 by default: 200,
        // 210, then 190 after two minuses.
        QTest::keyClick(&preview, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(preview.Zoom(), 210);
        QTest::keyClick(&preview, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(&preview, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(preview.Zoom(), 190);
        // The main keyboard's plus is no zoom key.
        QTest::keyClick(&preview, Qt::Key_Plus);
        QCOMPARE(preview.Zoom(), 190);
    }

    void wheelTurns()
    {
        TPrintPreview preview;
        preview.resize(400, 300);
        QVERIFY(record(preview, 3));
        preview.setZoom(200);
        QScrollBar *v = preview.verticalScrollBar();
        // Positive deltas scroll down: each 120 of accumulated delta is one notch of 8 pixels.
        v->setValue(100);
        // Half notches add up to one; a forward turn scrolls down.
        wheel(preview.viewport(), 60);
        // 60 is half a notch, so nothing scrolls yet; the next 60 completes the notch.
        QCOMPARE(v->value(), 100);
        wheel(preview.viewport(), 60);
        QCOMPARE(v->value(), 108);
        // 240 is two notches: 108 + 16 = 124.
        wheel(preview.viewport(), 240);
        QCOMPARE(v->value(), 124);
        // -130 is one notch back (124 - 8 = 116) and leaves -10 in the accumulator for later
        // turns.
        wheel(preview.viewport(), -130);
        QCOMPARE(v->value(), 116);
        QCOMPARE(preview.wheelAccumulator(), -10);
        // Adding 10 to the -10 left over brings the sum back to zero before the Shift turns.
        wheel(preview.viewport(), 10);

        // With Shift a forward notch goes back one page and a backward notch goes forward one,
        // within the recorded pages: from 1 it stays 1, -240 goes to 3, and +120 goes back to 2.
        wheel(preview.viewport(), 120, Qt::ShiftModifier);
        QCOMPARE(preview.CurrentPage(), 1);
        wheel(preview.viewport(), -240, Qt::ShiftModifier);
        QCOMPARE(preview.CurrentPage(), 3);
        wheel(preview.viewport(), 120, Qt::ShiftModifier);
        QCOMPARE(preview.CurrentPage(), 2);

        // With Ctrl each notch changes the zoom by the step, clamped at the maximum: 995 + 10 is
        // capped at 1000, then 1000 - 10 = 990.
        preview.setZoom(995);
        wheel(preview.viewport(), 120, Qt::ControlModifier);
        QCOMPARE(preview.Zoom(), 1000);
        wheel(preview.viewport(), -120, Qt::ControlModifier);
        QCOMPARE(preview.Zoom(), 990);
        // Other keys leave the wheel to others.
        wheel(preview.viewport(), 120, Qt::AltModifier);
        QCOMPARE(preview.Zoom(), 990);
    }

    void drag()
    {
        TPrintPreview preview;
        preview.resize(400, 300);
        preview.show();
        QVERIFY(Await::exposed(&preview));
        QVERIFY(record(preview, 1));
        TPaperPreview *sheet = preview.paper();
        // A sheet that fits cannot be dragged.
        QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(!preview.IsDragging());
        QCOMPARE(sheet->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(50, 50));

        preview.setZoom(300);
        // Once the sheet overflows the window, the open hand shows that it can be dragged.
        QCOMPARE(sheet->cursor().shape(), Qt::OpenHandCursor);
        QScrollBar *h = preview.horizontalScrollBar();
        QScrollBar *v = preview.verticalScrollBar();
        h->setValue(200);
        v->setValue(300);
        // A press on a draggable sheet starts dragging and closes the hand.
        QTest::mousePress(sheet, Qt::LeftButton, {}, QPoint(500, 600));
        QVERIFY(preview.IsDragging());
        QCOMPARE(sheet->cursor().shape(), Qt::ClosedHandCursor);
        // A move with the left button held, sent directly to the sheet.
        QMouseEvent move(QEvent::MouseMove, QPointF(470, 560), sheet->mapToGlobal(QPointF(470, 560)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(sheet, &move);
        // The grabbed point follows the mouse.
        QCOMPARE(h->value(), 230);
        QCOMPARE(v->value(), 340);
        // Release ends the drag and the hand opens again.
        QTest::mouseRelease(sheet, Qt::LeftButton, {}, QPoint(470, 560));
        QVERIFY(!preview.IsDragging());
        QCOMPARE(sheet->cursor().shape(), Qt::OpenHandCursor);
    }

    // The options' menu is the sheet's context menu; the sheet's clicks and
    // mouse events are the component's own, in its coordinates.
    void sheetMenuAndMouseEvents()
    {
        TPrintPreview preview;
        QVERIFY(show(preview, QSize(400, 300)));
        QVERIFY(record(preview, 1));
        TPaperPreview *sheet = preview.paper();
        // By default the sheet has no popup menu.
        QVERIFY(!sheet->PopupMenu());
        QMenu menu;
        menu.addAction(QStringLiteral("Zoom par défaut"));
        TPaperPreviewOptions options;
        // The options are copied from the current paper view, given the menu, and applied back
        // with setPaperView, which hands the menu to the sheet.
        options.Assign(*preview.PaperView());
        options.setPopupMenu(&menu);
        preview.setPaperView(options);
        QCOMPARE(sheet->PopupMenu(), &menu);
        // What the window system sends for a right click.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(40, 40), sheet->mapToGlobal(QPoint(40, 40)));
        QCoreApplication::sendEvent(sheet, &click);
        QCOMPARE(QApplication::activePopupWidget(), &menu);
        // Closing the menu keeps its popup from taking the clicks sent below.
        menu.close();

        QSignalSpy clicks(&preview, &TPrintPreview::OnClick);
        QSignalSpy doubleClicks(&preview, &TPrintPreview::OnDblClick);
        QList<QPoint> downs, moves, ups;
        // The signals carry the event's position, recorded in each list.
        connect(&preview, &TPrintPreview::OnMouseDown, this, [&](QMouseEvent *e) { downs << e->position().toPoint(); });
        connect(&preview, &TPrintPreview::OnMouseMove, this, [&](QMouseEvent *e) { moves << e->position().toPoint(); });
        connect(&preview, &TPrintPreview::OnMouseUp, this, [&](QMouseEvent *e) { ups << e->position().toPoint(); });
        const QPoint at(30, 40);
        // The sheet is offset inside the preview, so the preview's coordinates differ from the
        // sheet's, and the signals must report them mapped.
        const QPoint mine = sheet->mapTo(&preview, at);
        QVERIFY(mine != at);
        QTest::mouseMove(sheet, at);
        PM_TRY_COMPARE(moves, QList<QPoint>{mine});
        QTest::mouseClick(sheet, Qt::LeftButton, {}, at);
        // One click gives one OnClick and one each of OnMouseDown and OnMouseUp, all at the mapped
        // point.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(downs, QList<QPoint>{mine});
        QCOMPARE(ups, QList<QPoint>{mine});
        QTest::mouseDClick(sheet, Qt::LeftButton, {}, at);
        // A double click emits OnDblClick once.
        QCOMPARE(doubleClicks.count(), 1);
    }

    void paperViewOptions()
    {
        TPrintPreview preview;
        preview.resize(600, 500);
        QVERIFY(record(preview, 1));
        preview.setZoom(50);
        const QSize before = preview.paper()->size();
        // The shadow grows from 3 to 8, so the sheet grows by 5 while the page rectangle keeps its
        // size, which was the old sheet size less 2 border and 3 shadow pixels.
        preview.PaperView()->setShadowWidth(8);
        QCOMPARE(preview.paper()->size(), before + QSize(5, 5));
        QCOMPARE(preview.paper()->PageRect().size(), before - QSize(5, 5));
        // Changing the paper colour leaves the size alone and is reported back by the sheet.
        preview.PaperView()->setPaperColor(Qt::yellow);
        QCOMPARE(preview.paper()->size(), before + QSize(5, 5));
        QCOMPARE(preview.paper()->PaperColor(), QColor(Qt::yellow));
    }

    void painting()
    {
        TPrintPreview preview;
        preview.setFrameShape(QFrame::NoFrame);
        preview.resize(500, 400);
        preview.show();
        QVERIFY(Await::exposed(&preview));
        QVERIFY(record(preview, 1));
        // At 100 percent, scrolled to the origin, the grabbed viewport shows the page's top-left.
        preview.setZoom(100);
        preview.horizontalScrollBar()->setValue(0);
        preview.verticalScrollBar()->setValue(0);
        const QImage shot = preview.viewport()->grab().toImage();
        TPaperPreview *sheet = preview.paper();
        const QPoint page = sheet->pos() + sheet->PageRect().topLeft();
        // Converts hundredths of a millimetre to screen pixels along x.
        const auto px = [&](int hiMetric) { return preview.ConvertX(hiMetric, mmHiMetric, mmPixel); };
        // 20 mm lies inside the square (10 to 30 mm), so it is black; 40 mm lies outside it, on
        // white paper.
        QCOMPARE(shot.pixelColor(page + QPoint(px(2000), px(2000))), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(page + QPoint(px(4000), px(4000))), QColor(Qt::white));
        // The border.
        QCOMPARE(shot.pixelColor(sheet->pos() + QPoint(0, 50)), QColor(Qt::black));
        // The picture behind the sheet covers no more than what is seen of it.
        QVERIFY(sheet->bufferRect().width() <= preview.viewport()->width());
        QVERIFY(sheet->bufferRect().height() <= preview.viewport()->height());
    }

    void visiblePageRect()
    {
        TPrintPreview preview;
        preview.setFrameShape(QFrame::NoFrame);
        preview.resize(400, 300);
        QVERIFY(record(preview, 1));
        // At 200 percent, scrolled to (100, 200).
        preview.setZoom(200);
        preview.horizontalScrollBar()->setValue(100);
        preview.verticalScrollBar()->setValue(200);
        const QRect visible = preview.GetVisiblePageRect();
        // The page starts one border pixel into the sheet.
        QCOMPARE(visible.topLeft(), QPoint(MulDiv(99, 100, 200), MulDiv(199, 100, 200)));
        // The visible width is the viewport width scaled down by the same factor.
        QCOMPARE(visible.width(), MulDiv(preview.viewport()->width(), 100, 200));

        QSignalSpy zoom(&preview, &TPrintPreview::OnZoomChange);
        // Asking to show a 100 by 100 part, smaller than what shows at 200 percent, raises the
        // zoom, switches to zsZoomOther and emits one zoom change.
        preview.SetVisiblePageRect(QRect(100, 100, 100, 100));
        QCOMPARE(preview.ZoomState(), zsZoomOther);
        QVERIFY(preview.Zoom() > 200);
        QCOMPARE(zoom.count(), 1);
        const QRect now = preview.GetVisiblePageRect();
        // Rounding of zoom and scroll positions lets the top-left land up to 2 units from the
        // requested 100.
        QVERIFY2(qAbs(now.left() - 100) <= 2 && qAbs(now.top() - 100) <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(now.left()).arg(now.top())));
    }
};

// The test class is declared in this .cpp, so its moc output is included at the end of the file.
PM_TEST_MAIN(TestPreviewDisplay)
#include "tst_previewdisplay.moc"
