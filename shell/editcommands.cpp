// The main window's undo buttons, clipboard and selection commands, text
// transforms, insertions and key table.

#include "shell/tform1.h"

#include "controls/boardtext.h"
#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "markup/findreplace.h"
#include "markup/tcodemagique.h"
#include "markup/tcoffreimages.h"
#include "markup/thyperliensfaciles.h"
#include "platform/desktop.h"
#include "platform/escapekey.h"
#include "platform/profile.h"
#include "platform/windowstack.h"
#include "shell/updatecheck.h"
#include "shellkit/settingskeys.h"
#include "shellkit/texts.h"
#include "shellkit/texttransforms.h"
#include "shellkit/ttipofday.h"
#include "shellkit/undoring.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using Break = TextCodec::LiteralBreak;

// Where a transform puts the separators it is given: it keeps each one (a
// line or paragraph separator), in their order or in reverse.
enum class Separators { InOrder, Reversed };

std::vector<qsizetype> separatorsOf(const QString &text)
{
    std::vector<qsizetype> at;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QChar::LineSeparator || text.at(i) == QChar::ParagraphSeparator)
            at.push_back(i);
    return at;
}

// The separators of a file's own (kept, at board positions) that the text
// at start held, where the transformed text has them: each goes with the
// separator the transform put in its place.
std::vector<Break> movedBreaks(const QString &was, const QString &now, qsizetype start, const std::vector<Break> &kept,
                               Separators order)
{
    const std::vector<qsizetype> before = separatorsOf(was);
    const std::vector<qsizetype> after = separatorsOf(now);
    std::vector<Break> moved;
    if (before.size() != after.size())
        return moved;
    for (const Break &b : kept) {
        const auto it = std::lower_bound(before.begin(), before.end(), b.at - start);
        if (it == before.end() || *it != b.at - start)
            continue;
        const size_t k = size_t(it - before.begin());
        moved.push_back({start + after[order == Separators::InOrder ? k : after.size() - 1 - k], b.character});
    }
    std::sort(moved.begin(), moved.end(), [](const Break &a, const Break &b) { return a.at < b.at; });
    return moved;
}

// Puts f(selected text) in place of the board's selection. A rich board keeps
// the formatting of each run of the selection, as the transforms that map
// character for character allow; the caret ends after the new text.
void replaceSelection(TRichEdit *board, const std::function<QString(const QString &)> &f, bool keepRuns,
                      Separators order = Separators::InOrder)
{
    QTextCursor selection = board->textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    if (!keepRuns || board->plainTextMode()) {
        // The separators that are characters of the file (frame marks, line
        // and paragraph separators) stay so through the transform: the board
        // holds them as its own breaks, which the new text replaces.
        BoardText *copy = BoardText::of(board->document());
        const std::vector<Break> kept = copy->literalBreaksIn(start, end);
        const QString was = selection.selectedText();
        const QString text = f(was);
        if (kept.empty()) {
            selection.insertText(text);
        } else {
            // In place with the change, before the change handler's snapshot.
            const std::vector<Break> moved = movedBreaks(was, text, start, kept, order);
            copy->expectLiteralBreaks(start, start + text.size(), moved);
            selection.beginEditBlock();
            selection.insertText(text);
            selection.endEditBlock();
            copy->setLiteralBreaks(start, start + text.size(), moved);
        }
        board->setTextCursor(selection);
        return;
    }
    struct Run
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    QTextDocument *doc = board->document();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from < to)
                runs.push_back({from, to, fragment.charFormat()});
        }
    }
    QTextCursor c(doc);
    c.beginEditBlock();
    int growth = 0;
    // From the last run back, so that the positions of the others still hold.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        c.setPosition(it->from);
        c.setPosition(it->to, QTextCursor::KeepAnchor);
        const QString old = c.selectedText();
        const QString text = f(old);
        if (text != old) {
            c.insertText(text, it->format);
            growth += int(text.size() - old.size());
        }
    }
    c.endEditBlock();
    QTextCursor caret(doc);
    caret.setPosition(end + growth);
    board->setTextCursor(caret);
}

} // namespace

