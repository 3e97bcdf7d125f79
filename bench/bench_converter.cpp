// Time of the HTML preview converter on forum posts of 200 and 2000 lines, set
// beside the waits the preview makes the user sit through (20 ms a line, 70 ms
// more when the line number holds a 0), and beside the literal page that joins,
// folds and splits the whole text for every fold. Then F9 pressed in the
// program's skinned main window on a 1 MB post, its waits on: the time beyond
// the waits is what the conversion, the progress window and its painting add.
//
//   bench_converter f9      the F9 rows only
#include "bench/benchdesktop.h"
#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "markup/htmlconverter.h"
#include "markup/previewblocks.h"
#include "platform/folders.h"
#include "shell/startup.h"
#include "shell/tform1.h"
#include "shell/tlignjaune.h"
#include "shell/tvisulj.h"
#include "shellkit/tortho.h"
#include "skin/skinmanager.h"
#include "tests/markup/literalpage.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

QString post(int lines)
{
    const QStringList prose = {
        QStringLiteral("Bonjour à tous, voici mon retour sur la sortie de dimanche dernier."),
        QStringLiteral("Le parcours faisait [b]42 km[/b] avec [i]beaucoup[/i] de dénivelé, vraiment superbe."),
        QStringLiteral("Les photos sont ici : http://photos.exemple.fr/album/dimanche merci à Paul !"),
        QStringLiteral("[color=#A0522D]Rendez-vous[/color] à 8 h devant la gare, [size=14]n'oubliez pas[/size] l'eau."),
        QStringLiteral("Pour les détails voir [url=http://club.exemple.fr/sorties]la page du club[/url]."),
        QStringLiteral("Quelqu'un a-t-il le tracé ? [u]Je ne le retrouve plus[/u] sur mon ordinateur..."),
        QStringLiteral("[center][img]http://photos.exemple.fr/vue.jpg[/img][/center]"),
        QStringLiteral(""),
    };
    QStringList out;
    int k = 0;
    while (out.size() < lines) {
        const int step = k++;
        if (step % 40 == 39) {
            out << QStringLiteral("[code]") << QStringLiteral("for (int i = 0; i < n; ++i)")
                << QStringLiteral("    total += [b]valeur[/b][i];") << QStringLiteral("[/code]");
        } else if (step % 30 == 29) {
            out << QStringLiteral("[quote]Paul a écrit : c'était dur mais")
                << QStringLiteral("ça valait le coup ![/quote]");
        } else if (step % 25 == 24) {
            out << QStringLiteral("[list]") << QStringLiteral("[*]gourde") << QStringLiteral("[*]casque")
                << QStringLiteral("[*]chambre à air") << QStringLiteral("[/list]");
        } else {
            out << prose.at(step % prose.size());
        }
    }
    out = out.mid(0, lines);
    return out.join(QLatin1Char('\n'));
}

struct Run
{
    double ms = 0;
    int turns = 0;
    qint64 waitMs = 0;
};

Run convertOnce(PreviewPage &page, int boardLines)
{
    bool numbered = false;
    HtmlConverter converter(page, {}, numbered);
    converter.setProgressMax(boardLines);
    Run run;
    QElapsedTimer timer;
    timer.start();
    while (!converter.atEnd()) {
        converter.convertLine();
        const int i = converter.line();
        run.waitMs += 20 + (QString::number(i).contains(QLatin1Char('0')) ? 70 : 0);
        ++run.turns;
        converter.nextLine();
    }
    converter.finish();
    run.ms = double(timer.nsecsElapsed()) / 1e6;
    return run;
}

Run best(const QString &board, bool literal, int repeats)
{
    const QStringList lines = Preview::boardLines(board);
    QStringList start = lines;
    PreviewHeader(start);
    Run result;
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        Run run;
        if (literal) {
            LiteralPreviewPage page(start);
            run = convertOnce(page, int(lines.size()));
        } else {
            IndexedPreviewPage page(start, HtmlConverter::pageFolds());
            run = convertOnce(page, int(lines.size()));
        }
        times.push_back(run.ms);
        result = run;
    }
    std::sort(times.begin(), times.end());
    result.ms = times[times.size() / 2];
    return result;
}

