#include "shell/tform1.h"

#include "controls/boardtext.h"
#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "platform/colorvalue.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "platform/folders.h"
#include "platform/lockkeys.h"
#include "platform/numbers.h"
#include "platform/profile.h"
#include "shell/boardsearch.h"
#include "shell/maindocumenthost.h"
#include "shell/maintoolhost.h"
#include "shell/printcommands.h"
#include "shell/updatecheck.h"
#include "shellkit/settingskeys.h"
#include "shellkit/texts.h"
#include "shellkit/tortho.h"
#include "shellkit/undoring.h"
#include "shellkit/versionfile.h"
#include "shellkit/windowpos.h"
#include "shellkit/writingassistants.h"
#include "skin/skindata.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPrinterInfo>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

TForm1 *Form1 = nullptr;

namespace {

namespace K = SettingsKeys;

// A style value of POLICE/Style as a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out.
void applyStyleBits(QFont &font, int style)
{
    font.setBold(style & 1);
    font.setItalic(style & 2);
    font.setUnderline(style & 4);
    font.setStrikeOut(style & 8);
}

int firstChecked(const QList<QAction *> &items, int held)
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i + 1;
    return held;
}

void checkNumber(const QList<QAction *> &items, int number)
{
    if (number >= 1 && number <= items.size())
        items[number - 1]->setChecked(true);
}

} // namespace

TForm1::TForm1(QWidget *parent, const QString &commandLineDocument) : QMainWindow(parent)
{
    // The settings section of the main window is named after it.
    setObjectName(QStringLiteral("Form1"));
    setupUi(this);
    bindHandlers();
    // The board's text copy follows it from the start: a document opened
    // later is read into it once, as it loads.
    BoardText::of(SuperTableau->document());
    setWindowTitle(VersionFile::caption());
    Form1 = this;
    m_toolHost = std::make_unique<MainToolHost>(*this);
    m_search = new BoardSearch(SuperTableau, this);
    m_updateCheck = new UpdateCheck(*this);
    m_assistants = new WritingAssistants(this, [this](const QString &text) { setStatusText(0, text); });
    ToolHost::setCurrent(m_toolHost.get());
    buildStatusBar();
    buildPopupMenu();
    setUpDialectItems();
    setUpEditCommands();
    SuperTableau->installEventFilter(this);
    btnPrint->installEventFilter(this);
    // The mascot is part of its panel: a click on it is a click on the panel.
    Pstmy->setAttribute(Qt::WA_TransparentForMouseEvents);
    setUpLinkLauncher();
    // F9: the HTML preview of the board, from the board or anywhere in the window.
    auto *previewKey = new QShortcut(QKeySequence(Qt::Key_F9), this);
    previewKey->setObjectName(QStringLiteral("previewKey"));
    connect(previewKey, &QShortcut::activated, this, [] { startPreviewFromMainWindow(); });
    // The "Édition" menu's underlined letter is an accented capital that no
    // key of a keyboard gives with Alt: Alt+E opens it as well.
    auto *editMenuKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), this);
    editMenuKey->setObjectName(QStringLiteral("editMenuKey"));
    connect(editMenuKey, &QShortcut::activated, this, [this] { menuBar()->setActiveAction(Edition1->menuAction()); });
    setUpCodeMagique();
    createSkinData();
    // The recent-files list is read before the command line's document, which enters it.
    setUpDocuments(commandLineDocument);
    setUpImages();
    setUpPrinting();
    // Once the images are in place, a caption takes the room of its text and
    // a narrow margin, so that the whole row fits the window's default width.
    for (QToolButton *button : PanelOutils->findChildren<QToolButton *>()) {
        if (button->icon().isNull())
            button->setMaximumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 10);
    }
    FormCreate();
}

TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
    if (ToolHost::current() == m_toolHost.get())
        ToolHost::setCurrent(nullptr);
}

QString TForm1::settingsFileName()
{
    return K::filePath();
}

QString TForm1::DonnePathUser() const
{
    return Folders::appDataFolder();
}

QString TForm1::DonneFolderAppli() const
{
    return Folders::programFolder();
}

void TForm1::CreateFolderUser()
{
    const QString folder = Folders::userDataFolder();
    if (!QDir().mkpath(folder))
        Desktop::messageBox(this, Texts::FolderCreationFailed, QStringLiteral("Pastelmoirine"), Desktop::Buttons::Ok,
                            Desktop::Icon::Error);
}

