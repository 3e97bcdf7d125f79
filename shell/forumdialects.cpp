// The "Compatibilité BBCode" items of the main window: which forum dialect the
// markup follows.
#include "shell/tform1.h"

#include "markup/dialectitems.h"
#include "markup/markupindicators.h"

#include <QActionGroup>

namespace {

// Maps position i of the list to dialect slot i, so the list's order decides which item stands for
// which dialect. Slots past the list's end stay null, and items past DialectCount are dropped.
DialectItems itemsOf(const QList<QAction *> &byIndex)
{
    std::array<QAction *, DialectCount> items{};
    for (int i = 0; i < DialectCount && i < byIndex.size(); ++i)
        items[i] = byIndex[i];
    return DialectItems(items);
}

} // namespace

QList<QAction *> TForm1::forumItems() const
{
    // This order is the index order itemsOf relies on; inserting an item anywhere but the end
    // shifts every later item to another dialect's slot.
    return {ForumsphpBB, ForumsDVP,  ForumsIPB,   ForumsAB, ForumsVB, ForumsPHP_N,
            ForumsX,     ForumsMD_N, ForumsMyBBG, ForumsSM, ForumsVRN};
}

void TForm1::setUpDialectItems()
{
    // Radio items: a click on the checked one keeps it checked, but the
    // start-up may leave all of them unchecked until the normalisation.
    auto *group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (QAction *item : forumItems())
        group->addAction(item);
}

void TForm1::CheckCompatibiliteBBCodeDefaut()
{
    // The label shows whatever dialect normalise settles on, not whichever item was checked
    // before.
    showDialectLabel(itemsOf(forumItems()).normalise());
}

Dialect TForm1::checkedDialect() const
{
    return itemsOf(forumItems()).current();
}

Dialect TForm1::previewDialect() const
{
    // The preview takes VRN whenever its item is checked; otherwise it takes what current()
    // reports.
    return ForumsVRN->isChecked() ? Dialect::VRN : checkedDialect();
}

void TForm1::chooseDialect(Dialect dialect)
{
    // Checks the item first, then sets the window's label, then the active toolbar's label. With
    // no active toolbar, only the window's label changes.
    itemsOf(forumItems()).choose(dialect);
    showDialectLabel(dialect);
    if (MarkupIndicators *toolbar = MarkupIndicators::active())
        toolbar->setDialectLabel(dialectLabel(dialect));
}

void TForm1::showDialectLabel(Dialect dialect)
{
    TypeForum->setText(dialectLabel(dialect));
}

// Each handler passes its own dialect, and the item it belongs to must also be listed in
// forumItems for choose to find it.
void TForm1::CompatibilityphpBB()
{
    chooseDialect(Dialect::phpBB);
}
void TForm1::CompatibilityDVP()
{
    chooseDialect(Dialect::DVP);
}
void TForm1::CompatibilityIPB()
{
    chooseDialect(Dialect::IPB);
}
void TForm1::CompatibilityAB()
{
    chooseDialect(Dialect::AB);
}
void TForm1::CompatibilityVB()
{
    chooseDialect(Dialect::VB);
}
void TForm1::CompatibilityPHP_N()
{
    chooseDialect(Dialect::PHP_N);
}
void TForm1::CompatibilityX()
{
    chooseDialect(Dialect::X);
}
void TForm1::CompatibilityMD_N()
{
    chooseDialect(Dialect::MD_N);
}
void TForm1::ForumsMyBBGClick()
{
    chooseDialect(Dialect::MyBBG);
}
void TForm1::ForumsSMClick()
{
    chooseDialect(Dialect::SM);
}
void TForm1::ForumsVRNClick()
{
    chooseDialect(Dialect::VRN);
}
