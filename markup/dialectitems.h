#pragma once

#include "markup/dialects.h"

#include <array>
#include <optional>

class QAction;

// The eleven radio items of the "Compatibilité BBCode" menu. Their check marks
// are the only record of the dialect in force; the stored index only carries
// the choice from one run to the next.
class DialectItems
{
public:
    // The items in index order (ForumsphpBB first); a missing one is null.
    explicit DialectItems(const std::array<QAction *, DialectCount> &byIndex);

    QAction *item(Dialect d) const { return m_items[dialectIndex(d) - 1]; }

    // Keeps one item checked: the first checked one among the ten dialects
    // other than phpBB, else phpBB. Returns the dialect kept.
    Dialect normalise();
    // Checks this item alone.
    void choose(Dialect d);
    // The first checked item in index order.
    std::optional<Dialect> checked() const;
    // The dialect whose spellings apply: the checked one, phpBB when none is.
    Dialect current() const { return checked().value_or(Dialect::phpBB); }

private:
    std::array<QAction *, DialectCount> m_items{};
};