void TForm1::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const QList<QAction *> groups[] = {
        {ppmRetablir},
        {ppmCut, ppmCopy, ppmPaste, ppmToutSelectionner},
        {ppmRechercher, ppmRemplacer},
        {ppmMajuscules, ppmMinuscules, ppmReverse, ppmCrypt, ppmDecrypt},
        {ppmDate, ppmASCII},
        {ppmAstuceDuJour},
    };
    for (const QList<QAction *> &group : groups) {
        if (!PopupMenu1->isEmpty())
            PopupMenu1->addSeparator();
        PopupMenu1->addActions(group);
    }
    connect(SuperTableau, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(SuperTableau->viewport()->mapToGlobal(pos)); });
}

void TForm1::FormCreate()
{
    // Building the window must not count as the user's first edit.
    const QSignalBlocker blockBoard(SuperTableau);

    updatePasteCommands();
    updateCutCopyCommands();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TForm1::updatePasteCommands);

    CreateFolderUser();
    m_stored.fileExisted = QFileInfo::exists(settingsFileName());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The window's first size never exceeds a small screen, and it starts
        // centred: a window maximised at start comes back there when restored.
        const QRect area = screen->availableGeometry();
        QRect r = geometry();
        r.setSize(r.size().boundedTo(area.size()));
        r.moveCenter(area.center());
        setGeometry(r);
    }
    if (!m_stored.fileExisted)
        setWindowState(Qt::WindowNoState);

    readSettings();

    CheckSkinItemDefaut();
    CheckCompatibiliteBBCodeDefaut();
    CheckWordWrapDefaut();

    LabelChemin->setText(Texts::NoFile);
    m_documents->openCommandLineDocument();

    MemLigne->clear();
    btnEnregistrer->setEnabled(false);
    btnPrint->setEnabled(false);
    btnNoLJ->setVisible(false);
    mmMasquerLigneJaune->setVisible(false);
    mmMasquerTG->setVisible(false);
    btnNoTG->setVisible(false);
    SuperTableau->setModified(false);
    MagicBouton->setVisible(false);
    if (PanelPstm) {
        PanelPstm->setOuterColor(SuperTableau->color());
        PanelPstm->setColor(SuperTableau->color());
    }
    m_closing = false;
    m_transforms = {};
    mmRetablir->setEnabled(false);
    ppmRetablir->setEnabled(false);
    undoRing().setFirstChangeKept(false);
    btnPreview->setEnabled(false);
    // A document opened from the command line has text to print: the
    // toolbar's printing commands follow the menu's, as after any opening.
    btnPrint->setEnabled(mmPrint->isEnabled());
    btnPreview->setEnabled(mmPreview->isEnabled());
    btnPDF->setEnabled(mmPreview->isEnabled());

    updateLockIndicators();
    GetSkin();
}

void TForm1::readSettings()
{
    const IniFile ini(settingsFileName());

    if (m_stored.fileExisted && ini.readBool(K::Options, K::WindowMaximized, true))
        setWindowState(Qt::WindowMaximized);

    SuperTableau->setColor(fromColorValue(ini.readInteger(K::OptionSkin, K::ST, K::DefaultBoardColor)));

    m_stored.theme = ini.readInteger(K::OptionSkin, K::Checked, 0);
    checkNumber(themeItems(), m_stored.theme);
    m_stored.forum = ini.readInteger(K::Options, K::BBCode, 0);
    checkNumber(forumItems(), m_stored.forum);
    m_stored.wordWrap = ini.readInteger(K::Options, K::WordWrap, 0);
    checkNumber({MMWWActive, MMWWDesactive}, m_stored.wordWrap);

    // The font command stores the whole style as a bit set; values outside it
    // keep the board's style.
    QFont f = SuperTableau->font();
    const int style = ini.readInteger(K::Police, K::Style, -1);
    if (style >= 0 && style <= 15)
        applyStyleBits(f, style);
    const QFont own = font();
    const QString family = ini.readString(K::Police, K::Font, own.family());
    f.setFamily(family.isEmpty() ? own.family() : family);
    const int size = ini.readInteger(K::Police, K::Size, own.pointSize());
    f.setPointSize(size >= 1 && size <= 400 ? size : own.pointSize());
    SuperTableau->setFont(f);
    SuperTableau->setFontColor(
        fromColorValue(ini.readInteger(K::Police, K::Color, toColorValue(palette().color(QPalette::WindowText)))));
    SuperTableau->clear();

    lblNameLien1->setText(ini.readString(K::LinksLauncher, K::HintLink1, K::DefaultHintLink1));
    lblNameLien2->setText(ini.readString(K::LinksLauncher, K::HintLink2, K::DefaultHintLink2));
    lblNameLien3->setText(ini.readString(K::LinksLauncher, K::HintLink3, K::DefaultHintLink3));
    cbCheckMaJ->setChecked(ini.readBool(K::Config, K::SeekUpdate, true));
    m_updateCheck->setTipPending(!ini.valueExists(K::Show, K::TipOfDayShow) ||
                                 ini.readBool(K::Show, K::TipOfDayShow, false));
}

