/*
 * Holds one saved copy of a document, either as plain text or as a rich clone with undo turned
 * off. Each keep clears both forms first, so only one form is ever held. document() builds a
 * plain-text document on its first call and caches it until the next clear.
 */
#include "shell/saveddocument.h"

#include "platform/documentfile.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

SavedDocument::SavedDocument() = default;

SavedDocument::~SavedDocument() = default;

void SavedDocument::keep(const QTextDocument *document, bool rich)
{
    if (!rich) {
        keepText(DocumentFile::plainText(document));
        return;
    }
    clear();
    m_rich.reset(document->clone());
    m_rich->setUndoRedoEnabled(false);
}

void SavedDocument::keepText(const QString &text)
{
    clear();
    m_text = text;
}

void SavedDocument::clear()
{
    m_text.clear();
    m_rich.reset();
    m_built.reset();
}

bool SavedDocument::isEmpty() const
{
    return m_rich ? m_rich->isEmpty() : m_text.isEmpty();
}

QString SavedDocument::plainText() const
{
    return m_rich ? DocumentFile::plainText(m_rich.get()) : m_text;
}

const QTextDocument *SavedDocument::document() const
{
    if (m_rich)
        return m_rich.get();
    if (!m_built) {
        m_built = std::make_unique<QTextDocument>();
        m_built->setUndoRedoEnabled(false);
        m_built->setPlainText(m_text);
    }
    return m_built.get();
}

void SavedDocument::restoreInto(QTextDocument *target) const
{
    // The restore adds no undo step to the target, and the target's own undo setting is put back
    // afterwards.
    const bool undo = target->isUndoRedoEnabled();
    target->setUndoRedoEnabled(false);
    if (m_rich) {
        target->clear();
        QTextCursor(target).insertFragment(QTextDocumentFragment(m_rich.get()));
    } else {
        target->setPlainText(m_text);
    }
    target->setUndoRedoEnabled(undo);
}
