// The print preview of a long plain text beside a bare QPrintPreviewDialog of
// the same text and beside the board's printing of it: 1, 3 and 10 MB of
// short lines of words, as the main window's board holds them.
//
// Our preview is timed from the window's opening: when it shows, when its
// first page is painted, and when its last page is made. Qt's dialog, given
// the same text and the same A4 paper and left to its own margins, is timed
// from its opening to its pages made (it makes them all before it shows)
// and to its first page painted. The two run back to back, in turn first,
// and each pair gives the ratio of our time to Qt's, for the whole making and
// for a page, with the machine's load read before the pair: on a shared
// machine only ratios taken in the same run say much. The printing (Ctrl+P,
// on the fake printer) follows, over the printer's whole printable area.
//
//   bench_previewopen [--runs N] [MB ...]     (default: one run of 1, 3 and 10 MB)
#include "benchmeasures.h"
#include "controls/richedit.h"
#include "platform/application.h"
#include "platform/printer.h"
#include "print/boardprinting.h"
#include "print/paperpreview.h"
#include "print/printpreview.h"
#include "print/tpreview.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <cstdio>
#include <functional>

using namespace BenchMeasures;

namespace {

// Short lines of words, about 61 bytes each, cut at size bytes: a text of
// 2.5 MB has 41,000 lines.
QString shortLines(qsizetype size)
{
    static const QStringList words = {QStringLiteral("bonjour"), QStringLiteral("suite"),   QStringLiteral("épisode"),
                                      QStringLiteral("forum"),   QStringLiteral("message"), QStringLiteral("lien"),
                                      QStringLiteral("image"),   QStringLiteral("texte"),   QStringLiteral("page")};
    QString out;
    out.reserve(size + 80);
    int n = 0;
    while (out.size() < size) {
        QString line;
        while (line.size() < 58)
            line += words.at(n++ % words.size()) + QLatin1Char(' ');
        out += line.trimmed() + QLatin1Char('\n');
    }
    out.truncate(size);
    return out;
}

// The machine's load over the last minute, as uptime gives it.
double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().split(' ').value(0).toDouble();
}

// Notes, in ms from a clock, when a widget is first painted once a
// condition holds: the paint is done inside, so the time is when it ended.
class FirstPaint : public QObject
{
public:
    FirstPaint(QWidget *widget, const QElapsedTimer &clock, std::function<bool()> condition)
        : m_widget(widget), m_clock(clock), m_condition(std::move(condition))
    {
        widget->installEventFilter(this);
    }
    double ms = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_widget || event->type() != QEvent::Paint || m_inside || ms >= 0 || !m_condition())
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(m_widget, event);
        m_inside = false;
        ms = m_clock.nsecsElapsed() / 1e6;
        return true;
    }

private:
    QWidget *m_widget;
    const QElapsedTimer &m_clock;
    std::function<bool()> m_condition;
    bool m_inside = false;
};

struct Run
{
    int pages = 0;
    double shownMs = 0;      // the window up
    double firstPageMs = -1; // its first page painted
    double madeMs = 0;       // its last page made
};

Run ours(TRichXP &board)
{
    QElapsedTimer t;
    t.start();
    TPreView window(&board, QString(), nullptr);
    FirstPaint first(window.PrintPreview->paper(), t, [&] { return window.PrintPreview->TotalPages() > 0; });
    window.show();
    Run run;
    run.shownMs = t.nsecsElapsed() / 1e6;
    // The pages are made once the window is up, its loop running.
    if (!QTest::qWaitFor([&] { return window.PagesMade(); }, 30 * 60 * 1000))
        return {};
    run.madeMs = t.nsecsElapsed() / 1e6;
    run.pages = window.PrintPreview->TotalPages();
    (void)QTest::qWaitFor([&] { return first.ms >= 0; }, 5000);
    run.firstPageMs = first.ms;
    return run;
}

