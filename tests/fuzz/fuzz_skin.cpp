// Feeds arbitrary bytes to the skin reader: as a whole .skn file, and (so
// that the archive layout gets explored past the decoder) as an unpacked
// archive that our packer wraps first. Neither may crash, hang, leak or
// allocate without bound; every member handed out must lie inside the data.
// What reads then goes on to the skin component, which decodes the bitmaps.
// Seeds: corpus/skin/ (a first byte 0 takes the rest as a .skn file).
#include "platform/desktop.h"
#include "skin/quickini.h"
#include "skin/skindata.h"
#include "skin/skinreader.h"
#include "tools/lzhencoder.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

namespace {

class Silent : public Desktop::Handler
{
public:
    int messageBox(QWidget *, const QString &, const QString &, Desktop::Buttons, Desktop::Icon, int) override
    {
        return Desktop::IdOk;
    }
    void beep(Desktop::Beep) override {}
    void notice(QWidget *, const QString &, const QString &, int, const Desktop::NoticeLook &) override {}
    bool openUrl(const QUrl &) override { return false; }
    bool openWith(const QString &) override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(*argc, *argv);
    static Silent silent;
    Desktop::setHandler(&silent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const QByteArray file = (data[0] & 1) ? LzhEncoder::pack(rest) : rest;
    TSkinReader reader;
    if (reader.ReadSkin(file) != TSkinReader::Status::Ok)
        return 0;
    qsizetype total = 0;
    for (const QString &name : reader.names())
        total += reader.ExtractFile(name).size();
    if (total > 64 * 1024 * 1024)
        abort();
    QString iniName;
    TQuickIni ini;
    ini.LoadFromStream(reader.ExtractFileLike(QStringLiteral(".ini"), iniName));
    for (const QString &section : ini.ReadSections())
        ini.ReadInteger(section, QStringLiteral("frame"), 0);
    TSkinData skin;
    skin.setSkinStream(file);
    return 0;
}
