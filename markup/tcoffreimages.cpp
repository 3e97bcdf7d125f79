/*
 * Runs the image chest: a stay-on-top window listing links read from a text file. A click on a
 * link either opens it or copies it into the main window's board. An image address can be wrapped
 * in the dialect's image tags there. The file's path comes from the chest entry of the settings
 * file or from the per-user default chest, and it changes through the open dialog or the origin
 * button. Typing in the list is refused; editing is handed to an outside editor through the popup
 * menu. CoffreImages points at the window while it exists, and release() gives the host's chest
 * commands back once, from whichever of closeEvent or the destructor comes first. A find dialog,
 * made on first use, searches the list.
 */
#include "markup/tcoffreimages.h"

#include "controls/boardtext.h"
#include "controls/richedit.h"
#include "markup/tagspellings.h"
#include "markup/toolhost.h"
#include "platform/desktop.h"
#include "platform/filedialog.h"
#include "platform/folders.h"
#include "platform/hintsettings.h"
#include "platform/profile.h"
#include "platform/textcodec.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>

// Set by the constructor and cleared by the destructor if it still points at that window.
TCoffreImages *CoffreImages = nullptr;

namespace {

const QString Caption = QStringLiteral("Pastelmoirine et son Coffre aux Images...");
// The chest's file name in the user data folder, and the settings section and key that hold the
// chosen path.
const QString ChestFileName = QStringLiteral("Coffre_Images.txt");
const QString ChestSection = QStringLiteral("PATH CI");
const QString ChestKey = QStringLiteral("CI");
const QString NoFolder = QStringLiteral("Erreur création SpecialFolder ");
const QString NoFolderOrigin = QStringLiteral("Erreur création SpecialFolder en ...\\Pastelmoirine\\Coffre_Images.txt");
const QString MissingFile = QStringLiteral("Votre fichier texte du Coffre à Images est introuvable !");
const QString OpenTitle = QStringLiteral("Ouvrir un fichier texte Coffre à Images...");
const QString OpenFilter = QStringLiteral("Fichier texte  (*.TXT *.txt)");
const QString Help = QStringLiteral(
    "   PERMETTRE DE :\r\n\r\n-  Éditer un texte spécialement affecté aux hyperliens divers.\r\n-  Stocker des "
    "collections entières d'hyperliens de toutes sortes.\r\n-  Référencer ces hyperliens à l'aide de libellés.\r\n-  "
    "Trouver un hyperlien stoké dans ce Coffre aux Images.\r\n-  Directement copier un hyperlien vers le tableau "
    "Pastelmoirine.\r\n-  Insérer automatiquement des \"tags images\" sur simple \"clic\".\r\n\r\n-  N'oublions pas le "
    "clic droit afin d'obtenir le menu contextuel...");
const QString TypingRefused = QStringLiteral(
    "  MODE ÉDITION COFFRE AUX IMAGES\r\n\r\n   Pour éditer ce texte, il faut :\r\n\r\n1. Clic droit dans le Coffre "
    "aux Images.\r\n2. Clic sur item \"Édition fichier texte\".");
const QString ProtectedBody = QStringLiteral(
    "   Afin d'éviter de supprimer involontairement le fichier\r\n   \"Coffre_Images.txt\", lors d'une désinstallation "
    "de Pastelmoirine ;\r\n   %1 en \"Program Files\" est volontairement\r\n   verrouillée par "
    "Pastelmoirine.\r\n\r\n\r\n"
    "   NOTE IMPORTANTE :\r\n   Le fichier \"Coffre_Images.txt\" existant dans le dossier \"Program Files\"\r\n   "
    "reste "
    "toujours celui d'origine ; mais actualisé suivant les updates\r\n   et nouvelles versions de Pastelmoirine.\r\n   "
    "Par contre, il existe un autre fichier \"Coffre_Images.txt\", ce dernier\r\n   étant libremant éditable et "
    "destiné "
    "spécialement à cet effet. Il est\r\n   situé dans votre dossier \"Utilisateur personnel\". Ce chemin est "
    "indiqué\r\n"
    "   en Foire Aux Questions de Pastelmoirine, voir la question numéro 28.\r\n\r\n   Merci de choisir un fichier se "
    "situant ailleurs qu'en \"Program Files\"...");
// Both notices share one body, differing in the action named.
const QString ProtectedOpen = QStringLiteral("   OUVERTURE ET RESTRICTION DU DOSSIER PROGRAM FILES\r\n\r\n") +
                              ProtectedBody.arg(QStringLiteral("toute ouverture de fichier"));
const QString ProtectedEdit = QStringLiteral("   ÉDITION ET RESTRICTION DU DOSSIER PROGRAM FILES\r\n\r\n") +
                              ProtectedBody.arg(QStringLiteral("toute édition de fichier"));

// Chest files are lists of links: bigger ones are not shown.
constexpr qint64 LargestChest = 64 * 1024 * 1024;
// Colour given to every insertion; plain addresses are also set bold.
const QColor InsertColour(164, 11, 181);

void information(QWidget *parent, const QString &text, const QString &title = Caption)
{
    Desktop::messageBox(parent, text, title, Desktop::Buttons::Ok, Desktop::Icon::Information);
}

// Empty without a host.
QString settingsFile()
{
    const ToolHost *host = ToolHost::current();
    return host ? host->settingsFile() : QString();
}

// Uses the text after the last dot, upper-cased and cut to five characters. "photo.jpeg" gives
// ".JPEG" and "a.png?s=2" gives ".PNG?", both images. "site.com/page" gives ".COM/" and an address
// with no dot gives "", neither of them images.
bool namesImage(const QString &address)
{
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    const QString extension = (dot < 0 ? QString() : address.mid(dot)).toUpper().left(5);
    for (const char *image : {".GIF", ".BMP", ".ICO", ".JPG", ".JPEG", ".PNG"}) {
        if (extension.contains(QLatin1String(image)))
            return true;
    }
    return false;
}

void openAddress(const QString &address)
{
    // Only web, ftp, mail and news addresses open from a list read from a file.
    const QUrl url = QUrl::fromUserInput(address);
    // Anything else only beeps.
    if (Desktop::isSafeLinkScheme(url))
        Desktop::openUrl(url);
    else
        Desktop::beep(Desktop::Beep::Asterisk);
}

} // namespace

