#include "print/printpreview.h"

#include "print/printerror.h"
#include "print/printtexts.h"
#include "print/richtextpaginator.h"

#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>

TPrintPreview::TPrintPreview(QWidget *parent)
    : QScrollArea(parent), m_pageExtent(21000, 29700), m_pages(new TMetafileList(this))
{
    connect(m_pages, &TMetafileList::OnSingleChange, this, &TPrintPreview::OnChange);
    connect(m_pages, &TMetafileList::OnMultipleChange, this, &TPrintPreview::OnChange);
    UpdateExtends();
}

TPrintPreview::~TPrintPreview()
{
    // A recording cut short by the window's end leaves nothing behind.
    if (m_canvas)
        m_canvas->end();
}

// --- Units -------------------------------------------------------------------

void TPrintPreview::setUnits(TUnits units)
{
    if (units == m_units)
        return;
    const TUnits old = m_units;
    int width = 0;
    int height = 0;
    // A table paper is taken afresh from the table: no rounding piles up.
    if (GetPaperTypeSize(m_paperType, width, height, units)) {
        if (m_orientation == QPageLayout::Landscape)
            std::swap(width, height);
        m_pageExtent = QSize(width, height);
    } else {
        m_pageExtent = QSize(ConvertX(m_pageExtent.width(), old, units), ConvertY(m_pageExtent.height(), old, units));
    }
    if (m_canvas) {
        QPen pen = m_canvas->pen();
        pen.setWidth(ConvertX(pen.width(), old, units));
        m_canvas->setPen(pen);
    }
    m_units = units;
    if (m_canvas)
        ScaleCanvas(m_canvas.get());
    UpdateExtends();
}

// --- Paper -------------------------------------------------------------------

void TPrintPreview::setPaperType(TPaperType type)
{
    if (type == m_paperType || m_state != psReady || type < 0 || type > pCustom)
        return;
    m_paperType = type;
    if (type == pCustom)
        return;
    const TPaperSizeInfo &row = PaperSizeTable[type];
    QSize size(ConvertX(row.Width, row.Units, m_units), ConvertY(row.Height, row.Units, m_units));
    if (m_orientation == QPageLayout::Landscape)
        size.transpose();
    m_pageExtent = size;
    PaperChanged();
}

void TPrintPreview::SetPaperSize(int Width, int Height)
{
    const QSize size(std::max(1, Width), std::max(1, Height));
    if (size == m_pageExtent || m_state != psReady)
        return;
    m_pageExtent = size;
    m_paperType = m_orientation == QPageLayout::Landscape ? FindPaperTypeBySize(size.height(), size.width())
                                                          : FindPaperTypeBySize(size.width(), size.height());
    PaperChanged();
}

void TPrintPreview::setOrientation(QPageLayout::Orientation orientation)
{
    if (orientation == m_orientation || m_state != psReady)
        return;
    m_orientation = orientation;
    m_pageExtent.transpose();
    PaperChanged();
}

void TPrintPreview::SetPaperSizeOrientation(int Width, int Height, QPageLayout::Orientation Orientation)
{
    const QSize size(std::max(1, Width), std::max(1, Height));
    if (size == m_pageExtent && Orientation == m_orientation)
        return;
    m_pageExtent = size;
    m_orientation = Orientation;
    m_paperType = Orientation == QPageLayout::Landscape ? FindPaperTypeBySize(size.height(), size.width())
                                                        : FindPaperTypeBySize(size.width(), size.height());
    PaperChanged();
}

TPaperType TPrintPreview::FindPaperTypeBySize(int Width, int Height) const
{
    return ::FindPaperTypeBySize(Width, Height, m_units, HorzPixelsPerInch(), VertPixelsPerInch());
}

bool TPrintPreview::GetPaperTypeSize(TPaperType type, int &Width, int &Height, TUnits OutUnits) const
{
    return ::GetPaperTypeSize(type, Width, Height, OutUnits, HorzPixelsPerInch(), VertPixelsPerInch());
}

