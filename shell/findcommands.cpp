// Find and replace on the board: the two modeless dialogs, F3, and the
// questions asked at the ends of the text.
#include "shell/tform1.h"

#include "controls/boardtext.h"
#include "controls/richedit.h"
#include "markup/findreplace.h"
#include "platform/desktop.h"
#include "shellkit/undoring.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString EndReachedReplacing = QStringLiteral(
    "Fin du texte atteinte à la recherche de l'occurrence  \"%1\" \r\n Désirez-vous poursuivre cette recherche en "
    "début de texte ?");
const QString QuestionTitle = QStringLiteral("Information");

void select(TRichEdit *board, qsizetype start, qsizetype length)
{
    QTextCursor c = board->textCursor();
    const int end = board->document()->characterCount() - 1;
    c.setPosition(int(std::min<qsizetype>(start, end)));
    c.setPosition(int(std::min<qsizetype>(start + length, end)), QTextCursor::KeepAnchor);
    board->setTextCursor(c);
}

} // namespace

FindReplaceDialog *TForm1::searchDialog(bool replace)
{
    FindReplaceDialog *&dialog = replace ? ReplaceDialog1 : FindDialog1;
    if (!dialog) {
        dialog =
            new FindReplaceDialog(replace ? FindReplaceDialog::Kind::Replace : FindReplaceDialog::Kind::Find, this);
        if (replace) {
            connect(dialog, &FindReplaceDialog::findNext, this, &TForm1::ReplaceDialog1Find);
            connect(dialog, &FindReplaceDialog::replaceOne, this, &TForm1::ReplaceDialog1Replace);
            connect(dialog, &FindReplaceDialog::replaceAll, this, &TForm1::ReplaceDialog1ReplaceAll);
        } else {
            connect(dialog, &FindReplaceDialog::findNext, this, &TForm1::FindDialog1Find);
        }
    }
    // Each time before it opens: x is the board's height, y the board's top.
    dialog->move(SuperTableau->height(), SuperTableau->mapToGlobal(QPoint(0, 0)).y());
    return dialog;
}

void TForm1::mmRechercherClick()
{
    FindReplaceDialog *dialog = searchDialog(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TForm1::btnSearchClick()
{
    FindReplaceDialog *dialog = searchDialog(true);
    const QString selected = SuperTableau->textCursor().selectedText();
    if (!selected.isEmpty())
        dialog->setFindText(selected);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TForm1::FindDialog1Find()
{
    if (!FindDialog1 || FindDialog1->findText().isEmpty())
        return;
    textSearch(FindDialog1->options());
}

void TForm1::ReplaceDialog1Find()
{
    if (!ReplaceDialog1 || ReplaceDialog1->findText().isEmpty())
        return;
    searchDialog(false)->setFindText(ReplaceDialog1->findText());
    textSearch(ReplaceDialog1->options());
}

void TForm1::textSearch(const TextSearch::Options &options)
{
    // The find dialog holds the text and the direction, whoever asks.
    const FindReplaceDialog *find = searchDialog(false);
    TextSearch::findNext(SuperTableau, find->findText(), find->down(), options, {QuestionTitle});
}

void TForm1::ReplaceDialog1Replace()
{
    if (!ReplaceDialog1 || ReplaceDialog1->findText().isEmpty())
        return;
    const QString what = ReplaceDialog1->findText();
    const TextSearch::Options options = ReplaceDialog1->options();
    QTextDocument *text = SuperTableau->document();
    const QTextCursor current = SuperTableau->textCursor();
    // The selected occurrence is the one replaced; otherwise the first one from
    // the character before the selection on.
    qsizetype at = -1;
    if (current.hasSelection() &&
        TextSearch::forward(text, what, current.selectionStart(), options) == current.selectionStart() &&
        current.selectionEnd() - current.selectionStart() == what.size())
        at = current.selectionStart();
    else
        at = TextSearch::forward(text, what, std::max(0, current.selectionStart() - 1), options);
    qsizetype from = current.selectionStart();
    if (at >= 0) {
        SaveUndoSnapshot(SuperTableau);
        QTextCursor edit(SuperTableau->document());
        edit.setPosition(int(at));
        edit.setPosition(int(at + what.size()), QTextCursor::KeepAnchor);
        // The replacement takes the format of the text it replaces.
        edit.insertText(ReplaceDialog1->replaceText());
        from = edit.position();
        select(SuperTableau, from, 0);
    }
    nextOccurrence(from);
}

void TForm1::nextOccurrence(qsizetype from)
{
    const QString what = ReplaceDialog1->findText();
    TextSearch::Options options = ReplaceDialog1->options();
    const bool wholeWord = options.wholeWord;
    options.wholeWord = false;
    const QStringView text = BoardText::of(SuperTableau->document())->view();
    const qsizetype hit = TextSearch::forward(text, what, from, options);
    if (hit >= 0 && wholeWord) {
        const bool before = hit > 0 && TextSearch::isWordCharacter(text.at(hit - 1));
        const qsizetype end = hit + what.size();
        const bool after = end < text.size() && TextSearch::isWordCharacter(text.at(end));
        if (before || after) {
            // Inside a longer word: the caret goes past it, and the next replace goes on from there.
            select(SuperTableau, end, 0);
            SuperTableau->setFocus();
            return;
        }
    }
    if (hit >= 0) {
        select(SuperTableau, hit, what.size());
        SuperTableau->setFocus();
        SuperTableau->ensureCursorVisible();
        return;
    }
    Desktop::beep(Desktop::Beep::Asterisk);
    if (Desktop::messageBox(this, EndReachedReplacing.arg(what), QuestionTitle, Desktop::Buttons::YesNo,
                            Desktop::Icon::Information) == Desktop::IdYes) {
        select(SuperTableau, 0, 0);
        ReplaceDialog1Find();
    } else {
        SuperTableau->setFocus();
    }
}

void TForm1::ReplaceDialog1ReplaceAll()
{
    if (!ReplaceDialog1 || ReplaceDialog1->findText().isEmpty())
        return;
    const QString what = ReplaceDialog1->findText();
    const QString replacement = ReplaceDialog1->replaceText();
    const QList<qsizetype> hits = TextSearch::all(SuperTableau->document(), what, ReplaceDialog1->options());
    if (hits.isEmpty()) {
        Desktop::beep(Desktop::Beep::Asterisk);
        return;
    }
    // One step of the undo ring for the whole replacement.
    SaveUndoSnapshot(SuperTableau);
    QTextCursor edit(SuperTableau->document());
    edit.beginEditBlock();
    // From the end, so the places still to replace do not move.
    for (qsizetype k = hits.size() - 1; k >= 0; --k) {
        edit.setPosition(int(hits.at(k)));
        edit.setPosition(int(hits.at(k) + what.size()), QTextCursor::KeepAnchor);
        edit.insertText(replacement);
    }
    edit.endEditBlock();
    select(SuperTableau, 0, 0);
    SuperTableau->setFocus();
}
