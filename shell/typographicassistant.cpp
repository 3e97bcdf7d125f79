/*
 * Applies French typographic rules to each key typed on a QTextEdit board. keyPress reads the
 * laid-out line around the caret and runs a fixed sequence of rules that may change or drop the
 * key and edit the line; it returns the key still to be typed, or null when the key is dropped.
 * handleKeyEvent wraps it for key events, types the returned key itself and tells the caller
 * whether the event was consumed. Each press builds a fresh State holding a copy of the line and
 * the characters before the caret. Every edit goes through insertAtCaret, rewriteLine or
 * removeBeforeCaret, which keep that copy in step, and each rule reports itself through
 * statusMessage and, if asked, beepRequested.
 */
#include "shell/typographicassistant.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

// Status texts passed to say, one for each rule, emitted when that rule fires.
const char *const kFirstCapital =
    "Assistant typographique : le premier caractère d'un texte, se doit d'être en majuscule...";
const char *const kOpeningQuote =
    "Assistant typographique : remplacer un guillemet droit contre un guillemet ouvrant français...";
const char *const kClosingQuote =
    "Assistant typographique : remplacer un guillemet droit contre un guillemet fermant français...";
const char *const kSpaceAfterPunctuation = "Assistant typographique : espace ajouté à droite ponctuation...";
const char *const kCommaSpace = "Assistant typographique : espace ôté à gauche virgule...";
const char *const kFullStopSpace = "Assistant typographique : espace ôté à gauche point...";
const char *const kAfterFullStop = "Assistant typographique : espace ajouté à droite point...";
const char *const kAfterParenthesis = "Assistant typographique : espace ajouté à droite parenthèse fermante...";
const char *const kAfterComma = "Assistant typographique : espace ajouté à droite virgule...";
const char *const kCapitalAfterFullStop = "Assistant typographique : majuscule à droite d'un point...";
const char *const kExclamationLeft = "Assistant typographique : ajout espace à gauche d'un point d'exclamation...";
const char *const kExclamationRight = "Assistant typographique : ajout espace à droite d'un point d'exclamation...";
const char *const kQuestionLeft = "Assistant typographique : ajout espace à gauche d'un point d'interrogation...";
const char *const kQuestionRight = "Assistant typographique : ajout espace à droite d'un point d'interrogation...";
const char *const kBeforeBracket = "Assistant typographique : espace ajouté à gauche crochet ouvrant...";
const char *const kClosingBracket = "Assistant typographique : espace ôté à gauche crochet fermant...";
const char *const kSingleSpace = "Assistant typographique : un seul espace entre deux caractères...";
const char *const kEllipsisBracket =
    "Assistant typographique : après trois points ; espace ôté à gauche crochet fermant...";
const char *const kAfterOpeningParenthesis = "Assistant typographique : espace ôté à droite parenthèse ouvrant...";
const char *const kAfterOpeningBracket = "Assistant typographique : espace ôté à droite crochet ouvrant...";
const char *const kBeforeOpeningParenthesis =
    "Assistant typographique : espace ajouté à gauche parenthèse ouvrant...";
const char *const kClosingSign =
    "Assistant typographique : espace ôté à droite de ce caractère de ponctuation...";

// Null key: a rule sets s.key to it to drop the typed character, and handleKeyEvent then types
// nothing.
const QChar kNul(0);
const QChar kSpace(u' ');
const QChar kOpenGuillemet(0x00AB);
const QChar kCloseGuillemet(0x00BB);
const QChar kDegree(0x00B0);

// Only ASCII letters and digits count, so accented letters such as é fall outside the sets below
// and the rules that test them.
bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Keys that get a space inserted before them when they follow a full stop, a closing parenthesis
// or a comma (rules 6-8).
bool inS1(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'!' || c == u':' || c == u';' || c == u'?';
}

bool inS2(QChar c)
{
    return isAsciiLetterOrDigit(c);
}

