#include "shellkit/undoring.h"

#include "controls/boardtext.h"
#include "platform/desktop.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHash>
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
#include <utility>

namespace {

// Lengths of the common start and the common end of a and b (not overlapping).
// Compared a block at a time: on a large board this runs at every snapshot.
std::pair<qsizetype, qsizetype> commonEnds(QStringView a, QStringView b)
{
    constexpr qsizetype Block = 256;
    const qsizetype shorter = std::min(a.size(), b.size());
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    qsizetype prefix = 0;
    while (prefix + Block <= shorter && std::memcmp(pa + prefix, pb + prefix, Block * sizeof(char16_t)) == 0)
        prefix += Block;
    while (prefix < shorter && pa[prefix] == pb[prefix])
        ++prefix;
    const char16_t *ea = pa + a.size();
    const char16_t *eb = pb + b.size();
    const qsizetype room = shorter - prefix;
    qsizetype suffix = 0;
    while (suffix + Block <= room &&
           std::memcmp(ea - suffix - Block, eb - suffix - Block, Block * sizeof(char16_t)) == 0)
        suffix += Block;
    while (suffix < room && ea[-suffix - 1] == eb[-suffix - 1])
        ++suffix;
    return {prefix, suffix};
}

using Break = TextCodec::LiteralBreak;

// The breaks of a text of the given size outside [prefix, size - suffix),
// those after it counted from its end.
std::vector<Break> breaksOutside(const std::vector<Break> &breaks, qsizetype size, qsizetype prefix, qsizetype suffix)
{
    std::vector<Break> out;
    for (const Break &b : breaks)
        if (b.at < prefix)
            out.push_back(b);
        else if (b.at >= size - suffix)
            out.push_back({b.at - size, b.character});
    return out;
}

// Snapshots taken while the shadow is being copied, at most: their changes wait for it.
constexpr size_t ComingLimit = 16;

// The board keeps formatting only while it holds a rich document.
bool isRichMode(const QTextEdit *edit)
{
    return edit->acceptRichText();
}

// The first-line indents of a text board, as runs of paragraphs: the board
// gives one to each paragraph written in, which is all the formatting a text
// keeps. A paragraph that undo puts back takes its own again, not that of
// the paragraph it is put back beside.
struct IndentRun
{
    int first = 0; // paragraph number
    int count = 0;
    qreal indent = 0;

    int end() const { return first + count; }
    bool operator==(const IndentRun &) const = default;
};

// Paragraphs sharing a format share an index: the format itself is read once
// per index, not once per paragraph.
class IndentReader
{
public:
    qreal indentOf(const QTextBlock &block)
    {
        const int index = block.blockFormatIndex();
        auto found = m_byIndex.constFind(index);
        if (found == m_byIndex.cend())
            found = m_byIndex.insert(index, block.blockFormat().textIndent());
        return found.value();
    }

private:
    QHash<int, qreal> m_byIndex;
};

void appendIndent(QList<IndentRun> &runs, int first, int count, qreal indent)
{
    if (count <= 0 || indent == 0)
        return;
    if (!runs.isEmpty() && runs.last().end() == first && runs.last().indent == indent)
        runs.last().count += count;
    else
        runs.append({first, count, indent});
}

// The runs of paragraphs first to last, read from the document.
void readIndents(const QTextDocument *doc, int first, int last, QList<IndentRun> &runs)
{
    IndentReader reader;
    int number = first;
    for (QTextBlock block = doc->findBlockByNumber(first); block.isValid() && number <= last;
         block = block.next(), ++number)
        appendIndent(runs, number, 1, reader.indentOf(block));
}

void restoreIndents(QTextDocument *doc, const QList<IndentRun> &runs)
{
    IndentReader reader;
    auto run = runs.cbegin();
    int number = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++number) {
        while (run != runs.cend() && run->end() <= number)
            ++run;
        const qreal indent = run != runs.cend() && run->first <= number ? run->indent : 0;
        if (reader.indentOf(block) == indent)
            continue;
        QTextBlockFormat format;
        format.setTextIndent(indent);
        QTextCursor(block).mergeBlockFormat(format);
    }
}

} // namespace

