#pragma once

#include <QString>

class QWidget;

namespace PrintDialog {

// Qt's print dialog for the current printer, named objectName. On OK the
// printer chosen becomes the current one, with the paper and orientation
// chosen; false when the user cancelled or there is no printer.
bool run(QWidget *parent, const QString &objectName);

} // namespace PrintDialog