void TPrintPreview::PaperChanged()
{
    FormName.clear();
    VirtualFormName.clear();
    UpdateExtends();
    emit OnPaperChange();
}

int TPrintPreview::ConvertX(int Value, TUnits InUnits, TUnits OutUnits) const
{
    return ConvertUnits(Value, HorzPixelsPerInch(), InUnits, OutUnits);
}

int TPrintPreview::ConvertY(int Value, TUnits InUnits, TUnits OutUnits) const
{
    return ConvertUnits(Value, VertPixelsPerInch(), InUnits, OutUnits);
}

QPoint TPrintPreview::ConvertXY(int X, int Y, TUnits InUnits, TUnits OutUnits) const
{
    return QPoint(ConvertX(X, InUnits, OutUnits), ConvertY(Y, InUnits, OutUnits));
}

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

void TPrintPreview::UpdateExtends()
{
    m_deviceExtent =
        QSize(ConvertX(m_pageExtent.width(), m_units, mmPixel), ConvertY(m_pageExtent.height(), m_units, mmPixel));
}

// --- Page canvases -----------------------------------------------------------

void TPrintPreview::CreateMetafileCanvas()
{
    auto metafile = std::make_unique<QPicture>();
    metafile->setBoundingRect(QRect(QPoint(0, 0), m_deviceExtent));
    auto canvas = std::make_unique<QPainter>();
    if (!canvas->begin(metafile.get()))
        throw PrintError(PrintTexts::NotEnoughMemory);
    m_metafile = std::move(metafile);
    m_canvas = std::move(canvas);
    ScaleCanvas(m_canvas.get());
    m_canvas->setBackground(Qt::white);
    m_canvas->setBackgroundMode(Qt::TransparentMode);
}

void TPrintPreview::CloseMetafileCanvas()
{
    if (m_canvas) {
        m_canvas->end();
        m_canvas.reset();
    }
    // A finished picture holds at least its header, also for an empty page.
    if (m_metafile && m_metafile->size() == 0) {
        m_metafile.reset();
        throw PrintError(PrintTexts::NotEnoughMemory);
    }
}

QPoint TPrintPreview::physicalOffset(const QPaintDevice *) const
{
    return QPoint(0, 0);
}

void TPrintPreview::ScaleCanvas(QPainter *canvas)
{
    const QPaintDevice *device = canvas->device();
    const int viewportX = ConvertUnits(m_pageExtent.width(), device->logicalDpiX(), m_units, mmPixel);
    const int viewportY = ConvertUnits(m_pageExtent.height(), device->logicalDpiY(), m_units, mmPixel);
    const QPoint offset = physicalOffset(device);
    canvas->resetTransform();
    // Logical (0, 0) is the sheet's corner, also where the drawable area starts inside it.
    canvas->translate(-offset.x(), -offset.y());
    canvas->scale(qreal(viewportX) / m_pageExtent.width(), qreal(viewportY) / m_pageExtent.height());
    // Point sizes are meant in the logical units, not in device pixels.
    QFont f = font();
    if (f.pointSizeF() > 0 && viewportY > 0)
        f.setPointSizeF(f.pointSizeF() * m_pageExtent.height() / viewportY);
    canvas->setFont(f);
}

// --- Recording ---------------------------------------------------------------

void TPrintPreview::setState(TPreviewState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit OnStateChange();
}

bool TPrintPreview::recording() const
{
    return (m_state == psCreating && !m_directPrinting) || (m_state == psPrinting && m_directPrinting);
}

void TPrintPreview::fail(const QString &message)
{
    m_errorString = message;
    Abort();
    emit OnError(message);
}

bool TPrintPreview::BeginDoc()
{
    if (m_state != psReady)
        return false;
    m_canvas.reset();
    m_aborted = false;
    m_errorString.clear();
    Clear();
    setState(psCreating);
    m_directPrinting = false;
    UpdateExtends();
    emit OnBeginDoc();
    return NewPage();
}