// Static and replaceable; returns the chosen file, or an empty string on cancel. The dialog starts
// in the user data folder, or in the folder of the start file.
std::function<QString(QWidget *, const QString &)> TCoffreImages::runOpenDialog = [](QWidget *parent,
                                                                                     const QString &start) {
    QFileDialog dialog(parent, OpenTitle, start.isEmpty() ? Folders::userDataFolder() : QFileInfo(start).path());
    dialog.setObjectName(QStringLiteral("odCI"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("TXT"));
    dialog.setNameFilter(OpenFilter);
    FileDialog::prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
};

QString TCoffreImages::defaultChestFile()
{
    return Folders::userDataFolder() + QLatin1Char('/') + ChestFileName;
}

// A window from the start, so that building its form never touches the
// keyboard of the main window it belongs to.
TCoffreImages::TCoffreImages(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setupUi(this);
    bindHandlers();
    CoffreImages = this;
    // Closing frees the window, and the destructor then runs release() a second time to no effect.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(844, 208);
    RichEditURL->setScrollBars(TRichEdit::ScrollBars::Vertical);
    RichEditExTransit->setScrollBars(TRichEdit::ScrollBars::None);
    RichEditExTransit->setAlignment(Qt::AlignCenter);
    QFont stripFont = RichEditExTransit->font();
    stripFont.setBold(true);
    RichEditExTransit->setFont(stripFont);
    RichEditExTransit->setPlainText(QStringLiteral("Contrôle de l'hyperlien sélectionné  <vide>"));
    // setPlainText replaces the paragraph, dropping the alignment set earlier, so it is set again.
    RichEditExTransit->setAlignment(Qt::AlignCenter);
    // Key preview: Escape and F3 are the window's whichever of its controls
    // has the keyboard.
    installEventFilter(this);
    // The popup menu is made below, so it is not filtered.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    // The list's text copy, searched by the find dialog, follows it from the
    // start: the file is read into it as it loads, not at the first search.
    BoardText::of(RichEditURL->document());

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("ppmCoffreImages"));
    m_popup->addAction(Ouvrir);
    m_popup->addSeparator();
    m_popup->addAction(EditerFichier);
    m_popup->addSeparator();
    m_popup->addAction(HautTexte);
    m_popup->addAction(Bastexte);
    m_popup->addSeparator();
    m_popup->addAction(Recherche);
    m_popup->addAction(mmFindNext);
    m_popup->addSeparator();
    m_popup->addAction(Fermer);
    // The menu shows F3 beside "Rechercher le suivant": the key works with
    // the menu closed as well.
    addAction(mmFindNext);

    // Hints show at once, in the chest's own pink.
    HintSettings::setHintPause(0);
    // QToolTip::setPalette is application-wide: every tooltip takes this colour from now on.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(252, 218, 245));
    QToolTip::setPalette(tips);

    const QString folder = Folders::userDataFolder() + QLatin1Char('/');
    // A missing folder is only reported; construction goes on.
    if (!QFileInfo(folder).isDir())
        Desktop::messageBox(this, NoFolder + QDir::toNativeSeparators(folder), QStringLiteral("Pastelmoirine"));
    const QString chest = defaultChestFile();
    // With no default chest file the path stays empty and the list stays empty.
    if (QFileInfo::exists(chest)) {
        const IniFile ini(settingsFile());
        // A saved chest entry wins, even when it is empty. Without one the default chest is used,
        // and it is also recorded so that closeEvent writes it into the settings.
        if (ini.sectionExists(ChestSection)) {
            m_path = ini.readString(ChestSection, ChestKey, QString());
        } else {
            m_path = ini.readString(ChestSection, ChestKey, chest);
            m_dialogFileName = m_path;
        }
        load(m_path);
    }
    // Shown whenever the path is not the default chest, an empty path included.
    updateOriginButton();
}

