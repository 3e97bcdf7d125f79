#pragma once

#include "print/metafilelist.h"

#include <QPoint>
#include <QRect>

class PrinterDevice;
class QPaintDevice;
class QPainter;
class TPrintPreview;

// The print preview's printing: recorded pages sent to the printer as one
// job, and the direct jobs whose pages go to the printer as they are drawn.
// A job reaches the printer only once complete.
class PagePrinter
{
public:
    explicit PagePrinter(TPrintPreview &preview);

    bool PrintPages(int FromPage, int ToPage);
    bool PrintPagesEx(const TIntegerList &Pages);

    // A direct job: begun, a page drawn on canvas() after each newPage, then
    // ended. Each is false when the job stopped: beginDirect and endDirect
    // report their failures themselves, newPage throws PrintError.
    bool beginDirect();
    bool newPage();
    bool endDirect();
    // Drops the printer's job under way, direct or not: nothing reaches its queue.
    void abortJob();
    // The printer's job, when one is under way, dropped with the window.
    void abandon();
    bool DirectPrinting() const { return m_directPrinting; }
    int DirectPageCount() const { return m_directPageCount; }
    // The printer's own painter of the page being printed; the printer owns it.
    QPainter *canvas() const { return m_printerCanvas; }
    // No job of ours is under way any more.
    void reset()
    {
        m_printerCanvas = nullptr;
        m_directPrinting = false;
    }
    // Where the device's drawable area starts on the sheet, in device pixels.
    QPoint physicalOffset(const QPaintDevice *device) const;
    void PrintProgress(int PageNo, int Done, int Total);

private:
    bool printList(const TIntegerList &pages);
    void PrintPage(int PageNo, QPainter *Canvas, const QRect &Rect);
    bool BeginPrinting();
    void EndPrinting(bool Succeeded);
    // The printer's page of a direct job, scaled as a recorded page is.
    void CreatePrinterCanvas();
    void ClosePrinterCanvas();
    // Counts a finished page; false when the job was stopped meanwhile.
    bool directPageDone();
    PrinterDevice *printer() const;

    TPrintPreview &m_preview;
    bool m_directPrinting = false;
    int m_directPageCount = 0;
    QPainter *m_printerCanvas = nullptr;
};
