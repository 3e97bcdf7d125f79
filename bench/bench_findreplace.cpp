// Find and replace on a 10 MB board of the real main window: a search down
// and a search up whose only hit is at the far end of the text, for a word and
// for a short accented one, and a replace all of 100,000 occurrences, with
// the undo ring's step count before and after.
#include "bench/benchdesktop.h"
#include "controls/richedit.h"
#include "forms/formresources.h"
#include "markup/findreplace.h"
#include "markup/tcoffreimages.h"
#include "platform/folders.h"
#include "shell/tform1.h"
#include "shellkit/undoring.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdio>

namespace {

// About `bytes` characters of French prose, `hits` of them holding "chat".
QString board(qsizetype bytes, int hits)
{
    const QString plain =
        QStringLiteral("Le parcours faisait quarante-deux kilomètres avec du dénivelé, vraiment superbe.\n");
    const QString withHit = QStringLiteral("Le chat du club attendait à la gare, près des vélos.\n");
    QString out;
    out.reserve(bytes + 100);
    const qsizetype lines = bytes / plain.size();
    const qsizetype every = hits > 0 ? std::max<qsizetype>(1, lines / hits) : lines + 1;
    int placed = 0;
    for (qsizetype k = 0; out.size() < bytes; ++k) {
        if (placed < hits && k % every == 0) {
            out += withHit;
            ++placed;
        } else {
            out += plain;
        }
    }
    return out;
}

void select(TRichEdit *b, int start, int length)
{
    QTextCursor c(b->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    b->setTextCursor(c);
}

double ms(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    BenchHome home;
    QApplication app(argc, argv);
    SilentDesktop desktop(Desktop::IdNo);
    // The main window's pictures and lists, as the program registers them at start.
    initFormResources();
    TForm1 form;
    TRichEdit *b = form.board();

    // The only hit at the end for the search down, at the start for the search
    // up: a word, then a short one with an accent, in capitals at the ends.
    const QString plainBoard = board(10 * 1000 * 1000, 0);
    form.mmRechercherClick();
    auto *find = form.findChild<FindReplaceDialog *>(QStringLiteral("FindDialog1"));
    std::printf("Find and replace on a board of %.1f MB\n", double(plainBoard.size()) / 1e6);
    for (const QString &needle : {QStringLiteral("aiguille"), QStringLiteral("\u00E9t\u00E9")}) {
        const QString atEnds = needle.toUpper();
        const QString text = atEnds + QLatin1Char(' ') + plainBoard + atEnds;
        b->setPlainText(text);
        find->editFind->setText(needle);
        const qsizetype last = text.size() - atEnds.size();
        for (int round = 0; round < 2; ++round) {
            select(b, 1, 0);
            find->rbDown->setChecked(true);
            QElapsedTimer t;
            t.start();
            form.FindDialog1Find();
            const double down = ms(t);
            const bool downOk = b->selStart() == last;
            select(b, int(last), 0);
            find->rbUp->setChecked(true);
            t.restart();
            form.FindDialog1Find();
            const double up = ms(t);
            const bool upOk = b->selStart() == 0;
            const QString label =
                (round == 0 ? QStringLiteral("first search for ") : QStringLiteral("search again for ")) + needle;
            std::printf("%-34s down %8.1f ms%s   up %8.1f ms%s\n", label.toUtf8().constData(), down,
                        downOk ? "" : " (WRONG HIT)", up, upOk ? "" : " (WRONG HIT)");
        }
    }

    const QString many = board(10 * 1000 * 1000, 100000);
    b->setPlainText(many);
    form.RAZ_Undo_Redo();
    form.btnSearchClick();
    auto *replace = form.findChild<FindReplaceDialog *>(QStringLiteral("ReplaceDialog1"));
    replace->editFind->setText(QStringLiteral("chat"));
    replace->editReplace->setText(QStringLiteral("chien"));
    const int stepsBefore = undoRing().count();
    QElapsedTimer t;
    t.start();
    form.ReplaceDialog1ReplaceAll();
    const double all = ms(t);
    const QString after = b->document()->toRawText();
    std::printf("replace all of %d occurrences: %.1f ms, %lld left, undo steps %d -> %d\n",
                int(many.count(QStringLiteral("chat"))), all, qlonglong(after.count(QStringLiteral("chat"))),
                stepsBefore, undoRing().count());

    // The chest: 1 MB of links, the only hit at the far end.
    QDir().mkpath(Folders::userDataFolder());
    {
        QFile chest(TCoffreImages::defaultChestFile());
        chest.open(QIODevice::WriteOnly);
        QByteArray links;
        while (links.size() < 1000 * 1000)
            links += "Photos du club\nhttp://photos.exemple.fr/album/dimanche/vue.jpg\n";
        chest.write("aiguille\n" + links + "aiguille\n");
    }
    form.BtnCoffre_ImagesClick();
    TCoffreImages *chest = CoffreImages;
    chest->RechercheClick();
    FindReplaceDialog *chestFind = chest->findDialog();
    chestFind->editFind->setText(QStringLiteral("aiguille"));
    const QString list = chest->RichEditURL->document()->toRawText();
    for (int round = 0; round < 2; ++round) {
        QTextCursor c(chest->RichEditURL->document());
        c.setPosition(1);
        chest->RichEditURL->setTextCursor(c);
        chestFind->rbDown->setChecked(true);
        QElapsedTimer t;
        t.start();
        chest->FindDialog1Find();
        const double down = ms(t);
        const bool downOk = chest->RichEditURL->textCursor().selectionStart() == list.size() - 9;
        c.setPosition(int(list.size()) - 9);
        chest->RichEditURL->setTextCursor(c);
        chestFind->rbUp->setChecked(true);
        t.restart();
        chest->FindDialog1Find();
        const double up = ms(t);
        const bool upOk = chest->RichEditURL->textCursor().selectionStart() == 0;
        std::printf("%-34s down %8.1f ms%s   up %8.1f ms%s\n", "search in a 1 MB chest", down,
                    downOk ? "" : " (WRONG HIT)", up, upOk ? "" : " (WRONG HIT)");
    }
    chest->close();
    b->setModified(false);
    return 0;
}
