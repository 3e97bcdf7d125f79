#pragma once

#include "platform/handlerbindings.h"
#include "ui_ttipofday.h"

#include <QDialog>

class QTextEdit;

// A random tip about the program, among the lines of mmTipStrings. Created
// once, reused by every later showing; whether it shows at start-up is kept
// in the settings when it goes at the end of the run.
class TTipOfDay : public QDialog, public Ui::TTipOfDay
{
    Q_OBJECT
public:
    explicit TTipOfDay(QWidget *parent = nullptr);
    ~TTipOfDay() override;

    void FormCreate();
    // The tips, one a line of the hidden list.
    QStringList tips() const;
    // Shows tip `index` (from 0) and its number.
    void showTip(int index);
    int currentTip() const { return m_current; }
    // Justifies the whole text of the rich edit.
    static void Justifier(QTextEdit *edit);

public slots:
    void bntNextClick();
    void btnCloseClick();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void FormDestroy();

    QStringList m_tips;
    int m_current = -1;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};
