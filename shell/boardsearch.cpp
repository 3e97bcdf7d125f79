/*
 * Runs find and replace on the board. dialogFor makes each of the two dialogs once, connects its
 * signals, and places it again before every opening. Every search takes its text and direction
 * from the find dialog, so findFromReplace first copies the replace dialog's text into it. replace
 * edits one occurrence and hands over to nextOccurrence, which selects the next one or offers to
 * start again at the top. replaceAll edits every occurrence from last to first in one edit block.
 */
#include "shell/boardsearch.h"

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

// Both ends are clamped to characterCount() - 1, the last valid position. For "abc",
// characterCount() is 4, so select(board, 2, 5) selects positions 2 to 3.
void select(TRichEdit *board, qsizetype start, qsizetype length)
{
    QTextCursor c = board->textCursor();
    const int end = board->document()->characterCount() - 1;
    c.setPosition(int(std::min<qsizetype>(start, end)));
    c.setPosition(int(std::min<qsizetype>(start + length, end)), QTextCursor::KeepAnchor);
    board->setTextCursor(c);
}

} // namespace

BoardSearch::BoardSearch(TRichEdit *board, QWidget *window) : QObject(window), m_board(board), m_window(window)
{
}

FindReplaceDialog *BoardSearch::dialogFor(bool replace)
{
    // This is a reference to the member, so the new dialog is stored there and its signals are
    // connected only once.
    FindReplaceDialog *&dialog = replace ? ReplaceDialog1 : FindDialog1;
    if (!dialog) {
        dialog =
            new FindReplaceDialog(replace ? FindReplaceDialog::Kind::Replace : FindReplaceDialog::Kind::Find, m_window);
        if (replace) {
            connect(dialog, &FindReplaceDialog::findNext, this, &BoardSearch::findFromReplace);
            connect(dialog, &FindReplaceDialog::replaceOne, this, &BoardSearch::replace);
            connect(dialog, &FindReplaceDialog::replaceAll, this, &BoardSearch::replaceAll);
        } else {
            connect(dialog, &FindReplaceDialog::findNext, this, &BoardSearch::find);
        }
    }
    // Each time before it opens: x is the board's height, y the board's top.
    dialog->move(m_board->height(), m_board->mapToGlobal(QPoint(0, 0)).y());
    return dialog;
}

