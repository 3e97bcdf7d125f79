/*
 * Keeps a one-line yellow memo as a frameless, always-on-top window across the bottom of the main
 * window's screen, and links it to the main window and to the full-text viewer. Typing enables or
 * disables the send and view items and reports the line count through the main window's document
 * commands. The popup menu sends the text to the board, kept or cleared, opens it whole in the
 * viewer, or hides and shows the main window. The form and the viewer must exist before the
 * constructor runs; either may be null, and then the links that need it are skipped.
 */
#include "shell/tlignjaune.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "shell/tform1.h"
#include "shell/tvisulj.h"
#include "shellkit/texts.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QWindow>

// Set by the constructor; the destructor resets it only while it still points at the instance
// being destroyed.
TLignJaune *LignJaune = nullptr;

namespace {

const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor HotLight(0x00, 0x66, 0xCC);
constexpr int StripHeight = 24;

} // namespace

// The parent is null, so the strip is a top-level window with no owner.
TLignJaune::TLignJaune(TForm1 *form, TVisuLJ *viewer) : QWidget(nullptr), m_form(form), m_viewer(viewer)
{
    setupUi(this);
    bindHandlers();
    // Borderless, above the other windows, and no button of its own on the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    LignJaune = this;

    QPalette yellow = EditLJ->palette();
    yellow.setColor(QPalette::Base, Yellow);
    // The desktop's colour of hot-tracked links, not a skin's.
    yellow.setColor(QPalette::Text, HotLight);
    EditLJ->setPalette(yellow);
    // A fixed-pitch font at 13 pixels; the TypeWriter hint picks another monospace font where this
    // one is missing.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    courier.setPixelSize(13);
    EditLJ->setFont(courier);
    // The filter goes on the viewport, because a plain text edit's mouse events reach its
    // viewport, not the edit itself.
    EditLJ->viewport()->installEventFilter(this);

    PPMLJ = new QMenu(this);
    PPMLJ->setObjectName(QStringLiteral("PPMLJ"));
    PPMLJ->addAction(PPMLJTitre);
    PPMLJ->addSeparator();
    PPMLJ->addActions({EditUndo1, EditCut1, EditCopy1, EditPaste1, EditSelectAll1});
    PPMLJ->addSeparator();
    PPMLJ->addActions({LJversSuperTableau, LJversSTClean});
    PPMLJ->addSeparator();
    PPMLJ->addActions({LJPPMContenuLJ, LJPPMRelancePastelmoirine, LJPPMMasquerPastelmoirine});
    PPMLJ->addSeparator();
    PPMLJ->addAction(Quitter1);
    connect(PPMLJ, &QMenu::aboutToShow, this, &TLignJaune::PPMLJPopup);
    // The position comes in viewport coordinates, so it is mapped from the viewport to the screen
    // before the menu opens.
    connect(EditLJ, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PPMLJ->popup(EditLJ->viewport()->mapToGlobal(pos)); });
    // Ctrl+Q from the strip as well, while the main window may be hidden.
    addAction(Quitter1);
    // The main window is on screen at start, so only the hide item shows; MasquerPstm and
    // RelancePstm swap the two.
    LJPPMRelancePastelmoirine->setVisible(false);

    // Lets the viewer's cut write its remaining text back into this memo.
    if (m_viewer)
        m_viewer->setStrip(EditLJ);
    if (m_form)
        m_form->documents().attachNoteStrip(this);
    FormCreate();
}

void TLignJaune::bindHandlers()
{
    m_bindings << connect(EditLJ, &QPlainTextEdit::textChanged, this, &TLignJaune::EditLJChange);
    m_bindings << connect(LJversSuperTableau, &QAction::triggered, this, &TLignJaune::LJversSTClick);
    m_bindings << connect(LJversSTClean, &QAction::triggered, this, &TLignJaune::LJversSTCleanClick);
    m_bindings << connect(LJPPMContenuLJ, &QAction::triggered, this, &TLignJaune::LJPPMContenuLJClick);
    m_bindings << connect(LJPPMRelancePastelmoirine, &QAction::triggered, this, &TLignJaune::RelancePstm);
    m_bindings << connect(LJPPMMasquerPastelmoirine, &QAction::triggered, this, &TLignJaune::MasquerPstm);
    m_bindings << connect(Quitter1, &QAction::triggered, this, &TLignJaune::Quitter1Click);
}

TLignJaune::~TLignJaune()
{
    if (LignJaune == this)
        LignJaune = nullptr;
}

void TLignJaune::FormCreate()
{
    EditLJ->clear();
    // Cleared text counts as nothing to store, so the modified flag is reset after the clear.
    EditLJ->document()->setModified(false);
    for (QAction *a : {LJversSuperTableau, LJversSTClean, LJPPMContenuLJ})
        a->setEnabled(false);
}

int TLignJaune::lineCount() const
{
    const QTextDocument *doc = EditLJ->document();
    if (doc->isEmpty())
        return 0;
    const int blocks = doc->blockCount();
    // A trailing line break leaves an empty last block, which is not counted: "a\nb\n" has 3
    // blocks and gives 2, "a\nb" gives 2, and an empty memo gives 0.
    return blocks > 1 && doc->lastBlock().text().isEmpty() ? blocks - 1 : blocks;
}

