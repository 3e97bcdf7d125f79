/*
 * Prints for the preview in two ways: printList sends chosen recorded pages as one printer job,
 * and beginDirect, newPage and endDirect run a direct job whose pages are drawn straight on the
 * printer's painter. Both share the preview's abort flag, error string and state, and set
 * psPrinting while a job runs. Both report progress through PrintProgress, where an
 * OnPrintProgress handler can ask to abort. Failures arrive either as false printer calls reported
 * through the preview or as PrintError exceptions.
 */
#include "print/pageprinter.h"

#include "print/printerror.h"
#include "print/printpreview.h"
#include "print/printtexts.h"

#include "platform/printer.h"

#include <QMetaMethod>
#include <QPainter>

PagePrinter::PagePrinter(TPrintPreview &preview) : m_preview(preview)
{
}

PrinterDevice *PagePrinter::printer() const
{
    return m_preview.Printer();
}

// --- Recorded pages ----------------------------------------------------------

bool PagePrinter::PrintPages(int FromPage, int ToPage)
{
    // The range is clipped to existing pages. Example: PrintPages(0, 99) on 5 pages prints 1 to 5,
    // and PrintPages(4, 2) returns false.
    FromPage = std::max(FromPage, 1);
    ToPage = std::min(ToPage, m_preview.TotalPages());
    if (m_preview.State() != psReady || !m_preview.PrinterInstalled() || ToPage < FromPage)
        return false;
    TIntegerList pages;
    for (int page = FromPage; page <= ToPage; ++page)
        pages.Add(page);
    return printList(pages);
}

bool PagePrinter::PrintPagesEx(const TIntegerList &Pages)
{
    if (m_preview.State() != psReady || !m_preview.PrinterInstalled() || Pages.isEmpty())
        return false;
    // A list naming a page that is not there prints nothing rather than a blank sheet.
    for (int page : Pages)
        if (page < 1 || page > m_preview.TotalPages())
            return false;
    return printList(Pages);
}

// Progress is reported twice per page, before drawing and after counting it. NewPage is called
// only between pages.
bool PagePrinter::printList(const TIntegerList &pages)
{
    bool succeeded = false;
    m_preview.m_aborted = false;
    m_preview.m_errorString.clear();
    const int total = int(pages.size());
    int done = 0;
    m_preview.setState(psPrinting);
    try {
        if (BeginPrinting()) {
            PrinterDevice *printer = this->printer();
            const QRect pageRect = m_preview.m_paper->GetPrinterPageRect();
            bool ok = true;
            for (int i = 0; i < total && ok; ++i) {
                const int pageNo = pages.at(i);
                PrintProgress(pageNo, done, total);
                if (m_preview.m_aborted)
                    break;
                if (i > 0 && !printer->NewPage()) {
                    ok = false;
                    break;
                }
                PrintPage(pageNo, printer->Canvas(), pageRect);
                ++done;
                PrintProgress(pageNo, done, total);
                if (m_preview.m_aborted)
                    break;
            }
            // A printer failure or an abort makes the job a failure, and EndPrinting then drops
            // it.
            succeeded = ok && !m_preview.m_aborted;
            if (!ok)
                m_preview.report(printer->errorString());
        }
    } catch (const PrintError &e) {
        m_preview.report(e.message());
    }
    EndPrinting(succeeded);
    m_preview.setState(psReady);
    // Success also needs an empty error string, so a failed EndDoc turns a good run into false.
    return succeeded && m_preview.m_errorString.isEmpty();
}

void PagePrinter::PrintProgress(int PageNo, int Done, int Total)
{
    // A connected handler may set abortIt to ask for an abort. The preview's Abort is then called
    // only if the job is not already aborted.
    bool abortIt = m_preview.m_aborted;
    if (!m_preview.m_aborted && m_preview.assigned(QMetaMethod::fromSignal(&TPrintPreview::OnPrintProgress)))
        emit m_preview.OnPrintProgress(PageNo, MulDiv(100, Done, Total), abortIt);
    if (abortIt && !m_preview.m_aborted)
        m_preview.Abort();
}

void PagePrinter::PrintPage(int PageNo, QPainter *Canvas, const QRect &Rect)
{
    // The background comes first and the annotation last, so the annotation is drawn over the
    // page.
    emit m_preview.OnPrintBackground(PageNo, Canvas);
    m_preview.m_renderer->printPage(PageNo, Canvas, Rect);
    emit m_preview.OnPrintAnnotation(PageNo, Canvas);
}

bool PagePrinter::BeginPrinting()
{
    emit m_preview.OnBeforePrint();
    // The preview's options go to the printer unless its own options are to be used.
    if (!m_preview.UsePrinterOptions)
        m_preview.SetPrinterOptions();
    PrinterDevice *printer = this->printer();
    if (!printer)
        return false;
    printer->Title = m_preview.PrintJobTitle;
    if (!printer->BeginDoc()) {
        m_preview.report(printer->errorString());
        return false;
    }
    return true;
}

