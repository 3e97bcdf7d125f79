#pragma once

#include "markup/dialects.h"
#include "markup/taginsertion.h"
#include "markup/toolhost.h"
#include "platform/handlerbindings.h"
#include "platform/textcodec.h"
#include "shell/documentcommands.h"
#include "ui_tform1.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class BoardSearch;
class MainDocumentHost;
class MainToolHost;
class PrintCommands;
class TPngImageList;
class TRichEdit;
class TWkPageSetupDialog;
class UpdateCheck;
class TSkinData;
class SpellingAssistant;
class TypographicAssistant;
class WritingAssistants;

// The main window: the board SuperTableau with its menus, toolbar and status
// bar. Its form's components are its own: the classes beside it see the board
// and what the methods below give, tests find components by their object
// names, and the markup tool windows see only its ToolHost (maintoolhost.h).
class TForm1 : public QMainWindow, private Ui::TForm1
{
    Q_OBJECT
public:
    // commandLineDocument: the document named on the command line, opened at creation.
    explicit TForm1(QWidget *parent = nullptr, const QString &commandLineDocument = QString());
    ~TForm1() override;

    // --- Start-up, show, close and the settings file (tform1.cpp) ---
    void FormCreate();
    void FormShow();
    // Writes the settings and asks about unsaved text; false keeps the window open.
    bool FormClose();
    // The application-data folder (the user data folder is this + "/Pastelmoirine").
    QString DonnePathUser() const;
    // The program's folder, with a trailing slash.
    QString DonneFolderAppli() const;
    void CreateFolderUser();
    // Pastelmoirine.ini in the user data folder.
    static QString settingsFileName();

    // The board, SuperTableau.
    TRichXP *board() const { return SuperTableau; }

    // --- Skin (skinsettings.cpp) ---
    // The window's skin component, holding the built-in skin until GetSkin
    // loads the one of the settings (OPTIONSKIN/PathSkin, Skin).
    TSkinData *skinData() const { return SkinData1; }
    void GetSkin();

    // --- Program images (programimages.cpp) ---
    // The image list of the toolbar, the menus and the preview's toolbar,
    // filled from the compiled-in images.
    TPngImageList *imageList() const { return PngImageList1; }

    // --- Documents, recent files and the note strip (documentcommands.h) ---
    // The document flow, and what the window keeps of the open document.
    DocumentCommands &documents() const { return *m_documents; }
    using StripCaller = DocumentCommands::StripCaller;
    // Opens a document without a dialog (command line, recent files); false
    // when it was refused or could not be read, the board then unchanged.
    bool OuvrirFichier(const QString &path);
    // The note strip's question; false when the user cancelled the calling command.
    bool CheckLigneJaune(StripCaller caller);
    // The text put between a .TXT document and the note strip's text.
    static QString GetIndicLJ();
    // The document format from an extension: RTF for ".RTF", plain text otherwise.
    void DetectRTF();
    void Plaintext_RTF_TXT(const QString &path);
    // The board's save question before a recent file replaces it; false when
    // the board must stay (cancelled, or not saved).
    bool EnregistrerViaRecents();

    // --- Forum dialects (forumdialects.cpp) ---
    // The eleven dialect items in the order of their stored number (1..11).
    QList<QAction *> forumItems() const;
    // Keeps exactly one dialect item checked after the settings were read, and
    // shows its label on TypeForum.
    void CheckCompatibiliteBBCodeDefaut();
    // The dialect whose spellings the markup follows: the checked item's.
    Dialect checkedDialect() const;
    // The dialect a preview converts in: VRNews as soon as its item is checked.
    Dialect previewDialect() const;

    // --- Tag insertion into the board (bbcodemethods.cpp) ---
    // Each puts BBCodeOpenTag/BBCodeCloseTag around the board's selection, or
    // one of them at the caret in turn; called by the markup toolbar.
    void BBCodeGras();
    void BBCodeItalique();
    void BBCodeSouligne();
    void BBCodeBarre();
    void BBCodeIndent_Droite();
    void BBCodeAlign_Droite();
    void BBCodeCenter();
    void BBCodeImage();
    void BBCodePage();
    void BBCodeQuote();
    void BBCodeCode();
    void BBCodeSize();
    void BBCodeColor();
    void BBCodeFont();
    // The one of the above for the slot.
    void insertTag(TagSlot slot);
    // Put the note viewer's text between BBCodeOpenTag and BBCodeCloseTag in
    // place of the board's selection, then one (reply header) or two
    // (quotation) empty lines at the end of the board.
    void BBCode_AEcrit(const QString &text);
    void BBCode_Citation(const QString &text);
    // The open/close cycle of each toolbar button.
    const TagInsertion &tagInsertion() const { return m_tagInsertion; }

