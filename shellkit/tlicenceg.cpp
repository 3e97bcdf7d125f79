/*
 * Builds the licence dialog from its form, captioned with title and close button.
 */
#include "shellkit/tlicenceg.h"

TLicenceG::TLicenceG(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
}
