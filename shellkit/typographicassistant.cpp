/*
 * Applies French typographic corrections to each key typed on a QTextEdit board. handleKeyEvent
 * lets shortcuts and multi-character input through untouched. It then calls keyPress, which builds
 * a State holding the visual line around the caret and the four characters before it. keyPress
 * runs an ordered table of rules, each switched on by one option. A rule may change or drop the
 * key, insert at the caret, remove characters before it or rewrite the line. Every such edit keeps
 * State::buffer in step with the board and sets edited. A rule returns Stop to end the chain, or
 * Go to hand the key, possibly changed, to the next.
 */
#include "shellkit/typographicassistant.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

const char *const FirstCapital =
    "Assistant typographique : le premier caractère d'un texte, se doit d'être en majuscule...";
const char *const OpeningQuote =
    "Assistant typographique : remplacer un guillemet droit contre un guillemet ouvrant français...";
const char *const ClosingQuote =
    "Assistant typographique : remplacer un guillemet droit contre un guillemet fermant français...";
const char *const SpaceAfterPunctuation = "Assistant typographique : espace ajouté à droite ponctuation...";
const char *const CommaSpace = "Assistant typographique : espace ôté à gauche virgule...";
const char *const FullStopSpace = "Assistant typographique : espace ôté à gauche point...";
const char *const AfterFullStop = "Assistant typographique : espace ajouté à droite point...";
const char *const AfterParenthesis = "Assistant typographique : espace ajouté à droite parenthèse fermante...";
const char *const AfterComma = "Assistant typographique : espace ajouté à droite virgule...";
const char *const CapitalAfterFullStop = "Assistant typographique : majuscule à droite d'un point...";
const char *const ExclamationLeft = "Assistant typographique : ajout espace à gauche d'un point d'exclamation...";
const char *const ExclamationRight = "Assistant typographique : ajout espace à droite d'un point d'exclamation...";
const char *const QuestionLeft = "Assistant typographique : ajout espace à gauche d'un point d'interrogation...";
const char *const QuestionRight = "Assistant typographique : ajout espace à droite d'un point d'interrogation...";
const char *const BeforeBracket = "Assistant typographique : espace ajouté à gauche crochet ouvrant...";
const char *const ClosingBracket = "Assistant typographique : espace ôté à gauche crochet fermant...";
const char *const SingleSpace = "Assistant typographique : un seul espace entre deux caractères...";
const char *const EllipsisBracket =
    "Assistant typographique : après trois points ; espace ôté à gauche crochet fermant...";
const char *const AfterOpeningParenthesis = "Assistant typographique : espace ôté à droite parenthèse ouvrant...";
const char *const AfterOpeningBracket = "Assistant typographique : espace ôté à droite crochet ouvrant...";
const char *const BeforeOpeningParenthesis = "Assistant typographique : espace ajouté à gauche parenthèse ouvrant...";
const char *const ClosingSign = "Assistant typographique : espace ôté à droite de ce caractère de ponctuation...";

// A NUL key means the key is dropped, so handleKeyEvent inserts nothing of its own after the
// rules' edits.
const QChar Nul(0);
const QChar Space(u' ');
const QChar OpenGuillemet(0x00AB);
const QChar CloseGuillemet(0x00BB);
const QChar Degree(0x00B0);

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// The keys that make spaceAfterSign add a space after a full stop, closing parenthesis or comma.
bool inS1(QChar c)
{
    return isAsciiLetterOrDigit(c) || c == u'!' || c == u':' || c == u';' || c == u'?';
}

bool inS2(QChar c)
{
    return isAsciiLetterOrDigit(c);
}

// The marks that spacedPunctuation surrounds with spaces.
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
    // 32 is the distance between ASCII small and capital letters, so 'q' becomes 'Q'. Anything
    // outside a-z is returned as it is.
    return isLowerAscii(c) ? QChar(c.unicode() - 32) : c;
}

