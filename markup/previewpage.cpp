/*
 * Holds the page as items with stable ids, plus an order vector of ids by position, so a split
 * inserts ids without moving items. For each known fold rule, an item keeps a bit telling whether
 * the fold would change it, and the rule lists the items whose bit may be set. foldAll visits only
 * those items. Writes mark items dirty, refreshDirty recomputes their bits before a known fold,
 * and items holding line breaks are queued by position and split at the next foldAll, bottom up.
 */
#include "markup/previewpage.h"

#include "markup/previewstrings.h"

#include <algorithm>

using namespace PreviewText;

namespace {

QString ruleKey(const QString &from, const QString &to)
{
    // The separator keeps pairs such as ("ab", "c") and ("a", "bc") apart.
    return from + QChar(0) + to;
}

} // namespace

QString PreviewPage::text() const
{
    return joinPage(lines());
}

IndexedPreviewPage::IndexedPreviewPage(const QStringList &lines, const QList<Fold> &folds)
{
    for (const Fold &f : folds) {
        // Rules are capped at MaxFolds, the width of Bits; folds of later rules take
        // foldEverywhere.
        if (m_rules.size() == MaxFolds)
            break; // the rest fall back to the slow path
        // Empty patterns and repeated from/to pairs are skipped.
        if (f.first.isEmpty() || m_ruleIndex.contains(ruleKey(f.first, f.second)))
            continue;
        Rule rule;
        rule.from = f.first;
        rule.to = f.second;
        // Letters match other letters when case is ignored; any other character
        // matches only itself, so an item without it cannot hold a match.
        for (QChar c : f.first) {
            // key names the first non-letter character of from, through its index in m_keys. A
            // rule made only of letters keeps -1 and is never skipped by key.
            if (!c.isLetter()) {
                auto it = std::find(m_keys.begin(), m_keys.end(), c);
                if (it == m_keys.end()) {
                    m_keys.push_back(c);
                    it = m_keys.end() - 1;
                }
                rule.key = int(it - m_keys.begin());
                break;
            }
        }
        const int first = foldedFirst(rule.from);
        // Rules with a folded first character that do not overlap themselves are tested in
        // refresh's single walk; the others are tested one by one with foldChanges.
        if (first >= 0 && !overlapsItself(rule.from))
            m_byFirst[first].push_back(int(m_rules.size()));
        else
            m_scanned.push_back(int(m_rules.size()));
        m_ruleIndex.insert(ruleKey(rule.from, rule.to), int(m_rules.size()));
        m_rules.push_back(std::move(rule));
    }
    m_items.reserve(size_t(lines.size()) * 2);
    m_order.reserve(size_t(lines.size()) * 2);
    for (const QString &line : lines) {
        m_order.push_back(newItem(line));
        if (hasLineBreak(line))
            m_pendingSplits.push_back(int(m_order.size()) - 1);
    }
}

int IndexedPreviewPage::newItem(const QString &text)
{
    const int id = int(m_items.size());
    // A new item starts dirty and is queued, so its bits are computed before the next known fold.
    m_items.push_back(Item{text, {}, {}, true});
    m_dirty.push_back(id);
    return id;
}

void IndexedPreviewPage::markDirty(int id)
{
    Item &item = m_items[size_t(id)];
    // The dirty flag keeps an id from being queued twice.
    if (!item.dirty) {
        item.dirty = true;
        m_dirty.push_back(id);
    }
}

void IndexedPreviewPage::refresh(int id)
{
    Item &item = m_items[size_t(id)];
    item.dirty = false;
    // One walk over the item for the rules filed by their first character: a
    // rule that cannot overlap itself changes the item when any occurrence is
    // not already its replacement.
    Bits active;
    const QStringView text(item.text);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t f = text.at(i).toCaseFolded().unicode();
        if (f >= 128 || m_byFirst[f].empty())
            continue;
        for (int r : m_byFirst[f]) {
            if (active.test(size_t(r)))
                continue;
            const Rule &rule = m_rules[size_t(r)];
            const qsizetype len = rule.from.size();
            if (i + len > n)
                continue;
            const QStringView at = text.mid(i, len);
            // For the rule "ab" to "AB", the item "AB" matches but already equals the replacement,
            // so its bit stays clear.
            if (at.compare(rule.from, Qt::CaseInsensitive) == 0 && at != rule.to)
                active.set(size_t(r));
        }
    }
    bool present[16] = {};
    // Only the first 16 keys are tested; a rule with a later key is always scanned.
    const size_t keys = std::min<size_t>(m_keys.size(), 16);
    for (size_t k = 0; k < keys; ++k)
        present[k] = item.text.contains(m_keys[k]);
    for (int r : m_scanned) {
        const Rule &rule = m_rules[size_t(r)];
        if (rule.key >= 0 && size_t(rule.key) < keys && !present[rule.key])
            continue;
        if (foldChanges(item.text, rule.from, rule.to))
            active.set(size_t(r));
    }
    item.active = active;
    // Items are listed only for newly set bits. A bit that clears leaves the item in the list, and
    // foldAll skips it.
    const Bits fresh = active & ~item.listed;
    if (fresh.any()) {
        for (size_t r = 0; r < m_rules.size(); ++r) {
            if (fresh.test(r))
                m_rules[r].listed.push_back(id);
        }
        item.listed |= fresh;
    }
}

