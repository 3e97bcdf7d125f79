/*
 * Keeps one line of text together with counts of the exact and case-insensitive occurrences of a
 * fixed set of texts, so that presence tests can be answered from the counts instead of by
 * scanning. The constructor files the counted texts, and assign and recount build the counts in
 * one walk. replaceRanges edits the text and corrects the counts by counting only around the
 * edited places, once before the edit and once after. For each text searched lately, find and
 * moveUnsearched keep where a search must resume and the windows where edits could have made
 * matches, so repeated folds skip text already searched. m_version rises with each change and
 * invalidates the positions cache.
 */
#include "markup/previewline.h"

#include "markup/previewstrings.h"

#include <algorithm>
#include <bitset>

IndexedPreviewLine::IndexedPreviewLine(const QStringList &counted)
{
    for (const QString &c : counted) {
        // Empty and repeated texts are skipped, so each counted text has a single index and a
        // length of at least one.
        if (c.isEmpty() || m_countedIndex.contains(c))
            continue;
        m_countedIndex.insert(c, int(m_counted.size()));
        // m_longest bounds how far around an edit replaceRanges looks for the characters of
        // counted texts.
        m_longest = std::max(m_longest, c.size());
        m_counted.push_back(Counted{c, 0, 0});
    }
}

void IndexedPreviewLine::assign(const QString &s)
{
    m_text = s;
    ++m_version;
    // The search memory describes positions in the old text, so assigning a new text drops all of
    // it.
    m_unsearched.clear();
    recount();
}

void IndexedPreviewLine::recount()
{
    // Texts with a non-negative foldedFirst value are filed under it and tested in the single walk
    // below. The rest are counted by countAround over one range covering the whole text.
    std::vector<int> byFirst[128];
    // With the range {0, size}, countAround counts every start from 0 to size minus the text's
    // length.
    const std::vector<Range> whole{{0, m_text.size()}};
    for (size_t k = 0; k < m_counted.size(); ++k) {
        Counted &c = m_counted[k];
        c.exact = 0;
        c.anyCase = 0;
        const int first = PreviewText::foldedFirst(c.text);
        if (first >= 0)
            byFirst[first].push_back(int(k));
        else
            countAround(m_text, whole, c.text, c.exact, c.anyCase);
    }
    // One walk for the texts filed by their first character.
    const QStringView text(m_text);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t f = text.at(i).toCaseFolded().unicode();
        // Only folded characters below 128 index byFirst, so other positions can start none of the
        // filed texts.
        if (f >= 128)
            continue;
        for (int k : byFirst[f]) {
            Counted &c = m_counted[size_t(k)];
            if (i + c.text.size() > n)
                continue;
            const QStringView at = text.mid(i, c.text.size());
            // An exact match is also a case-insensitive one, so it is tested only inside. Since i
            // advances by one, overlapping occurrences are each counted.
            if (at.compare(c.text, Qt::CaseInsensitive) == 0) {
                ++c.anyCase;
                if (at == c.text)
                    ++c.exact;
            }
        }
    }
}

const IndexedPreviewLine::Counted *IndexedPreviewLine::counted(const QString &s) const
{
    const auto it = m_countedIndex.constFind(s);
    // Null for a text outside the counted list, and callers then fall back to searching the text.
    return it == m_countedIndex.constEnd() ? nullptr : &m_counted[size_t(*it)];
}

bool IndexedPreviewLine::contains(const QString &s) const
{
    if (const Counted *c = counted(s))
        return c->exact > 0;
    return m_text.contains(s);
}

const std::vector<qsizetype> &IndexedPreviewLine::positions(const QString &sep) const
{
    // The cache holds only positions for the current version; the first call after any edit
    // empties it for every separator.
    if (m_positionsVersion != m_version) {
        m_positions.clear();
        m_positionsVersion = m_version;
    }
    auto it = m_positions.find(sep);
    if (it != m_positions.end())
        return *it;
    std::vector<qsizetype> found;
    const Counted *c = counted(sep);
    // An empty separator yields no positions, and a counted separator whose exact count is zero
    // skips the scan.
    if (!sep.isEmpty() && (!c || c->exact > 0)) {
        // Resuming after the whole match keeps occurrences from overlapping: "aa" in "aaaa" gives
        // 0 and 2.
        for (qsizetype pos = m_text.indexOf(sep); pos >= 0; pos = m_text.indexOf(sep, pos + sep.size()))
            found.push_back(pos);
    }
    return *m_positions.insert(sep, std::move(found));
}

