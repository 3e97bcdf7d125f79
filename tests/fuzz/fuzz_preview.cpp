// Feeds arbitrary posts to the HTML preview's converter, in each dialect
// setting. The finished page, read as a browser's tokenizer reads it, must
// hold no script, event handler, or link or image address of another scheme
// than http, https, ftp, mailto or news.
#include "browsertags.h"

#include "markup/htmlconverter.h"
#include "markup/previewstrings.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    HtmlConverter::Options options;
    options.vrNews = data[0] & 1;
    options.imagesFromAddresses = data[0] & 2;
    const QString board = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    bool numbered = false;
    const QString page = PreviewText::joinPage(Preview::convertBoard(Preview::boardLines(board), options, numbered));
    const QStringList dangers = BrowserTags::liveDangers(page);
    if (!dangers.isEmpty()) {
        fprintf(stderr, "live in the page: %s\n", qPrintable(dangers.join(QLatin1Char('\n'))));
        abort();
    }
    return 0;
}
