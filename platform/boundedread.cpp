/*
 * Reads a device into a buffer sized from the expected size and doubles it only when it fills,
 * stopping at the end, at an error or one byte past the limit.
 */
#include "platform/boundedread.h"

#include <QIODevice>

#include <algorithm>

QByteArray readAtMost(QIODevice &file, qint64 expected, qint64 limit)
{
    limit = std::max<qint64>(limit, 0);
    // The one spare byte lets a file of exactly the expected size end on a zero-length read, with
    // no growth.
    QByteArray bytes(std::clamp<qint64>(expected, 0, limit) + 1, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        const qint64 n = file.read(bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
        if (done < bytes.size())
            continue;
        if (done > limit)
            break;
        bytes.resize(std::min(2 * bytes.size(), limit + 1));
    }
    bytes.truncate(done);
    return bytes;
}
