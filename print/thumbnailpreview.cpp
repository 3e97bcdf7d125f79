/*
 * Shows the print preview's pages as a wrapping grid of thumbnails, one list item per page, each
 * picture drawn afresh from the preview whenever it is painted rather than stored. The model holds
 * only the page count, and the delegate paints an item by calling back into the list. The list
 * puts each picture together from a cached paper frame, the page drawn by the preview and, for the
 * current page, a marker of the part the preview shows. The list registers with the preview it is
 * given and follows it through its rebuild, update, recolor and sync methods. In turn it sets the
 * preview's current page, scrolls or resizes its view through the marker, and moves, deletes or
 * prints pages. Mouse handling switches between dragging the marker, reordering pages by drag, and
 * the list's own selection.
 */
#include "print/thumbnailpreview.h"

#include "print/paperpreview.h"
#include "print/printpreview.h"
#include "print/units.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

// One item a page, named by its number; nothing else is kept per page.
class ThumbnailModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;
    // Only the invisible root has children, m_count of them.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The label is the 1-based page number: row 0 shows "1".
        if (role == Qt::DisplayRole && index.isValid())
            return QString::number(index.row() + 1);
        return QVariant();
    }
    // Items come and go at the end: the others, their selection and the
    // current one stay, and a page added costs no new list.
    void setCount(int count)
    {
        // Negative counts act as zero. Growing from 3 to 5 inserts rows 3 and 4, shrinking from 5
        // to 2 removes rows 2 to 4, and an equal count signals nothing.
        count = std::max(count, 0);
        if (count > m_count) {
            beginInsertRows(QModelIndex(), m_count, count - 1);
            m_count = count;
            endInsertRows();
        } else if (count < m_count) {
            beginRemoveRows(QModelIndex(), count, m_count - 1);
            m_count = count;
            endRemoveRows();
        }
    }

private:
    int m_count = 0;
};

// Sizes and paints items from the list's current m_boxRect, so items follow the frame that
// rebuildFrame last made.
class ThumbnailDelegate : public QStyledItemDelegate
{
public:
    explicit ThumbnailDelegate(TThumbnailPreview *list) : QStyledItemDelegate(list), m_list(list) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Row 0 is page 1; paintItem leaves the item blank for pages outside the preview's range.
        m_list->paintItem(painter, option.rect, index.row() + 1);
        QRect label = option.rect;
        // The label starts 2 pixels below the box, the same gap that sizeHint and the grid size in
        // RebuildThumbnails allow for.
        label.setTop(option.rect.top() + m_list->m_boxRect.height() + 2);
        // The highlight covers only the number's bounding box widened by 3 pixels on each side,
        // not the whole item.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(painter->fontMetrics()
                                  .boundingRect(label, Qt::AlignHCenter | Qt::AlignTop, index.data().toString())
                                  .adjusted(-3, 0, 3, 0),
                              option.palette.highlight());
        painter->setPen(
            option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(label, Qt::AlignHCenter | Qt::AlignTop, index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Box height, the 2-pixel gap and one line of text.
        return QSize(m_list->m_boxRect.width(), m_list->m_boxRect.height() + 2 + option.fontMetrics.height());
    }

private:
    TThumbnailPreview *m_list;
};

TThumbnailPreview::TThumbnailPreview(QWidget *parent)
    : QListView(parent), m_model(new ThumbnailModel(this)), m_paperView(new TPaperPreviewOptions(this))
{
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    // The delegate and the model are children of the list and are freed with it.
    setItemDelegate(new ThumbnailDelegate(this));
    setModel(m_model);
    // Changes to the paper options come back through optionsChanged.
    connect(m_paperView, &TPaperPreviewOptions::OnChange, this, &TThumbnailPreview::optionsChanged);
    // With no preview yet the extent is zero, so the first frame is only border and shadow.
    rebuildFrame();
}

