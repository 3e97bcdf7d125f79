#include "platform/profile.h"

#include "platform/desktop.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QSet>

#include <limits>
#include <new>
#include <optional>

namespace {

// Another instance holds the lock for the few milliseconds of one write; a
// lock held longer than this belongs to a program that hangs.
constexpr int kLockTimeoutMs = 5000;

const QString kUnreadableTitle = QStringLiteral("Pastelmoirine et son fichier de réglages...");
const QString kUnreadableText =
    QStringLiteral("Le fichier de réglages suivant existe mais ne peut pas être lu en entier :\r\n\"%1\"\r\n\r\n"
                   "Pastelmoirine le laisse tel quel : les réglages de cette session ne seront pas enregistrés.");

struct Lines
{
    QStringList lines;
    TextCodec::Format format;
    // The file exists but could not be read whole: writing it would lose what it holds.
    bool unreadable = false;
};

Lines load(const QString &path)
{
    Lines result;
    QFile file(path);
    if (!file.exists())
        return result;
    QByteArray bytes;
    try {
        // Not a regular file (a folder, a pipe that would block): not ours to read or replace.
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
            result.unreadable = true;
            return result;
        }
        bytes = file.readAll();
    } catch (const std::bad_alloc &) {
        result.unreadable = true;
        return result;
    }
    if (file.error() != QFileDevice::NoError || bytes.size() < file.size()) {
        result.unreadable = true;
        return result;
    }
    TextCodec::Decoded decoded = TextCodec::decode(bytes);
    result.format = decoded.format;
    result.lines = decoded.text.split(QLatin1Char('\n'));
    if (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

// Once per file and run: a settings file we cannot read is never replaced.
void reportUnreadable(const QString &path)
{
    static QMutex mutex;
    static QSet<QString> reported;
    {
        QMutexLocker lock(&mutex);
        if (reported.contains(path))
            return;
        reported.insert(path);
    }
    Desktop::messageBox(nullptr, kUnreadableText.arg(path), kUnreadableTitle, Desktop::Buttons::Ok,
                        Desktop::Icon::Warning);
}

// Every read-modify-write of a file runs under a lock file beside it, so two
// instances writing at once each keep the other's keys.
template <typename Change> bool modify(const QString &path, Change change)
{
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockTimeoutMs))
        return false;
    Lines l = load(path);
    if (l.unreadable) {
        reportUnreadable(path);
        return false;
    }
    return change(l);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = TextCodec::encode(text, format);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool writeEntry(const QString &path, Lines &l, const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + QLatin1Char('=') + value;
    const auto body = findSection(l.lines, section);
    if (body.first < 0) {
        if (!l.lines.isEmpty() && !l.lines.last().trimmed().isEmpty())
            l.lines << QString();
        l.lines << QLatin1Char('[') + section + QLatin1Char(']') << entry;
    } else if (const int at = findKey(l.lines, body, key); at >= 0) {
        if (l.lines.at(at) == entry)
            return true;
        l.lines[at] = entry;
    } else {
        int insertAt = body.second;
        while (insertAt > body.first && l.lines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
        l.lines.insert(insertAt, entry);
    }
    return save(path, l);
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
    return modify(m_path, [&](Lines &l) { return writeEntry(m_path, l, section, key, value); });
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::eraseSection(const QString &section)
{
    return modify(m_path, [&](Lines &l) {
        const auto body = findSection(l.lines, section);
        if (body.first < 0)
            return true;
        l.lines.erase(l.lines.begin() + body.first - 1, l.lines.begin() + body.second);
        return save(m_path, l);
    });
}

bool IniFile::isUnreadable() const
{
    return load(m_path).unreadable;
}

std::optional<QString> iniTextValue(const QString &text, const QString &section, const QString &key)
{
    return lookupLines(text.split(QLatin1Char('\n')), section, key);
}