struct MultipleUndo::Slot
{
    bool rich = false;
    int scroll = 0;
    int selStart = 0;
    int selLength = 0;

    // Plain text: the newest state is the ring's frozen text; each older slot
    // holds only what lies between the start and the end it shares with the
    // next newer one.
    QString text;
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    std::vector<TextCodec::LiteralBreak> breaks; // those of text, counted from its start
    QList<IndentRun> indents;                    // of the state itself, shared with the slot before while equal
    int paragraphs = 0;

    // Rich text: the newest state is the ring's shadow document; each older
    // slot holds the whole paragraphs where it differs from the next newer
    // one: they replace newerLength characters at from.
    bool changed = false;
    int from = 0;
    int newerLength = 0;
    int olderLength = 0;
    QTextDocumentFragment older;
    QTextBlockFormat blockFormat; // of the first of those paragraphs
    QTextCharFormat blockCharFormat;
};

// Whole paragraphs of the board, length characters at from, that replace
// [from, to) of an older version of it.
struct MultipleUndo::Paragraphs
{
    int from = 0;
    int to = 0;
    int length = 0;
    QTextDocumentFragment text;
    QTextBlockFormat blockFormat; // of the first of them
    QTextCharFormat blockCharFormat;
};

struct MultipleUndo::Coming
{
    int olderSlot = -1; // none when the snapshot had no predecessor
    Paragraphs newer;
};

// Paragraphs of a newer state that the shadow gave up to step back: length
// characters at from take them again.
struct MultipleUndo::Undone
{
    int from;
    int length;
    QTextDocumentFragment newer;
    QTextBlockFormat blockFormat;
    QTextCharFormat blockCharFormat;
};

namespace {

// Puts a run of whole paragraphs in place of the selection of cursor, which
// starts a paragraph; the first paragraph takes the given formats, as a
// fragment alone would leave it with those of the paragraph it lands in.
void replaceParagraphs(QTextCursor cursor, const QTextDocumentFragment &fragment, const QTextBlockFormat &block,
                       const QTextCharFormat &blockChar)
{
    const int at = cursor.selectionStart();
    cursor.removeSelectedText();
    cursor.insertFragment(fragment);
    QTextDocument *doc = cursor.document();
    QTextCursor first(doc->findBlock(at));
    first.setBlockFormat(block);
    // A paragraph's own character format sits on the separator before it, in
    // the paragraph before: set only when it differs, so that an undo leaves
    // the paragraph before alone and the next one does not take it in too.
    if (first.blockCharFormat() == blockChar)
        return;
    first.setBlockCharFormat(blockChar);
    // Setting the first paragraph's own character format drops its layout
    // without laying it out again: the row would show blank until something
    // else moved it. The layout learns that the paragraph changed.
    const QTextBlock changed = first.block();
    doc->markContentsDirty(changed.position(), changed.length());
}

// The whole paragraphs of doc around [from, to), to exclusive and clamped: up
// to the paragraph end at or after to, so that the separator there is one the
// change did not touch.
std::pair<int, int> paragraphsAround(const QTextDocument *doc, int from, int to)
{
    const int last = doc->characterCount() - 1;
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock end = doc->findBlock(to);
    return {first.position(), end.position() + end.length() - 1};
}

QTextDocumentFragment fragmentOf(QTextDocument *doc, int from, int to)
{
    QTextCursor c(doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return QTextDocumentFragment(c);
}

} // namespace

MultipleUndo::MultipleUndo(QObject *parent) : QObject(parent)
{
}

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
    stopTracking();
    m_shown.reset();
    m_newest.reset();
}

void MultipleUndo::stopTracking()
{
    if (m_tracked)
        disconnect(m_tracked, &QTextDocument::contentsChange, this, &MultipleUndo::noteChange);
    m_tracked = nullptr;
    m_shadow.reset();
    m_changed = {};
    if (m_comingShadow.valid())
        m_comingShadow.wait(); // what it copies must outlive the copying
    m_comingShadow = {};
    m_coming.clear();
}