void TForm1::setUpEditCommands()
{
    // Escape closes the tool window in front: which one that is follows from
    // the order they came forward in. A held key closes only one.
    WindowStack::follow();
    EscapeKey::onePerPress();
    connect(&undoRing(), &MultipleUndo::oldestReached, this, [this] { btnUndo->setEnabled(false); });
    connect(&undoRing(), &MultipleUndo::redoExhausted, this, [this] { btnRedo->setEnabled(false); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
}

void TForm1::RAZ_Undo_Redo()
{
    UndoFree();
    UndoInit(UndoSlots);
    btnUndo->setEnabled(false);
    btnRedo->setEnabled(false);
}

void TForm1::btnUndoClick()
{
    UndoRedoStep(SuperTableau, true);
    btnRedo->setEnabled(true);
}

void TForm1::btnRedoClick()
{
    UndoRedoStep(SuperTableau, false);
    btnUndo->setEnabled(true);
}

void TForm1::mmPasteClick()
{
    btnUndo->setEnabled(true);
    SaveUndoSnapshot(SuperTableau);
    SuperTableau->paste();
}

void TForm1::mmCopyClick()
{
    SaveUndoSnapshot(SuperTableau);
    SuperTableau->copy();
}

void TForm1::mmCutClick()
{
    SaveUndoSnapshot(SuperTableau);
    SuperTableau->cut();
}

void TForm1::mmToutSelectionnerClick()
{
    SuperTableau->selectAll();
    m_transforms.selectAll = true;
}

void TForm1::Edition1Click()
{
    const bool text = !SuperTableau->document()->isEmpty();
    mmToutSelectionner->setEnabled(text);
    mmRemplacer->setEnabled(text);
}

void TForm1::PopupMenu1Popup()
{
    const bool text = !SuperTableau->document()->isEmpty();
    ppmToutSelectionner->setEnabled(text);
    ppmRechercher->setEnabled(text);
    ppmRemplacer->setEnabled(text);
}

void TForm1::AlertSelection()
{
    Desktop::messageBox(this, Texts::SelectionNotice, Texts::SelectionNoticeTitle, Desktop::Buttons::Ok,
                        Desktop::Icon::Information);
    SuperTableau->setFocus();
}

void TForm1::transformSelection(Transform kind)
{
    const bool isCase = kind == Transform::Upper || kind == Transform::Lower;
    const bool isCrypt = kind == Transform::Crypt || kind == Transform::Decrypt;
    if (kind == Transform::Crypt && !m_transforms.cryptWarned) {
        Desktop::messageBox(this, Texts::CryptWarning, Texts::CryptWarningTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        m_transforms.cryptWarned = true;
    } else if (kind == Transform::Decrypt && !m_transforms.decryptWarned) {
        Desktop::messageBox(this, Texts::DecryptWarning, Texts::DecryptWarningTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        m_transforms.decryptWarned = true;
    }
    if (isCase && SuperTableau->document()->isEmpty())
        return;

    if (SuperTableau->selLength() == 0) {
        AlertSelection();
        if (isCrypt)
            return;
    } else {
        SaveUndoSnapshot(SuperTableau);
        const int key = IniFile(settingsFileName())
                            .readInteger(SettingsKeys::Crypt, SettingsKeys::Key, SettingsKeys::DefaultCryptKey);
        // clang-format off
        switch (kind) {
        case Transform::Upper: replaceSelection(SuperTableau, TextTransforms::upperCase, true); break;
        case Transform::Lower: replaceSelection(SuperTableau, TextTransforms::lowerCase, true); break;
        case Transform::Reverse: replaceSelection(SuperTableau, TextTransforms::reversed, false, Separators::Reversed); break;
        case Transform::Crypt:
            replaceSelection(SuperTableau, [key](const QString &t) { return TextTransforms::encrypted(t, key); }, true);
            break;
        case Transform::Decrypt:
            replaceSelection(SuperTableau, [key](const QString &t) { return TextTransforms::decrypted(t, key); }, true);
            break;
        }
        // clang-format on
        if (m_transforms.selectAll) {
            QTextCursor start(SuperTableau->document());
            SuperTableau->setTextCursor(start);
            SuperTableau->ensureCursorVisible();
            SuperTableau->setFocus();
        }
    }
    if (kind != Transform::Reverse && LabelChemin->text() != Texts::NoFile) {
        mmRetablir->setEnabled(true);
        ppmRetablir->setEnabled(true);
    }
    m_transforms.selectAll = false;
}

void TForm1::mmMajusculesClick()
{
    transformSelection(Transform::Upper);
}

void TForm1::mmMinusculesClick()
{
    transformSelection(Transform::Lower);
}

void TForm1::mmReverseClick()
{
    transformSelection(Transform::Reverse);
}

void TForm1::mmCryptClick()
{
    transformSelection(Transform::Crypt);
}

void TForm1::mmDecryptClick()
{
    transformSelection(Transform::Decrypt);
}

void TForm1::Insererdateheure()
{
    SaveUndoSnapshot(SuperTableau);
    SuperTableau->insertPlainText(TextTransforms::dateHeure(QDateTime::currentDateTime()));
    SuperTableau->setFocus();
}

void TForm1::appendEmptyLines(int count)
{
    QTextCursor end(SuperTableau->document());
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    for (int i = 0; i < count; ++i)
        end.insertBlock();
    end.endEditBlock();
    SuperTableau->setTextCursor(end);
    SuperTableau->setFocus();
}

void TForm1::Sautde1ligne()
{
    appendEmptyLines(1);
}

void TForm1::Sautde2ligne()
{
    appendEmptyLines(2);
}

QWidget *TForm1::toolWindowInFront()
{
    // The windows that stay open over the board while it has the keyboard:
    // Escape pressed there is meant for the one the user sees in front.
    QList<QWidget *> windows{updateCheck().tipOfDay(), CodeMagique, CoffreImages, HyperliensFaciles};
    for (FindReplaceDialog *dialog : findChildren<FindReplaceDialog *>(Qt::FindDirectChildrenOnly))
        windows << dialog;
    return WindowStack::frontmost(windows);
}

bool TForm1::FormKeyDown(QKeyEvent *e)
{
    bool swallowed = false;
    switch (e->key()) {
    case Qt::Key_Escape:
        // One that refuses to close (the toolbar while a preview runs) keeps
        // the key: the user meant that window, not the program behind it.
        if (QWidget *front = toolWindowInFront())
            front->close();
        else
            close();
        swallowed = true;
        break;
    case Qt::Key_F1:
        // Swallowed: the window's own key handler would open the page again.
        FAQ();
        swallowed = true;
        break;
    case Qt::Key_F3:
        if (e->modifiers() == Qt::NoModifier) {
            // An empty search text finds nothing: the search leaves the board as it is.
            FindDialog1Find();
            swallowed = true;
        }
        break;
    case Qt::Key_F9:
        // Swallowed: the window's own key handler would run a second preview.
        startPreviewFromMainWindow();
        swallowed = true;
        break;
    default:
        break;
    }
    updateLockIndicators(e);
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Clear:
    case Qt::Key_Delete:
        SaveUndoSnapshot(SuperTableau);
        break;
    default:
        break;
    }
    return swallowed;
}

void TForm1::keyPressEvent(QKeyEvent *e)
{
    if (!FormKeyDown(e))
        QMainWindow::keyPressEvent(e);
}
