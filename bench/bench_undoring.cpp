// The undo ring on a 1 MB board, plain and rich: time per snapshot (taken at
// each Space, Enter, Backspace and Delete) beside the cost of one plain copy of
// the text, the time of an undo step, and the heap the ring holds after 70
// snapshots beside what 70 whole copies of the text would hold. The words are
// typed all over the board, so the deepest undo rewrites most of it. Last, the
// rich board's first snapshots when the ring takes its copy from the document
// kept at opening, as the main window has it do.

#include "shellkit/saveddocument.h"
#include "shellkit/undoring.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <malloc.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int Snapshots = 70;
constexpr qsizetype BoardChars = 1024 * 1024;

double heapMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

QString boardText()
{
    const QString line = QStringLiteral("Le forum s\u2019anime\u00a0: chacun écrit, répond et cite ses voisins. ");
    QString text;
    text.reserve(BoardChars);
    int n = 0;
    while (text.size() < BoardChars) {
        text += line;
        if (++n % 3 == 0)
            text += QLatin1Char('\n');
    }
    text.truncate(BoardChars);
    return text;
}

QString boardHtml()
{
    QString html;
    html.reserve(BoardChars * 2);
    int n = 0;
    qsizetype chars = 0;
    while (chars < BoardChars) {
        html += QStringLiteral("<p>Le forum <b>s\u2019anime</b>\u00a0: chacun <i>écrit</i>, "
                               "<span style=\"color:#a40bb5\">répond</span> et cite ses voisins %1.</p>")
                    .arg(++n);
        chars += 62;
    }
    return html;
}

// Types a word at a spot that moves through the board, as a writer would.
void typeWord(QTextEdit &edit, int i)
{
    QTextCursor c(edit.document());
    c.setPosition(int((qint64(i) * 7919 * 37) % (edit.document()->characterCount() - 1)));
    c.insertText(QStringLiteral("mot "));
    edit.setTextCursor(c);
}

void run(const char *mode, QTextEdit &edit)
{
    const qsizetype chars = edit.document()->characterCount() - 1;
    std::printf("\n%s board: %lld characters, %lld paragraphs\n", mode, static_cast<long long>(chars),
                static_cast<long long>(edit.document()->blockCount()));

    // One copy of the text: the least a snapshot can cost.
    QElapsedTimer t;
    qint64 copyNs = 0;
    for (int i = 0; i < Snapshots; ++i) {
        t.start();
        const QString copy = edit.document()->toRawText();
        copyNs += t.nsecsElapsed();
        Q_UNUSED(copy);
    }

    const double before = heapMiB();
    UndoInit(Snapshots);
    qint64 firstNs = 0;
    qint64 saveNs = 0;
    qint64 worstNs = 0;
    for (int i = 0; i < Snapshots; ++i) {
        typeWord(edit, i);
        t.start();
        SaveUndoSnapshot(&edit);
        const qint64 ns = t.nsecsElapsed();
        if (i == 0) {
            firstNs = ns;
            continue;
        }
        saveNs += ns;
        worstNs = std::max(worstNs, ns);
    }
    const double ring = heapMiB() - before;

    typeWord(edit, Snapshots);
    t.start();
    UndoRedoStep(&edit, true);
    const double firstUndoMs = t.nsecsElapsed() / 1e6;
    double deepestUndoMs = 0;
    for (int i = 2; i < Snapshots; ++i) {
        t.start();
        UndoRedoStep(&edit, true);
        deepestUndoMs = t.nsecsElapsed() / 1e6;
    }
    UndoFree();

    // What seventy whole copies of the text would hold.
    const double beforeCopies = heapMiB();
    std::vector<QString> copies;
    for (int i = 0; i < Snapshots; ++i) {
        typeWord(edit, i);
        copies.push_back(edit.document()->toRawText());
    }
    const double wholeCopies = heapMiB() - beforeCopies;
    copies.clear();

    const double copyMs = copyNs / 1e6 / Snapshots;
    const double saveMs = saveNs / 1e6 / (Snapshots - 1);
    std::printf("  one copy of the text        %8.3f ms\n", copyMs);
    std::printf("  first snapshot after a load %8.3f ms\n", firstNs / 1e6);
    std::printf("  later snapshots (mean)      %8.3f ms  (%.2f x one copy; slowest %.3f ms)\n", saveMs, saveMs / copyMs,
                worstNs / 1e6);
    std::printf("  undo, first step            %8.3f ms\n", firstUndoMs);
    std::printf("  undo, step to the oldest    %8.3f ms\n", deepestUndoMs);
    std::printf("  ring after %d snapshots     %8.1f MiB\n", Snapshots, ring);
    std::printf("  %d whole copies of the text %8.1f MiB  (ring = %.3f of it)\n", Snapshots, wholeCopies,
                ring / wholeCopies);
}

// A rich board opened or saved is kept (the copy "Rétablir" gives back): the
// ring then takes its copy of the board from there, on another thread. The
// first snapshots cost what changed; one taken before the copy is made
// waits for it, which the second row shows at its worst (taken at once).
void fromKeptCopy(QTextEdit &edit)
{
    SavedDocument kept;
    kept.keep(edit.document(), true);
    UndoInit(Snapshots);
    undoRing().followCopy(edit.document(), kept.copyInBackground(edit.document()));
    QElapsedTimer t;
    typeWord(edit, 0);
    t.start();
    SaveUndoSnapshot(&edit);
    const double firstMs = t.nsecsElapsed() / 1e6;
    QElapsedTimer copying;
    copying.start();
    qint64 laterNs = 0;
    for (int i = 1; i < 16; ++i) {
        typeWord(edit, i);
        t.start();
        SaveUndoSnapshot(&edit);
        laterNs += t.nsecsElapsed();
    }
    typeWord(edit, 16);
    t.start();
    SaveUndoSnapshot(&edit);
    const double waitingMs = t.nsecsElapsed() / 1e6;
    const double sinceFirstMs = copying.nsecsElapsed() / 1e6;
    UndoFree();
    std::printf("  first snapshot, copy kept    %8.3f ms  (the copy made on another thread)\n", firstMs);
    std::printf("  next 15 snapshots (mean)     %8.3f ms\n", laterNs / 1e6 / 15);
    std::printf("  snapshot waiting for copy    %8.3f ms  (taken %.1f ms after the first)\n", waitingMs,
                sinceFirstMs - waitingMs);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);

    QTextEdit plain;
    plain.setAcceptRichText(false);
    plain.setUndoRedoEnabled(false);
    plain.resize(900, 700);
    plain.setPlainText(boardText());
    plain.show();
    run("Plain-text", plain);

    QTextEdit rich;
    rich.setAcceptRichText(true);
    rich.setUndoRedoEnabled(false);
    rich.resize(900, 700);
    rich.setHtml(boardHtml());
    rich.show();
    run("Rich", rich);
    fromKeptCopy(rich);
    return 0;
}
