// The "Fichiers récents" submenu of the main window and the opening of a
// document from it.
#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "shellkit/recentfilelist.h"
#include "shellkit/texts.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>

namespace {

const QString CaptionFormat = QStringLiteral("%num% : %fullfile%");
constexpr int ShownItems = 10;
constexpr int KeptItems = 12;
constexpr int CaptionWidth = 250;

} // namespace

void TForm1::setUpRecentFiles()
{
    m_document.recentFiles = new TRecentFileList(this);
    m_document.recentFiles->setObjectName(QStringLiteral("RecentFileList"));
    m_document.recentFiles->setMaxFileCount(KeptItems);
    connect(m_document.recentFiles, &TRecentFileList::listChanged, this, &TForm1::rebuildRecentMenu);
    connect(this, &TForm1::documentPathUsed, this, [this](const QString &path) {
        if (QFileInfo(path).isFile())
            m_document.recentFiles->AddFile(path);
        else
            m_document.recentFiles->RemoveMissing();
    });
    connect(a1, &QMenu::aboutToShow, this, &TForm1::a1Click);
    m_document.recentFiles->LoadList();
    rebuildRecentMenu();
}

void TForm1::rebuildRecentMenu()
{
    const QFontMetrics metrics(miRecent->font());
    m_document.recentFiles->BuildRecentMenu(miRecent, CaptionFormat, ShownItems, CaptionWidth, &metrics,
                                            [this](int index) { recentItemClick(index); });
    miRecent->setEnabled(m_document.recentFiles->Count() > 0);
}

void TForm1::a1Click()
{
    miRecent->setEnabled(m_document.recentFiles->Count() > 0);
    mmOuvrirAvec->setEnabled(!SuperTableau->document()->isEmpty());
}

void TForm1::recentItemClick(int index)
{
    if (index < m_document.recentFiles->Count())
        openRecentFile(m_document.recentFiles->Items(index));
    else
        m_document.recentFiles->RemoveMissing();
}

bool TForm1::openRecentFile(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        Desktop::beep(Desktop::Beep::Asterisk);
        Desktop::messageBox(this, Texts::RecentMissing + path, QStringLiteral("Pastelmoirine"), Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        m_document.recentFiles->RemoveMissing();
        return false;
    }
    // A document of the program's folder could be saved back there, as with the command line.
    if (refuseProtected(path, false))
        return false;
    // The note strip's text of an unmodified text document.
    if (!SuperTableau->isModified() && m_document.stripModified()) {
        if (!CheckLigneJaune(StripCaller::Recent))
            return false;
        MasquerLJ();
    }
    if (!EnregistrerViaRecents())
        return false;
    if (!loadBoard(path))
        return false;
    documentLoaded(path);
    if (m_document.EditLJ) {
        m_document.EditLJ->clear();
        m_document.EditLJ->document()->setModified(false);
    }
    LabelCptLJ->clear();
    if (PanelPstm) {
        PanelPstm->deleteLater();
        PanelPstm->hide();
        PanelPstm = nullptr;
        Pstmy = nullptr;
    }
    updateLblPoids();
    setStatusText(0, Texts::RecentStatus);
    setStatusText(1, QString());
    setStatusText(2, QString());
    mmRetablir->setEnabled(false);
    ppmRetablir->setEnabled(false);
    return true;
}

bool TForm1::EnregistrerViaRecents()
{
    SuperTableau->setFocus();
    if (!SuperTableau->isModified())
        return true;
    Desktop::beep(Desktop::Beep::Exclamation);
    const int answer = Desktop::messageBox(this, Texts::RecentQuestion, Texts::QuestionTitle,
                                           Desktop::Buttons::YesNoCancel, Desktop::Icon::Warning, Desktop::IdYes);
    switch (answer) {
    case Desktop::IdYes:
        // A save that did not happen (cancelled, refused, failed) keeps the board's text.
        return saveDocument(StripCaller::Recent) && !SuperTableau->isModified();
    case Desktop::IdNo:
        return CheckLigneJaune(StripCaller::Recent);
    default:
        return false;
    }
}
