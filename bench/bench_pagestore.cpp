// Recording a long board as preview pages: 1,000 pages of a 5 MB text with a
// page cache of 10, the others spilled to the temporary file. Prints the time
// per page and the resident memory as the pages go by, which should stay flat
// in the page count.
#include "benchmeasures.h"
#include "platform/application.h"
#include "print/printpreview.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextDocument>

#include <cstdio>

using namespace BenchMeasures;

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QTextDocument board;
    board.setPlainText(forumText(5 * 1024 * 1024));
    std::printf("5 MB board loaded: %.1f MB resident\n", residentMb());
    const QRect body(1000, 1000, 19000, 27700);
    constexpr int Pages = 1000;
    TPrintPreview preview;
    preview.setCacheSize(10);
    QElapsedTimer t;
    int pagesSeen = 0;
    QObject::connect(&preview, &TPrintPreview::OnNewPage, [&] {
        ++pagesSeen;
        if (pagesSeen == 101 || pagesSeen == 251 || pagesSeen == 501 || pagesSeen == 751) {
            std::printf("after %4d pages: %7.2f ms/page, spill file %6.1f MB, %6.1f MB resident\n", pagesSeen - 1,
                        t.nsecsElapsed() / 1e6 / (pagesSeen - 1), preview.pages()->spillFileSize() / 1048576.0,
                        residentMb());
            std::fflush(stdout);
        }
    });
    t.start();
    if (!preview.BeginDoc())
        return 1;
    int offset = 0;
    const int drawn = preview.PaintRichText(body, &board, Qt::black, Pages, &offset);
    preview.EndDoc();
    const double ms = t.nsecsElapsed() / 1e6;
    if (drawn != Pages || preview.TotalPages() != Pages) {
        std::printf("only %d pages\n", drawn);
        return 1;
    }
    std::printf("after %4d pages: %7.2f ms/page, spill file %6.1f MB, %6.1f MB resident (%.0f ms in all)\n", Pages,
                ms / Pages, preview.pages()->spillFileSize() / 1048576.0, residentMb(), ms);
    std::printf("pages in memory: %d of %d\n", preview.pages()->cachedCount(), preview.TotalPages());
    return 0;
}