void TCoffreImages::bindHandlers()
{
    m_bindings << connect(Ouvrir, &QAction::triggered, this, &TCoffreImages::OuvrirClick);
    m_bindings << connect(EditerFichier, &QAction::triggered, this, &TCoffreImages::EditerFichierClick);
    m_bindings << connect(HautTexte, &QAction::triggered, this, &TCoffreImages::HautTexteClick);
    m_bindings << connect(Bastexte, &QAction::triggered, this, &TCoffreImages::BastexteClick);
    m_bindings << connect(Recherche, &QAction::triggered, this, &TCoffreImages::RechercheClick);
    m_bindings << connect(mmFindNext, &QAction::triggered, this, &TCoffreImages::mmFindNextClick);
    m_bindings << connect(btnAideCI, &QToolButton::clicked, this, &TCoffreImages::btnAideCIClick);
    m_bindings << connect(btnPathCIOrigine, &QToolButton::clicked, this, &TCoffreImages::btnPathCIOrigineClick);
    m_bindings << connect(RichEditURL, &TRichEditURL::OnURLClick, this, &TCoffreImages::RichEditURLURLClick);
    m_bindings << connect(RichEditExTransit, &TRichEditEx::OnLinkClicked, this,
                          &TCoffreImages::RichEditExTransitLinkClick);
    m_bindings << connect(RichEditURL, &TRichEditURL::customContextMenuRequested, this,
                          &TCoffreImages::ppmCoffreImagesPopup);
}

TCoffreImages::~TCoffreImages()
{
    release();
    if (CoffreImages == this)
        CoffreImages = nullptr;
}

void TCoffreImages::release()
{
    // closeEvent and the destructor both call this; the flag makes the commands come back only
    // once.
    if (m_released)
        return;
    m_released = true;
    if (ToolHost *host = ToolHost::current())
        host->setToolCommandsEnabled(ToolHost::Tool::ImageChest, true);
}

bool TCoffreImages::load(const QString &path)
{
    // A file that cannot be read leaves the list as it was, and says nothing.
    QFile file(path);
    // An empty path, a folder, a file over LargestChest or a failed open returns false.
    if (path.isEmpty() || !QFileInfo(path).isFile() || file.size() > LargestChest || !file.open(QIODevice::ReadOnly))
        return false;
    QString text = TextCodec::decode(file.readAll()).text;
    // A binary file shows its control characters as replacement marks.
    for (QChar &c : text) {
        // Every code below 32 other than line feed and tab is replaced.
        if (c.unicode() < 32 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            c = QChar::ReplacementCharacter;
    }
    RichEditURL->setPlainText(text);
    return true;
}

void TCoffreImages::updateOriginButton()
{
    btnPathCIOrigine->setVisible(m_path != defaultChestFile());
}

void TCoffreImages::setVisible(bool visible)
{
    // Its size is kept as well: the user makes it as large as the links need.
    ToolHost::setToolVisible(
        this, visible, [this](bool on) { QWidget::setVisible(on); }, ToolHost::Keep::Bounds);
}

void TCoffreImages::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    ToolHost *host = ToolHost::current();
    RichEditURL->moveCursor(QTextCursor::Start);
    // Both text areas take the board's colour, read again at each programmatic show.
    if (host && host->board()) {
        RichEditURL->setColor(host->board()->color());
        RichEditExTransit->setColor(host->board()->color());
    }
}

