// Showing a long document in the preview: 500 pages of forum text, a
// 1000 x 800 view. Prints the time per repaint while scrolling at 100 %,
// while paging at fit-to-page (each page read back from the page store, most
// of them from its spill file) and while zooming, with the resident memory.
// The goal is a repaint under 16 ms, so that the view keeps up with the screen.
#include "benchmeasures.h"
#include "platform/application.h"
#include "print/paperpreview.h"
#include "print/printpreview.h"
#include "print/thumbnailpreview.h"

#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace BenchMeasures;

namespace {

struct Figures
{
    double mean = 0;
    double median = 0;
    double worst = 0;
};

template <typename Step> Figures measure(int count, Step step)
{
    std::vector<double> ms;
    ms.reserve(count);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer t;
        t.start();
        step(i);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures f;
    for (double v : ms)
        f.mean += v / count;
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.worst = ms.back();
    return f;
}

void print(const char *what, const Figures &f)
{
    std::printf("%-44s mean %6.2f ms, median %6.2f ms, worst %6.2f ms, %6.1f MB resident\n", what, f.mean, f.median,
                f.worst, residentMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    constexpr int Pages = 500;
    QTextDocument board;
    board.setPlainText(forumText(Pages * 3000));
    TPrintPreview preview;
    preview.resize(1000, 800);
    preview.show();
    if (!QTest::qWaitForWindowExposed(&preview))
        return 1;
    if (!preview.BeginDoc())
        return 1;
    int offset = 0;
    preview.PaintRichText(QRect(700, 700, 19600, 28300), &board, Qt::black, Pages, &offset);
    preview.EndDoc();
    if (preview.TotalPages() != Pages) {
        std::printf("only %d pages\n", preview.TotalPages());
        return 1;
    }
    std::printf("%d pages recorded, %d in memory: %.1f MB resident\n", preview.TotalPages(),
                preview.pages()->cachedCount(), residentMb());
    QWidget *view = preview.viewport();
    // Every step paints: a repaint of what Qt deems unchanged would cost nothing.
    long painted = 0;
    QObject::connect(preview.paper(), &TPaperPreview::OnPaint, [&] { ++painted; });
    QScrollBar *v = preview.verticalScrollBar();

    preview.setZoom(100);
    print("scrolling at 100 % (40 px a step)", measure(200, [&](int i) {
              v->setValue((i * 40) % (v->maximum() + 1));
              view->repaint();
          }));
    print("full repaint at 100 %", measure(100, [&](int) {
              preview.paper()->InvalidateAll();
              view->repaint();
          }));
    preview.setZoomState(zsZoomToFit);
    print("next page at fit-to-page", measure(Pages - 1, [&](int i) {
              preview.setCurrentPage(i + 2);
              view->repaint();
          }));
    print("full repaint at fit-to-page", measure(100, [&](int) {
              preview.paper()->InvalidateAll();
              view->repaint();
          }));
    preview.setCurrentPage(Pages / 2);
    print("zoom step (10 % to 400 % and back)", measure(80, [&](int i) {
              const int step = i < 40 ? i : 79 - i;
              preview.setZoom(10 + step * 10);
              view->repaint();
          }));
    preview.setZoom(400);
    print("scrolling at 400 % (40 px a step)", measure(200, [&](int i) {
              v->setValue((i * 40) % (v->maximum() + 1));
              view->repaint();
          }));
    std::printf("pages painted: %ld\n", painted);

    // The thumbnails beside it: drawn as they come into view, none kept.
    TThumbnailPreview thumbs;
    thumbs.resize(115, 800);
    thumbs.PaperView()->setShadowWidth(1);
    thumbs.show();
    if (!QTest::qWaitForWindowExposed(&thumbs))
        return 1;
    const double before = residentMb();
    thumbs.setPrintPreview(&preview);
    QScrollBar *tv = thumbs.verticalScrollBar();
    print("thumbnails: scroll a screenful and repaint", measure(100, [&](int i) {
              tv->setValue((i * 700) % (tv->maximum() + 1));
              thumbs.viewport()->repaint();
          }));
    std::printf("thumbnails of %d pages cost %.1f MB resident\n", preview.TotalPages(), residentMb() - before);
    std::printf("pages in memory at the end: %d of %d\n", preview.pages()->cachedCount(), preview.TotalPages());
    return 0;
}
