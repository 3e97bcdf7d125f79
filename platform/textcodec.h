#pragma once

#include <QByteArray>
#include <QString>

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
Decoded decode(const QByteArray &bytes);

// Line breaks of the text ("\n", "\r\n" or "\r") become format.lineBreak. A text
// holding a character Windows-1252 cannot hold is written as UTF-8 instead and
// format.encoding is changed to say so.
QByteArray encode(const QString &text, Format &format);

// Windows-1252 on its own: every byte maps to one character (the five bytes the
// code page leaves undefined map to U+0081, U+008D, U+008F, U+0090, U+009D so
// they come back unchanged).
QString fromWindows1252(const QByteArray &bytes);
// ok (when given) becomes false if a character could not be encoded; it is then written as '?'.
QByteArray toWindows1252(const QString &text, bool *ok = nullptr);
bool fitsWindows1252(QChar c);
// The Windows-1252 byte of c, or -1.
int windows1252Byte(QChar c);

} // namespace TextCodec
