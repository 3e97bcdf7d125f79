/*
 * Shows recorded pages one at a time on a paper sheet widget inside a scroll area, and hands the
 * rest of the work to helpers: PreviewPaper for units and extents, PageRenderer for grey rendering
 * and layers, PageRecorder for recording pages into the TMetafileList store, and PagePrinter for
 * printing. Changes to the store arrive as notices in PagesChanged and PageChanged, which move the
 * current page, repaint the sheet and pass the change to every registered thumbnail viewer. Zoom
 * and layout are worked out in CalculateViewSize and UpdateZoomEx, which size the sheet, set the
 * scroll bars and place the sheet from their values. The m_layingOut flag keeps layout from being
 * re-entered by the resize and scroll events it causes.
 */
#include "print/printpreview.h"

#include "print/pageprinter.h"
#include "print/pagerecorder.h"
#include "print/printtexts.h"

#include "platform/printer.h"
#include "print/paperpreview.h"
#include "print/thumbnailpreview.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextEdit>
#include <QWheelEvent>

// Each helper gets a reference to this preview. The page store is a QObject child of the preview,
// so Qt deletes it along with the window.
TPrintPreview::TPrintPreview(QWidget *parent)
    : QScrollArea(parent), m_paper(std::make_unique<PreviewPaper>(*this)),
      m_renderer(std::make_unique<PageRenderer>(*this)), m_recorder(std::make_unique<PageRecorder>(*this)),
      m_printer(std::make_unique<PagePrinter>(*this)), m_pages(new TMetafileList(this))
{
    connect(m_pages, &TMetafileList::OnSingleChange, this, &TPrintPreview::PageChanged);
    connect(m_pages, &TMetafileList::OnMultipleChange, this, &TPrintPreview::PagesChanged);
    // A store that cannot use its spill file keeps its pages in memory. The message says so and
    // goes through displayFailure, which reports it only once.
    connect(m_pages, &TMetafileList::OnSpillError, this, [this](const QString &message) {
        displayFailure(message + QLatin1Char('\n') + PrintTexts::PagesKeptInMemory);
    });
    setFocusPolicy(Qt::StrongFocus);
    setFont(QFont(QStringLiteral("Arial"), 8));
    m_paperView = new TPaperPreviewOptions(this);
    // The sheet is a child of the viewport and stays hidden until PagesChanged sees the first page
    // arrive.
    m_sheet = new TPaperPreview(viewport());
    m_sheet->setObjectName(QStringLiteral("PaperPreview"));
    m_sheet->hide();
    m_sheet->setFocusPolicy(Qt::NoFocus);
    m_paperView->AssignTo(m_sheet);
    // Each change to the options is copied onto the sheet again. The layout is redone only when
    // the change resizes the sheet.
    connect(m_paperView, &TPaperPreviewOptions::OnChange, this, &TPrintPreview::paperViewChanged);
    connect(m_sheet, &TPaperPreview::OnPaint, this, &TPrintPreview::PaintPage);
    connect(m_sheet, &TPaperPreview::OnMouseDown, this, &TPrintPreview::sheetMouseDown);
    connect(m_sheet, &TPaperPreview::OnMouseMove, this, &TPrintPreview::sheetMouseMove);
    connect(m_sheet, &TPaperPreview::OnMouseUp, this, &TPrintPreview::sheetMouseUp);
    connect(m_sheet, &TPaperPreview::OnClick, this, &TPrintPreview::OnClick);
    connect(m_sheet, &TPaperPreview::OnDblClick, this, &TPrintPreview::OnDblClick);
    // Eight pixels is the step for plain arrow keys and for each wheel notch.
    horizontalScrollBar()->setSingleStep(8);
    verticalScrollBar()->setSingleStep(8);
    // The extents must exist before any zoom is worked out, because CalculateViewSize divides by
    // DeviceExtent.
    m_paper->UpdateExtends();
}

TPrintPreview::~TPrintPreview()
{
    // The store empties itself as it goes; the sheet is gone by then.
    m_pages->disconnect(this);
    // The loop runs on a copy, so m_viewers may change during the calls without breaking the
    // iteration.
    for (TThumbnailPreview *viewer : QList<TThumbnailPreview *>(m_viewers))
        viewer->setPrintPreview(nullptr);
    // A recording cut short by the window's end leaves nothing behind.
    m_recorder->discard();
    // Any print job still running is abandoned along with the window.
    m_printer->abandon();
}

// --- Units and paper ---------------------------------------------------------