bool isUpperAscii(QChar c)
{
    return c.unicode() >= u'A' && c.unicode() <= u'Z';
}

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// A key that the rules leave as typed, given the paragraph's text before the
// caret: the digits after a comma or full stop that follows a digit ("3,5",
// "1.234"), and
// every character of a web address, from its "http://", "https://", "ftp://"
// or "www." to the next blank, the scheme's own punctuation included.
bool typedAsWritten(const QString &before, QChar key)
{
    const qsizetype n = before.size();
    // For a digit key, skips back over the digits already typed and looks for digit, separator,
    // digits. With "3,5" before the key, the run "5" is skipped, leaving ',' and then '3' before
    // it, so the key is kept.
    if (isAsciiDigit(key)) {
        qsizetype digits = n;
        while (digits > 0 && isAsciiDigit(before.at(digits - 1)))
            --digits;
        if (digits >= 2 && (before.at(digits - 1) == u',' || before.at(digits - 1) == u'.') &&
            isAsciiDigit(before.at(digits - 2)))
            return true;
    }
    // A blank is never part of an address, so a blank key always goes on through the rules.
    if (key.isSpace())
        return false;
    qsizetype start = n;
    while (start > 0 && !before.at(start - 1).isSpace())
        --start;
    const QString word = (before.mid(start) + key).toLower();
    for (const QLatin1String mark :
         {QLatin1String("http://"), QLatin1String("https://"), QLatin1String("ftp://"), QLatin1String("www.")}) {
        if (word.contains(mark))
            return true;
        for (qsizetype length = 1; length < mark.size(); ++length) {
            const QChar last = QChar(mark.at(length - 1));
            if ((last == u':' || last == u'/' || last == u'.') && word.endsWith(mark.left(length)))
                return true;
        }
    }
    return false;
}

} // namespace

// The line as the board lays it out (a wrapped line counts as a line of its
// own), located once per key press; rewrites replace the part of the board
// that the previous rewrite wrote.
struct TypographicAssistant::State
{
    QTextEdit *board = nullptr;
    Options options;
    QChar key;
    // The characters one to four places before the caret on its line, or empty where the line is
    // shorter.
    QString p1, p2, p3, p4;
    // The line's text as the rules have rewritten it so far; rewriteLine writes its differences
    // back to the board.
    QString buffer;
    int lineStart = 0;       // document position of the line's first character
    int lineLength = 0;      // characters of the board the buffer stands for
    bool boardEmpty = false; // before this key
    QTextCharFormat typing;  // the format of what is typed at the caret
    // Set by every edit helper. It tells handleKeyEvent the board changed even when the key itself
    // came through unchanged.
    bool edited = false;
};

TypographicAssistant::TypographicAssistant(QObject *parent) : QObject(parent)
{
}

void TypographicAssistant::say(State &s, const char *message, bool beep)
{
    // Every message is sent, but the beep only when the rule asks for one and the beep option is
    // on.
    emit statusMessage(QString::fromUtf8(message));
    if (beep && s.options.beep)
        emit beepRequested();
}

int TypographicAssistant::caretColumn(const State &s) const
{
    const int pos = s.board->textCursor().selectionStart();
    // Measured from the live cursor, so it follows each edit an earlier rule made, and is clamped
    // at 0.
    return qMax(0, pos - s.lineStart);
}

void TypographicAssistant::insertAtCaret(State &s, const QString &text)
{
    QTextCursor c = s.board->textCursor();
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
    // Kept for handleKeyEvent, which reads it once keyPress has returned.
    m_lastEdited = s.edited;
    return s.key;
}

