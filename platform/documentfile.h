#pragma once

#include "platform/textcodec.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <span>

class QIODevice;
class QTextDocument;

// Documents on disk. Plain text is written back in the encoding and line-break
// style it was read in, RTF goes through our own reader and writer, and every
// write replaces the whole file or leaves the old one as it was.
namespace DocumentFile {

enum class Kind { PlainText, Rtf };

// The name decides, never the content: ".rtf" in any case is RTF, anything else plain text.
Kind kindOf(const QString &path);

// The largest document the board takes. Typing stays fluid well beyond it
// (see the board benchmark); the limit keeps a huge file from exhausting memory,
// the board holding several times a document's size.
constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;
// "16 Mo", "52,4 Mo": a size as the error boxes give it.
QString sizeText(qint64 bytes);

struct Result
{
    bool ok = true;
    QString message; // in French, ready for an error box, when !ok
};

// Only regular files are read and written: a pipe, a device or a socket is refused.
Result readBytes(const QString &path, QByteArray *bytes);
Result writeBytes(const QString &path, const QByteArray &bytes);
// Writes what write() puts in the file, which it says false to when it could not.
Result writeFile(const QString &path, const std::function<bool(QIODevice &file)> &write);

// Reads and decodes a plain-text file.
Result readText(const QString &path, TextCodec::Decoded *decoded);
// Reads an RTF file, refused when its bytes are not RTF (as load() refuses it).
Result readRtf(const QString &path, QByteArray *bytes);

// Replaces the document's content with the file's; on failure the document is untouched.
// format receives the encoding and line breaks of a plain-text file; unkept
// receives what an RTF file holds that the document does not keep (Rtf::UnkeptElement bits).
Result load(const QString &path, Kind kind, QTextDocument *document, TextCodec::Format *format = nullptr,
            int *unkept = nullptr);
// format: the one the file was read in; changed when the text no longer fits it.
Result save(const QString &path, Kind kind, const QTextDocument *document, TextCodec::Format *format = nullptr);

// Saves a plain text (breaks as "\n"), as save() saves a plain-text document
// holding it; with TextCodec::Breaks::Raw, a document's raw text (as
// toRawText() gives it), written as save() writes that document, but for the
// separators at literalBreaks, written as the characters their file held.
Result saveText(const QString &path, QStringView text, TextCodec::Format *format = nullptr,
                TextCodec::Breaks breaks = TextCodec::Breaks::Plain,
                std::span<const TextCodec::LiteralBreak> literalBreaks = {});
// Every character kept (QTextDocument::toPlainText turns no-break spaces into spaces); breaks as "\n".
QString plainText(const QTextDocument *document);
// The same of a document's raw text (as toRawText() gives it).
QString plainText(QString rawText);

} // namespace DocumentFile
