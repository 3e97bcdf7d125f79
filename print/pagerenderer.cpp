/*
 * Draws the preview's recorded pages, each a QPicture taken from the preview's metafile list,
 * stretched into a target rectangle on any painter. On screen, PreviewPage stacks three things:
 * the background layer, the page through the preview's DrawPage (in grey when gsPreview is set)
 * and the annotation layer. printPage draws the page alone, in grey through DrawGrayscale when
 * gsPrint is set. UpdateBackground and UpdateAnnotation record the layers from the preview's
 * signals and keep them until the next update, so they must run for a page before PreviewPage
 * shows it.
 */
#include "print/pagerenderer.h"

#include "print/paper.h"
#include "print/printerror.h"
#include "print/printpreview.h"

#include "platform/printer.h"

#include <QImage>
#include <QMetaMethod>
#include <QPainter>

PageRenderer::PageRenderer(TPrintPreview &preview) : m_preview(preview)
{
}

bool PageRenderer::setGrayscale(TGrayscaleOptions options)
{
    if (options == m_grayscale)
        return false;
    m_grayscale = options;
    return true;
}

namespace {

// Stores a grey level, kept within -100..100; false when it stays as it was.
bool storeLevel(int &level, int value)
{
    // Out-of-range values are clamped before the comparison, so 150 stores 100 and a later 120
    // reports no change.
    value = std::clamp(value, -100, 100);
    if (value == level)
        return false;
    level = value;
    return true;
}

} // namespace

bool PageRenderer::setGrayBrightness(int value)
{
    return storeLevel(m_grayBrightness, value);
}

bool PageRenderer::setGrayContrast(int value)
{
    return storeLevel(m_grayContrast, value);
}

void PageRenderer::stretchPage(QPainter *canvas, const QPicture &page, const QRect &rect) const
{
    // The picture's own bounds are mapped onto rect; an empty picture falls back to the whole
    // device extent, so the layers recorded by recordLayer and the page line up.
    QRect source = page.boundingRect();
    if (source.isEmpty())
        source = QRect(QPoint(0, 0), m_preview.DeviceExtent());
    if (source.isEmpty() || rect.isEmpty())
        return;
    // save and restore keep the caller's transform, so several layers can be stretched in turn on
    // the same painter.
    canvas->save();
    canvas->translate(rect.topLeft());
    // With source 0,0 2100x2970 and rect 10,10 210x297, both scales are 0.1 and source point
    // 2100,2970 lands at 220,307.
    canvas->scale(qreal(rect.width()) / source.width(), qreal(rect.height()) / source.height());
    canvas->translate(-source.topLeft());
    drawPictureAsRecorded(canvas, page);
    canvas->restore();
}

void PageRenderer::DrawPage(int PageNo, QPainter *Canvas, const QRect &Rect, bool Gray)
{
    TMetafileList *pages = m_preview.pages();
    // Page numbers are 1-based; a null canvas or a number outside 1..Count() draws nothing.
    if (!Canvas || PageNo < 1 || PageNo > pages->Count())
        return;
    QPicture page;
    try {
        // The page is copied out of the list; a PrintError from the list ends this page only.
        page = *pages->Metafiles(PageNo - 1);
    } catch (const PrintError &e) {
        // The paper, the layers and the other pages are still drawn.
        m_preview.displayFailure(e.message());
        return;
    }
    if (!Gray) {
        stretchPage(Canvas, page, Rect);
        return;
    }
    // In grey, only the part of Rect that the clip lets through is rendered into the bitmap, plus
    // a one-pixel margin on every side.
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
        // Rect is shifted by r's top-left, so the page lands in the bitmap exactly where it would
        // on the canvas.
        stretchPage(&painter, page, Rect.translated(-r.topLeft()));
    }
    const QRgb paper = m_paperColor.rgb();
    // Pixels still in the paper colour are skipped by the conversion, so the loop below can still
    // find them.
    ConvertToGrayscale(bitmap, m_grayBrightness, m_grayContrast, true, paper);
    // The paper shows through: its pixels are not drawn.
    for (int y = 0; y < bitmap.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (paper & 0xFFFFFF))
                line[x] = 0;
    }
    // Zeroed pixels are fully transparent, so the background layer drawn before stays visible
    // through the paper.
    Canvas->drawImage(r.topLeft(), bitmap);
}

void PageRenderer::PreviewPage(int PageNo, QPainter *Canvas, const QRect &Rect)
{
    // The order is the stacking: background under the page, annotation over it.
    if (m_backgroundMetafile)
        stretchPage(Canvas, *m_backgroundMetafile, Rect);
    m_preview.DrawPage(PageNo, Canvas, Rect, m_grayscale.testFlag(gsPreview));
    if (m_annotationMetafile)
        stretchPage(Canvas, *m_annotationMetafile, Rect);
}

void PageRenderer::printPage(int PageNo, QPainter *Canvas, const QRect &Rect)
{
    if (m_grayscale.testFlag(gsPrint))
        DrawGrayscale(Canvas, Rect, *m_preview.pages()->Metafiles(PageNo - 1), m_grayBrightness, m_grayContrast);
    else
        stretchPage(Canvas, *m_preview.pages()->Metafiles(PageNo - 1), Rect);
}

// --- Layers ------------------------------------------------------------------

std::unique_ptr<QPicture> PageRenderer::recordLayer(int PageNo, void (TPrintPreview::*event)(int, QPainter *))
{
    auto layer = std::make_unique<QPicture>();
    // The layer's bounds are the device extent, the same fallback stretchPage uses for an empty
    // page, so a layer scales exactly as its page does.
    layer->setBoundingRect(QRect(QPoint(0, 0), m_preview.DeviceExtent()));
    QPainter canvas;
    // If the painter cannot open on the picture, no layer is kept.
    if (!canvas.begin(layer.get()))
        return nullptr;
    m_preview.scaleCanvas(&canvas);
    canvas.setBackground(Qt::white);
    // Transparent background mode keeps text and hatched brushes drawn by handlers from filling
    // over the page beneath.
    canvas.setBackgroundMode(Qt::TransparentMode);
    // The preview's signal is emitted through the member pointer; every connected handler draws
    // into the one recording.
    emit(m_preview.*event)(PageNo, &canvas);
    canvas.end();
    return layer;
}

void PageRenderer::UpdateAnnotation(int PageNo)
{
    // The old layer is dropped first, so a disabled layer, page 0 or a signal with no handler
    // leaves no stale drawing from another page.
    m_annotationMetafile.reset();
    if (m_annotation && PageNo > 0 && m_preview.assigned(QMetaMethod::fromSignal(&TPrintPreview::OnAnnotation)))
        m_annotationMetafile = recordLayer(PageNo, &TPrintPreview::OnAnnotation);
}

void PageRenderer::UpdateBackground(int PageNo)
{
    m_backgroundMetafile.reset();
    if (m_background && PageNo > 0 && m_preview.assigned(QMetaMethod::fromSignal(&TPrintPreview::OnBackground)))
        m_backgroundMetafile = recordLayer(PageNo, &TPrintPreview::OnBackground);
}

bool PageRenderer::setAnnotation(bool on)
{
    if (on == m_annotation)
        return false;
    m_annotation = on;
    return true;
}

bool PageRenderer::setBackground(bool on)
{
    if (on == m_background)
        return false;
    m_background = on;
    return true;
}
