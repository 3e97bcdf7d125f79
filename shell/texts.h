#pragma once

#include <QString>

// The texts the main window shows, exactly as the program writes them.
namespace Texts {

// The caption of LabelChemin while no document is open; code that needs to
// know whether a file is open compares the caption with it.
inline const QString NoFile = QStringLiteral("Fichier texte :    <non affecté>");

inline const QString QuitQuestion =
    QStringLiteral("Avant de quitter :\r\ndésirez-vous sauvegarder le contenu du Tableau Pastelmoirine ?");
inline const QString QuitQuestionTitle = QStringLiteral("Pastelmoirine");

inline const QString FolderCreationFailed =
    QStringLiteral("Création échouée méthode \"SpecialFolder(CSIDL_APPDATA\\Pastelmoirine)\"");

// Box shown when a data file is missing from the common data folder.
inline QString missingDataFileTitle(const QString &fileName)
{
    return QStringLiteral("Pastelmoirine et son %1...").arg(fileName);
}
inline QString missingDataFileText(const QString &fileName)
{
    return QStringLiteral("   FICHIER MANQUANT !\r\n\r\n  Le fichier %1 est absent en :\r\n"
                          "  SpecialFolder(CSIDL_COMMON_APPDATA)\r\n\r\n  Veuillez réinstaller Pastelmoirine...")
        .arg(fileName);
}

inline QString quickPrintHint(const QString &printer)
{
    return QStringLiteral("Impression rapide (") + printer + QLatin1Char(')');
}

inline const QString StatusDatePrefix = QStringLiteral("Nous sommes le ");
inline const QString StatusLine = QStringLiteral("Lig. ");
inline const QString StatusColumn = QStringLiteral("col. ");

// The board's font and colour dialogs (their captions live in their forms).
inline const QString FontDialogTitle = QStringLiteral("Police du Tableau Pastelmoirine");
inline const QString ColorDialogTitle = QStringLiteral("Couleur du Tableau Pastelmoirine");

} // namespace Texts