    // --- Data files copied into the user data folder at show time (datafiles.cpp) ---
    void CopyFileCoffreImages();
    void CopyFileOgtr();
    void CopyFilePogtr();

    // --- The markup tool windows' commands (creationhyperliens.cpp) ---
    // Enables or greys the menu item and the button that open the tool.
    void setToolCommandsEnabled(ToolHost::Tool tool, bool enabled);

    // --- Status bar and caret position (statusbar.cpp) ---
    void PosCurseur(TRichEdit *board, int panel);
    QString statusText(int panel) const;
    void setStatusText(int panel, const QString &text);
    QLabel *statusPanel(int panel) const;

    // --- Board appearance: themes, word wrap, font, colour (appearance.cpp) ---
    void CheckSkinItemDefaut();
    void CheckWordWrapDefaut();
    QList<QAction *> themeItems() const;

    // --- Clipboard, selection and lock indicators (tform1.cpp) ---
    void updatePasteCommands();
    void updateCutCopyCommands();
    // At a key of the board, from what its event tells (see LockKeys::stateAtKey).
    void updateLockIndicators(const QKeyEvent *key = nullptr);
    // Names the current printer in the hint of the quick-print button.
    void MyShowHint();

    // --- Writing assistants (assistants.cpp) ---
    // The typographic rules for one key press of the board; true when the
    // assistant typed the key itself.
    bool SuperTableauKeyPress(QKeyEvent *e);
    // The replacement lists, run at the end of every change of the board.
    void replacementHook();
    TypographicAssistant *typographicAssistant();
    SpellingAssistant *spellingAssistant();

    // --- Undo ring, edit commands, transforms and key table (editcommands.cpp) ---
    static constexpr int UndoSlots = 70;
    // Empties the undo ring and disables the undo buttons: the history never
    // crosses a document load or save.
    void RAZ_Undo_Redo();
    // The box asking for a selection before a transform.
    void AlertSelection();
    // The key table shared by the window and the board, run before the key
    // takes effect; true when the key is swallowed.
    bool FormKeyDown(QKeyEvent *e);

    // The next transform puts the caret back at the start ("Tout sélectionner" came first).
    bool selectAllPending() const { return m_transforms.selectAll; }

    // --- What the settings and the close path remember, read-only outside (tform1.cpp, documents.cpp) ---
    // The dialect item's number as read from the settings.
    int storedDialectNumber() const { return m_stored.forum; }
    // Answer of the last save question (6 Yes, 7 No, 2 Cancel).
    int lastSaveAnswer() const { return m_documents->lastAnswer(); }
    bool isClosing() const { return m_closing; }

    // --- The board's context menu (tform1.cpp) ---
    QMenu *popupMenu() const { return PopupMenu1; }

    // --- Printing (printcommands.cpp) ---
    // The page setup, and the board's page rectangle for its printing in
    // printer pixels (empty: the printer's whole printable area).
    TWkPageSetupDialog *pageSetupDialog() const;
    QRect pageRect() const;

    // --- Update check and tip of the day (updatecheck.cpp) ---
    UpdateCheck &updateCheck() const { return *m_updateCheck; }
    // The hidden "Vérifier la mise à jour au démarrage" box is checked.
    bool checksForUpdatesAtStart() const { return cbCheckMaJ->isChecked(); }

    // --- Waiting (misccommands.cpp) ---
    // Lets the events run for ms milliseconds, sleeping in between.
    void WaitProcessMessages(int ms);

signals:
    // The main window was closed for good: the run ends.
    void runEnded();

public slots:
    // --- Documents (documents.cpp), each handed over to documents() ---
    void NewPage();
    void Ouvrir();
    void mmOuvrirAvecClick();
    // Saves the board to its document; the board stays modified when nothing was saved.
    void Enregistrer();
    void EnregistrerSous();
    void Retablir();

    // --- The note strip (notestrip.cpp), each handed over to documents() ---
    // Shows the strip, for an open .TXT document only.
    void LigneBarre();
    // Hides the strip; its text stays.
    void MasquerLJ();
    // Hides the main window, leaving the strip on screen.
    void MasquerTG();
    // Opens the note viewer while the strip holds text.
    void WkLED1Click();

    // --- Recent files (recentfiles.cpp), handed over to documents() ---
    // Opening the "Fichier" menu: "Fichiers récents" while the list holds a
    // path, "Ouvrir avec" while the board holds text.
    void a1Click();

