/*
 * Builds the dialog from its form, then connects the button to the slot that clears the name
 * field.
 */
#include "tprobe.h"

TProbe::TProbe(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    bindHandlers();
}

void TProbe::bindHandlers()
{
    connect(btnGomme, &QPushButton::clicked, this, &TProbe::btnGommeClick);
}

void TProbe::btnGommeClick()
{
    edtName->clear();
}
