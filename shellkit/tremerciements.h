/*
 * Declares the acknowledgements dialog, its widgets supplied by the generated form class.
 */
#pragma once

#include "ui_tremerciements.h"

#include <QDialog>

// The acknowledgements.
class TRemerciements : public QDialog, public Ui::TRemerciements
{
    Q_OBJECT
public:
    explicit TRemerciements(QWidget *parent = nullptr);
};