void TCoffreImages::closeEvent(QCloseEvent *event)
{
    if (ToolHost *host = ToolHost::current())
        host->saveWindowPlace(this, ToolHost::Keep::Bounds);
    // Written only when a path was chosen or recorded since creation.
    if (!m_dialogFileName.isEmpty()) {
        IniFile ini(settingsFile());
        ini.writeString(ChestSection, ChestKey, m_dialogFileName);
    }
    // The find dialog is a window of its own; it would otherwise outlive the chest.
    if (m_find)
        m_find->close();
    release();
    QWidget::closeEvent(event);
}

bool TCoffreImages::eventFilter(QObject *watched, QEvent *event)
{
    // Only widgets whose top window is the chest count. The find dialog's keys pass through even
    // though it is a child.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        if (key->key() == Qt::Key_F3) {
            // Shift+F3 and other modified F3 keys pass on.
            if (key->modifiers() != Qt::NoModifier)
                return false;
            // F3 with no search text does nothing, but the key is still consumed.
            if (m_find && !m_find->findText().isEmpty())
                FindDialog1Find();
            return true;
        }
        const QString typed = key->text();
        // Shift is not in the mask, so Shift+letter is refused like a plain letter. Ctrl+C and
        // arrow keys pass.
        const bool command = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (watched == RichEditURL && !command && !typed.isEmpty() && typed.at(0).isPrint()) {
            // The list is edited in a text editor, through the popup menu.
            information(this, TypingRefused);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TCoffreImages::RichEditURLURLClick(const QString &url)
{
    ToolHost *host = ToolHost::current();
    TRichEdit *board = host ? host->board() : nullptr;
    // The strip copies the board's font and colour, so it shows the link as the board will.
    if (board) {
        QFont font = board->font();
        RichEditExTransit->setFont(font);
        RichEditExTransit->setFontColor(board->fontColor());
    }
    // In direct view the link is only opened and the board is not touched.
    if (rbDirectVisu->isChecked()) {
        openAddress(url);
        RichEditURL->setFocus();
        return;
    }
    RichEditExTransit->setFocus();
    RichEditExTransit->setPlainText(url);
    // Realigned because setPlainText dropped the centring.
    RichEditExTransit->setAlignment(Qt::AlignCenter);
    if (!board)
        return;
    const QString address = url;
    // Snapshot before the edit.
    host->keepUndoSnapshot();
    QTextCursor c = board->textCursor();
    // Starts from the format at the caret, so the font and size match the surrounding text.
    QTextCharFormat format = c.charFormat();
    format.setForeground(InsertColour);
    format.setFontWeight(QFont::Bold);
    QString text;
    int spaces = 1;
    if (!namesImage(address)) {
        text = address + (rbSautLigne->isChecked() ? QStringLiteral("\n") : QString());
    } else {
        // An image keeps the colour but takes the board font's own weight.
        format.setFontWeight(board->font().weight());
        // Without image tags in the dialect, [img] and [/img] are used.
        if (rbBalises->isChecked()) {
            const TagSpelling tags = tagSpelling(MarkupFeature::Image, host->dialect());
            const QString open = tags.hasTags() ? tags.open : QStringLiteral("[img]");
            const QString close = tags.hasTags() ? tags.close : QStringLiteral("[/img]");
            text = open + address + close + (rbSautLigne->isChecked() ? QStringLiteral("\n") : QString());
        } else {
            text = address;
            if (rbSautLigne->isChecked()) {
                text += QLatin1Char('\n');
                // "a.png" with a line break and no tags gives "a.png\n" followed by two spaces;
                // every other case gets one.
                spaces = 2;
            }
        }
    }
    // The edit block makes the address and its spaces one undo step.
    c.beginEditBlock();
    c.insertText(text, format);
    // The space the key press would type once the address is in.
    c.insertText(QString(spaces, QLatin1Char(' ')), format);
    c.endEditBlock();
    board->setTextCursor(c);
    board->ensureCursorVisible();
    // The user goes on typing in the board, not in the chest.
    board->activateWindow();
    board->setFocus();
}

void TCoffreImages::RichEditExTransitLinkClick(const QString &url)
{
    openAddress(url);
}

void TCoffreImages::ppmCoffreImagesPopup(const QPoint &pos)
{
    // Items that need text grey out when the list is empty; opening, editing and closing stay
    // available.
    const bool any = !RichEditURL->document()->isEmpty();
    Recherche->setEnabled(any);
    HautTexte->setEnabled(any);
    Bastexte->setEnabled(any);
    // The request gives a viewport position, which is mapped to the screen.
    m_popup->popup(RichEditURL->viewport()->mapToGlobal(pos));
}

void TCoffreImages::OuvrirClick()
{
    // The default chest is not offered as the start file; the dialog then opens in the user data
    // folder.
    if (m_dialogFileName == defaultChestFile())
        m_dialogFileName.clear();
    const QString chosen = runOpenDialog(this, m_dialogFileName);
    if (!chosen.isEmpty()) {
        // A protected file is refused; the remembered name is cleared but the current path stays.
        if (Folders::isProtectedPath(chosen)) {
            information(this, ProtectedOpen);
            m_dialogFileName.clear();
            return;
        }
        m_dialogFileName = chosen;
        load(chosen);
    }
    // Also runs after a cancel. Cancelling while on the default chest leaves the path empty, and
    // the origin button shows.
    m_path = m_dialogFileName;
    updateOriginButton();
}

void TCoffreImages::EditerFichierClick()
{
    // A missing file beeps and explains instead of starting an editor.
    if (!QFileInfo(m_path).isFile()) {
        Desktop::beep(Desktop::Beep::Asterisk);
        information(this, MissingFile);
        return;
    }
    if (Folders::isProtectedPath(m_path)) {
        information(this, ProtectedEdit);
        m_dialogFileName.clear();
        return;
    }
    if (!m_dialogFileName.isEmpty())
        m_path = m_dialogFileName;
    // The file opens in the desktop's handler, and the chest closes.
    Desktop::openFile(m_path);
    close();
}

void TCoffreImages::HautTexteClick()
{
    RichEditURL->moveCursor(QTextCursor::Start);
    RichEditURL->setFocus();
}

void TCoffreImages::BastexteClick()
{
    RichEditURL->moveCursor(QTextCursor::End);
    RichEditURL->setFocus();
}

void TCoffreImages::RechercheClick()
{
    if (!m_find) {
        // Made once and kept for the window's life; closing it greys "find next" again.
        m_find = new FindReplaceDialog(FindReplaceDialog::Kind::Find, this);
        connect(m_find, &FindReplaceDialog::findNext, this, &TCoffreImages::FindDialog1Find);
        connect(m_find, &QDialog::finished, this, [this] { mmFindNext->setEnabled(false); });
    }
    m_find->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_find->move(RichEditURL->height(), RichEditURL->mapToGlobal(QPoint(0, 0)).y());
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    // Find next works only while the dialog has been opened.
    mmFindNext->setEnabled(true);
}

void TCoffreImages::mmFindNextClick()
{
    if (m_find && !m_find->findText().isEmpty())
        FindDialog1Find();
}

void TCoffreImages::FindDialog1Find()
{
    // Nothing to search without a dialog or text.
    if (!m_find || m_find->findText().isEmpty())
        return;
    // Searches from the caret in the dialog's direction, with its options.
    TextSearch::findNext(RichEditURL, m_find->findText(), m_find->down(), m_find->options(), {Caption, true});
}

void TCoffreImages::btnAideCIClick()
{
    information(this, Help);
}

void TCoffreImages::btnPathCIOrigineClick()
{
    Desktop::beep(Desktop::Beep::Asterisk);
    // When the folder exists, the default chest is loaded if present and written to the settings
    // at once, not at close.
    if (QFileInfo(Folders::userDataFolder()).isDir()) {
        const QString chest = defaultChestFile();
        if (QFileInfo::exists(chest))
            load(chest);
        m_dialogFileName = chest;
        m_path = chest;
        IniFile ini(settingsFile());
        ini.writeString(ChestSection, ChestKey, chest);
    } else {
        Desktop::messageBox(this, NoFolderOrigin, QStringLiteral("Pastelmoirine"));
    }
    // Hidden in both cases.
    btnPathCIOrigine->hide();
}
