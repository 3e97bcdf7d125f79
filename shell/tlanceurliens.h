#pragma once

#include "platform/handlerbindings.h"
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
    void btnGommeLien1Click() { erase(edtLien1); }
    void btnGommeLien2Click() { erase(edtLien2); }
    void btnGommeLien3Click() { erase(edtLien3); }
    void btnGommeNameLien1Click() { erase(edtNameLien1); }
    void btnGommeNameLien2Click() { erase(edtNameLien2); }
    void btnGommeNameLien3Click() { erase(edtNameLien3); }
    void btnCloseClick() { close(); }
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void FormCreate();
    void FormClose();
    QLineEdit *editOf(QToolButton *eraser) const;
    // Empties the field and hands it the keyboard: what is typed next is
    // meant for the field just cleared, not for the one that had it.
    static void erase(QLineEdit *edit);

    TForm1 &m_form;
    bool m_closed = false;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};
