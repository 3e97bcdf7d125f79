#pragma once

#include "platform/handlerbindings.h"
#include "shellkit/typographicassistant.h"
#include "ui_tortho.h"

#include <QDialog>

class ReplacementGrid;

// The spelling-assistant window: the built-in and the personal replacement
// lists in their grids, and the four options of the spelling and typographic
// assistants. It lives from start-up to the end of the run; the main window
// reads its lists and options at every change of the board.
class TOrtho : public QDialog, public Ui::TOrtho
{
    Q_OBJECT
public:
    explicit TOrtho(QWidget *parent = nullptr);
    ~TOrtho() override;

    ReplacementGrid *builtInList() const { return m_builtIn; }
    ReplacementGrid *personalList() const { return m_personal; }

    // The folder the lists live under (the application-data folder).
    static QString DicoFolder();
    static QString builtInPath();
    static QString personalPath();

    // Sizes the grids from their files, reads both lists and the options.
    void FormCreate();
    void LoadDicoIntegre();
    void LoadDicoPerso();
    // Writes the personal list; false (with a message) when the file could not be written.
    bool WriteDicoPerso();

    TypographicAssistant::Options typographicOptions() const;

public slots:
    void btnSaveDicoPersoClick();
    void btnAideOrtho2Click();
    void edtSecretChange();
    void cbOrthoClick();
    void cbGuillemetsClick();
    void cbPonctuClick();
    void cbBeepClick();
    void gb1DblClick();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void updateLed();
    void writeOptions();

    ReplacementGrid *m_builtIn = nullptr;
    ReplacementGrid *m_personal = nullptr;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The spelling-assistant window, from start-up to the end of the run.
extern TOrtho *Ortho;
