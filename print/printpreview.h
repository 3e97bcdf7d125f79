#pragma once

#include "print/metafilelist.h"
#include "print/pagerenderer.h"
#include "print/paper.h"
#include "print/previewpaper.h"
#include "print/units.h"

#include <QColor>
#include <QMetaMethod>
#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QScrollArea>

#include <memory>

class PagePrinter;
class PageRecorder;
class PrinterDevice;
class TPaperPreview;
class TThumbnailPreview;
class TPaperPreviewOptions;

class QTextDocument;
class QTextEdit;

enum TPreviewState { psReady, psCreating, psPrinting };

enum TZoomState { zsZoomOther, zsZoomToWidth, zsZoomToHeight, zsZoomToFit };

// The print-preview component: records a document as a sequence of pages
// (pictures drawn in Units through Canvas) kept by its page store, prints
// them, and shows one at a time on a sheet of paper. The paper, the
// recording, the printing and the drawing of pages are each done by a class
// of their own behind this one (PreviewPaper, PageRecorder, PagePrinter,
// PageRenderer); what is left here is the display and the component's API.
class TPrintPreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget *parent = nullptr);
    ~TPrintPreview() override;

    // --- Units and conversions ---
    TUnits Units() const { return m_paper->units(); }
    void setUnits(TUnits units);
    // The paper's size in Units, orientation applied.
    QSize PageExtent() const { return m_paper->pageExtent(); }
    // The same in screen pixels at 100 %.
    QSize DeviceExtent() const { return m_paper->deviceExtent(); }
    int ConvertX(int Value, TUnits InUnits, TUnits OutUnits) const;
    int ConvertY(int Value, TUnits InUnits, TUnits OutUnits) const;
    QPoint ConvertXY(int X, int Y, TUnits InUnits, TUnits OutUnits) const;
    void ConvertPoints(QPoint *Points, int Count, TUnits InUnits, TUnits OutUnits) const;
    virtual int HorzPixelsPerInch() const;
    virtual int VertPixelsPerInch() const;

    // --- Paper (sizes in Units, orientation applied) ---
    TPaperType PaperType() const { return m_paper->PaperType(); }
    void setPaperType(TPaperType type) { m_paper->setPaperType(type); }
    int PaperWidth() const { return PageExtent().width(); }
    int PaperHeight() const { return PageExtent().height(); }
    void setPaperWidth(int width) { SetPaperSize(width, PaperHeight()); }
    void setPaperHeight(int height) { SetPaperSize(PaperWidth(), height); }
    void SetPaperSize(int Width, int Height) { m_paper->SetPaperSize(Width, Height); }
    QPageLayout::Orientation Orientation() const { return m_paper->Orientation(); }
    void setOrientation(QPageLayout::Orientation orientation) { m_paper->setOrientation(orientation); }
    // Takes the printer's paper over, whatever the state.
    void SetPaperSizeOrientation(int Width, int Height, QPageLayout::Orientation Orientation)
    {
        m_paper->SetPaperSizeOrientation(Width, Height, Orientation);
    }
    TPaperType FindPaperTypeBySize(int Width, int Height) const { return m_paper->FindPaperTypeBySize(Width, Height); }
    bool GetPaperTypeSize(TPaperType type, int &Width, int &Height, TUnits OutUnits) const
    {
        return m_paper->GetPaperTypeSize(type, Width, Height, OutUnits);
    }
    bool IsPaperCustom() const { return PaperType() == pCustom; }
    QRect PageBounds() const { return QRect(QPoint(0, 0), PageExtent()); }
    // A form name the printer knows, and one made up when it knows none of
    // this size; both are found by GetFormName and forgotten when the paper
    // changes.
    QString FormName;
    QString VirtualFormName;
    QString GetFormName() { return m_paper->GetFormName(); }

    // --- The printer ---
    // Before recording and printing, take the paper from the printer instead
    // of giving it ours.
    bool UsePrinterOptions = false;
    bool PrinterInstalled() const;
    // The current printer; null when none is installed.
    PrinterDevice *Printer() const;
    // The printer's printable area in Units; the paper without a printer.
    QRect PrinterPageBounds() const { return m_paper->PrinterPageBounds(); }
    void GetPrinterOptions() { m_paper->GetPrinterOptions(); }
    void SetPrinterOptions() { m_paper->SetPrinterOptions(); }

    // --- Grey rendering ---
    TGrayscaleOptions Grayscale() const { return m_renderer->Grayscale(); }
    void setGrayscale(TGrayscaleOptions options);
    int GrayBrightness() const { return m_renderer->GrayBrightness(); }
    void setGrayBrightness(int value);
    int GrayContrast() const { return m_renderer->GrayContrast(); }
    void setGrayContrast(int value);
    // The colour of the paper on screen; it is never greyed.
    QColor PaperColor() const { return m_renderer->PaperColor(); }

    // --- Layers drawn under and over every page on screen ---
    bool Annotation() const { return m_renderer->Annotation(); }
    void setAnnotation(bool on);
    bool Background() const { return m_renderer->Background(); }
    void setBackground(bool on);
    // The layers of the current page, or null.
    const QPicture *AnnotationMetafile() const { return m_renderer->AnnotationMetafile(); }
    const QPicture *BackgroundMetafile() const { return m_renderer->BackgroundMetafile(); }

    // --- Printing ---
    // Each returns true when the job went to the printer whole. Nothing is
    // printed while busy, without a printer, or for an empty or invalid page
    // list; an abort or a failure leaves nothing in the printer's queue.
    bool Print();
    bool PrintPages(int FromPage, int ToPage);
    bool PrintPagesEx(const TIntegerList &Pages);
    // Draws page PageNo (1-based) stretched into Rect, in grey when Gray.
    virtual void DrawPage(int PageNo, QPainter *Canvas, const QRect &Rect, bool Gray);
    // Draws page PageNo as shown on screen: background, page, annotation.
    virtual void PreviewPage(int PageNo, QPainter *Canvas, const QRect &Rect);

    // --- Recording ---
    // BeginDoc prints straight to the printer instead of recording pages:
    // each page goes to the job as it is finished, with the progress, abort
    // and error reporting of Print.
    bool DirectPrint = false;
    // True from BeginDoc to EndDoc of a direct job, and the pages finished in it.
    bool DirectPrinting() const;
    int DirectPageCount() const;
    // Each returns false when it did nothing (wrong state) or failed; a
    // failure ends the recording as Abort does and reports errorString().
    bool BeginDoc();
    bool NewPage();
    bool EndDoc();
    void Abort();
    // The page being recorded, in Units with Font selected; null otherwise.
    QPainter *Canvas() const;
    // Lays the rich text out in Rect (Units), from *pOffset when given, a band
    // per page, starting on the current page; MaxPages below 1 means no limit.
    // Returns the pages drawn; *pOffset receives where the next band would
    // start, or -1 when the text is all drawn.
    int PaintRichText(const QRect &Rect, const QTextEdit *RichEdit, int MaxPages, int *pOffset);
    int PaintRichText(const QRect &Rect, const QTextDocument *document, const QColor &textColor, int MaxPages,
                      int *pOffset);
    // The same with Rect in RectUnits rather than in Units.
    int PaintRichText(const QRect &Rect, TUnits RectUnits, const QTextDocument *document, const QColor &textColor,
                      int MaxPages, int *pOffset);

    TPreviewState State() const { return m_state; }
    bool Aborted() const { return m_aborted; }
    QString errorString() const { return m_errorString; }
    QString PrintJobTitle;

    // --- Display: one page at a time on a sheet of paper ---
    // Percent of the page's size at screen resolution.
    int Zoom() const { return m_zoom; }
    void setZoom(int zoom);
    int ZoomMin() const { return m_zoomMin; }
    void setZoomMin(int value);
    int ZoomMax() const { return m_zoomMax; }
    void setZoomMax(int value);
    int ZoomStep() const { return m_zoomStep; }
    void setZoomStep(int step) { m_zoomStep = std::max(step, 1); }
    TZoomState ZoomState() const { return m_zoomState; }
    void setZoomState(TZoomState state);
    // A new zoom keeps the part of the page in view.
    bool ZoomSavePos = true;
    TPaperPreviewOptions *PaperView() const { return m_paperView; }
    void setPaperView(const TPaperPreviewOptions &options);
    bool ShowPrintableArea() const { return m_showPrintableArea; }
    void setShowPrintableArea(bool on);
    QColor PrintableAreaColor() const { return m_printableAreaColor; }
    void setPrintableAreaColor(const QColor &c);
    // Space kept around the sheet, in pixels.
    void setScrollMargins(int horizontal, int vertical);
    void UpdateZoom() { UpdateZoomEx(-1, -1); }
    // Lays the sheet out again; X, Y when not negative: a point of the page
    // (pixels at 100 %) to scroll to.
    virtual void UpdateZoomEx(int X, int Y);
    // The sheet's size for the zoom state within Space.
    virtual QSize CalculateViewSize(const QSize &Space);
    // The part of the page in view, in page pixels at 100 %.
    QRect GetVisiblePageRect() const;
    // Zooms so that Rect (page pixels at 100 %) fills the view, and shows it.
    void SetVisiblePageRect(const QRect &Rect);
    TPaperPreview *paper() const { return m_sheet; }
    bool CanScrollHorz() const { return m_canScrollHorz; }
    bool CanScrollVert() const { return m_canScrollVert; }
    bool IsDragging() const { return m_isDragging; }
    int wheelAccumulator() const { return m_wheelAccumulator; }

    // --- Thumbnail lists that follow this preview ---
    void RegisterThumbnailViewer(TThumbnailPreview *viewer);
    void UnregisterThumbnailViewer(TThumbnailPreview *viewer);

    // --- Pages ---
    int TotalPages() const;
    int CurrentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    bool DeletePage(int PageNo);
    bool MovePage(int OldPageNo, int NewPageNo);
    void Clear();
    TMetafileList *pages() const { return m_pages; }
    int CacheSize() const { return m_pages->CacheSize(); }
    void setCacheSize(int size) { m_pages->setCacheSize(size); }

