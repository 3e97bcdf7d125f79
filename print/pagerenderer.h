#pragma once

#include <QColor>
#include <QFlags>
#include <QPicture>

#include <memory>

class QPainter;
class QRect;
class TPrintPreview;

enum TGrayscaleOption { gsPreview = 0x1, gsPrint = 0x2 };
Q_DECLARE_FLAGS(TGrayscaleOptions, TGrayscaleOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGrayscaleOptions)

// How the print preview's recorded pages are drawn: stretched into a
// rectangle, in grey when asked, on screen between the page's background and
// annotation layers, and on paper.
class PageRenderer
{
public:
    explicit PageRenderer(TPrintPreview &preview);

    TGrayscaleOptions Grayscale() const { return m_grayscale; }
    int GrayBrightness() const { return m_grayBrightness; }
    int GrayContrast() const { return m_grayContrast; }
    QColor PaperColor() const { return m_paperColor; }
    // Each is true when the value changed.
    bool setGrayscale(TGrayscaleOptions options);
    bool setGrayBrightness(int value);
    bool setGrayContrast(int value);

    bool Annotation() const { return m_annotation; }
    bool Background() const { return m_background; }
    bool setAnnotation(bool on);
    bool setBackground(bool on);
    const QPicture *AnnotationMetafile() const { return m_annotationMetafile.get(); }
    const QPicture *BackgroundMetafile() const { return m_backgroundMetafile.get(); }
    // Records the layers of page PageNo (none for 0), as its owner's events draw them.
    void UpdateAnnotation(int PageNo);
    void UpdateBackground(int PageNo);

    void DrawPage(int PageNo, QPainter *Canvas, const QRect &Rect, bool Gray);
    void PreviewPage(int PageNo, QPainter *Canvas, const QRect &Rect);
    // Draws the recorded page on the printer's canvas, in grey when printing asks for it.
    void printPage(int PageNo, QPainter *Canvas, const QRect &Rect);

private:
    void stretchPage(QPainter *canvas, const QPicture &page, const QRect &rect) const;
    std::unique_ptr<QPicture> recordLayer(int PageNo, void (TPrintPreview::*event)(int, QPainter *));

    TPrintPreview &m_preview;
    TGrayscaleOptions m_grayscale;
    int m_grayBrightness = 0;
    int m_grayContrast = 0;
    QColor m_paperColor = Qt::white;
    bool m_annotation = false;
    bool m_background = false;
    std::unique_ptr<QPicture> m_annotationMetafile;
    std::unique_ptr<QPicture> m_backgroundMetafile;
};
