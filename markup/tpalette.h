#pragma once

#include "platform/handlerbindings.h"
#include "ui_tpalette.h"

#include <QColor>
#include <QDialog>

// The HTML colour palette of the markup toolbar: 48 swatches; one click
// chooses the colour, shows it on the toolbar, inserts its tag pair into the
// board and closes the palette with result 1. Closed otherwise, it inserts
// nothing.
class TPalette : public QDialog, public Ui::TPalette
{
    Q_OBJECT
public:
    explicit TPalette(QWidget *parent = nullptr);
    ~TPalette() override;

    // The colour of the last swatch clicked; invalid before any.
    QColor chosenColor() const { return m_color; }

public slots:
    void voxPanelButtonClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void FormCreate();
    void FormShow();

    QColor m_color;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The last palette opened.
extern TPalette *Palette;

// A colour value ($BBGGRR, red in the low byte, anything above the third byte
// dropped) as "#RRGGBB" with upper-case digits.
QString ColorToHtmlHex(int colorValue);