void TLignJaune::placeOnScreen()
{
    // Falls back to the primary screen when there is no form or the form has no screen yet; with
    // no screen at all the strip stays where it is.
    const QScreen *screen = m_form && m_form->screen() ? m_form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // availableGeometry leaves out the task bar and its bottom() is inclusive: for an area from y
    // 0 to 1039 the strip's top is 1040 - 24 = 1016, and its last row is 1039.
    setGeometry(area.left(), area.bottom() + 1 - StripHeight, area.width(), StripHeight);
}

void TLignJaune::showEvent(QShowEvent *event)
{
    // The main window's native window may not exist until it is shown, so the link is tried on
    // each show; UniqueConnection stops repeated shows from connecting twice.
    if (m_form && m_form->windowHandle())
        connect(m_form->windowHandle(), &QWindow::screenChanged, this, &TLignJaune::followMainWindow,
                Qt::UniqueConnection);
    placeOnScreen();
    QWidget::showEvent(event);
}

void TLignJaune::PPMLJPopup()
{
    // Cut, paste and undo need a writable memo; copy needs only a selection, and select-all needs
    // only some text.
    const bool writable = !EditLJ->isReadOnly();
    const bool selection = EditLJ->textCursor().hasSelection();
    EditUndo1->setEnabled(writable && EditLJ->document()->isUndoAvailable());
    EditCut1->setEnabled(writable && selection);
    EditCopy1->setEnabled(selection);
    EditPaste1->setEnabled(writable && EditLJ->canPaste());
    EditSelectAll1->setEnabled(!EditLJ->document()->isEmpty());
}

void TLignJaune::followMainWindow()
{
    // A hidden strip is placed by showEvent the next time it shows.
    if (isVisible())
        placeOnScreen();
}

bool TLignJaune::eventFilter(QObject *watched, QEvent *event)
{
    // A left double-click anywhere in the memo opens the viewer instead of selecting a word, and
    // the event is consumed.
    if (watched == EditLJ->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        LJPPMContenuLJClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TLignJaune::EditLJChange()
{
    const bool any = !EditLJ->document()->isEmpty();
    for (QAction *a : {LJversSuperTableau, LJversSTClean, LJPPMContenuLJ})
        a->setEnabled(any);
    // Without a form only the menu items are updated.
    if (!m_form)
        return;
    // Only non-empty text counts as unsaved, so emptying the memo by hand clears the flag as well.
    EditLJ->document()->setModified(any);
    // The counter gets 0 for an empty memo and the lineCount value otherwise.
    m_form->documents().showNoteStripLines(any ? lineCount() : 0);
}

void TLignJaune::sendToBoard()
{
    // The memo is left fully selected; the board receives its plain text at the board's caret, in
    // place of any selection there.
    EditLJ->selectAll();
    TRichEdit *board = m_form->board();
    QTextCursor caret = board->textCursor();
    caret.insertText(DocumentFile::plainText(EditLJ->document()));
    board->setTextCursor(caret);
}

void TLignJaune::LJversSTClick()
{
    sendToBoard();
    Desktop::beep(Desktop::Beep::Asterisk);
}

void TLignJaune::LJversSTCleanClick()
{
    sendToBoard();
    // Clearing fires EditLJChange, which already resets the flag and sends a count of zero; the
    // form is told afterwards that the text went to the board.
    EditLJ->clear();
    EditLJ->document()->setModified(false);
    m_form->documents().noteStripSentAndCleared();
    Desktop::beep(Desktop::Beep::Asterisk);
}

void TLignJaune::MasquerPstm()
{
    // Only the main window is hidden; the strip stays and its menu now offers the relaunch item.
    m_form->hide();
    LJPPMMasquerPastelmoirine->setVisible(false);
    LJPPMRelancePastelmoirine->setVisible(true);
}

void TLignJaune::RelancePstm()
{
    // The main window comes back through the form's document commands, and the menu then offers
    // hiding again.
    m_form->documents().showBesideNoteStrip();
    LJPPMMasquerPastelmoirine->setVisible(true);
    LJPPMRelancePastelmoirine->setVisible(false);
}

void TLignJaune::LJPPMContenuLJClick()
{
    // An empty memo gets a beep and a message instead of an empty viewer.
    if (EditLJ->document()->isEmpty()) {
        Desktop::beep(Desktop::Beep::Exclamation);
        Desktop::messageBox(this, Texts::StripEmpty, Texts::StripTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        return;
    }
    if (!m_viewer)
        return;
    // The memo stays fully selected after its text is copied across.
    EditLJ->selectAll();
    // Put in as a replacement of its selection, so that its caret ends on the last line.
    m_viewer->EditVisuLJ->clear();
    QTextCursor caret = m_viewer->EditVisuLJ->textCursor();
    caret.insertText(DocumentFile::plainText(EditLJ->document()));
    m_viewer->EditVisuLJ->setTextCursor(caret);
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

void TLignJaune::Quitter1Click()
{
    // The main window is shown before Quit runs, because it may have been hidden from the strip's
    // menu.
    m_form->show();
    m_form->Quit();
}
