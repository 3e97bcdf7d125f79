/*
 * Declares the licence dialog, its widgets supplied by the generated form class.
 */
#pragma once

#include "ui_tlicenceg.h"

#include <QDialog>

// The licence agreement, read-only.
class TLicenceG : public QDialog, public Ui::TLicenceG
{
    Q_OBJECT
public:
    explicit TLicenceG(QWidget *parent = nullptr);
};
