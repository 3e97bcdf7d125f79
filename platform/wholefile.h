#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <functional>

class QIODevice;

// A file written whole or not at all. The bytes go to a new file beside the
// old one, which is replaced only once every byte has reached the disk; on any
// failure the old file stays as it was and no new file is left behind.
// QSaveFile alone is not enough: commit() does not notice that the flush of
// its last buffered block failed (a disk that filled up), and would put a cut
// or empty file in place of the old one.
class WholeFile
{
public:
    explicit WholeFile(const QString &path);
    WholeFile(const WholeFile &) = delete;
    WholeFile &operator=(const WholeFile &) = delete;

    bool open();
    // Where the bytes go, once open.
    QIODevice &device() { return m_file; }
    // Flushes, checks that every write succeeded, then replaces the old file.
    bool commit();
    // Drops what was written; the old file is untouched.
    void cancel();
    // Why the last step failed, as the system says it.
    QString errorString() const { return m_error; }

private:
    QSaveFile m_file;
    QString m_error;
};

namespace WholeFiles {

// Writes what write() puts in the file, which returns false when a write of
// its own failed; error (when given) receives the system's reason on failure.
bool write(const QString &path, const std::function<bool(QIODevice &file)> &write, QString *error = nullptr);
bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace WholeFiles
