/*
 * Runs the open and save dialogs over the paths they keep between runs, and tracks what is known
 * of the open document's file. rememberDiskState records a path's size and modification time after
 * it is read or written. changedOnDisk then reports on that same path only. setUnkeptRtf records
 * what an RTF file holds that the board drops, and writtenTo clears that record once the same path
 * is written.
 */
#include "shellkit/currentdocument.h"

#include "platform/filedialog.h"
#include "shellkit/texts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

// Offered first in the open dialog, so that both extensions in either case show without changing
// the filter.
const QString TextOrRtfFilter = QStringLiteral("Fichier texte ou texte enrichi (*.txt *.TXT *.rtf *.RTF)");

QString startFolder(const QString &current)
{
    // The program's own folder is refused anyway: start where the user's documents are.
    return current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
}

} // namespace

QString CurrentDocument::folder() const
{
    // The folder comes from the open dialog's FileName, which holds the current document's path.
    return OpenDialog1.FileName.isEmpty() ? QString() : QFileInfo(OpenDialog1.FileName).absolutePath();
}

QString CurrentDocument::runOpenDialog(QWidget *parent)
{
    // InitialDir, set by the last accepted open dialog, wins; otherwise the dialog starts beside
    // the current document, or in the home folder when there is none.
    QFileDialog dialog(parent, Texts::OpenDialogTitle,
                       OpenDialog1.InitialDir.isEmpty() ? startFolder(OpenDialog1.FileName) : OpenDialog1.InitialDir);
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({TextOrRtfFilter, Texts::TextFilter, Texts::RtfFilter, Texts::AllFilesFilter});
    FileDialog::prepare(dialog);
    // On cancel InitialDir is left as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Remembered so that the next open dialog starts in the folder this one ended in.
    OpenDialog1.InitialDir = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

QString CurrentDocument::runSaveDialog(QWidget *parent)
{
    // Unlike the open dialog, InitialDir is not used: the save dialog always starts beside
    // SaveDialog1.FileName, or in the home folder.
    QFileDialog dialog(parent, Texts::SaveDialogTitle, startFolder(SaveDialog1.FileName));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing an existing file has its own question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({Texts::TextFilter, Texts::RtfFilter, Texts::AllFilesFilter});
    // Only the RTF filter gives "rtf"; the text and all-files filters both give "txt". For
    // example, "notes" typed under the text filter becomes "notes.txt".
    const auto suffixFor = [](const QString &filter) {
        return filter == Texts::RtfFilter ? QStringLiteral("rtf") : QStringLiteral("txt");
    };
    const QString filter = SaveDialog1.Filter.isEmpty() ? Texts::TextFilter : SaveDialog1.Filter;
    dialog.selectNameFilter(filter);
    dialog.setDefaultSuffix(suffixFor(filter));
    // Keeps the default suffix in step with whichever filter the user picks while the dialog is
    // open.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixFor](const QString &f) { dialog.setDefaultSuffix(suffixFor(f)); });
    if (!SaveDialog1.FileName.isEmpty())
        dialog.selectFile(SaveDialog1.FileName);
    FileDialog::prepare(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // Stored only on accept, so the next save dialog starts with this filter.
    SaveDialog1.Filter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

void CurrentDocument::rememberDiskState(const QString &path)
{
    const QFileInfo file(path);
    // A missing file is recorded with size -1 and an invalid time.
    m_diskState = {path, file.exists() ? file.size() : -1, file.lastModified()};
}

bool CurrentDocument::changedOnDisk(const QString &path) const
{
    // Nothing known of that file: no question.
    if (m_diskState.path != path)
        return false;
    const QFileInfo file(path);
    // A file that is missing now counts as changed, as does any difference in size or modification
    // time.
    return !file.exists() || file.size() != m_diskState.size || file.lastModified() != m_diskState.modified;
}

void CurrentDocument::setUnkeptRtf(const QString &path, int elements)
{
    m_unkeptRtf = elements;
    // Zero elements clears the path, so unkeptRtfAt then returns 0 for every path.
    m_unkeptRtfPath = elements ? path : QString();
}

void CurrentDocument::writtenTo(const QString &path)
{
    // Writing any other path leaves the record as it is.
    if (path == m_unkeptRtfPath) {
        m_unkeptRtf = 0;
        m_unkeptRtfPath.clear();
    }
}

bool CurrentDocument::stripModified() const
{
    // False while no strip window has set EditLJ, or after it closed.
    return EditLJ && EditLJ->document()->isModified();
}
