// The main window's side of the note strip: opening and hiding it, hiding
// the main window, the LED that opens the viewer, and the strip's text
// stored after its document.
#include "shell/tform1.h"

#include "controls/richedit.h"
#include "controls/wkled.h"
#include "platform/colorvalue.h"
#include "platform/desktop.h"
#include "platform/documentfile.h"
#include "shell/tlignjaune.h"
#include "shellkit/texts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

const QColor LedOn(0xFF, 0xFF, 0x00);
constexpr int LedOffColor = 0x6071BF;

} // namespace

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
    m_document.stripWindow = strip;
    setNoteStrip(strip ? strip->EditLJ : nullptr);
    // The strip is stored after a text document only.
    if (strip)
        strip->EditLJ->setReadOnly(DocumentFile::kindOf(m_document.OpenDialog1.FileName) == DocumentFile::Kind::Rtf);
}

void TForm1::LigneBarre()
{
    m_document.stripExtension = QFileInfo(m_document.OpenDialog1.FileName).suffix().toUpper();
    if (!m_document.stripExtension.isEmpty())
        m_document.stripExtension.prepend(QLatin1Char('.'));
    if (m_document.OpenDialog1.FileName.isEmpty()) {
        Desktop::messageBox(this, Texts::StripNoFile, Texts::StripTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        SuperTableau->setFocus();
        return;
    }
    if (m_document.stripExtension != QLatin1String(".TXT")) {
        Desktop::beep(Desktop::Beep::Asterisk);
        Desktop::messageBox(this, Texts::StripNotText, Texts::StripTitle, Desktop::Buttons::Ok,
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
    btnNoLJ->setVisible(true);
    btnNoTG->setVisible(true);
    btnLJ->setVisible(false);
    mmLancerLigneJaune->setVisible(false);
    mmMasquerLigneJaune->setVisible(true);
    mmMasquerTG->setVisible(true);
    m_document.stripWindow->LJPPMRelancePastelmoirine->setVisible(false);
    m_document.stripWindow->LJPPMMasquerPastelmoirine->setVisible(true);
}

void TForm1::MasquerLJ()
{
    btnNoLJ->setVisible(false);
    btnNoTG->setVisible(false);
    mmMasquerLigneJaune->setVisible(false);
    mmMasquerTG->setVisible(false);
    btnLJ->setVisible(true);
    mmLancerLigneJaune->setVisible(true);
    if (m_document.stripWindow)
        m_document.stripWindow->close();
}

void TForm1::MasquerTG()
{
    if (m_document.stripWindow)
        m_document.stripWindow->MasquerPstm();
    else
        hide();
}

void TForm1::WkLED1Click()
{
    if (m_document.stripWindow && m_document.stripWindow->lineCount() > 0)
        m_document.stripWindow->LJPPMContenuLJClick();
}

void TForm1::showNoteStripLines(int lines)
{
    TWkLED *led = WkLED1;
    led->setColorOff(fromColorValue(LedOffColor));
    if (lines > 0) {
        led->show();
        // The document counts as unsaved while its strip holds text.
        MagicBouton->setVisible(true);
        btnEnregistrer->setEnabled(true);
        mmEnregistrer->setEnabled(true);
        led->setActive(false);
        led->setActive(true);
        led->setColorOn(LedOn);
        QFont f = LabelCptLJ->font();
        f.setPointSize(10);
        LabelCptLJ->setFont(f);
        QPalette p = LabelCptLJ->palette();
        p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
        LabelCptLJ->setPalette(p);
        LabelCptLJ->setText(lines == 1 ? Texts::StripOneLine : QString::number(lines) + Texts::StripLines);
    } else {
        led->hide();
        led->setStatus(false);
        led->setActive(false);
        LabelCptLJ->clear();
        // Nothing left to save unless the board has it.
        const bool unsaved = SuperTableau->isModified();
        MagicBouton->setVisible(unsaved);
        btnEnregistrer->setEnabled(unsaved);
        mmEnregistrer->setEnabled(unsaved);
    }
}

void TForm1::noteStripSentAndCleared()
{
    WkLED1->setActive(false);
    LabelCptLJ->clear();
    SuperTableau->setFocus();
}

void TForm1::showBesideNoteStrip()
{
    show();
    raise();
    activateWindow();
    mmLancerLigneJaune->setVisible(false);
    btnLJ->setVisible(false);
    btnNoLJ->setVisible(true);
    mmMasquerLigneJaune->setVisible(true);
}

// --- The strip's text stored after its document -----------------------------

bool TForm1::appendStripToDocument(const QString &path)
{
    if (m_document.changedOnDisk(path)) {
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
    // The document is written as it was stored, its own separators as the
    // characters they are, not from a plain copy that made them breaks.
    const SavedDocument &saved = *m_document.TransitSuperTableau;
    const QString text = saved.rawText() + banner + DocumentFile::plainText(m_document.EditLJ->document());
    TextCodec::Format format = m_document.textFormat();
    const DocumentFile::Result result =
        DocumentFile::saveText(path, text, &format, TextCodec::Breaks::Raw, saved.literalBreaks());
    if (!result.ok) {
        Desktop::messageBox(this, result.message, Texts::SaveErrorTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
        return false;
    }
    m_document.setTextFormat(format);
    m_document.rememberDiskState(path);
    // The document as stored now, for "Rétablir" and a later note.
    m_document.TransitSuperTableau->keepText(text, saved.literalBreaks());
    return true;
}
