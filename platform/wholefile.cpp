/*
 * Writes a file through QSaveFile so the old file is replaced only after every byte has been
 * flushed and committed, keeping the first failure's reason in m_error. WholeFiles::write runs
 * open(), then the caller's writer, then commit() or cancel(), and reports the reason from
 * whichever step failed.
 */
#include "platform/wholefile.h"

WholeFile::WholeFile(const QString &path) : m_file(path)
{
}

bool WholeFile::open()
{
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    m_error = m_file.errorString();
    return false;
}

bool WholeFile::commit()
{
    // Without an open file, the reason from open() is kept; the device's own message is used only
    // when open() left none.
    if (!m_file.isOpen()) {
        if (m_error.isEmpty())
            m_error = m_file.errorString();
        return false;
    }
    // The flush comes first so that a failed last block is caught here rather than passing through
    // commit() unseen.
    if (!m_file.flush()) {
        m_error = m_file.errorString();
        m_file.cancelWriting();
        // Closes the device and removes the new file.
        m_file.commit();
        return false;
    }
    if (!m_file.commit()) {
        m_error = m_file.errorString();
        return false;
    }
    return true;
}

void WholeFile::cancel()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    m_file.commit();
}

namespace WholeFiles {

bool write(const QString &path, const std::function<bool(QIODevice &file)> &write, QString *error)
{
    WholeFile file(path);
    QString reason;
    if (!file.open()) {
        reason = file.errorString();
    } else if (!write(file.device())) {
        reason = file.device().errorString();
        file.cancel();
    } else if (file.commit()) {
        return true;
    } else {
        reason = file.errorString();
    }
    if (error)
        *error = reason;
    return false;
}

bool write(const QString &path, const QByteArray &bytes, QString *error)
{
    // A short write counts as a failure, say 4096 of 10000 bytes, and the caller then cancels the
    // new file.
    return write(
        path, [&bytes](QIODevice &file) { return file.write(bytes) == bytes.size(); }, error);
}

} // namespace WholeFiles