void BoardSearch::openFind()
{
    FindReplaceDialog *dialog = dialogFor(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void BoardSearch::openReplace()
{
    FindReplaceDialog *dialog = dialogFor(true);
    const QString selected = m_board->textCursor().selectedText();
    if (!selected.isEmpty())
        dialog->setFindText(selected);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void BoardSearch::find()
{
    if (!FindDialog1 || FindDialog1->findText().isEmpty())
        return;
    search(FindDialog1->options());
}

void BoardSearch::findFromReplace()
{
    if (!ReplaceDialog1 || ReplaceDialog1->findText().isEmpty())
        return;
    // This may create the find dialog without showing it, because search reads its text and
    // direction.
    dialogFor(false)->setFindText(ReplaceDialog1->findText());
    search(ReplaceDialog1->options());
}

void BoardSearch::search(const TextSearch::Options &options)
{
    // The find dialog holds the text and the direction, whoever asks.
    const FindReplaceDialog *find = dialogFor(false);
    TextSearch::findNext(m_board, find->findText(), find->down(), options, {QuestionTitle});
}

void BoardSearch::replace()
{
    if (!ReplaceDialog1 || ReplaceDialog1->findText().isEmpty())
        return;
    const QString what = ReplaceDialog1->findText();
    const TextSearch::Options options = ReplaceDialog1->options();
    QTextDocument *text = m_board->document();
    const QTextCursor current = m_board->textCursor();
    // The selected occurrence is the one replaced; otherwise the first one from
    // the character before the selection on.
    qsizetype at = -1;
    // The selection counts as the occurrence only if a search from its start finds it right there
    // and its length is that of the search text. Otherwise the search starts one character before
    // the selection, or at 0.
    if (current.hasSelection() &&
        TextSearch::forward(text, what, current.selectionStart(), options) == current.selectionStart() &&
        current.selectionEnd() - current.selectionStart() == what.size())
        at = current.selectionStart();
    else
        at = TextSearch::forward(text, what, std::max(0, current.selectionStart() - 1), options);
    // If nothing is replaced, the next occurrence is looked for from the selection's start.
    qsizetype from = current.selectionStart();
    if (at >= 0) {
        SaveUndoSnapshot(m_board);
        QTextCursor edit(m_board->document());
        edit.setPosition(int(at));
        edit.setPosition(int(at + what.size()), QTextCursor::KeepAnchor);
        // The replacement takes the format of the text it replaces.
        edit.insertText(ReplaceDialog1->replaceText());
        // The cursor ends after the inserted text, so the next search cannot find the replacement
        // itself. When "a" becomes "aa", the search goes on after both characters.
        from = edit.position();
        select(m_board, from, 0);
    }
    nextOccurrence(from);
}

void BoardSearch::nextOccurrence(qsizetype from)
{
    const QString what = ReplaceDialog1->findText();
    TextSearch::Options options = ReplaceDialog1->options();
    const bool wholeWord = options.wholeWord;
    // The whole-word test is done here instead: the search runs without it, then the characters on
    // each side are checked. With "cat" in "concat x", the hit at 3 has 'n' before it, so the
    // caret moves to 6.
    options.wholeWord = false;
    const QStringView text = BoardText::of(m_board->document())->view();
    const qsizetype hit = TextSearch::forward(text, what, from, options);
    if (hit >= 0 && wholeWord) {
        const bool before = hit > 0 && TextSearch::isWordCharacter(text.at(hit - 1));
        const qsizetype end = hit + what.size();
        const bool after = end < text.size() && TextSearch::isWordCharacter(text.at(end));
        if (before || after) {
            // Inside a longer word: the caret goes past it, and the next replace goes on from there.
            select(m_board, end, 0);
            m_board->setFocus();
            return;
        }
    }
    if (hit >= 0) {
        select(m_board, hit, what.size());
        m_board->setFocus();
        m_board->ensureCursorVisible();
        return;
    }
    // With no occurrence left, Yes puts the caret at 0 and runs findFromReplace, which searches in
    // the find dialog's direction.
    Desktop::beep(Desktop::Beep::Asterisk);
    if (Desktop::messageBox(m_window, EndReachedReplacing.arg(what), QuestionTitle, Desktop::Buttons::YesNo,
                            Desktop::Icon::Information) == Desktop::IdYes) {
        select(m_board, 0, 0);
        findFromReplace();
    } else {
        m_board->setFocus();
    }
}

void BoardSearch::replaceAll()
{
    if (!ReplaceDialog1 || ReplaceDialog1->findText().isEmpty())
        return;
    const QString what = ReplaceDialog1->findText();
    const QString replacement = ReplaceDialog1->replaceText();
    const QList<qsizetype> hits = TextSearch::all(m_board->document(), what, ReplaceDialog1->options());
    if (hits.isEmpty()) {
        Desktop::beep(Desktop::Beep::Asterisk);
        return;
    }
    // One step of the undo ring for the whole replacement.
    SaveUndoSnapshot(m_board);
    QTextCursor edit(m_board->document());
    // The edit block makes all the replacements one step in the document's own undo.
    edit.beginEditBlock();
    // From the end, so the places still to replace do not move.
    for (qsizetype k = hits.size() - 1; k >= 0; --k) {
        edit.setPosition(int(hits.at(k)));
        edit.setPosition(int(hits.at(k) + what.size()), QTextCursor::KeepAnchor);
        edit.insertText(replacement);
    }
    edit.endEditBlock();
    select(m_board, 0, 0);
    m_board->setFocus();
}