    // --- Board appearance (appearance.cpp) ---
    void SkinParDefaut();
    void SkinFreegaia();
    void SkinPCAstuces();
    void SkinZebulon();
    void SkinGold();
    void SkinAlaska();
    void SkinAmazonie();
    void SkinVentorelle();
    void WordWrapActiver();
    void WordWrapDesactiver();
    void ToolBtnFont();
    void btnColorSTClick();

    // --- Skin (skinsettings.cpp) ---
    // "Retirer ou restituer le skin": the skin on when it is off, off when on.
    void RetirerRestituerSkinClick();

    // --- Board events (tform1.cpp) ---
    void SuperTableauSelectionChange();
    void SuperTableauChange();
    void SuperTableauLinkClicked(const QString &link);
    void MagicBtnClick();
    void Quit();
    // The mascot and its panel greet a new user until the first move in the
    // board, or a recent document opened.
    void freeMascot();

    // --- Update check and tip of the day (updatecheck.cpp) ---
    // Start-up work done when the window first shows: the update check,
    // then the tip once the check and its dialog are over.
    void FormPaint();
    void VerifMisesAJourClick();
    void ppmAstuceDuJourClick();

    // --- Small dialogs and desktop launches (misccommands.cpp) ---
    void A_Propos();
    void LicenceClick();
    void RemerciementsClick();
    // The screen saver, a second after the command.
    void GetScreanSaver();
    // The user's home folder in the file manager.
    void mmExplorFichiersClick();
    void FAQ();
    void PastelmoirineSurLeWeb();
    void TypeForumClick();
    void TypeForumMouseMove();
    // Opening the "Options" menu: the transforms only while the board holds text.
    void Options1Click();

    // --- Forum dialect items (forumdialects.cpp) ---
    void CompatibilityphpBB();
    void CompatibilityDVP();
    void CompatibilityIPB();
    void CompatibilityAB();
    void CompatibilityVB();
    void CompatibilityPHP_N();
    void CompatibilityX();
    void CompatibilityMD_N();
    void ForumsMyBBGClick();
    void ForumsSMClick();
    void ForumsVRNClick();
    // --- Writing assistants (assistants.cpp) ---
    void OrthographeClick();

    // --- The "Vizi Dezurov" toolbar (codemagiquecommand.cpp) ---
    // Opens it unless it is open.
    void btnCodeMagicClick();

    // --- Link builder and image-link chest (creationhyperliens.cpp) ---
    // Opens "Hyperliens Faciles" unless it is open already; its commands stay
    // disabled while it is.
    void CreationHyperliens();
    // Opens the image-link chest unless it is open already; its commands stay
    // disabled while it is.
    void BtnCoffre_ImagesClick();

    // --- Special-character table (asciicommand.cpp) ---
    // Modal.
    void ASCIIClick();

    // --- Clock (thorloge.cpp) ---
    // Opens the full-screen clock, modal.
    void GetHorloge();

    // --- Link launcher (tlanceurliens.cpp) ---
    // Its settings, modal, and its three launch buttons.
    void mmLanceurLiensClick();
    void btnLanceURL1Click();
    void btnLanceURL2Click();
    void btnLanceURL3Click();

    // --- Extras dialog (toeuf.cpp) ---
    // From the mascot's panel.
    void PanelPastmo();

    // --- PDF export (pdfcommand.cpp) ---
    // The board to a PDF file.
    void btnPDFClick();

    // --- Printing (printcommands.cpp) ---
    // The preview window, the page setup, and the board printed inside
    // PageRect after the print dialog.
    void PreviewClick();
    void mmMisePageClick();
    void mmConfigPageClick();
    void Printage();

    // --- Find and replace (findcommands.cpp) ---
    // Places and opens the find dialog, or the replace dialog with the
    // board's selection as its search text.
    void mmRechercherClick();
    void btnSearchClick();
    // F3 and the find dialog's button: the next occurrence in the find
    // dialog's direction; nothing while its text is empty.
    void FindDialog1Find();
    void ReplaceDialog1Find();
    // Replaces the selected occurrence (or the next one) and selects the next.
    void ReplaceDialog1Replace();
    // Every occurrence, in one step of the undo ring.
    void ReplaceDialog1ReplaceAll();