void MultipleUndo::followCopy(QTextDocument *doc, std::future<std::unique_ptr<QTextDocument>> copy)
{
    const int capacity = m_capacity;
    init(capacity);
    if (!doc || !copy.valid())
        return;
    m_comingShadow = std::move(copy);
    m_comingLength = doc->characterCount();
    m_tracked = doc;
    connect(doc, &QTextDocument::contentsChange, this, &MultipleUndo::noteChange);
}

// The copy, once there, becomes the shadow and takes the changes of the
// snapshots taken meanwhile, each older slot learning how to go back.
void MultipleUndo::awaitShadow()
{
    if (!m_comingShadow.valid())
        return;
    std::vector<Coming> coming = std::move(m_coming);
    m_coming.clear();
    try {
        m_shadow = m_comingShadow.get();
    } catch (...) {
        m_shadow.reset();
    }
    m_comingShadow = {};
    if (!m_shadow)
        return;
    for (const Coming &change : coming) {
        Slot older;
        applyToShadow(change.newer, older);
        if (change.olderSlot >= 0 && m_slots[change.olderSlot])
            takeOlder(*m_slots[change.olderSlot], older);
    }
}

void MultipleUndo::takeOlder(Slot &slot, const Slot &older)
{
    slot.changed = older.changed;
    slot.from = older.from;
    slot.newerLength = older.newerLength;
    slot.olderLength = older.olderLength;
    slot.older = older.older;
    slot.blockFormat = older.blockFormat;
    slot.blockCharFormat = older.blockCharFormat;
}

void MultipleUndo::noteChange(int from, int removed, int added)
{
    m_changed.edit(from, removed, added);
    if (!m_restoring)
        m_editedSinceStep = true;
}

void MultipleUndo::save(QTextEdit *edit)
{
    if (m_capacity == 0 || !edit)
        return;
    QTextDocument *doc = edit->document();
    const bool rich = isRichMode(edit);
    const int newest = previous(m_write);
    // A copy still on its way is needed now; one that could not be made
    // leaves no shadow, and the ring starts afresh below.
    if (rich && m_count > 0 && m_tracked == doc && m_coming.size() >= std::min<size_t>(ComingLimit, m_capacity - 1))
        awaitShadow();
    // A ring holds snapshots of one kind, of one document; anything else starts it afresh.
    if (m_count > 0 && (m_slots[newest]->rich != rich || (rich && (m_tracked != doc || !hasShadow())))) {
        for (auto &slot : m_slots)
            slot.reset();
        m_write = m_count = 0;
    }
    if (!rich)
        stopTracking();
    else
        m_newest.reset();

    auto slot = std::make_unique<Slot>();
    slot->rich = rich;
    keepPlace(edit, *slot);
    const bool keepsOlder = m_count > 0 && newest != m_write;

    if (rich) {
        if (m_tracked == doc && m_comingShadow.valid()) {
            // The whole document is still being copied: the snapshot keeps
            // what changed since the one before, for the copy to take later.
            if (m_changed.any) {
                m_coming.push_back({keepsOlder ? newest : -1, changedParagraphs(doc, m_comingLength)});
                m_changed = {};
            }
            m_comingLength = doc->characterCount();
        } else if (m_count == 0 || m_tracked != doc || !hasShadow()) {
            stopTracking();
            m_shadow.reset(doc->clone());
            m_tracked = doc;
            connect(doc, &QTextDocument::contentsChange, this, &MultipleUndo::noteChange);
        } else {
            Slot older;
            syncShadow(doc, older);
            if (keepsOlder)
                takeOlder(*m_slots[newest], older);
        }
    } else {
        // Typing costs what it changed: the board's text copy follows each
        // change, and the newest snapshot is kept as the stretch where the
        // board has left it, so that taking the next one reads only that.
        BoardText *live = BoardText::of(doc);
        live->catchUp();
        const bool follows = m_newest && m_newest->live() == live;
        if (keepsOlder) {
            Slot &old = *m_slots[newest];
            if (follows) {
                old.text = m_newest->held();
                old.breaks = m_newest->heldBreaks();
                old.prefix = m_newest->differs() ? m_newest->from() : live->size();
                old.suffix = m_newest->differs() ? live->size() - m_newest->to() : 0;
            } else {
                // The newest snapshot is of a document gone or another one.
                PlainState was;
                if (m_newest) {
                    was.text = m_newest->text();
                    was.breaks = m_newest->literalBreaks();
                }
                keepOlderPlain(old, was, live->view(), live->literalBreaks());
            }
        }
        if (follows)
            m_newest->freeze();
        else
            m_newest = std::make_unique<FrozenText>(live);
        m_changed = {};
        keepIndents(doc, *slot, m_count > 0 ? m_slots[newest].get() : nullptr);
    }
    m_slots[m_write] = std::move(slot);
    m_write = (m_write + 1) % m_capacity;
    m_count = std::min(m_count + 1, m_capacity);
    m_depth = 0;
    m_redone = 0;
    m_shown.reset();
    m_editedSinceStep = false;
}