Run qts(TRichXP &board)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QElapsedTimer t;
    t.start();
    QPrintPreviewDialog dialog(&printer);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter *p) { board.document()->print(p); });
    auto *widget = dialog.findChild<QPrintPreviewWidget *>();
    auto *view = widget ? widget->findChild<QGraphicsView *>() : nullptr;
    if (!view)
        return {};
    FirstPaint first(view->viewport(), t, [&] { return widget->pageCount() > 0; });
    dialog.show();
    Run run;
    // It makes all its pages before it shows.
    run.shownMs = t.nsecsElapsed() / 1e6;
    run.madeMs = run.shownMs;
    run.pages = widget->pageCount();
    (void)QTest::qWaitFor([&] { return first.ms >= 0; }, 30 * 1000);
    run.firstPageMs = first.ms;
    return run;
}

Run print(TRichXP &board, const QString &pdf)
{
    PrinterDevice *printer = Printers::current();
    if (!printer)
        return {};
    QElapsedTimer t;
    t.start();
    if (!BoardPrinting::print(printer, board.document(), board.fontColor(), QRect(), QStringLiteral("bench")))
        return {};
    const double ms = t.nsecsElapsed() / 1e6;
    return {pdfPages(pdf), ms, -1, ms};
}

double perPage(const Run &r)
{
    return r.pages ? r.madeMs / r.pages : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    qputenv(Printers::FakePrinterVariable, QFile::encodeName(pdf));
    // Qt's dialog asks the print service for its default printer: none answers here.
    qputenv("CUPS_SERVER", "127.0.0.1:9");
    Application app(argc, argv);
    QList<qsizetype> sizes;
    int runs = 1;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--runs" && i + 1 < argc)
            runs = std::max(1, QByteArray(argv[++i]).toInt());
        else
            sizes << qsizetype(QByteArray(argv[i]).toDouble() * (1 << 20));
    }
    if (sizes.isEmpty())
        sizes = {1 << 20, 3 << 20, 10 << 20};
    for (qsizetype size : sizes) {
        TRichXP board;
        board.setPlainTextMode(true);
        board.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        board.setPlainText(shortLines(size));
        board.resize(800, 600);
        board.show();
        QCoreApplication::processEvents();
        QList<double> madeRatios, pageRatios;
        for (int run = 0; run < runs; ++run) {
            const double load = loadAverage();
            Run mine, theirs;
            // Each goes first in turn: what the first leaves behind weighs on both alike.
            if (run % 2 == 0) {
                mine = ours(board);
                theirs = qts(board);
            } else {
                theirs = qts(board);
                mine = ours(board);
            }
            const double made = theirs.madeMs > 0 ? mine.madeMs / theirs.madeMs : 0;
            const double page = perPage(theirs) > 0 ? perPage(mine) / perPage(theirs) : 0;
            madeRatios << made;
            pageRatios << page;
            std::printf("%5.1f MB run %d (load %5.1f): ours %5d pages, shown %7.1f ms, first page %7.1f ms "
                        "after, made %9.1f ms (%5.2f ms a page); Qt %5d pages, made and shown %9.1f ms "
                        "(%5.2f ms a page), first page %7.1f ms after; ours/Qt: made %4.2f, a page %4.2f\n",
                        size / 1048576.0, run + 1, load, mine.pages, mine.shownMs, mine.firstPageMs - mine.shownMs,
                        mine.madeMs, perPage(mine), theirs.pages, theirs.madeMs, perPage(theirs),
                        theirs.firstPageMs - theirs.shownMs, made, page);
            std::fflush(stdout);
        }
        if (runs > 1)
            std::printf("%5.1f MB median of %d runs: ours/Qt made %4.2f, a page %4.2f\n", size / 1048576.0, runs,
                        median(madeRatios), median(pageRatios));
        const double load = loadAverage();
        const Run printed = print(board, pdf);
        std::printf("%5.1f MB printing (load %5.1f): %5d pages %9.1f ms (%5.2f ms a page); %6.1f MB resident\n",
                    size / 1048576.0, load, printed.pages, printed.madeMs, perPage(printed), residentMb());
        std::fflush(stdout);
    }
    return 0;
}
