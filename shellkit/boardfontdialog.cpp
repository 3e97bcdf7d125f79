/*
 * Shows a font and colour chooser for the board, with a sample label that follows every change of
 * the controls. The font is built from the controls on demand rather than stored, while the colour
 * is held in m_color. The StoredBoardFont functions read family, size and colour from the [Police]
 * section of the settings and write family, style, size and colour back.
 */
#include "shellkit/boardfontdialog.h"

#include "platform/colorvalue.h"
#include "platform/profile.h"
#include "shellkit/settingskeys.h"
#include "shellkit/texts.h"

#include <QColorDialog>

BoardFontDialog::BoardFontDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    bindHandlers();
    // A dialog's caption holds its title and the close button only: no
    // window manager adds minimise or maximise buttons to it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(Texts::FontDialogTitle);
    // The sample shows the controls' initial state before any change.
    updateSample();
}

void BoardFontDialog::bindHandlers()
{
    m_bindings << connect(cbFontName, &QFontComboBox::currentFontChanged, this, &BoardFontDialog::updateSample);
    m_bindings << connect(edtFontSize, &QSpinBox::valueChanged, this, &BoardFontDialog::updateSample);
    for (QCheckBox *box : {cbBold, cbItalic, cbUnderline, cbStrikeOut})
        m_bindings << connect(box, &QCheckBox::toggled, this, &BoardFontDialog::updateSample);
    m_bindings << connect(btnFontColor, &QPushButton::clicked, this, &BoardFontDialog::chooseColor);
}

QFont BoardFontDialog::selectedFont() const
{
    // Built fresh from the controls at each call; only family, point size and the four style flags
    // come from the dialog.
    QFont f = cbFontName->currentFont();
    f.setPointSize(edtFontSize->value());
    f.setBold(cbBold->isChecked());
    f.setItalic(cbItalic->isChecked());
    f.setUnderline(cbUnderline->isChecked());
    f.setStrikeOut(cbStrikeOut->isChecked());
    return f;
}

void BoardFontDialog::setSelectedFont(const QFont &font)
{
    cbFontName->setCurrentFont(font);
    // pointSize() is -1 for a font sized in pixels, so the spin box then keeps its current value.
    if (font.pointSize() > 0)
        edtFontSize->setValue(font.pointSize());
    cbBold->setChecked(font.bold());
    cbItalic->setChecked(font.italic());
    cbUnderline->setChecked(font.underline());
    cbStrikeOut->setChecked(font.strikeOut());
    // Called again so the sample is updated even when no control emitted a change signal.
    updateSample();
}

void BoardFontDialog::setColor(const QColor &color)
{
    m_color = color;
    updateSample();
}

void BoardFontDialog::chooseColor()
{
    // getColor returns an invalid colour on cancel, so cancelling keeps the current colour.
    const QColor c = QColorDialog::getColor(m_color, this);
    if (c.isValid())
        setColor(c);
}

void BoardFontDialog::updateSample()
{
    lblSample->setFont(selectedFont());
    QPalette p = lblSample->palette();
    // The text takes the chosen colour on a white background.
    p.setColor(QPalette::WindowText, m_color);
    p.setColor(QPalette::Window, Qt::white);
    lblSample->setPalette(p);
}

namespace StoredBoardFont {

namespace K = SettingsKeys;

QFont font(const IniFile &ini, QFont base, const QFont &own)
{
    // An empty stored family falls back to own's family. Only the family and size are changed;
    // everything else in base is kept as given.
    const QString name = ini.readString(K::Police, K::Font, own.family());
    base.setFamily(name.isEmpty() ? own.family() : name);
    const int size = ini.readInteger(K::Police, K::Size, own.pointSize());
    // Sizes outside 1 to 400 fall back to own's point size.
    base.setPointSize(size >= 1 && size <= 400 ? size : own.pointSize());
    return base;
}

QColor color(const IniFile &ini, const QColor &fallback)
{
    // The colour is stored as an integer, and the fallback is converted the same way to serve as
    // the default.
    return fromColorValue(ini.readInteger(K::Police, K::Color, toColorValue(fallback)));
}

void write(IniFile &ini, const QFont &font, const QColor &color)
{
    // Style bits are bold 1, italic 2, underline 4 and strike-out 8, so bold with underline stores
    // 5.
    const int style =
        (font.bold() ? 1 : 0) | (font.italic() ? 2 : 0) | (font.underline() ? 4 : 0) | (font.strikeOut() ? 8 : 0);
    // All four keys are gathered into one change set and written in a single ini.write.
    IniChanges c;
    c.setString(K::Police, K::Font, font.family());
    c.setInteger(K::Police, K::Style, style);
    c.setInteger(K::Police, K::Size, font.pointSize());
    c.setInteger(K::Police, K::Color, toColorValue(color));
    ini.write(c);
}

} // namespace StoredBoardFont
