#pragma once

#include <QByteArray>
#include <QFile>

#include <sys/resource.h>

// What the system says of this process's memory, in kilobytes: a field of
// /proc/self/status ("VmRSS", "VmHWM", "VmSize"...), -1 when it has none.
inline qint64 processMemoryKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = field + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts the peak of the resident memory (VmHWM) again from what is resident now.
inline bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// While it lives, the process may take no more than this much address space
// beyond what it has: a larger allocation fails as it would on a machine
// without the memory.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t spare)
    {
        // Unread, the process's size would make the limit wrap round to none at all.
        const qint64 kb = processMemoryKb("VmSize");
        m_set = kb > 0 && getrlimit(RLIMIT_AS, &m_old) == 0;
        rlimit limit = m_old;
        limit.rlim_cur = rlim_t(kb) * 1024 + spare;
        m_set = m_set && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_AS, &m_old);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};
