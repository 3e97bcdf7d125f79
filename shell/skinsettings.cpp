/*
 * Sets up the main window's skin component and switches it on or off from the settings file.
 * createSkinData builds the component with the default Skin3rd list minus one entry, one control
 * flag cleared and the built-in skin stream. GetSkin reads whether the skin is on and which file
 * it uses. The toggle flips the current state, and it loads the stored file only if none was set
 * at start. A stored relative path is looked for beside the program first, then in the standard
 * data folders.
 */
#include "shell/tform1.h"

#include "shellkit/settingskeys.h"

#include "platform/folders.h"
#include "platform/profile.h"
#include "skin/skinassets.h"
#include "skin/skindata.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace K = SettingsKeys;

namespace {

// A relative skin path is the program's own data: beside the program, else
// in the installed data folders.
QString resolveSkinPath(const QString &stored)
{
    const QString path = Folders::fromStoredPath(stored);
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    const QString beside = Folders::programFolder() + path;
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("pastelmoirine/") + path);
    // When neither place has the file, the path beside the program is returned even though nothing
    // exists there.
    return installed.isEmpty() ? beside : installed;
}

} // namespace

void TForm1::createSkinData()
{
    SkinData1 = new TSkinData(this);
    SkinData1->setObjectName(QStringLiteral("SkinData1"));
    QStringList lines = TSkinData::defaultSkin3rd();
    lines.removeAll(QStringLiteral("TPngSpeedbutton=pngspeedbutton"));
    SkinData1->setSkin3rd(lines);
    SkinData1->setSkinControls(SkinData1->SkinControls() & ~skinControl(xcFastReport));
    SkinData1->setSkinFormtype(sfMainform);
    SkinData1->setBuiltInSkinStream(SkinAssets::builtInSkin());
    SkinData1->Loaded();
}

void TForm1::GetSkin()
{
    IniFile ini(settingsFileName());
    const QString path = ini.readString(K::OptionSkin, K::PathSkin, K::DefaultPathSkin);
    if (ini.readBool(K::OptionSkin, K::Skin, true)) {
        SkinData1->setSkinFile(resolveSkinPath(path));
        SkinData1->setActive(true);
    } else {
        SkinData1->setActive(false);
    }
}

void TForm1::RetirerRestituerSkinClick()
{
    const bool on = !SkinData1->Active();
    if (on && SkinData1->SkinFile().isEmpty()) {
        // Started without the skin: the configured one is read on its first way in.
        IniFile ini(settingsFileName());
        SkinData1->setSkinFile(resolveSkinPath(ini.readString(K::OptionSkin, K::PathSkin, K::DefaultPathSkin)));
    }
    SkinData1->setActive(on);
}
