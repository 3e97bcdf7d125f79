#pragma once

#include <QString>

class QWidget;
class TRichEdit;

namespace PdfSave {

// The board, as saved in temporaryFile, to a PDF file that the user names in
// the "Enregistrer vers fichier PDF" dialog (opened in startFolder): laid out
// in the board's font and colour, with one outline entry per page. A
// cancelled dialog writes nothing and says nothing; a failure says why.
void exportBoard(QWidget *parent, const TRichEdit *board, const QString &temporaryFile, const QString &startFolder);

} // namespace PdfSave
