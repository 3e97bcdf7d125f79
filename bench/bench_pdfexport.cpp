// PDF export of a long board: a 50-page and a 500-page text written to PDF
// through the paginator and our PDF library, outline included. Prints the
// time (best of a few runs), the file's size and the resident memory.
#include "benchmeasures.h"
#include "controls/richedit.h"
#include "platform/application.h"
#include "print/pdfexport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace BenchMeasures;

namespace {

constexpr int Runs = 3;

// Lines of forum text: 77 of them fill an A4 page in the default font.
QString board(int lines)
{
    QString out;
    for (int i = 1; i <= lines; ++i)
        out += QStringLiteral("Ligne %1 : [b]Bonjour[/b] à tous, la suite de l'épisode et 12,50 €.\n").arg(i);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QTemporaryDir dir;
    for (int wanted : {50, 500}) {
        TRichEditPDF pdf;
        pdf.CreateOutlines = true;
        int lines = wanted * 77;
        pdf.RichEdit()->setPlainText(board(lines));
        const QString file = dir.filePath(QStringLiteral("export%1.pdf").arg(wanted));
        double best = 1e99;
        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer t;
            t.start();
            if (!pdf.SaveToPDF(file)) {
                std::printf("failed: %s\n", qPrintable(pdf.errorString()));
                return 1;
            }
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
        std::printf("export %5d lines to PDF, %3d pages: %8.1f ms, %6.2f MB file, %6.1f MB resident\n", lines,
                    pdfPages(file), best, QFileInfo(file).size() / 1048576.0, residentMb());
        std::fflush(stdout);
    }
    return 0;
}
