// Laying a board out in the preview's pages as the preview window does: one
// page at a time, A4 with 7 mm margins, from a text of many short lines and
// from a text that is one single paragraph, of growing sizes. Prints the time
// of the whole layout, the page count and the time per page; a layout that
// grows faster than the text shows in the time per page.
#include "benchmeasures.h"
#include "controls/richedit.h"
#include "platform/application.h"
#include "print/printpreview.h"
#include "print/tpreview.h"

#include <QElapsedTimer>
#include <QTextDocument>

#include <cstdio>

using namespace BenchMeasures;

namespace {

// Words of a post with no line break at all, cut at size characters.
QString oneParagraph(qsizetype size)
{
    const QString words = QStringLiteral("Bonjour à tous, voici la suite de l'épisode avec un lien et 12,50 €. ");
    QString out;
    out.reserve(size + words.size());
    while (out.size() < size)
        out += words;
    out.truncate(size);
    return out;
}

struct Layout
{
    int pages = 0;
    double ms = 0;
};

Layout layOut(const QString &text)
{
    QTextDocument board;
    board.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    board.setPlainText(text);
    TPrintPreview preview;
    preview.setUnits(mmHiMetric);
    QElapsedTimer t;
    t.start();
    if (!preview.BeginDoc())
        return {};
    const QRect rect(QPoint(700, 700), QSize(preview.PaperWidth() - 1400, preview.PaperHeight() - 1400));
    int offset = 0;
    while (offset >= 0) {
        if (preview.PaintRichText(rect, &board, Qt::black, 1, &offset) == 0)
            break;
        if (offset >= 0 && !preview.NewPage())
            break;
    }
    preview.EndDoc();
    return {preview.TotalPages(), t.nsecsElapsed() / 1e6};
}

// The preview window over a board that shows the text, as the main window's
// preview command opens it: the pages are made while it is created.
Layout window(const QString &text)
{
    TRichXP board;
    board.setPlainTextMode(true);
    board.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    board.setPlainText(text);
    board.resize(800, 600);
    board.show();
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    TPreView preview(&board, QString(), nullptr);
    return {preview.PrintPreview->TotalPages(), t.nsecsElapsed() / 1e6};
}

void report(const char *what, qsizetype size, const Layout &l)
{
    std::printf("%-24s %5lld KB: %4d pages, %9.1f ms, %6.2f ms a page, %6.1f MB resident\n", what,
                static_cast<long long>(size / 1024), l.pages, l.ms, l.pages ? l.ms / l.pages : 0.0, residentMb());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    for (qsizetype size : {64 * 1024, 256 * 1024, 1024 * 1024})
        report("many short lines", size, layOut(forumText(size)));
    for (qsizetype size : {64 * 1024, 256 * 1024, 1024 * 1024})
        report("one single paragraph", size, layOut(oneParagraph(size)));
    for (qsizetype size : {64 * 1024, 256 * 1024, 1024 * 1024})
        report("window, many lines", size, window(forumText(size)));
    for (qsizetype size : {16 * 1024, 64 * 1024, 256 * 1024, 1024 * 1024})
        report("window, one paragraph", size, window(oneParagraph(size)));
    return 0;
}
