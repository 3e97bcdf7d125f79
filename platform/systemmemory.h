#pragma once

#include <QByteArray>
#include <QtGlobal>

// The machine's physical memory as the system reports it.
namespace SystemMemory {

struct Status
{
    qint64 totalBytes = 0;
    // The share of the memory in use, 0 to 100.
    int loadPercent = 0;
};

// From the text of /proc/meminfo; zeros when it holds no total.
Status parse(const QByteArray &meminfo);
Status current();

} // namespace SystemMemory