void TPrintPreview::setUnits(TUnits units)
{
    const TUnits old = Units();
    if (units == old)
        return;
    // Canvas is null when nothing is being recorded or printed. The pen width is converted from
    // the old units to the new ones so the line keeps its physical thickness.
    if (QPainter *canvas = Canvas()) {
        QPen pen = canvas->pen();
        pen.setWidth(ConvertX(pen.width(), old, units));
        canvas->setPen(pen);
    }
    m_paper->setUnits(units);
    // The canvas is scaled again only after the paper has taken the new units.
    if (QPainter *canvas = Canvas())
        scaleCanvas(canvas);
    m_paper->UpdateExtends();
}

// A new paper no longer matches the named forms, so both names are cleared. Extents are rebuilt
// before UpdateZoom, which uses them.
void TPrintPreview::PaperChanged()
{
    FormName.clear();
    VirtualFormName.clear();
    m_paper->UpdateExtends();
    UpdateZoom();
    emit OnPaperChange();
}

int TPrintPreview::ConvertX(int Value, TUnits InUnits, TUnits OutUnits) const
{
    return m_paper->ConvertX(Value, InUnits, OutUnits);
}

int TPrintPreview::ConvertY(int Value, TUnits InUnits, TUnits OutUnits) const
{
    return m_paper->ConvertY(Value, InUnits, OutUnits);
}

QPoint TPrintPreview::ConvertXY(int X, int Y, TUnits InUnits, TUnits OutUnits) const
{
    return QPoint(ConvertX(X, InUnits, OutUnits), ConvertY(Y, InUnits, OutUnits));
}

// Converts the Count points in place; each point is treated as an X and Y pair.
void TPrintPreview::ConvertPoints(QPoint *Points, int Count, TUnits InUnits, TUnits OutUnits) const
{
    for (int i = 0; i < Count; ++i)
        Points[i] = ConvertXY(Points[i].x(), Points[i].y(), InUnits, OutUnits);
}

int TPrintPreview::HorzPixelsPerInch() const
{
    return screenPixelsPerInchX();
}

int TPrintPreview::VertPixelsPerInch() const
{
    return screenPixelsPerInchY();
}

// The offset is the physical printable offset of whatever device the canvas paints on: the printer
// when printing directly, the recorded page otherwise.
void TPrintPreview::scaleCanvas(QPainter *canvas)
{
    m_paper->ScaleCanvas(canvas, font(), m_printer->physicalOffset(canvas->device()));
}

bool TPrintPreview::PrinterInstalled() const
{
    return Printers::installed();
}

PrinterDevice *TPrintPreview::Printer() const
{
    return Printers::current();
}

// --- Recording ---------------------------------------------------------------

void TPrintPreview::setState(TPreviewState state)
{
    // Setting the same state again emits nothing.
    if (state == m_state)
        return;
    m_state = state;
    emit OnStateChange();
}

bool TPrintPreview::BeginDoc()
{
    return m_recorder->BeginDoc();
}

bool TPrintPreview::NewPage()
{
    return m_recorder->NewPage();
}

bool TPrintPreview::EndDoc()
{
    return m_recorder->EndDoc();
}

void TPrintPreview::Abort()
{
    m_recorder->Abort();
}

QPainter *TPrintPreview::Canvas() const
{
    // In direct printing, drawing goes straight to the printer; otherwise it goes to the page
    // being recorded. May be null between documents.
    return DirectPrinting() ? m_printer->canvas() : m_recorder->canvas();
}

bool TPrintPreview::DirectPrinting() const
{
    return m_printer->DirectPrinting();
}

int TPrintPreview::DirectPageCount() const
{
    return m_printer->DirectPageCount();
}

int TPrintPreview::PaintRichText(const QRect &Rect, const QTextEdit *RichEdit, int MaxPages, int *pOffset)
{
    // The text colour is taken from the edit's palette, and the call chains down to the recorder
    // with the preview's current Units as the rectangle's units.
    return PaintRichText(Rect, RichEdit->document(), RichEdit->palette().color(QPalette::Text), MaxPages, pOffset);
}

int TPrintPreview::PaintRichText(const QRect &Rect, const QTextDocument *document, const QColor &textColor,
                                 int MaxPages, int *pOffset)
{
    return PaintRichText(Rect, Units(), document, textColor, MaxPages, pOffset);
}

int TPrintPreview::PaintRichText(const QRect &Rect, TUnits RectUnits, const QTextDocument *document,
                                 const QColor &textColor, int MaxPages, int *pOffset)
{
    return m_recorder->PaintRichText(Rect, RectUnits, document, textColor, MaxPages, pOffset);
}

// --- Pages -------------------------------------------------------------------

int TPrintPreview::TotalPages() const
{
    // During direct printing pages never enter the store, so the printer's count is used.
    return DirectPrinting() ? DirectPageCount() : m_pages->Count();
}

