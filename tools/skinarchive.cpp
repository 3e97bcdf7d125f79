/*
 * Builds an unpacked skin archive in one buffer and passes it to LzhEncoder::pack. The layout is
 * four little-endian 32-bit header words, a zero block sized by version, the CRLF-terminated
 * names, one size word per member, then the member bytes in the same order.
 */
#include "skinarchive.h"

#include "lzhencoder.h"

namespace {

void appendU32(QByteArray &b, quint32 v)
{
    // Low byte first, so 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

int skippedBlock(quint32 version)
{
    // Any other version gets no block, so the names follow the 16-byte header directly.
    switch (version) {
    case 30000:
        return 256;
    case 40000:
        return 80;
    case 50000:
        return 48;
    default:
        return 0;
    }
}

} // namespace

QByteArray SkinArchive::layout(quint32 version, const QList<Member> &members)
{
    QByteArray names;
    for (const Member &m : members)
        names += m.name.toLatin1() + "\r\n";
    QByteArray out;
    appendU32(out, version);
    // Counts name bytes including each CRLF: names "a" and "bc" give 7.
    appendU32(out, quint32(names.size()));
    appendU32(out, 0);
    appendU32(out, 0);
    out.append(QByteArray(skippedBlock(version), '\0'));
    out += names;
    // Sizes follow name order, so entries pair by position.
    for (const Member &m : members)
        appendU32(out, quint32(m.bytes.size()));
    for (const Member &m : members)
        out += m.bytes;
    return out;
}

QByteArray SkinArchive::pack(quint32 version, const QList<Member> &members)
{
    return LzhEncoder::pack(layout(version, members));
}
