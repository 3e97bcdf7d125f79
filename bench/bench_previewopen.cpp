// The print preview of a long plain text beside the printing of the same
// text: 1, 3 and 10 MB of short lines of words, as the main window's board
// holds them. The preview is timed from the window's opening to its last
// page made, the printing (Ctrl+P, on the fake printer) from its start to
// its job written. Prints the pages and times of both; a preview that grows
// faster than the printing shows in the time per page.
#include "benchmeasures.h"
#include "controls/richedit.h"
#include "platform/application.h"
#include "platform/printer.h"
#include "print/boardprinting.h"
#include "print/printpreview.h"
#include "print/tpreview.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <cstdio>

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

struct Run
{
    int pages = 0;
    double ms = 0;
};

Run preview(TRichXP &board)
{
    QElapsedTimer t;
    t.start();
    TPreView window(&board, QString(), nullptr);
    window.show();
    // The pages are made once the window is up, its loop running.
    if (!QTest::qWaitFor([&] { return window.PagesMade(); }, 30 * 60 * 1000))
        return {};
    return {window.PrintPreview->TotalPages(), t.nsecsElapsed() / 1e6};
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
    return {pdfPages(pdf), ms};
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    qputenv(Printers::FakePrinterVariable, QFile::encodeName(pdf));
    Application app(argc, argv);
    QList<qsizetype> sizes = {1 << 20, 3 << 20, 10 << 20};
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes << qsizetype(QByteArray(argv[i]).toDouble() * (1 << 20));
    }
    for (qsizetype size : sizes) {
        TRichXP board;
        board.setPlainTextMode(true);
        board.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        board.setPlainText(shortLines(size));
        board.resize(800, 600);
        board.show();
        QCoreApplication::processEvents();
        const Run shown = preview(board);
        const Run printed = print(board, pdf);
        std::printf("%5.1f MB of short lines: preview %5d pages %9.1f ms (%5.2f ms a page); "
                    "printing %5d pages %9.1f ms (%5.2f ms a page); %6.1f MB resident\n",
                    size / 1048576.0, shown.pages, shown.ms, shown.pages ? shown.ms / shown.pages : 0.0, printed.pages,
                    printed.ms, printed.pages ? printed.ms / printed.pages : 0.0, residentMb());
        std::fflush(stdout);
    }
    return 0;
}