void TPrintPreview::setCurrentPage(int page)
{
    // With no pages the call is ignored. Otherwise the page is clamped: with 5 pages, 0 becomes 1
    // and 9 becomes 5.
    if (TotalPages() == 0)
        return;
    page = std::clamp(page, 1, TotalPages());
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    updateLayers();
    m_sheet->Invalidate();
    SyncThumbnails();
    emit OnChange();
}

bool TPrintPreview::DeletePage(int PageNo)
{
    // Pages can only be deleted while the preview is ready, so recording or printing never sees
    // the store shrink.
    if (m_state != psReady || PageNo < 1 || PageNo > TotalPages())
        return false;
    const bool lastShown = PageNo == m_currentPage && PageNo == TotalPages();
    // With 5 pages shown at page 3, deleting page 2 makes the current number 2, so the same page
    // stays shown. Deleting page 3 keeps it at 3, and the next page takes its place. Deleting the
    // only page sets it to 0.
    if (PageNo < m_currentPage || lastShown)
        --m_currentPage;
    m_pages->Delete(PageNo - 1);
    // The page before takes the place of the last one shown: the store's
    // notice names only the pages from the deleted one on, which is none.
    if (lastShown && m_currentPage > 0) {
        updateLayers();
        m_sheet->Invalidate();
    }
    return true;
}

bool TPrintPreview::MovePage(int OldPageNo, int NewPageNo)
{
    // A move to the same place, or with either number outside 1..TotalPages, is refused while the
    // store is left as it was.
    if (m_state != psReady || OldPageNo == NewPageNo || OldPageNo < 1 || OldPageNo > TotalPages() || NewPageNo < 1 ||
        NewPageNo > TotalPages())
        return false;
    // The page shown keeps being shown: its new number is in place before
    // the store's notice, which the sheet and the thumbnails follow.
    if (m_currentPage == OldPageNo)
        m_currentPage = NewPageNo;
    m_pages->Move(OldPageNo - 1, NewPageNo - 1);
    return true;
}

void TPrintPreview::Clear()
{
    // Emptying goes through the store, and the preview follows its change notice in PagesChanged.
    m_pages->Clear();
}

// --- Grey rendering and layers -----------------------------------------------

void TPrintPreview::setGrayscale(TGrayscaleOptions options)
{
    // The renderer returns false when the options are unchanged. Otherwise the whole viewport, the
    // sheet and every thumbnail are repainted with full colours.
    if (!m_renderer->setGrayscale(options))
        return;
    viewport()->update();
    m_sheet->Invalidate();
    RecolorThumbnails(false);
}

void TPrintPreview::setGrayBrightness(int value)
{
    // Brightness only shows when the preview is drawn in grey, so only then are the sheet and the
    // grey thumbnails redone.
    if (m_renderer->setGrayBrightness(value) && (Grayscale() & gsPreview)) {
        m_sheet->Invalidate();
        RecolorThumbnails(true);
    }
}

void TPrintPreview::setGrayContrast(int value)
{
    if (m_renderer->setGrayContrast(value) && (Grayscale() & gsPreview)) {
        m_sheet->Invalidate();
        RecolorThumbnails(true);
    }
}

void TPrintPreview::DrawPage(int PageNo, QPainter *Canvas, const QRect &Rect, bool Gray)
{
    m_renderer->DrawPage(PageNo, Canvas, Rect, Gray);
}

void TPrintPreview::PreviewPage(int PageNo, QPainter *Canvas, const QRect &Rect)
{
    m_renderer->PreviewPage(PageNo, Canvas, Rect);
}

void TPrintPreview::updateLayers()
{
    // The annotation and background layers belong to the shown page, so they are rebuilt whenever
    // that page or its content changes.
    m_renderer->UpdateAnnotation(m_currentPage);
    m_renderer->UpdateBackground(m_currentPage);
}

void TPrintPreview::setAnnotation(bool on)
{
    if (!m_renderer->setAnnotation(on))
        return;
    m_renderer->UpdateAnnotation(m_currentPage);
    m_sheet->Invalidate();
}

void TPrintPreview::setBackground(bool on)
{
    if (!m_renderer->setBackground(on))
        return;
    m_renderer->UpdateBackground(m_currentPage);
    m_sheet->Invalidate();
}

// --- Printing ----------------------------------------------------------------

void TPrintPreview::displayFailure(const QString &message)
{
    // Only the first failure is reported; later ones are dropped while the flag stays set.
    if (m_displayFailureSaid)
        return;
    m_displayFailureSaid = true;
    // Painting goes on meanwhile; a box opened from inside it would paint over a half-drawn window.
    QMetaObject::invokeMethod(
        this, [this, message] { emit OnError(message); }, Qt::QueuedConnection);
}