// Punctuation that rule 3 surrounds with spaces.
bool inS3(QChar c)
{
    return c == u'!' || c == u'%' || c == u':' || c == u';' || c == u'?';
}

bool isLowerAscii(QChar c)
{
    return c.unicode() >= u'a' && c.unicode() <= u'z';
}

QChar upperAscii(QChar c)
{
    // Subtracting 32 maps an ASCII lowercase code to its capital, for example 'a' (97) to 'A'
    // (65); any other character, accented ones included, comes back unchanged.
    return isLowerAscii(c) ? QChar(c.unicode() - 32) : c;
}

bool isUpperAscii(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

} // namespace

// The line as the board lays it out (a wrapped line counts as a line of its
// own), located once per key press; rewrites replace the part of the board
// that the previous rewrite wrote.
struct TypographicAssistant::State
{
    QTextEdit *board = nullptr;
    Options options;
    // The key still to be typed; the rules rewrite it in turn, and kNul means it is dropped.
    QChar key;
    // The single characters one to four places before the caret at the time of the press, each
    // empty when the caret is closer to the line start; the rules' own edits do not update them.
    QString p1, p2, p3, p4;
    QString buffer;
    // Copy of the line that rewriteLine writes back whole over the span it stands for.
    int lineStart = 0;  // document position of the line's first character
    int lineLength = 0; // characters of the board the buffer stands for
    bool edited = false;
};

TypographicAssistant::TypographicAssistant(QObject *parent)
    : QObject(parent)
{
}

void TypographicAssistant::say(State &s, const char *message, bool beep)
{
    emit statusMessage(QString::fromUtf8(message));
    // The status message is always emitted; the beep needs both the rule's request and the beep
    // option.
    if (beep && s.options.beep)
        emit beepRequested();
}

int TypographicAssistant::caretColumn(const State &s) const
{
    const int pos = s.board->textCursor().selectionStart();
    // Read from the board's current cursor, so it reflects edits made by earlier rules; a caret
    // before lineStart counts as column 0.
    return qMax(0, pos - s.lineStart);
}

void TypographicAssistant::insertAtCaret(State &s, const QString &text)
{
    QTextCursor c = s.board->textCursor();
    // Offset in the buffer where the selection starts; the selected text is replaced by text both
    // on the board and in the buffer.
    const int from = c.selectionStart() - s.lineStart;
    const int replaced = c.selectionEnd() - c.selectionStart();
    c.insertText(text);
    s.board->setTextCursor(c);
    // Keep the buffer in step with the board's line.
    if (from >= 0 && from + replaced <= s.buffer.size()) {
        s.buffer.replace(from, replaced, text);
        s.lineLength += text.size() - replaced;
    }
    s.edited = true;
}

QChar TypographicAssistant::finish(State &s)
{
    // Recorded so handleKeyEvent can tell an untouched key from one whose line the rules edited.
    m_lastEdited = s.edited;
    return s.key;
}

bool TypographicAssistant::handleKeyEvent(QTextEdit *board, QKeyEvent *event, const Options &options)
{
    const QString text = event->text();
    // Only events that carry exactly one character are handled; any other event goes to the board
    // unchanged.
    if (text.size() != 1)
        return false;
    const QChar typed = text.at(0);
    // Control characters other than Enter, Backspace and Tab are shortcuts, not typing.
    if (typed.unicode() < 32 && typed != u'\r' && typed != u'\b' && typed != u'\t')
        return false;
    // Ctrl alone marks a shortcut, while Ctrl together with Alt still goes through the rules.
    if ((event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier))
        return false;
    const QChar key = keyPress(board, typed, options);
    if (!m_lastEdited && key == typed)
        return false; // the board types it as usual
    // Once the rules have edited the board, the key is typed here after their edits, and the event
    // counts as consumed even when the key was dropped.
    if (!key.isNull()) {
        QTextCursor c = board->textCursor();
        if (key == u'\r')
            c.insertBlock();
        else if (key == u'\b')
            c.deletePreviousChar();
        else
            c.insertText(QString(key));
        board->setTextCursor(c);
    }
    return true;
}

