// The main window's side of the note strip: opening and hiding it, hiding
// the main window, the LED that opens the viewer, and the strip's text
// stored after its document.
#include "shell/tform1.h"

#include "controls/richedit.h"
#include "controls/wkled.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "shell/tlignjaune.h"
#include "shellkit/texts.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QToolButton>

void TForm1::setUpNoteStrip()
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnLJ, btnNoLJ, btnNoTG})
        w->setEnabled(true);
    for (QAction *a : {mmLancerLigneJaune, mmMasquerLigneJaune, mmMasquerTG})
        a->setEnabled(true);
    connect(btnLJ, &QToolButton::clicked, this, &TForm1::LigneBarre);
    connect(mmLancerLigneJaune, &QAction::triggered, this, &TForm1::LigneBarre);
    connect(btnNoLJ, &QToolButton::clicked, this, &TForm1::MasquerLJ);
    connect(mmMasquerLigneJaune, &QAction::triggered, this, &TForm1::MasquerLJ);
    connect(btnNoTG, &QToolButton::clicked, this, &TForm1::MasquerTG);
    connect(mmMasquerTG, &QAction::triggered, this, &TForm1::MasquerTG);
    connect(WkLED1, &TWkLED::clicked, this, &TForm1::WkLED1Click);
}

void TForm1::attachNoteStrip(TLignJaune *strip)
{
    m_stripWindow = strip;
    setNoteStrip(strip ? strip->EditLJ : nullptr);
    // The strip is stored after a text document only.
    if (strip)
        strip->EditLJ->setReadOnly(DocumentFile::kindOf(OpenDialog1.FileName) == DocumentFile::Kind::Rtf);
}

TLignJaune *TForm1::noteStrip() const
{
    return m_stripWindow;
}

void TForm1::LigneBarre()
{
    stripExtension = QFileInfo(OpenDialog1.FileName).suffix().toUpper();
    if (!stripExtension.isEmpty())
        stripExtension.prepend(QLatin1Char('.'));
    if (OpenDialog1.FileName.isEmpty()) {
        Desktop::messageBox(this, Texts::StripNoFile, Texts::StripTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        SuperTableau->setFocus();
        return;
    }
    if (stripExtension != QLatin1String(".TXT")) {
        Desktop::beep(Desktop::Beep::Asterisk);
        Desktop::messageBox(this, Texts::StripNotText, Texts::StripTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        return;
    }
    if (!m_stripWindow)
        return;
    m_stripWindow->show();
    m_stripWindow->raise();
    // The keyboard goes to the note, as to any window just opened.
    m_stripWindow->activateWindow();
    m_stripWindow->EditLJ->setFocus(Qt::ActiveWindowFocusReason);
    btnNoLJ->setVisible(true);
    btnNoTG->setVisible(true);
    btnLJ->setVisible(false);
    mmLancerLigneJaune->setVisible(false);
    mmMasquerLigneJaune->setVisible(true);
    mmMasquerTG->setVisible(true);
    m_stripWindow->LJPPMRelancePastelmoirine->setVisible(false);
    m_stripWindow->LJPPMMasquerPastelmoirine->setVisible(true);
}

void TForm1::MasquerLJ()
{
    btnNoLJ->setVisible(false);
    btnNoTG->setVisible(false);
    mmMasquerLigneJaune->setVisible(false);
    mmMasquerTG->setVisible(false);
    btnLJ->setVisible(true);
    mmLancerLigneJaune->setVisible(true);
    if (m_stripWindow)
        m_stripWindow->close();
}

void TForm1::MasquerTG()
{
    if (m_stripWindow)
        m_stripWindow->MasquerPstm();
    else
        hide();
}

void TForm1::WkLED1Click()
{
    if (m_stripWindow && m_stripWindow->lineCount() > 0)
        m_stripWindow->LJPPMContenuLJClick();
}

// --- The strip's text stored after its document -----------------------------

void TForm1::rememberDiskState(const QString &path)
{
    const QFileInfo file(path);
    m_diskState = {path, file.exists() ? file.size() : -1, file.lastModified()};
}

bool TForm1::changedOnDisk(const QString &path) const
{
    // Nothing known of that file: no question.
    if (m_diskState.path != path)
        return false;
    const QFileInfo file(path);
    return !file.exists() || file.size() != m_diskState.size || file.lastModified() != m_diskState.modified;
}

bool TForm1::appendStripToDocument(const QString &path)
{
    if (changedOnDisk(path)) {
        Desktop::beep(Desktop::Beep::Exclamation);
        const int answer =
            Desktop::messageBox(this, Texts::stripChangedOnDisk(QDir::toNativeSeparators(path)), Texts::SaveErrorTitle,
                                Desktop::Buttons::YesNo, Desktop::Icon::Warning, Desktop::IdNo);
        if (answer != Desktop::IdYes)
            return false;
    }
    // The banner's line breaks become the file's own, as the document's do.
    QString banner = GetIndicLJ();
    banner.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    MemLigne->setPlainText(TransitSuperTableau->plainText() + banner + DocumentFile::plainText(EditLJ->document()));
    TextCodec::Format format = textFormat;
    const DocumentFile::Result result =
        DocumentFile::save(path, DocumentFile::Kind::PlainText, MemLigne->document(), &format);
    if (!result.ok) {
        Desktop::messageBox(this, result.message, Texts::SaveErrorTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
        return false;
    }
    textFormat = format;
    rememberDiskState(path);
    // The document as stored now, for "Rétablir" and a later note.
    TransitSuperTableau->keepText(DocumentFile::plainText(MemLigne->document()));
    return true;
}
