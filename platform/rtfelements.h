#pragma once

#include <QByteArray>
#include <QString>

// What an RTF file may hold that the board cannot keep: reading such a file
// drops it, and saving over the file would lose it for good.
namespace Rtf {

enum UnkeptElement {
    Pictures = 0x01,       // pictures, drawn shapes and embedded objects
    Tables = 0x02,         // table layout (the cells' text is kept)
    HeadersFooters = 0x04, // page headers and footers
    Footnotes = 0x08,      // footnotes and endnotes
    Fields = 0x10,         // fields: links, page numbers, dates (their shown text is kept)
};

// The elements of the list above found in the file, as a set of bits.
int unkeptElements(const QByteArray &bytes);

// "images, tableaux et champs": the elements in French, for a message.
QString unkeptElementNames(int elements);

} // namespace Rtf
