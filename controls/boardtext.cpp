#include "controls/boardtext.h"

#include <QAbstractTextDocumentLayout>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Room left free after a whole read: typing then grows the copy in place.
qsizetype gapFor(qsizetype size)
{
    return std::max<qsizetype>(4096, size / 16);
}

// Characters [from, to) of doc, read a paragraph at a time: a cursor's
// selection would be moved to the edges of a table or frame it crosses.
void readDocument(const QTextDocument *doc, qsizetype from, qsizetype to, char16_t *out)
{
    if (to - from <= 64) {
        // A few characters, as typing gives: no copy of their paragraph.
        for (qsizetype i = from; i < to; ++i)
            *out++ = doc->characterAt(int(i)).unicode();
        return;
    }
    for (QTextBlock b = doc->findBlock(int(from)); b.isValid() && from < to; b = b.next()) {
        const qsizetype start = b.position();
        const QString text = b.text();
        const qsizetype textEnd = std::min(start + text.size(), to);
        if (from < textEnd) {
            std::memcpy(out, text.utf16() + (from - start), (textEnd - from) * sizeof(char16_t));
            out += textEnd - from;
            from = textEnd;
        }
        // The separator that ends the paragraph: a paragraph mark, or a frame's.
        const qsizetype separator = start + b.length() - 1;
        if (from == separator && from < to) {
            *out++ = doc->characterAt(int(separator)).unicode();
            ++from;
        }
    }
}

// A plain text as the document holds it once given whole: each line break
// (CR LF, CR, LF or a paragraph mark) and each frame mark starts a paragraph.
QString rawTextOf(const QString &text)
{
    QString raw(text.size(), Qt::Uninitialized);
    const auto *in = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *end = in + text.size();
    char16_t *out = reinterpret_cast<char16_t *>(raw.data());
    char16_t *const start = out;
    for (; in < end; ++in) {
        const char16_t c = *in;
        if (c == u'\r' && in + 1 < end && in[1] == u'\n')
            continue; // the LF that follows ends the paragraph
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xFDD0 || c == 0xFDD1)
            *out++ = QChar::ParagraphSeparator;
        else
            *out++ = c;
    }
    raw.truncate(out - start);
    return raw;
}

qsizetype documentSize(const QTextDocument *doc)
{
    return std::max(doc->characterCount() - 1, 0);
}

using Break = TextCodec::LiteralBreak;

bool breakBefore(const Break &b, qsizetype at)
{
    return b.at < at;
}

// Appends breaks to out, each moved by shift.
void appendShifted(std::vector<Break> &out, std::span<const Break> breaks, qsizetype shift)
{
    for (const Break &b : breaks)
        out.push_back({b.at + shift, b.character});
}

} // namespace

BoardText *BoardText::of(QTextDocument *doc)
{
    if (!doc)
        return nullptr;
    if (auto *text = doc->findChild<BoardText *>(QString(), Qt::FindDirectChildrenOnly))
        return text;
    return new BoardText(doc);
}

void BoardText::setPlainText(QTextDocument *doc, const QString &text)
{
    BoardText *copy = of(doc);
    copy->m_expected = rawTextOf(text);
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    doc->setPlainText(text);
    doc->setUndoRedoEnabled(undo);
    copy->m_expected.clear();
}

BoardText::BoardText(QTextDocument *doc) : QObject(doc), m_doc(doc)
{
    // A document reports its changes only once it has a layout.
    doc->documentLayout();
    readAll();
    connect(doc, &QTextDocument::contentsChange, this, &BoardText::followChange);
}

BoardText::~BoardText()
{
    // What the frozen texts lean on goes: each keeps its whole text.
    for (FrozenText *frozen : m_frozen) {
        frozen->takeWhole(0);
        frozen->m_live = nullptr;
    }
}

void BoardText::readAll()
{
    adopt(m_doc->toRawText());
}

void BoardText::adopt(QString &&text)
{
    // A large string grows in place: the gap costs no copy of the text.
    m_store = std::move(text);
    const qsizetype size = m_store.size();
    m_store.resize(size + gapFor(size));
    m_gapStart = size;
    m_gapEnd = m_store.size();
}