qsizetype IndexedPreviewLine::indexOf(const QString &s, qsizetype from) const
{
    // A counted text with no exact occurrence answers -1 without searching.
    if (const Counted *c = counted(s); c && c->exact == 0)
        return -1;
    return m_text.indexOf(s, from);
}

// Adds to exact and anyCase, for every range, the occurrences starting near it. next only moves
// forward, so a start is not counted twice by neighbouring windows when the ranges come sorted by
// start.
void IndexedPreviewLine::countAround(const QString &text, const std::vector<Range> &ranges, const QString &c,
                                     qsizetype &exact, qsizetype &anyCase)
{
    const qsizetype n = c.size();
    const qsizetype lastStart = text.size() - n;
    qsizetype next = 0; // the first start not counted yet
    for (const Range &r : ranges) {
        // An occurrence is touched when it holds an edited character, or
        // straddles the place where characters were only taken away.
        qsizetype a = r.start - n + 1;
        // For length 3 and range {10, 2}, starts 8 to 11 hold character 10 or 11. For the empty
        // range {10, 0}, b is 9, so starts 8 and 9 straddle position 10.
        qsizetype b = r.length > 0 ? r.start + r.length - 1 : r.start - 1;
        a = std::max({a, next, qsizetype(0)});
        // An occurrence must fit in the text; when c is longer than the text, lastStart is
        // negative and the range is skipped.
        b = std::min(b, lastStart);
        if (a > b)
            continue;
        next = b + 1;
        // The window holds starts a to b plus n-1 trailing characters, so a match found at offset
        // at most span is whole.
        const QStringView window = QStringView(text).mid(a, b - a + n);
        const qsizetype span = b - a;
        // Stepping by one counts overlapping occurrences, as recount does.
        for (qsizetype p = window.indexOf(c); p >= 0 && p <= span; p = window.indexOf(c, p + 1))
            ++exact;
        for (qsizetype p = window.indexOf(c, 0, Qt::CaseInsensitive); p >= 0 && p <= span;
             p = window.indexOf(c, p + 1, Qt::CaseInsensitive))
            ++anyCase;
    }
}

namespace {

// The ASCII characters, case folded, that a stretch of text holds: a text
// holding one that is not there cannot start in it, in any case.
using Folded = std::bitset<128>;

Folded foldedIn(QStringView s)
{
    Folded set;
    for (QChar c : s) {
        const char16_t f = c.toCaseFolded().unicode();
        if (f < 128)
            set.set(f);
    }
    return set;
}

Folded foldedOf(const QString &s)
{
    return foldedIn(s);
}

} // namespace

// The multi-range path copies the gaps between ranges in order, so the ranges must be sorted, must
// not overlap and must lie inside the text.
void IndexedPreviewLine::replaceRanges(const std::vector<Range> &ranges, const QString &to)
{
    if (ranges.empty())
        return;
    // The character sets of the counted texts are built once, on the first edit.
    if (m_folded.size() != m_counted.size()) {
        m_folded.clear();
        for (const Counted &c : m_counted)
            m_folded.push_back(foldedOf(c.text));
    }
    // One stretch around every range for all the counted texts; a text whose
    // characters are not all in it is neither made nor broken there.
    auto present = [&](const QString &text, const std::vector<Range> &rs) {
        Folded set;
        for (const Range &r : rs) {
            // Reaching m_longest characters on each side covers every occurrence that could touch
            // the range.
            const qsizetype a = std::max<qsizetype>(0, r.start - m_longest);
            const qsizetype b = std::min(text.size(), r.start + r.length + m_longest);
            set |= foldedIn(QStringView(text).mid(a, b - a));
        }
        return set;
    };
    const Folded around = present(m_text, ranges);
    // Holds a pair for each counted text: the exact count at 2k and the case-insensitive count at
    // 2k+1.
    std::vector<qsizetype> before(m_counted.size() * 2, 0);
    for (size_t k = 0; k < m_counted.size(); ++k) {
        // A text with a character missing from the stretch has no occurrence there, so its before
        // counts stay zero.
        if ((m_folded[k] & ~around).none())
            countAround(m_text, ranges, m_counted[k].text, before[2 * k], before[2 * k + 1]);
    }

    std::vector<Range> fresh;
    fresh.reserve(ranges.size());
    if (ranges.size() == 1) {
        // In place: no new buffer for the common single edit.
        m_text.replace(ranges.front().start, ranges.front().length, to);
        fresh.push_back(Range{ranges.front().start, to.size()});
    } else {
        qsizetype removed = 0;
        for (const Range &r : ranges)
            removed += r.length;
        m_scratch.resize(0);
        // Reserves the final size: for 20 characters, two ranges of 3 and a one-character
        // replacement, that is 20 - 6 + 2 = 16.
        m_scratch.reserve(m_text.size() - removed + qsizetype(ranges.size()) * to.size());
        qsizetype last = 0;
        for (const Range &r : ranges) {
            m_scratch += QStringView(m_text).mid(last, r.start - last);
            // fresh records where each replacement lands in the new text; moveUnsearched and the
            // recount after the edit need it.
            fresh.push_back(Range{m_scratch.size(), to.size()});
            m_scratch += to;
            last = r.start + r.length;
        }
        m_scratch += QStringView(m_text).mid(last);
        m_text.swap(m_scratch);
    }
    ++m_version;
    moveUnsearched(ranges, fresh);

    const Folded after = present(m_text, fresh);
    for (size_t k = 0; k < m_counted.size(); ++k) {
        qsizetype exact = 0;
        qsizetype anyCase = 0;
        if ((m_folded[k] & ~after).none())
            countAround(m_text, fresh, m_counted[k].text, exact, anyCase);
        // Occurrences away from the edits are unchanged, so only the difference is applied. For
        // example, a count of 3 with one occurrence near the edit before and none after becomes 2.
        m_counted[k].exact += exact - before[2 * k];
        m_counted[k].anyCase += anyCase - before[2 * k + 1];
    }
}

