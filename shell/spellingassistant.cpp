/*
 * Replaces a misspelt word that ends at the caret with its correction from a two-column grid, and
 * colours the replaced text. replaceAtCaret walks the grid from row 1 and stops at the first empty
 * entry. It compares each entry with the characters just before the caret, folding only A-Z case.
 * On a match it selects those characters, recolours them and types the case-adapted replacement
 * over them, with a status message and optional beeps. A busy flag makes any call that arrives
 * while one is running return 0.
 */
#include "shell/spellingassistant.h"

#include "shell/replacementgrid.h"

#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString kSuggested = QStringLiteral("Assistant orthographique : mot suggéré inséré sous curseur...");

QChar asciiLower(QChar c)
{
    return (c.unicode() >= u'A' && c.unicode() <= u'Z') ? QChar(c.unicode() + 32) : c;
}

QChar asciiUpper(QChar c)
{
    return (c.unicode() >= u'a' && c.unicode() <= u'z') ? QChar(c.unicode() - 32) : c;
}

// Compares the n characters of the document that end at `end` with the entry,
// folding only A-Z, without copying the board's text.
bool endsWithEntry(const QTextDocument *doc, int end, const QString &entry)
{
    const int n = int(entry.size());
    for (int i = 0; i < n; ++i)
        if (asciiLower(doc->characterAt(end - n + i)) != asciiLower(entry.at(i)))
            return false;
    return true;
}

} // namespace

SpellingAssistant::SpellingAssistant(QObject *parent)
    : QObject(parent)
{
}

QString SpellingAssistant::adaptCase(const QString &found, const QString &replacement)
{
    // If none of the first three found characters is a small a-z letter, the whole replacement is
    // upper-cased: "TEH" with "the" gives "THE". Otherwise a capital first character turns only
    // the replacement's first character into a capital, and only for a-z: "Teh" gives "The".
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
        QString r = replacement;
        r[0] = asciiUpper(r.at(0));
        return r;
    }
    return replacement;
}

int SpellingAssistant::replaceAtCaret(QTextEdit *board, const ReplacementGrid &grid, const QColor &color,
                                      bool beep)
{
    if (m_busy)
        return 0;
    QScopedValueRollback<bool> guard(m_busy, true);
    int replaced = 0;
    const QTextDocument *doc = board->document();
    for (int row = 1; row < grid.gridRowCount(); ++row) {
        const QString entry = grid.cell(0, row);
        if (entry.isEmpty())
            break;
        // The caret is read again for each row, because an earlier replacement leaves it at the
        // end of the inserted text.
        const int caret = board->textCursor().selectionStart();
        const int n = int(entry.size());
        if (caret < n || !endsWithEntry(doc, caret, entry))
            continue;
        QTextCursor c = board->textCursor();
        c.setPosition(caret);
        c.setPosition(caret - n, QTextCursor::KeepAnchor);
        QTextCharFormat format = c.charFormat();
        format.setForeground(color);
        c.mergeCharFormat(format);
        const QString found = c.selectedText();
        const QString replacement = adaptCase(found, grid.cell(1, row));
        emit statusMessage(kSuggested);
        if (beep)
            emit beepRequested();
        c.insertText(replacement, format);
        board->setTextCursor(c);
        if (beep)
            emit beepRequested();
        ++replaced;
    }
    return replaced;
}
