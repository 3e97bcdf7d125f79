#pragma once

#include "platform/handlerbindings.h"
#include "ui_tascii.h"

#include <QDialog>

// A small modal table of 26 accented and special characters that are awkward
// to type. A click puts the character into the board at the caret (the
// dialog stays open), or onto the clipboard when its option is ticked.
class Tascii : public QDialog, public Ui::Tascii
{
    Q_OBJECT
public:
    explicit Tascii(QWidget *parent = nullptr);
    ~Tascii() override;

    bool clipboardMode() const { return m_clipboardMode; }
    // What a click on the button does; the character comes from the form.
    void insertCharacter(const QString &character);

public slots:
    // Every character button is bound here; its "character" property says what it inserts.
    void SpeedButtonClick();
    void CheckBox2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    bool m_clipboardMode = false;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The open special-character table, or nullptr.
extern Tascii *ascii;
