/*
 * Builds the acknowledgements dialog from its form, captioned with title and close button.
 */
#include "shellkit/tremerciements.h"

TRemerciements::TRemerciements(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
}
