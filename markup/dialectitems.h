#pragma once

#include "markup/dialects.h"

#include <array>
#include <optional>

class QAction;
class QObject;

// The eleven radio items of the "Compatibilité BBCode" menu. Their check marks
// are the only record of the dialect in force; the stored index only carries
// the choice from one run to the next.
class DialectItems
{
public:
    DialectItems() = default;
    // The items in index order (ForumsphpBB first).
    explicit DialectItems(const std::array<QAction *, DialectCount> &byIndex);
    // The window's children named ForumsphpBB ... ForumsVRN.
    static DialectItems findIn(const QObject *window);

    QAction *item(Dialect d) const { return m_items[dialectIndex(d) - 1]; }
    bool isComplete() const;

    // Checks the item of a stored index; 0 and values out of range check nothing.
    void restore(int storedIndex);
    // Keeps one item checked: the first checked one among the ten dialects
    // other than phpBB, else phpBB. Returns the dialect kept.
    Dialect normalise();
    // Checks this item alone.
    void choose(Dialect d);
    // The first checked item in index order.
    std::optional<Dialect> checked() const;
    // The dialect whose spellings apply: the checked one, phpBB when none is.
    Dialect current() const { return checked().value_or(Dialect::phpBB); }
    // The index to store: the checked item's, else the one read at start-up.
    int indexToStore(int readIndex) const;

private:
    std::array<QAction *, DialectCount> m_items{};
};