// Makes older the state was, kept as the stretch where it differs from the
// next newer state, now: separators of the file included, which must then
// be the same outside it (else the whole state is kept).
void MultipleUndo::keepOlderPlain(Slot &older, const PlainState &was, QStringView now,
                                  const std::vector<TextCodec::LiteralBreak> &nowBreaks)
{
    auto [prefix, suffix] = commonEnds(was.text, now);
    if (breaksOutside(was.breaks, was.text.size(), prefix, suffix) !=
        breaksOutside(nowBreaks, now.size(), prefix, suffix))
        prefix = suffix = 0;
    older.text = was.text.mid(prefix, was.text.size() - prefix - suffix);
    older.prefix = prefix;
    older.suffix = suffix;
    older.breaks.clear();
    for (const Break &b : was.breaks)
        if (b.at >= prefix && b.at < was.text.size() - suffix)
            older.breaks.push_back({b.at - prefix, b.character});
}

// The indents of the board's paragraphs, read again only where it changed
// since the newest snapshot: typing costs what it changed.
void MultipleUndo::keepIndents(QTextDocument *doc, Slot &slot, const Slot *newest)
{
    slot.paragraphs = doc->blockCount();
    const bool follows = m_indented == doc && newest && !newest->rich;
    const Span change = std::exchange(m_indentChange, {});
    if (m_indented != doc) {
        disconnect(m_indentFollow);
        m_indented = doc;
        m_indentFollow = connect(doc, &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
            m_indentChange.edit(from, removed, added);
        });
    }
    if (follows && !change.any) {
        slot.indents = newest->indents;
        return;
    }
    const int last = doc->characterCount() - 1;
    const int first = follows ? doc->findBlock(std::clamp(change.from, 0, last)).blockNumber() : 0;
    const int end = follows ? doc->findBlock(std::clamp(change.to, 0, last)).blockNumber() : slot.paragraphs - 1;
    // Paragraphs before the change keep their numbers, those after it move by what it added.
    const int added = slot.paragraphs - (follows ? newest->paragraphs : 0);
    const int oldEnd = end - added;
    if (follows && oldEnd < first - 1) { // a change not followed whole: read everything
        keepIndents(doc, slot, nullptr);
        return;
    }
    QList<IndentRun> runs;
    if (follows)
        for (const IndentRun &run : newest->indents)
            appendIndent(runs, run.first, std::min(run.end(), first) - run.first, run.indent);
    readIndents(doc, first, end, runs);
    if (follows)
        for (const IndentRun &run : newest->indents) {
            const int from = std::max(run.first, oldEnd + 1);
            appendIndent(runs, from + added, run.end() - from, run.indent);
        }
    slot.indents = follows && runs == newest->indents ? newest->indents : runs;
}

