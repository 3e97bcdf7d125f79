#pragma once

#include <QPageRanges>
#include <QString>

class QWidget;

namespace PrintDialog {

// Qt's print dialog for the current printer, named objectName. On OK the
// printer chosen becomes the current one, with the paper, orientation,
// copies and other job settings chosen, and *pages (when given) receives the
// pages asked for, empty for all of them; false when the user cancelled or
// there is no printer.
bool run(QWidget *parent, const QString &objectName, QPageRanges *pages = nullptr);

// The same dialog as a printer set-up: titled "Configuration de l'impression",
// confirmed by OK, without a page range; nothing is printed.
bool setUp(QWidget *parent, const QString &objectName);

} // namespace PrintDialog
