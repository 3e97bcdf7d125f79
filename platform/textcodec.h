#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <span>
#include <vector>

// Text files as the program meets them: old ones in Windows-1252, newer ones in
// UTF-8, some in UTF-16 with a byte-order mark. A file is written back in the encoding and line-break style it was read
// in, so an unchanged document keeps its bytes.
namespace TextCodec {

enum class Encoding { Utf8, Windows1252, Utf16LE, Utf16BE };

struct Format
{
    Encoding encoding = Encoding::Utf8;
    bool bom = false;            // always true for UTF-16
    QByteArray lineBreak = "\n"; // the first line break found: "\r\n", "\n" or "\r"
};

struct Decoded
{
    QString text; // line breaks as "\n"
    Format format;
};

// A UTF-16 byte-order mark (FF FE little-endian, FE FF big-endian) on an even
// number of bytes is read as UTF-16; valid UTF-8 (with or without BOM) as
// UTF-8; anything else as Windows-1252.
// A U+FEFF right after a UTF-8 byte-order mark is a character of a document,
// kept so that saving writes it back (Keep); a file read for its lines and
// values takes it for a mark written twice and drops it (Drop).
enum class RepeatedMark { Drop, Keep };
Decoded decode(const QByteArray &bytes, RepeatedMark repeated = RepeatedMark::Drop);

// Where a text to encode has its line breaks: "\n", "\r\n" or "\r" only
// (Plain), or also as a document's raw text holds them (Raw): U+2029 between
// paragraphs and U+2028 for a forced break, each read as "\n". A raw text is
// written as the same text with those separators turned into "\n" would be,
// without making that copy.
enum class Breaks { Plain, Raw };

// Line breaks of the text ("\n", "\r\n" or "\r") become format.lineBreak. A text
// holding a character Windows-1252 cannot hold is written as UTF-8 instead and
// format.encoding is changed to say so.
QByteArray encode(QStringView text, Format &format, Breaks breaks = Breaks::Plain);

// A character of a text file that a document holding the text takes for a
// line break: U+2028 or U+2029, or a frame mark (U+FDD0, U+FDD1), which
// becomes a paragraph break (U+2029) of the document's raw text. at is its
// position in the text; character is what the file held there.
struct LiteralBreak
{
    qsizetype at;
    char16_t character;
    friend bool operator==(const LiteralBreak &, const LiteralBreak &) = default;
};

// Takes the next piece of an encoded text; false stops the encoding.
using Writer = std::function<bool(QByteArrayView bytes)>;
// The same bytes, handed to write() a piece at a time as they are made (some
// tens of kilobytes each), so that a large text is never encoded whole in
// memory. False when write() stopped it. With Breaks::Raw, literalBreaks
// lists, in increasing order, the separators of the text that are characters
// of its file, each written as the character the file held rather than as a
// line break; a Windows-1252 file holding one becomes UTF-8.
bool encode(QStringView text, Format &format, Breaks breaks, const Writer &write,
            std::span<const LiteralBreak> literalBreaks = {});
// The characters of a decoded text that a document holding it takes for its
// breaks, though they are the file's own characters.
std::vector<LiteralBreak> literalBreaks(QStringView text);

// Windows-1252 on its own: every byte maps to one character (the five bytes the
// code page leaves undefined map to U+0081, U+008D, U+008F, U+0090, U+009D so
// they come back unchanged).
QString fromWindows1252(const QByteArray &bytes);
// The Windows-1252 byte of c, or -1.
int windows1252Byte(QChar c);

} // namespace TextCodec