// Searches only where the memory for s says a match could still start: its windows first, then
// from its from to the end.
std::vector<qsizetype> IndexedPreviewLine::find(const QString &s, bool firstOnly)
{
    std::vector<qsizetype> found;
    const qsizetype n = s.size();
    const QStringView text(m_text);
    // The first occurrence starting in [from, before), or -1.
    auto search = [&](qsizetype from, qsizetype before) -> qsizetype {
        from = std::max<qsizetype>(from, 0);
        // before is clamped to the last start at which s still fits.
        before = std::min(before, text.size() - n + 1);
        if (from >= before)
            return -1;
        // The slice lets matches start only before before. For from 5, before 8 and a length of 3,
        // mid(5, 5) allows starts 5 to 7.
        const qsizetype at = text.mid(from, before - from + n - 1).indexOf(s, 0, Qt::CaseInsensitive);
        return at < 0 ? -1 : from + at;
    };
    auto collect = [&](qsizetype from, qsizetype before) {
        // Starting after the last hit keeps occurrences non-overlapping across windows.
        qsizetype next = found.empty() ? from : std::max(from, found.back() + n);
        for (qsizetype at = search(next, before); at >= 0; at = search(next, before)) {
            found.push_back(at);
            if (firstOnly)
                return;
            next = at + n;
        }
    };
    auto known = m_unsearched.find(s);
    if (known == m_unsearched.end()) {
        // The memory is capped at 64 texts; clearing it sends every text back to a full search.
        if (m_unsearched.size() >= 64)
            m_unsearched.clear();
        // A new entry has from 0 and no windows, so its first search covers the whole text.
        known = m_unsearched.insert(s, Unsearched{});
    }
    for (const Range &w : known->windows) {
        collect(w.start, w.start + w.length);
        if (firstOnly && !found.empty())
            break;
    }
    if (!(firstOnly && !found.empty()))
        collect(known->from, text.size());
    // Nothing starts before the first occurrence (or anywhere, when none was
    // found or all were taken); the edit that follows reopens its own places.
    known->windows.clear();
    // A first-only hit may still be there after the caller's edit, so the next search resumes at
    // it. Every other outcome has searched everything.
    known->from = (firstOnly && !found.empty()) ? found.front() : text.size();
    if (!firstOnly && !found.empty())
        known->from = text.size();
    return found;
}