void IndexedPreviewPage::refreshDirty()
{
    // refresh() never adds to the list, so it can be walked as it stands.
    for (int id : m_dirty) {
        if (m_items[size_t(id)].dirty)
            refresh(id);
    }
    m_dirty.clear();
}

void IndexedPreviewPage::splitAt(int position)
{
    const int id = m_order[size_t(position)];
    if (!hasLineBreak(m_items[size_t(id)].text))
        return;
    // The first part stays in the item and the others become new items just after it.
    const QStringList parts = splitPage(m_items[size_t(id)].text + QLatin1String("\r\n"));
    m_items[size_t(id)].text = parts.value(0);
    markDirty(id);
    std::vector<int> added;
    added.reserve(size_t(parts.size()));
    for (qsizetype k = 1; k < parts.size(); ++k)
        added.push_back(newItem(parts.at(k)));
    // Inserting after position shifts only later positions, which is why pending splits run from
    // the bottom.
    m_order.insert(m_order.begin() + position + 1, added.begin(), added.end());
}

void IndexedPreviewPage::splitPending()
{
    if (m_pendingSplits.empty())
        return;
    // From the bottom up, so the positions still to split do not move.
    std::sort(m_pendingSplits.begin(), m_pendingSplits.end(), std::greater<int>());
    // Duplicates are removed so that a position is split only once.
    m_pendingSplits.erase(std::unique(m_pendingSplits.begin(), m_pendingSplits.end()), m_pendingSplits.end());
    const std::vector<int> pending = std::move(m_pendingSplits);
    m_pendingSplits.clear();
    for (int position : pending)
        splitAt(position);
}

void IndexedPreviewPage::set(int i, const QString &s)
{
    const int id = m_order[size_t(i)];
    m_items[size_t(id)].text = s;
    markDirty(id);
    if (hasLineBreak(s))
        m_pendingSplits.push_back(i);
}

void IndexedPreviewPage::foldEverywhere(const QString &from, const QString &to)
{
    for (size_t p = 0; p < m_order.size(); ++p) {
        const int id = m_order[p];
        // The slow path visits every item, and foldChanges spares unchanged items a fold and a
        // refresh.
        if (foldChanges(m_items[size_t(id)].text, from, to)) {
            m_items[size_t(id)].text = fold(m_items[size_t(id)].text, from, to);
            markDirty(id);
            // A replacement holding line breaks queues the item to be split below.
            if (hasLineBreak(to))
                m_pendingSplits.push_back(int(p));
        }
    }
    splitPending();
}

void IndexedPreviewPage::foldAll(const QString &from, const QString &to)
{
    // The whole text is assigned back even when nothing matches.
    splitPending();
    const auto found = m_ruleIndex.constFind(ruleKey(from, to));
    // Unknown rules and replacements with line breaks take the slow path, which splits the items
    // as well.
    if (found == m_ruleIndex.constEnd() || hasLineBreak(to)) {
        foldEverywhere(from, to);
        return;
    }
    // The bits must be current before they are trusted.
    refreshDirty();
    const size_t r = size_t(*found);
    std::vector<int> candidates;
    // The list is taken whole; refresh lists again the items that still match.
    candidates.swap(m_rules[r].listed);
    for (int id : candidates) {
        Item &item = m_items[size_t(id)];
        // Clearing the listed bit lets refresh list the item again.
        item.listed.reset(r);
        if (!item.active.test(r))
            continue;
        item.text = fold(item.text, from, to);
        // Lists the item again when it still matches: a fold can rebuild its own
        // pattern ("'']" gives "']"), and the next fold of this rule must change it again.
        refresh(id);
    }
}

bool IndexedPreviewPage::textContains(const QString &s) const
{
    // A text with a line break can span items, so it is searched in the joined text.
    if (hasLineBreak(s))
        return text().contains(s);
    for (int id : m_order) {
        if (m_items[size_t(id)].text.contains(s))
            return true;
    }
    return false;
}

void IndexedPreviewPage::append(const QString &s)
{
    m_order.push_back(newItem(s));
    if (hasLineBreak(s))
        m_pendingSplits.push_back(int(m_order.size()) - 1);
}

QStringList IndexedPreviewPage::lines() const
{
    QStringList out;
    out.reserve(qsizetype(m_order.size()));
    for (int id : m_order)
        out << m_items[size_t(id)].text;
    return out;
}