TThumbnailPreview::~TThumbnailPreview()
{
    // Detaches from the preview through the same path as clearing it, unregistering the list
    // first.
    setPrintPreview(nullptr);
}

void TThumbnailPreview::setZoom(int zoom)
{
    // Zoom is a percentage of the preview's device extent; values below 1 are refused, since
    // mouseReleaseEvent divides by it.
    if (zoom < 1 || zoom == m_zoom)
        return;
    m_zoom = zoom;
    RebuildThumbnails();
}

void TThumbnailPreview::setMarkerColor(const QColor &c)
{
    if (c == m_markerColor)
        return;
    m_markerColor = c;
    // Only the current page's thumbnail carries the marker, so only that item needs repainting.
    if (m_currentIndex >= 0)
        repaintItem(m_currentIndex);
}

void TThumbnailPreview::setSpacingHorizontal(int value)
{
    if (value == m_spacingH)
        return;
    m_spacingH = value;
    // Spacing is part of the grid size, so it takes a full rebuild.
    RebuildThumbnails();
}

void TThumbnailPreview::setSpacingVertical(int value)
{
    if (value == m_spacingV)
        return;
    m_spacingV = value;
    RebuildThumbnails();
}

bool TThumbnailPreview::computeGrayscaled() const
{
    // tgsPreview follows the preview's own grayscale flag and is false while there is no preview.
    switch (m_grayscale) {
    case tgsAlways:
        return true;
    case tgsNever:
        return false;
    case tgsPreview:
        return m_preview && m_preview->Grayscale().testFlag(gsPreview);
    }
    // Reached only by a value outside the enumeration.
    return false;
}

void TThumbnailPreview::setGrayscale(TThumbnailGrayscale value)
{
    if (value == m_grayscale)
        return;
    m_grayscale = value;
    // false: the state is recomputed and the list repaints only if it changed.
    RecolorThumbnails(false);
}

void TThumbnailPreview::setPrintPreview(TPrintPreview *preview)
{
    if (preview == m_preview)
        return;
    if (m_preview)
        m_preview->UnregisterThumbnailViewer(this);
    m_preview = preview;
    if (m_preview)
        m_preview->RegisterThumbnailViewer(this);
    // Computed before the early return, so the flag matches the list after detaching too.
    m_isGrayscaled = computeGrayscaled();
    if (!m_preview) {
        // With no preview the list empties and has no current page; nothing is rebuilt.
        m_model->setCount(0);
        m_currentIndex = -1;
        return;
    }
    RebuildThumbnails();
}

void TThumbnailPreview::setPaperView(const TPaperPreviewOptions &options)
{
    // Copies into the list's own options object; the given one is not kept.
    m_paperView->Assign(options);
}

void TThumbnailPreview::optionsChanged(int kind)
{
    // A resize changes the box, and with it the item and grid sizes; a repaint only redraws the
    // frame's look.
    if (kind == TPaperPreviewOptions::ckResize) {
        RebuildThumbnails();
    } else if (kind == TPaperPreviewOptions::ckRepaint) {
        rebuildFrame();
        viewport()->update();
    }
}

void TThumbnailPreview::rebuildFrame()
{
    // Example: an extent of 800x1100 at zoom 25 gives a 200x275 page; with border 1 and shadow 3
    // the box is 205x280, and the page starts at (1,1).
    const QSize extent = m_preview ? m_preview->DeviceExtent() : QSize(0, 0);
    const QSize page(MulDiv(extent.width(), m_zoom, 100), MulDiv(extent.height(), m_zoom, 100));
    const int b = m_paperView->BorderWidth();
    const int s = m_paperView->ShadowWidth();
    m_pageRect = QRect(QPoint(b, b), page);
    m_boxRect = QRect(0, 0, page.width() + 2 * b + s, page.height() + 2 * b + s);
    // expandedTo keeps the pixmap from being null when the extent is zero.
    m_frame = QPixmap(m_boxRect.size().expandedTo(QSize(1, 1)));
    // The Base colour around the frame is the colour that showDragImage later masks out.
    m_frame.fill(palette().color(QPalette::Base));
    QPainter p(&m_frame);
    DrawPaperFrame(&p, m_boxRect.size(), b, s, m_paperView->BorderColor(), m_paperView->ShadowColor(),
                   palette().color(QPalette::Base));
}