void TPrintPreview::report(const QString &message)
{
    // Unlike displayFailure, this keeps the message as the error string and emits at once.
    m_errorString = message;
    emit OnError(message);
}

bool TPrintPreview::Print()
{
    // With an empty store the range is 1..0, and the page printer decides what that means.
    return PrintPages(1, TotalPages());
}

bool TPrintPreview::PrintPages(int FromPage, int ToPage)
{
    return m_printer->PrintPages(FromPage, ToPage);
}

bool TPrintPreview::PrintPagesEx(const TIntegerList &Pages)
{
    return m_printer->PrintPagesEx(Pages);
}

// --- Display -----------------------------------------------------------------

void TPrintPreview::PagesChanged(int StartIndex, int EndIndex)
{
    // StartIndex and EndIndex are zero-based and mark the changed pages. A negative EndIndex means
    // the store is now empty. With 0 pages current and a notice (0,0), page 1 becomes current, the
    // zoom is laid out, the sheet is shown and the thumbnails are rebuilt from scratch.
    const bool first = EndIndex >= 0 && m_currentPage == 0;
    if (EndIndex >= 0) {
        if (m_currentPage == 0) {
            m_currentPage = 1;
            UpdateZoom();
            m_sheet->show();
        } else if (m_currentPage >= StartIndex + 1 && m_currentPage <= EndIndex + 1) {
            updateLayers();
            m_sheet->Invalidate();
        }
    } else {
        m_currentPage = 0;
        m_sheet->hide();
        viewport()->update();
    }
    if (first)
        RebuildThumbnails();
    else
        UpdateThumbnails(StartIndex, EndIndex);
    emit OnChange();
}

void TPrintPreview::PageChanged(int Index)
{
    // Index is zero-based, so index 2 is page 3.
    if (Index + 1 == m_currentPage) {
        updateLayers();
        m_sheet->Invalidate();
    }
    RepaintThumbnails(Index, Index);
    emit OnChange();
}

void TPrintPreview::PaintPage(QPainter *Canvas, const QRect &PageRect)
{
    // A stale page number, for example during a change of the store, paints nothing.
    if (m_currentPage < 1 || m_currentPage > TotalPages())
        return;
    PreviewPage(m_currentPage, Canvas, PageRect);
    // An empty extent would divide by zero below.
    if (!m_showPrintableArea || PageExtent().isEmpty())
        return;
    // The printable bounds are in page units and are scaled to the on-screen rectangle. With a
    // page width of 2100 and a rectangle 420 wide, sx is 0.2, and a bound at 60 lands 12 pixels in
    // from the left edge.
    const double sx = double(PageRect.width()) / PageExtent().width();
    const double sy = double(PageRect.height()) / PageExtent().height();
    const QRect a = PrinterPageBounds();
    const auto rx = [&](int v) { return PageRect.left() + int(std::lround(v * sx)); };
    const auto ry = [&](int v) { return PageRect.top() + int(std::lround(v * sy)); };
    Canvas->save();
    Canvas->setPen(QPen(m_printableAreaColor, 0, Qt::DotLine));
    Canvas->drawLine(rx(a.left()), PageRect.top(), rx(a.left()), PageRect.bottom());
    // QRect's right and bottom are inclusive, so the far edges are drawn one unit beyond them:
    // bounds of 60..2039 give a line at 2040.
    Canvas->drawLine(rx(a.right() + 1), PageRect.top(), rx(a.right() + 1), PageRect.bottom());
    Canvas->drawLine(PageRect.left(), ry(a.top()), PageRect.right(), ry(a.top()));
    Canvas->drawLine(PageRect.left(), ry(a.bottom() + 1), PageRect.right(), ry(a.bottom() + 1));
    Canvas->restore();
}

void TPrintPreview::setZoom(int zoom)
{
    // The same zoom still goes through while a fit mode is on, since it switches the preview to
    // the fixed zoom.
    zoom = std::clamp(zoom, m_zoomMin, m_zoomMax);
    if (zoom == m_zoom && m_zoomState == zsZoomOther)
        return;
    const int old = m_zoom;
    m_zoom = zoom;
    m_zoomState = zsZoomOther;
    UpdateZoom();
    // The layout only announces a zoom that differs from the last one announced. When the number
    // is unchanged but the mode changed, the signal is sent here.
    if (m_zoom == old)
        emit OnZoomChange();
}

void TPrintPreview::setZoomMin(int value)
{
    // A minimum below 1 or above the maximum is refused. A fixed zoom below the new minimum is
    // raised to it.
    if (value == m_zoomMin || value < 1 || value > m_zoomMax)
        return;
    m_zoomMin = value;
    if (m_zoomState == zsZoomOther && m_zoom < value)
        setZoom(value);
}

