// Time per key press on the main window's board, with both writing assistants
// on and with both off, for boards of 10 KB, 1 MB and 10 MB (or the sizes in
// megabytes given as arguments: "bench_assistants 16 32 64"), the caret at the
// start and at the end. The assistants look at the caret's line and at the few
// characters before the caret, so their share must not grow with the board.

#include "bench/benchdesktop.h"
#include "controls/richedit.h"
#include "forms/formresources.h"
#include "platform/application.h"
#include "shell/tform1.h"
#include "shellkit/tortho.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

QString boardText(qsizetype size)
{
    const QString line = QStringLiteral("Le forum s'anime : chacun écrit, répond et cite ses voisins, puis relit. ");
    QString text;
    text.reserve(size + line.size());
    int n = 0;
    while (text.size() < size) {
        text += line;
        if (++n % 3 == 0)
            text += QLatin1Char('\n');
    }
    return text;
}

void setAssistants(bool on)
{
    Ortho->cbOrtho->setChecked(on);
    Ortho->cbGuillemets->setChecked(on);
    Ortho->cbPonctu->setChecked(on);
    Ortho->cbBeep->setChecked(on);
}

// Microseconds per key press for words typed at the caret.
double perKey(TForm1 &form, const QString &word, bool atEnd, int rounds)
{
    auto *board = form.findChild<TRichXP *>(QStringLiteral("SuperTableau"));
    QElapsedTimer timer;
    qint64 total = 0;
    int keys = 0;
    for (int r = 0; r < rounds; ++r) {
        QTextCursor c = board->textCursor();
        c.movePosition(atEnd ? QTextCursor::End : QTextCursor::Start);
        board->setTextCursor(c);
        timer.start();
        for (QChar ch : word)
            QTest::keyClick(board, ch.toLatin1());
        total += timer.nsecsElapsed();
        keys += int(word.size());
    }
    return double(total) / keys / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    BenchHome home;
    qputenv("XDG_DATA_DIRS", QDir::currentPath().toLocal8Bit() + "/build/share");
    Application app(argc, argv);
    initFormResources();
    SilentDesktop desktop(Desktop::IdYes);

    TForm1 form;
    TOrtho ortho(&form);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    // The lists the program ships, as a first start copies them.
    ortho.FormCreate();

    // Plain words, on which no rule acts: the assistants' cost of looking. Then
    // words that make them act (a replacement, a comma, a full stop, a capital).
    const QString plain = QStringLiteral("voila le texte ");
    const QString acting = QStringLiteral("acceuil voila, fin. ");
    std::printf("%-8s %-6s %10s %10s %7s %10s %10s %7s\n", "board", "caret", "plain off", "plain on", "on/off",
                "acting off", "acting on", "on/off");
    QList<qsizetype> sizes;
    for (int i = 1; i < argc; ++i)
        if (const int mb = QByteArray(argv[i]).toInt(); mb > 0)
            sizes << qsizetype(mb) * 1024 * 1024;
    if (sizes.isEmpty())
        sizes = {qsizetype(10 * 1024), qsizetype(1024 * 1024), qsizetype(10 * 1024 * 1024)};
    for (const qsizetype size : std::as_const(sizes)) {
        const QString text = boardText(size);
        const int rounds = size > 2 * 1024 * 1024 ? 4 : 20;
        for (const bool atEnd : {false, true}) {
            double figures[2][2] = {};
            for (int w = 0; w < 2; ++w) {
                for (const bool on : {false, true}) {
                    form.board()->setPlainText(text);
                    form.board()->setModified(true);
                    setAssistants(on);
                    perKey(form, w ? acting : plain, atEnd, 1); // lay the board out once
                    figures[w][on] = perKey(form, w ? acting : plain, atEnd, rounds);
                }
            }
            std::printf("%-8s %-6s %10.1f %10.1f %7.2f %10.1f %10.1f %7.2f\n",
                        size >= 1024 * 1024 ? qPrintable(QString::number(size / (1024 * 1024)) + " MB")
                                            : qPrintable(QString::number(size / 1024) + " KB"),
                        atEnd ? "end" : "start", figures[0][0], figures[0][1], figures[0][1] / figures[0][0],
                        figures[1][0], figures[1][1], figures[1][1] / figures[1][0]);
            std::fflush(stdout);
        }
    }
    form.board()->setModified(false);
    form.findChild<QPushButton *>(QStringLiteral("MagicBouton"))->hide();
    return 0;
}
