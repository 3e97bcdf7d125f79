// Opening large documents: a 10 MB text file (or the open limit, if lower)
// and a 1 MB RTF file, read from
// disk into a document and into a shown text edit (which lays it out), and the
// RTF written back. Prints milliseconds, the best of a few runs.
// Then a small text opened in the main window from its "Fichiers récents"
// menu, as a user does: the median of many openings, of the document already
// at the top of the list and of the second one (which goes to the top).
#include "benchdesktop.h"
#include "benchmeasures.h"
#include "benchtexts.h"

#include "forms/formresources.h"
#include "platform/application.h"
#include "platform/documentfile.h"
#include "platform/rtf.h"
#include "shell/tform1.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 3;
constexpr int MenuOpenings = 15;
constexpr qint64 TextSize = std::min<qint64>(qint64(10) * 1024 * 1024, DocumentFile::MaxFileSize);

double bestOf(const std::function<void()> &run)
{
    double best = 1e99;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

using BenchMeasures::median;
using BenchMeasures::writeFile;

// Opens the entry of the "Fichiers récents" menu at index, as a click does,
// until the window is idle again; the milliseconds it took.
double openFromRecentMenu(TForm1 &form, int index)
{
    emit form.findChild<QMenu *>(QStringLiteral("a1"))->aboutToShow();
    QAction *entry = form.findChild<QMenu *>(QStringLiteral("miRecent"))->actions().value(index);
    if (!entry)
        return -1;
    QElapsedTimer t;
    t.start();
    entry->trigger();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

void report(const char *what, double ms)
{
    std::printf("%-58s %9.1f ms\n", what, ms);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    BenchHome home;
    Application app(argc, argv);
    SilentDesktop no(Desktop::IdNo);
    QTemporaryDir dir;
    const QString textPath = dir.filePath(QStringLiteral("grand.txt"));
    const QString rtfPath = dir.filePath(QStringLiteral("grand.rtf"));
    if (!writeFile(textPath, forumText(TextSize)) || !writeFile(rtfPath, formattedRtf(1024 * 1024)))
        return 1;
    std::printf("bench_documents: best of %d runs; the text file is %s\n", Runs,
                qPrintable(DocumentFile::sizeText(TextSize)));

    report("large text: read and decode", bestOf([&] {
               QByteArray bytes;
               DocumentFile::readBytes(textPath, &bytes);
               TextCodec::decode(bytes);
           }));
    report("large text: load into a document", bestOf([&] {
               QTextDocument doc;
               DocumentFile::load(textPath, DocumentFile::Kind::PlainText, &doc);
           }));
    report("large text: load into a shown text edit (laid out)", bestOf([&] {
               QTextEdit edit;
               edit.resize(900, 600);
               edit.show();
               DocumentFile::load(textPath, DocumentFile::Kind::PlainText, edit.document());
               edit.document()->documentLayout()->documentSize(); // forces the whole layout
               QCoreApplication::processEvents();
           }));

    report("1 MB RTF: load into a document", bestOf([&] {
               QTextDocument doc;
               DocumentFile::load(rtfPath, DocumentFile::Kind::Rtf, &doc);
           }));
    report("1 MB RTF: load into a shown text edit (laid out)", bestOf([&] {
               QTextEdit edit;
               edit.resize(900, 600);
               edit.show();
               DocumentFile::load(rtfPath, DocumentFile::Kind::Rtf, edit.document());
               edit.document()->documentLayout()->documentSize();
               QCoreApplication::processEvents();
           }));
    QTextDocument doc;
    DocumentFile::load(rtfPath, DocumentFile::Kind::Rtf, &doc);
    report("1 MB RTF: write back", bestOf([&] { Rtf::write(&doc); }));

    {
        initFormResources();
        const QString first = dir.filePath(QStringLiteral("premier.txt"));
        const QString second = dir.filePath(QStringLiteral("second.txt"));
        if (!writeFile(first, forumText(4096)) || !writeFile(second, forumText(2048)))
            return 1;
        TForm1 form(nullptr, second);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form) || !form.OuvrirFichier(first))
            return 1;
        QTest::qWait(200);
        QList<double> again, swapped;
        for (int i = 0; i < MenuOpenings; ++i) {
            again << openFromRecentMenu(form, 0);
            swapped << openFromRecentMenu(form, 1);
        }
        std::printf("\nmedian of %d openings, through the recent-files menu\n", MenuOpenings);
        report("4 kB text: the entry already at the top", median(again));
        report("4 kB text: the second entry, put at the top", median(swapped));
    }

    // Damaged or hostile files naming a code page at every word.
    QByteArray cpgs = "{\\rtf1\\ansi ";
    for (int cp = 1; cp < 100000; ++cp)
        cpgs += "\\ansicpg" + QByteArray::number(cp) + " x";
    cpgs += '}';
    report(
        qPrintable(QStringLiteral("%1 MB RTF naming 99 999 code pages: read").arg(cpgs.size() / 1048576.0, 0, 'f', 1)),
        bestOf([&] {
            QTextDocument d;
            Rtf::read(cpgs, &d);
        }));
    return 0;
}
