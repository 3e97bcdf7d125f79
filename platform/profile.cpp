#include "platform/profile.h"

#include "platform/boundedread.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "platform/textcodec.h"
#include "platform/wholefile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>

#include <sys/stat.h>

namespace {

// Another instance holds the lock for the few milliseconds of one write; a
// lock one holder keeps longer than this belongs to a program that hangs.
constexpr int LockTimeoutMs = 5000;

const QString UnreadableTitle = QStringLiteral("Pastelmoirine et son fichier de réglages...");
const QString UnreadableText =
    QStringLiteral("Le fichier de réglages suivant existe mais ne peut pas être lu en entier :\r\n\"%1\"\r\n\r\n"
                   "Pastelmoirine le laisse tel quel : les réglages de cette session ne seront pas enregistrés.");
const QString TooLargeText =
    QStringLiteral("Le fichier de réglages suivant est trop volumineux :\r\n\"%1\"\r\n\r\n"
                   "Taille du fichier : %2\r\nTaille maximale : %3\r\n\r\n"
                   "Pastelmoirine le laisse tel quel : les réglages de cette session ne seront pas enregistrés.");

struct Lines
{
    QStringList lines;
    TextCodec::Format format;
    // The file exists but could not be read whole: writing it would lose what it holds.
    bool unreadable = false;
    // Its size, when it was refused for being too large.
    qint64 tooLarge = 0;
};

// What tells one state of a file from another without reading it: a file
// replaced by a writer gets a new inode, a file changed in place a new time.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp &o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }
};

std::optional<Stamp> stampOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Every settings access used to read and decode the whole file again; the
// lines of each file are kept while the file on disk stays the same.
struct Cached
{
    Stamp stamp;
    Lines lines;
};

QMutex &cacheLock()
{
    static QMutex mutex;
    return mutex;
}

QHash<QString, Cached> &cache()
{
    static QHash<QString, Cached> files;
    return files;
}

void remember(const QString &path, const Lines &l)
{
    const auto stamp = stampOf(path);
    QMutexLocker lock(&cacheLock());
    if (stamp)
        cache().insert(path, Cached{*stamp, l});
    else
        cache().remove(path);
}

