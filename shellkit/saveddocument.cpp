/*
 * Keeps a snapshot of a document in one form at a time: a plain text with its literal breaks, a
 * FrozenText following a board, a formatted clone, or a formatted copy still being built on
 * another thread. Each keep call clears the earlier form first; keepBoard carries its FrozenText
 * across that clear. Every reader first calls waitForCopy, so no background copy is still reading
 * the kept document, and then settle, which takes ownership of a finished build. The snapshot
 * comes back as raw or plain text, as a QTextDocument, or restored into a target document.
 */
#include "shellkit/saveddocument.h"

#include "controls/boardtext.h"
#include "platform/documentfile.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>

namespace {

// Where the copies made on other threads live once made.
QThread *mainThread()
{
    // With no application object there is no main thread to ask, so the calling thread is used
    // instead.
    return QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread();
}

} // namespace

SavedDocument::SavedDocument() = default;

SavedDocument::~SavedDocument()
{
    // clear waits for a background copy and for a build in progress, so no worker is still reading
    // what is freed here.
    clear();
}

void SavedDocument::waitForCopy() const
{
    // m_copying is only valid after copyInBackground, and it becomes ready when that worker's
    // lambda exits.
    if (m_copying.valid())
        m_copying.wait();
}

void SavedDocument::settle() const
{
    // get blocks until the build ends; if the build threw, it rethrows here and m_building stays
    // valid, so the next use rethrows too.
    if (!m_building.valid())
        return;
    // A build that failed says so again at each use, and the board is never
    // reverted to nothing.
    m_rich.reset(m_building.get());
    // Emptying the future marks the document as taken: isRich now rests on m_rich alone, and clear
    // will not delete a document that m_rich already owns.
    m_building = {};
}

std::future<std::unique_ptr<QTextDocument>> SavedDocument::copyInBackground(const QTextDocument *current) const
{
    // For example, a document kept at revision 5 and typed in up to revision 6 gets an invalid
    // future, which the caller must test with valid(); m_source is a QPointer, so a destroyed
    // source reads as null and never matches.
    if (!isRich() || !current || m_source != current || current->revision() != m_sourceRevision)
        return {};
    // A second copy waits for the first one, since m_copying can only track one reader.
    waitForCopy();
    auto read = std::make_shared<std::promise<void>>();
    m_copying = read->get_future().share();
    QThread *home = mainThread();
    // The worker gets the pointer and a copy of the future, never this object, which may change
    // meanwhile; clear waits on m_copying before it frees either document.
    const QTextDocument *kept = m_rich.get();
    const std::shared_future<QTextDocument *> building = m_building;
    return std::async(std::launch::async, [kept, building, read, home] {
        // The guard also runs when clone throws, so waitForCopy cannot block forever.
        const auto done = qScopeGuard([&] { read->set_value(); });
        const QTextDocument *source = building.valid() ? building.get() : kept;
        std::unique_ptr<QTextDocument> copy(source->clone());
        // An object made on this worker thread belongs to it; moving the copy lets the caller use
        // it on the main thread after the worker ends.
        copy->moveToThread(home);
        return copy;
    });
}

void SavedDocument::keep(const QTextDocument *document, bool rich)
{
    if (!rich) {
        // Plain text is kept with no literal breaks (the default empty list).
        keepText(DocumentFile::plainText(document));
        return;
    }
    clear();
    // The clone is taken now, so later edits of document do not reach it; the clone is never
    // edited, so it keeps no undo history.
    m_rich.reset(document->clone());
    m_rich->setUndoRedoEnabled(false);
    // The source and its revision let copyInBackground tell whether the board still matches the
    // kept copy.
    m_source = document;
    m_sourceRevision = document->revision();
}

void SavedDocument::keepBuilt(const QTextDocument *document, std::function<void(QTextDocument *)> build)
{
    clear();
    QThread *home = mainThread();
    // The raw pointer in a shared future lets both settle and copyInBackground wait for it; if
    // build throws, the unique_ptr frees the half-built document and the future holds the
    // exception.
    m_building = std::async(std::launch::async, [build = std::move(build), home] {
                     auto copy = std::make_unique<QTextDocument>();
                     copy->setUndoRedoEnabled(false);
                     build(copy.get());
                     // Made here, before the copy leaves this thread: a copy
                     // of it made on a third thread would otherwise make it.
                     copy->rootFrame();
                     copy->moveToThread(home);
                     return copy.release();
                 }).share();
    m_source = document;
    m_sourceRevision = document->revision();
}

void SavedDocument::keepBoard(BoardText *board)
{
    // The same board frozen again drops what it held of the earlier state.
    const bool again = m_board && m_board->live() == board;
    // Taken out before clear, which would otherwise destroy it.
    std::unique_ptr<FrozenText> frozen = std::move(m_board);
    clear();
    if (again)
        frozen->freeze();
    else
        frozen = std::make_unique<FrozenText>(board);
    m_board = std::move(frozen);
    // Set after clear, which emptied the list.
    m_literalBreaks = board->literalBreaks();
}

void SavedDocument::keepText(const QString &text, std::vector<TextCodec::LiteralBreak> literalBreaks)
{
    clear();
    m_text = text;
    m_literalBreaks = std::move(literalBreaks);
}

void SavedDocument::clear()
{
    waitForCopy();
    if (m_building.valid()) {
        try {
            // get waits for a build that is still running; the document is freed here because
            // settle never took it.
            delete m_building.get();
        } catch (...) {
            // Nothing was built: nothing to free.
        }
        m_building = {};
    }
    m_source = nullptr;
    m_sourceRevision = -1;
    m_text.clear();
    m_literalBreaks.clear();
    m_board.reset();
    m_rich.reset();
    m_built.reset();
}

bool SavedDocument::isEmpty() const
{
    waitForCopy();
    settle();
    if (m_board)
        return m_board->size() == 0;
    return m_rich ? m_rich->isEmpty() : m_text.isEmpty();
}

QString SavedDocument::plainText() const
{
    // Goes through rawText, so a board's separators become "\n".
    return DocumentFile::plainText(rawText());
}

QString SavedDocument::rawText() const
{
    waitForCopy();
    settle();
    if (m_board)
        return m_board->text();
    return m_rich ? DocumentFile::plainText(m_rich.get()) : m_text;
}

const QTextDocument *SavedDocument::document() const
{
    waitForCopy();
    settle();
    if (m_rich)
        return m_rich.get();
    // Built once and cached until the next clear: later changes to a followed board do not rebuild
    // it.
    if (!m_built) {
        m_built = std::make_unique<QTextDocument>();
        m_built->setUndoRedoEnabled(false);
        m_built->setPlainText(plainText());
    }
    return m_built.get();
}

void SavedDocument::restoreInto(QTextDocument *target) const
{
    waitForCopy();
    settle();
    // The target's undo setting is saved and restored, so the restore adds no undo step and the
    // target keeps its own setting.
    const bool undo = target->isUndoRedoEnabled();
    target->setUndoRedoEnabled(false);
    if (m_rich) {
        target->clear();
        // The kept copy is only read into a fragment, so the same document can be restored again.
        QTextCursor(target).insertFragment(QTextDocumentFragment(m_rich.get()));
    } else {
        // As the text was read: its separators stay where they were, and
        // those that are characters of its file are known again as such.
        BoardText::setPlainText(target, rawText());
        BoardText::of(target)->setLiteralBreaks(m_literalBreaks);
    }
    target->setUndoRedoEnabled(undo);
}
