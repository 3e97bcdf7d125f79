#pragma once

#include "platform/textcodec.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <future>
#include <memory>
#include <vector>

class BoardText;
class FrozenText;
class QTextDocument;

// The document as last opened or saved, for "Rétablir" and for the note strip,
// which is stored after it. The board's text document is kept as the stretch
// where the board has left it since (a FrozenText over the board's text
// copy): a large document saved once and typed in takes the room of what was
// typed. Any other text is kept whole; an RTF document as a formatted copy
// that no view ever lays out: the board's own layout is the only one a large
// document pays for.
class SavedDocument
{
public:
    SavedDocument();
    ~SavedDocument();

    // Keeps what document holds now: its text, or with rich its formatting too.
    void keep(const QTextDocument *document, bool rich);
    // Keeps what the formatted document holds now as build makes it again,
    // into an empty document on another thread: build must give the same
    // content (the same file read the same way). A large document just read
    // is then not copied while the user waits to see it; what needs the kept
    // copy waits for it instead.
    void keepBuilt(const QTextDocument *document, std::function<void(QTextDocument *)> build);
    // Keeps the text board holds now, following it from then on.
    void keepBoard(BoardText *board);
    // Keeps a text, its breaks as "\n" or as a board document's raw text has
    // them; literalBreaks as BoardText::literalBreaks() gives them.
    void keepText(const QString &text, std::vector<TextCodec::LiteralBreak> literalBreaks = {});
    void clear();

    bool isEmpty() const;
    bool isRich() const { return m_rich != nullptr || m_building.valid(); }
    // Every character kept, breaks as "\n" (as DocumentFile::plainText gives them).
    QString plainText() const;
    // The kept text as a board document's raw text holds it, and those of its
    // separators that are characters of its file, which saving writes back
    // as such: a formatted document's is its plain text, with none.
    QString rawText() const;
    const std::vector<TextCodec::LiteralBreak> &literalBreaks() const { return m_literalBreaks; }
    // The kept document; a text document's is built when first asked for.
    const QTextDocument *document() const;
    // Puts the kept document in place of target's content, without an undo step.
    void restoreInto(QTextDocument *target) const;

    // A copy of the kept formatted document, made on another thread: copying
    // a large one takes long, and the board may be typed in meanwhile. Not
    // valid unless current is the document kept and has not changed since.
    std::future<std::unique_ptr<QTextDocument>> copyInBackground(const QTextDocument *current) const;

private:
    // The kept copy is read by the thread copying it until that ends.
    void waitForCopy() const;
    // The copy being built becomes the kept one once it is there.
    void settle() const;

    QString m_text;
    std::unique_ptr<FrozenText> m_board;
    // Of the text kept (m_text or m_board's).
    std::vector<TextCodec::LiteralBreak> m_literalBreaks;
    mutable std::unique_ptr<QTextDocument> m_rich;
    // The formatted copy while another thread builds it; owned here once built.
    mutable std::shared_future<QTextDocument *> m_building;
    mutable std::unique_ptr<QTextDocument> m_built;
    // The formatted document kept, and its revision then.
    QPointer<const QTextDocument> m_source;
    int m_sourceRevision = -1;
    mutable std::shared_future<void> m_copying;
};