QPixmap TThumbnailPreview::thumbnail(int PageNo, bool events)
{
    // Each picture starts from a copy of the cached frame and is drawn in full on every call; no
    // page is cached.
    QPixmap box = m_frame;
    QPainter p(&box);
    p.fillRect(m_pageRect, m_paperView->PaperColor());
    bool defaultDraw = true;
    // Handlers may set defaultDraw to false to skip the preview's drawing; with events false, as
    // for the drag image, none are asked.
    if (events)
        emit OnPageBeforeDraw(PageNo, &p, m_pageRect, defaultDraw);
    if (defaultDraw && m_preview) {
        // The clip keeps the preview's drawing off the border and shadow; restore lifts it again
        // before the after-draw handlers.
        p.save();
        p.setClipRect(m_pageRect);
        m_preview->DrawPage(PageNo, &p, m_pageRect, m_isGrayscaled);
        p.restore();
    }
    if (events) {
        // Reset, so the after-draw handlers see true whatever the before-draw handlers set.
        defaultDraw = true;
        emit OnPageAfterDraw(PageNo, &p, m_pageRect, defaultDraw);
    }
    return box;
}

void TThumbnailPreview::paintItem(QPainter *painter, const QRect &itemRect, int page)
{
    if (!m_preview || page < 1 || page > m_preview->TotalPages())
        return;
    QPixmap box = thumbnail(page, true);
    // The box is centred across the item and aligned with its top.
    const QPoint origin(itemRect.left() + (itemRect.width() - m_boxRect.width()) / 2, itemRect.top());
    if (page == m_preview->CurrentPage()) {
        // While the marker is being resized (mode 2), m_markerRect stays as it was at the press,
        // because the drag is measured against it; otherwise it follows the preview's visible
        // rect.
        if (!(m_isMarkerDragging && m_markerDragMode == 2)) {
            const QRect v = m_preview->GetVisiblePageRect();
            const int b = m_paperView->BorderWidth();
            // Example: at zoom 25 a visible rect (0,0)-(399,599) maps to corners (0,0) and
            // (100,150) minus one, so (0,0)-(99,149); it is then moved by the border and clipped
            // to the page.
            m_markerRect =
                QRect(QPoint(MulDiv(v.left(), m_zoom, 100), MulDiv(v.top(), m_zoom, 100)),
                      QPoint(MulDiv(v.right() + 1, m_zoom, 100), MulDiv(v.bottom() + 1, m_zoom, 100)) - QPoint(1, 1))
                    .translated(b, b) &
                m_pageRect;
        }
        const QRect marker = MarkerRect();
        if (!marker.isEmpty()) {
            QPainter p(&box);
            // A 2-pixel frame inset by one pixel so it stays inside the marker, plus a 5x5 handle
            // at its bottom-right corner that mouseMoveEvent hit-tests with a 9x9 square.
            p.setPen(QPen(m_markerColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(marker).adjusted(1, 1, -1, -1));
            p.fillRect(QRect(marker.right() - 4, marker.bottom() - 4, 5, 5), m_markerColor);
        }
        // Where the current page's box was drawn, so that mouse positions can be turned into box
        // coordinates for the marker.
        m_itemOrigin = origin;
    }
    painter->drawPixmap(origin, box);
}

void TThumbnailPreview::RebuildThumbnails()
{
    // The frame comes first: the icon and grid sizes are taken from its box.
    rebuildFrame();
    setIconSize(m_boxRect.size());
    // The same label height as the delegate's: font height plus the 2-pixel gap.
    const int label = fontMetrics().height() + 2;
    setGridSize(QSize(m_boxRect.width() + m_spacingH, m_boxRect.height() + label + m_spacingV));
    m_model->setCount(m_preview ? m_preview->TotalPages() : 0);
    // Cleared so that SetCurrentIndex sees a change and selects the item, scrolls to it and sets
    // the preview's page.
    m_currentIndex = -1;
    if (m_preview)
        SetCurrentIndex(m_preview->CurrentPage() - 1);
    viewport()->update();
}

void TThumbnailPreview::UpdateThumbnails(int StartIndex, int EndIndex)
{
    const int count = m_preview ? m_preview->TotalPages() : 0;
    if (count != m_model->rowCount()) {
        // The list lays its items out again and repaints them all, once the
        // events run: asking for an item's place now would lay them out at
        // every page added.
        m_model->setCount(count);
        // A current index past the new end no longer names a row.
        if (m_currentIndex >= count)
            m_currentIndex = -1;
    } else {
        RepaintThumbnails(StartIndex, EndIndex);
    }
    if (m_preview)
        SetCurrentIndex(m_preview->CurrentPage() - 1);
}

void TThumbnailPreview::RepaintThumbnails(int StartIndex, int EndIndex)
{
    // The range is clamped to existing rows; a negative start counts from row 0.
    EndIndex = std::min(EndIndex, m_model->rowCount() - 1);
    for (int i = std::max(StartIndex, 0); i <= EndIndex; ++i) {
        const QRect r = visualRect(m_model->index(i));
        // Items run top to bottom in row order: once one starts below the viewport the rest do as
        // well, so the loop stops; items above it are skipped.
        if (!r.intersects(viewport()->rect())) {
            if (r.top() > viewport()->height())
                break;
            continue;
        }
        viewport()->update(r);
    }
}

void TThumbnailPreview::repaintItem(int index)
{
    // Out-of-range indexes, -1 among them, are ignored.
    if (index >= 0 && index < m_model->rowCount())
        viewport()->update(visualRect(m_model->index(index)));
}

void TThumbnailPreview::RecolorThumbnails(bool OnlyGrays)
{
    // OnlyGrays: only the preview's grey rendering changed, which matters only while the
    // thumbnails are shown grey.
    if (!OnlyGrays) {
        const bool gray = computeGrayscaled();
        if (gray != m_isGrayscaled) {
            m_isGrayscaled = gray;
            viewport()->update();
        }
    } else if (m_isGrayscaled) {
        viewport()->update();
    }
}

void TThumbnailPreview::SyncThumbnails()
{
    if (!m_preview)
        return;
    // Same page: only the marker may have moved, so that item alone is repainted.
    if (m_preview->CurrentPage() - 1 == m_currentIndex)
        repaintItem(m_currentIndex);
    else
        SetCurrentIndex(m_preview->CurrentPage() - 1);
}

void TThumbnailPreview::SetCurrentIndex(int Index)
{
    if (!m_preview) {
        m_currentIndex = -1;
        return;
    }
    // Clamped to the last row; -1, as from page 0 or an empty list, changes nothing but the
    // current item's selection.
    Index = std::min(Index, m_model->rowCount() - 1);
    // Keeps selectionChanged from treating the selection changes made here as the user's and
    // feeding them back.
    m_selecting = true;
    if (Index != m_currentIndex && Index >= 0) {
        const int old = m_currentIndex;
        m_currentIndex = Index;
        const QModelIndex item = m_model->index(Index);
        // A page chosen in the list keeps the list's selection; one chosen
        // elsewhere becomes the only one selected.
        selectionModel()->setCurrentIndex(item, m_fromSelection ? QItemSelectionModel::NoUpdate
                                                                : QItemSelectionModel::ClearAndSelect);
        scrollTo(item);
        repaintItem(old);
        repaintItem(Index);
        // Set after the list's own state, so anything that reaches the list from here already
        // finds Index current.
        m_preview->setCurrentPage(Index + 1);
    } else if (m_currentIndex >= 0 && !selectionModel()->isSelected(m_model->index(m_currentIndex))) {
        selectionModel()->select(m_model->index(m_currentIndex), QItemSelectionModel::Select);
    }
    m_selecting = false;
}

void TThumbnailPreview::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // The base class first, so the view draws the new selection.
    QListView::selectionChanged(selected, deselected);
    if (m_selecting)
        return;
    // Each newly selected row becomes current in turn, so with several rows the last one wins;
    // m_fromSelection keeps the list's selection instead of clearing it.
    for (const QModelIndex &i : deselected.indexes())
        emit OnPageUnselect(i.row() + 1);
    for (const QModelIndex &i : selected.indexes()) {
        m_fromSelection = true;
        SetCurrentIndex(i.row());
        m_fromSelection = false;
        emit OnPageSelect(i.row() + 1);
    }
}

