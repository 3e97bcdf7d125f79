#pragma once

#include "skin/skinreader.h"
#include "tools/lzhencoder.h"
#include "tools/skinarchive.h"

#include <QByteArray>

// Skin files made to cost as much as they can while staying a few kilobytes
// packed (the coding packs repeated bytes tightly). Each has a copy in the
// skin fuzz target's corpus, and any size can be asked for to try the
// program with files as large as the unpacking allows.
namespace HostileSkins {

inline QByteArray u32(quint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// An INI member of `size` bytes of one-character lines.
inline QByteArray iniOfShortLines(int size)
{
    QByteArray text = QByteArray("a\n").repeated(size / 2);
    if (text.size() < size)
        text += 'a';
    return SkinArchive::pack(20000, {{QStringLiteral("skin.ini"), text}});
}

// A name list of `size` line ends, then `tail` zero bytes where the sizes
// and members would be.
inline QByteArray nameListOfLineEnds(int size, int tail = 0)
{
    return LzhEncoder::pack(u32(20000) + u32(quint32(size)) + u32(0) + u32(0) + QByteArray(size, '\n') +
                            QByteArray(tail, '\0'));
}

// `count` caption-button sections of distinct names and no keys, each kept.
inline QByteArray captionButtons(int count)
{
    QByteArray ini;
    for (int i = 0; i < count; ++i)
        ini += "[BUTTON" + QByteArray::number(i) + "]\r\n";
    return SkinArchive::pack(20000, {{QStringLiteral("skin.ini"), ini}});
}

// The members of a skin file, in archive order (a name given twice once).
inline QList<SkinArchive::Member> membersOf(const QByteArray &skn)
{
    QList<SkinArchive::Member> members;
    TSkinReader reader;
    if (reader.ReadSkin(skn) != TSkinReader::Status::Ok)
        return members;
    for (const QString &name : reader.names()) {
        bool listed = false;
        for (const SkinArchive::Member &m : members)
            listed = listed || m.name == name;
        if (!listed)
            members.append({name, reader.ExtractFile(name)});
    }
    return members;
}

// The skin `skn` with its member `name` (a bitmap its INI names) padded
// with zero bytes to `size` bytes: the bitmap's header still says what the
// skin can use of it.
inline QByteArray paddedMember(const QByteArray &skn, const QString &name, int size)
{
    QList<SkinArchive::Member> members = membersOf(skn);
    for (SkinArchive::Member &m : members) {
        if (m.name == name && m.bytes.size() < size)
            m.bytes += QByteArray(size - m.bytes.size(), '\0');
    }
    return SkinArchive::pack(20000, members);
}

// The skin `skn` with one more member at its end, `size` zero bytes under a
// bitmap's name that no key of its INI names.
inline QByteArray extraMember(const QByteArray &skn, int size)
{
    QList<SkinArchive::Member> members = membersOf(skn);
    members.append({QStringLiteral("extra.bmp"), QByteArray(size, '\0')});
    return SkinArchive::pack(20000, members);
}

// A small skin of its own: an INI text that names one bitmap, "top.bmp", a
// 40 x 20 strip of two frames.
inline QByteArray smallSkin()
{
    QByteArray bmp = "BM" + u32(0) + u32(0) + u32(54) + u32(40) + u32(40) + u32(20) +
                     QByteArray("\x01\x00\x18\x00", 4) + u32(0) + u32(40 * 3 * 20) + u32(2835) + u32(2835) + u32(0) +
                     u32(0);
    bmp += QByteArray(40 * 3 * 20, '\x40');
    bmp.replace(2, 4, u32(quint32(bmp.size())));
    return SkinArchive::pack(20000, {{QStringLiteral("skin.ini"), "[Personality]\r\nTop=top.bmp\r\nTopFrame=2\r\n"},
                                     {QStringLiteral("top.bmp"), bmp}});
}

} // namespace HostileSkins