void TForm1::writeSettings()
{
    // One read-modify-write of the file for every key, not one per key.
    IniChanges c;
    if (isMaximized()) {
        c.setBool(K::Options, K::WindowMaximized, true);
    } else {
        c.setBool(K::Options, K::WindowMaximized, false);
        SaveWindowBounds(this, c);
    }
    c.setInteger(K::OptionSkin, K::ST, toColorValue(SuperTableau->color()));
    const QFont f = SuperTableau->font();
    c.setString(K::Police, K::Font, f.family());
    c.setInteger(K::Police, K::Size, f.pointSize());
    c.setInteger(K::Police, K::Color, toColorValue(SuperTableau->fontColor()));
    c.setInteger(K::OptionSkin, K::Checked, firstChecked(themeItems(), m_stored.theme));
    c.setInteger(K::Options, K::BBCode, firstChecked(forumItems(), m_stored.forum));
    c.setInteger(K::Options, K::WordWrap, firstChecked({MMWWActive, MMWWDesactive}, m_stored.wordWrap));
    c.setBool(K::OptionSkin, K::Skin, SkinData1->Active());
    c.setBool(K::Config, K::SeekUpdate, cbCheckMaJ->isChecked());
    c.setString(K::LinksLauncher, K::HintLink1, lblNameLien1->text());
    c.setString(K::LinksLauncher, K::HintLink2, lblNameLien2->text());
    c.setString(K::LinksLauncher, K::HintLink3, lblNameLien3->text());
    IniFile(settingsFileName()).write(c);
}

void TForm1::FormShow()
{
    // A document opened from the command line has already set the ring up and
    // handed it the copy kept of the board: starting the ring again would throw
    // that copy away, and the first key would copy the whole board instead.
    if (undoRing().capacity() != UndoSlots || undoRing().count() > 0)
        UndoInit(UndoSlots);
    setStatusText(0, Texts::StatusDatePrefix + QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, fromColorValue(0xF5DAFC));
    QToolTip::setPalette(tips);
    if (!IniFile(settingsFileName()).readBool(K::Options, K::WindowMaximized, false))
        RestoreWindowBounds(this);
    btnUndo->setEnabled(false);
    btnRedo->setEnabled(false);
    CopyFileCoffreImages();
    CopyFileOgtr();
    CopyFilePogtr();
    // The spelling-assistant window was created before the lists were copied:
    // on a first start it reads them now.
    if (Ortho)
        Ortho->FormCreate();
    PosCurseur(SuperTableau, 1);
    if (!m_stored.fileExisted) {
        QFont f = SuperTableau->font();
        f.setPointSize(12);
        SuperTableau->setFont(f);
    }
}

void TForm1::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // A window shown again after it was closed hops again.
    if (Pstmy && !Pstmy->Animate())
        Pstmy->setAnimate(true);
    // Hiding the board and showing it again is no new start.
    if (!m_shown) {
        m_shown = true;
        FormShow();
        // Typing goes to the board from the start.
        SuperTableau->setFocus(Qt::ActiveWindowFocusReason);
        // Its first showing stands for its first paint: the window shows
        // whole at once, and what this starts opens beside it, never inside
        // a paint.
        FormPaint();
    }
}

bool TForm1::FormClose()
{
    m_closing = true;
    writeSettings();
    if (!m_documents->askBeforeClosing()) {
        m_closing = false;
        return false;
    }
    if (undoRing().firstChangeKept())
        UndoFree();
    return true;
}

void TForm1::closeEvent(QCloseEvent *e)
{
    if (!FormClose()) {
        e->ignore();
        return;
    }
    e->accept();
    // The mascot hops for a window on the screen: its timer's thread stops
    // ticking here rather than until the window is destroyed.
    if (Pstmy)
        Pstmy->setAnimate(false);
    // Quitting ends the run: a preview in progress stops before it opens the
    // browser, and no window of ours outlives the main one.
    cancelPreview();
    // A window on the screen has a window of the system: those few are looked
    // at, not every widget of every window the program made.
    QList<QPointer<QWidget>> shown;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->handle() || !window->isVisible())
            continue;
        QWidget *w = QWidget::find(window->winId());
        if (w && w != this && w->isWindow() && w->isVisible())
            shown << w;
    }
    for (const QPointer<QWidget> &w : std::as_const(shown))
        if (w && w->isVisible() && !w->close())
            w->hide();
    emit runEnded();
}

void TForm1::Quit()
{
    close();
}

void TForm1::updatePasteCommands()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const bool text = data && data->hasText();
    for (QObject *o :
         {static_cast<QObject *>(btnPaste), static_cast<QObject *>(mmPaste), static_cast<QObject *>(ppmPaste)})
        o->setProperty("enabled", text);
}