    // --- Undo ring, edit commands, transforms (editcommands.cpp) ---
    void btnUndoClick();
    void btnRedoClick();
    void mmPasteClick();
    void mmCopyClick();
    void mmCutClick();
    void mmToutSelectionnerClick();
    void Edition1Click();
    void PopupMenu1Popup();
    void mmMajusculesClick();
    void mmMinusculesClick();
    void mmReverseClick();
    void mmCryptClick();
    void mmDecryptClick();
    void Insererdateheure();
    void Sautde1ligne();
    void Sautde2ligne();

protected:
    // editcommands.cpp
    void keyPressEvent(QKeyEvent *e) override;
    // tform1.cpp
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

public:
    // --- Link launcher (tlanceurliens.cpp) ---
    // Launch button n (1 to 3), its name label, and the hint it shows.
    TWkTransparentButton *launchButton(int n) const;
    QLabel *launchLabel(int n) const;
    static QString launchHint(int n, const QString &name);

private:
    // skinsettings.cpp
    void createSkinData();
    // documents.cpp: the document flow over what it sees of the window, and
    // the note strip's commands enabled.
    void setUpDocuments(const QString &commandLineDocument);
    // tform1bindings.cpp: binds the form's controls to their handlers, right
    // after setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();

    // appearance.cpp
    void applyTheme(int number);
    // tform1.cpp
    void readSettings();
    void writeSettings();
    void buildPopupMenu();
    // statusbar.cpp
    void buildStatusBar();
    // forumdialects.cpp
    void setUpDialectItems();
    void chooseDialect(Dialect dialect);
    void showDialectLabel(Dialect dialect);
    // bbcodemethods.cpp
    void insertToggleTag(TagSlot slot);
    // codemagiquecommand.cpp: lets the HTML preview open the markup toolbar and read it.
    void setUpCodeMagique();
    // tlanceurliens.cpp
    void setUpLinkLauncher();
    // Opens link n (1 to 3) of the settings, or says why not.
    void launchLink(int n);
    // programimages.cpp
    void setUpImages();
    // printcommands.cpp
    void setUpPrinting();

    // editcommands.cpp
    enum class Transform { Upper, Lower, Reverse, Crypt, Decrypt };
    void setUpEditCommands();
    void transformSelection(Transform kind);
    void appendEmptyLines(int count);
    // The tool window in front of the board, if one is open.
    QWidget *toolWindowInFront();

    // --- What the commands remember ---
    // What the document flow sees of this window, and the flow: the open
    // document, its note strip and the recent documents, and the commands on
    // them (documentcommands.h).
    std::unique_ptr<MainDocumentHost> m_documentHost;
    std::unique_ptr<DocumentCommands> m_documents;
    // What the settings file held at start (tform1.cpp).
    struct StoredChoices
    {
        // Whether the file existed when the program started.
        bool fileExisted = false;
        // Item numbers of the theme, dialect and word-wrap groups; written
        // back at close when no item of their group is checked.
        int theme = 0;
        int forum = 0;
        int wordWrap = 0;
    } m_stored;
    // Set while the window is closing (tform1.cpp).
    bool m_closing = false;
    // What the board's change handler keeps (tform1.cpp, statusbar.cpp).
    struct BoardState
    {
        // The board's line count as shown in the status bar, digit-grouped.
        QString lineCountText = QStringLiteral("0");
    } m_board;
    // What the transforms remember between two commands (editcommands.cpp).
    struct TransformState
    {
        // Each encryption command warns once per run.
        bool cryptWarned = false;
        bool decryptWarned = false;
        // "Tout sélectionner" came just before.
        bool selectAll = false;
    } m_transforms;

    // The writing assistants (assistants.cpp), a child of the window.
    WritingAssistants *m_assistants = nullptr;
    // The window has shown once: its start-up work is done (tform1.cpp).
    bool m_shown = false;
    // The open/close cycle of each markup toolbar button (bbcodemethods.cpp).
    TagInsertion m_tagInsertion;
    // Find and replace on the board, a child of the window (findcommands.cpp, boardsearch.cpp).
    BoardSearch *m_search = nullptr;
    // The page setup and the board's printing (printcommands.cpp).
    std::unique_ptr<PrintCommands> m_print;
    // What the markup tool windows see of this window, theirs while it lives.
    std::unique_ptr<MainToolHost> m_toolHost;

    // The update check and the start-up tip (updatecheck.cpp), a child of the window.
    UpdateCheck *m_updateCheck = nullptr;
    // The window's components, each named as in the form (skinsettings.cpp,
    // programimages.cpp, tform1.cpp).
    TSkinData *SkinData1 = nullptr;
    TPngImageList *PngImageList1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The main window, from its creation to the end of the run.
extern TForm1 *Form1;
