#pragma once

#include "platform/folders.h"

#include <QString>

// Every section and key of Pastelmoirine.ini, with the defaults that more
// than one reader shares. Names are written exactly as stored: the file is
// shared with earlier versions of the program.
namespace SettingsKeys {

inline const QString FileName = QStringLiteral("Pastelmoirine.ini");
// The settings file in the user data folder.
inline QString filePath()
{
    return Folders::userDataFolder() + QLatin1Char('/') + FileName;
}

// [OPTIONS]
inline const QString Options = QStringLiteral("OPTIONS");
inline const QString WindowMaximized = QStringLiteral("WindowMaximized");
inline const QString BBCode = QStringLiteral("BBCode");
inline const QString WordWrap = QStringLiteral("Word Wrap");

// [OPTIONSKIN]
inline const QString OptionSkin = QStringLiteral("OPTIONSKIN");
inline const QString ST = QStringLiteral("ST");
inline const QString Checked = QStringLiteral("Checked");
inline const QString Skin = QStringLiteral("Skin");
inline const QString PathSkin = QStringLiteral("PathSkin");
inline const QString DefaultPathSkin = QStringLiteral("Data\\mxskin57.skn");
constexpr int DefaultBoardColor = 0xEAF4FF; // $BBGGRR

// [POLICE]
inline const QString Police = QStringLiteral("POLICE");
inline const QString Style = QStringLiteral("Style");
inline const QString Font = QStringLiteral("Font");
inline const QString Size = QStringLiteral("Size");
inline const QString Color = QStringLiteral("Color");

// [LINKS LAUNCHER]
inline const QString LinksLauncher = QStringLiteral("LINKS LAUNCHER");
inline const QString HintLink1 = QStringLiteral("HintLink1");
inline const QString HintLink2 = QStringLiteral("HintLink2");
inline const QString HintLink3 = QStringLiteral("HintLink3");
inline const QString DefaultHintLink1 = QStringLiteral("Image Hotel");
inline const QString DefaultHintLink2 = QStringLiteral("Serv Img");
inline const QString DefaultHintLink3 = QStringLiteral("Tini Pic");
inline const QString Link1 = QStringLiteral("Link1");
inline const QString Link2 = QStringLiteral("Link2");
inline const QString Link3 = QStringLiteral("Link3");

// [CONFIG]
inline const QString Config = QStringLiteral("CONFIG");
inline const QString SeekUpdate = QStringLiteral("SeekUpdate");
inline const QString UpdateURL = QStringLiteral("UpdateURL");

// [SHOW]
inline const QString Show = QStringLiteral("SHOW");
inline const QString TipOfDayShow = QStringLiteral("TipOfDay_Show");

// [ORTHO]
inline const QString Ortho = QStringLiteral("ORTHO");
inline const QString bActif = QStringLiteral("bActif");
inline const QString bGuillemets = QStringLiteral("bGuillemets");
inline const QString bPonctu = QStringLiteral("bPonctu");
inline const QString bBeep = QStringLiteral("bBeep");
inline const QString AccessWord = QStringLiteral("AccessWord");
inline const QString DefaultAccessWord = QStringLiteral("Pivoinard");

// [CRYPT]
inline const QString Crypt = QStringLiteral("CRYPT");
inline const QString Key = QStringLiteral("Key");
constexpr int DefaultCryptKey = 17;

// [PATH CI]
inline const QString PathCI = QStringLiteral("PATH CI");
inline const QString CI = QStringLiteral("CI");

// Window sections are named after the window (its object name): "Form1",
// "CodeMagique", "HyperliensFaciles", "CoffreImages".
inline const QString Left = QStringLiteral("Left");
inline const QString Top = QStringLiteral("Top");
inline const QString Height = QStringLiteral("Height");
inline const QString Width = QStringLiteral("Width");

} // namespace SettingsKeys
