#pragma once

#include "ui_thorloge.h"

#include <QDialog>

// The full-screen analogue clock; Escape closes it.
class THorloge : public QDialog, public Ui::THorloge
{
    Q_OBJECT
public:
    explicit THorloge(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
