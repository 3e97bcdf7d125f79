/*
 * Maps each dialect to its three display strings through one table indexed by the dialect's value
 * minus one, and builds the toolbar caption from a label.
 */
#include "markup/dialects.h"

namespace {

// The three strings of one dialect, as UTF-16 literals that QString::fromUtf16 reads up to their
// terminating null.
struct DialectText
{
    const char16_t *itemName;
    const char16_t *label;
    const char16_t *caption;
};

// In index order. Dialects 2 and 8 are two particular forum sites; they carry
// neutral names of our own.
constexpr DialectText Texts[DialectCount] = {
    {u"ForumsphpBB", u"phpBB", u"Forums phpBB  (par défaut)"},
    {u"ForumsDVP", u"Entraide Dev", u"Forums Entraide Dev"},
    {u"ForumsIPB", u"Invision Power Board", u"Forums Invision Power Board"},
    {u"ForumsAB", u"AceBoard", u"Forums AceBoard"},
    {u"ForumsVB", u"vBulletin", u"Forums vBulletin"},
    {u"ForumsPHP_N", u"PHP_Nuke", u"Forums PHP-Nuke"},
    {u"ForumsX", u"Xoops", u"Forums Xoops"},
    {u"ForumsMD_N", u"Labo Code", u"Forums Labo Code"},
    {u"ForumsMyBBG", u"MyBB Group", u"Forums MyBBGroup"},
    {u"ForumsSM", u"Simple Machines F.", u"Forums Simple Machines F."},
    {u"ForumsVRN", u"VRNews", u"Forums VRNews"},
};

// Dialect::VRN, value 11, reads Texts[10], the table's last entry, so the argument must be one of
// the enumerators.
const DialectText &textOf(Dialect d)
{
    return Texts[dialectIndex(d) - 1];
}

} // namespace

std::optional<Dialect> dialectFromIndex(int index)
{
    // Index 0, stored when no dialect is, fails here just as 12 or -1 does, while 5 gives
    // Dialect::VB.
    if (index < 1 || index > DialectCount)
        return std::nullopt;
    return static_cast<Dialect>(index);
}

QString dialectLabel(Dialect d)
{
    return QString::fromUtf16(textOf(d).label);
}

QString dialectCaption(Dialect d)
{
    return QString::fromUtf16(textOf(d).caption);
}

QString dialectItemName(Dialect d)
{
    return QString::fromUtf16(textOf(d).itemName);
}

QString dialectToolbarCaption(const QString &label)
{
    return QStringLiteral("Compatibilité BBCode en cours : ") + label;
}

QString dialectToolbarCaption(Dialect d)
{
    return dialectToolbarCaption(dialectLabel(d));
}
