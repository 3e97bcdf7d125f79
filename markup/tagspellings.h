#pragma once

#include "markup/dialects.h"

#include <QString>
#include <QStringList>

#include <array>

// Every piece of markup the program writes, by what it does; the spelling
// depends on the forum dialect.
enum class MarkupFeature {
    Gras,
    Italique,
    Souligne,
    Barre,
    Image,
    Page,
    Quote,
    Code,
    Center,
    Align_Droite,
    Indent_Droite,
    Indent_Gauche, // removal of one indentation pair
    Color,         // takes the colour, "#RRGGBB"
    Font,          // takes the face name
    SizeMinuscule,
    SizeAssezPetite,
    SizePetite,
    SizeNormale,
    SizeAssezGrande,
    SizeGrande,
    SizeTresGrande,
    Puces,    // bulleted list: opening and closing lines
    PucesNum, // numbered list
    ListItem, // one line of a list
    AEcrit,   // reply header of the note viewer
    Citation,
    CitationItalique,
    CitationItaliquePartiel,
    // The hyperlink builder's forms; each takes the target address (the mail
    // address for the last two) in its opening tag.
    LienTexte,  // a text pointing to a page, an image or a sound
    LienImage,  // an image pointing to a page, an image or a sound
    EmailTexte, // a text pointing to a mail address
    EmailImage, // an image pointing to a mail address
};

// The seven font sizes of the toolbar, smallest first.
constexpr std::array<MarkupFeature, 7> SizeFeatures = {
    MarkupFeature::SizeMinuscule,  MarkupFeature::SizeAssezPetite, MarkupFeature::SizePetite,
    MarkupFeature::SizeNormale,    MarkupFeature::SizeAssezGrande, MarkupFeature::SizeGrande,
    MarkupFeature::SizeTresGrande,
};

struct TagSpelling
{
    enum Kind {
        Tags,    // insert open and close
        Nothing, // the dialect has no such markup: no effect and no message
        Refused, // the dialect has no such markup: the command says so
    };
    Kind kind = Nothing;
    QString open;
    QString close;

    bool hasTags() const { return kind == Tags; }
};

// The spelling of a feature in a dialect. Color, Font and the hyperlink
// builder's forms put the argument in their opening tag.
TagSpelling tagSpelling(MarkupFeature feature, Dialect dialect, const QString &argument = QString());

// Sets BBCodeOpenTag and BBCodeCloseTag to the spelling, when it has tags.
bool setTagStrings(const TagSpelling &spelling);

// The tags that the alignment removal takes out of a selection, in the order
// they are removed.
QStringList alignmentTagsToRemove(Dialect dialect);
