#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Lays out the unpacked archive of a skin file (header, the block that the
// version asks for, the name list, the size table, the members) and packs it.
namespace SkinArchive {

struct Member
{
    QString name;
    QByteArray bytes;
};

QByteArray layout(quint32 version, const QList<Member> &members);
// A whole .skn file: the packed layout.
QByteArray pack(quint32 version, const QList<Member> &members);

} // namespace SkinArchive
