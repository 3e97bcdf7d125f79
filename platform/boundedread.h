#pragma once

#include <QByteArray>

class QIODevice;

// What `file` holds from where it stands, up to `limit` + 1 bytes (one more
// than the limit, so that the caller sees a file past it), read in room for
// the size it had when asked (`expected`) and grown, doubling up to the
// limit, only when it holds more: room for the whole limit at every read
// would cost that much each time, whatever the file holds. A read error ends
// what is read; the device's error says so.
QByteArray readAtMost(QIODevice &file, qint64 expected, qint64 limit);
