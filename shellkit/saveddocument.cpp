#include "shellkit/saveddocument.h"

#include "controls/boardtext.h"
#include "platform/documentfile.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QThread>

SavedDocument::SavedDocument() = default;

SavedDocument::~SavedDocument()
{
    waitForCopy();
}

void SavedDocument::waitForCopy() const
{
    if (m_copying.valid())
        m_copying.wait();
}

std::future<std::unique_ptr<QTextDocument>> SavedDocument::copyInBackground(const QTextDocument *current) const
{
    if (!m_rich || !current || m_source != current || current->revision() != m_sourceRevision)
        return {};
    waitForCopy();
    auto read = std::make_shared<std::promise<void>>();
    m_copying = read->get_future().share();
    QThread *home = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : QThread::currentThread();
    const QTextDocument *source = m_rich.get();
    return std::async(std::launch::async, [source, read, home] {
        const auto done = qScopeGuard([&] { read->set_value(); });
        std::unique_ptr<QTextDocument> copy(source->clone());
        copy->moveToThread(home);
        return copy;
    });
}

void SavedDocument::keep(const QTextDocument *document, bool rich)
{
    if (!rich) {
        keepText(DocumentFile::plainText(document));
        return;
    }
    clear();
    m_rich.reset(document->clone());
    m_rich->setUndoRedoEnabled(false);
    m_source = document;
    m_sourceRevision = document->revision();
}

void SavedDocument::keepBoard(BoardText *board)
{
    // The same board frozen again drops what it held of the earlier state.
    const bool again = m_board && m_board->live() == board;
    std::unique_ptr<FrozenText> frozen = std::move(m_board);
    clear();
    if (again)
        frozen->freeze();
    else
        frozen = std::make_unique<FrozenText>(board);
    m_board = std::move(frozen);
}

void SavedDocument::keepText(const QString &text)
{
    clear();
    m_text = text;
}

void SavedDocument::clear()
{
    waitForCopy();
    m_source = nullptr;
    m_sourceRevision = -1;
    m_text.clear();
    m_board.reset();
    m_rich.reset();
    m_built.reset();
}

bool SavedDocument::isEmpty() const
{
    waitForCopy();
    if (m_board)
        return m_board->size() == 0;
    return m_rich ? m_rich->isEmpty() : m_text.isEmpty();
}

QString SavedDocument::plainText() const
{
    waitForCopy();
    if (m_board)
        return DocumentFile::plainText(m_board->text());
    return m_rich ? DocumentFile::plainText(m_rich.get()) : m_text;
}

const QTextDocument *SavedDocument::document() const
{
    waitForCopy();
    if (m_rich)
        return m_rich.get();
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
    const bool undo = target->isUndoRedoEnabled();
    target->setUndoRedoEnabled(false);
    if (m_rich) {
        target->clear();
        QTextCursor(target).insertFragment(QTextDocumentFragment(m_rich.get()));
    } else {
        target->setPlainText(plainText());
    }
    target->setUndoRedoEnabled(undo);
}
