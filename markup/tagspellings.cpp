/*
 * Spells each markup feature for a forum dialect from one constant table. In that table a row with
 * the Others dialect gives the common spelling, and further rows override it for particular
 * dialects. find picks the dialect's own row or falls back to the common one. tagSpelling turns
 * that row into a TagSpelling and puts the argument into the opening tags that take one.
 * setTagStrings copies a spelling that has tags into the global pending tag pair that the
 * insertion method reads, and alignmentTagsToRemove gives one of two lists of alignment tags to
 * take out.
 */
#include "markup/tagspellings.h"

#include "markup/taginsertion.h"

#include <QStringView>

namespace {

using F = MarkupFeature;
using D = Dialect;
using K = TagSpelling::Kind;

// The row that holds for every dialect its feature names no otherwise.
constexpr Dialect Others = static_cast<Dialect>(0);

// One row of the table. open and close view string literals, which live for the whole program, and
// stay empty in Nothing and Refused rows.
struct Entry
{
    MarkupFeature feature;
    Dialect dialect;
    TagSpelling::Kind kind;
    QStringView open;
    QStringView close;
};

// The one table of spellings: for each feature, the common spelling first,
// then the dialects that spell it otherwise or have nothing for it.
// "%1" in an opening tag stands for the colour or the face.
constexpr Entry Table[] = {
    {F::Gras, Others, K::Tags, u"[b]", u"[/b]"},
    {F::Gras, D::MD_N, K::Tags, u"[g]", u"[/g]"},

    {F::Italique, Others, K::Tags, u"[i]", u"[/i]"},

    {F::Souligne, Others, K::Tags, u"[u]", u"[/u]"},
    {F::Souligne, D::MD_N, K::Tags, u"[s]", u"[/s]"},

    {F::Barre, Others, K::Tags, u"[strike]", u"[/strike]"},
    {F::Barre, D::IPB, K::Tags, u"[s]", u"[/s]"},
    {F::Barre, D::MD_N, K::Tags, u"[s]", u"[/s]"},

    {F::Image, Others, K::Tags, u"[img]", u"[/img]"},

    {F::Page, Others, K::Tags, u"[url]", u"[/url]"},

    {F::Quote, Others, K::Tags, u"[quote]", u"[/quote]"},

    {F::Code, Others, K::Tags, u"[code]", u"[/code]"},
    {F::Code, D::MD_N, K::Tags, u"[cpp]", u"[/cpp]"},
    {F::Code, D::IPB, K::Nothing, {}, {}},

    {F::Center, Others, K::Tags, u"[center]", u"[/center]"},
    {F::Center, D::MyBBG, K::Tags, u"[align=center]", u"[/align]"},

    {F::Align_Droite, Others, K::Tags, u"[right]", u"[/right]"},
    {F::Align_Droite, D::MyBBG, K::Tags, u"[align=right]", u"[/align]"},

    {F::Indent_Droite, Others, K::Tags, u"[indent]", u"[/indent]"},
    {F::Indent_Droite, D::MyBBG, K::Refused, {}, {}},

    {F::Indent_Gauche, Others, K::Tags, u"[indent]", u"[/indent]"},
    {F::Indent_Gauche, D::MyBBG, K::Refused, {}, {}},

    {F::Color, Others, K::Tags, u"[color=%1]", u"[/color]"},
    {F::Color, D::DVP, K::Tags, u"[color='%1']", u"[/color]"},
    {F::Color, D::VRN, K::Tags, u"[color='%1']", u"[/color]"},

    {F::Font, Others, K::Tags, u"[font=%1]", u"[/font]"},
    {F::Font, D::VRN, K::Tags, u"[font='%1']", u"[/font]"},

    {F::SizeMinuscule, Others, K::Tags, u"[size=8]", u"[/size]"},
    {F::SizeMinuscule, D::DVP, K::Tags, u"[size=\"1\"]", u"[/size]"},
    {F::SizeMinuscule, D::MyBBG, K::Tags, u"[size=xx-small]", u"[/size]"},
    {F::SizeMinuscule, D::SM, K::Tags, u"[size=7pt]", u"[/size]"},
    {F::SizeMinuscule, D::VRN, K::Tags, u"[size='10']", u"[/size]"},
    {F::SizeMinuscule, D::AB, K::Nothing, {}, {}},

    {F::SizeAssezPetite, Others, K::Tags, u"[size=9]", u"[/size]"},
    {F::SizeAssezPetite, D::DVP, K::Tags, u"[size=\"2\"]", u"[/size]"},
    {F::SizeAssezPetite, D::MyBBG, K::Tags, u"[size=x-small]", u"[/size]"},
    {F::SizeAssezPetite, D::SM, K::Tags, u"[size=8pt]", u"[/size]"},
    {F::SizeAssezPetite, D::VRN, K::Tags, u"[size='11']", u"[/size]"},
    {F::SizeAssezPetite, D::AB, K::Nothing, {}, {}},

    {F::SizePetite, Others, K::Tags, u"[size=11]", u"[/size]"},
    {F::SizePetite, D::DVP, K::Tags, u"[size=\"3\"]", u"[/size]"},
    {F::SizePetite, D::MyBBG, K::Tags, u"[size=small]", u"[/size]"},
    {F::SizePetite, D::SM, K::Tags, u"[size=9pt]", u"[/size]"},
    {F::SizePetite, D::VRN, K::Tags, u"[size='12']", u"[/size]"},
    {F::SizePetite, D::AB, K::Nothing, {}, {}},

    {F::SizeNormale, Others, K::Tags, u"[size=12]", u"[/size]"},
    {F::SizeNormale, D::DVP, K::Tags, u"[size=\"4\"]", u"[/size]"},
    {F::SizeNormale, D::MyBBG, K::Tags, u"[size=medium]", u"[/size]"},
    {F::SizeNormale, D::SM, K::Tags, u"[size=10pt]", u"[/size]"},
    {F::SizeNormale, D::VRN, K::Tags, u"[size='14']", u"[/size]"},
    {F::SizeNormale, D::AB, K::Nothing, {}, {}},

    {F::SizeAssezGrande, Others, K::Tags, u"[size=14]", u"[/size]"},
    {F::SizeAssezGrande, D::DVP, K::Tags, u"[size=\"5\"]", u"[/size]"},
    {F::SizeAssezGrande, D::MyBBG, K::Tags, u"[size=large]", u"[/size]"},
    {F::SizeAssezGrande, D::SM, K::Tags, u"[size=12pt]", u"[/size]"},
    {F::SizeAssezGrande, D::VRN, K::Tags, u"[size='20']", u"[/size]"},
    {F::SizeAssezGrande, D::AB, K::Nothing, {}, {}},

    {F::SizeGrande, Others, K::Tags, u"[size=16]", u"[/size]"},
    {F::SizeGrande, D::DVP, K::Tags, u"[size=\"6\"]", u"[/size]"},
    {F::SizeGrande, D::MyBBG, K::Tags, u"[size=x-large]", u"[/size]"},
    {F::SizeGrande, D::SM, K::Tags, u"[size=16pt]", u"[/size]"},
    {F::SizeGrande, D::VRN, K::Tags, u"[size='24']", u"[/size]"},
    {F::SizeGrande, D::AB, K::Nothing, {}, {}},

    {F::SizeTresGrande, Others, K::Tags, u"[size=20]", u"[/size]"},
    {F::SizeTresGrande, D::DVP, K::Tags, u"[size=\"7\"]", u"[/size]"},
    {F::SizeTresGrande, D::MyBBG, K::Tags, u"[size=xx-large]", u"[/size]"},
    {F::SizeTresGrande, D::SM, K::Tags, u"[size=20pt]", u"[/size]"},
    {F::SizeTresGrande, D::VRN, K::Tags, u"[size='30']", u"[/size]"},
    {F::SizeTresGrande, D::AB, K::Nothing, {}, {}},

    {F::Puces, Others, K::Tags, u"[list]", u"[/list]"},

    {F::PucesNum, Others, K::Tags, u"[list=1]", u"[/list]"},

    {F::ListItem, Others, K::Tags, u"[*]", u""},
    {F::ListItem, D::SM, K::Tags, u"[li]", u"[/li]"},

    {F::AEcrit, Others, K::Tags, u"[b]", u" a écrit :[/b]"},
    {F::AEcrit, D::MD_N, K::Tags, u"[g]", u" a écrit :[/g]"},
    {F::AEcrit, D::MyBBG, K::Nothing, {}, {}},
    {F::AEcrit, D::SM, K::Nothing, {}, {}},
    {F::AEcrit, D::VRN, K::Nothing, {}, {}},

    {F::Citation, Others, K::Tags, u"[quote]", u"[/quote]"},

    {F::CitationItalique, Others, K::Tags, u"[quote][I]", u"[/I][/quote]"},

    {F::CitationItaliquePartiel, Others, K::Tags, u"[quote][I][...] ", u" [...][/I][/quote]"},

    {F::LienTexte, Others, K::Tags, u"[url=%1]", u"[/url]"},
    {F::LienTexte, D::DVP, K::Tags, u"[url=\"%1\"]", u"[/url]"},
    {F::LienTexte, D::VRN, K::Tags, u"[url='%1']", u"[/url]"},

    {F::LienImage, Others, K::Tags, u"[url=%1][img]", u"[/img][/url]"},
    {F::LienImage, D::DVP, K::Tags, u"[url=\"%1\"][img]", u"[/img][/url]"},
    {F::LienImage, D::VRN, K::Tags, u"[url='%1'][img]", u"[/img][/url]"},

    {F::EmailTexte, Others, K::Tags, u"[email=%1]", u"[/email]"},
    {F::EmailTexte, D::DVP, K::Tags, u"[email=\"%1\"]", u"[/email]"},
    {F::EmailTexte, D::VRN, K::Tags, u"[url='mailto:%1']", u"[/url]"},

    {F::EmailImage, Others, K::Tags, u"[email=%1][img]", u"[/img][/email]"},
    {F::EmailImage, D::DVP, K::Tags, u"[email=\"%1\"][img]", u"[/img][/email]"},
    {F::EmailImage, D::VRN, K::Tags, u"[url='mailto:%1'][img]", u"[/img][/url]"},
};

// The whole table is scanned: a row of the exact dialect returns at once wherever it stands, while
// the common row is only remembered. Barre with IPB gives "[s]", Barre with DVP falls back to
// "[strike]", and Code with IPB gives a Nothing row. Every feature of the enum has a common row,
// so null only comes from a value outside it.
const Entry *find(MarkupFeature feature, Dialect dialect)
{
    const Entry *common = nullptr;
    for (const Entry &e : Table) {
        if (e.feature != feature)
            continue;
        if (e.dialect == dialect)
            return &e;
        if (e.dialect == Others)
            common = &e;
    }
    return common;
}

bool takesArgument(MarkupFeature feature)
{
    // These are exactly the features whose rows hold "%1" in the opening tag; any other feature's
    // tags are used as they stand.
    return feature == F::Color || feature == F::Font || feature == F::LienTexte || feature == F::LienImage ||
           feature == F::EmailTexte || feature == F::EmailImage;
}

} // namespace

