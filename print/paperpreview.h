#pragma once

#include <QColor>
#include <QMenu>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class TPaperPreview;

// How a sheet of paper looks: shared by the preview's sheet and the thumbnails'
// frames. Every change is reported with its kind.
class TPaperPreviewOptions : public QObject
{
    Q_OBJECT
public:
    // What a change asks of the views.
    enum ChangeKind { ckNone = 0, ckRepaint = 1, ckResize = 2 };

    explicit TPaperPreviewOptions(QObject *parent = nullptr);

    QColor PaperColor() const { return m_paperColor; }
    void setPaperColor(const QColor &c);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int w);
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &c);
    int ShadowWidth() const { return m_shadowWidth; }
    void setShadowWidth(int w);
    Qt::CursorShape Cursor() const { return m_cursor; }
    void setCursor(Qt::CursorShape c);
    Qt::CursorShape DragCursor() const { return m_dragCursor; }
    void setDragCursor(Qt::CursorShape c);
    Qt::CursorShape GrabCursor() const { return m_grabCursor; }
    void setGrabCursor(Qt::CursorShape c);
    QString Hint() const { return m_hint; }
    void setHint(const QString &h);
    QMenu *PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu);

    void Assign(const TPaperPreviewOptions &other);
    void AssignTo(TPaperPreview *paper) const;

signals:
    void OnChange(int kind);

private:
    template <typename T> void store(T &field, const T &value, ChangeKind kind);

    QColor m_paperColor = Qt::white;
    QColor m_borderColor = Qt::black;
    int m_borderWidth = 1;
    QColor m_shadowColor;
    int m_shadowWidth = 3;
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
    Qt::CursorShape m_dragCursor = Qt::OpenHandCursor;
    Qt::CursorShape m_grabCursor = Qt::ClosedHandCursor;
    QString m_hint;
    QPointer<QMenu> m_popupMenu;
};

// The frame of a sheet of Size (caption excluded): a border of Border pixels
// inside its edge, and a shadow of Shadow pixels to its right and below, the
// corners left to the Face colour.
void DrawPaperFrame(QPainter *Canvas, const QSize &Size, int Border, int Shadow, const QColor &BorderColor,
                    const QColor &ShadowColor, const QColor &Face);

// A sheet of paper with its border, its shadow and an optional caption under
// it. The paper's content comes from OnPaint. What is drawn goes through an
// off-screen picture no larger than the part of the sheet on screen, and a
// repaint of the paper alone (Invalidate) never redraws the frame.
class TPaperPreview : public QWidget
{
    Q_OBJECT
public:
    explicit TPaperPreview(QWidget *parent = nullptr);

    QColor PaperColor() const { return m_paperColor; }
    void setPaperColor(const QColor &c);
    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    int BorderSize() const { return m_borderSize; }
    void setBorderSize(int size);
    QColor ShadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &c);
    int ShadowSize() const { return m_shadowSize; }
    void setShadowSize(int size);
    bool ShowCaption() const { return m_showCaption; }
    void setShowCaption(bool on);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a);
    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on);
    bool PreservePaperSize = true;

    int PaperWidth() const { return LogicalWidth(width()); }
    int PaperHeight() const { return LogicalHeight(height()); }
    void setPaperWidth(int w) { resize(ActualWidth(w), height()); }
    void setPaperHeight(int h) { resize(width(), ActualHeight(h)); }
    // The paper inside the control.
    QRect PageRect() const { return QRect(m_borderSize, m_borderSize, LogicalWidth(width()), LogicalHeight(height())); }
    int CaptionHeight() const { return m_captionHeight; }

    // Control size from paper size and back.
    virtual int ActualWidth(int Value) const;
    virtual int ActualHeight(int Value) const;
    virtual int LogicalWidth(int Value) const;
    virtual int LogicalHeight(int Value) const;

    // Repaints the paper only; InvalidateAll repaints the frame as well.
    void Invalidate();
    virtual void InvalidateAll();

    // The menu of a right click on the sheet; none by default.
    QMenu *PopupMenu() const { return m_popupMenu; }
    void setPopupMenu(QMenu *menu) { m_popupMenu = menu; }

    // What the off-screen picture covers now (empty before the first paint).
    QRect bufferRect() const { return m_bufferValid ? m_bufferRect : QRect(); }

signals:
    void OnPaint(QPainter *Canvas, const QRect &PageRect);
    void OnResize();
    void OnMouseEnter();
    void OnMouseLeave();
    void OnMouseDown(QMouseEvent *event);
    void OnMouseMove(QMouseEvent *event);
    void OnMouseUp(QMouseEvent *event);
    void OnClick();
    void OnDblClick();

protected:
    virtual void DrawBorder(QPainter *Canvas);
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void recalcCaption();
    // Changes a frame measure, keeping the paper's size when asked to.
    void setFrame(int &field, int value);

    QColor m_paperColor = Qt::white;
    QColor m_borderColor = Qt::black;
    int m_borderSize = 1;
    QColor m_shadowColor;
    int m_shadowSize = 3;
    bool m_showCaption = false;
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_wordWrap = true;
    int m_captionHeight = 0;
    QPixmap m_buffer;
    QRect m_bufferRect;
    bool m_bufferValid = false;
    QRect m_pageCacheRect;
    bool m_pageCacheValid = false;
    bool m_pressed = false;
    QPointer<QMenu> m_popupMenu;
};
