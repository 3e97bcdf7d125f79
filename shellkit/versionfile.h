#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The running version and the version file that the update service serves:
// INI text with [version] dispo (major × 1000000 + minor × 1000 + patch) and
// [info] line1 (the version's label) to line8 (its news).
namespace VersionFile {

struct Content
{
    int dispo = 0;
    // line1 to line8, empty where the file has none.
    QStringList info;
};

// Nothing when the bytes are no version file: not text, or no "dispo" made of digits only.
std::optional<Content> parse(const QByteArray &bytes);

// "5.4.0" gives 5004000; -1 for anything else.
int number(const QString &version);
// The program's own version, as built.
QString runningVersion();
int runningNumber();
// The main window's caption, which carries the version.
QString caption();

} // namespace VersionFile