void TPrintPreview::setZoomMax(int value)
{
    // A fixed zoom above the new maximum is lowered to it. Fit modes are not clamped here.
    if (value == m_zoomMax || value < m_zoomMin)
        return;
    m_zoomMax = value;
    if (m_zoomState == zsZoomOther && m_zoom > value)
        setZoom(value);
}

void TPrintPreview::setZoomState(TZoomState state)
{
    if (state == m_zoomState)
        return;
    // As in setZoom, a mode change that leaves the percentage unchanged is announced here.
    const int old = m_zoom;
    m_zoomState = state;
    UpdateZoom();
    if (m_zoom == old)
        emit OnZoomChange();
}

void TPrintPreview::setPaperView(const TPaperPreviewOptions &options)
{
    m_paperView->Assign(options);
}

void TPrintPreview::paperViewChanged(int kind)
{
    m_paperView->AssignTo(m_sheet);
    if (kind == TPaperPreviewOptions::ckResize)
        UpdateZoom();
}

void TPrintPreview::setShowPrintableArea(bool on)
{
    if (on == m_showPrintableArea)
        return;
    m_showPrintableArea = on;
    if (m_currentPage > 0)
        m_sheet->Invalidate();
}

void TPrintPreview::setPrintableAreaColor(const QColor &c)
{
    if (c == m_printableAreaColor)
        return;
    m_printableAreaColor = c;
    if (m_currentPage > 0 && m_showPrintableArea)
        m_sheet->Invalidate();
}

void TPrintPreview::setScrollMargins(int horizontal, int vertical)
{
    // Negative margins count as zero. Each margin is kept on both sides of the sheet.
    m_marginX = std::max(horizontal, 0);
    m_marginY = std::max(vertical, 0);
    UpdateZoom();
}

// Returns the sheet's size in pixels for the current zoom mode and stores the resulting percentage
// in m_zoom. ActualWidth, ActualHeight, LogicalWidth and LogicalHeight convert between the page's
// pixels and the sheet widget's size. With an extent of 800x1100 at zoom 50, the page is 400x550
// before the sheet's own additions.
QSize TPrintPreview::CalculateViewSize(const QSize &Space)
{
    // A page too small to show a pixel still has one: no division by zero.
    const int dx = std::max(DeviceExtent().width(), 1);
    const int dy = std::max(DeviceExtent().height(), 1);
    const QSize space(std::max(Space.width(), 1), std::max(Space.height(), 1));
    QSize size;
    const auto toWidth = [&] {
        size.setWidth(space.width());
        size.setHeight(m_sheet->ActualHeight(MulDiv(std::max(m_sheet->LogicalWidth(space.width()), 0), dy, dx)));
    };
    const auto toHeight = [&] {
        size.setHeight(space.height());
        size.setWidth(m_sheet->ActualWidth(MulDiv(std::max(m_sheet->LogicalHeight(space.height()), 0), dx, dy)));
    };
    switch (m_zoomState) {
    case zsZoomOther:
        return QSize(m_sheet->ActualWidth(MulDiv(dx, m_zoom, 100)), m_sheet->ActualHeight(MulDiv(dy, m_zoom, 100)));
    case zsZoomToWidth:
        toWidth();
        break;
    case zsZoomToHeight:
        toHeight();
        break;
    case zsZoomToFit:
        // Fit picks the axis that limits. For a space of 1000x600 (ratio 0.6) and a page of
        // 800x1100 (ratio 1.375), 0.6 <= 1.375, so the page is fitted to the height.
        if (double(space.height()) / space.width() <= double(dy) / dx)
            toHeight();
        else
            toWidth();
        break;
    }
    // The percentage is taken back from the height that was reached: a page height of 550 out of
    // 1100 gives 50.
    m_zoom = int(std::nearbyint(m_sheet->LogicalHeight(size.height()) * 100.0 / dy));
    return size;
}