// Moves each remembered from and window into the coordinates of the edited text, then adds windows
// for the places where the edit could have made new matches.
void IndexedPreviewLine::moveUnsearched(const std::vector<Range> &old, const std::vector<Range> &fresh)
{
    if (m_unsearched.isEmpty())
        return;
    // Where a position of the old text stands in the new one; a position inside
    // a replaced range goes to the start (low) or the end (high) of its replacement.
    auto map = [&](qsizetype x, bool high) -> qsizetype {
        // Finds the last old range starting at or before x.
        auto it = std::upper_bound(old.begin(), old.end(), x, [](qsizetype v, const Range &r) { return v < r.start; });
        if (it == old.begin())
            return x;
        const size_t k = size_t(it - old.begin()) - 1;
        const Range &r = old[k];
        const Range &f = fresh[k];
        if (x >= r.start + r.length)
            return x - (r.start + r.length) + f.start + f.length;
        if (x == r.start)
            return f.start;
        return high ? f.start + f.length : f.start;
    };
    for (auto it = m_unsearched.begin(); it != m_unsearched.end(); ++it) {
        Unsearched &u = *it;
        const qsizetype n = it.key().size();
        const qsizetype from = map(u.from, false);
        std::vector<Range> windows;
        for (const Range &w : u.windows) {
            const qsizetype a = map(w.start, false);
            windows.push_back(Range{a, map(w.start + w.length, true) - a});
        }
        // An occurrence made by the edit holds a new character or straddles a removal.
        for (const Range &f : fresh) {
            const qsizetype a = std::max<qsizetype>(0, f.start - n + 1);
            // Starts from f.start - n + 1 could cover a new character or a removal; starts at from
            // or beyond are searched anyway. For length 3, fresh {10, 2} and from 20, the starts
            // are 8 to 11.
            const qsizetype b = std::min(from, f.start + std::max<qsizetype>(f.length, 1));
            if (a < b)
                windows.push_back(Range{a, b - a});
        }
        std::sort(windows.begin(), windows.end(), [](const Range &x, const Range &y) { return x.start < y.start; });
        std::vector<Range> merged;
        for (const Range &w : windows) {
            // Overlapping or touching windows are merged, so windows stay sorted and apart.
            if (!merged.empty() && w.start <= merged.back().start + merged.back().length) {
                Range &m = merged.back();
                m.length = std::max(m.start + m.length, w.start + w.length) - m.start;
            } else {
                merged.push_back(w);
            }
        }
        u.from = from;
        u.windows = std::move(merged);
        // Past 32 windows, the memory falls back to searching everything from the first window's
        // start.
        if (u.windows.size() > 32) {
            u.from = u.windows.front().start;
            u.windows.clear();
        }
    }
}

bool IndexedPreviewLine::mayHold(const QString &from) const
{
    if (from.isEmpty())
        return false;
    const Counted *c = counted(from);
    // Unknown texts may be present; a counted text holds only if its case-insensitive count is
    // nonzero.
    return !c || c->anyCase != 0;
}

bool IndexedPreviewLine::foldEvery(const QString &from, const QString &to, bool textOnly)
{
    if (!mayHold(from))
        return false;
    const qsizetype textSize = m_text.size();
    // find gives non-overlapping case-insensitive occurrences from the left, so ranges comes
    // sorted as replaceRanges requires.
    const std::vector<qsizetype> found = find(from, false);
    bool changes = false;
    qsizetype firstLeft = -1;
    std::vector<Range> ranges;
    ranges.reserve(found.size());
    for (qsizetype pos : found) {
        if (textOnly && PreviewText::cutsTag(m_text, pos, from.size())) {
            if (firstLeft < 0)
                firstLeft = pos;
            continue;
        }
        ranges.push_back(Range{pos, from.size()});
        // There is a change only if some occurrence differs exactly from to: replacing "ab" by
        // "AB" in "AB" leaves the text as it was.
        if (!changes && QStringView(m_text).mid(pos, from.size()) != to)
            changes = true;
    }
    if (!changes) {
        // Occurrences that are their own replacement stay to be found again.
        Unsearched &u = m_unsearched[from];
        // The occurrences stay in place, so the next search for from starts at the first one.
        u.from = found.empty() ? textSize : found.front();
        u.windows.clear();
        return false;
    }
    if (firstLeft >= 0) {
        // The occurrences left in place are found again by the next search.
        Unsearched &u = m_unsearched[from];
        // replaceRanges then moves this start along with the edit, so the tag-cutting occurrences
        // are searched again.
        u.from = firstLeft;
        u.windows.clear();
    }
    replaceRanges(ranges, to);
    return true;
}

bool IndexedPreviewLine::foldOne(const QString &from, const QString &to, bool textOnly)
{
    if (!mayHold(from))
        return false;
    const std::vector<qsizetype> found = find(from, true);
    if (found.empty())
        return false;
    qsizetype pos = found.front();
    if (textOnly && PreviewText::cutsTag(m_text, pos, from.size())) {
        // Rare: the rest of the line is searched directly.
        pos = PreviewText::indexOfText(m_text, from, pos + 1);
        if (pos < 0)
            return false;
    }
    // An occurrence that is already its replacement leaves the text unchanged.
    if (QStringView(m_text).mid(pos, from.size()) == to)
        return false;
    replaceRanges({Range{pos, from.size()}}, to);
    return true;
}

void IndexedPreviewLine::prepend(QChar c)
{
    // An empty range at 0 inserts c before the text, and the counts are corrected around it.
    replaceRanges({Range{0, 0}}, QString(c));
}
