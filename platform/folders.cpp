/*
 * Works out the program's folders from Qt's standard data locations and the executable's place,
 * and tells whether a path lies inside the installed folder or the common data folder. Every
 * comparison goes through clean(), so "a/b/" and "a/b" are one folder, and a folder holds only
 * itself and the paths below it after a "/".
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Folders {

namespace {
const QString CommonSubFolder = QStringLiteral("Castorbleu/Pastelmoirine");

// cleanPath leaves a trailing slash only on the root; the loop also stops at one character, so "/"
// stays "/" while "/usr/share/" becomes "/usr/share".
QString clean(const QString &path)
{
    QString p = QDir::cleanPath(path);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    return p;
}

// The "/" added to the folder keeps "/opt/app2" from counting as inside "/opt/app". An empty
// folder contains nothing, and relative paths are first made absolute against the working
// directory.
bool isInside(const QString &path, const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QString f = clean(QFileInfo(folder).absoluteFilePath());
    const QString p = clean(QFileInfo(path).absoluteFilePath());
    return p == f || p.startsWith(f + QLatin1Char('/'));
}
} // namespace

QString appDataFolder()
{
    return clean(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString userDataFolder()
{
    return appDataFolder() + QStringLiteral("/Pastelmoirine");
}

QString commonDataFolder()
{
    // Index 0 of these locations is skipped. The first candidate that exists as a folder wins;
    // with none existing, the first candidate; with a single root, a fixed folder under
    // /usr/share.
    const QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    QStringList candidates;
    // The first location is the user's own folder; the common folder is one of the system ones.
    for (int i = 1; i < roots.size(); ++i)
        candidates << clean(roots.at(i)) + QLatin1Char('/') + CommonSubFolder;
    for (const QString &c : std::as_const(candidates))
        if (QFileInfo(c).isDir())
            return c;
    return candidates.isEmpty() ? QStringLiteral("/usr/share/") + CommonSubFolder : candidates.first();
}

QString programFolder()
{
    // Without an application object, the working directory stands in for the executable's folder.
    QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

bool isProtectedPath(const QString &path)
{
    // The trailing slash of programFolder() goes through clean() inside isInside, so the folder
    // itself counts as protected too.
    return isInside(path, programFolder()) || isInside(path, commonDataFolder());
}

QString fromStoredPath(const QString &stored)
{
    return QString(stored).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace Folders