// The paragraphs of doc changed since the newest snapshot, and the stretch
// they replace in a shadow of the given length.
MultipleUndo::Paragraphs MultipleUndo::changedParagraphs(QTextDocument *doc, int shadowLength) const
{
    const int growth = doc->characterCount() - shadowLength;
    const auto [from, to] = paragraphsAround(doc, m_changed.from, m_changed.to);
    const QTextBlock first = doc->findBlock(from);
    return {from,
            std::clamp(to - growth, from, shadowLength - 1),
            to - from,
            fragmentOf(doc, from, to),
            first.blockFormat(),
            first.charFormat()};
}

// Puts newer paragraphs in the shadow, and says in older how to go back.
void MultipleUndo::applyToShadow(const Paragraphs &newer, Slot &older)
{
    older.changed = true;
    older.from = newer.from;
    older.newerLength = newer.length;
    older.olderLength = newer.to - newer.from;
    older.older = fragmentOf(m_shadow.get(), newer.from, newer.to);
    const QTextBlock shadowFirst = m_shadow->findBlock(newer.from);
    older.blockFormat = shadowFirst.blockFormat();
    older.blockCharFormat = shadowFirst.charFormat();

    QTextCursor c(m_shadow.get());
    c.setPosition(newer.from);
    c.setPosition(newer.to, QTextCursor::KeepAnchor);
    replaceParagraphs(c, newer.text, newer.blockFormat, newer.blockCharFormat);
}

// Brings the shadow up to the board, and says in older how to go back: only
// the paragraphs changed since the last snapshot are copied.
void MultipleUndo::syncShadow(QTextDocument *doc, Slot &older)
{
    if (!m_changed.any)
        return;
    applyToShadow(changedParagraphs(doc, m_shadow->characterCount()), older);
    m_changed = {};
}

MultipleUndo::PlainState MultipleUndo::stateOf(int slot) const
{
    int at = previous(m_write);
    PlainState state;
    if (m_newest) {
        state.text = m_newest->text();
        state.breaks = m_newest->literalBreaks();
    }
    while (at != slot) {
        at = previous(at);
        const Slot &s = *m_slots[at];
        const QString &text = state.text;
        QString older;
        older.reserve(s.prefix + s.text.size() + s.suffix);
        older.append(QStringView(text).first(s.prefix));
        older.append(s.text);
        older.append(QStringView(text).last(s.suffix));
        std::vector<Break> breaks;
        for (const Break &b : state.breaks)
            if (b.at < s.prefix)
                breaks.push_back(b);
        for (const Break &b : s.breaks)
            breaks.push_back({b.at + s.prefix, b.character});
        const qsizetype growth = older.size() - text.size();
        for (const Break &b : state.breaks)
            if (b.at >= text.size() - s.suffix)
                breaks.push_back({b.at + growth, b.character});
        state = {std::move(older), std::move(breaks)};
    }
    return state;
}

bool MultipleUndo::newestIsPresent(QTextEdit *edit) const
{
    if (m_count == 0)
        return false;
    const Slot &newest = *m_slots[previous(m_write)];
    QTextDocument *doc = edit->document();
    if (newest.rich != isRichMode(edit))
        return false;
    if (newest.rich)
        return m_tracked == doc && hasShadow() && !m_changed.any;
    return m_newest && m_newest->live() == BoardText::of(doc) && !m_newest->differs();
}

void MultipleUndo::keepPlace(QTextEdit *edit, Slot &slot)
{
    const QTextCursor cursor = edit->textCursor();
    slot.selStart = cursor.selectionStart();
    slot.selLength = cursor.selectionEnd() - cursor.selectionStart();
    slot.scroll = edit->verticalScrollBar()->value();
}

bool MultipleUndo::step(QTextEdit *edit, bool undo)
{
    if (m_capacity == 0 || !edit)
        return true;
    if (m_depth != 0 && typedSinceStep(edit)) {
        keepShown(edit);
        save(edit);
    }
    const bool done = stepOnce(edit, undo);
    followShown(edit);
    return done;
}

