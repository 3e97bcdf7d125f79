#pragma once

#include "print/metafilelist.h"

#include <QListView>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

class QLabel;

class TPaperPreviewOptions;
class TPrintPreview;
class ThumbnailModel;

enum TThumbnailGrayscale { tgsPreview, tgsNever, tgsAlways };

// The pages of a print preview as small pictures in paper frames, numbered.
// The current page is marked, and on it the part the preview shows: that
// marker can be dragged to scroll the preview, or its corner to zoom it.
// Thumbnails are drawn when they come into view, never kept.
class TThumbnailPreview : public QListView
{
    Q_OBJECT
public:
    explicit TThumbnailPreview(QWidget *parent = nullptr);
    ~TThumbnailPreview() override;

    // Percent of the page's screen size at 100 %; below 1 is refused.
    int Zoom() const { return m_zoom; }
    void setZoom(int zoom);
    QColor MarkerColor() const { return m_markerColor; }
    void setMarkerColor(const QColor &c);
    int SpacingHorizontal() const { return m_spacingH; }
    void setSpacingHorizontal(int value);
    int SpacingVertical() const { return m_spacingV; }
    void setSpacingVertical(int value);
    TThumbnailGrayscale Grayscale() const { return m_grayscale; }
    void setGrayscale(TThumbnailGrayscale value);
    TPrintPreview *PrintPreview() const { return m_preview; }
    void setPrintPreview(TPrintPreview *preview);
    TPaperPreviewOptions *PaperView() const { return m_paperView; }
    void setPaperView(const TPaperPreviewOptions &options);
    bool AllowReorder = false;
    // The list's own menu of a right click; over a page, the paper options'
    // menu comes first when they carry one.
    QMenu *PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }
    // The picture of the page that follows the mouse while it is moved to
    // another place; null when none is moved.
    QWidget *dragImage() const;

    // The page of the thumbnail at a point of the view, or 0.
    int PageAt(const QPoint &point) const;
    int PageAtCursor() const;
    void GetSelectedPages(TIntegerList &List) const;
    void DeleteSelected();
    void PrintSelected();

    // What the linked preview tells its thumbnails.
    void RebuildThumbnails();
    void UpdateThumbnails(int StartIndex, int EndIndex);
    void RepaintThumbnails(int StartIndex, int EndIndex);
    void RecolorThumbnails(bool OnlyGrays);
    void SyncThumbnails();

    int CurrentIndex() const { return m_currentIndex; }
    bool IsGrayscaled() const { return m_isGrayscaled; }
    // The marker in the current thumbnail's frame, and its size while resized.
    QRect MarkerRect() const { return m_markerDragMode == 2 && m_isMarkerDragging ? m_markerDragRect : m_markerRect; }
    int MarkerDragMode() const { return m_markerDragMode; }
    // One thumbnail's frame, and the page in it.
    QRect BoxRect() const { return m_boxRect; }
    QRect PageRect() const { return m_pageRect; }
    // Where the current thumbnail's frame lies in the view.
    QPoint ItemOrigin() const { return m_itemOrigin; }

    // Draws one thumbnail's frame with page PageNo in it, as shown.
    QPixmap thumbnail(int PageNo, bool events);

signals:
    void OnPageBeforeDraw(int PageNo, QPainter *Canvas, const QRect &Rect, bool &DefaultDraw);
    void OnPageAfterDraw(int PageNo, QPainter *Canvas, const QRect &Rect, bool &DefaultDraw);
    void OnPageInfoTip(int PageNo, QString &InfoTip);
    void OnPageClick(int PageNo);
    void OnPageDblClick(int PageNo);
    void OnPageSelect(int PageNo);
    void OnPageUnselect(int PageNo);

protected:
    bool viewportEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    friend class ThumbnailDelegate;
    void SetCurrentIndex(int Index);
    void paintItem(QPainter *painter, const QRect &itemRect, int page);
    void rebuildFrame();
    void updateCursor();
    void repaintItem(int index);
    void optionsChanged(int kind);
    bool computeGrayscaled() const;
    void showDragImage(const QPoint &at);
    void hideDragImage();

    QPointer<TPrintPreview> m_preview;
    ThumbnailModel *m_model = nullptr;
    TPaperPreviewOptions *m_paperView = nullptr;
    int m_zoom = 10;
    QColor m_markerColor = Qt::blue;
    int m_spacingH = 8;
    int m_spacingV = 8;
    TThumbnailGrayscale m_grayscale = tgsPreview;
    bool m_isGrayscaled = false;
    int m_currentIndex = -1;
    QRect m_pageRect;
    QRect m_boxRect;
    QPixmap m_frame;
    int m_hotPage = 0;
    QRect m_markerRect;
    QRect m_markerDragRect;
    QPoint m_itemOrigin;
    QPoint m_mousePos;
    QPoint m_pressPos;
    int m_markerDragMode = 0;
    bool m_isMarkerDragging = false;
    bool m_selecting = false;
    bool m_fromSelection = false;
    // Reordering by drag and drop.
    int m_dragPage = 0;
    bool m_reordering = false;
    int m_dropTarget = 0;
    QPointer<QLabel> m_dragImage;
    QPoint m_dragHotSpot;
    QPointer<QMenu> m_popupMenu;
};
