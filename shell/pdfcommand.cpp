#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "print/pdfexport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kDialogTitle = QStringLiteral("Enregistrer vers fichier PDF");
const QString kFilter = QStringLiteral("Fichier portable P.D.F. (*.PDF *.pdf)");
const QString kErrorTitle = QStringLiteral("Pastelmoirine et l'enregistrement en PDF...");
const QString kReplaceQuestion = QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?");

} // namespace

// The board to a PDF file: the board as saved in Pastelmoirine.tmp, laid out
// in the board's font and colour, with one outline entry per page.
void TForm1::btnPDFClick()
{
    const QString temporary = writeTemporaryFile();
    if (temporary.isEmpty())
        return;
    TRichEditPDF pdf;
    pdf.CreateOutlines = true;
    QFont font = pdf.RichEdit()->font();
    font.setFamily(SuperTableau->font().family());
    font.setPointSizeF(SuperTableau->font().pointSizeF());
    pdf.RichEdit()->setFont(font);
    pdf.RichEdit()->setFontColor(SuperTableau->fontColor());
    if (!pdf.LoadFromFile(temporary)) {
        Desktop::messageBox(this, pdf.errorString(), kErrorTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
        return;
    }

    QFileDialog SavePDFDialog(this, kDialogTitle,
                              OpenDialog1.FileName.isEmpty() ? QDir::homePath()
                                                             : QFileInfo(OpenDialog1.FileName).absolutePath());
    SavePDFDialog.setObjectName(QStringLiteral("SavePDFDialog"));
    SavePDFDialog.setAcceptMode(QFileDialog::AcceptSave);
    SavePDFDialog.setFileMode(QFileDialog::AnyFile);
    SavePDFDialog.setNameFilter(kFilter);
    SavePDFDialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (SavePDFDialog.exec() != QDialog::Accepted || SavePDFDialog.selectedFiles().isEmpty())
        return;
    const QString chosen = SavePDFDialog.selectedFiles().constFirst();
    // The dialog asked about the name typed; another extension is replaced by
    // ".pdf", and that file must not go without the same question.
    const QString target = TRichEditPDF::pdfName(chosen);
    if (target != chosen && QFileInfo::exists(target)) {
        Desktop::beep(Desktop::Beep::Exclamation);
        if (Desktop::messageBox(this, kReplaceQuestion.arg(QDir::toNativeSeparators(target)), kDialogTitle,
                                Desktop::Buttons::YesNo, Desktop::Icon::Warning, Desktop::IdNo) != Desktop::IdYes)
            return;
    }
    if (!pdf.SaveToPDF(chosen))
        Desktop::messageBox(this, pdf.errorString(), kErrorTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
}
