/*
 * Reads and writes the board's documents as RTF or plain text, and returns each outcome as a
 * Result carrying a French message. readBytes checks the path (folder, missing, not a regular
 * file, too large) before reading with readAtMost; readText, readRtf and load build on it. Writes
 * go through writeFile, which checks the target and hands a writer callback to WholeFiles::write.
 * After a failure it looks at the folder and the file again to say why. load and save pick RTF or
 * plain text from the Kind they are given.
 */
#include "platform/documentfile.h"

#include "platform/boundedread.h"
#include "platform/rtf.h"
#include "platform/rtfelements.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

namespace DocumentFile {

namespace {

const QString Missing = QStringLiteral("Le fichier suivant est introuvable :\r\n\"%1\"");
const QString Directory = QStringLiteral("Le chemin suivant désigne un dossier et non un fichier :\r\n\"%1\"");
const QString Unreadable = QStringLiteral("Le fichier suivant ne peut pas être lu :\r\n\"%1\"\r\n\r\n%2");
const QString AccessDenied = QStringLiteral("Accès refusé.");
const QString ReadFailed = QStringLiteral("La lecture a échoué.");
const QString TooLarge = QStringLiteral("Le fichier suivant est trop volumineux pour le Tableau Pastelmoirine :\r\n"
                                        "\"%1\"\r\n\r\nTaille du fichier : %2\r\nTaille maximale : %3");
const QString NotRegular = QStringLiteral("Le chemin suivant ne désigne pas un fichier ordinaire "
                                          "(tube, périphérique ou socket) :\r\n\"%1\"\r\n\r\n"
                                          "Pastelmoirine n'ouvre et n'enregistre que des fichiers ordinaires.");
const QString NotRtf = QStringLiteral("Le fichier suivant n'est pas un document RTF valide :\r\n\"%1\"");
const QString NotSaved = QStringLiteral("L'enregistrement du fichier suivant a échoué :\r\n\"%1\"\r\n\r\n%2\r\n"
                                        "Le fichier existant n'a pas été modifié.");
const QString FolderReadOnly = QStringLiteral("Le dossier n'existe pas ou n'est pas accessible en écriture.");
const QString FileReadOnly = QStringLiteral("Le fichier est en lecture seule.");
const QString WriteFailed = QStringLiteral("L'écriture a été interrompue (disque plein ?).");

// Successful paths return {}, so a default Result counts as success; only failures carry a
// message.
Result failure(const QString &message)
{
    return {false, message};
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

Result tooLarge(const QString &path, qint64 size)
{
    return failure(TooLarge.arg(shown(path), sizeText(size), sizeText(MaxFileSize)));
}

} // namespace

QString sizeText(qint64 bytes)
{
    const double mb = double(bytes) / (1024 * 1024);
    // Whole megabytes stay whole; a size just over the limit shows its decimal.
    const QString number = bytes % (1024 * 1024) == 0
                               ? QString::number(bytes / (1024 * 1024))
                               : QString::number(mb, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    return number + QStringLiteral(" Mo");
}

Kind kindOf(const QString &path)
{
    // Only the last suffix counts, in any case: a.RTF is RTF, while b.rtf.txt and a file with no
    // suffix are plain text.
    return QFileInfo(path).suffix().toUpper() == QLatin1String("RTF") ? Kind::Rtf : Kind::PlainText;
}

Result readBytes(const QString &path, QByteArray *bytes)
{
    const QFileInfo info(path);
    // A folder is reported as one before the regular-file check, which would otherwise call it not
    // regular.
    if (info.isDir())
        return failure(Directory.arg(shown(path)));
    if (!info.exists())
        return failure(Missing.arg(shown(path)));
    // Opening a pipe would wait for a writer, a device could stream forever.
    if (!info.isFile())
        return failure(NotRegular.arg(shown(path)));
    // A file too large for the board is refused before a byte is read.
    if (info.size() > MaxFileSize)
        return tooLarge(path, info.size());
    QFile file(path);
    // A permissions error, or file info showing the file as unreadable, gives "access denied"; any
    // other open failure gives the generic read failure.
    if (!file.open(QIODevice::ReadOnly))
        return failure(Unreadable.arg(shown(path), file.error() == QFileDevice::PermissionsError || !info.isReadable()
                                                       ? AccessDenied
                                                       : ReadFailed));
    // Read in the room the file takes; it may have grown since it was measured.
    QByteArray data = readAtMost(file, info.size(), MaxFileSize);
    // An error during the read fails the whole load, even when some bytes arrived.
    if (file.error() != QFileDevice::NoError)
        return failure(Unreadable.arg(shown(path), ReadFailed));
    // readAtMost stops one byte past MaxFileSize, so a file that grew past the limit after it was
    // measured is caught here. The message then shows the bytes read, not the file's real size.
    if (data.size() > MaxFileSize)
        return tooLarge(path, data.size());
    *bytes = std::move(data);
    return {};
}

Result writeBytes(const QString &path, const QByteArray &bytes)
{
    // Success needs every byte written by the one write call.
    return writeFile(path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); });
}

Result writeFile(const QString &path, const std::function<bool(QIODevice &file)> &write)
{
    const QFileInfo info(path);
    // The reason comes from the state after the failure: a missing or read-only folder, then a
    // read-only file, else WriteFailed.
    const auto failed = [&] {
        const QFileInfo folder(info.absolutePath());
        QString reason = WriteFailed;
        if (!folder.isDir() || !folder.isWritable())
            reason = FolderReadOnly;
        else if (info.exists() && !info.isWritable())
            reason = FileReadOnly;
        return failure(NotSaved.arg(shown(path), reason));
    };
    if (info.isDir())
        return failure(Directory.arg(shown(path)));
    // Saving over a pipe or a device would put a regular file in its place.
    if (info.exists() && !info.isFile())
        return failure(NotRegular.arg(shown(path)));
    // A read-only file stays read-only: replacing it through a new file would not ask.
    if (info.exists() && !info.isWritable())
        return failed();
    if (!WholeFiles::write(path, write))
        return failed();
    return {};
}

Result readText(const QString &path, TextCodec::Decoded *decoded)
{
    QByteArray bytes;
    Result result = readBytes(path, &bytes);
    if (result.ok)
        *decoded = TextCodec::decode(bytes, TextCodec::RepeatedMark::Keep);
    return result;
}

Result readRtf(const QString &path, QByteArray *bytes)
{
    QByteArray read;
    Result result = readBytes(path, &read);
    if (!result.ok)
        return result;
    if (!Rtf::isRtf(read))
        return failure(NotRtf.arg(shown(path)));
    *bytes = std::move(read);
    return {};
}

Result load(const QString &path, Kind kind, QTextDocument *document, TextCodec::Format *format, int *unkept)
{
    QByteArray bytes;
    Result result = kind == Kind::Rtf ? readRtf(path, &bytes) : readBytes(path, &bytes);
    if (!result.ok)
        return result;
    // unkept is zeroed for both kinds; only RTF sets a count.
    if (unkept)
        *unkept = 0;
    if (kind == Kind::Rtf) {
        Rtf::read(bytes, document);
        if (unkept)
            *unkept = Rtf::unkeptElements(bytes);
        return {};
    }
    TextCodec::Decoded decoded = TextCodec::decode(bytes, TextCodec::RepeatedMark::Keep);
    // Undo is turned off while the text is replaced, so the load is not an undoable step, then set
    // back as it was.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->setPlainText(decoded.text);
    document->setUndoRedoEnabled(undo);
    // Only plain text reports a format; an RTF load leaves *format untouched.
    if (format)
        *format = decoded.format;
    return {};
}

Result save(const QString &path, Kind kind, const QTextDocument *document, TextCodec::Format *format)
{
    if (kind == Kind::PlainText)
        return saveText(path, plainText(document), format);
    // RTF is written as the single byte array that Rtf::write returns.
    return writeBytes(path, Rtf::write(document));
}

Result saveText(const QString &path, QStringView text, TextCodec::Format *format, TextCodec::Breaks breaks,
                std::span<const TextCodec::LiteralBreak> literalBreaks)
{
    // The format changes only once the file holds it.
    TextCodec::Format next = format ? *format : TextCodec::Format();
    // The bytes go to the file as they are made: a large text is never encoded whole in memory.
    const Result result = writeFile(path, [&](QIODevice &file) {
        // The writer fails as soon as one piece is not written whole.
        return TextCodec::encode(
            text, next, breaks,
            [&file](QByteArrayView piece) { return file.write(piece.data(), piece.size()) == piece.size(); },
            literalBreaks);
    });
    // With a null format the text is saved with a default Format, and nothing is reported back.
    if (result.ok && format)
        *format = next;
    return result;
}

QString plainText(const QTextDocument *document)
{
    return plainText(document->toRawText());
}

QString plainText(QString rawText)
{
    // Raw text holds paragraph and line breaks as U+2029 and U+2028; both become '\n', so a line
    // break inside a paragraph is saved as an ordinary line break.
    for (QChar &c : rawText)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return rawText;
}

} // namespace DocumentFile
