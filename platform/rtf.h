#pragma once

#include <QByteArray>

class QTextDocument;

// RTF in and out of a QTextDocument, for what the board holds: fonts, sizes,
// bold, italic, underline, strike-out, text and highlight colours, paragraph
// alignment, line and paragraph breaks. Everything else a file may carry
// (style sheets, pictures, fields' instructions, tables' layout...) is skipped,
// its text kept where it has some. RTF files come from anywhere: the reader
// walks the bytes once, bounds what it keeps and never fails on damage beyond
// saying when the input is not RTF at all.
namespace Rtf {

enum class ReadStatus {
    Ok,
    NotRtf, // the bytes do not begin with "{\rtf"; the document is left as it was
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Ok;
    // The input ended before its outer group was closed; what came before was read.
    bool truncated = false;
    bool ok() const { return status == ReadStatus::Ok; }
};

// Groups nested deeper than this are read flat: their text is kept in the
// deepest group kept, whose state comes back once they are all closed.
constexpr int MaxDepth = 200;
// Entries kept of a font or colour table; the rest are ignored.
constexpr int MaxTableEntries = 4096;

bool isRtf(const QByteArray &bytes);

// Replaces the document's content (not its default font) with the RTF's.
// The document's own undo history is cleared.
ReadResult read(const QByteArray &bytes, QTextDocument *document);

// The document as RTF in Windows-1252 (\ansicpg1252) with \uN for the rest.
// Characters without a format of their own take the document's default font.
QByteArray write(const QTextDocument *document);

// How many codecs were asked for by name since the program started: the table
// of code pages is built once, however many code pages the files name.
int codecLookups();

} // namespace Rtf
