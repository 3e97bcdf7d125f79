#include "shell/undoring.h"

#include "platform/desktop.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Lengths of the common start and the common end of a and b (not overlapping).
// Compared a block at a time: on a large board this runs at every snapshot.
std::pair<qsizetype, qsizetype> commonEnds(QStringView a, QStringView b)
{
    constexpr qsizetype kBlock = 256;
    const qsizetype shorter = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    qsizetype prefix = 0;
    while (prefix + kBlock <= shorter && std::memcmp(pa + prefix, pb + prefix, kBlock * sizeof(char16_t)) == 0)
        prefix += kBlock;
    while (prefix < shorter && pa[prefix] == pb[prefix])
        ++prefix;
    const char16_t *ea = pa + a.size();
    const char16_t *eb = pb + b.size();
    const qsizetype room = shorter - prefix;
    qsizetype suffix = 0;
    while (suffix + kBlock <= room
           && std::memcmp(ea - suffix - kBlock, eb - suffix - kBlock, kBlock * sizeof(char16_t)) == 0)
        suffix += kBlock;
    while (suffix < room && ea[-suffix - 1] == eb[-suffix - 1])
        ++suffix;
    return {prefix, suffix};
}

// The board keeps formatting only while it holds a rich document.
bool isRichMode(const QTextEdit *edit)
{
    return edit->acceptRichText();
}

} // namespace

struct MultipleUndo::Slot
{
    // The newest slot holds its whole text; each older one only what lies
    // between the start and the end it shares with the next newer slot.
    QString text;
    bool whole = true;
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    std::optional<QTextDocumentFragment> rich;
    int scroll = 0;
    int selStart = 0;
    int selLength = 0;
};

MultipleUndo::MultipleUndo(QObject *parent) : QObject(parent) {}

MultipleUndo::~MultipleUndo() = default;

void MultipleUndo::init(int capacity)
{
    free();
    m_capacity = std::max(capacity, 0);
    m_slots.resize(m_capacity);
}

void MultipleUndo::free()
{
    m_slots.clear();
    m_capacity = m_write = m_count = m_depth = m_redone = 0;
}

void MultipleUndo::save(QTextEdit *edit)
{
    if (m_capacity == 0 || !edit)
        return;
    auto slot = std::make_unique<Slot>();
    slot->text = edit->document()->toRawText();
    slot->text.squeeze(); // the copy comes with room to grow, and the newest snapshot is kept whole
    if (isRichMode(edit))
        slot->rich.emplace(edit->document());
    const QTextCursor cursor = edit->textCursor();
    slot->selStart = cursor.selectionStart();
    slot->selLength = cursor.selectionEnd() - cursor.selectionStart();
    slot->scroll = edit->verticalScrollBar()->value();

    const int newest = previous(m_write);
    if (m_count > 0 && newest != m_write) {
        Slot &old = *m_slots[newest];
        const auto [prefix, suffix] = commonEnds(old.text, slot->text);
        old.text = old.text.mid(prefix, old.text.size() - prefix - suffix);
        old.prefix = prefix;
        old.suffix = suffix;
        old.whole = false;
    }
    m_slots[m_write] = std::move(slot);
    m_write = (m_write + 1) % m_capacity;
    m_count = std::min(m_count + 1, m_capacity);
    m_depth = 0;
    m_redone = 0;
}

QString MultipleUndo::textOf(int slot) const
{
    int at = previous(m_write);
    QString text = m_slots[at]->text;
    while (at != slot) {
        at = previous(at);
        const Slot &s = *m_slots[at];
        QString older;
        older.reserve(s.prefix + s.text.size() + s.suffix);
        older.append(QStringView(text).first(s.prefix));
        older.append(s.text);
        older.append(QStringView(text).last(s.suffix));
        text = std::move(older);
    }
    return text;
}

bool MultipleUndo::step(QTextEdit *edit, bool undo)
{
    if (m_capacity == 0 || !edit)
        return true;
    if (undo) {
        if (m_depth == 0) {
            // The present state, so that redo can come back to it.
            save(edit);
            m_depth = 1;
        }
        // Once the ring has wrapped, every slot it holds stays reachable.
        m_depth = std::min(m_depth + 1, m_count);
        const int slot = (m_write - m_depth + m_capacity) % m_capacity;
        if (m_depth == m_count) {
            Desktop::beep(Desktop::Beep::Simple);
            emit oldestReached();
        }
        return restore(edit, slot);
    }
    // Nothing to redo, also when no undo is under way: stepping forward from a
    // fresh snapshot would reach a slot that was never written or is older.
    if (m_depth == 0 || m_depth - 1 == m_redone) {
        if (m_depth != 0)
            m_depth = 1;
        m_redone = 0;
        emit redoExhausted();
        return true;
    }
    ++m_redone;
    return restore(edit, (m_write - m_depth + m_redone + m_capacity) % m_capacity);
}

bool MultipleUndo::restore(QTextEdit *edit, int slot)
{
    const Slot &s = *m_slots[slot];
    const bool updates = edit->updatesEnabled();
    edit->setUpdatesEnabled(false);
    const auto endUpdate = qScopeGuard([edit, updates] { edit->setUpdatesEnabled(updates); });
    try {
        QTextDocument *doc = edit->document();
        QTextCursor cursor(doc);
        if (s.rich) {
            cursor.select(QTextCursor::Document);
            cursor.insertFragment(*s.rich);
        } else {
            // Only the stretch that differs is rewritten: an undo on a large
            // board stays quick, and the text around keeps its marks.
            const QString target = textOf(slot);
            const QString present = doc->toRawText();
            const auto [prefix, suffix] = commonEnds(present, target);
            cursor.setPosition(prefix);
            cursor.setPosition(present.size() - suffix, QTextCursor::KeepAnchor);
            const QString middle = target.mid(prefix, target.size() - prefix - suffix);
            if (middle.isEmpty())
                cursor.removeSelectedText();
            else
                cursor.insertText(middle, QTextCharFormat());
        }
        const int last = doc->characterCount() - 1;
        QTextCursor selection(doc);
        selection.setPosition(std::clamp(s.selStart, 0, last));
        selection.setPosition(std::clamp(s.selStart + s.selLength, 0, last), QTextCursor::KeepAnchor);
        edit->setTextCursor(selection);
        QScrollBar *bar = edit->verticalScrollBar();
        if (bar->maximum() < s.scroll) // the layout of a large board may still be under way
            doc->documentLayout()->blockBoundingRect(doc->lastBlock());
        bar->setValue(s.scroll);
    } catch (...) {
        return false;
    }
    return true;
}

MultipleUndo &undoRing()
{
    static QPointer<MultipleUndo> ring;
    if (!ring)
        ring = new MultipleUndo(QCoreApplication::instance());
    return *ring;
}

bool UndoInit(int capacity)
{
    undoRing().init(capacity);
    return true;
}

bool UndoFree()
{
    undoRing().free();
    return true;
}

bool SaveUndoSnapshot(QTextEdit *richEdit)
{
    undoRing().save(richEdit);
    return true;
}

bool UndoRedoStep(QTextEdit *richEdit, bool undo)
{
    return undoRing().step(richEdit, undo);
}
