#pragma once

#include "ui_tlanceurliens.h"

#include <QDialog>

class TForm1;
class QLineEdit;
class QToolButton;

// The link launcher's settings: the three addresses the launch buttons of
// the main window open and the names beside them. Closing it, whichever
// way, stores them.
class TLanceurLiens : public QDialog, public Ui::TLanceurLiens
{
    Q_OBJECT
public:
    explicit TLanceurLiens(TForm1 &form);

    // The address each button opens until the user sets one here.
    static QString defaultLink(int n);

public slots:
    void btnGommeLien1Click() { edtLien1->clear(); }
    void btnGommeLien2Click() { edtLien2->clear(); }
    void btnGommeLien3Click() { edtLien3->clear(); }
    void btnGommeNameLien1Click() { edtNameLien1->clear(); }
    void btnGommeNameLien2Click() { edtNameLien2->clear(); }
    void btnGommeNameLien3Click() { edtNameLien3->clear(); }
    void btnCloseClick() { close(); }
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    QLineEdit *editOf(QToolButton *eraser) const;

    TForm1 &m_form;
    bool m_closed = false;
};
