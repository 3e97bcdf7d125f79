#pragma once

class QAbstractItemView;
class QFileDialog;
class QModelIndex;
class QString;

// Qt's own file dialogs as a French program shows them. Qt writes the sizes
// and dates of the file list in the system's language (English when the
// session sets none), and its French catalogue lacks the type of a folder;
// its columns are sized for short English dates. Each dialog of the program
// goes through prepare() before it is shown.
namespace FileDialog {

// The list's sizes, types and dates in French, and its columns wide enough
// to read them, the dialog widened to show them all where the screen allows.
void prepare(QFileDialog &dialog);

// The text a cell of a prepared dialog's file list shows.
QString shownText(const QAbstractItemView *view, const QModelIndex &index);

} // namespace FileDialog
