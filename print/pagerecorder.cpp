/*
 * Records documents for the preview. BeginDoc, NewPage and EndDoc either draw each page into a
 * QPicture through its own QPainter and add it to the preview's page store, or pass page changes
 * to PagePrinter for a direct job. recording() decides from the preview's state and direct mode
 * whether a call is accepted. A PrintError on either path goes through fail, which stores the
 * message, aborts and emits OnError. PaintRichText spreads a QTextDocument over successive pages,
 * keeping one RichTextPaginator across calls until that document changes or is destroyed.
 */
#include "print/pagerecorder.h"

#include "print/pageprinter.h"
#include "print/printerror.h"
#include "print/printpreview.h"
#include "print/printtexts.h"
#include "print/richtextpaginator.h"

#include <QPainter>
#include <QTextDocument>

PageRecorder::PageRecorder(TPrintPreview &preview) : m_preview(preview)
{
}

PageRecorder::~PageRecorder()
{
    forgetPaginator();
}

void PageRecorder::discard()
{
    // Ending the painter finishes the picture without storing it.
    if (m_canvas)
        m_canvas->end();
}

bool PageRecorder::recording() const
{
    const bool direct = m_preview.DirectPrinting();
    // A recorded document runs in psCreating and a direct job in psPrinting; any other combination
    // refuses NewPage and EndDoc.
    return (m_preview.State() == psCreating && !direct) || (m_preview.State() == psPrinting && direct);
}

void PageRecorder::fail(const QString &message)
{
    m_preview.m_errorString = message;
    // The document is ended with its own message: nothing more to say about showing it.
    m_preview.m_displayFailureSaid = true;
    // Abort does nothing when the document is already aborted or ready, but OnError is still
    // emitted.
    Abort();
    emit m_preview.OnError(message);
}

// --- Page canvases -----------------------------------------------------------

void PageRecorder::CreateMetafileCanvas()
{
    auto metafile = std::make_unique<QPicture>();
    // The bounding rectangle keeps the page's full size even when the drawing covers less of it.
    metafile->setBoundingRect(QRect(QPoint(0, 0), m_preview.DeviceExtent()));
    auto canvas = std::make_unique<QPainter>();
    if (!canvas->begin(metafile.get()))
        throw PrintError(PrintTexts::NotEnoughMemory);
    // The members are replaced only after begin has succeeded.
    m_metafile = std::move(metafile);
    m_canvas = std::move(canvas);
    m_preview.scaleCanvas(m_canvas.get());
    m_canvas->setBackground(Qt::white);
    m_canvas->setBackgroundMode(Qt::TransparentMode);
}

void PageRecorder::CloseMetafileCanvas()
{
    if (m_canvas) {
        // QPainter::end writes the picture's data.
        m_canvas->end();
        m_canvas.reset();
    }
    // A finished picture holds at least its header, also for an empty page.
    if (m_metafile && m_metafile->size() == 0) {
        m_metafile.reset();
        throw PrintError(PrintTexts::NotEnoughMemory);
    }
}

void PageRecorder::storePage()
{
    if (!m_metafile)
        return;
    // The member is cleared before Add, so if Add throws through eviction, the page is not kept.
    const QPicture page = *m_metafile;
    m_metafile.reset();
    m_preview.pages()->Add(page);
}

// --- The recording cycle -----------------------------------------------------

bool PageRecorder::BeginDoc()
{
    // A document can begin only from the ready state.
    if (m_preview.State() != psReady)
        return false;
    forgetPaginator();
    m_canvas.reset();
    m_preview.m_printer->reset();
    m_preview.m_aborted = false;
    m_preview.m_errorString.clear();
    m_preview.m_displayFailureSaid = false;
    if (m_preview.DirectPrint) {
        // beginDirect sets psPrinting itself and reports its own failures.
        if (!m_preview.m_printer->beginDirect())
            return false;
    } else {
        // A recorded document replaces every page stored before.
        m_preview.Clear();
        m_preview.setState(psCreating);
        if (m_preview.UsePrinterOptions)
            m_preview.GetPrinterOptions();
        m_preview.m_paper->UpdateExtends();
    }
    emit m_preview.OnBeginDoc();
    // The first page is opened through the preview, and its result is the result of BeginDoc.
    return m_preview.NewPage();
}

