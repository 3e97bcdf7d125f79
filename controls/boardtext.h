#pragma once

#include "platform/textcodec.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

class QTextDocument;
class FrozenText;

// A copy of a document's text kept beside it and brought up to date at each
// change, for what the change touched: reading the whole text of a large
// document back from QTextDocument costs tens of milliseconds, reading this
// copy costs what a memory copy does. The text is as toRawText() gives it:
// U+2029 between paragraphs, U+FFFC for objects, frame marks as they stand.
//
// The copy is a gap buffer, so typing in one place moves nothing; view()
// closes the gap, which costs one move of the text after it.
class BoardText : public QObject
{
    Q_OBJECT

public:
    // The document's copy, made at the first call (the only time the whole
    // text is read from the document) and kept as its child from then on.
    static BoardText *of(QTextDocument *doc);
    ~BoardText() override;

    // Gives the document text as its whole plain text, as
    // QTextDocument::setPlainText does without undo; the copy is made from
    // text rather than read back from the document.
    static void setPlainText(QTextDocument *doc, const QString &text);

    QTextDocument *document() const { return m_doc; }
    qsizetype size() const { return m_store.size() - (m_gapEnd - m_gapStart); }
    // Reads the whole document again if it changed without saying so (as a
    // change made while it reported another does): the length shows it.
    void catchUp();
    // The whole text in one piece, valid until the document next changes.
    QStringView view();
    QString mid(qsizetype from, qsizetype length) const;
    QChar at(qsizetype i) const { return m_store.at(i < m_gapStart ? i : i + (m_gapEnd - m_gapStart)); }

    // Whole reads of the document, after a change the copy could not follow.
    int rebuilds() const { return m_rebuilds; }

    // The separators of the text, in increasing order of position, that are
    // characters read from its file, not the document's own breaks: saving
    // writes them back as they were. They follow the edits; one that an edit
    // removes is gone, and a whole read of the document forgets them.
    // A change of the list changes, for the frozen texts, the stretch where
    // it differs: each keeps the separators it was frozen with.
    void setLiteralBreaks(std::vector<TextCodec::LiteralBreak> breaks);
    const std::vector<TextCodec::LiteralBreak> &literalBreaks() const { return m_literalBreaks; }
    // Those at [from, to), positions as they stand.
    std::vector<TextCodec::LiteralBreak> literalBreaksIn(qsizetype from, qsizetype to) const;
    // Puts breaks, each within [from, to) and in increasing order, in place
    // of those there: what a command that rewrites a stretch keeps of them.
    void setLiteralBreaks(qsizetype from, qsizetype to, std::span<const TextCodec::LiteralBreak> breaks);
    // The separators that the next change of the document, one that leaves
    // [from, to) rewritten, puts there (positions as they will then stand):
    // they are in place before anything that follows the change reads the
    // text, as the change handler's undo snapshot does. Placing breaks
    // directly drops the expectation.
    void expectLiteralBreaks(qsizetype from, qsizetype to, std::vector<TextCodec::LiteralBreak> breaks);

private:
    friend class FrozenText;
    explicit BoardText(QTextDocument *doc);

    void followChange(int from, int removed, int added);
    void replace(qsizetype at, qsizetype removed, QStringView text);
    void moveGap(qsizetype at);
    void rebuild();
    void readAll();
    void adopt(QString &&text);
    char16_t *buffer() { return reinterpret_cast<char16_t *>(m_store.data()); }
    void copyOut(qsizetype from, qsizetype length, QChar *to) const;

    QTextDocument *m_doc;
    // The text, with the gap [m_gapStart, m_gapEnd) in it.
    QString m_store;
    qsizetype m_gapStart = 0;
    qsizetype m_gapEnd = 0;
    std::vector<FrozenText *> m_frozen;
    int m_rebuilds = 0;
    std::vector<TextCodec::LiteralBreak> m_literalBreaks;
    struct Expected
    {
        qsizetype from;
        qsizetype to;
        std::vector<TextCodec::LiteralBreak> breaks;
    };
    std::optional<Expected> m_expectedBreaks;
    // The text the document is about to hold whole, while setPlainText runs.
    QString m_expected;
};

// A document's text as it stood at one moment, kept as the one stretch where
// it differs from the document now: a snapshot of a large text that has only
// been typed in takes the room of what was typed over. The frozen text is
// live[0, from) + held + live[to, size). Once the document is gone, held is
// the whole frozen text.
class FrozenText
{
public:
    // Freezes the text as it stands.
    explicit FrozenText(BoardText *live);
    ~FrozenText();
    FrozenText(const FrozenText &) = delete;
    FrozenText &operator=(const FrozenText &) = delete;

    // Freezes again, at the text as it stands now.
    void freeze();

    BoardText *live() const { return m_live; }
    // False while the frozen text is the live one.
    bool differs() const { return m_differs; }
    // True when the live text is the frozen one, also once changes have
    // come back to it.
    bool matchesLive() const;
    qsizetype from() const { return m_from; }
    qsizetype to() const { return m_to; }
    const QString &held() const { return m_held; }
    // The separators of held that were characters of the file, positions
    // counted from its start.
    const std::vector<TextCodec::LiteralBreak> &heldBreaks() const { return m_heldBreaks; }
    qsizetype size() const;
    // The whole frozen text, and the separators of it that were characters of the file.
    QString text() const;
    std::vector<TextCodec::LiteralBreak> literalBreaks() const;

private:
    friend class BoardText;
    // Before live replaces removed characters at at with added ones.
    void beforeChange(qsizetype at, qsizetype removed, qsizetype added);
    // Before live changes in a way that is not known: the frozen text is
    // taken whole.
    void takeWhole(qsizetype liveSizeAfter);

    BoardText *m_live;
    bool m_differs = false;
    qsizetype m_from = 0;
    qsizetype m_to = 0;
    QString m_held;
    std::vector<TextCodec::LiteralBreak> m_heldBreaks;
};
