#pragma once

#include <QChar>
#include <QObject>
#include <QString>

class QKeyEvent;
class QTextEdit;

// French typographic spacing and capitals, applied while the user types: each
// character key is seen before the board inserts it and may be kept, changed,
// dropped, or accompanied by edits of the caret's line. The work is bounded by
// the caret's line, never by the size of the board.
class TypographicAssistant : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        bool ponctu = true;     // punctuation, spacing and capital rules
        bool guillemets = true; // straight double quote -> French guillemets
        bool beep = true;
    };

    explicit TypographicAssistant(QObject *parent = nullptr);

    // Runs every rule in order for one typed character. Returns the key to
    // type (QChar() when dropped); edits of the board are already made.
    QChar keyPress(QTextEdit *board, QChar key, const Options &options);

    // For a key event of the board: runs the rules and, when they changed
    // anything, types the resulting key itself. Returns true when the event
    // is consumed.
    bool handleKeyEvent(QTextEdit *board, QKeyEvent *event, const Options &options);

signals:
    void statusMessage(const QString &text);
    void beepRequested();

private:
    struct State;
    void say(State &s, const char *message, bool beep);
    void insertAtCaret(State &s, const QString &text);
    void rewriteLine(State &s, int position, const QString &text);
    void removeBeforeCaret(State &s, int count);
    int caretColumn(const State &s) const;
    QChar finish(State &s);

    // The rules keyPress runs, one each, in their order; Stop ends the key's
    // rules, Go hands it on to the next.
    enum class Next { Go, Stop };
    Next firstCapital(State &s);
    Next straightQuote(State &s);
    Next spacedPunctuation(State &s);
    Next commaAfterSpace(State &s);
    Next fullStopAfterSpace(State &s);
    Next spaceAfterSign(State &s);
    Next capitalAfterFullStop(State &s);
    Next afterExclamationOrQuestion(State &s);
    Next openingBracketAfterWord(State &s);
    Next closingBracketAfterSpace(State &s);
    Next singleSpace(State &s);
    Next closingBracketAfterEllipsis(State &s);
    Next noSpaceAfterOpening(State &s);
    Next openingParenthesisAfterWord(State &s);
    Next closingSignAfterSpace(State &s);

    bool m_lastEdited = false;
};