void BoardText::setLiteralBreaks(std::vector<TextCodec::LiteralBreak> breaks)
{
    catchUp();
    // Only the stretch from the first to the last entry that differs changes.
    const std::vector<Break> &old = m_literalBreaks;
    size_t head = 0;
    while (head < old.size() && head < breaks.size() && old[head] == breaks[head])
        ++head;
    size_t tail = 0;
    while (tail < old.size() - head && tail < breaks.size() - head &&
           old[old.size() - 1 - tail] == breaks[breaks.size() - 1 - tail])
        ++tail;
    if (head == old.size() && head == breaks.size())
        return;
    qsizetype from = size();
    qsizetype to = 0;
    const auto widen = [&](const std::vector<Break> &list) {
        for (size_t i = head; i < list.size() - tail; ++i) {
            from = std::min(from, list[i].at);
            to = std::max(to, list[i].at + 1);
        }
    };
    widen(old);
    widen(breaks);
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    for (FrozenText *frozen : m_frozen)
        frozen->beforeChange(from, to - from, to - from);
    m_literalBreaks = std::move(breaks);
}

std::vector<TextCodec::LiteralBreak> BoardText::literalBreaksIn(qsizetype from, qsizetype to) const
{
    const auto first = std::lower_bound(m_literalBreaks.begin(), m_literalBreaks.end(), from, breakBefore);
    const auto last = std::lower_bound(first, m_literalBreaks.end(), to, breakBefore);
    return {first, last};
}

void BoardText::setLiteralBreaks(qsizetype from, qsizetype to, std::span<const TextCodec::LiteralBreak> breaks)
{
    catchUp();
    from = std::clamp<qsizetype>(from, 0, size());
    to = std::clamp<qsizetype>(to, from, size());
    m_expectedBreaks.reset();
    auto first = std::lower_bound(m_literalBreaks.begin(), m_literalBreaks.end(), from, breakBefore);
    auto last = std::lower_bound(first, m_literalBreaks.end(), to, breakBefore);
    if (std::equal(first, last, breaks.begin(), breaks.end()))
        return;
    // The frozen texts keep the separators the stretch had.
    for (FrozenText *frozen : m_frozen)
        frozen->beforeChange(from, to - from, to - from);
    const auto at = m_literalBreaks.erase(first, last);
    m_literalBreaks.insert(at, breaks.begin(), breaks.end());
}

void BoardText::expectLiteralBreaks(qsizetype from, qsizetype to, std::vector<TextCodec::LiteralBreak> breaks)
{
    m_expectedBreaks = Expected{from, to, std::move(breaks)};
}

void BoardText::rebuild()
{
    const qsizetype size = documentSize(m_doc);
    for (FrozenText *frozen : m_frozen)
        frozen->takeWhole(size);
    m_literalBreaks.clear();
    ++m_rebuilds;
    readAll();
}

