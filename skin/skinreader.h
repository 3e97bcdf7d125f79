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

    // Unpacks `source` (a whole .skn file). An unknown version shows the
    // reader's notice through the desktop and gives OlderVersion; a file whose
    // stream, offsets or sizes do not hold together gives Damaged. Either way
    // nothing is kept.
    Status ReadSkin(const QByteArray &source);
    // The member of that name (any letter case); empty when there is none.
    // The first of two members with one name wins.
    QByteArray ExtractFile(const QString &name) const;
    // The first member whose lower-cased name holds `fragment` as it is
    // written; `name` receives its name. No match: empty, `name` unchanged.
    QByteArray ExtractFileLike(const QString &fragment, QString &name) const;

    quint32 version() const { return m_version; }
    const QStringList &names() const { return m_names; }

private:
    quint32 m_version = 0;
    QStringList m_names;
    QList<quint32> m_sizes;
    QByteArray m_members;
};

// The text of the notice shown for an archive of a version the reader does not know.
extern const char *const OlderSkinNotice;
