// The main window's side of the note strip: opening and hiding it, hiding
// the main window, the LED that opens the viewer, and the strip's text
// stored after its document.
#include "shell/documentcommands.h"

#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "shell/tlignjaune.h"
#include "shellkit/documenthost.h"
#include "shellkit/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

void DocumentCommands::attachNoteStrip(TLignJaune *strip)
{
    m_document.stripWindow = strip;
    m_document.EditLJ = strip ? strip->EditLJ : nullptr;
    // The strip is stored after a text document only.
    if (strip)
        strip->EditLJ->setReadOnly(DocumentFile::kindOf(m_document.OpenDialog1.FileName) == DocumentFile::Kind::Rtf);
}

void DocumentCommands::showNoteStrip()
{
    m_document.stripExtension = QFileInfo(m_document.OpenDialog1.FileName).suffix().toUpper();
    if (!m_document.stripExtension.isEmpty())
        m_document.stripExtension.prepend(QLatin1Char('.'));
    if (m_document.OpenDialog1.FileName.isEmpty()) {
        Desktop::messageBox(m_host.window(), Texts::StripNoFile, Texts::StripTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        SuperTableau->setFocus();
        return;
    }
    if (m_document.stripExtension != QLatin1String(".TXT")) {
        Desktop::beep(Desktop::Beep::Asterisk);
        Desktop::messageBox(m_host.window(), Texts::StripNotText, Texts::StripTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        return;
    }
    if (!m_document.stripWindow)
        return;
    m_document.stripWindow->show();
    m_document.stripWindow->raise();
    // The keyboard goes to the note, as to any window just opened.
    m_document.stripWindow->activateWindow();
    m_document.stripWindow->EditLJ->setFocus(Qt::ActiveWindowFocusReason);
    m_host.showStripCommands(true);
    m_host.showHideWindowCommands(true);
    m_document.stripWindow->LJPPMRelancePastelmoirine->setVisible(false);
    m_document.stripWindow->LJPPMMasquerPastelmoirine->setVisible(true);
}

void DocumentCommands::hideNoteStrip()
{
    m_host.showStripCommands(false);
    m_host.showHideWindowCommands(false);
    if (m_document.stripWindow)
        m_document.stripWindow->close();
}

void DocumentCommands::hideMainWindow()
{
    if (m_document.stripWindow)
        m_document.stripWindow->MasquerPstm();
    else
        m_host.window()->hide();
}

void DocumentCommands::openNoteViewer()
{
    if (m_document.stripWindow && m_document.stripWindow->lineCount() > 0)
        m_document.stripWindow->LJPPMContenuLJClick();
}

void DocumentCommands::showNoteStripLines(int lines)
{
    m_host.showStripLines(lines);
    if (lines > 0) {
        // The document counts as unsaved while its strip holds text.
        m_host.showUnsaved(true);
        m_host.enableCommand(DocumentHost::Command::SaveButton, true);
        m_host.enableCommand(DocumentHost::Command::SaveItem, true);
    } else {
        // Nothing left to save unless the board has it.
        const bool unsaved = SuperTableau->isModified();
        m_host.showUnsaved(unsaved);
        m_host.enableCommand(DocumentHost::Command::SaveButton, unsaved);
        m_host.enableCommand(DocumentHost::Command::SaveItem, unsaved);
    }
}

void DocumentCommands::noteStripSentAndCleared()
{
    m_host.stopStripLed();
    m_host.clearStripLineCount();
    SuperTableau->setFocus();
}

void DocumentCommands::showBesideNoteStrip()
{
    QWidget *window = m_host.window();
    window->show();
    window->raise();
    window->activateWindow();
    m_host.showStripCommands(true);
}

// --- The strip's text stored after its document -----------------------------

bool DocumentCommands::appendStripToDocument(const QString &path)
{
    if (m_document.changedOnDisk(path)) {
        Desktop::beep(Desktop::Beep::Exclamation);
        const int answer =
            Desktop::messageBox(m_host.window(), Texts::stripChangedOnDisk(QDir::toNativeSeparators(path)),
                                Texts::SaveErrorTitle, Desktop::Buttons::YesNo, Desktop::Icon::Warning, Desktop::IdNo);
        if (answer != Desktop::IdYes)
            return false;
    }
    // The banner's line breaks become the file's own, as the document's do.
    QString banner = Texts::StripBanner;
    banner.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The document is written as it was stored, its own separators as the
    // characters they are, not from a plain copy that made them breaks.
    const SavedDocument &saved = *m_document.TransitSuperTableau;
    const QString text = saved.rawText() + banner + DocumentFile::plainText(m_document.EditLJ->document());
    TextCodec::Format format = m_document.textFormat();
    const DocumentFile::Result result =
        DocumentFile::saveText(path, text, &format, TextCodec::Breaks::Raw, saved.literalBreaks());
    if (!result.ok) {
        Desktop::messageBox(m_host.window(), result.message, Texts::SaveErrorTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Error);
        return false;
    }
    m_document.setTextFormat(format);
    m_document.rememberDiskState(path);
    // The document as stored now, for "Rétablir" and a later note.
    m_document.TransitSuperTableau->keepText(text, saved.literalBreaks());
    return true;
}

// --- The main window's handlers ---------------------------------------------

void TForm1::LigneBarre()
{
    m_documents->showNoteStrip();
}

void TForm1::MasquerLJ()
{
    m_documents->hideNoteStrip();
}

void TForm1::MasquerTG()
{
    m_documents->hideMainWindow();
}

void TForm1::WkLED1Click()
{
    m_documents->openNoteViewer();
}
