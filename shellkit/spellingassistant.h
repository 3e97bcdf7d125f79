#pragma once

#include <QColor>
#include <QObject>

class QTextEdit;
class ReplacementGrid;

// Corrects the text just typed against a replacement list: when the characters
// before the caret equal an entry (ignoring the case of ASCII letters), they
// are replaced by the entry's replacement in the case the user typed, in the
// list's colour. There is no word-boundary test: an entry matches wherever it ends.
class SpellingAssistant : public QObject
{
    Q_OBJECT
public:
    // The colours of replacements from the built-in and the personal list ($BBGGRR).
    static constexpr int BuiltInColor = 0x0048DF;
    static constexpr int PersonalColor = 0xFF359A;

    explicit SpellingAssistant(QObject *parent = nullptr);

    // The replacement in the case of the found text: all capitals when its first
    // three characters hold no small ASCII letter, a leading capital (upper case's
    // own, accented letters included) when its first character is a capital,
    // else as written in the list.
    static QString adaptCase(const QString &found, const QString &replacement);

    // Compares every entry of the grid, in row order, with the text before the
    // caret and replaces each match. Returns the number of replacements. A
    // replacement's own change of the board does not run the hook again.
    int replaceAtCaret(QTextEdit *board, const ReplacementGrid &grid, const QColor &color, bool beep);

signals:
    void statusMessage(const QString &text);
    void beepRequested();

private:
    bool m_busy = false;
};