bool TypographicAssistant::handleKeyEvent(QTextEdit *board, QKeyEvent *event, const Options &options)
{
    const QString text = event->text();
    // Keys that give no text, or more than one character, are left to the board.
    if (text.size() != 1)
        return false;
    const QChar typed = text.at(0);
    // Control characters other than Enter, Backspace and Tab are shortcuts, not typing.
    if (typed.unicode() < 32 && typed != u'\r' && typed != u'\b' && typed != u'\t')
        return false;
    // Control without Alt is a shortcut. Control with Alt is how AltGr arrives on some keyboards,
    // so it still counts as typing.
    if ((event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier))
        return false;
    const QChar key = keyPress(board, typed, options);
    // When no rule touched the board and the key came out as typed, returning false lets the board
    // insert it itself.
    if (!m_lastEdited && key == typed)
        return false; // the board types it as usual
    // Otherwise the event is consumed, and a key that was not dropped is inserted by hand after
    // the rules' edits: Enter as a new block, Backspace as a deletion.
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
    // position counts from 1, so position - 1 is the buffer index, clamped into the buffer. With
    // "word " and the caret at column 5, position 5 inserts at index 4, giving "word. ".
    const int at = qBound(0, position - 1, int(s.buffer.size()));
    s.buffer.insert(at, text);
    QTextCursor c = s.board->textCursor();
    c.setPosition(s.lineStart);
    c.setPosition(s.lineStart + s.lineLength, QTextCursor::KeepAnchor);
    // Only the characters that differ are written, in the format being typed:
    // the rest of the line keeps its own, a corrected word its colour.
    const QString old = c.selectedText();
    // Finds the common prefix and suffix of the board's line and the buffer. For "word " becoming
    // "word. ", head is 4 and tail is 1, so only "." is inserted.
    const qsizetype shorter = qMin(old.size(), s.buffer.size());
    qsizetype head = 0;
    while (head < shorter && old.at(head) == s.buffer.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old.at(old.size() - 1 - tail) == s.buffer.at(s.buffer.size() - 1 - tail))
        ++tail;
    c.setPosition(s.lineStart + int(head));
    c.setPosition(s.lineStart + int(old.size() - tail), QTextCursor::KeepAnchor);
    c.insertText(s.buffer.mid(head, s.buffer.size() - head - tail), s.typing);
    s.lineLength = s.buffer.size();
    // The caret goes to the end of the rewritten line, whatever its column was before.
    c.setPosition(s.lineStart + s.lineLength);
    s.board->setTextCursor(c);
    s.edited = true;
}

