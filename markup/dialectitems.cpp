#include "markup/dialectitems.h"

#include <QAction>

#include <algorithm>

DialectItems::DialectItems(const std::array<QAction *, DialectCount> &byIndex) : m_items(byIndex)
{
}

DialectItems DialectItems::findIn(const QObject *window)
{
    std::array<QAction *, DialectCount> items{};
    for (Dialect d : AllDialects)
        items[dialectIndex(d) - 1] = window->findChild<QAction *>(dialectItemName(d));
    return DialectItems(items);
}

bool DialectItems::isComplete() const
{
    return std::all_of(m_items.begin(), m_items.end(), [](QAction *a) { return a != nullptr; });
}

void DialectItems::restore(int storedIndex)
{
    if (const auto d = dialectFromIndex(storedIndex); d && item(*d))
        item(*d)->setChecked(true);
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
    // Uncheck first, so that an exclusive action group never sees two checked.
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

int DialectItems::indexToStore(int readIndex) const
{
    const auto d = checked();
    return d ? dialectIndex(*d) : readIndex;
}
