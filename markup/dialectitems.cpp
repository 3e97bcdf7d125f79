/*
 * Keeps the dialect menu items to one check mark, reading and setting them through item(), which
 * skips null entries everywhere.
 */
#include "markup/dialectitems.h"

#include <QAction>

DialectItems::DialectItems(const std::array<QAction *, DialectCount> &byIndex) : m_items(byIndex)
{
}

Dialect DialectItems::normalise()
{
    Dialect kept = Dialect::phpBB;
    for (Dialect d : AllDialects) {
        if (d != Dialect::phpBB && item(d) && item(d)->isChecked()) {
            kept = d;
            break;
        }
    }
    choose(kept);
    return kept;
}

void DialectItems::choose(Dialect chosen)
{
    // Every other item is unchecked first, so even when the chosen item is null, no item is left
    // checked.
    for (Dialect d : AllDialects) {
        if (d != chosen && item(d))
            item(d)->setChecked(false);
    }
    if (item(chosen))
        item(chosen)->setChecked(true);
}

std::optional<Dialect> DialectItems::checked() const
{
    for (Dialect d : AllDialects) {
        if (item(d) && item(d)->isChecked())
            return d;
    }
    return std::nullopt;
}