void TForm1::updateCutCopyCommands()
{
    const bool selection = SuperTableau->selLength() > 0;
    btnCut->setEnabled(selection);
    mmCut->setEnabled(selection);
    ppmCut->setEnabled(selection);
    btnCopy->setEnabled(selection);
    mmCopy->setEnabled(selection);
    ppmCopy->setEnabled(selection);
}

void TForm1::updateLockIndicators(const QKeyEvent *key)
{
    const LockKeys::State locks = key ? LockKeys::stateAtKey(key->nativeModifiers()) : LockKeys::state();
    const bool caps = locks.capsLock;
    const bool num = locks.numLock;
    pict_capslock->setVisible(!caps);
    lbl_CapsLock->setVisible(!caps);
    pict_numlock->setVisible(!num);
    lbl_NumLock->setVisible(!num);
}

void TForm1::MyShowHint()
{
    btnPrint->setToolTip(Texts::quickPrintHint(QPrinterInfo::defaultPrinterName()));
}

bool TForm1::eventFilter(QObject *watched, QEvent *e)
{
    // The quick-print button names the printer in use when its hint shows.
    if (watched == btnPrint && e->type() == QEvent::ToolTip)
        MyShowHint();
    if (watched == SuperTableau && e->type() == QEvent::KeyPress) {
        // The key table first, as a key goes down before it types anything.
        auto *key = static_cast<QKeyEvent *>(e);
        if (FormKeyDown(key) || SuperTableauKeyPress(key))
            return true;
    }
    if (watched == SuperTableau && e->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock)
            updateLockIndicators();
    }
    // A shortcut of the "Édition" menu finds its items as opening the menu would.
    if (watched == SuperTableau && e->type() == QEvent::ShortcutOverride)
        Edition1Click();
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::SuperTableauSelectionChange()
{
    freeMascot();
    PosCurseur(SuperTableau, 1);
    updateCutCopyCommands();
}

void TForm1::freeMascot()
{
    if (PanelPstm) {
        PanelPstm->deleteLater();
        PanelPstm->hide();
        PanelPstm = nullptr;
        Pstmy = nullptr;
    }
}

void TForm1::SuperTableauChange()
{
    // An undo or redo puts back a state as it was: what the rules below would
    // change in it (the indent, the ring itself, the corrections) is left alone.
    const bool restoring = undoRing().restoring();
    if (!restoring)
        TRichXP::indentParagraph(SuperTableau->textCursor(), SuperTableau->paragraphIndent());
    const int lines = SuperTableau->lineCount();
    m_board.lineCountText = groupDigits(lines);
    // A paste or a transform moves no caret by itself: the count shows at once.
    PosCurseur(SuperTableau, 1);
    btnEnregistrer->setEnabled(true);
    btnPrint->setEnabled(true);
    const bool any = lines > 0;
    if (any) {
        SuperTableau->setModified(true);
        MagicBouton->setVisible(true);
    }
    for (QAction *a :
         {mmEnregistrer, mmEnregistrerSous, mmPrint,      mmMisePage,    mmConfigPage, mmRechercher,  ppmRechercher,
          mmRemplacer,   ppmRemplacer,      mmMajuscules, ppmMajuscules, mmMinuscules, ppmMinuscules, mmReverse,
          ppmReverse,    mmCrypt,           ppmCrypt,     mmDecrypt,     ppmDecrypt,   mmPreview})
        a->setEnabled(any);
    if (!any) {
        btnEnregistrer->setEnabled(false);
        btnPrint->setEnabled(false);
    }
    btnPreview->setEnabled(any);
    btnPDF->setEnabled(any);
    if (SuperTableau->document()->isEmpty())
        return;
    // The first change after a load, a save or a new document is kept in the undo ring.
    if (!undoRing().firstChangeKept() && !restoring) {
        SaveUndoSnapshot(SuperTableau);
        undoRing().setFirstChangeKept(true);
        btnUndo->setEnabled(true);
    }
    if (LabelChemin->text() != Texts::NoFile) {
        mmRetablir->setEnabled(true);
        ppmRetablir->setEnabled(true);
    }
    if (!restoring)
        replacementHook();
}

void TForm1::SuperTableauLinkClicked(const QString &link)
{
    // Links in a received document open only for the schemes of the web and mail.
    const QUrl url = QUrl::fromUserInput(link);
    if (url.isValid() && Desktop::isSafeLinkScheme(url))
        Desktop::openUrl(url);
}

void TForm1::MagicBtnClick()
{
    Desktop::beep(Desktop::Beep::Asterisk);
    // Every character as it stands: toPlainText() would turn no-break spaces into spaces.
    QGuiApplication::clipboard()->setText(
        DocumentFile::plainText(BoardText::of(SuperTableau->document())->view().toString()));
    SuperTableau->setFocus();
}
