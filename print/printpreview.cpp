#include "print/printpreview.h"

#include "print/printerror.h"
#include "print/printtexts.h"
#include "print/richtextpaginator.h"

#include "platform/printer.h"
#include "print/paperpreview.h"
#include "print/thumbnailpreview.h"

#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

TPrintPreview::TPrintPreview(QWidget *parent)
    : QScrollArea(parent), m_pageExtent(21000, 29700), m_pages(new TMetafileList(this))
{
    connect(m_pages, &TMetafileList::OnSingleChange, this, &TPrintPreview::PageChanged);
    connect(m_pages, &TMetafileList::OnMultipleChange, this, &TPrintPreview::PagesChanged);
    connect(m_pages, &TMetafileList::OnSpillError, this, [this](const QString &message) {
        displayFailure(message + QLatin1Char('\n') + PrintTexts::PagesKeptInMemory);
    });
    setFocusPolicy(Qt::StrongFocus);
    setFont(QFont(QStringLiteral("Arial"), 8));
    m_paperView = new TPaperPreviewOptions(this);
    m_sheet = new TPaperPreview(viewport());
    m_sheet->setObjectName(QStringLiteral("PaperPreview"));
    m_sheet->hide();
    m_sheet->setFocusPolicy(Qt::NoFocus);
    m_paperView->AssignTo(m_sheet);
    connect(m_paperView, &TPaperPreviewOptions::OnChange, this, &TPrintPreview::paperViewChanged);
    connect(m_sheet, &TPaperPreview::OnPaint, this, &TPrintPreview::PaintPage);
    connect(m_sheet, &TPaperPreview::OnMouseDown, this, &TPrintPreview::sheetMouseDown);
    connect(m_sheet, &TPaperPreview::OnMouseMove, this, &TPrintPreview::sheetMouseMove);
    connect(m_sheet, &TPaperPreview::OnMouseUp, this, &TPrintPreview::sheetMouseUp);
    connect(m_sheet, &TPaperPreview::OnClick, this, &TPrintPreview::OnClick);
    connect(m_sheet, &TPaperPreview::OnDblClick, this, &TPrintPreview::OnDblClick);
    horizontalScrollBar()->setSingleStep(8);
    verticalScrollBar()->setSingleStep(8);
    UpdateExtends();
}