// X and Y are page positions in device units to scroll to. A negative value keeps the old relative
// position when ZoomSavePos is set, and goes to the start otherwise. The layout is skipped while
// re-entered or while the store is empty.
void TPrintPreview::UpdateZoomEx(int X, int Y)
{
    if (m_layingOut || !m_sheet || m_pages->Count() == 0)
        return;
    m_layingOut = true;
    QScrollBar *hbar = horizontalScrollBar();
    QScrollBar *vbar = verticalScrollBar();
    QSize space = maximumViewportSize() - QSize(2 * m_marginX, 2 * m_marginY);
    int hpercent = 0;
    int vpercent = 0;
    const bool keep = ZoomSavePos && m_currentPage > 0;
    if (keep) {
        // The position is kept as a percentage of the range: a value of 300 out of 600 gives 50,
        // restored as half of the new maximum.
        hpercent = hbar->maximum() > 0 ? std::max(MulDiv(hbar->value(), 100, hbar->maximum()), 0) : 0;
        vpercent = vbar->maximum() > 0 ? std::max(MulDiv(vbar->value(), 100, vbar->maximum()), 0) : 0;
    }
    QSize size = CalculateViewSize(space);
    m_canScrollHorz = size.width() > space.width();
    m_canScrollVert = size.height() > space.height();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (m_canScrollHorz || m_canScrollVert) {
        // The bars take room from the view: measured again without it, the
        // sheet may need the other bar too (a fitted sheet never does).
        if (m_canScrollHorz)
            space.rheight() -= bar;
        if (m_canScrollVert)
            space.rwidth() -= bar;
        size = CalculateViewSize(space);
        if (!m_canScrollHorz && size.width() > space.width()) {
            m_canScrollHorz = true;
            space.rheight() -= bar;
            size = CalculateViewSize(space);
        }
        if (!m_canScrollVert && size.height() > space.height()) {
            m_canScrollVert = true;
            space.rwidth() -= bar;
            size = CalculateViewSize(space);
        }
    }
    setHorizontalScrollBarPolicy(m_canScrollHorz ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_canScrollVert ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // An axis without a scroll bar centres the sheet: with a space 1000 wide, a sheet 600 wide and
    // a margin of 10, left is 210.
    const int left = m_marginX + (m_canScrollHorz ? 0 : (space.width() - size.width()) / 2);
    const int top = m_marginY + (m_canScrollVert ? 0 : (space.height() - size.height()) / 2);
    m_sheetOrigin = QPoint(left, top);
    m_sheet->resize(size);
    const QSize content = size + QSize(2 * m_marginX, 2 * m_marginY);
    const QSize view = space + QSize(2 * m_marginX, 2 * m_marginY);
    // The range is the content less the view: content 1220 in a view of 1000 scrolls from 0 to
    // 220.
    hbar->setRange(0, m_canScrollHorz ? content.width() - view.width() : 0);
    vbar->setRange(0, m_canScrollVert ? content.height() - view.height() : 0);
    hbar->setPageStep(view.width());
    vbar->setPageStep(view.height());
    if (m_currentPage > 0) {
        const int dx = std::max(DeviceExtent().width(), 1);
        const int dy = std::max(DeviceExtent().height(), 1);
        if (m_canScrollHorz)
            hbar->setValue(X >= 0 ? MulDiv(X, content.width(), dx) : keep ? MulDiv(hpercent, hbar->maximum(), 100) : 0);
        else
            hbar->setValue(0);
        if (m_canScrollVert)
            vbar->setValue(Y >= 0 ? MulDiv(Y, content.height(), dy)
                           : keep ? MulDiv(vpercent, vbar->maximum(), 100)
                                  : 0);
        else
            vbar->setValue(0);
    }
    placeSheet();
    m_sheet->InvalidateAll();
    viewport()->update();
    // The layout moved the sheet under any drag in progress, so the drag ends.
    m_isDragging = false;
    m_sheet->setCursor(m_canScrollHorz || m_canScrollVert ? m_paperView->DragCursor() : m_paperView->Cursor());
    m_layingOut = false;
    // The zoom signal is sent only when the percentage differs from the last one announced.
    if (m_sheet->size() == size) {
        if (m_zoom != m_lastZoom) {
            m_lastZoom = m_zoom;
            SyncThumbnails();
            emit OnZoomChange();
        }
    } else {
        // The window system would not make the sheet that large.
        const auto step = [&](int z) { return z / m_zoomStep * m_zoomStep; };
        m_zoom = std::min(step(MulDiv(100, m_sheet->width(), std::max(DeviceExtent().width(), 1))),
                          step(MulDiv(100, m_sheet->height(), std::max(DeviceExtent().height(), 1))));
        m_zoomState = zsZoomOther;
        UpdateZoom();
    }
}

void TPrintPreview::placeSheet()
{
    // The sheet origin already holds the margin and any centring; the scroll values are taken off
    // it.
    m_sheet->move(m_sheetOrigin - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

// The deltas are ignored, and the position is worked out again from the bar values. During layout,
// UpdateZoomEx syncs the thumbnails itself.
void TPrintPreview::scrollContentsBy(int, int)
{
    placeSheet();
    if (!m_layingOut)
        SyncThumbnails();
}

void TPrintPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // A resize caused by the layout's own scroll bar changes does not start another layout.
    if (!m_layingOut)
        UpdateZoom();
}

QRect TPrintPreview::GetVisiblePageRect() const
{
    // The visible part of the page is moved into the page's own coordinates, with the sheet's
    // border removed, and divided by the zoom: at zoom 200, a visible left of 100 gives 50. Using
    // right + 1 and then subtracting 1 keeps the edges inclusive.
    const QRect page = m_sheet->PageRect().translated(m_sheet->pos());
    QRect visible = page & viewport()->rect();
    visible.translate(-m_sheet->pos() - QPoint(m_sheet->BorderSize(), m_sheet->BorderSize()));
    const int zoom = std::max(m_zoom, 1);
    return QRect(QPoint(MulDiv(visible.left(), 100, zoom), MulDiv(visible.top(), 100, zoom)),
                 QPoint(MulDiv(visible.right() + 1, 100, zoom), MulDiv(visible.bottom() + 1, 100, zoom)) -
                     QPoint(1, 1));
}

// Picks the zoom that fits Rect into the space on its limiting axis, then scrolls to Rect's
// top-left. For a space of 1000x800 and a rect of 500x200: 800/200 = 4 is above 1000/500 = 2, so
// the width limits and the zoom is 200.
void TPrintPreview::SetVisiblePageRect(const QRect &Rect)
{
    const QSize space = maximumViewportSize() - QSize(2 * m_marginX, 2 * m_marginY);
    const int w = std::max(m_sheet->ActualWidth(Rect.width()), 1);
    const int h = std::max(m_sheet->ActualHeight(Rect.height()), 1);
    const int old = m_zoom;
    const TZoomState oldState = m_zoomState;
    m_zoom = double(space.height()) / h <= double(space.width()) / w ? MulDiv(100, space.height(), h)
                                                                     : MulDiv(100, space.width(), w);
    m_zoom = std::max(m_zoom, 1);
    m_zoomState = zsZoomOther;
    UpdateZoomEx(Rect.left(), Rect.top());
    // When the percentage is unchanged, UpdateZoomEx says nothing, so a switch away from a fit
    // mode is announced here.
    if (m_zoom == old && oldState != zsZoomOther)
        emit OnZoomChange();
}

void TPrintPreview::keyPressEvent(QKeyEvent *event)
{
    // Only Shift, Control and Alt are compared, so the keypad flag on + and - does not prevent a
    // plain match.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool plain = mods == Qt::NoModifier;
    const bool shift = mods == Qt::ShiftModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Home:
        if (plain)
            return h->triggerAction(QAbstractSlider::SliderToMinimum);
        if (ctrl)
            return v->triggerAction(QAbstractSlider::SliderToMinimum);
        break;
    case Qt::Key_End:
        if (plain)
            return h->triggerAction(QAbstractSlider::SliderToMaximum);
        if (ctrl)
            return v->triggerAction(QAbstractSlider::SliderToMaximum);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool horizontal = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
        const bool back = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up;
        QScrollBar *bar = horizontal ? h : v;
        if (plain)
            return bar->triggerAction(back ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
        // Shift with an arrow moves by a single pixel, against eight for a plain arrow.
        if (shift)
            return bar->setValue(bar->value() + (back ? -1 : 1));
        if (ctrl)
            return bar->triggerAction(back ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
        break;
    }
    case Qt::Key_PageDown:
        // setCurrentPage clamps, so Page Down on the last page does nothing.
        if (plain)
            return setCurrentPage(m_currentPage + 1);
        if (ctrl)
            return setCurrentPage(TotalPages());
        break;
    case Qt::Key_PageUp:
        if (plain)
            return setCurrentPage(m_currentPage - 1);
        if (ctrl)
            return setCurrentPage(1);
        break;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (plain && (event->modifiers() & Qt::KeypadModifier))
            return setZoom(m_zoom + (event->key() == Qt::Key_Plus ? m_zoomStep : -m_zoomStep));
        break;
    default:
        break;
    }
    QScrollArea::keyPressEvent(event);
}

// No modifier scrolls, Control zooms, and Shift or a held middle button changes the page. Anything
// else is left to the parent.
void TPrintPreview::wheelEvent(QWheelEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool middle = event->buttons() & Qt::MiddleButton;
    enum { Scroll, ZoomIt, Page, None } action = None;
    if (mods == Qt::NoModifier && !middle)
        action = Scroll;
    else if (mods == Qt::ControlModifier && !middle)
        action = ZoomIt;
    else if (mods == Qt::ShiftModifier || (mods == Qt::NoModifier && middle))
        action = Page;
    if (action == None) {
        event->ignore();
        return;
    }
    // Shift turns the wheel's turn into a horizontal one on some systems.
    const QPoint angle = event->angleDelta();
    m_wheelAccumulator += angle.y() != 0 ? angle.y() : angle.x();
    // One notch is 120. Smaller deltas, as from a touchpad, build up, and two events of 60 make
    // one step. The remainder is kept for the next event.
    while (std::abs(m_wheelAccumulator) >= 120) {
        const bool forward = m_wheelAccumulator > 0;
        m_wheelAccumulator += forward ? -120 : 120;
        switch (action) {
        case Scroll:
            // A forward turn scrolls down.
            verticalScrollBar()->triggerAction(forward ? QAbstractSlider::SliderSingleStepAdd
                                                       : QAbstractSlider::SliderSingleStepSub);
            break;
        case ZoomIt:
            setZoom(m_zoom + (forward ? m_zoomStep : -m_zoomStep));
            break;
        case Page:
            // A forward turn goes to the previous page.
            setCurrentPage(m_currentPage + (forward ? -1 : 1));
            break;
        case None:
            break;
        }
    }
    event->accept();
}

void TPrintPreview::sheetMouseDown(QMouseEvent *event)
{
    // The preview takes the focus so that keys work after a click on the sheet.
    if (!hasFocus() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && (m_canScrollHorz || m_canScrollVert)) {
        m_isDragging = true;
        m_sheet->setCursor(m_paperView->GrabCursor());
    }
    // The grab point stays in sheet coordinates and is kept for the whole drag.
    m_grabPoint = event->position().toPoint();
    forwardMouse(event, &TPrintPreview::OnMouseDown);
}

void TPrintPreview::forwardMouse(QMouseEvent *event, void (TPrintPreview::*signal)(QMouseEvent *))
{
    // The event is rebuilt at the preview's coordinates, so listeners to the preview's signals get
    // positions relative to the preview rather than the sheet.
    QMouseEvent mine(event->type(), m_sheet->mapTo(this, event->position()), event->scenePosition(),
                     event->globalPosition(), event->button(), event->buttons(), event->modifiers(),
                     event->pointingDevice());
    emit(this->*signal)(&mine);
}

void TPrintPreview::sheetMouseMove(QMouseEvent *event)
{
    forwardMouse(event, &TPrintPreview::OnMouseMove);
    if (!m_isDragging || !(event->buttons() & Qt::LeftButton))
        return;
    // The sheet moves with the scroll, so the mouse returns to the grab point in sheet coordinates
    // and m_grabPoint need not change while the bar is not at its end.
    const QPoint d = event->position().toPoint() - m_grabPoint;
    // The bar moves against the mouse, so the grabbed point stays under it.
    if (m_canScrollHorz)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - d.x());
    if (m_canScrollVert)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - d.y());
}

