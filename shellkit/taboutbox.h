#pragma once

#include "ui_taboutbox.h"

#include <QDialog>

// "A propos...": the program's name, version and date, the machine's memory,
// and where to write.
class TAboutBox : public QDialog, public Ui::TAboutBox
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);

    // The memory figure: kibibytes grouped by thousands, then " Ko".
    static QString physMemText(qint64 bytes);
};