TPrintPreview::~TPrintPreview()
{
    // The store empties itself as it goes; the sheet is gone by then.
    m_pages->disconnect(this);
    for (TThumbnailPreview *viewer : QList<TThumbnailPreview *>(m_viewers))
        viewer->setPrintPreview(nullptr);
    // A recording cut short by the window's end leaves nothing behind.
    if (m_canvas)
        m_canvas->end();
    if (m_directPrinting)
        if (PrinterDevice *printer = Printer(); printer && printer->Printing())
            printer->Abort();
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
    if (QPainter *canvas = Canvas()) {
        QPen pen = canvas->pen();
        pen.setWidth(ConvertX(pen.width(), old, units));
        canvas->setPen(pen);
    }
    m_units = units;
    if (QPainter *canvas = Canvas())
        ScaleCanvas(canvas);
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
    UpdateZoom();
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

QPoint TPrintPreview::physicalOffset(const QPaintDevice *device) const
{
    // A printer's pixels start where its printable area does.
    if (m_printerCanvas && device == m_printerCanvas->device())
        if (const PrinterDevice *printer = Printer())
            return printer->physicalOffset();
    return QPoint(0, 0);
}

void TPrintPreview::CreatePrinterCanvas()
{
    PrinterDevice *printer = Printer();
    m_printerCanvas = printer ? printer->Canvas() : nullptr;
    if (!m_printerCanvas)
        throw PrintError(printer && !printer->errorString().isEmpty() ? printer->errorString()
                                                                      : PrintTexts::NotEnoughMemory);
    ScaleCanvas(m_printerCanvas);
    m_printerCanvas->setBackground(Qt::white);
    m_printerCanvas->setBackgroundMode(Qt::TransparentMode);
}

void TPrintPreview::ClosePrinterCanvas()
{
    m_printerCanvas = nullptr;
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
    // The document is ended with its own message: nothing more to say about showing it.
    m_displayFailureSaid = true;
    Abort();
    emit OnError(message);
}

bool TPrintPreview::BeginDoc()
{
    if (m_state != psReady)
        return false;
    forgetPaginator();
    m_canvas.reset();
    m_printerCanvas = nullptr;
    m_aborted = false;
    m_errorString.clear();
    m_displayFailureSaid = false;
    if (DirectPrint) {
        PrinterDevice *printer = PrinterInstalled() ? Printer() : nullptr;
        if (!printer || printer->Printing())
            return false;
        setState(psPrinting);
        if (UsePrinterOptions)
            GetPrinterOptions();
        else
            SetPrinterOptions();
        UpdateExtends();
        printer->Title = PrintJobTitle;
        if (!printer->BeginDoc()) {
            printer->Title.clear();
            report(printer->errorString());
            m_aborted = true;
            setState(psReady);
            return false;
        }
        m_directPrinting = true;
        m_directPageCount = 0;
    } else {
        Clear();
        setState(psCreating);
        if (UsePrinterOptions)
            GetPrinterOptions();
        m_directPrinting = false;
        UpdateExtends();
    }
    emit OnBeginDoc();
    return NewPage();
}

void TPrintPreview::directPageDone()
{
    ++m_directPageCount;
    // Pages to come are unknown: each finished page is all the pages so far.
    PrintProgress(m_directPageCount, m_directPageCount, m_directPageCount);
}

bool TPrintPreview::NewPage()
{
    if (!recording())
        return false;
    try {
        if (Canvas())
            emit OnEndPage();
        if (m_directPrinting) {
            if (m_printerCanvas) {
                ClosePrinterCanvas();
                directPageDone();
                if (m_aborted)
                    return false;
                PrinterDevice *printer = Printer();
                if (!printer || !printer->NewPage())
                    throw PrintError(printer ? printer->errorString() : QString());
            }
            CreatePrinterCanvas();
        } else {
            if (m_canvas) {
                CloseMetafileCanvas();
                const QPicture page = *m_metafile;
                m_metafile.reset();
                m_pages->Add(page);
            }
            CreateMetafileCanvas();
        }
    } catch (const PrintError &e) {
        fail(e.message());
        return false;
    }
    emit OnNewPage();
    return true;
}

bool TPrintPreview::EndDoc()
{
    forgetPaginator();
    if (!recording())
        return false;
    try {
        emit OnEndPage();
        if (m_directPrinting) {
            ClosePrinterCanvas();
            directPageDone();
            if (m_aborted)
                return false;
            // Only now does the completed job reach the printer.
            PrinterDevice *printer = Printer();
            const bool sent = printer && printer->EndDoc();
            if (printer)
                printer->Title.clear();
            m_directPrinting = false;
            if (!sent) {
                m_aborted = true;
                report(printer ? printer->errorString() : QString());
                setState(psReady);
                return false;
            }
        } else {
            CloseMetafileCanvas();
            if (m_metafile) {
                const QPicture page = *m_metafile;
                m_metafile.reset();
                m_pages->Add(page);
            }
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
    if (m_state == psPrinting) {
        // The job so far is dropped: nothing reaches the printer's queue.
        if (PrinterDevice *printer = Printer(); printer && printer->Printing() && !printer->Aborted())
            printer->Abort();
        if (m_directPrinting) {
            ClosePrinterCanvas();
            if (PrinterDevice *printer = Printer())
                printer->Title.clear();
            m_directPrinting = false;
        }
    }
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
    if (!Canvas() || !document)
        return 0;
    QPoint corners[2] = {Rect.topLeft(), QPoint(Rect.left() + Rect.width(), Rect.top() + Rect.height())};
    ConvertPoints(corners, 2, m_units, mmTWIPS);
    const QRect twips(corners[0], corners[1] - QPoint(1, 1));
    if (!m_paginator || m_paginated != document) {
        forgetPaginator();
        m_paginator = std::make_unique<RichTextPaginator>(document);
        m_paginated = document;
        m_paginatedChange = connect(document, &QTextDocument::contentsChanged, this, [this] { forgetPaginator(); });
        m_paginatedGone = connect(document, &QObject::destroyed, this, [this] { forgetPaginator(); });
    }
    RichTextPaginator &paginator = *m_paginator;
    paginator.setDefaultTextColor(textColor);
    const int length = paginator.textLength();
    int start = pOffset ? *pOffset : 0;
    int next = -1;
    int count = 0;
    for (;;) {
        if (count > 0 && (!NewPage() || !Canvas()))
            break;
        next = paginator.formatRange(Canvas(), twips, start);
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

void TPrintPreview::forgetPaginator()
{
    disconnect(m_paginatedChange);
    disconnect(m_paginatedGone);
    m_paginator.reset();
    m_paginated = nullptr;
}

// --- Pages -------------------------------------------------------------------

int TPrintPreview::TotalPages() const
{
    return m_directPrinting ? m_directPageCount : m_pages->Count();
}

void TPrintPreview::setCurrentPage(int page)
{
    if (TotalPages() == 0)
        return;
    page = std::clamp(page, 1, TotalPages());
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    UpdateAnnotation(m_currentPage);
    UpdateBackground(m_currentPage);
    m_sheet->Invalidate();
    SyncThumbnails();
    emit OnChange();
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

// --- The printer -------------------------------------------------------------

bool TPrintPreview::PrinterInstalled() const
{
    return Printers::installed();
}

PrinterDevice *TPrintPreview::Printer() const
{
    return Printers::current();
}

int TPrintPreview::fromPrinterPixels(int Value, int printerDpi, int screenDpi) const
{
    // Printer pixels are not screen pixels: the printer's own density converts them.
    if (m_units == mmPixel)
        return printerDpi > 0 ? int(std::lround(double(Value) * screenDpi / printerDpi)) : Value;
    return ConvertUnits(Value, printerDpi, mmPixel, m_units);
}

QRect TPrintPreview::PrinterPageBounds() const
{
    const PrinterDevice *printer = PrinterInstalled() ? Printer() : nullptr;
    if (!printer)
        return PageBounds();
    const QPoint offset = printer->physicalOffset();
    const QPoint end = offset + QPoint(printer->printableSize().width(), printer->printableSize().height());
    const auto x = [&](int v) { return fromPrinterPixels(v, printer->logPixelsX(), HorzPixelsPerInch()); };
    const auto y = [&](int v) { return fromPrinterPixels(v, printer->logPixelsY(), VertPixelsPerInch()); };
    return QRect(QPoint(x(offset.x()), y(offset.y())), QPoint(x(end.x()), y(end.y())) - QPoint(1, 1));
}

void TPrintPreview::SetPrinterOptions()
{
    PrinterDevice *printer = PrinterInstalled() ? Printer() : nullptr;
    if (!printer)
        return;
    PrinterDeviceMode mode = printer->deviceMode();
    mode.Fields &= ~(PrinterDeviceMode::dmPaperSize | PrinterDeviceMode::dmPaperLength |
                     PrinterDeviceMode::dmPaperWidth | PrinterDeviceMode::dmFormName);
    mode.FormName.clear();
    const QString form = GetFormName();
    if (form != VirtualFormName) {
        mode.Fields |= PrinterDeviceMode::dmFormName;
        mode.FormName = form.left(31);
    }
    mode.Fields |= PrinterDeviceMode::dmPaperSize;
    if (m_paperType != pCustom) {
        mode.PaperSize = PaperSizeTable[m_paperType].ID;
    } else {
        QSize size(ConvertX(m_pageExtent.width(), m_units, mmLoMetric),
                   ConvertY(m_pageExtent.height(), m_units, mmLoMetric));
        if (m_orientation == QPageLayout::Landscape)
            size.transpose();
        mode.Fields |= PrinterDeviceMode::dmPaperWidth | PrinterDeviceMode::dmPaperLength;
        mode.PaperSize = PrinterDeviceMode::DmPaperUser;
        mode.PaperWidth = size.width();
        mode.PaperLength = size.height();
    }
    mode.Fields |= PrinterDeviceMode::dmOrientation;
    mode.Orientation = m_orientation == QPageLayout::Landscape ? PrinterDeviceMode::DmOrientLandscape
                                                               : PrinterDeviceMode::DmOrientPortrait;
    printer->setDeviceMode(mode);
}

void TPrintPreview::GetPrinterOptions()
{
    PrinterDevice *printer = PrinterInstalled() ? Printer() : nullptr;
    if (!printer)
        return;
    const PrinterDeviceMode mode = printer->deviceMode();
    QPageLayout::Orientation orientation = m_orientation;
    if (mode.Fields & PrinterDeviceMode::dmOrientation)
        orientation =
            mode.Orientation == PrinterDeviceMode::DmOrientLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    TPaperType type = pCustom;
    if (mode.Fields & PrinterDeviceMode::dmPaperSize)
        type = FindPaperTypeById(mode.PaperSize);
    int width = 0;
    int height = 0;
    if (GetPaperTypeSize(type, width, height, m_units)) {
        if (orientation == QPageLayout::Landscape)
            std::swap(width, height);
    } else {
        // The sheet as the printer lies it, orientation applied already.
        const QSize sheet = printer->physicalSize();
        width = fromPrinterPixels(sheet.width(), printer->logPixelsX(), HorzPixelsPerInch());
        height = fromPrinterPixels(sheet.height(), printer->logPixelsY(), VertPixelsPerInch());
    }
    SetPaperSizeOrientation(width, height, orientation);
    // The paper is the one the printer named, also among papers of one size
    // (Letter and Letter Small), and a number of no paper stays a paper of its own.
    if (m_paperType != type) {
        m_paperType = type;
        emit OnPaperChange();
    }
    if (mode.Fields & PrinterDeviceMode::dmFormName) {
        FormName = mode.FormName;
        VirtualFormName.clear();
    }
}

QString TPrintPreview::GetFormName()
{
    if (!FormName.isEmpty())
        return FormName;
    if (!VirtualFormName.isEmpty())
        return VirtualFormName;
    const PrinterDevice *printer = PrinterInstalled() ? Printer() : nullptr;
    if (!printer)
        return VirtualFormName;
    bool rotated = m_orientation == QPageLayout::Landscape;
    QSize size;
    if (m_paperType == pCustom) {
        size = QSize(ConvertX(m_pageExtent.width(), m_units, mmHiMetric),
                     ConvertY(m_pageExtent.height(), m_units, mmHiMetric));
        if (rotated)
            size.transpose();
    } else {
        int w = 0;
        int h = 0;
        GetPaperTypeSize(m_paperType, w, h, mmHiMetric);
        size = QSize(w, h);
    }
    const auto round = [](double value, double unit) { return int(std::lround(value / unit)); };
    int w = round(size.width(), 100);
    int h = round(size.height(), 100);
    for (const PrinterForm &form : printer->forms()) {
        const int fw = round(form.Size.width(), 1000);
        const int fh = round(form.Size.height(), 1000);
        if (fw == w && fh == h) {
            FormName = form.Name;
            VirtualFormName.clear();
            return FormName;
        }
        if (fw == h && fh == w)
            VirtualFormName = form.Name;
    }
    if (VirtualFormName.isEmpty()) {
        bool metric = m_units == mmLoMetric || m_units == mmHiMetric;
        if (m_units != mmLoMetric && m_units != mmHiMetric && m_units != mmLoEnglish && m_units != mmHiEnglish)
            metric = QLocale::system().measurementSystem() == QLocale::MetricSystem;
        if (rotated)
            std::swap(w, h);
        if (metric) {
            VirtualFormName = QStringLiteral("%1mm x %2mm").arg(w).arg(h);
        } else {
            QSize english(ConvertUnits(size.width(), 0, mmHiMetric, mmHiEnglish),
                          ConvertUnits(size.height(), 0, mmHiMetric, mmHiEnglish));
            if (rotated)
                english.transpose();
            const auto inches = [&](int v) { return QString::number(round(v, 100) / 10.0, 'g', 6); };
            VirtualFormName = QStringLiteral("%1\" x %2\"").arg(inches(english.width()), inches(english.height()));
        }
    } else {
        // Only a turned form matched: the paper goes in the other way.
        rotated = !rotated;
    }
    if (rotated)
        VirtualFormName += QStringLiteral(" Rotated");
    return VirtualFormName;
}

QRect TPrintPreview::GetPrinterPageRect() const
{
    const PrinterDevice *printer = PrinterInstalled() ? Printer() : nullptr;
    if (!printer)
        return QRect();
    QRect rect;
    if (UsePrinterOptions)
        rect = QRect(QPoint(0, 0), printer->physicalSize());
    else
        rect = QRect(0, 0, ConvertUnits(m_pageExtent.width(), printer->logPixelsX(), m_units, mmPixel),
                     ConvertUnits(m_pageExtent.height(), printer->logPixelsY(), m_units, mmPixel));
    // The printer's pixels start at its printable area; the page starts at the sheet's corner.
    return rect.translated(-printer->physicalOffset());
}

// --- Grey rendering ----------------------------------------------------------

void TPrintPreview::setGrayscale(TGrayscaleOptions options)
{
    if (options == m_grayscale)
        return;
    m_grayscale = options;
    viewport()->update();
    m_sheet->Invalidate();
    RecolorThumbnails(false);
}

void TPrintPreview::setGrayBrightness(int value)
{
    value = std::clamp(value, -100, 100);
    if (value == m_grayBrightness)
        return;
    m_grayBrightness = value;
    if (m_grayscale & gsPreview) {
        m_sheet->Invalidate();
        RecolorThumbnails(true);
    }
}

void TPrintPreview::setGrayContrast(int value)
{
    value = std::clamp(value, -100, 100);
    if (value == m_grayContrast)
        return;
    m_grayContrast = value;
    if (m_grayscale & gsPreview) {
        m_sheet->Invalidate();
        RecolorThumbnails(true);
    }
}

void TPrintPreview::stretchPage(QPainter *canvas, const QPicture &page, const QRect &rect) const
{
    QRect source = page.boundingRect();
    if (source.isEmpty())
        source = QRect(QPoint(0, 0), m_deviceExtent);
    if (source.isEmpty() || rect.isEmpty())
        return;
    canvas->save();
    canvas->translate(rect.topLeft());
    canvas->scale(qreal(rect.width()) / source.width(), qreal(rect.height()) / source.height());
    canvas->translate(-source.topLeft());
    drawPictureAsRecorded(canvas, page);
    canvas->restore();
}

void TPrintPreview::DrawPage(int PageNo, QPainter *Canvas, const QRect &Rect, bool Gray)
{
    if (!Canvas || PageNo < 1 || PageNo > m_pages->Count())
        return;
    QPicture page;
    try {
        page = *m_pages->Metafiles(PageNo - 1);
    } catch (const PrintError &e) {
        // The paper, the layers and the other pages are still drawn.
        displayFailure(e.message());
        return;
    }
    if (!Gray) {
        stretchPage(Canvas, page, Rect);
        return;
    }
    QRect r = Rect;
    if (Canvas->hasClipping())
        r &= Canvas->clipBoundingRect().toAlignedRect();
    if (r.isEmpty())
        return;
    r.adjust(-1, -1, 1, 1);
    QImage bitmap(r.size(), QImage::Format_ARGB32);
    bitmap.fill(m_paperColor);
    {
        QPainter painter(&bitmap);
        stretchPage(&painter, page, Rect.translated(-r.topLeft()));
    }
    const QRgb paper = m_paperColor.rgb();
    ConvertToGrayscale(bitmap, m_grayBrightness, m_grayContrast, true, paper);
    // The paper shows through: its pixels are not drawn.
    for (int y = 0; y < bitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (paper & 0xFFFFFF))
                line[x] = 0;
    }
    Canvas->drawImage(r.topLeft(), bitmap);
}

// --- Layers ------------------------------------------------------------------

std::unique_ptr<QPicture> TPrintPreview::recordLayer(int PageNo, void (TPrintPreview::*event)(int, QPainter *))
{
    auto layer = std::make_unique<QPicture>();
    layer->setBoundingRect(QRect(QPoint(0, 0), m_deviceExtent));
    QPainter canvas;
    if (!canvas.begin(layer.get()))
        return nullptr;
    ScaleCanvas(&canvas);
    canvas.setBackground(Qt::white);
    canvas.setBackgroundMode(Qt::TransparentMode);
    (this->*event)(PageNo, &canvas);
    canvas.end();
    return layer;
}

void TPrintPreview::UpdateAnnotation(int PageNo)
{
    m_annotationMetafile.reset();
    if (m_annotation && PageNo > 0 && assigned(QMetaMethod::fromSignal(&TPrintPreview::OnAnnotation)))
        m_annotationMetafile = recordLayer(PageNo, &TPrintPreview::OnAnnotation);
}

void TPrintPreview::UpdateBackground(int PageNo)
{
    m_backgroundMetafile.reset();
    if (m_background && PageNo > 0 && assigned(QMetaMethod::fromSignal(&TPrintPreview::OnBackground)))
        m_backgroundMetafile = recordLayer(PageNo, &TPrintPreview::OnBackground);
}

void TPrintPreview::setAnnotation(bool on)
{
    if (on == m_annotation)
        return;
    m_annotation = on;
    UpdateAnnotation(m_currentPage);
    m_sheet->Invalidate();
}

void TPrintPreview::setBackground(bool on)
{
    if (on == m_background)
        return;
    m_background = on;
    UpdateBackground(m_currentPage);
    m_sheet->Invalidate();
}

void TPrintPreview::PreviewPage(int PageNo, QPainter *Canvas, const QRect &Rect)
{
    if (m_backgroundMetafile)
        stretchPage(Canvas, *m_backgroundMetafile, Rect);
    DrawPage(PageNo, Canvas, Rect, m_grayscale.testFlag(gsPreview));
    if (m_annotationMetafile)
        stretchPage(Canvas, *m_annotationMetafile, Rect);
}

// --- Printing ----------------------------------------------------------------

void TPrintPreview::displayFailure(const QString &message)
{
    if (m_displayFailureSaid)
        return;
    m_displayFailureSaid = true;
    // Painting goes on meanwhile; a box opened from inside it would paint over a half-drawn window.
    QMetaObject::invokeMethod(
        this, [this, message] { emit OnError(message); }, Qt::QueuedConnection);
}

void TPrintPreview::report(const QString &message)
{
    m_errorString = message;
    emit OnError(message);
}

bool TPrintPreview::Print()
{
    return PrintPages(1, TotalPages());
}

bool TPrintPreview::PrintPages(int FromPage, int ToPage)
{
    FromPage = std::max(FromPage, 1);
    ToPage = std::min(ToPage, TotalPages());
    if (m_state != psReady || !PrinterInstalled() || ToPage < FromPage)
        return false;
    TIntegerList pages;
    for (int page = FromPage; page <= ToPage; ++page)
        pages.Add(page);
    return printList(pages);
}

bool TPrintPreview::PrintPagesEx(const TIntegerList &Pages)
{
    if (m_state != psReady || !PrinterInstalled() || Pages.isEmpty())
        return false;
    // A list naming a page that is not there prints nothing rather than a blank sheet.
    for (int page : Pages)
        if (page < 1 || page > TotalPages())
            return false;
    return printList(Pages);
}

bool TPrintPreview::printList(const TIntegerList &pages)
{
    bool succeeded = false;
    m_aborted = false;
    m_errorString.clear();
    const int total = int(pages.size());
    int done = 0;
    setState(psPrinting);
    try {
        if (BeginPrinting()) {
            PrinterDevice *printer = Printer();
            const QRect pageRect = GetPrinterPageRect();
            bool ok = true;
            for (int i = 0; i < total && ok; ++i) {
                const int pageNo = pages.at(i);
                PrintProgress(pageNo, done, total);
                if (m_aborted)
                    break;
                if (i > 0 && !printer->NewPage()) {
                    ok = false;
                    break;
                }
                PrintPage(pageNo, printer->Canvas(), pageRect);
                ++done;
                PrintProgress(pageNo, done, total);
                if (m_aborted)
                    break;
            }
            succeeded = ok && !m_aborted;
            if (!ok)
                report(printer->errorString());
        }
    } catch (const PrintError &e) {
        report(e.message());
    }
    EndPrinting(succeeded);
    setState(psReady);
    return succeeded && m_errorString.isEmpty();
}

void TPrintPreview::PrintProgress(int PageNo, int Done, int Total)
{
    bool abortIt = m_aborted;
    if (!m_aborted && assigned(QMetaMethod::fromSignal(&TPrintPreview::OnPrintProgress)))
        emit OnPrintProgress(PageNo, MulDiv(100, Done, Total), abortIt);
    if (abortIt && !m_aborted)
        Abort();
}

void TPrintPreview::PrintPage(int PageNo, QPainter *Canvas, const QRect &Rect)
{
    emit OnPrintBackground(PageNo, Canvas);
    if (m_grayscale.testFlag(gsPrint))
        DrawGrayscale(Canvas, Rect, *m_pages->Metafiles(PageNo - 1), m_grayBrightness, m_grayContrast);
    else
        stretchPage(Canvas, *m_pages->Metafiles(PageNo - 1), Rect);
    emit OnPrintAnnotation(PageNo, Canvas);
}

bool TPrintPreview::BeginPrinting()
{
    emit OnBeforePrint();
    if (!UsePrinterOptions)
        SetPrinterOptions();
    PrinterDevice *printer = Printer();
    if (!printer)
        return false;
    printer->Title = PrintJobTitle;
    if (!printer->BeginDoc()) {
        report(printer->errorString());
        return false;
    }
    return true;
}

void TPrintPreview::EndPrinting(bool Succeeded)
{
    m_aborted = m_aborted || !Succeeded;
    PrinterDevice *printer = Printer();
    if (printer) {
        if (!Succeeded && printer->Printing())
            printer->Abort();
        // Only now does the completed job reach the printer.
        if (printer->Printing() && !printer->EndDoc()) {
            m_aborted = true;
            report(printer->errorString());
        }
        printer->Title.clear();
    }
    emit OnAfterPrint();
}

// --- Display -----------------------------------------------------------------

void TPrintPreview::PagesChanged(int StartIndex, int EndIndex)
{
    const bool first = EndIndex >= 0 && m_currentPage == 0;
    if (EndIndex >= 0) {
        if (m_currentPage == 0) {
            m_currentPage = 1;
            UpdateZoom();
            m_sheet->show();
        } else if (m_currentPage >= StartIndex + 1 && m_currentPage <= EndIndex + 1) {
            UpdateAnnotation(m_currentPage);
            UpdateBackground(m_currentPage);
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
    if (Index + 1 == m_currentPage) {
        UpdateAnnotation(m_currentPage);
        UpdateBackground(m_currentPage);
        m_sheet->Invalidate();
    }
    RepaintThumbnails(Index, Index);
    emit OnChange();
}

void TPrintPreview::PaintPage(QPainter *Canvas, const QRect &PageRect)
{
    if (m_currentPage < 1 || m_currentPage > TotalPages())
        return;
    PreviewPage(m_currentPage, Canvas, PageRect);
    if (!m_showPrintableArea || m_pageExtent.isEmpty())
        return;
    const double sx = double(PageRect.width()) / m_pageExtent.width();
    const double sy = double(PageRect.height()) / m_pageExtent.height();
    const QRect a = PrinterPageBounds();
    const auto rx = [&](int v) { return PageRect.left() + int(std::lround(v * sx)); };
    const auto ry = [&](int v) { return PageRect.top() + int(std::lround(v * sy)); };
    Canvas->save();
    Canvas->setPen(QPen(m_printableAreaColor, 0, Qt::DotLine));
    Canvas->drawLine(rx(a.left()), PageRect.top(), rx(a.left()), PageRect.bottom());
    Canvas->drawLine(rx(a.right() + 1), PageRect.top(), rx(a.right() + 1), PageRect.bottom());
    Canvas->drawLine(PageRect.left(), ry(a.top()), PageRect.right(), ry(a.top()));
    Canvas->drawLine(PageRect.left(), ry(a.bottom() + 1), PageRect.right(), ry(a.bottom() + 1));
    Canvas->restore();
}

void TPrintPreview::setZoom(int zoom)
{
    zoom = std::clamp(zoom, m_zoomMin, m_zoomMax);
    if (zoom == m_zoom && m_zoomState == zsZoomOther)
        return;
    const int old = m_zoom;
    m_zoom = zoom;
    m_zoomState = zsZoomOther;
    UpdateZoom();
    if (m_zoom == old)
        emit OnZoomChange();
}

void TPrintPreview::setZoomMin(int value)
{
    if (value == m_zoomMin || value < 1 || value > m_zoomMax)
        return;
    m_zoomMin = value;
    if (m_zoomState == zsZoomOther && m_zoom < value)
        setZoom(value);
}

void TPrintPreview::setZoomMax(int value)
{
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
    m_marginX = std::max(horizontal, 0);
    m_marginY = std::max(vertical, 0);
    UpdateZoom();
}

QSize TPrintPreview::CalculateViewSize(const QSize &Space)
{
    // A page too small to show a pixel still has one: no division by zero.
    const int dx = std::max(m_deviceExtent.width(), 1);
    const int dy = std::max(m_deviceExtent.height(), 1);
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
        if (double(space.height()) / space.width() <= double(dy) / dx)
            toHeight();
        else
            toWidth();
        break;
    }
    m_zoom = int(std::nearbyint(m_sheet->LogicalHeight(size.height()) * 100.0 / dy));
    return size;
}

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
    const int left = m_marginX + (m_canScrollHorz ? 0 : (space.width() - size.width()) / 2);
    const int top = m_marginY + (m_canScrollVert ? 0 : (space.height() - size.height()) / 2);
    m_sheetOrigin = QPoint(left, top);
    m_sheet->resize(size);
    const QSize content = size + QSize(2 * m_marginX, 2 * m_marginY);
    const QSize view = space + QSize(2 * m_marginX, 2 * m_marginY);
    hbar->setRange(0, m_canScrollHorz ? content.width() - view.width() : 0);
    vbar->setRange(0, m_canScrollVert ? content.height() - view.height() : 0);
    hbar->setPageStep(view.width());
    vbar->setPageStep(view.height());
    if (m_currentPage > 0) {
        const int dx = std::max(m_deviceExtent.width(), 1);
        const int dy = std::max(m_deviceExtent.height(), 1);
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
    m_isDragging = false;
    m_sheet->setCursor(m_canScrollHorz || m_canScrollVert ? m_paperView->DragCursor() : m_paperView->Cursor());
    m_layingOut = false;
    if (m_sheet->size() == size) {
        if (m_zoom != m_lastZoom) {
            m_lastZoom = m_zoom;
            SyncThumbnails();
            emit OnZoomChange();
        }
    } else {
        // The window system would not make the sheet that large.
        const auto step = [&](int z) { return z / m_zoomStep * m_zoomStep; };
        m_zoom = std::min(step(MulDiv(100, m_sheet->width(), std::max(m_deviceExtent.width(), 1))),
                          step(MulDiv(100, m_sheet->height(), std::max(m_deviceExtent.height(), 1))));
        m_zoomState = zsZoomOther;
        UpdateZoom();
    }
}

void TPrintPreview::placeSheet()
{
    m_sheet->move(m_sheetOrigin - QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
}

void TPrintPreview::scrollContentsBy(int, int)
{
    placeSheet();
    if (!m_layingOut)
        SyncThumbnails();
}

void TPrintPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (!m_layingOut)
        UpdateZoom();
}

QRect TPrintPreview::GetVisiblePageRect() const
{
    const QRect page = m_sheet->PageRect().translated(m_sheet->pos());
    QRect visible = page & viewport()->rect();
    visible.translate(-m_sheet->pos() - QPoint(m_sheet->BorderSize(), m_sheet->BorderSize()));
    const int zoom = std::max(m_zoom, 1);
    return QRect(QPoint(MulDiv(visible.left(), 100, zoom), MulDiv(visible.top(), 100, zoom)),
                 QPoint(MulDiv(visible.right() + 1, 100, zoom), MulDiv(visible.bottom() + 1, 100, zoom)) -
                     QPoint(1, 1));
}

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
    if (m_zoom == old && oldState != zsZoomOther)
        emit OnZoomChange();
}

void TPrintPreview::keyPressEvent(QKeyEvent *event)
{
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
        if (shift)
            return bar->setValue(bar->value() + (back ? -1 : 1));
        if (ctrl)
            return bar->triggerAction(back ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
        break;
    }
    case Qt::Key_PageDown:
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
    if (!hasFocus() && focusPolicy() != Qt::NoFocus)
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && (m_canScrollHorz || m_canScrollVert)) {
        m_isDragging = true;
        m_sheet->setCursor(m_paperView->GrabCursor());
    }
    m_grabPoint = event->position().toPoint();
    forwardMouse(event, &TPrintPreview::OnMouseDown);
}

void TPrintPreview::forwardMouse(QMouseEvent *event, void (TPrintPreview::*signal)(QMouseEvent *))
{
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
    m_sheet->setCursor(m_paperView->DragCursor());
}

// --- Thumbnails --------------------------------------------------------------

void TPrintPreview::RegisterThumbnailViewer(TThumbnailPreview *viewer)
{
    if (viewer && !m_viewers.contains(viewer))
        m_viewers.append(viewer);
}

void TPrintPreview::UnregisterThumbnailViewer(TThumbnailPreview *viewer)
{
    m_viewers.removeAll(viewer);
}

void TPrintPreview::RebuildThumbnails()
{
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