void TPrintPreview::sheetMouseUp(QMouseEvent *event)
{
    forwardMouse(event, &TPrintPreview::OnMouseUp);
    if (!m_isDragging)
        return;
    m_isDragging = false;
    // The cursor goes back to DragCursor, since the sheet is still scrollable.
    m_sheet->setCursor(m_paperView->DragCursor());
}

// --- Thumbnails --------------------------------------------------------------

void TPrintPreview::RegisterThumbnailViewer(TThumbnailPreview *viewer)
{
    // Null and duplicate viewers are ignored.
    if (viewer && !m_viewers.contains(viewer))
        m_viewers.append(viewer);
}

void TPrintPreview::UnregisterThumbnailViewer(TThumbnailPreview *viewer)
{
    // Removes every entry for the viewer; an unknown viewer is ignored.
    m_viewers.removeAll(viewer);
}

void TPrintPreview::RebuildThumbnails()
{
    // Each loop over the viewers runs on a copy of the list, for the same reason as in the
    // destructor.
    for (TThumbnailPreview *viewer : QList<TThumbnailPreview *>(m_viewers))
        viewer->RebuildThumbnails();
}

void TPrintPreview::UpdateThumbnails(int StartIndex, int EndIndex)
{
    for (TThumbnailPreview *viewer : QList<TThumbnailPreview *>(m_viewers))
        viewer->UpdateThumbnails(StartIndex, EndIndex);
}

void TPrintPreview::RepaintThumbnails(int StartIndex, int EndIndex)
{
    for (TThumbnailPreview *viewer : QList<TThumbnailPreview *>(m_viewers))
        viewer->RepaintThumbnails(StartIndex, EndIndex);
}

void TPrintPreview::RecolorThumbnails(bool OnlyGrays)
{
    for (TThumbnailPreview *viewer : QList<TThumbnailPreview *>(m_viewers))
        viewer->RecolorThumbnails(OnlyGrays);
}

void TPrintPreview::SyncThumbnails()
{
    for (TThumbnailPreview *viewer : QList<TThumbnailPreview *>(m_viewers))
        viewer->SyncThumbnails();
}
