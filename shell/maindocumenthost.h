#pragma once

#include "shellkit/documenthost.h"

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class TForm1;
class TWkLED;

// The main window as the document flow sees it: its board, the labels under
// it, its status bar, and the commands and indicators the flow sets.
class MainDocumentHost final : public DocumentHost
{
public:
    // The window's components the flow shows the document with, each named
    // after its component in the form.
    struct Controls
    {
        QLabel *LabelChemin = nullptr;
        QLabel *LblPoids = nullptr;
        QPushButton *MagicBouton = nullptr;
        QToolButton *btnEnregistrer = nullptr;
        QAction *mmEnregistrer = nullptr;
        QAction *mmRetablir = nullptr;
        QAction *ppmRetablir = nullptr;
        QToolButton *btnUndo = nullptr;
        QToolButton *btnRedo = nullptr;
        QMenu *miRecent = nullptr;
        QAction *mmOuvrirAvec = nullptr;
        QToolButton *btnLJ = nullptr;
        QAction *mmLancerLigneJaune = nullptr;
        QToolButton *btnNoLJ = nullptr;
        QAction *mmMasquerLigneJaune = nullptr;
        QToolButton *btnNoTG = nullptr;
        QAction *mmMasquerTG = nullptr;
        TWkLED *WkLED1 = nullptr;
        QLabel *LabelCptLJ = nullptr;
    };

    MainDocumentHost(TForm1 &window, const Controls &controls) : m_window(window), m_controls(controls) {}

    QWidget *window() const override;
    TRichXP *board() const override;
    QString shownPath() const override;
    void showPath(const QString &path) override;
    void showSize(const QString &text) override;
    void setStatusText(int panel, const QString &text) override;
    bool unsavedShown() const override;
    void showUnsaved(bool shown) override;
    void enableCommand(Command command, bool enabled) override;
    void showStripCommands(bool stripShown) override;
    void showHideWindowCommands(bool shown) override;
    void showStripLines(int lines) override;
    void stopStripLed() override;
    void clearStripLineCount() override;
    QMenu *recentMenu() const override { return m_controls.miRecent; }
    void boardChanged() override;
    void caretMoved() override;
    void wrapWords() override;
    void resetUndo() override;
    void dismissMascot() override;

private:
    TForm1 &m_window;
    const Controls m_controls;
};
