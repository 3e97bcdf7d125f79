#pragma once

#include <QString>

// The folders the program reads and writes, on Linux.
namespace Folders {

// The user's application-data folder ($XDG_DATA_HOME or ~/.local/share), no trailing slash.
QString appDataFolder();
// appDataFolder() + "/Pastelmoirine": settings, lists, recent files, preview files.
QString userDataFolder();
// The first "Castorbleu/Pastelmoirine" found under the system data folders
// ($XDG_DATA_DIRS); the first candidate when none exists yet.
QString commonDataFolder();
// The folder of the executable, with a trailing slash.
QString programFolder();
// A path inside the program's installed folder or the common data folder:
// documents are never opened from or saved there.
bool isProtectedPath(const QString &path);
// A stored path such as "Data\mxskin57.skn" with its backslashes read as slashes.
QString fromStoredPath(const QString &stored);

} // namespace Folders
