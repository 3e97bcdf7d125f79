#pragma once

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

} // namespace HostileSkins