// The post's lines joined into one line of about `bytes` characters, as a
// pasted paragraph without breaks.
QString joinedPost(qsizetype chars)
{
    QString line;
    QString lines = post(400);
    lines.replace(QLatin1Char('\n'), QLatin1Char(' '));
    while (line.size() < chars)
        line += lines + QLatin1Char(' ');
    return line.left(chars);
}

Run convertLine(const QString &line, bool literal)
{
    const QStringList lines = Preview::boardLines(line);
    QStringList start = lines;
    PreviewHeader(start);
    if (literal) {
        LiteralPreviewPage page(start);
        bool numbered = false;
        HtmlConverter converter(page, {}, numbered);
        converter.setLiteralLine(std::make_unique<LiteralPreviewLine>());
        QElapsedTimer timer;
        timer.start();
        while (!converter.atEnd()) {
            converter.convertLine();
            converter.nextLine();
        }
        return Run{double(timer.nsecsElapsed()) / 1e6, 0, 0};
    }
    IndexedPreviewPage page(start, HtmlConverter::pageFolds());
    return convertOnce(page, int(lines.size()));
}

double wholePreviewMs(const QString &board)
{
    PreviewRequest request;
    request.boardText = board;
    request.dialect = 1;
    QElapsedTimer timer;
    timer.start();
    BBCodePreview(request);
    return double(timer.nsecsElapsed()) / 1e6;
}

// A post of about `chars` characters in `lines` lines of prose (no block
// tags, so the page has one line per board line), of even length.
QString longPost(qsizetype chars, int lines)
{
    const QString words = QStringLiteral("Bonjour à tous, voici mon retour sur la sortie de dimanche dernier. "
                                         "Le parcours faisait [b]42 km[/b] avec [i]beaucoup[/i] de dénivelé. "
                                         "Les photos sont ici : http://photos.exemple.fr/album/dimanche merci ! "
                                         "[color=#A0522D]Rendez-vous[/color] à 8 h devant la gare. "
                                         "Pour les détails voir [url=http://club.exemple.fr/sorties]la page[/url]. ");
    const qsizetype perLine = chars / lines;
    QString out;
    out.reserve(chars + lines);
    qsizetype at = 0;
    for (int i = 0; i < lines; ++i) {
        QString line;
        while (line.size() < perLine) {
            const qsizetype take = std::min(perLine - line.size(), words.size() - at);
            line += QStringView(words).sliced(at, take);
            at = (at + take) % words.size();
        }
        if (i > 0)
            out += QLatin1Char('\n');
        out += line;
    }
    return out;
}

// The waits a run over the page's lines makes, as the preview counts them.
qint64 waitsOf(const QString &board)
{
    QStringList start = Preview::boardLines(board);
    PreviewHeader(start);
    IndexedPreviewPage page(start, HtmlConverter::pageFolds());
    return convertOnce(page, int(start.size())).waitMs;
}

// The processor time the process has used, in milliseconds: on a busy
// machine a wait also ends late when no processor is free at once, which
// is no work of the program's.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// F9 in the program's main window, skinned as the program starts it, with the
// preview's waits; prints the whole time beside the waits, and the processor
// time of the run.
void f9Rows()
{
    TSkinManage::InstallHook();
    const ProgramWindows windows = makeProgramWindows(QString());
    TForm1 *form = windows.form.get();
    form->resize(1000, 700);
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        return;
    setPreviewWaitsEnabled(true);
    std::printf("\nF9 in the skinned main window, waits on (one run each)\n");
    std::printf("%-34s %12s %12s %12s %10s %12s\n", "post", "whole ms", "waits ms", "beyond ms", "beyond %", "busy ms");
    for (const auto &[chars, lines] :
         {std::pair{qsizetype(100 * 1024), 130}, std::pair{qsizetype(1024 * 1024), 1295}}) {
        const QString board = longPost(chars, lines);
        form->board()->setPlainText(board);
        form->board()->setModified(false);
        QCoreApplication::processEvents();
        const qint64 waits = waitsOf(board);
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = cpuMs();
        QTest::keyClick(form->board(), Qt::Key_F9);
        const double busy = cpuMs() - cpuBefore;
        const double whole = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%-34s %12.0f %12lld %12.0f %9.1f%% %12.0f\n",
                    qPrintable(QStringLiteral("%1 KB, %2 lines").arg(chars / 1024).arg(lines)), whole, waits,
                    whole - double(waits), 100.0 * (whole - double(waits)) / double(waits), busy);
        std::fflush(stdout);
    }
    setPreviewWaitsEnabled(false);
}

} // namespace

