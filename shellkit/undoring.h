#pragma once

#include "platform/textcodec.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

class FrozenText;
class QTextDocument;
class QTextEdit;

// The board's own multi-level undo, kept outside the text control: a ring of
// snapshots (text, scroll position, selection), taken before each command that
// changes the board and at each word or line boundary while typing.
//
// Plain-text snapshots: the newest is kept as the stretch where the board's
// text has left it since (FrozenText, over the board's BoardText), every
// older one as the stretch where it differs from its successor, so seventy
// snapshots of a large board take the room of what was typed, and a snapshot
// while typing reads only what was typed. In
// rich mode the ring keeps one formatted copy of the board as it was at the
// newest snapshot, follows the board's changes, and stores for each older
// snapshot the paragraphs, formatting included, where it differs from the next.
class MultipleUndo : public QObject
{
    Q_OBJECT

public:
    explicit MultipleUndo(QObject *parent = nullptr);
    ~MultipleUndo() override;

    // An empty ring of the given number of slots.
    void init(int capacity);
    // Drops every snapshot; the ring keeps no slot until init() runs again.
    void free();

    // Stores the board's present state in the next slot, overwriting the oldest
    // once the ring is full, and ends any undo under way.
    void save(QTextEdit *edit);
    // One step back (undo) or forward again (redo). False when the board could
    // not be restored; it is then left as it was.
    // Text typed after a step (typing a letter takes no snapshot) is kept
    // before the next one: the ring takes the state the step showed and then
    // the present, as the first undo takes the present, so that undo gives
    // back the state typed on and redo what was typed.
    bool step(QTextEdit *edit, bool undo);

    // An empty ring over a formatted document that copy, once made, will
    // hold as it stands now: its first snapshot then keeps only the
    // paragraphs changed before it, not a copy of the whole document, and the
    // copy is waited for at the next snapshot or undo.
    void followCopy(QTextDocument *doc, std::future<std::unique_ptr<QTextDocument>> copy);

    // True while a step puts a snapshot back on the board: the board's
    // changes then are the ring's own, a state to leave as it was.
    bool restoring() const { return m_restoring; }

    // The board's first change since a load, a save or a new document has
    // been kept: the board's change handler keeps that one change only, and
    // the ring's slots are freed at close once it did.
    bool firstChangeKept() const { return m_firstChangeKept; }
    void setFirstChangeKept(bool kept) { m_firstChangeKept = kept; }

    // True when the ring holds, or is being handed, a copy of doc to take its
    // snapshots from: the first snapshot of a formatted board copies nothing.
    bool keepsCopyOf(const QTextDocument *doc) const { return doc && m_tracked == doc && hasShadow(); }

    int capacity() const { return m_capacity; }
    // Snapshots held, at most capacity().
    int count() const { return m_count; }

signals:
    // Undo has reached the oldest snapshot the ring holds.
    void oldestReached();
    // Redo has come back to the newest state: nothing is left to redo.
    void redoExhausted();

private:
    struct Slot;
    // Where two versions of a document may differ, in the coordinates of the
    // later one; grown by each edit so that both stay equal outside it.
    struct Span
    {
        bool any = false;
        int from = 0;
        int to = 0;

        void edit(int at, int removed, int added)
        {
            if (!any) {
                any = true;
                from = at;
                to = at + added;
                return;
            }
            const int mappedTo = to <= at ? to : (to >= at + removed ? to + added - removed : at + added);
            from = std::min(from, at);
            to = std::max(mappedTo, at + added);
        }
    };

    // A plain-text state: its text and the separators that are characters of its file.
    struct PlainState
    {
        QString text;
        std::vector<TextCodec::LiteralBreak> breaks;
    };
    struct Undone;

    int previous(int slot) const { return (slot + m_capacity - 1) % m_capacity; }
    PlainState stateOf(int slot) const;
    static void keepOlderPlain(Slot &older, const PlainState &was, QStringView now,
                               const std::vector<TextCodec::LiteralBreak> &nowBreaks);
    bool newestIsPresent(QTextEdit *edit) const;
    bool stepOnce(QTextEdit *edit, bool undo);
    int shownSlot() const { return (m_write - m_depth + m_redone + m_capacity) % m_capacity; }
    bool typedSinceStep(QTextEdit *edit) const;
    void keepShown(QTextEdit *edit);
    void followShown(QTextEdit *edit);
    void shadowBack(int slot, Span &span, std::vector<Undone> &undone);
    void shadowForward(std::vector<Undone> &undone);
    static void keepPlace(QTextEdit *edit, Slot &slot);
    bool restore(QTextEdit *edit, int slot);
    void restorePlain(QTextDocument *doc, int slot);
    bool restoreRich(QTextDocument *doc, int slot);
    struct Paragraphs;
    Paragraphs changedParagraphs(QTextDocument *doc, int shadowLength) const;
    void applyToShadow(const Paragraphs &newer, Slot &older);
    static void takeOlder(Slot &slot, const Slot &older);
    void syncShadow(QTextDocument *doc, Slot &older);
    bool hasShadow() const { return m_shadow || m_comingShadow.valid(); }
    void awaitShadow();
    void stopTracking();
    void noteChange(int from, int removed, int added);
    void keepIndents(QTextDocument *doc, Slot &slot, const Slot *newest);

    int m_capacity = 0;
    int m_write = 0;  // the slot the next snapshot goes into
    int m_count = 0;  // slots holding a snapshot
    int m_depth = 0;  // 0 when no undo is under way, else the steps taken back plus one
    int m_redone = 0; // steps taken forward again within the current undo
    bool m_restoring = false;
    bool m_firstChangeKept = false;
    std::vector<std::unique_ptr<Slot>> m_slots;
    // While an undo is under way, the state the last step left on the board
    // and whether the board changed since: plain text as it stood then,
    // following the board; a rich board's changes are noted.
    std::unique_ptr<FrozenText> m_shown;
    bool m_editedSinceStep = false;

    // Plain text: the newest snapshot, over the board's text copy.
    std::unique_ptr<FrozenText> m_newest;
    // Plain text: where the board has changed, text or paragraph formats,
    // since the newest snapshot: the indents kept are read again only there.
    QPointer<QTextDocument> m_indented;
    QMetaObject::Connection m_indentFollow;
    Span m_indentChange;
    // Rich text: the board's document, where it has changed since the newest
    // snapshot, and its state at that snapshot.
    QPointer<QTextDocument> m_tracked;
    std::unique_ptr<QTextDocument> m_shadow;
    Span m_changed;
    // The shadow while it is being copied on another thread, the length it
    // will have once it takes the changes of the snapshots taken meanwhile,
    // and those changes, each with the slot that learns how to go back.
    std::future<std::unique_ptr<QTextDocument>> m_comingShadow;
    int m_comingLength = 0;
    struct Coming;
    std::vector<Coming> m_coming;
};

// The board's ring, one per process.
MultipleUndo &undoRing();

bool UndoInit(int capacity);
bool UndoFree();
bool SaveUndoSnapshot(QTextEdit *richEdit);
bool UndoRedoStep(QTextEdit *richEdit, bool undo);