bool MultipleUndo::typedSinceStep(QTextEdit *edit) const
{
    QTextDocument *doc = edit->document();
    if (isRichMode(edit))
        return m_tracked == doc && m_editedSinceStep;
    return m_shown && m_shown->live() == BoardText::of(doc) && !m_shown->matchesLive();
}

// Where a step leaves an undo under way, what it shows is followed from now.
void MultipleUndo::followShown(QTextEdit *edit)
{
    m_editedSinceStep = false;
    if (m_depth == 0 || isRichMode(edit)) {
        m_shown.reset();
        return;
    }
    BoardText *live = BoardText::of(edit->document());
    if (m_shown && m_shown->live() == live)
        m_shown->freeze();
    else
        m_shown = std::make_unique<FrozenText>(live);
}

// The board was changed after a step: the state that step showed becomes the
// newest snapshot, after every one the ring holds, so that the present comes
// next. None is added when the step showed the newest one.
void MultipleUndo::keepShown(QTextEdit *edit)
{
    const int shown = shownSlot();
    const int newest = previous(m_write);
    if (shown == newest || !m_slots[shown] || !m_slots[newest])
        return;
    const Slot &was = *m_slots[shown];
    auto slot = std::make_unique<Slot>();
    slot->rich = was.rich;
    slot->scroll = was.scroll;
    slot->selStart = was.selStart;
    slot->selLength = was.selLength;
    slot->indents = was.indents;
    slot->paragraphs = was.paragraphs;
    if (!was.rich) {
        if (!m_newest || !m_shown)
            return;
        PlainState newestState{m_newest->text(), m_newest->literalBreaks()};
        keepOlderPlain(*m_slots[newest], newestState, m_shown->text(), m_shown->literalBreaks());
        m_newest = std::move(m_shown);
    } else {
        if (edit->document() == m_tracked)
            awaitShadow();
        if (edit->document() != m_tracked || !m_shadow)
            return;
        // The shadow steps back to the state shown, for good; the newest
        // snapshot learns how to come back from there, as one run of paragraphs.
        const int newestLength = m_shadow->characterCount();
        Span span;
        std::vector<Undone> undone;
        shadowBack(shown, span, undone);
        Slot older;
        if (span.any) {
            const int growth = newestLength - m_shadow->characterCount();
            const auto [from, to] = paragraphsAround(m_shadow.get(), span.from, span.to);
            shadowForward(undone);
            const QTextBlock first = m_shadow->findBlock(from);
            older.changed = true;
            older.from = from;
            older.newerLength = to - from;
            older.olderLength = to + growth - from;
            older.older = fragmentOf(m_shadow.get(), from, to + growth);
            older.blockFormat = first.blockFormat();
            older.blockCharFormat = first.charFormat();
            Span again;
            shadowBack(shown, again, undone);
        }
        takeOlder(*m_slots[newest], older);
    }
    m_slots[m_write] = std::move(slot);
    m_write = (m_write + 1) % m_capacity;
    m_count = std::min(m_count + 1, m_capacity);
}