void PagePrinter::EndPrinting(bool Succeeded)
{
    // Any failure counts as an abort.
    m_preview.m_aborted = m_preview.m_aborted || !Succeeded;
    PrinterDevice *printer = this->printer();
    if (printer) {
        // A failed job is aborted before EndDoc is tried, so it is not sent.
        if (!Succeeded && printer->Printing())
            printer->Abort();
        // Only now does the completed job reach the printer.
        if (printer->Printing() && !printer->EndDoc()) {
            m_preview.m_aborted = true;
            m_preview.report(printer->errorString());
        }
        printer->Title.clear();
    }
    // OnAfterPrint is emitted even when BeginPrinting failed.
    emit m_preview.OnAfterPrint();
}

// --- Direct jobs -------------------------------------------------------------

bool PagePrinter::beginDirect()
{
    PrinterDevice *printer = m_preview.PrinterInstalled() ? this->printer() : nullptr;
    // A printer already running a job is refused.
    if (!printer || printer->Printing())
        return false;
    m_preview.setState(psPrinting);
    if (m_preview.UsePrinterOptions)
        m_preview.GetPrinterOptions();
    else
        m_preview.SetPrinterOptions();
    // The options and page extents are settled before BeginDoc so the first page is scaled
    // correctly.
    m_preview.m_paper->UpdateExtends();
    printer->Title = m_preview.PrintJobTitle;
    // On failure, the title, state and abort flag are put back, leaving the preview ready.
    if (!printer->BeginDoc()) {
        printer->Title.clear();
        m_preview.report(printer->errorString());
        m_preview.m_aborted = true;
        m_preview.setState(psReady);
        return false;
    }
    m_directPrinting = true;
    m_directPageCount = 0;
    return true;
}

bool PagePrinter::directPageDone()
{
    ++m_directPageCount;
    // Pages to come are unknown: each finished page is all the pages so far.
    PrintProgress(m_directPageCount, m_directPageCount, m_directPageCount);
    return !m_preview.m_aborted;
}

bool PagePrinter::newPage()
{
    // The first call only opens a canvas. Later calls finish and count the previous page before
    // asking the printer for a new one.
    if (m_printerCanvas) {
        ClosePrinterCanvas();
        if (!directPageDone())
            return false;
        PrinterDevice *printer = this->printer();
        if (!printer || !printer->NewPage())
            throw PrintError(printer ? printer->errorString() : QString());
    }
    CreatePrinterCanvas();
    return true;
}

bool PagePrinter::endDirect()
{
    ClosePrinterCanvas();
    // When the progress handler stopped the job, this returns false before EndDoc is called.
    if (!directPageDone())
        return false;
    // Only now does the completed job reach the printer.
    PrinterDevice *printer = this->printer();
    const bool sent = printer && printer->EndDoc();
    if (printer)
        printer->Title.clear();
    m_directPrinting = false;
    if (!sent) {
        m_preview.m_aborted = true;
        m_preview.report(printer ? printer->errorString() : QString());
        m_preview.setState(psReady);
        return false;
    }
    return true;
}

void PagePrinter::abortJob()
{
    // The printer's job is dropped only while it is printing and not already aborted.
    if (PrinterDevice *printer = this->printer(); printer && printer->Printing() && !printer->Aborted())
        printer->Abort();
    if (m_directPrinting) {
        ClosePrinterCanvas();
        if (PrinterDevice *printer = this->printer())
            printer->Title.clear();
        m_directPrinting = false;
    }
}

void PagePrinter::abandon()
{
    // Only a direct job has a printer job still open to drop here.
    if (m_directPrinting)
        if (PrinterDevice *printer = this->printer(); printer && printer->Printing())
            printer->Abort();
}

QPoint PagePrinter::physicalOffset(const QPaintDevice *device) const
{
    // A printer's pixels start where its printable area does.
    if (m_printerCanvas && device == m_printerCanvas->device())
        if (const PrinterDevice *printer = this->printer())
            return printer->physicalOffset();
    return QPoint(0, 0);
}

void PagePrinter::CreatePrinterCanvas()
{
    PrinterDevice *printer = this->printer();
    // The printer owns this painter.
    m_printerCanvas = printer ? printer->Canvas() : nullptr;
    if (!m_printerCanvas)
        throw PrintError(printer && !printer->errorString().isEmpty() ? printer->errorString()
                                                                      : PrintTexts::NotEnoughMemory);
    // The painter is scaled as a recorded page is, so a direct page matches its preview.
    m_preview.scaleCanvas(m_printerCanvas);
    m_printerCanvas->setBackground(Qt::white);
    m_printerCanvas->setBackgroundMode(Qt::TransparentMode);
}

void PagePrinter::ClosePrinterCanvas()
{
    // Only the pointer is forgotten, because the painter belongs to the printer.
    m_printerCanvas = nullptr;
}
