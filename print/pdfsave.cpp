/*
 * Exports the board to PDF. A fresh TRichEditPDF takes the board's font family, point size and
 * colour and loads the temporary file. A save dialog then names the target, and SaveToPDF writes
 * it with one outline entry per page. Any failure is shown in an error box.
 */
#include "print/pdfsave.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/filedialog.h"
#include "print/pdfexport.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace PdfSave {

namespace {

const QString DialogTitle = QStringLiteral("Enregistrer vers fichier PDF");
const QString Filter = QStringLiteral("Fichier portable P.D.F. (*.PDF *.pdf)");
const QString ErrorTitle = QStringLiteral("Pastelmoirine et l'enregistrement en PDF...");
const QString ReplaceQuestion = QStringLiteral("%1 existe déjà.\nVoulez-vous le remplacer ?");

} // namespace

void exportBoard(QWidget *parent, const TRichEdit *board, const QString &temporaryFile, const QString &startFolder)
{
    TRichEditPDF pdf;
    pdf.CreateOutlines = true;
    // Starting from the hidden edit's own font keeps its other attributes; only the family and
    // size come from the board, and both are set before the file is loaded.
    QFont font = pdf.RichEdit()->font();
    font.setFamily(board->font().family());
    font.setPointSizeF(board->font().pointSizeF());
    pdf.RichEdit()->setFont(font);
    pdf.RichEdit()->setFontColor(board->fontColor());
    if (!pdf.LoadFromFile(temporaryFile)) {
        Desktop::messageBox(parent, pdf.errorString(), ErrorTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
        return;
    }

    QFileDialog SavePDFDialog(parent, DialogTitle, startFolder.isEmpty() ? QDir::homePath() : startFolder);
    SavePDFDialog.setObjectName(QStringLiteral("SavePDFDialog"));
    SavePDFDialog.setAcceptMode(QFileDialog::AcceptSave);
    SavePDFDialog.setFileMode(QFileDialog::AnyFile);
    SavePDFDialog.setNameFilter(Filter);
    SavePDFDialog.setDefaultSuffix(QStringLiteral("pdf"));
    FileDialog::prepare(SavePDFDialog);
    if (SavePDFDialog.exec() != QDialog::Accepted || SavePDFDialog.selectedFiles().isEmpty())
        return;
    const QString chosen = SavePDFDialog.selectedFiles().constFirst();
    // The dialog asked about the name typed; another extension is replaced by
    // ".pdf", and that file must not go without the same question.
    const QString target = TRichEditPDF::pdfName(chosen);
    // For a chosen "notes.txt" the target is "notes.pdf". The question defaults to No, and any
    // answer but Yes writes nothing.
    if (target != chosen && QFileInfo::exists(target)) {
        Desktop::beep(Desktop::Beep::Exclamation);
        if (Desktop::messageBox(parent, ReplaceQuestion.arg(QDir::toNativeSeparators(target)), DialogTitle,
                                Desktop::Buttons::YesNo, Desktop::Icon::Warning, Desktop::IdNo) != Desktop::IdYes)
            return;
    }
    // SaveToPDF derives the .pdf name from chosen itself; an empty board returns true and writes
    // nothing.
    if (!pdf.SaveToPDF(chosen))
        Desktop::messageBox(parent, pdf.errorString(), ErrorTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
}

} // namespace PdfSave
