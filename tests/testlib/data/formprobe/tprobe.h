#pragma once

#include "ui_tprobe.h"

#include <QDialog>

// A window made from a form, bound as the program's windows are.
class TProbe : public QDialog, public Ui::TProbe
{
    Q_OBJECT
public:
    explicit TProbe(QWidget *parent = nullptr);

public slots:
    void btnGommeClick();

private:
    void bindHandlers();
};
