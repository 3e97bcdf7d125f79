/*
 * Checks the thumbnail list that sits beside a print preview. Each test records pages with a known
 * pattern into a TPrintPreview linked to a TThumbnailPreview, drives the list with clicks, keys,
 * drags, menus and selection, and then checks both widgets. Pages are told apart by counting black
 * squares. The count comes either from drawing a page into an image the size of the preview's
 * device extent, or from grabbing the preview's sheet as it is painted on screen. Window links the
 * two widgets before any page exists, so the list has to follow pages recorded later; tests that
 * depend on geometry show it and wait for exposure first.
 */
#include "testenv.h"

#include "platform/printer.h"
#include "print/paperpreview.h"
#include "print/printpreview.h"
#include "print/thumbnailpreview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Page n holds n small squares, so that pages can be told apart.
[[nodiscard]] bool record(TPrintPreview &preview, int count)
{
    // Page 1 is drawn right after BeginDoc, so NewPage is called only from page 2 on.
    PM_VERIFY(preview.BeginDoc());
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            PM_VERIFY(preview.NewPage());
        // Square k starts at x = 1000 + 1500k with a 500-unit gap between squares, in the same
        // units squares() later converts from mmHiMetric; on page 3 the squares start at 1000,
        // 2500 and 4000.
        for (int k = 0; k < i; ++k)
            preview.Canvas()->fillRect(QRect(1000 + k * 1500, 1000, 1000, 1000), Qt::black);
        preview.Canvas()->setPen(Qt::NoPen);
    }
    PM_VERIFY(preview.EndDoc());
    return true;
}

// The number of squares on a page as the preview has it now.
int squares(TPrintPreview &preview, int page)
{
    // The image is filled white before drawing, so only the squares read as pure black.
    QImage img(preview.DeviceExtent(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        preview.DrawPage(page, &p, img.rect(), false);
    }
    int count = 0;
    // One pixel is probed at the centre of each possible square, x = 1500 + 1500k and y = 1500.
    // Twelve positions cover the five-page documents used here.
    const int y = preview.ConvertY(1500, mmHiMetric, mmPixel);
    for (int k = 0; k < 12; ++k)
        if (img.pixelColor(preview.ConvertX(1500 + k * 1500, mmHiMetric, mmPixel), y) == QColor(Qt::black))
            ++count;
    return count;
}

// The number of squares on the page the preview's sheet shows now.
int squaresOnSheet(TPrintPreview &preview)
{
    // Grabs the sheet as currently painted rather than rendering afresh, so a stale sheet would
    // show the wrong count.
    const QImage img = preview.paper()->grab().toImage();
    const QRect page = preview.paper()->PageRect();
    // Scales paper units to the on-screen page rectangle. A 200-pixel page on paper 20000 wide
    // gives sx = 0.01, so the first centre, 1500, lands 15 pixels in.
    const double sx = double(page.width()) / preview.PaperWidth();
    const double sy = double(page.height()) / preview.PaperHeight();
    const int y = page.top() + qRound(1500 * sy);
    int count = 0;
    // The sheet is scaled down, so any pixel darker than gray 64 counts as a square instead of
    // requiring exact black.
    for (int k = 0; k < 12; ++k)
        if (qGray(img.pixel(page.left() + qRound((1500 + k * 1500) * sx), y)) < 64)
            ++count;
    return count;
}

// Holds the thumbnail list and the preview side by side in one top-level widget; both are children
// of window and are destroyed with it.
struct Window
{
    QWidget window;
    // window is declared first, so it already exists when these children are created with it as
    // parent.
    TThumbnailPreview *thumbs = new TThumbnailPreview(&window);
    TPrintPreview *preview = new TPrintPreview(&window);
    Window()
    {
        auto *layout = new QHBoxLayout(&window);
        // With a one-pixel shadow, the box is the page plus three pixels, which zoomSizes relies
        // on.
        thumbs->setFixedWidth(115);
        thumbs->PaperView()->setShadowWidth(1);
        layout->addWidget(thumbs);
        layout->addWidget(preview);
        thumbs->setPrintPreview(preview);
        window.resize(600, 500);
    }
    [[nodiscard]] bool show()
    {
        window.show();
        PM_VERIFY(Await::exposed(&window));
        return true;
    }
    // Rows are zero-based and pages one-based, so centre(2) is the centre of row 1, in viewport
    // coordinates.
    QPoint centre(int page) const { return thumbs->visualRect(thumbs->model()->index(page - 1, 0)).center(); }
};

} // namespace

