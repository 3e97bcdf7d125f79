#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

// Unpacks a whole skin file in memory and hands out its members (bitmaps and
// the INI text) by name. Members never go to disk.
class TSkinReader
{
public:
    enum class Status { Ok, OlderVersion, Damaged };

    // The size table of the format has room for this many members.
    static constexpr int MaxMembers = 1000;
    // Members are named by file names: the most members, each with the
    // longest name a file system gives, fit in this.
    static constexpr quint32 MaxNameListSize = MaxMembers * 260;
    // The skin component reads its INI text from the first member whose
    // name holds this.
    static constexpr const char *IniFragment = ".ini";

    // Unpacks `source` (a whole .skn file). An unknown version shows the
    // reader's notice through the desktop and gives OlderVersion; a file whose
    // stream, offsets or sizes do not hold together gives Damaged, and so
    // does one whose name list or INI text is past what a skin can hold:
    // those are seen at the start of the archive, before the rest is
    // unpacked. Either way nothing is kept.
    Status ReadSkin(const QByteArray &source);
    // The member of that name (any letter case); empty when there is none.
    // The first of two members with one name wins.
    QByteArray ExtractFile(const QString &name) const;
    // The first member whose lower-cased name holds `fragment` as it is
    // written; `name` receives its name. No match: empty, `name` unchanged.
    QByteArray ExtractFileLike(const QString &fragment, QString &name) const;

    quint32 version() const { return m_version; }
    const QStringList &names() const { return m_names; }
    // How many bytes of the archive the last ReadSkin unpacked.
    qsizetype unpacked() const { return m_unpacked; }

private:
    quint32 m_version = 0;
    QStringList m_names;
    QList<quint32> m_sizes;
    // The whole unpacked archive; the members start at m_membersAt.
    QByteArray m_data;
    qsizetype m_membersAt = 0;
    qsizetype m_unpacked = 0;
};

// The text of the notice shown for an archive of a version the reader does not know.
extern const char *const OlderSkinNotice;
