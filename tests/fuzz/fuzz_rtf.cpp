// Feeds arbitrary bytes to the RTF reader, then writes what it read and reads
// that again: neither may crash, hang or leak, and the second read must give
// back the text of the first.
#include "platform/documentfile.h"
#include "platform/rtf.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Most inputs should get past the header check.
    QByteArray bytes("{\\rtf1");
    bytes.append(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument first;
    if (!Rtf::read(bytes, &first).ok())
        abort();
    QTextDocument second;
    if (!Rtf::read(Rtf::write(&first), &second).ok())
        abort();
    if (DocumentFile::plainText(&first) != DocumentFile::plainText(&second))
        abort();
    // The raw input too, for what the header check itself does.
    QTextDocument raw;
    Rtf::read(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)), &raw);
    return 0;
}
