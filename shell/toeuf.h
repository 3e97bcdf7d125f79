#pragma once

#include "platform/handlerbindings.h"
#include "ui_toeuf.h"

#include <QDate>
#include <QDialog>
#include <QUrl>

// The extras dialog reached from the mascot's panel: the age from a date
// of birth, a web search with a word left out, and the program's folders.
class TOeuf : public QDialog, public Ui::TOeuf
{
    Q_OBJECT
public:
    TOeuf(QWidget *parent, const QColor &boardColour);

    // Whole years from one date to the other; a 29 February comes round on
    // 1 March in other years.
    static int ageOn(const QDate &birth, const QDate &today);
    // The search address of the words, the excluded word (if any) left out.
    static QUrl searchUrl(const QString &words, const QString &excluded);

public slots:
    void BtnLanceSearchClick();
    void btnDonneAgeClick();
    void btnGommeClick();
    void MaskEditChange();
    void btnExecClick();
    void edtExecChange();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void focusDateStart();
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};
