#include "shellkit/spellingassistant.h"

#include "shellkit/replacementgrid.h"
#include "shellkit/texttransforms.h"

#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString Suggested = QStringLiteral("Assistant orthographique : mot suggéré inséré sous curseur...");

QChar asciiLower(QChar c)
{
    return (c.unicode() >= u'A' && c.unicode() <= u'Z') ? QChar(c.unicode() + 32) : c;
}

bool equalsFoldingAscii(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

// The characters of the caret's paragraph before the caret, at most `count`:
// an entry holds no line break, so it can only match inside the paragraph.
QString textBeforeCaret(const QTextEdit *board, int count)
{
    const QTextDocument *doc = board->document();
    const int caret = board->textCursor().selectionStart();
    const int from = qMax(doc->findBlock(caret).position(), caret - count);
    // Read character by character: a cursor moved there would measure the
    // caret's line again, at each key.
    QString text(caret - from, Qt::Uninitialized);
    for (int i = from; i < caret; ++i)
        text[i - from] = doc->characterAt(i);
    return text;
}

} // namespace

SpellingAssistant::SpellingAssistant(QObject *parent) : QObject(parent)
{
}

QString SpellingAssistant::adaptCase(const QString &found, const QString &replacement)
{
    const QString head = found.left(3);
    bool noSmall = true;
    for (QChar c : head)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            noSmall = false;
    if (noSmall) {
        // Character by character, so that a letter without a one-letter capital (ß) stays.
        QString upper = replacement;
        for (QChar &c : upper)
            c = c.toUpper();
        return upper;
    }
    if (!found.isEmpty() && found.at(0) == found.at(0).toUpper() && !replacement.isEmpty()) {
        // The case command's own capitals: a word the user began with a
        // capital keeps it also when its first letter is accented (Ecole, École).
        return TextTransforms::upperCase(replacement.left(1)) + replacement.mid(1);
    }
    return replacement;
}

int SpellingAssistant::replaceAtCaret(QTextEdit *board, const ReplacementGrid &grid, const QColor &color, bool beep)
{
    if (m_busy)
        return 0;
    QScopedValueRollback<bool> guard(m_busy, true);
    int replaced = 0;
    // The text before the caret is read once, and again after each replacement.
    int longest = 0;
    for (int row = 1; row < grid.gridRowCount() && !grid.cell(0, row).isEmpty(); ++row)
        longest = qMax(longest, int(grid.cell(0, row).size()));
    QString before = textBeforeCaret(board, longest);
    for (int row = 1; row < grid.gridRowCount(); ++row) {
        const QString entry = grid.cell(0, row);
        if (entry.isEmpty())
            break;
        // A wrong form whose right form a damaged file did not give is never applied.
        if (!grid.isApplicable(row))
            continue;
        const int n = int(entry.size());
        if (before.size() < n || !equalsFoldingAscii(QStringView(before).right(n), entry))
            continue;
        const int caret = board->textCursor().selectionStart();
        QTextCursor c = board->textCursor();
        c.setPosition(caret);
        c.setPosition(caret - n, QTextCursor::KeepAnchor);
        QTextCharFormat format = c.charFormat();
        const QTextCharFormat plain = format;
        format.setForeground(color);
        c.mergeCharFormat(format);
        const QString found = c.selectedText();
        const QString replacement = adaptCase(found, grid.cell(1, row));
        emit statusMessage(Suggested);
        if (beep)
            emit beepRequested();
        c.insertText(replacement, format);
        board->setTextCursor(c);
        // What is typed next is no correction: it takes the text's format again.
        board->setCurrentCharFormat(plain);
        if (beep)
            emit beepRequested();
        ++replaced;
        before = textBeforeCaret(board, longest);
    }
    return replaced;
}