Lines read(const QString &path)
{
    Lines result;
    QFile file(path);
    if (!file.exists())
        return result;
    // Not a regular file (a folder, a pipe that would block): not ours to read or replace.
    if (!QFileInfo(path).isFile()) {
        result.unreadable = true;
        return result;
    }
    const qint64 size = QFileInfo(path).size();
    if (size > IniFile::MaxFileSize) {
        result.unreadable = true;
        result.tooLarge = size;
        return result;
    }
    QByteArray bytes;
    try {
        if (!file.open(QIODevice::ReadOnly)) {
            result.unreadable = true;
            return result;
        }
        bytes = readAtMost(file, size, IniFile::MaxFileSize);
    } catch (const std::bad_alloc &) {
        result.unreadable = true;
        return result;
    }
    if (bytes.size() > IniFile::MaxFileSize) {
        result.unreadable = true;
        result.tooLarge = bytes.size();
        return result;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() < size) {
        result.unreadable = true;
        return result;
    }
    // The byte-order mark says UTF-16, whatever the size: a file cut by one
    // byte keeps its values, and is whole again once written.
    if ((bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) && bytes.size() % 2 != 0)
        bytes.chop(1);
    TextCodec::Decoded decoded = TextCodec::decode(bytes);
    result.format = decoded.format;
    result.lines = decoded.text.split(QLatin1Char('\n'));
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

Lines load(const QString &path)
{
    const auto stamp = stampOf(path);
    if (stamp) {
        QMutexLocker lock(&cacheLock());
        const auto it = cache().constFind(path);
        if (it != cache().cend() && it->stamp == *stamp)
            return it->lines;
    }
    Lines l = read(path);
    if (!l.unreadable && stamp && stampOf(path) == stamp) {
        QMutexLocker lock(&cacheLock());
        cache().insert(path, Cached{*stamp, l});
    }
    return l;
}

// Once per file and run: a settings file we cannot read is never replaced.
void reportUnreadable(const QString &path, const Lines &l)
{
    static QMutex mutex;
    static QSet<QString> reported;
    {
        QMutexLocker lock(&mutex);
        if (reported.contains(path))
            return;
        reported.insert(path);
    }
    const QString text = l.tooLarge > 0 ? TooLargeText.arg(path, DocumentFile::sizeText(l.tooLarge),
                                                           DocumentFile::sizeText(IniFile::MaxFileSize))
                                        : UnreadableText.arg(path);
    Desktop::messageBox(nullptr, text, UnreadableTitle, Desktop::Buttons::Ok, Desktop::Icon::Warning);
}

// The name of a "[section]" line, or nothing.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// [first line of the section's body, one past its last line), or {-1,-1}.
std::pair<int, int> findSection(const QStringList &lines, const QString &section)
{
    for (int i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines.at(i));
        if (!name || !sameName(*name, section))
            continue;
        int end = i + 1;
        while (end < lines.size() && !sectionName(lines.at(end)))
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

int findKey(const QStringList &lines, std::pair<int, int> body, const QString &key)
{
    for (int i = body.first; i < body.second; ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        if (sameName(line.left(eq).trimmed(), key))
            return i;
    }
    return -1;
}

std::optional<QString> lookupLines(const QStringList &lines, const QString &section, const QString &key)
{
    const auto body = findSection(lines, section);
    if (body.first < 0)
        return std::nullopt;
    const int at = findKey(lines, body, key);
    if (at < 0)
        return std::nullopt;
    const QString &line = lines.at(at);
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
}

std::optional<QString> lookup(const QString &path, const QString &section, const QString &key)
{
    return lookupLines(load(path).lines, section, key);
}

std::optional<int> parseInteger(QString text)
{
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong s = negative ? -v : v;
    // Hexadecimal values are 32-bit patterns ($FFFFFFFF is -1).
    if (base == 16 && !negative && v <= 0xFFFFFFFFLL)
        return int(quint32(v));
    if (s < std::numeric_limits<int>::min() || s > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(s);
}

bool save(const QString &path, const Lines &l)
{
    TextCodec::Format format = l.format;
    QString text = l.lines.join(QLatin1Char('\n'));
    if (!l.lines.isEmpty())
        text += QLatin1Char('\n');
    if (!WholeFiles::write(path, TextCodec::encode(text, format))) {
        // What is on disk is unknown to us now: read it again next time.
        QMutexLocker lock(&cacheLock());
        cache().remove(path);
        return false;
    }
    Lines written = l;
    written.format = format;
    remember(path, written);
    return true;
}

// Other instances writing many keys take the lock and let it go again and
// again, each time a new lock file; waiting a fixed time for it would give up
// on a busy machine while they make progress. The wait only gives up on a
// lock file that stood LockTimeoutMs unchanged: its holder hangs.
bool takeLock(QLockFile &lock, const QString &lockPath)
{
    std::optional<Stamp> holder = stampOf(lockPath);
    QDeadlineTimer stuck(LockTimeoutMs);
    for (int pause = 1;; pause = std::min(pause * 2, 20)) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError)
            return false;
        if (const std::optional<Stamp> now = stampOf(lockPath); now != holder) {
            holder = now;
            stuck.setRemainingTime(LockTimeoutMs);
        } else if (stuck.hasExpired()) {
            return false;
        }
        QThread::msleep(pause);
    }
}

// Every read-modify-write of a file runs under a lock file beside it, so two
// instances writing at once each keep the other's keys. edit changes the
// lines and says whether it changed any; changed lines are saved. Taking the
// lock syncs its file to disk, which costs milliseconds: a file that already
// holds what edit would make of it is left alone without the lock, as the
// write under the lock would have left it.
template <typename Edit> bool modify(const QString &path, Edit edit)
{
    if (Lines now = load(path); !now.unreadable && !edit(now))
        return true;
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!takeLock(lock, path + QStringLiteral(".lock")))
        return false;
    Lines l = load(path);
    if (l.unreadable) {
        reportUnreadable(path, l);
        return false;
    }
    return !edit(l) || save(path, l);
}

// A line break in a value would end its line and start another, which could
// read as a key or a section of its own; a value is one line, as the profile
// functions store it, so each break becomes a space.
QString oneLine(const QString &value)
{
    if (!value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    QString line = value;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

// True when the lines changed.
bool setEntry(Lines &l, const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + QLatin1Char('=') + oneLine(value);
    const auto body = findSection(l.lines, section);
    if (body.first < 0) {
        if (!l.lines.isEmpty() && !l.lines.last().trimmed().isEmpty())
            l.lines << QString();
        l.lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else if (const int at = findKey(l.lines, body, key); at >= 0) {
        if (l.lines.at(at) == entry)
            return false;
        l.lines[at] = entry;
    } else {
        int insertAt = body.second;
        while (insertAt > body.first && l.lines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
        l.lines.insert(insertAt, entry);
    }
    return true;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return lookup(m_path, section, key).value_or(def);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const auto v = lookup(m_path, section, key);
    if (!v)
        return def;
    return parseInteger(*v).value_or(def);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(load(m_path).lines, section).first >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return lookup(m_path, section, key).has_value();
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    return modify(m_path, [&](Lines &l) { return setEntry(l, section, key, value); });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::write(const IniChanges &changes)
{
    if (changes.m_entries.isEmpty())
        return true;
    return modify(m_path, [&](Lines &l) {
        bool changed = false;
        for (const IniChanges::Entry &e : changes.m_entries)
            changed = setEntry(l, e.section, e.key, e.value) || changed;
        return changed;
    });
}

bool IniFile::isUnreadable() const
{
    return load(m_path).unreadable;
}

void IniChanges::setString(const QString &section, const QString &key, const QString &value)
{
    m_entries.append({section, key, value});
}

void IniChanges::setInteger(const QString &section, const QString &key, int value)
{
    setString(section, key, QString::number(value));
}

void IniChanges::setBool(const QString &section, const QString &key, bool value)
{
    setString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

std::optional<QString> iniTextValue(const QString &text, const QString &section, const QString &key)
{
    return lookupLines(text.split(QLatin1Char('\n')), section, key);
}