bool PageRecorder::NewPage()
{
    if (!recording())
        return false;
    try {
        // OnEndPage is emitted only when the preview reports a canvas, which does not happen on
        // the first page after BeginDoc.
        if (m_preview.Canvas())
            emit m_preview.OnEndPage();
        if (m_preview.DirectPrinting()) {
            if (!m_preview.m_printer->newPage())
                return false;
        } else {
            // The current page is closed and stored before the next one opens.
            if (m_canvas) {
                CloseMetafileCanvas();
                storePage();
            }
            CreateMetafileCanvas();
        }
    } catch (const PrintError &e) {
        fail(e.message());
        return false;
    }
    emit m_preview.OnNewPage();
    return true;
}

bool PageRecorder::EndDoc()
{
    // The paginator is dropped even when no document is being recorded.
    forgetPaginator();
    if (!recording())
        return false;
    try {
        emit m_preview.OnEndPage();
        if (m_preview.DirectPrinting()) {
            if (!m_preview.m_printer->endDirect())
                return false;
        } else {
            CloseMetafileCanvas();
            storePage();
        }
    } catch (const PrintError &e) {
        fail(e.message());
        return false;
    }
    emit m_preview.OnEndDoc();
    // The ready state is set here only on success. Failures reach psReady through fail's Abort or
    // through endDirect.
    m_preview.setState(psReady);
    return true;
}

void PageRecorder::Abort()
{
    if (m_preview.Aborted() || m_preview.State() == psReady)
        return;
    m_preview.m_aborted = true;
    // A direct job is dropped at the printer, while a recorded document loses its painter and
    // every stored page.
    if (m_preview.State() == psPrinting)
        m_preview.m_printer->abortJob();
    if (m_preview.State() == psCreating) {
        if (m_canvas) {
            m_canvas->end();
            m_canvas.reset();
        }
        m_metafile.reset();
        // Every page of this document goes, and the spill file with them.
        m_preview.pages()->Clear();
    }
    emit m_preview.OnAbort();
    m_preview.setState(psReady);
}

// --- Rich text ---------------------------------------------------------------

int PageRecorder::PaintRichText(const QRect &Rect, TUnits RectUnits, const QTextDocument *document,
                                const QColor &textColor, int MaxPages, int *pOffset)
{
    if (!m_preview.Canvas() || !document)
        return 0;
    // The second corner is exclusive, and the twips rectangle takes 1 off it. Example: Rect(0, 0,
    // 100, 50) gives corners (0, 0) and (100, 50) before conversion.
    QPoint corners[2] = {Rect.topLeft(), QPoint(Rect.left() + Rect.width(), Rect.top() + Rect.height())};
    m_preview.ConvertPoints(corners, 2, RectUnits, mmTWIPS);
    const QRect twips(corners[0], corners[1] - QPoint(1, 1));
    // A paginator is reused only for the same document. The connections use the preview as
    // context, so they end with it.
    if (!m_paginator || m_paginated != document) {
        forgetPaginator();
        m_paginator = std::make_unique<RichTextPaginator>(document);
        m_paginated = document;
        m_paginatedChange =
            QObject::connect(document, &QTextDocument::contentsChanged, &m_preview, [this] { forgetPaginator(); });
        m_paginatedGone = QObject::connect(document, &QObject::destroyed, &m_preview, [this] { forgetPaginator(); });
    }
    RichTextPaginator &paginator = *m_paginator;
    paginator.setDefaultTextColor(textColor);
    const int length = paginator.textLength();
    int start = pOffset ? *pOffset : 0;
    int next = -1;
    int count = 0;
    for (;;) {
        // The first band goes on the current page, and every later band needs a new page first.
        if (count > 0 && (!m_preview.NewPage() || !m_preview.Canvas()))
            break;
        next = paginator.formatRange(m_preview.Canvas(), twips, start);
        if (next != -1)
            ++count;
        start = next;
        // A MaxPages below 1 means no limit. Example: with MaxPages 2 and text needing 3 bands,
        // the count is 2 and *pOffset holds the third band's start.
        if (next == -1 || next >= length || (MaxPages >= 1 && count >= MaxPages))
            break;
    }
    if (pOffset)
        *pOffset = (next == -1 || next >= length) ? -1 : next;
    return count;
}

void PageRecorder::forgetPaginator()
{
    // Disconnecting a connection that was never made does nothing, so this is also fine on first
    // use.
    QObject::disconnect(m_paginatedChange);
    QObject::disconnect(m_paginatedGone);
    m_paginator.reset();
    m_paginated = nullptr;
}
