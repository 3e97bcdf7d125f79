#include "platform/systemmemory.h"

#include <QFile>

namespace SystemMemory {

namespace {

// "MemTotal:       16318412 kB": the value in bytes, -1 when the line is not there.
qint64 field(const QByteArray &meminfo, const QByteArray &name)
{
    for (const QByteArray &line : meminfo.split('\n')) {
        if (!line.startsWith(name + ':'))
            continue;
        const QList<QByteArray> words = line.mid(name.size() + 1).simplified().split(' ');
        bool ok = false;
        const qint64 value = words.value(0).toLongLong(&ok);
        if (!ok || value < 0)
            return -1;
        return words.value(1) == "kB" ? value * 1024 : value;
    }
    return -1;
}

} // namespace

Status parse(const QByteArray &meminfo)
{
    Status s;
    const qint64 total = field(meminfo, "MemTotal");
    if (total <= 0)
        return s;
    s.totalBytes = total;
    qint64 available = field(meminfo, "MemAvailable");
    if (available < 0)
        available = field(meminfo, "MemFree");
    if (available >= 0 && available <= total)
        s.loadPercent = int((total - available) * 100 / total);
    return s;
}

Status current()
{
    QFile file(QStringLiteral("/proc/meminfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A pseudo-file: its size reads as 0, so read until the end.
    return parse(file.readAll());
}

} // namespace SystemMemory
