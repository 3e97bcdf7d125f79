// The "Fichiers récents" submenu of the main window and the opening of a
// document from it.
#include "shell/documentcommands.h"

#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "shellkit/documenthost.h"
#include "shellkit/recentfilelist.h"
#include "shellkit/texts.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

// The placeholders are handed to BuildRecentMenu with each entry.
const QString CaptionFormat = QStringLiteral("%num% : %fullfile%");
constexpr int ShownItems = 10;
// The list keeps up to KeptItems paths, while the menu build is given ShownItems, so the list can
// hold two more paths than the menu is asked for.
constexpr int KeptItems = 12;
constexpr int CaptionWidth = 250;

} // namespace

void DocumentCommands::setUpRecentFiles()
{
    m_document.recentFiles = new TRecentFileList(m_host.window());
    m_document.recentFiles->setObjectName(QStringLiteral("RecentFileList"));
    m_document.recentFiles->setMaxFileCount(KeptItems);
    // Connected before LoadList, so a listChanged from the load rebuilds the menu; the explicit
    // rebuild after it builds the menu even if none is emitted.
    connect(m_document.recentFiles, &TRecentFileList::listChanged, this, &DocumentCommands::rebuildRecentMenu);
    m_document.recentFiles->LoadList();
    rebuildRecentMenu();
}

void DocumentCommands::pathUsed(const QString &path)
{
    // Only an existing file is added. Any other path prunes missing entries instead, and
    // documentPathUsed is emitted either way.
    if (QFileInfo(path).isFile())
        m_document.recentFiles->AddFile(path);
    else
        m_document.recentFiles->RemoveMissing();
    emit documentPathUsed(path);
}

void DocumentCommands::rebuildRecentMenu()
{
    QMenu *menu = m_host.recentMenu();
    // Uses the menu's own font, so the captions are measured against CaptionWidth as they will be
    // drawn.
    const QFontMetrics metrics(menu->font());
    m_document.recentFiles->BuildRecentMenu(menu, CaptionFormat, ShownItems, CaptionWidth, &metrics,
                                            [this](int index) { recentItemClick(index); });
    // An empty list leaves the submenu disabled.
    m_host.enableCommand(DocumentHost::Command::RecentFiles, m_document.recentFiles->Count() > 0);
}

void DocumentCommands::fileMenuAboutToShow()
{
    m_host.enableCommand(DocumentHost::Command::RecentFiles, m_document.recentFiles->Count() > 0);
    m_host.enableCommand(DocumentHost::Command::OpenWith, !SuperTableau->document()->isEmpty());
}

void DocumentCommands::recentItemClick(int index)
{
    // An index at or past Count comes from a menu older than the list, so the list is pruned
    // rather than opened.
    if (index < m_document.recentFiles->Count())
        openRecentFile(m_document.recentFiles->Items(index));
    else
        m_document.recentFiles->RemoveMissing();
}

bool DocumentCommands::openRecentFile(const QString &path)
{
    // A missing file beeps, names the path, prunes the list and opens nothing.
    if (!QFileInfo(path).isFile()) {
        Desktop::beep(Desktop::Beep::Asterisk);
        Desktop::messageBox(m_host.window(), Texts::RecentMissing + path, QStringLiteral("Pastelmoirine"),
                            Desktop::Buttons::Ok, Desktop::Icon::Information);
        m_document.recentFiles->RemoveMissing();
        return false;
    }
    // A document of the program's folder could be saved back there, as with the command line.
    if (refuseProtected(path, false))
        return false;
    // The note strip's text of an unmodified text document.
    if (!SuperTableau->isModified() && m_document.stripModified()) {
        // Asked here only when the board is unmodified. With a modified board,
        // askToSaveBeforeRecent's No branch asks instead.
        if (!askAboutNoteStrip(StripCaller::Recent))
            return false;
        hideNoteStrip();
    }
    if (!askToSaveBeforeRecent())
        return false;
    // A failed load returns before the strip, the status bar or the commands are touched.
    if (!loadBoard(path))
        return false;
    documentLoaded(path);
    // The strip is emptied and marked unmodified, so stripModified no longer reports the previous
    // document's note; EditLJ is null when no strip is attached.
    if (m_document.EditLJ) {
        m_document.EditLJ->clear();
        m_document.EditLJ->document()->setModified(false);
    }
    m_host.clearStripLineCount();
    m_host.dismissMascot();
    updateLblPoids();
    // Panel 0 gets the recent-file message, and panels 1 and 2 are emptied.
    m_host.setStatusText(0, Texts::RecentStatus);
    m_host.setStatusText(1, QString());
    m_host.setStatusText(2, QString());
    // Nothing is revertible in a document just loaded.
    m_host.enableCommand(DocumentHost::Command::Revert, false);
    return true;
}

bool DocumentCommands::askToSaveBeforeRecent()
{
    SuperTableau->setFocus();
    // An unmodified board goes ahead without a question.
    if (!SuperTableau->isModified())
        return true;
    Desktop::beep(Desktop::Beep::Exclamation);
    const int answer = Desktop::messageBox(m_host.window(), Texts::RecentQuestion, Texts::QuestionTitle,
                                           Desktop::Buttons::YesNoCancel, Desktop::Icon::Warning, Desktop::IdYes);
    switch (answer) {
    case Desktop::IdYes:
        // A save that did not happen (cancelled, refused, failed) keeps the board's text.
        return save(StripCaller::Recent) && !SuperTableau->isModified();
    case Desktop::IdNo:
        // Declining the save still asks about the note strip, and that answer decides.
        return bool(askAboutNoteStrip(StripCaller::Recent));
    // Cancel, or closing the box, keeps the current document.
    default:
        return false;
    }
}

// --- The main window's handlers ---------------------------------------------

void TForm1::a1Click()
{
    // Runs as the file menu opens, so both commands match the list and the board at that moment.
    m_documents->fileMenuAboutToShow();
}

bool TForm1::EnregistrerViaRecents()
{
    // True when the caller may replace the board's document.
    return m_documents->askToSaveBeforeRecent();
}