TagSpelling tagSpelling(MarkupFeature feature, Dialect dialect, const QString &argument)
{
    TagSpelling s;
    const Entry *e = find(feature, dialect);
    // A feature with no row keeps the default kind, Nothing: no effect and no message.
    if (!e)
        return s;
    s.kind = e->kind;
    // Nothing and Refused leave open and close empty.
    if (e->kind != K::Tags)
        return s;
    s.open = e->open.toString();
    // A close may be empty and still belong to a tag pair: ListItem's common row has "[*]" and no
    // closing tag.
    s.close = e->close.toString();
    if (takesArgument(feature))
        s.open = s.open.arg(argument);
    return s;
}

bool setTagStrings(const TagSpelling &spelling)
{
    // Without tags the pending pair keeps its previous value, and false tells the caller there is
    // nothing to insert.
    if (!spelling.hasTags())
        return false;
    BBCodeOpenTag = spelling.open;
    BBCodeCloseTag = spelling.close;
    return true;
}

QStringList alignmentTagsToRemove(Dialect dialect)
{
    // MyBBG writes centring and right alignment as align tags, so its removal list holds those;
    // "[align=left]" is taken out too, although this table never writes it.
    if (dialect == D::MyBBG)
        return {QStringLiteral("[align=right]"), QStringLiteral("[align=left]"), QStringLiteral("[align=center]"),
                QStringLiteral("[/align]")};
    // The other dialects use the indent, right and center pairs, each opening tag listed before
    // its closing tag.
    return {QStringLiteral("[indent]"), QStringLiteral("[/indent]"), QStringLiteral("[right]"),
            QStringLiteral("[/right]"), QStringLiteral("[center]"),  QStringLiteral("[/center]")};
}