bool TPrintPreview::NewPage()
{
    if (!recording())
        return false;
    try {
        if (m_canvas)
            emit OnEndPage();
        if (m_canvas) {
            CloseMetafileCanvas();
            const QPicture page = *m_metafile;
            m_metafile.reset();
            m_pages->Add(page);
        }
        CreateMetafileCanvas();
    } catch (const PrintError &e) {
        fail(e.message());
        return false;
    }
    emit OnNewPage();
    return true;
}

bool TPrintPreview::EndDoc()
{
    if (!recording())
        return false;
    try {
        emit OnEndPage();
        CloseMetafileCanvas();
        if (m_metafile) {
            const QPicture page = *m_metafile;
            m_metafile.reset();
            m_pages->Add(page);
        }
    } catch (const PrintError &e) {
        fail(e.message());
        return false;
    }
    emit OnEndDoc();
    setState(psReady);
    return true;
}

void TPrintPreview::Abort()
{
    if (m_aborted || m_state == psReady)
        return;
    m_aborted = true;
    if (m_state == psCreating) {
        if (m_canvas) {
            m_canvas->end();
            m_canvas.reset();
        }
        m_metafile.reset();
        // Every page of this document goes, and the spill file with them.
        m_pages->Clear();
    }
    emit OnAbort();
    setState(psReady);
}

int TPrintPreview::PaintRichText(const QRect &Rect, const QTextEdit *RichEdit, int MaxPages, int *pOffset)
{
    return PaintRichText(Rect, RichEdit->document(), RichEdit->palette().color(QPalette::Text), MaxPages, pOffset);
}

int TPrintPreview::PaintRichText(const QRect &Rect, const QTextDocument *document, const QColor &textColor,
                                 int MaxPages, int *pOffset)
{
    if (!m_canvas || !document)
        return 0;
    QPoint corners[2] = {Rect.topLeft(), QPoint(Rect.left() + Rect.width(), Rect.top() + Rect.height())};
    ConvertPoints(corners, 2, m_units, mmTWIPS);
    const QRect twips(corners[0], corners[1] - QPoint(1, 1));
    RichTextPaginator paginator(document);
    paginator.setDefaultTextColor(textColor);
    const int length = paginator.textLength();
    int start = pOffset ? *pOffset : 0;
    int next = -1;
    int count = 0;
    for (;;) {
        if (count > 0 && (!NewPage() || !m_canvas))
            break;
        next = paginator.formatRange(m_canvas.get(), twips, start);
        if (next != -1)
            ++count;
        start = next;
        if (next == -1 || next >= length || (MaxPages >= 1 && count >= MaxPages))
            break;
    }
    if (pOffset)
        *pOffset = (next == -1 || next >= length) ? -1 : next;
    return count;
}

// --- Pages -------------------------------------------------------------------

int TPrintPreview::TotalPages() const
{
    return m_directPrinting ? m_directPageCount : m_pages->Count();
}

void TPrintPreview::setCurrentPage(int page)
{
    m_currentPage = std::clamp(page, TotalPages() > 0 ? 1 : 0, TotalPages());
}

bool TPrintPreview::DeletePage(int PageNo)
{
    if (m_state != psReady || PageNo < 1 || PageNo > TotalPages())
        return false;
    if (PageNo < m_currentPage || (PageNo == m_currentPage && PageNo == TotalPages()))
        --m_currentPage;
    m_pages->Delete(PageNo - 1);
    return true;
}

bool TPrintPreview::MovePage(int OldPageNo, int NewPageNo)
{
    if (m_state != psReady || OldPageNo == NewPageNo || OldPageNo < 1 || OldPageNo > TotalPages() || NewPageNo < 1 ||
        NewPageNo > TotalPages())
        return false;
    m_pages->Move(OldPageNo - 1, NewPageNo - 1);
    if (m_currentPage == OldPageNo)
        m_currentPage = NewPageNo;
    return true;
}

void TPrintPreview::Clear()
{
    m_pages->Clear();
}