void BoardText::followChange(int from, int removed, int added)
{
    // Whatever way the change is followed, the separators it was said to
    // bring are in place once it is.
    const auto expected = std::exchange(m_expectedBreaks, std::nullopt);
    const auto placeExpected = qScopeGuard([this, &expected] {
        if (expected)
            setLiteralBreaks(expected->from, expected->to, expected->breaks);
    });
    const qsizetype was = size();
    const qsizetype present = documentSize(m_doc);
    // The document counts its final paragraph mark, which the text leaves
    // out, and reports it on either side of a change as it pleases: each side
    // is cut back to the text's end. When the document is left empty (it may
    // report that before the removal it comes from), all of it went.
    qsizetype at = from;
    qsizetype rem = removed;
    qsizetype add = added;
    if (present == 0) {
        at = add = 0;
        rem = was;
    } else if (at >= 0 && at <= std::min(was, present)) {
        rem = std::min(rem, was - at);
        add = std::min(add, present - at);
    }
    if (at < 0 || rem < 0 || add < 0 || at > was || at + add > present || was - rem + add != present) {
        rebuild();
        return;
    }
    if (rem == 0 && add == 0)
        return;

    // Most of the document, as loading gives it, is read in one piece, which
    // then becomes the copy; a few paragraphs are read where they are.
    QString whole;
    std::unique_ptr<char16_t[]> part;
    QStringView now;
    if (add > 4096 && add >= present / 2) {
        // A text given whole is taken as it was given.
        whole = at == 0 && m_expected.size() == present ? std::move(m_expected) : m_doc->toRawText();
        if (whole.size() != present) {
            rebuild();
            return;
        }
        now = QStringView(whole).sliced(at, add);
    } else {
        part.reset(new char16_t[add]);
        readDocument(m_doc, at, at + add, part.get());
        now = QStringView(part.get(), add);
    }
    // Formatting changes and merged edits report more than they changed: only
    // what differs counts, so that the frozen texts stay as narrow as the edit.
    qsizetype prefix = 0;
    const qsizetype shorter = std::min(rem, add);
    while (prefix < shorter && this->at(at + prefix) == now[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix && this->at(at + rem - suffix - 1) == now[add - suffix - 1])
        ++suffix;
    at += prefix;
    rem -= prefix + suffix;
    add -= prefix + suffix;
    if (rem == 0 && add == 0)
        return;
    for (FrozenText *frozen : m_frozen)
        frozen->beforeChange(at, rem, add);
    if (!m_literalBreaks.empty()) {
        const auto before = [](const TextCodec::LiteralBreak &b, qsizetype at) { return b.at < at; };
        auto first = std::lower_bound(m_literalBreaks.begin(), m_literalBreaks.end(), at, before);
        auto last = std::lower_bound(first, m_literalBreaks.end(), at + rem, before);
        for (auto it = m_literalBreaks.erase(first, last); it != m_literalBreaks.end(); ++it)
            it->at += add - rem;
    }
    if (whole.isNull())
        replace(at, rem, now.sliced(prefix, add));
    else
        adopt(std::move(whole));
}

void BoardText::moveGap(qsizetype at)
{
    const qsizetype gap = m_gapEnd - m_gapStart;
    char16_t *data = buffer();
    if (at < m_gapStart)
        std::memmove(data + at + gap, data + at, (m_gapStart - at) * sizeof(char16_t));
    else if (at > m_gapStart)
        std::memmove(data + m_gapStart, data + m_gapEnd, (at - m_gapStart) * sizeof(char16_t));
    m_gapStart = at;
    m_gapEnd = at + gap;
}

void BoardText::replace(qsizetype at, qsizetype removed, QStringView text)
{
    moveGap(at);
    m_gapEnd += removed;
    const qsizetype added = text.size();
    if (m_gapEnd - m_gapStart < added) {
        const qsizetype length = size() + added;
        const qsizetype capacity = length + gapFor(length);
        const qsizetype tail = m_store.size() - m_gapEnd;
        // Growing keeps the string's start in place: only the text after the
        // gap moves, to the new end.
        m_store.resize(capacity);
        char16_t *data = buffer();
        std::memmove(data + capacity - tail, data + m_gapEnd, tail * sizeof(char16_t));
        m_gapEnd = capacity - tail;
    }
    std::memcpy(buffer() + m_gapStart, text.utf16(), added * sizeof(char16_t));
    m_gapStart += added;
}

void BoardText::catchUp()
{
    // A change made while the document was reporting another one is not
    // reported: the length shows it before anything reads the text.
    if (size() != documentSize(m_doc))
        rebuild();
}

QStringView BoardText::view()
{
    catchUp();
    moveGap(size());
    return QStringView(m_store).first(size());
}

void BoardText::copyOut(qsizetype from, qsizetype length, QChar *out) const
{
    char16_t *to = reinterpret_cast<char16_t *>(out);
    const qsizetype before = std::clamp<qsizetype>(m_gapStart - from, 0, length);
    const auto *data = reinterpret_cast<const char16_t *>(m_store.utf16());
    std::memcpy(to, data + from, before * sizeof(char16_t));
    std::memcpy(to + before, data + m_gapEnd + (from + before - m_gapStart), (length - before) * sizeof(char16_t));
}

QString BoardText::mid(qsizetype from, qsizetype length) const
{
    from = std::clamp<qsizetype>(from, 0, size());
    length = std::clamp<qsizetype>(length, 0, size() - from);
    QString out(length, Qt::Uninitialized);
    copyOut(from, length, out.data());
    return out;
}

FrozenText::FrozenText(BoardText *live) : m_live(live)
{
    if (m_live) {
        m_live->catchUp();
        m_live->m_frozen.push_back(this);
    }
}

FrozenText::~FrozenText()
{
    if (m_live)
        std::erase(m_live->m_frozen, this);
}

void FrozenText::freeze()
{
    if (!m_live)
        return;
    m_live->catchUp();
    m_differs = false;
    m_from = m_to = 0;
    m_held.clear();
    m_heldBreaks.clear();
}

qsizetype FrozenText::size() const
{
    if (!m_live)
        return m_held.size();
    if (!m_differs)
        return m_live->size();
    return m_from + m_held.size() + (m_live->size() - m_to);
}

QString FrozenText::text() const
{
    if (!m_live)
        return m_held;
    if (!m_differs)
        return m_live->mid(0, m_live->size());
    QString out(size(), Qt::Uninitialized);
    QChar *p = out.data();
    m_live->copyOut(0, m_from, p);
    p += m_from;
    std::memcpy(p, m_held.constData(), m_held.size() * sizeof(QChar));
    p += m_held.size();
    m_live->copyOut(m_to, m_live->size() - m_to, p);
    return out;
}

bool FrozenText::matchesLive() const
{
    if (!m_live)
        return false;
    if (!m_differs)
        return true;
    if (m_to - m_from != m_held.size() || m_live->mid(m_from, m_to - m_from) != m_held)
        return false;
    std::vector<Break> live;
    appendShifted(live, m_live->literalBreaksIn(m_from, m_to), -m_from);
    return live == m_heldBreaks;
}

std::vector<TextCodec::LiteralBreak> FrozenText::literalBreaks() const
{
    if (!m_live)
        return m_heldBreaks;
    const std::vector<Break> &live = m_live->m_literalBreaks;
    if (!m_differs)
        return live;
    const auto from = std::lower_bound(live.begin(), live.end(), m_from, breakBefore);
    const auto to = std::lower_bound(from, live.end(), m_to, breakBefore);
    std::vector<Break> out(live.begin(), from);
    appendShifted(out, m_heldBreaks, m_from);
    appendShifted(out, std::span<const Break>(to, live.end()), m_from + m_held.size() - m_to);
    return out;
}

void FrozenText::beforeChange(qsizetype at, qsizetype removed, qsizetype added)
{
    if (!m_differs) {
        m_differs = true;
        m_from = at;
        m_to = at + added;
        m_held = m_live->mid(at, removed);
        m_heldBreaks.clear();
        appendShifted(m_heldBreaks, m_live->literalBreaksIn(at, at + removed), -at);
        return;
    }
    // The stretch grows to cover the change; what it takes in outside its
    // old edges is still as it was frozen, and is read before it changes.
    if (at < m_from) {
        m_held.prepend(m_live->mid(at, m_from - at));
        std::vector<Break> breaks;
        appendShifted(breaks, m_live->literalBreaksIn(at, m_from), -at);
        appendShifted(breaks, m_heldBreaks, m_from - at);
        m_heldBreaks = std::move(breaks);
    }
    if (at + removed > m_to) {
        appendShifted(m_heldBreaks, m_live->literalBreaksIn(m_to, at + removed), m_held.size() - m_to);
        m_held.append(m_live->mid(m_to, at + removed - m_to));
    }
    const qsizetype to = std::max(m_to, at + removed);
    m_from = std::min(m_from, at);
    m_to = to + added - removed;
}

void FrozenText::takeWhole(qsizetype liveSizeAfter)
{
    m_heldBreaks = literalBreaks();
    m_held = text();
    m_differs = true;
    m_from = 0;
    m_to = liveSizeAfter;
}
