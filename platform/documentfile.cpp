#include "platform/documentfile.h"

#include "platform/rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextDocument>

namespace DocumentFile {

namespace {

const QString kMissing = QStringLiteral("Le fichier suivant est introuvable :\r\n\"%1\"");
const QString kDirectory = QStringLiteral("Le chemin suivant désigne un dossier et non un fichier :\r\n\"%1\"");
const QString kUnreadable = QStringLiteral("Le fichier suivant ne peut pas être lu :\r\n\"%1\"\r\n\r\n%2");
const QString kAccessDenied = QStringLiteral("Accès refusé.");
const QString kReadFailed = QStringLiteral("La lecture a échoué.");
const QString kTooLarge = QStringLiteral("Le fichier suivant est trop volumineux pour le Tableau Pastelmoirine "
                                         "(plus de 256 Mo) :\r\n\"%1\"");
const QString kNotRtf = QStringLiteral("Le fichier suivant n'est pas un document RTF valide :\r\n\"%1\"");
const QString kNotSaved = QStringLiteral("L'enregistrement du fichier suivant a échoué :\r\n\"%1\"\r\n\r\n%2\r\n"
                                         "Le fichier existant n'a pas été modifié.");
const QString kFolderReadOnly = QStringLiteral("Le dossier n'existe pas ou n'est pas accessible en écriture.");
const QString kFileReadOnly = QStringLiteral("Le fichier est en lecture seule.");
const QString kWriteFailed = QStringLiteral("L'écriture a été interrompue (disque plein ?).");

Result failure(const QString &message)
{
    return {false, message};
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

Kind kindOf(const QString &path)
{
    return QFileInfo(path).suffix().toUpper() == QLatin1String("RTF") ? Kind::Rtf : Kind::PlainText;
}

Result readBytes(const QString &path, QByteArray *bytes)
{
    const QFileInfo info(path);
    if (info.isDir())
        return failure(kDirectory.arg(shown(path)));
    if (!info.exists())
        return failure(kMissing.arg(shown(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(kUnreadable.arg(shown(path),
                                       file.error() == QFileDevice::PermissionsError || !info.isReadable()
                                           ? kAccessDenied
                                           : kReadFailed));
    // A special file may say 0 and still have data: read it, but never past the limit.
    if (file.size() > kMaxFileSize)
        return failure(kTooLarge.arg(shown(path)));
    QByteArray data;
    data.reserve(file.size());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(qint64(1) << 20);
        if (chunk.isEmpty())
            break;
        if (data.size() + chunk.size() > kMaxFileSize)
            return failure(kTooLarge.arg(shown(path)));
        data += chunk;
    }
    if (file.error() != QFileDevice::NoError)
        return failure(kUnreadable.arg(shown(path), kReadFailed));
    *bytes = std::move(data);
    return {};
}

Result writeBytes(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const auto failed = [&] {
        const QFileInfo folder(info.absolutePath());
        QString reason = kWriteFailed;
        if (!folder.isDir() || !folder.isWritable())
            reason = kFolderReadOnly;
        else if (info.exists() && !info.isWritable())
            reason = kFileReadOnly;
        return failure(kNotSaved.arg(shown(path), reason));
    };
    if (info.isDir())
        return failure(kDirectory.arg(shown(path)));
    // A read-only file stays read-only: replacing it through a new file would not ask.
    if (info.exists() && !info.isWritable())
        return failed();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed();
    // commit() does not notice a write that fails while it flushes its buffer
    // (a disk filling up on the last block): it would put a cut file in place
    // of the old one. Flushing first lets us see it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return failed();
    }
    if (!file.commit())
        return failed();
    return {};
}

Result load(const QString &path, Kind kind, QTextDocument *document, TextCodec::Format *format)
{
    QByteArray bytes;
    Result result = readBytes(path, &bytes);
    if (!result.ok)
        return result;
    if (kind == Kind::Rtf) {
        if (!Rtf::isRtf(bytes))
            return failure(kNotRtf.arg(shown(path)));
        Rtf::read(bytes, document);
        return {};
    }
    TextCodec::Decoded decoded = TextCodec::decode(bytes);
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->setPlainText(decoded.text);
    document->setUndoRedoEnabled(undo);
    if (format)
        *format = decoded.format;
    return {};
}

QByteArray encode(Kind kind, const QTextDocument *document, TextCodec::Format *format)
{
    if (kind == Kind::Rtf)
        return Rtf::write(document);
    TextCodec::Format fresh;
    return TextCodec::encode(plainText(document), format ? *format : fresh);
}

Result save(const QString &path, Kind kind, const QTextDocument *document, TextCodec::Format *format)
{
    // The format changes only once the file holds it.
    TextCodec::Format next = format ? *format : TextCodec::Format();
    const Result result = writeBytes(path, encode(kind, document, &next));
    if (result.ok && format)
        *format = next;
    return result;
}

QString plainText(const QTextDocument *document)
{
    QString text = document->toRawText();
    for (QChar &c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    return text;
}

} // namespace DocumentFile
