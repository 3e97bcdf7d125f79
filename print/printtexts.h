#pragma once

#include <QString>

// Texts of the print components, as the user reads them.
namespace PrintTexts {

inline const QString NotEnoughMemory = QStringLiteral("There is not enough memory to create a new page");
inline const QString SpillCreateFailed =
    QStringLiteral("Impossible de créer le fichier temporaire des pages dans « %1 » : %2");
inline const QString SpillWriteFailed =
    QStringLiteral("Impossible d'écrire une page dans le fichier temporaire « %1 » : %2");
inline const QString SpillReadFailed =
    QStringLiteral("Impossible de relire la page %1 dans le fichier temporaire « %2 » : il est endommagé ou tronqué.");

inline const QString DiskFull = QStringLiteral("il n'y a plus de place sur le disque.");
// Said after a page could not be written out while pages were shown.
inline const QString PagesKeptInMemory = QStringLiteral("Les pages restent en mémoire : rien n'est perdu.");

} // namespace PrintTexts
