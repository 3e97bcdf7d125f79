#pragma once

#include "print/metafilelist.h"
#include "print/paper.h"
#include "print/units.h"

#include <QPageLayout>
#include <QPicture>
#include <QScrollArea>

#include <memory>

class QPainter;
class QTextDocument;
class QTextEdit;

enum TPreviewState { psReady, psCreating, psPrinting };

// The print-preview component: records a document as a sequence of pages
// (pictures drawn in Units through Canvas) kept by its page store. This is
// its recording half: units, the page cycle BeginDoc, NewPage, EndDoc and
// Abort, the rich-text paginator and the page list's editing.
class TPrintPreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit TPrintPreview(QWidget *parent = nullptr);
    ~TPrintPreview() override;

    // --- Units and conversions ---
    TUnits Units() const { return m_units; }
    void setUnits(TUnits units);
    // The paper's size in Units, orientation applied.
    QSize PageExtent() const { return m_pageExtent; }
    // The same in screen pixels at 100 %.
    QSize DeviceExtent() const { return m_deviceExtent; }
    int ConvertX(int Value, TUnits InUnits, TUnits OutUnits) const;
    int ConvertY(int Value, TUnits InUnits, TUnits OutUnits) const;
    QPoint ConvertXY(int X, int Y, TUnits InUnits, TUnits OutUnits) const;
    void ConvertPoints(QPoint *Points, int Count, TUnits InUnits, TUnits OutUnits) const;
    virtual int HorzPixelsPerInch() const;
    virtual int VertPixelsPerInch() const;

    // --- Paper (sizes in Units, orientation applied) ---
    TPaperType PaperType() const { return m_paperType; }
    void setPaperType(TPaperType type);
    int PaperWidth() const { return m_pageExtent.width(); }
    int PaperHeight() const { return m_pageExtent.height(); }
    void setPaperWidth(int width) { SetPaperSize(width, PaperHeight()); }
    void setPaperHeight(int height) { SetPaperSize(PaperWidth(), height); }
    void SetPaperSize(int Width, int Height);
    QPageLayout::Orientation Orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation);
    // Takes the printer's paper over, whatever the state.
    void SetPaperSizeOrientation(int Width, int Height, QPageLayout::Orientation Orientation);
    TPaperType FindPaperTypeBySize(int Width, int Height) const;
    bool GetPaperTypeSize(TPaperType type, int &Width, int &Height, TUnits OutUnits) const;
    bool IsPaperCustom() const { return m_paperType == pCustom; }
    QRect PageBounds() const { return QRect(QPoint(0, 0), m_pageExtent); }
    QString FormName;
    QString VirtualFormName;

    // --- Grey rendering ---
    int GrayBrightness() const { return m_grayBrightness; }
    void setGrayBrightness(int value) { m_grayBrightness = std::clamp(value, -100, 100); }
    int GrayContrast() const { return m_grayContrast; }
    void setGrayContrast(int value) { m_grayContrast = std::clamp(value, -100, 100); }

    // --- Recording ---
    // Each returns false when it did nothing (wrong state) or failed; a
    // failure ends the recording as Abort does and reports errorString().
    bool BeginDoc();
    bool NewPage();
    bool EndDoc();
    void Abort();
    // The page being recorded, in Units with Font selected; null otherwise.
    QPainter *Canvas() const { return m_canvas.get(); }
    // Lays the rich text out in Rect (Units), from *pOffset when given, a band
    // per page, starting on the current page; MaxPages below 1 means no limit.
    // Returns the pages drawn; *pOffset receives where the next band would
    // start, or -1 when the text is all drawn.
    int PaintRichText(const QRect &Rect, const QTextEdit *RichEdit, int MaxPages, int *pOffset);
    int PaintRichText(const QRect &Rect, const QTextDocument *document, const QColor &textColor, int MaxPages,
                      int *pOffset);

    TPreviewState State() const { return m_state; }
    bool Aborted() const { return m_aborted; }
    QString errorString() const { return m_errorString; }
    QString PrintJobTitle;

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
    // A recording step failed; the message is ready for an error box.
    void OnError(const QString &message);

protected:
    void setState(TPreviewState state);
    virtual void PaperChanged();
    virtual void UpdateExtends();
    virtual void CreateMetafileCanvas();
    virtual void CloseMetafileCanvas();
    virtual void ScaleCanvas(QPainter *canvas);
    // Where the device's drawable area starts on the sheet, in device pixels.
    virtual QPoint physicalOffset(const QPaintDevice *device) const;

private:
    bool recording() const;
    void fail(const QString &message);

    TUnits m_units = mmHiMetric;
    TPaperType m_paperType = pA4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    int m_grayBrightness = 0;
    int m_grayContrast = 0;
    QSize m_pageExtent;
    QSize m_deviceExtent;
    std::unique_ptr<QPicture> m_metafile;
    std::unique_ptr<QPainter> m_canvas;
    TPreviewState m_state = psReady;
    bool m_aborted = false;
    bool m_directPrinting = false;
    int m_directPageCount = 0;
    int m_currentPage = 0;
    QString m_errorString;
    TMetafileList *m_pages = nullptr;
};