int TThumbnailPreview::PageAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    // 0 when no item lies under the point.
    return index.isValid() ? index.row() + 1 : 0;
}

int TThumbnailPreview::PageAtCursor() const
{
    return PageAt(viewport()->mapFromGlobal(QCursor::pos()));
}

void TThumbnailPreview::GetSelectedPages(TIntegerList &List) const
{
    List.clear();
    QModelIndexList rows = selectionModel()->selectedIndexes();
    // selectedIndexes comes in no row order, so the rows are sorted ascending.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &i : rows)
        List.Add(i.row() + 1);
}

void TThumbnailPreview::DeleteSelected()
{
    if (!m_preview)
        return;
    TIntegerList pages;
    GetSelectedPages(pages);
    // From the last, so that the numbers still to go stay right.
    for (int i = int(pages.size()) - 1; i >= 0; --i)
        m_preview->DeletePage(pages.at(i));
}

void TThumbnailPreview::PrintSelected()
{
    if (!m_preview)
        return;
    TIntegerList pages;
    GetSelectedPages(pages);
    // With nothing selected nothing is printed.
    if (!pages.isEmpty())
        m_preview->PrintPagesEx(pages);
}

void TThumbnailPreview::updateCursor()
{
    // Mode 1 pans the preview with the marker, mode 2 resizes it from its corner, and 0 leaves the
    // paper cursor over a page.
    if (m_markerDragMode == 1)
        viewport()->setCursor(m_isMarkerDragging ? m_paperView->GrabCursor() : m_paperView->DragCursor());
    else if (m_markerDragMode == 2)
        viewport()->setCursor(Qt::SizeFDiagCursor);
    else if (m_hotPage > 0)
        viewport()->setCursor(m_paperView->Cursor());
    else
        viewport()->unsetCursor();
}

