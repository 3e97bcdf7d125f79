#pragma once

#include <QString>

#include <array>
#include <optional>

// The eleven forum dialects whose markup spellings the program knows. The
// values are the indices stored under [OPTIONS] BBCode (0 means none stored).
enum class Dialect : int {
    phpBB = 1,
    DVP = 2,
    IPB = 3,
    AB = 4,
    VB = 5,
    PHP_N = 6,
    X = 7,
    MD_N = 8,
    MyBBG = 9,
    SM = 10,
    VRN = 11,
};

constexpr int DialectCount = 11;

// Every dialect in index order.
constexpr std::array<Dialect, DialectCount> AllDialects = {
    Dialect::phpBB, Dialect::DVP,  Dialect::IPB,   Dialect::AB, Dialect::VB,  Dialect::PHP_N,
    Dialect::X,     Dialect::MD_N, Dialect::MyBBG, Dialect::SM, Dialect::VRN,
};

// The order of the items under "Compatibilité BBCode": the default first, then
// the others alphabetically by caption.
constexpr std::array<Dialect, DialectCount> DialectMenuOrder = {
    Dialect::phpBB, Dialect::AB, Dialect::DVP, Dialect::IPB, Dialect::MD_N, Dialect::MyBBG,
    Dialect::PHP_N, Dialect::SM, Dialect::VB,  Dialect::VRN, Dialect::X,
};

inline int dialectIndex(Dialect d)
{
    return static_cast<int>(d);
}
// The dialect stored as this index, none for 0 and for values out of range.
std::optional<Dialect> dialectFromIndex(int index);

// What the user reads: the label shown on the window ("phpBB"), the caption
// of the menu item ("Forums phpBB  (par défaut)"), and the object name of the
// menu item ("ForumsphpBB").
QString dialectLabel(Dialect d);
QString dialectCaption(Dialect d);
QString dialectItemName(Dialect d);

// "Compatibilité BBCode en cours : " followed by the label, as the markup
// toolbar shows it.
QString dialectToolbarCaption(Dialect d);
QString dialectToolbarCaption(const QString &label);
