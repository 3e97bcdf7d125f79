#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A real file system of the test's own, small enough to fill: a tmpfs mounted
// on a folder while it lives, so that a write fails as it does on a full disk
// (at once, or only when the last buffered block is flushed), which a limit on
// the process's file size does not show for every writer. Only root may
// mount: elsewhere failure() says why, and the test skips with it.
//     SmallFileSystem fs(folder);
//     if (!fs.failure().isEmpty())
//         QSKIP(qPrintable(fs.failure()));
class SmallFileSystem
{
public:
    // What folder held is hidden while the file system is mounted on it.
    explicit SmallFileSystem(const QString &folder, qint64 bytes = 1024 * 1024) : m_folder(folder)
    {
        if (::geteuid() != 0) {
            m_failure = QStringLiteral("mounting a small file system needs root");
            return;
        }
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
        if (::mount("pm-small", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            m_failure = QStringLiteral("cannot mount a tmpfs on %1: %2")
                            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        m_mounted = true;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    // Empty once mounted.
    QString failure() const { return m_failure; }
    QString folder() const { return m_folder; }

    // Takes every free block with a file of its own but spare bytes (whole
    // pages): from then on a write of any new byte past them fails with "no
    // space left on device".
    [[nodiscard]] bool fill(qint64 spare = 0)
    {
        const QByteArray name = QFile::encodeName(m_folder + QStringLiteral("/.remplissage"));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(64 * 1024, 'r');
        // Large blocks first, then byte by byte into the last page.
        for (const qsizetype size : {block.size(), qsizetype(1)}) {
            for (;;) {
                const ssize_t n = ::write(fd, block.constData(), size_t(size));
                if (n > 0)
                    continue;
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && errno != ENOSPC) {
                    ::close(fd);
                    return false;
                }
                break;
            }
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const bool ok = size >= spare && ::ftruncate(fd, size - off_t(spare)) == 0;
        ::close(fd);
        return ok;
    }

    // The files the test's writers left in the folder, the filler aside.
    QStringList files() const
    {
        QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        names.removeAll(QStringLiteral(".remplissage"));
        return names;
    }

private:
    QString m_folder;
    QString m_failure;
    bool m_mounted = false;
};