bool TThumbnailPreview::viewportEvent(QEvent *event)
{
    // Handlers may change or clear the hint; an empty hint hides any tip, and the event is
    // consumed whenever a page lies under it.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int page = PageAt(help->pos());
        if (page > 0) {
            QString tip = m_paperView->Hint();
            emit OnPageInfoTip(page, tip);
            if (!tip.isEmpty())
                QToolTip::showText(help->globalPos(), tip, viewport());
            else
                QToolTip::hideText();
            return true;
        }
    }
    return QListView::viewportEvent(event);
}

void TThumbnailPreview::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A press on the marker starts a marker drag in place of the list's selection; the drag rect
    // starts as the current marker.
    if (event->button() == Qt::LeftButton && m_markerDragMode != 0) {
        m_markerDragRect = m_markerRect;
        m_mousePos = pos;
        m_pressPos = pos;
        m_isMarkerDragging = true;
        updateCursor();
        return;
    }
    QListView::mousePressEvent(event);
    // A page becomes a reorder candidate only when, after the base handling, exactly one page is
    // selected and the press hit it; the move itself waits for the drag distance.
    m_dragPage = 0;
    if (event->button() == Qt::LeftButton && AllowReorder && m_preview &&
        selectionModel()->selectedIndexes().size() == 1 && PageAt(pos) > 0) {
        m_dragPage = PageAt(pos);
        m_pressPos = pos;
    }
}

