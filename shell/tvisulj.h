#pragma once

#include "markup/tagspellings.h"
#include "platform/handlerbindings.h"
#include "ui_tvisulj.h"

#include <QDialog>

class QLabel;
class QMenu;
class QPlainTextEdit;
class TForm1;

// The note strip's text seen whole, read-only, with commands that put a
// selection of it into the board, bare or between quotation tags of the
// current forum dialect. It lives from start-up to the end of the run.
class TVisuLJ : public QDialog, public Ui::TVisuLJ
{
    Q_OBJECT
public:
    explicit TVisuLJ(TForm1 *form);
    ~TVisuLJ() override;

    QMenu *PPMVisuLJ = nullptr;

    void FormCreate();
    // The strip whose text "Couper" cuts as well.
    void setStrip(QPlainTextEdit *strip) { m_strip = strip; }
    // The status bar's two panels.
    QString panelText(int panel) const;

public slots:
    void EditVisuLJSelectionChange();
    void PPMVisuLJPopup();
    void CouperLJClick();
    void CopierLJClick();
    void SelectionVersTGClick();
    void Selection_A_Ecrit_Vers_TGClick();
    void Selection_Citation_Vers_TGClick();
    void Selection_Citation_Italique_Vers_TGClick();
    void Selection_Citation_Italique_Partiel_Vers_TGClick();
    void ToutSelectionnerJLClick();
    void Sautde1Ligne();
    void Sautde2Lignes();
    void Fermer();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    QString selection() const;
    void quoteSelection(MarkupFeature feature);
    QList<QAction *> shortcutActions() const;

    TForm1 *m_form;
    QPlainTextEdit *m_strip = nullptr;
    QLabel *m_panels[2] = {};
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The note viewer, from start-up to the end of the run.
extern TVisuLJ *VisuLJ;
