#include "shell/tform1.h"

#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/wholefile.h"
#include "shellkit/texts.h"

#include <QFile>
#include <QFileInfo>

namespace {

enum class When { Missing, Always };

// Copies one data file from the common data folder into the user data
// folder. The copy is written whole or not at all, so an interrupted start
// never leaves a half list behind.
bool copyWhole(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return WholeFiles::write(to, [&in](QIODevice &out) {
        constexpr qint64 chunk = 64 * 1024;
        while (!in.atEnd()) {
            const QByteArray bytes = in.read(chunk);
            if (bytes.isEmpty() && in.error() != QFile::NoError)
                return false;
            if (out.write(bytes) != bytes.size())
                return false;
        }
        return true;
    });
}

// True when the two files hold the same bytes: a copy that is already up to
// date is not written again, which would cost a flush to the disk at every start.
bool sameContents(const QString &a, const QString &b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 chunk = 64 * 1024;
    while (!fa.atEnd()) {
        const QByteArray bytes = fa.read(chunk);
        if (bytes.isEmpty() || bytes != fb.read(chunk))
            return false;
    }
    return fb.atEnd();
}

void copyDataFile(QWidget *parent, const QString &name, When when)
{
    const QString source = Folders::commonDataFolder() + QLatin1Char('/') + name;
    const QString target = Folders::userDataFolder() + QLatin1Char('/') + name;
    const bool targetExists = QFileInfo::exists(target);
    if (!QFileInfo::exists(source)) {
        // Without a source the user's own copy, if any, is kept; only the
        // file replaced at every start is reported even then.
        if (when == When::Always || !targetExists)
            Desktop::messageBox(parent, Texts::missingDataFileText(name), Texts::missingDataFileTitle(name),
                                Desktop::Buttons::Ok, Desktop::Icon::Error);
        return;
    }
    if (targetExists && (when == When::Missing || sameContents(source, target)))
        return;
    // The user's copy stays as it was: say so, as for a missing source.
    if (!copyWhole(source, target))
        Desktop::messageBox(parent, Texts::dataFileNotCopiedText(name, target), Texts::missingDataFileTitle(name),
                            Desktop::Buttons::Ok, Desktop::Icon::Error);
}

} // namespace

void TForm1::CopyFileCoffreImages()
{
    copyDataFile(this, QStringLiteral("Coffre_Images.txt"), When::Missing);
}

void TForm1::CopyFileOgtr()
{
    copyDataFile(this, QStringLiteral("Ogtr.cfg"), When::Always);
}

void TForm1::CopyFilePogtr()
{
    copyDataFile(this, QStringLiteral("Pogtr.cfg"), When::Missing);
}