void TThumbnailPreview::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_isMarkerDragging && m_preview) {
        if (m_markerDragMode == 1) {
            // Panning: each move since the last event is scaled from the thumbnail's zoom to the
            // preview's and added to its scroll bars, clamped. Example: 10 pixels at thumbnail
            // zoom 25 and preview zoom 100 scrolls by 40.
            const QPoint d = pos - m_mousePos;
            QScrollBar *bars[2] = {m_preview->horizontalScrollBar(), m_preview->verticalScrollBar()};
            const bool can[2] = {m_preview->CanScrollHorz(), m_preview->CanScrollVert()};
            const int delta[2] = {d.x(), d.y()};
            for (int i = 0; i < 2; ++i)
                if (can[i])
                    bars[i]->setValue(std::clamp(MulDiv(delta[i], m_preview->Zoom(), m_zoom) + bars[i]->value(), 0,
                                                 bars[i]->maximum()));
            m_mousePos = pos;
        } else {
            // Resizing is measured from the press against the marker as it was then; it stays at
            // least 8 pixels wide and high and is clipped to the page.
            const QPoint total = pos - m_pressPos;
            QRect r = m_markerRect;
            r.setRight(std::max(r.right() + total.x(), r.left() + 7));
            r.setBottom(std::max(r.bottom() + total.y(), r.top() + 7));
            m_markerDragRect = r & m_pageRect;
            repaintItem(m_currentIndex);
        }
        return;
    }
    if (m_dragPage > 0 && (event->buttons() & Qt::LeftButton)) {
        if (!m_reordering && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            m_reordering = true;
        if (m_reordering) {
            showDragImage(pos);
            m_dropTarget = PageAt(pos);
            // Outside any page the drop target is 0 and the cursor forbids the drop.
            viewport()->setCursor(m_dropTarget > 0 ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
            viewport()->update();
        }
        return;
    }
    // No button: what lies under the mouse.
    const int hot = PageAt(pos);
    if (hot != m_hotPage) {
        m_hotPage = hot;
        QToolTip::hideText();
    }
    // The mode is recomputed only over the current page with no button held, in box coordinates.
    // The corner square is 9x9 around the marker's bottom-right, and panning is offered only if
    // the preview can scroll.
    m_markerDragMode = 0;
    if (m_preview && hot > 0 && hot == m_preview->CurrentPage() && !(event->buttons() & Qt::LeftButton)) {
        const QPoint p = pos - m_itemOrigin;
        const QPoint corner = m_markerRect.bottomRight();
        if (QRect(corner - QPoint(4, 4), QSize(9, 9)).contains(p))
            m_markerDragMode = 2;
        else if (m_markerRect.contains(p) && (m_preview->CanScrollHorz() || m_preview->CanScrollVert()))
            m_markerDragMode = 1;
    }
    updateCursor();
    // While reordering, the list's own drag selection is kept out.
    if (!m_reordering)
        QListView::mouseMoveEvent(event);
}

void TThumbnailPreview::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_isMarkerDragging) {
        m_isMarkerDragging = false;
        updateCursor();
        // Panning was applied as the mouse moved; a resize is applied now, undoing paintItem's
        // mapping. Example: (1,1)-(100,150) with border 1 at zoom 25 gives (0,0)-(399,599).
        if (m_markerDragMode == 2 && m_preview) {
            repaintItem(m_currentIndex);
            const int b = m_paperView->BorderWidth();
            const QRect r = m_markerDragRect.translated(-b, -b);
            m_preview->SetVisiblePageRect(
                QRect(QPoint(MulDiv(r.left(), 100, m_zoom), MulDiv(r.top(), 100, m_zoom)),
                      QPoint(MulDiv(r.right() + 1, 100, m_zoom), MulDiv(r.bottom() + 1, 100, m_zoom)) - QPoint(1, 1)));
        }
        return;
    }
    if (m_reordering) {
        const int target = PageAt(event->position().toPoint());
        const int page = m_dragPage;
        // The drag state is cleared before MovePage; a drop outside any page moves nothing.
        m_reordering = false;
        m_dragPage = 0;
        m_dropTarget = 0;
        hideDragImage();
        viewport()->unsetCursor();
        viewport()->update();
        if (AllowReorder && target > 0 && m_preview)
            m_preview->MovePage(page, target);
        return;
    }
    // An ordinary click: base handling, then OnPageClick for the left button over a page.
    m_dragPage = 0;
    QListView::mouseReleaseEvent(event);
    const int page = PageAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && page > 0)
        emit OnPageClick(page);
}