signals:
    void OnBeginDoc();
    void OnEndDoc();
    void OnNewPage();
    void OnEndPage();
    void OnAbort();
    void OnStateChange();
    void OnChange();
    void OnPaperChange();
    void OnZoomChange();
    void OnBeforePrint();
    void OnAfterPrint();
    // Progress in percent of the pages printed; AbortIt set to true stops the job.
    void OnPrintProgress(int PageNo, int Progress, bool &AbortIt);
    void OnAnnotation(int PageNo, QPainter *Canvas);
    void OnBackground(int PageNo, QPainter *Canvas);
    void OnPrintAnnotation(int PageNo, QPainter *Canvas);
    void OnPrintBackground(int PageNo, QPainter *Canvas);
    // A recording step failed; the message is ready for an error box.
    void OnError(const QString &message);
    // The sheet's clicks and mouse events, as the component's own: positions
    // in the component's coordinates.
    void OnClick();
    void OnDblClick();
    void OnMouseDown(QMouseEvent *event);
    void OnMouseMove(QMouseEvent *event);
    void OnMouseUp(QMouseEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class PreviewPaper;
    friend class PageRecorder;
    friend class PagePrinter;
    friend class PageRenderer;

    void setState(TPreviewState state);
    void PaperChanged();
    // The current page's background and annotation, recorded again.
    void updateLayers();
    void RebuildThumbnails();
    void UpdateThumbnails(int StartIndex, int EndIndex);
    void RepaintThumbnails(int StartIndex, int EndIndex);
    void RecolorThumbnails(bool OnlyGrays);
    void SyncThumbnails();
    // Maps Units onto the canvas's device, with Font in the units.
    void scaleCanvas(QPainter *canvas);
    void PagesChanged(int StartIndex, int EndIndex);
    void PageChanged(int Index);
    void PaintPage(QPainter *Canvas, const QRect &PageRect);
    void placeSheet();
    void sheetMouseDown(QMouseEvent *event);
    void sheetMouseMove(QMouseEvent *event);
    void sheetMouseUp(QMouseEvent *event);
    // The sheet's mouse event again, in the component's coordinates.
    void forwardMouse(QMouseEvent *event, void (TPrintPreview::*signal)(QMouseEvent *));
    void paperViewChanged(int kind);
    void report(const QString &message);
    // A page that cannot be shown whole, said once per document, after the painting.
    void displayFailure(const QString &message);
    // An event fires only when someone listens.
    bool assigned(const QMetaMethod &signal) const { return isSignalConnected(signal); }

    // Declared first, made first: the others reach the paper from their start.
    std::unique_ptr<PreviewPaper> m_paper;
    std::unique_ptr<PageRenderer> m_renderer;
    std::unique_ptr<PageRecorder> m_recorder;
    std::unique_ptr<PagePrinter> m_printer;

    TPreviewState m_state = psReady;
    bool m_aborted = false;
    QString m_errorString;
    bool m_displayFailureSaid = false;
    int m_currentPage = 0;
    TMetafileList *m_pages = nullptr;

    TPaperPreview *m_sheet = nullptr;
    TPaperPreviewOptions *m_paperView = nullptr;
    int m_zoom = 100;
    int m_zoomMin = 10;
    int m_zoomMax = 1000;
    int m_zoomStep = 10;
    TZoomState m_zoomState = zsZoomToFit;
    int m_lastZoom = 0;
    bool m_showPrintableArea = false;
    QColor m_printableAreaColor = Qt::lightGray;
    int m_marginX = 0;
    int m_marginY = 0;
    QPoint m_sheetOrigin; // the sheet's place at scroll position 0
    bool m_canScrollHorz = false;
    bool m_canScrollVert = false;
    bool m_isDragging = false;
    QPoint m_grabPoint;
    int m_wheelAccumulator = 0;
    bool m_layingOut = false;
    QList<TThumbnailPreview *> m_viewers;
};