bool MultipleUndo::stepOnce(QTextEdit *edit, bool undo)
{
    if (undo) {
        if (m_depth == 0) {
            // The present state, so that redo can come back to it. When the
            // newest snapshot already holds the present text (one taken after
            // a change, as the first change after a load is), it only takes
            // the caret's place: a second copy would make the first undo show
            // nothing.
            if (newestIsPresent(edit))
                keepPlace(edit, *m_slots[previous(m_write)]);
            else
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

void MultipleUndo::restorePlain(QTextDocument *doc, int slot)
{
    // Only the stretch that differs is rewritten: an undo on a large board
    // stays quick, and the text around keeps its marks.
    PlainState state = stateOf(slot);
    const QString &target = state.text;
    BoardText *live = BoardText::of(doc);
    const QStringView present = live->view();
    const auto [prefix, suffix] = commonEnds(present, target);
    const qsizetype presentEnd = present.size() - suffix; // the view lasts until the board changes
    QTextCursor cursor(doc);
    cursor.setPosition(prefix);
    cursor.setPosition(presentEnd, QTextCursor::KeepAnchor);
    const QString middle = target.mid(prefix, target.size() - prefix - suffix);
    if (middle.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(middle, QTextCharFormat());
    // The separators that were characters of the file come back with the text.
    live->setLiteralBreaks(std::move(state.breaks));
    restoreIndents(doc, m_slots[slot]->indents);
}

bool MultipleUndo::restoreRich(QTextDocument *doc, int slot)
{
    if (doc == m_tracked)
        awaitShadow();
    if (doc != m_tracked || !m_shadow)
        return false;
    // Where the board differs from the shadow, in the shadow's coordinates...
    Span span;
    if (m_changed.any) {
        const int growth = doc->characterCount() - m_shadow->characterCount();
        const int from = std::clamp(m_changed.from, 0, doc->characterCount() - 1);
        const int to = std::clamp(m_changed.to, from, doc->characterCount() - 1);
        span.edit(from, to - from, std::max(to - growth, from) - from);
    }
    // ...then the shadow steps back to the slot, keeping what it gives up so
    // that it comes forward again afterwards.
    std::vector<Undone> undone;
    const auto forwardAgain = qScopeGuard([&] { shadowForward(undone); });
    shadowBack(slot, span, undone);
    if (!span.any)
        return true;
    // The shadow now shows the slot: the board takes the paragraphs that differ.
    const int growth = m_shadow->characterCount() - doc->characterCount();
    const auto [from, to] = paragraphsAround(m_shadow.get(), span.from, span.to);
    const QTextBlock first = m_shadow->findBlock(from);
    QTextCursor c(doc);
    c.setPosition(from);
    c.setPosition(std::clamp(to - growth, from, doc->characterCount() - 1), QTextCursor::KeepAnchor);
    replaceParagraphs(c, fragmentOf(m_shadow.get(), from, to), first.blockFormat(), first.charFormat());
    return true;
}

// The shadow steps back from the newest snapshot to slot, paragraph runs at a
// time: undone keeps what it gives up, span grows over where it changed.
void MultipleUndo::shadowBack(int slot, Span &span, std::vector<Undone> &undone)
{
    for (int at = previous(m_write); at != slot;) {
        at = previous(at);
        const Slot &s = *m_slots[at];
        if (!s.changed)
            continue; // nothing changed between the two snapshots
        const QTextBlock first = m_shadow->findBlock(s.from);
        undone.push_back({s.from, s.olderLength, fragmentOf(m_shadow.get(), s.from, s.from + s.newerLength),
                          first.blockFormat(), first.charFormat()});
        QTextCursor c(m_shadow.get());
        c.setPosition(s.from);
        c.setPosition(s.from + s.newerLength, QTextCursor::KeepAnchor);
        replaceParagraphs(c, s.older, s.blockFormat, s.blockCharFormat);
        span.edit(s.from, s.newerLength, s.olderLength);
    }
}

// The shadow takes back, newest last, what shadowBack gave up.
void MultipleUndo::shadowForward(std::vector<Undone> &undone)
{
    for (auto it = undone.rbegin(); it != undone.rend(); ++it) {
        QTextCursor c(m_shadow.get());
        c.setPosition(it->from);
        c.setPosition(it->from + it->length, QTextCursor::KeepAnchor);
        replaceParagraphs(c, it->newer, it->blockFormat, it->blockCharFormat);
    }
    undone.clear();
}

bool MultipleUndo::restore(QTextEdit *edit, int slot)
{
    const Slot &s = *m_slots[slot];
    const bool updates = edit->updatesEnabled();
    edit->setUpdatesEnabled(false);
    m_restoring = true;
    const auto endUpdate = qScopeGuard([this, edit, updates] {
        m_restoring = false;
        edit->setUpdatesEnabled(updates);
    });
    try {
        QTextDocument *doc = edit->document();
        if (s.rich) {
            if (!restoreRich(doc, slot))
                return false;
        } else {
            restorePlain(doc, slot);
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