void TypographicAssistant::removeBeforeCaret(State &s, int count)
{
    QTextCursor c = s.board->textCursor();
    c.clearSelection();
    const int pos = c.position();
    // Never removes past the start of the line, so count is cut short at column 0.
    const int from = qMax(s.lineStart, pos - count);
    c.setPosition(from);
    c.setPosition(pos, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    s.board->setTextCursor(c);
    const int column = from - s.lineStart;
    // The buffer shrinks by the number actually removed, pos - from, which may be less than count.
    if (column >= 0 && column <= s.buffer.size()) {
        s.buffer.remove(column, pos - from);
        s.lineLength -= pos - from;
    }
    s.edited = true;
}

QChar TypographicAssistant::keyPress(QTextEdit *board, QChar key, const Options &options)
{
    // A fresh State for each key; only m_lastEdited outlives the call.
    State s;
    s.board = board;
    s.options = options;
    s.key = key;
    s.typing = board->currentCharFormat();

    QTextDocument *doc = board->document();
    const QTextCursor cursor = board->textCursor();
    const int caret = cursor.selectionStart();
    const QTextBlock block = doc->findBlock(caret);
    s.lineStart = block.position();
    QString lineText = block.text();
    // In a wrapped block, the line is the visual line holding the caret, so lineStart and the
    // p1..p4 look-back stop at the wrap.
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
    // The single character n places before the caret, or an empty string when the caret is nearer
    // the line start than that.
    auto before = [&](int n) { return column >= n ? lineText.mid(column - n, 1) : QString(); };
    s.p1 = before(1);
    s.p2 = before(2);
    s.p3 = before(3);
    s.p4 = before(4);
    // Taken before any rule edits the board, so firstCapital and straightQuote judge the board as
    // it was before this key.
    s.boardEmpty = doc->isEmpty();

    // The address and decimal test reads the whole block before the caret, not just the visual
    // line, so an address that wraps still counts. The test is skipped on an empty board.
    if (!s.boardEmpty && typedAsWritten(block.text().left(caret - block.position()), key))
        return finish(s);

    // The rules in the order they apply, each under the option that switches it.
    struct Rule
    {
        // A member pointer into Options picks the switch, so ponctu governs every rule but the
        // quote one.
        bool Options::*option;
        Next (TypographicAssistant::*apply)(State &);
    };
    // Order matters. Each rule sees the key as earlier rules left it, and a Stop skips all later
    // ones; firstCapital runs first so the board's opening key is raised before any other rule
    // looks at it.
    static constexpr Rule rules[] = {
        {&Options::ponctu, &TypographicAssistant::firstCapital},
        {&Options::guillemets, &TypographicAssistant::straightQuote},
        {&Options::ponctu, &TypographicAssistant::spacedPunctuation},
        {&Options::ponctu, &TypographicAssistant::commaAfterSpace},
        {&Options::ponctu, &TypographicAssistant::fullStopAfterSpace},
        {&Options::ponctu, &TypographicAssistant::spaceAfterSign},
        {&Options::ponctu, &TypographicAssistant::capitalAfterFullStop},
        {&Options::ponctu, &TypographicAssistant::afterExclamationOrQuestion},
        {&Options::ponctu, &TypographicAssistant::openingBracketAfterWord},
        {&Options::ponctu, &TypographicAssistant::closingBracketAfterSpace},
        {&Options::ponctu, &TypographicAssistant::singleSpace},
        {&Options::ponctu, &TypographicAssistant::closingBracketAfterEllipsis},
        {&Options::ponctu, &TypographicAssistant::noSpaceAfterOpening},
        {&Options::ponctu, &TypographicAssistant::openingParenthesisAfterWord},
        {&Options::ponctu, &TypographicAssistant::closingSignAfterSpace},
    };
    // A rule whose option is off is skipped, which is not the same as a Stop.
    for (const Rule &rule : rules)
        if (options.*rule.option && (this->*rule.apply)(s) == Next::Stop)
            break;
    return finish(s);
}

// First character of the text.
TypographicAssistant::Next TypographicAssistant::firstCapital(State &s)
{
    // Only the first key on an empty board is raised, and the message is given without a beep;
    // letters outside a-z stay as typed.
    if (s.boardEmpty) {
        s.key = upperAscii(s.key);
        say(s, FirstCapital, false);
    }
    return Next::Go;
}

// Straight double quote.
TypographicAssistant::Next TypographicAssistant::straightQuote(State &s)
{
    if (s.key != u'"')
        return Next::Go;
    // The straight quote itself is never typed; the guillemet and its spaces go in instead.
    s.key = Nul;
    const QString space(Space);
    const int selStart = s.board->textCursor().selectionStart();
    if (s.boardEmpty) {
        insertAtCaret(s, QString(OpenGuillemet) + space);
        say(s, OpeningQuote, true);
    } else if (selStart > 0 && s.board->document()->characterAt(selStart - 1) == Space) {
        insertAtCaret(s, space + OpenGuillemet + space);
        say(s, OpeningQuote, true);
    } else if (caretColumn(s) == 0) {
        insertAtCaret(s, QString(OpenGuillemet) + space);
        say(s, OpeningQuote, true);
    } else {
        insertAtCaret(s, space + CloseGuillemet + space);
        say(s, ClosingQuote, true);
    }
    // Only the empty board ends the rules here; otherwise the dropped key
    // goes on through the rules that take any key.
    return s.boardEmpty ? Next::Stop : Next::Go;
}

// Punctuation that takes a space on each side.
TypographicAssistant::Next TypographicAssistant::spacedPunctuation(State &s)
{
    if (!inS3(s.key))
        return Next::Go;
    // At column 0 the mark is typed as it is and all later rules are skipped.
    if (caretColumn(s) == 0)
        return Next::Stop;
    // Right after "http" the colon is typed as it is and the chain ends.
    if (s.p4 == u"h" && s.p3 == u"t" && s.p2 == u"t" && s.p1 == u"p")
        return Next::Stop;
    if (s.p1 != QString(Space)) {
        const QString k(s.key);
        s.key = Nul;
        // column + 1 inserts at the caret, so "oui" followed by '!' becomes "oui ! ". With a space
        // already before the caret, the key passes through unchanged.
        rewriteLine(s, caretColumn(s) + 1, Space + k + Space);
        say(s, SpaceAfterPunctuation, true);
    }
    return Next::Go;
}

// Comma after a space.
TypographicAssistant::Next TypographicAssistant::commaAfterSpace(State &s)
{
    if (s.key != u',')
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    if (s.p1 == QString(Space)) {
        s.key = Nul;
        // Position column puts the comma before the space already typed, so "oui " becomes "oui,
        // ".
        rewriteLine(s, caretColumn(s), QStringLiteral(","));
        say(s, CommaSpace, true);
    }
    return Next::Go;
}

// Full stop after a space.
TypographicAssistant::Next TypographicAssistant::fullStopAfterSpace(State &s)
{
    if (s.key == u'.' && s.p1 == QString(Space)) {
        s.key = Nul;
        // As with the comma, "fin " followed by '.' becomes "fin. ".
        rewriteLine(s, caretColumn(s), QStringLiteral("."));
        say(s, FullStopSpace, true);
    }
    return Next::Go;
}

// A space after a full stop, a closing parenthesis or a comma.
TypographicAssistant::Next TypographicAssistant::spaceAfterSign(State &s)
{
    const struct
    {
        const char *sign;
        const char *message;
    } signs[] = {{".", AfterFullStop}, {")", AfterParenthesis}, {",", AfterComma}};
    for (const auto &sign : signs) {
        // The key is kept and a space goes in before it, so typing 't' after "oui," gives "oui,
        // t". p1 can match at most one sign.
        if (inS1(s.key) && s.p1 == QLatin1String(sign.sign)) {
            insertAtCaret(s, QString(Space));
            say(s, sign.message, true);
        }
    }
    return Next::Go;
}

// Capital after a full stop.
TypographicAssistant::Next TypographicAssistant::capitalAfterFullStop(State &s)
{
    // Looks one and two characters back, so the first letter after ". " is raised. A space typed
    // here ends the chain and goes in as typed.
    if (s.p1 == u"." || s.p2 == u".") {
        if (s.key == Space)
            return Next::Stop;
        if (!isUpperAscii(s.key)) {
            s.key = upperAscii(s.key);
            say(s, CapitalAfterFullStop, true);
        }
    }
    return Next::Go;
}

// Capital and space after an exclamation or question mark.
TypographicAssistant::Next TypographicAssistant::afterExclamationOrQuestion(State &s)
{
    const struct
    {
        const char *mark;
        const char *left;
        const char *right;
    } marks[] = {{"!", ExclamationLeft, ExclamationRight}, {"?", QuestionLeft, QuestionRight}};
    for (const auto &m : marks) {
        const QString mark = QString::fromLatin1(m.mark);
        // Checks one and two characters back, like the full-stop rule; a space typed here ends the
        // chain.
        if (s.p1 != mark && s.p2 != mark)
            continue;
        if (s.key == Space)
            return Next::Stop;
        if (!isUpperAscii(s.key)) {
            s.key = upperAscii(s.key);
            say(s, m.left, true);
        }
        // When the mark sits directly before the caret, a space goes in at the caret first, so
        // typing 'm' after "Oui!" gives "Oui! M".
        if (s.p1 != QString(Space)) {
            rewriteLine(s, caretColumn(s) + 1, QString(Space));
            say(s, m.right, true);
        }
    }
    return Next::Go;
}

// Opening bracket after a word.
TypographicAssistant::Next TypographicAssistant::openingBracketAfterWord(State &s)
{
    if (s.key != u'[')
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    if (s.p1 != QString(Space)) {
        s.key = Nul;
        // Drops the key and puts " [" at the caret, so "voir" followed by '[' becomes "voir [".
        rewriteLine(s, caretColumn(s) + 1, QStringLiteral(" ["));
        say(s, BeforeBracket, true);
    }
    return Next::Go;
}

// Closing bracket after a space.
TypographicAssistant::Next TypographicAssistant::closingBracketAfterSpace(State &s)
{
    if (s.key != u']')
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    if (s.p1 == QString(Space)) {
        s.key = Nul;
        // Puts ']' before the preceding space, so "mot " followed by ']' becomes "mot] ".
        rewriteLine(s, caretColumn(s), QStringLiteral("]"));
        say(s, ClosingBracket, true);
    }
    return Next::Go;
}

// One space between two characters.
TypographicAssistant::Next TypographicAssistant::singleSpace(State &s)
{
    if (!inS2(s.key))
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    const QString space(Space);
    // p1..p3 come from the look-back taken before any removal, so two spaces before a letter or
    // digit become one, and three become one as well.
    if (s.p1 == space && s.p2 == space) {
        removeBeforeCaret(s, 1);
        say(s, SingleSpace, true);
        if (s.p3 == space) {
            removeBeforeCaret(s, 1);
            say(s, SingleSpace, true);
        }
    }
    return Next::Go;
}

// Closing bracket after "[...".
TypographicAssistant::Next TypographicAssistant::closingBracketAfterEllipsis(State &s)
{
    if (s.key != u']')
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    // Runs after closingBracketAfterSpace, which leaves this case alone since p1 is '.'. With
    // "[..." before the caret, the key becomes "] ", giving "[...] ".
    if (s.p1 == u"." && s.p2 == u"." && s.p3 == u"." && s.p4 == u"[") {
        s.key = Nul;
        rewriteLine(s, caretColumn(s) + 1, QStringLiteral("] "));
        say(s, EllipsisBracket, true);
    }
    return Next::Go;
}

// No space after an opening parenthesis or bracket.
TypographicAssistant::Next TypographicAssistant::noSpaceAfterOpening(State &s)
{
    if (!inS2(s.key))
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    const QString space(Space);
    // A space between '(' or '[' and a following letter or digit is removed, so "( m" with key m
    // becomes "(m".
    if (s.p1 == space && s.p2 == u"(") {
        removeBeforeCaret(s, 1);
        say(s, AfterOpeningParenthesis, true);
    } else if (s.p1 == space && s.p2 == u"[") {
        removeBeforeCaret(s, 1);
        say(s, AfterOpeningBracket, true);
    }
    return Next::Go;
}

// Opening parenthesis after a word.
TypographicAssistant::Next TypographicAssistant::openingParenthesisAfterWord(State &s)
{
    if (s.key != u'(')
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    if (s.p1 != QString(Space)) {
        s.key = Nul;
        // Drops the key and puts " (" at the caret, so "voir" followed by '(' becomes "voir (".
        rewriteLine(s, caretColumn(s) + 1, QStringLiteral(" ("));
        say(s, BeforeOpeningParenthesis, true);
    }
    return Next::Go;
}

// Closing parenthesis or degree sign after a space.
TypographicAssistant::Next TypographicAssistant::closingSignAfterSpace(State &s)
{
    // Covers ')' and the degree sign. Either one moves before the space that precedes it, so "20 "
    // followed by '°' becomes "20° ".
    if (s.key != u')' && s.key != Degree)
        return Next::Go;
    if (caretColumn(s) == 0)
        return Next::Stop;
    if (s.p1 == QString(Space)) {
        const QString k(s.key);
        s.key = Nul;
        rewriteLine(s, caretColumn(s), k);
        say(s, ClosingSign, true);
    }
    return Next::Go;
}
