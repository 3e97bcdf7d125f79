#include "shell/tform1.h"

#include "print/pdfsave.h"

#include <QFileInfo>

// The board to a PDF file: the board as saved in Pastelmoirine.tmp, laid out
// in the board's font and colour, with one outline entry per page.
void TForm1::btnPDFClick()
{
    const QString temporary = m_documents->writeTemporaryFile();
    if (temporary.isEmpty())
        return;
    PdfSave::exportBoard(this, SuperTableau, temporary, m_documents->document().folder());
}
