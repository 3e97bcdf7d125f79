#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>

// Unpacks a skin file in memory and hands out its members (bitmaps and the
// INI text) by name. Members never go to disk.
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
    // Skin bitmaps are small strips: no side longer than this, no more
    // pixels than that, and for all the bitmaps of one skin together no more
    // than a few hundred thousand pixels of real skins, with room to spare.
    static constexpr qint64 MaxBitmapSide = 8192;
    static constexpr qint64 MaxBitmapPixels = 16 * 1024 * 1024;
    static constexpr qint64 MaxSkinPixels = 8 * 1024 * 1024;
    // What a member may carry past what the skin can use of it (a bitmap
    // file's header and pixels; nothing, for a member that is no bitmap):
    // the few bytes some writers add, with room to spare.
    static constexpr qint64 MemberSlack = 64 * 1024;

    // The names (as `memberKey` gives them) of the members that an INI text
    // asks for.
    using NamedBy = std::function<QSet<QString>(const QByteArray &iniText)>;

    // Unpacks `source` (a whole .skn file), keeping every member. An unknown
    // version shows the reader's notice through the desktop and gives
    // OlderVersion; a file whose stream, offsets or sizes do not hold
    // together gives Damaged, and so does one whose name list or INI text is
    // past what a skin can hold (seen at the start of the archive, before the
    // rest is unpacked), or one with a member larger than what a skin can use
    // of it (seen at that member's start). Either way nothing is kept.
    Status ReadSkin(const QByteArray &source);
    // The same, keeping only the INI text and the members that `named`
    // finds in it: the others are decoded through, never kept, and nothing
    // past the last member kept is decoded. Members that come before the INI
    // text are decoded again if it names any of them.
    Status ReadSkin(const QByteArray &source, const NamedBy &named);
    // The member of that name (any letter case); empty when there is none,
    // or when it was not kept. The first of two members with one name wins.
    QByteArray ExtractFile(const QString &name) const;
    // The first member whose lower-cased name holds `fragment` as it is
    // written; `name` receives its name. No match: empty, `name` unchanged.
    QByteArray ExtractFileLike(const QString &fragment, QString &name) const;

    quint32 version() const { return m_version; }
    const QStringList &names() const { return m_names; }
    // How far into the archive the last ReadSkin decoded, and how many of
    // those bytes it kept.
    qsizetype unpacked() const { return m_unpacked; }
    qsizetype kept() const { return m_kept; }

    // A member's name as the archive's lower-cased name list holds it.
    static QString memberKey(const QString &name);
    // The pixels a bitmap file's header declares when they are within the
    // bounds above, else 0; and the bytes that such a file can use (its
    // headers, colour table and pixels), else 0.
    static qint64 bitmapPixels(const uchar *bytes, qsizetype size);
    static qint64 bitmapBytes(const uchar *bytes, qsizetype size);

private:
    Status read(const QByteArray &source, const NamedBy *named);
    void clear();

    quint32 m_version = 0;
    QStringList m_names;
    // Each member kept, in name-list order; empty when not kept.
    QList<QByteArray> m_members;
    qsizetype m_unpacked = 0;
    qsizetype m_kept = 0;
};

// The text of the notice shown for an archive of a version the reader does not know.
extern const char *const OlderSkinNotice;