void TypographicAssistant::rewriteLine(State &s, int position, const QString &text)
{
    // position is one-based: caretColumn(s) + 1 inserts at the caret, and caretColumn(s) inserts
    // one place before it. For example, with "mot " and the caret at column 4, position 4 puts ","
    // at index 3, giving "mot, ".
    const int at = qBound(0, position - 1, int(s.buffer.size()));
    s.buffer.insert(at, text);
    QTextCursor c = s.board->textCursor();
    c.setPosition(s.lineStart);
    // Selects the whole span the buffer stood for, so the rewritten buffer replaces exactly that
    // stretch even after earlier rewrites changed its length.
    c.setPosition(s.lineStart + s.lineLength, QTextCursor::KeepAnchor);
    c.insertText(s.buffer);
    s.lineLength = s.buffer.size();
    // The cursor is left at the end of the inserted buffer, which is the end of the rewritten line
    // span.
    s.board->setTextCursor(c);
    s.edited = true;
}

void TypographicAssistant::removeBeforeCaret(State &s, int count)
{
    QTextCursor c = s.board->textCursor();
    c.clearSelection();
    const int pos = c.position();
    // Never removes characters before the start of the line.
    const int from = qMax(s.lineStart, pos - count);
    c.setPosition(from);
    c.setPosition(pos, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    s.board->setTextCursor(c);
    const int column = from - s.lineStart;
    if (column >= 0 && column <= s.buffer.size()) {
        s.buffer.remove(column, pos - from);
        s.lineLength -= pos - from;
    }
    s.edited = true;
}

QChar TypographicAssistant::keyPress(QTextEdit *board, QChar key, const Options &options)
{
    State s;
    s.board = board;
    s.options = options;
    s.key = key;

    QTextDocument *doc = board->document();
    const QTextCursor cursor = board->textCursor();
    // The start of any selection counts as the caret for every rule.
    const int caret = cursor.selectionStart();
    const QTextBlock block = doc->findBlock(caret);
    s.lineStart = block.position();
    QString lineText = block.text();
    // In a wrapped paragraph, only the laid-out line that holds the caret is used, so lineStart
    // and the buffer cover that line alone.
    if (QTextLayout *layout = block.layout(); layout && layout->lineCount() > 1) {
        const QTextLine line = layout->lineForTextPosition(caret - block.position());
        if (line.isValid()) {
            s.lineStart = block.position() + line.textStart();
            lineText = block.text().mid(line.textStart(), line.textLength());
        }
    }
    s.buffer = lineText;
    s.lineLength = lineText.size();

    const int column = caret - s.lineStart;
    // Returns the single character n places before the caret, or an empty string when the caret is
    // fewer than n places from the line start.
    auto before = [&](int n) { return column >= n ? lineText.mid(column - n, 1) : QString(); };
    s.p1 = before(1);
    s.p2 = before(2);
    s.p3 = before(3);
    s.p4 = before(4);
    const QString space(kSpace);
    const bool ponctu = options.ponctu;
    // Taken before any edit, so rules 1 and 2 judge the board as it was at the press.
    const bool boardEmpty = doc->isEmpty();

    // 1. First character of the text.
    if (ponctu && boardEmpty) {
        // On an empty board, the first key is capitalised when it is an ASCII lowercase letter.
        s.key = upperAscii(s.key);
        say(s, kFirstCapital, false);
    }

    // 2. Straight double quote.
    if (options.guillemets && s.key == u'"') {
        // The straight quote itself is never typed; a guillemet is inserted in its place.
        s.key = kNul;
        const int selStart = board->textCursor().selectionStart();
        if (boardEmpty) {
            insertAtCaret(s, QString(kOpenGuillemet) + space);
            say(s, kOpeningQuote, true);
        } else if (selStart > 0 && doc->characterAt(selStart - 1) == kSpace) {
            insertAtCaret(s, space + kOpenGuillemet + space);
            say(s, kOpeningQuote, true);
        } else if (caretColumn(s) == 0) {
            insertAtCaret(s, QString(kOpenGuillemet) + space);
            say(s, kOpeningQuote, true);
        } else {
            // Anything else before the caret closes a quotation, so " » " is inserted.
            insertAtCaret(s, space + kCloseGuillemet + space);
            say(s, kClosingQuote, true);
        }
        // Only the empty board ends the rules here; otherwise the dropped key
        // goes on through the rules that take any key.
        if (boardEmpty)
            return finish(s);
    }

    // With punctuation off, only rules 1 and 2 apply.
    if (!ponctu)
        return finish(s);

    // 3. Punctuation that takes a space on each side.
    if (inS3(s.key)) {
        // A return here ends all the remaining rules and the key is typed unchanged; the same
        // holds for each column-0 test below.
        if (caretColumn(s) == 0)
            return finish(s);
        // The four characters before the caret spell http, so the sign after them is left alone,
        // as in "http:".
        if (s.p4 == u"h" && s.p3 == u"t" && s.p2 == u"t" && s.p1 == u"p")
            return finish(s);
        if (s.p1 != space) {
            const QString k(s.key);
            s.key = kNul;
            // For example, typing "!" after "mot" with the caret at column 3 puts " ! " at index
            // 3, giving "mot ! ", and the key itself is dropped.
            rewriteLine(s, caretColumn(s) + 1, space + k + space);
            say(s, kSpaceAfterPunctuation, true);
        }
    }

    // 4. Comma after a space.
    if (s.key == u',') {
        if (caretColumn(s) == 0)
            return finish(s);
        // The comma goes before the space, so "mot " followed by "," becomes "mot, ".
        if (s.p1 == space) {
            s.key = kNul;
            rewriteLine(s, caretColumn(s), QStringLiteral(","));
            say(s, kCommaSpace, true);
        }
    }

    // 5. Full stop after a space.
    if (s.key == u'.' && s.p1 == space) {
        // At column 0 p1 is empty, so no column test is needed here; the full stop moves in front
        // of the space as the comma does.
        s.key = kNul;
        rewriteLine(s, caretColumn(s), QStringLiteral("."));
        say(s, kFullStopSpace, true);
    }

    // 6-8. A space after a full stop, a closing parenthesis or a comma.
    if (inS1(s.key) && s.p1 == u".") {
        // The space goes in at the caret and the key follows it. Since p1 is fixed at the press,
        // at most one of these three rules fires. For example, "fin." followed by "l" gets a space
        // here, rule 9 then capitalises the letter, and the result is "fin. L".
        insertAtCaret(s, space);
        say(s, kAfterFullStop, true);
    }
    if (inS1(s.key) && s.p1 == u")") {
        insertAtCaret(s, space);
        say(s, kAfterParenthesis, true);
    }
    if (inS1(s.key) && s.p1 == u",") {
        insertAtCaret(s, space);
        say(s, kAfterComma, true);
    }

    // 9. Capital after a full stop.
    if (s.p1 == u"." || s.p2 == u".") {
        // A space after a full stop ends the rules and is typed as is; testing p2 also catches the
        // letter that follows ". ".
        if (s.key == kSpace)
            return finish(s);
        if (!isUpperAscii(s.key)) {
            s.key = upperAscii(s.key);
            say(s, kCapitalAfterFullStop, true);
        }
    }

    // 10-11. Capital and space after an exclamation or question mark.
    const struct
    {
        const char *mark;
        const char *left;
        const char *right;
    } marks[] = {{"!", kExclamationLeft, kExclamationRight}, {"?", kQuestionLeft, kQuestionRight}};
    // The same tests as rule 9, for ! and then ?, plus a space inserted at the caret when none
    // precedes it.
    for (const auto &m : marks) {
        const QString mark = QString::fromLatin1(m.mark);
        if (s.p1 != mark && s.p2 != mark)
            continue;
        if (s.key == kSpace)
            return finish(s);
        if (!isUpperAscii(s.key)) {
            s.key = upperAscii(s.key);
            say(s, m.left, true);
        }
        if (s.p1 != space) {
            // For example, "Oui!" followed by "n" turns the key into "N" and puts a space in at
            // the caret, giving "Oui! N".
            rewriteLine(s, caretColumn(s) + 1, space);
            say(s, m.right, true);
        }
    }

    // 12. Opening bracket after a word.
    if (s.key == u'[') {
        if (caretColumn(s) == 0)
            return finish(s);
        if (s.p1 != space) {
            s.key = kNul;
            // " [" goes in at the caret in place of the key, so "voir" followed by "[" becomes
            // "voir [".
            rewriteLine(s, caretColumn(s) + 1, QStringLiteral(" ["));
            say(s, kBeforeBracket, true);
        }
    }

    // 13. Closing bracket after a space.
    if (s.key == u']') {
        if (caretColumn(s) == 0)
            return finish(s);
        if (s.p1 == space) {
            s.key = kNul;
            // As with the comma, the bracket is placed before the space.
            rewriteLine(s, caretColumn(s), QStringLiteral("]"));
            say(s, kClosingBracket, true);
        }
    }

    // 14. One space between two characters.
    if (inS2(s.key)) {
        if (caretColumn(s) == 0)
            return finish(s);
        // When two spaces precede a letter or digit, one is removed, and a third space seen in p3
        // removes another. For example, "a   " followed by "b" gives "a b".
        if (s.p1 == space && s.p2 == space) {
            removeBeforeCaret(s, 1);
            say(s, kSingleSpace, true);
            if (s.p3 == space) {
                removeBeforeCaret(s, 1);
                say(s, kSingleSpace, true);
            }
        }
    }

    // 15. Closing bracket after "[...".
    if (s.key == u']') {
        if (caretColumn(s) == 0)
            return finish(s);
        // Rule 13 has already handled a bracket after a space, so p1 is never a space here; "[..."
        // followed by "]" gives "[...] ".
        if (s.p1 == u"." && s.p2 == u"." && s.p3 == u"." && s.p4 == u"[") {
            s.key = kNul;
            rewriteLine(s, caretColumn(s) + 1, QStringLiteral("] "));
            say(s, kEllipsisBracket, true);
        }
    }

    // 16. No space after an opening parenthesis or bracket.
    if (inS2(s.key)) {
        if (caretColumn(s) == 0)
            return finish(s);
        // For example, "( " followed by "x" loses its space, giving "(x".
        if (s.p1 == space && s.p2 == u"(") {
            removeBeforeCaret(s, 1);
            say(s, kAfterOpeningParenthesis, true);
        } else if (s.p1 == space && s.p2 == u"[") {
            removeBeforeCaret(s, 1);
            say(s, kAfterOpeningBracket, true);
        }
    }

    // 17. Opening parenthesis after a word.
    if (s.key == u'(') {
        if (caretColumn(s) == 0)
            return finish(s);
        // Mirror of rule 12 for an opening parenthesis.
        if (s.p1 != space) {
            s.key = kNul;
            rewriteLine(s, caretColumn(s) + 1, QStringLiteral(" ("));
            say(s, kBeforeOpeningParenthesis, true);
        }
    }

    // 18. Closing parenthesis or degree sign after a space.
    if (s.key == u')' || s.key == kDegree) {
        if (caretColumn(s) == 0)
            return finish(s);
        // The sign moves before the space, so "20 " followed by "°" gives "20° ".
        if (s.p1 == space) {
            const QString k(s.key);
            s.key = kNul;
            rewriteLine(s, caretColumn(s), k);
            say(s, kClosingSign, true);
        }
    }
    // The key left after all the rules; handleKeyEvent types it unless it is null.
    return finish(s);
}
