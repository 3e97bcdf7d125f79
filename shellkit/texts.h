/*
 * Holds the French messages, titles, status pieces and file filters of the main window as
 * constants, and as small functions that put a file name, path or printer into a text. Line ends
 * are written as "\r\n". Some functions fill placeholders with QString::arg, and others join their
 * pieces with +. Several texts are pieces that are meant to be joined to a number or a path.
 */
#pragma once

#include <QString>

// The texts the main window shows, exactly as the program writes them.
namespace Texts {

// The caption of LabelChemin while no document is open; code that needs to
// know whether a file is open compares the caption with it.
inline const QString NoFile = QStringLiteral("Fichier texte :    <non affecté>");

// Asked when quitting, as its text says, with QuitQuestionTitle as the box's title.
inline const QString QuitQuestion =
    QStringLiteral("Avant de quitter :\r\ndésirez-vous sauvegarder le contenu du Tableau Pastelmoirine ?");
inline const QString QuitQuestionTitle = QStringLiteral("Pastelmoirine");

// Its text names the Windows special folder that the program failed to create.
inline const QString FolderCreationFailed =
    QStringLiteral("Création échouée méthode \"SpecialFolder(CSIDL_APPDATA\\Pastelmoirine)\"");

// Box shown when a data file is missing from the common data folder.
inline QString missingDataFileTitle(const QString &fileName)
{
    // For example, missingDataFileTitle("Ogtr.cfg") gives "Pastelmoirine et son Ogtr.cfg...".
    return QStringLiteral("Pastelmoirine et son %1...").arg(fileName);
}
inline QString missingDataFileText(const QString &fileName)
{
    // The adjacent literals join into one string before arg runs, so the single %1 in it takes the
    // file name.
    return QStringLiteral("   FICHIER MANQUANT !\r\n\r\n  Le fichier %1 est absent en :\r\n"
                          "  SpecialFolder(CSIDL_COMMON_APPDATA)\r\n\r\n  Veuillez réinstaller Pastelmoirine...")
        .arg(fileName);
}

inline QString dataFileNotCopiedText(const QString &fileName, const QString &target)
{
    // arg with two strings fills %1 and %2 in one pass, so a file name that holds "%2" is not
    // replaced a second time.
    return QStringLiteral(
               "   COPIE IMPOSSIBLE !\r\n\r\n  Le fichier %1 n'a pas pu être copié en :\r\n  \"%2\"\r\n\r\n"
               "  (disque plein ou dossier protégé en écriture ?)\r\n  Le fichier existant n'a pas été modifié.")
        .arg(fileName, target);
}

inline QString quickPrintHint(const QString &printer)
{
    // Joined with + rather than arg, so a printer name holding "%" stays as it is.
    return QStringLiteral("Impression rapide (") + printer + QLatin1Char(')');
}

// Each of these pieces ends with a space, leaving room for the value that follows it.
inline const QString StatusDatePrefix = QStringLiteral("Nous sommes le ");
inline const QString StatusLine = QStringLiteral("Lig. ");
inline const QString StatusColumn = QStringLiteral("col. ");

// The board's font and colour dialogs (their captions live in their forms).
inline const QString FontDialogTitle = QStringLiteral("Police du Tableau Pastelmoirine");
inline const QString ColorDialogTitle = QStringLiteral("Couleur du Tableau Pastelmoirine");

// --- Edit commands and transforms ---

inline const QString SelectionNoticeTitle = QStringLiteral("Pastelmoirine et les options avec sélection...");
// The guide for options that need at least two selected letters; the spaces inside its lines are
// part of the text as written.
inline const QString SelectionNotice =
    QStringLiteral("PASTELMOIRINE VOUS GUIDE\r\n"
                   "\r\n"
                   "Cette option sollicite la sélection d'au moins DEUX lettres !\r\n"
                   "\r\n"
                   "Comment effectuer une sélection ?\r\n"
                   "Suffit de MAINTENIR le clic GAUCHE de votre souris en \"balayant\"          \r\n"
                   "la portion de lettres ou ligne(s) que vous désirez mettre en forme...\r\n"
                   "\r\n"
                   "Ensuite, suffira d'un seul clic sur l'item de formatage idoine et\r\n"
                   "le traitement sera automatiquement effectué en une seule opération.\r\n"
                   "\r\n"
                   "Pour traiter le texte entièrement :\r\n"
                   "Clic droit dans le Tableau Pastelmoirine, choisir : \"Tout sélectionner\",\r\n"
                   "et pour terminer ; un clic sur l'item de formatage idoine.");

// The warning before encrypting one or more words or a whole text; the decrypting twin below
// differs only in those words and their accents.
inline const QString CryptWarningTitle = QStringLiteral("Pastelmoirine et le cryptage...");
inline const QString CryptWarning =
    QStringLiteral("   CRYPTAGE :\r\n"
                   "\r\n"
                   "   Pour des raisons évidentes, il est fortement déconseillé de\r\n"
                   "   crypter un texte déjà crypté.\r\n"
                   "\r\n"
                   "   Il est toujours prudent d'effectuer auparavant une copie.\r\n"
                   "\r\n"
                   "   Pastelmoirine autorise le cryptage unitaire ou global.\r\n"
                   "   (Unitaire : un ou plusieurs mots. Global : un texte entier)\r\n"
                   "\r\n"
                   "   Cette importante mise en garde, arrive une seule fois par session.\r\n"
                   "\r\n"
                   "   Tout espace sélectionné en trop, entraîne des caractères aléatoires.\r\n"
                   "\r\n"
                   "   Sur un fichier texte ouvert, n'oubliez pas la commande \"Rétablir\"...");
// Same text as CryptWarning, with décryptage in place of cryptage.
inline const QString DecryptWarningTitle = QStringLiteral("Pastelmoirine et le décryptage...");
inline const QString DecryptWarning =
    QStringLiteral("   DÉCRYPTAGE :\r\n"
                   "\r\n"
                   "   Pour des raisons évidentes, il est fortement déconseillé de\r\n"
                   "   décrypter un texte déjà décrypté.\r\n"
                   "\r\n"
                   "   Il est toujours prudent d'effectuer auparavant une copie.\r\n"
                   "\r\n"
                   "   Pastelmoirine autorise le décryptage unitaire ou global.\r\n"
                   "   (Unitaire : un ou plusieurs mots. Global : un texte entier)\r\n"
                   "\r\n"
                   "   Cette importante mise en garde, arrive une seule fois par session.\r\n"
                   "\r\n"
                   "   Tout espace sélectionné en trop, entraîne des caractères aléatoires.\r\n"
                   "\r\n"
                   "   Sur un fichier texte ouvert, n'oubliez pas la commande \"Rétablir\"...");

// --- Documents ---
inline const QString QuestionTitle = QStringLiteral("Pastelmoirine");
// Like QuitQuestion, each of these asks whether to save the board before a command, here before
// opening or before creating a new file.
inline const QString OpenQuestion = QStringLiteral(
    "Avant d'ouvrir un fichier texte :\r\ndésirez-vous sauvegarder le contenu du Tableau Pastelmoirine ?");
inline const QString NewQuestion = QStringLiteral(
    "Avant de créer un nouveau fichier texte :\r\ndésirez-vous sauvegarder le contenu du Tableau Pastelmoirine ?");
// Status texts that tell the two ways a document can be loaded apart.
inline const QString OpenStatus = QStringLiteral("Chargement document via \"Ouvrir...\"");
inline const QString RecentStatus = QStringLiteral("Chargement document via liste des \"Fichiers récents\"");
// Asked before opening a file from the recent list.
inline const QString RecentQuestion = QStringLiteral(
    "Avant d'ouvrir un fichier texte récent :\r\ndésirez-vous sauvegarder le contenu du Tableau Pastelmoirine ?");
// Ends with a blank line, so that whatever follows it starts two lines lower.
inline const QString RecentMissing = QStringLiteral("Le fichier suivant est introuvable :\r\n\r\n");
// Pieces meant to sit between numbers, for example "1024" + SizeOfText + "12" + Lines gives "1024
// octets pour texte de 12 lignes".
inline const QString SizeOfText = QStringLiteral(" octets pour texte de ");
inline const QString Lines = QStringLiteral(" lignes");

// Refusal to open a file in the program's own Program Files folder; the save variant below asks
// the user to pick a file elsewhere.
inline const QString ProtectedOpenTitle = QStringLiteral("Pastelmoirine et le dossier \"Program Files\"...");
inline const QString ProtectedOpenText =
    QStringLiteral("   DOSSIER PROTÉGÉ DE PASTELMOIRINE EN \"PROGRAM FILES\"\r\n\r\n"
                   "   Afin d'éviter de supprimer involontairement des fichiers contenus en\r\n"
                   "   dossier \"Program Files\", lors d'une désinstallation de Pastelmoirine ;\r\n"
                   "   toute ouverture ou enregistrement de fichiers en \"Program Files\" du\r\n"
                   "   dossier \"Pastelmoirine\" est strictement refusé !\r\n\r\n\r\n"
                   "   NOTE IMPORTANTE :\r\n"
                   "   Cette restriction est également hautement recommandée au niveau\r\n"
                   "   de certains OS récents gérants de façon très différente toute écriture\r\n"
                   "   en dossier \"Program Files\", considéré comme zone système sensible.");
// Title and text of the refusal to save into Program Files.
inline const QString ProtectedSaveTitle = QStringLiteral("Pastelmoirine et le dossier \"Program Files...");
inline const QString ProtectedSaveText =
    QStringLiteral("   RESTRICTION DU DOSSIER PASTELMOIRINE EN PROGRAM FILES\r\n\r\n"
                   "   Afin d'éviter de supprimer involontairement des fichiers contenus en\r\n"
                   "   dossier \"Program Files\", lors d'une désinstallation de Pastelmoirine ;\r\n"
                   "   tout enregistrement de fichiers en \"Program Files\" est volontairement\r\n"
                   "   empêché par Pastelmoirine.\r\n\r\n\r\n"
                   "   NOTE IMPORTANTE :\r\n"
                   "   Cette restriction est également hautement recommandée au niveau\r\n"
                   "   de certains OS récents gérants de façon très différente toute écriture\r\n"
                   "   en dossier \"Program Files\" ; considéré comme zone système sensible.\r\n\r\n"
                   "   Merci de choisir un fichier se situant ailleurs qu'en \"Program Files\"...");
// Title of the box that asks whether to replace an existing file.
inline const QString ReplaceTitle = QStringLiteral("Remplacement de fichiers...");
inline QString replaceQuestion(const QString &path)
{
    // The path is shown between double quotes on a line of its own.
    return QStringLiteral("Le fichier suivant existe déjà :\r\n\"%1\"\r\n\r\nDésirez-vous le remplacer ?").arg(path);
}
// Titles of the boxes that report errors while opening or saving a file.
inline const QString OpenErrorTitle = QStringLiteral("Pastelmoirine et l'ouverture de fichiers...");
inline const QString SaveErrorTitle = QStringLiteral("Pastelmoirine et l'enregistrement de fichiers...");

// Titles of the open and save file dialogs.
inline const QString OpenDialogTitle = QStringLiteral("Ouvrir un fichier texte");
inline const QString SaveDialogTitle = QStringLiteral("Enregistrer le fichier texte sous");
// Qt file-dialog filters: a description followed by patterns in parentheses, with both cases
// listed so that .txt and .TXT files both show on file systems that tell case apart.
inline const QString TextFilter = QStringLiteral("Fichier texte (*.txt *.TXT)");
inline const QString RtfFilter = QStringLiteral("Fichier texte enrichi (*.rtf *.RTF)");
inline const QString AllFilesFilter = QStringLiteral("Tous les fichiers (*)");

// The note strip's question, after the command that asks it.
inline const QString StripQuestionClose =
    QStringLiteral("Avant de quitter :\r\ndésirez-vous sauvegarder le contenu de la Ligne Jaune ?");
// Like StripQuestionClose, each asks about the note strip's content before the command named in
// its name; the board's own questions are the ones above.
inline const QString StripQuestionSave = QStringLiteral("Désirez-vous enregister le contenu de la Ligne Jaune ?");
inline const QString StripQuestionSaveAs =
    QStringLiteral("Avant de passer dans le nouveau fichier texte renommé :\r\nDésirez-vous enregister le contenu de "
                   "la Ligne Jaune ?");
inline const QString StripQuestionOpen = QStringLiteral(
    "Avant de d'ouvrir un nouveau fichiet texte :\r\ndésirez-vous sauvegarder le contenu de la Ligne Jaune ?");
inline const QString StripQuestionNew = QStringLiteral(
    "Avant de créer un nouveau fichiet texte :\r\ndésirez-vous sauvegarder le contenu de la Ligne Jaune ?");
inline const QString StripQuestionRecent = QStringLiteral(
    "Avant d'ouvrir un fichier texte récent :\r\ndésirez-vous sauvegarder le contenu de la Ligne Jaune ?");

// Between a .TXT document and the note strip's text stored after it (214 characters).
inline const QString StripBanner =
    QStringLiteral("\r\n\r\n\r\n\r\n                         oooooooooooooooooooooooooooooooooo\r\n"
                   "   Le texte ci-dessous représente le contenu de la \"Ligne Jaune\" Pastelmoirine\r\n"
                   "                         oooooooooooooooooooooooooooooooooo\r\n\r\n\r\n");

// The note strip and its viewer.
inline const QString StripTitle = QStringLiteral("Pastelmoirine et utilisation Ligne Jaune...");
// Refusals that the strip texts give: the note strip opens only while a .TXT file is open.
inline const QString StripNoFile = QStringLiteral(
    "Ouverture Ligne Jaune impossible, tant qu'aucun\r\nfichier texte en extension \".TXT\" n'est ouvert.");
// Shown when the open file is not a .TXT file.
inline const QString StripNotText =
    QStringLiteral("Ouverture Ligne Jaune seulement possible aux\r\nfichiers textes ouverts en extension \".TXT\".");
// Saving after an RTF document is refused, and the text stays in the strip.
inline const QString StripNotStoredAfterRtf = QStringLiteral(
    "Enregistrement de la Ligne Jaune seulement possible après un\r\nfichier texte en extension \".TXT\" : "
    "son contenu reste dans la Ligne Jaune.");
// The strip's line count is given in three forms: none, one, or a number followed by StripLines.
inline const QString StripEmpty = QStringLiteral("Aucun texte présent dans la Ligne Jaune");
inline const QString StripOneLine = QStringLiteral("Une seule ligne présente en Ligne Jaune");
inline const QString StripLines = QStringLiteral(" lignes présentes");
// Texts of the strip viewer: a hint to use the context menu, and a prefix for the total line
// count.
inline const QString ViewerHint = QStringLiteral("N'oubliez pas de cliquer droite, afin d'obtenir le menu contextuel");
inline const QString ViewerLines = QStringLiteral("  Nombre total de lignes : ");
// The document was changed by another program since it was opened or saved here.
inline QString stripChangedOnDisk(const QString &path)
{
    // Joined with + rather than arg, so the path is put in as it is; the question offers "Non" as
    // the answer that leaves the file untouched.
    return QStringLiteral("Le fichier suivant a été modifié par un autre programme depuis son ouverture :\r\n\"") +
           path +
           QStringLiteral("\"\r\n\r\nY ajouter le contenu de la Ligne Jaune remplacerait ces modifications par "
                          "le document tel que Pastelmoirine l'a ouvert.\r\n\r\n"
                          "Désirez-vous quand même y ajouter le contenu de la Ligne Jaune ?\r\n"
                          "(Non : le fichier reste tel qu'il est, la Ligne Jaune garde son texte.)");
}

} // namespace Texts