void TThumbnailPreview::mouseDoubleClickEvent(QMouseEvent *event)
{
    QListView::mouseDoubleClickEvent(event);
    const int page = PageAt(event->position().toPoint());
    if (page > 0)
        emit OnPageDblClick(page);
}

QWidget *TThumbnailPreview::dragImage() const
{
    // Null unless the image exists and is showing.
    return m_dragImage && m_dragImage->isVisible() ? m_dragImage.data() : nullptr;
}

void TThumbnailPreview::showDragImage(const QPoint &at)
{
    if (!m_dragImage) {
        // A window of its own, so that it shows over every control it passes.
        m_dragImage = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_dragImage->setObjectName(QStringLiteral("DragImage"));
        m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dragImage->setAttribute(Qt::WA_ShowWithoutActivating);
        // Drawn without the page events.
        QPixmap picture = thumbnail(m_dragPage, false);
        // The list's colour around the frame is not part of the picture.
        picture.setMask(picture.createMaskFromColor(palette().color(QPalette::Base), Qt::MaskInColor));
        m_dragImage->setPixmap(picture);
        m_dragImage->resize(picture.size());
        // The page keeps its place under the mouse, as where it was taken.
        const QRect item = visualRect(m_model->index(m_dragPage - 1));
        // The press point's offset from the box's top-left, using the same centring as paintItem.
        m_dragHotSpot = m_pressPos - QPoint(item.left() + (item.width() - m_boxRect.width()) / 2, item.top());
    }
    m_dragImage->move(viewport()->mapToGlobal(at) - m_dragHotSpot);
    m_dragImage->show();
}

void TThumbnailPreview::hideDragImage()
{
    // The guarded pointer goes null, so the next drag builds a new image for its own page.
    delete m_dragImage;
}

void TThumbnailPreview::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint at = viewport()->mapFromGlobal(event->globalPos());
    // The paper options' menu is used over a page when they have one; otherwise the list's own.
    // With neither, the event goes on unhandled.
    QMenu *menu = m_paperView->PopupMenu() && PageAt(at) > 0 ? m_paperView->PopupMenu() : m_popupMenu.data();
    if (!menu) {
        event->ignore();
        return;
    }
    menu->popup(event->globalPos());
    event->accept();
}

void TThumbnailPreview::paintEvent(QPaintEvent *event)
{
    // Each page added while the pages are made drops the list's item places
    // until its next layout, and the paint comes first: the list would show
    // nothing until the last page. One layout a paint, not one a page.
    executeDelayedItemsLayout();
    QListView::paintEvent(event);
    if (!m_reordering || m_dropTarget < 1)
        return;
    // Where the page would go: a mark before the thumbnail under the mouse.
    const QRect r = visualRect(m_model->index(m_dropTarget - 1));
    QPainter p(viewport());
    // A 2-pixel bar in the highlight colour, 3 pixels above the target's item.
    p.fillRect(QRect(r.left(), r.top() - 3, r.width(), 2), palette().color(QPalette::Highlight));
}
