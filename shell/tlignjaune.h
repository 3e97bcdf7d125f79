#pragma once

#include "platform/handlerbindings.h"
#include "ui_tlignjaune.h"

#include <QWidget>

class QMenu;
class TForm1;
class TVisuLJ;

// The note strip, "Ligne Jaune": a one-line yellow memo along the bottom of
// the screen, above the other windows, where the user keeps notes beside the
// board of an open .TXT document. It lives from start-up to the end of the
// run; hiding it keeps its text, which the document commands offer to store
// after the document.
class TLignJaune : public QWidget, public Ui::TLignJaune
{
    Q_OBJECT
public:
    TLignJaune(TForm1 *form, TVisuLJ *viewer);
    ~TLignJaune() override;

    QMenu *PPMLJ = nullptr;

    void FormCreate();
    // The lines of the strip as its counter gives them: a final line break is no line more.
    int lineCount() const;
    // Along the bottom of the main window's screen, over its whole width.
    void placeOnScreen();

public slots:
    void EditLJChange();
    void LJversSTClick();
    void LJversSTCleanClick();
    void MasquerPstm();
    void RelancePstm();
    void LJPPMContenuLJClick();
    void Quitter1Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    // The standard edit items, enabled as the memo allows them.
    void PPMLJPopup();
    // The main window went to another screen: the strip goes with it.
    void followMainWindow();

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void sendToBoard();

    TForm1 *m_form;
    TVisuLJ *m_viewer;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The note strip, from start-up to the end of the run.
extern TLignJaune *LignJaune;
