#pragma once

#include "platform/handlerbindings.h"
#include "ui_boardfontdialog.h"

#include <QColor>
#include <QDialog>

class IniFile;

// The board's font dialog: family, size, bold, italic, underline,
// strike-out and colour, with a sample.
class BoardFontDialog : public QDialog, public Ui::BoardFontDialog
{
    Q_OBJECT
public:
    explicit BoardFontDialog(QWidget *parent = nullptr);

    QFont selectedFont() const;
    void setSelectedFont(const QFont &font);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

public slots:
    void chooseColor();

private:
    // Binds the form's controls to this window's handlers, right after
    // setupUi; in code, so that a binding that no longer fits fails to build.
    void bindHandlers();
    void updateSample();

    QColor m_color = Qt::black;
    // Last, so that the bindings go first once the destructor has run.
    HandlerBindings m_bindings;
};

// The board's font as the settings file keeps it ([POLICE]).
namespace StoredBoardFont {

// base with the stored family and size; own's where either is missing or
// unusable (an empty family, a size outside 1 to 400).
QFont font(const IniFile &ini, QFont base, const QFont &own);
QColor color(const IniFile &ini, const QColor &fallback);
// Family, style bits (1 bold, 2 italic, 4 underline, 8 strike-out), size and colour.
void write(IniFile &ini, const QFont &font, const QColor &color);

} // namespace StoredBoardFont