int main(int argc, char **argv)
{
    // The preview writes into the user data folder: a temporary one here.
    BenchHome home;
    QApplication app(argc, argv);
    SilentDesktop desktop(Desktop::IdOk);
    QDir().mkpath(Folders::userDataFolder());
    setPreviewWaitsEnabled(false);
    // "bench_converter line N": one line of N KB only, for a profiler.
    if (argc == 3 && qstrcmp(argv[1], "line") == 0) {
        const Run run = convertLine(joinedPost(QByteArray(argv[2]).toLongLong() * 1000), false);
        std::printf("%.1f ms\n", run.ms);
        return 0;
    }
    if (argc == 2 && qstrcmp(argv[1], "f9") == 0) {
        f9Rows();
        return 0;
    }
    std::printf("HTML preview converter (median of runs, waits not included)\n");
    std::printf("%-12s %8s %12s %14s %12s %14s\n", "post", "turns", "fast ms", "waits total ms", "fast/waits",
                "literal ms");
    for (int lines : {200, 2000}) {
        const QString board = post(lines);
        const Run fast = best(board, false, lines > 1000 ? 5 : 21);
        // The literal page is quadratic (minutes on 2000 lines): timed once, on the short post only.
        const Run literal = lines <= 200 ? best(board, true, 1) : Run{};
        std::printf("%-12s %8d %12.2f %14lld %11.4f%% ", qPrintable(QStringLiteral("%1 lines").arg(lines)), fast.turns,
                    fast.ms, fast.waitMs, 100.0 * fast.ms / double(fast.waitMs));
        if (literal.turns == 0)
            std::printf("%14s\n", "-");
        else
            std::printf("%14.1f  (%.0f times the fast page)\n", literal.ms, literal.ms / fast.ms);
        if (literal.turns != 0 && literal.turns != fast.turns)
            std::printf("  the two pages walked a different number of lines!\n");
    }
    std::printf("\nOne line without breaks (the post joined; median of 3)\n");
    std::printf("%-12s %12s %12s %14s\n", "line", "fast ms", "us per KB", "literal ms");
    for (qsizetype kb : {21, 42, 84, 168, 336, 672}) {
        const QString line = joinedPost(kb * 1000);
        std::vector<double> times;
        for (int r = 0; r < 3; ++r)
            times.push_back(convertLine(line, false).ms);
        std::sort(times.begin(), times.end());
        // The literal line and page rescan the whole line for every word: short lines only.
        const double literal = kb <= 21 ? convertLine(line, true).ms : -1;
        std::printf("%-12s %12.1f %12.1f ", qPrintable(QStringLiteral("%1 KB").arg(kb)), times[1],
                    1000.0 * times[1] / double(kb));
        if (literal < 0)
            std::printf("%14s\n", "-");
        else
            std::printf("%14.1f\n", literal);
    }

    std::printf("\nWhole preview with its waits switched off (files, progress window, memo)\n");
    for (int lines : {200, 2000}) {
        const QString board = post(lines);
        std::vector<double> times;
        for (int r = 0; r < 5; ++r)
            times.push_back(wholePreviewMs(board));
        std::sort(times.begin(), times.end());
        std::printf("%-12s %12.2f ms\n", qPrintable(QStringLiteral("%1 lines").arg(lines)), times[2]);
    }
    f9Rows();
    return 0;
}