// Thumbnails of the preview's pages: items, the current page and its marker,
// selection, reordering, deletion and printing of the selection.
class TestThumbnails : public QObject
{
    Q_OBJECT

private slots:
    // With no preview linked, the list is empty and has no current row, zoom 0 is raised to 10,
    // and deleting or printing must simply return.
    void withoutPreview()
    {
        TThumbnailPreview thumbs;
        thumbs.show();
        QVERIFY(Await::exposed(&thumbs));
        QCOMPARE(thumbs.model()->rowCount(), 0);
        QCOMPARE(thumbs.CurrentIndex(), -1);
        thumbs.setZoom(0);
        QCOMPARE(thumbs.Zoom(), 10);
        thumbs.DeleteSelected();
        thumbs.PrintSelected();
    }

    // Items are labelled with one-based page numbers, and the mark and the preview's page follow
    // each other both ways.
    void itemsFollowThePages()
    {
        Window w;
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 3));
        QCOMPARE(w.thumbs->model()->rowCount(), 3);
        QCOMPARE(w.thumbs->model()->index(0, 0).data().toString(), QStringLiteral("1"));
        QCOMPARE(w.thumbs->model()->index(2, 0).data().toString(), QStringLiteral("3"));
        QCOMPARE(w.thumbs->CurrentIndex(), 0);
        // The preview's page change moves the mark, and a click the preview's page.
        w.preview->setCurrentPage(3);
        QCOMPARE(w.thumbs->CurrentIndex(), 2);
        // The click signal carries the one-based page number.
        QSignalSpy clicks(w.thumbs, &TThumbnailPreview::OnPageClick);
        QTest::mouseClick(w.thumbs->viewport(), Qt::LeftButton, {}, w.centre(2));
        QCOMPARE(w.preview->CurrentPage(), 2);
        QCOMPARE(w.thumbs->CurrentIndex(), 1);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toInt(), 2);
        // Keys on the list move through the pages.
        QTest::keyClick(w.thumbs, Qt::Key_Down);
        QCOMPARE(w.preview->CurrentPage(), 3);
        // Unlinked, it shows nothing.
        w.thumbs->setPrintPreview(nullptr);
        QCOMPARE(w.thumbs->model()->rowCount(), 0);
        QCOMPARE(w.thumbs->CurrentIndex(), -1);
    }

    // The window is never shown here, so the sizes come from the zoom alone.
    void zoomSizes()
    {
        Window w;
        QVERIFY(record(*w.preview, 2));
        const QSize extent = w.preview->DeviceExtent();
        // At the default zoom of 10, a device extent 2480 pixels wide gives a page 2480 × 10 / 100
        // = 248 pixels wide.
        QCOMPARE(w.thumbs->PageRect().size(), QSize(MulDiv(extent.width(), 10, 100), MulDiv(extent.height(), 10, 100)));
        const QSize box = w.thumbs->BoxRect().size();
        w.thumbs->setZoom(20);
        QCOMPARE(w.thumbs->PageRect().size(), QSize(MulDiv(extent.width(), 20, 100), MulDiv(extent.height(), 20, 100)));
        // Border twice and the shadow once around the page.
        QCOMPARE(w.thumbs->BoxRect().size(), w.thumbs->PageRect().size() + QSize(3, 3));
        QVERIFY(w.thumbs->BoxRect().width() > box.width());
        // Each grid cell is 8 pixels wider than the box.
        QCOMPARE(w.thumbs->gridSize().width(), w.thumbs->BoxRect().width() + 8);
    }

    void thumbnailShowsThePage()
    {
        Window w;
        QVERIFY(record(*w.preview, 2));
        const QImage img = w.thumbs->thumbnail(2, false).toImage();
        const QRect page = w.thumbs->PageRect();
        // Two squares near the page's top left corner, paper elsewhere, a black border.
        const auto at = [&](int hiMetricX, int hiMetricY) {
            // Converts a point to device pixels, scales it by the thumbnail's 10 percent and
            // offsets it by the page's corner inside the box.
            return img.pixelColor(page.left() + MulDiv(w.preview->ConvertX(hiMetricX, mmHiMetric, mmPixel), 10, 100),
                                  page.top() + MulDiv(w.preview->ConvertY(hiMetricY, mmHiMetric, mmPixel), 10, 100));
        };
        QCOMPARE(at(1500, 1500), QColor(Qt::black));
        QCOMPARE(at(3000, 1500), QColor(Qt::black));
        QCOMPARE(at(10000, 15000), QColor(Qt::white));
        // Column 0 lies left of the page, on the border.
        QCOMPARE(img.pixelColor(0, 10), QColor(Qt::black));
    }

    void markerOfAFittingPage()
    {
        Window w;
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 1));
        // The whole page is in view: the marker is the page, and cannot be moved.
        PM_TRY_COMPARE(w.thumbs->MarkerRect(), w.thumbs->PageRect());
        QTest::mouseMove(w.thumbs->viewport(), w.thumbs->ItemOrigin() + w.thumbs->PageRect().center());
        // Mode 0 means no drag is offered, even over the page's centre.
        QCOMPARE(w.thumbs->MarkerDragMode(), 0);
    }

    void markerMovesAndZooms()
    {
        Window w;
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 1));
        // At zoom 400 the page outgrows the preview, so the marker covers only part of the
        // thumbnail.
        w.preview->setZoom(400);
        w.preview->horizontalScrollBar()->setValue(0);
        w.preview->verticalScrollBar()->setValue(0);
        // The marker is read after a repaint, so it reflects the new zoom and the reset scroll
        // position.
        w.thumbs->viewport()->repaint();
        const QRect marker = w.thumbs->MarkerRect();
        QVERIFY(marker.width() < w.thumbs->PageRect().width());
        QWidget *vp = w.thumbs->viewport();
        const QPoint origin = w.thumbs->ItemOrigin();
        // Dragging the marker scrolls the preview by the preview's zoom over the thumbnail's.
        QTest::mouseMove(vp, origin + marker.center());
        // Mode 1, inside the marker, moves it.
        QCOMPARE(w.thumbs->MarkerDragMode(), 1);
        QTest::mousePress(vp, Qt::LeftButton, {}, origin + marker.center());
        // Built directly so that the move carries the held left button.
        QMouseEvent move(QEvent::MouseMove, QPointF(origin + marker.center() + QPoint(5, 6)), QPointF(), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        // The thumbnail is at zoom 10 and the preview at 400, so a 5-pixel move scrolls 5 × 400 /
        // 10 = 200 pixels, and 6 pixels scroll 240.
        QCOMPARE(w.preview->horizontalScrollBar()->value(), MulDiv(5, 400, 10));
        QCOMPARE(w.preview->verticalScrollBar()->value(), MulDiv(6, 400, 10));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, origin + marker.center() + QPoint(5, 6));

        // Its corner resizes it, never below 8 x 8; letting go zooms the preview to it.
        w.thumbs->viewport()->repaint();
        const QRect now = w.thumbs->MarkerRect();
        const QPoint corner = origin + now.bottomRight();
        QTest::mouseMove(vp, corner);
        // Mode 2, on the bottom-right corner, resizes the marker.
        QCOMPARE(w.thumbs->MarkerDragMode(), 2);
        QTest::mousePress(vp, Qt::LeftButton, {}, corner);
        QMouseEvent shrink(QEvent::MouseMove, QPointF(corner - QPoint(100, 100)), QPointF(), Qt::NoButton,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &shrink);
        QCOMPARE(w.thumbs->MarkerRect().size(), QSize(8, 8));
        const int before = w.preview->Zoom();
        QTest::mouseRelease(vp, Qt::LeftButton, {}, corner - QPoint(100, 100));
        // A smaller marker means a smaller visible area, so the preview zooms in.
        QVERIFY(w.preview->Zoom() > before);
    }

    void reorder_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("allowed") << true;
        QTest::newRow("not allowed") << false;
    }

    // Drags page 5 onto page 2's place. When allowed, the order becomes 1, 5, 2, 3, 4, so position
    // 2 shows five squares and position 5 shows old page 4's four. Otherwise nothing moves.
    void reorder()
    {
        QFETCH(bool, allow);
        Window w;
        w.window.resize(600, 900);
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 5));
        w.thumbs->AllowReorder = allow;
        QWidget *vp = w.thumbs->viewport();
        // The start point is taken while page 5 is scrolled into view. The list then scrolls back
        // so that page 2's centre can be reached.
        w.thumbs->scrollToBottom();
        const QPoint from = w.centre(5);
        // The click makes page 5 current and selected before the press that begins the drag.
        QTest::mouseClick(vp, Qt::LeftButton, {}, from);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        w.thumbs->scrollToTop();
        const QPoint to = w.centre(2);
        // Four moves at quarter steps, the last one landing exactly on page 2's centre.
        for (int i = 1; i <= 4; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from + (to - from) * i / 4), QPointF(), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(vp, &move);
        }
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        QCOMPARE(squares(*w.preview, 2), allow ? 5 : 2);
        QCOMPARE(squares(*w.preview, 5), allow ? 4 : 5);
    }

    // While a page is moved to another place, its picture follows the mouse,
    // the point taken staying under it.
    void reorderShowsTheDraggedPage()
    {
        Window w;
        w.window.resize(600, 900);
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 5));
        w.thumbs->AllowReorder = true;
        QWidget *vp = w.thumbs->viewport();
        const QPoint from = w.centre(3);
        QTest::mouseClick(vp, Qt::LeftButton, {}, from);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // No drag picture exists until the mouse moves with the button held.
        QVERIFY(!w.thumbs->dragImage());
        const QPoint at = from + QPoint(3, -25);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(vp, &move);
        QWidget *image = w.thumbs->dragImage();
        QVERIFY(image);
        QVERIFY(image->isWindow());
        QCOMPARE(image->size(), w.thumbs->BoxRect().size());
        const QRect item = w.thumbs->visualRect(w.thumbs->model()->index(2, 0));
        // The box is centred horizontally in its item and aligned with the item's top.
        const QPoint box(item.left() + (item.width() - w.thumbs->BoxRect().width()) / 2, item.top());
        // The press point's offset within the box is kept, so that point stays under the cursor.
        QCOMPARE(image->pos() + (from - box), vp->mapToGlobal(at));
        // It is page 3: its three squares, not the two of page 2.
        const auto ink = [&](const QImage &picture) {
            int dark = 0;
            const QRect page = w.thumbs->PageRect();
            for (int y = page.top(); y <= page.bottom(); ++y)
                for (int x = page.left(); x <= page.right(); ++x)
                    if (qGray(picture.pixel(x, y)) < 100)
                        ++dark;
            return dark;
        };
        const int shown = ink(image->grab().toImage());
        QVERIFY(shown > 0);
        QCOMPARE(shown, ink(w.thumbs->thumbnail(3, false).toImage()));
        QVERIFY(shown != ink(w.thumbs->thumbnail(2, false).toImage()));
        // Dropping page 3 on page 1's place makes it the first page and removes the picture.
        QTest::mouseRelease(vp, Qt::LeftButton, {}, w.centre(1));
        QVERIFY(!w.thumbs->dragImage());
        QCOMPARE(squares(*w.preview, 1), 3);
    }

    // A right click over a page opens the paper options' menu; elsewhere the list's own.
    void popupMenus()
    {
        Window w;
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 2));
        QMenu pageMenu;
        pageMenu.addAction(QStringLiteral("Imprimer la page"));
        QMenu listMenu;
        listMenu.addAction(QStringLiteral("Tout imprimer"));
        w.thumbs->setPopupMenu(&listMenu);
        QWidget *vp = w.thumbs->viewport();
        // With only two pages, a point near the bottom of the viewport hits no page.
        const QPoint empty(vp->width() / 2, vp->height() - 4);
        QCOMPARE(w.thumbs->PageAt(empty), 0);
        // What the window system sends for a right click.
        const auto menuAt = [&](const QPoint &at) -> QWidget * {
            QContextMenuEvent click(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
            QCoreApplication::sendEvent(vp, &click);
            // The popup is closed at once so that the next call starts with none open.
            QWidget *shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
            return shown;
        };
        // Without a menu in the options, the list's own everywhere.
        QCOMPARE(menuAt(w.centre(1)), &listMenu);
        // The options are copied from the list's current paper view, so only the menu changes when
        // they are applied.
        TPaperPreviewOptions options;
        options.Assign(*w.thumbs->PaperView());
        options.setPopupMenu(&pageMenu);
        w.thumbs->setPaperView(options);
        QCOMPARE(menuAt(w.centre(1)), &pageMenu);
        QCOMPARE(menuAt(w.centre(2)), &pageMenu);
        QCOMPARE(menuAt(empty), &listMenu);
    }

    void deleteSelected()
    {
        Window w;
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 5));
        QItemSelectionModel *sel = w.thumbs->selectionModel();
        // Rows 1 and 3, that is, pages 2 and 4.
        sel->select(w.thumbs->model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
        sel->select(w.thumbs->model()->index(3, 0), QItemSelectionModel::Select);
        TIntegerList pages;
        w.thumbs->GetSelectedPages(pages);
        QCOMPARE(pages, TIntegerList({2, 4}));
        QList<int> deleted;
        // The change signal gives a zero-based start, so one is added to get page numbers.
        const QMetaObject::Connection watch = connect(w.preview->pages(), &TMetafileList::OnMultipleChange, this,
                                                      [&](int start, int) { deleted << start + 1; });
        w.thumbs->DeleteSelected();
        // The store reports its own end too, after this list is gone.
        disconnect(watch);
        // Page 4 first, then page 2: the pages left are 1, 3 and 5.
        QCOMPARE(deleted, QList<int>({4, 2}));
        // Deleting the higher page first leaves page 2's number valid. Positions 2 and 3 now hold
        // old pages 3 and 5.
        QCOMPARE(w.preview->TotalPages(), 3);
        QCOMPARE(w.thumbs->model()->rowCount(), 3);
        QCOMPARE(squares(*w.preview, 2), 3);
        QCOMPARE(squares(*w.preview, 3), 5);
    }

    // Deleting or moving pages keeps the page shown, the sheet and the
    // thumbnails' mark and selection together.
    void pageEditsFollowTheCurrentPage_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("currentAfter");
        QTest::addColumn<int>("squaresShown");
        // Page n holds n squares.
        QTest::newRow("delete the current last page") << 5 << false << 5 << 0 << 4 << 4;
        // Deleting an earlier page renumbers the current one from 3 to 2 while it still shows
        // three squares.
        QTest::newRow("delete a page before the current one") << 3 << false << 1 << 0 << 2 << 3;
        // A moved current page stays current at its new place, so page 2 at position 4 still shows
        // two squares.
        QTest::newRow("move the current page forward") << 2 << true << 2 << 4 << 4 << 2;
        QTest::newRow("move the current page back") << 4 << true << 4 << 1 << 1 << 4;
    }

    void pageEditsFollowTheCurrentPage()
    {
        QFETCH(int, current);
        QFETCH(bool, move);
        QFETCH(int, page);
        QFETCH(int, to);
        QFETCH(int, currentAfter);
        QFETCH(int, squaresShown);
        Window w;
        w.window.resize(600, 900);
        QVERIFY(w.show());
        QVERIFY(record(*w.preview, 5));
        w.preview->setCurrentPage(current);
        // The sheet has drawn the page it shows before the change.
        QCOMPARE(squaresOnSheet(*w.preview), current);
        QCOMPARE(w.thumbs->CurrentIndex(), current - 1);
        QVERIFY(move ? w.preview->MovePage(page, to) : w.preview->DeletePage(page));
        QCOMPARE(w.preview->CurrentPage(), currentAfter);
        QCOMPARE(squares(*w.preview, currentAfter), squaresShown);
        QCOMPARE(squaresOnSheet(*w.preview), squaresShown);
        QCOMPARE(w.thumbs->CurrentIndex(), currentAfter - 1);
        // Both the list's own mark and the view's current index must agree.
        QCOMPARE(w.thumbs->currentIndex().row(), currentAfter - 1);
        QModelIndexList selected = w.thumbs->selectionModel()->selectedIndexes();
        // After the edit, exactly the current row is selected.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), currentAfter - 1);
    }

    void printSelected()
    {
        const QString output = TestEnv::root() + QStringLiteral("/thumbs.pdf");
        // Sends printing to a PDF file at the test root, which is checked for afterwards.
        qputenv(Printers::FakePrinterVariable, QFile::encodeName(output));
        Window w;
        QVERIFY(record(*w.preview, 4));
        QItemSelectionModel *sel = w.thumbs->selectionModel();
        sel->select(w.thumbs->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
        sel->select(w.thumbs->model()->index(2, 0), QItemSelectionModel::Select);
        QList<int> printed;
        connect(w.preview, &TPrintPreview::OnPrintAnnotation, this, [&](int page, QPainter *) { printed << page; });
        w.thumbs->PrintSelected();
        // Only the selected rows 0 and 2 are printed, as pages 1 and 3, in order.
        QCOMPARE(printed, QList<int>({1, 3}));
        QVERIFY(QFile::exists(output));
    }

    // By default the thumbnails follow the preview's grayscale setting; tgsNever and tgsAlways
    // override it either way.
    void grayThumbnails()
    {
        Window w;
        QVERIFY(record(*w.preview, 1));
        QVERIFY(!w.thumbs->IsGrayscaled());
        w.preview->setGrayscale(gsPreview);
        QVERIFY(w.thumbs->IsGrayscaled());
        w.thumbs->setGrayscale(tgsNever);
        QVERIFY(!w.thumbs->IsGrayscaled());
        w.thumbs->setGrayscale(tgsAlways);
        w.preview->setGrayscale({});
        QVERIFY(w.thumbs->IsGrayscaled());
    }

    // Destroying the preview unlinks it from the list, and a rebuild afterwards yields no items.
    void previewGoesFirst()
    {
        TThumbnailPreview thumbs;
        {
            TPrintPreview preview;
            thumbs.setPrintPreview(&preview);
            QVERIFY(record(preview, 2));
            QCOMPARE(thumbs.model()->rowCount(), 2);
        }
        QVERIFY(!thumbs.PrintPreview());
        thumbs.RebuildThumbnails();
        QCOMPARE(thumbs.model()->rowCount(), 0);
    }
};

PM_TEST_MAIN(TestThumbnails)
#include "tst_thumbnails.moc"
