#pragma once

#include <QList>
#include <QString>

#include <optional>

// Reads and writes an INI settings file the way the Windows profile functions
// do: section and key names are case-insensitive and taken literally (blanks,
// backslashes and quotes included), the first of duplicate keys wins, values
// are raw text, lines that are not ours stay where they are. The file is read
// again only when it changed on disk (its lines are kept meanwhile) and
// written whole and atomically, so several windows can use the same file
// without a shared settings object. Each write runs under a lock file beside
// it ("<file>.lock"), so several instances keep each other's keys; a write
// that would change nothing in the file touches nothing on disk. A file that
// exists but cannot be read whole, or is larger than MaxFileSize, reads as all
// defaults and is never written (the user is told once per run). A value is
// stored on one line: a line break in it is written as a space.
class IniChanges;

class IniFile
{
public:
    // Settings files are a few kilobytes; past this one is damage, not settings.
    static constexpr qint64 MaxFileSize = qint64(64) * 1024 * 1024;

    explicit IniFile(QString path);

    const QString &fileName() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal written "$FF"/"0xFF"; anything else gives def.
    int readInteger(const QString &section, const QString &key, int def) const;
    // Integer values: 0 is false, any other number is true; other text gives def.
    bool readBool(const QString &section, const QString &key, bool def) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    // The file exists but cannot be read whole: writes leave it untouched.
    bool isUnreadable() const;

    // Each returns false when the file could not be written; the old file is then untouched.
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    bool writeBool(const QString &section, const QString &key, bool value);
    // Every key of changes in one read-modify-write of the file, in their order.
    bool write(const IniChanges &changes);

private:
    QString m_path;
};

// Keys to write together, with IniFile::write: the file is read and written
// once for all of them, as each write alone would leave it.
class IniChanges
{
public:
    void setString(const QString &section, const QString &key, const QString &value);
    void setInteger(const QString &section, const QString &key, int value);
    void setBool(const QString &section, const QString &key, bool value);
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    friend class IniFile;
    struct Entry
    {
        QString section;
        QString key;
        QString value;
    };
    QList<Entry> m_entries;
};

// A key of INI text held in memory (a file fetched from elsewhere), found by
// the same rules as IniFile's; nothing when the section or the key is missing.
std::optional<QString> iniTextValue(const QString &text, const QString &section, const QString &key);
