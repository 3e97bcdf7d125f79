#include "shellkit/boardfontdialog.h"

#include "shellkit/texts.h"

#include <QColorDialog>

BoardFontDialog::BoardFontDialog(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    // A dialog's caption holds its title and the close button only: no
    // window manager adds minimise or maximise buttons to it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(Texts::FontDialogTitle);
    connect(cbFontName, &QFontComboBox::currentFontChanged, this, &BoardFontDialog::updateSample);
    connect(edtFontSize, &QSpinBox::valueChanged, this, &BoardFontDialog::updateSample);
    for (QCheckBox *box : {cbBold, cbItalic, cbUnderline, cbStrikeOut})
        connect(box, &QCheckBox::toggled, this, &BoardFontDialog::updateSample);
    updateSample();
}

QFont BoardFontDialog::selectedFont() const
{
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
    if (font.pointSize() > 0)
        edtFontSize->setValue(font.pointSize());
    cbBold->setChecked(font.bold());
    cbItalic->setChecked(font.italic());
    cbUnderline->setChecked(font.underline());
    cbStrikeOut->setChecked(font.strikeOut());
    updateSample();
}

void BoardFontDialog::setColor(const QColor &color)
{
    m_color = color;
    updateSample();
}

void BoardFontDialog::chooseColor()
{
    const QColor c = QColorDialog::getColor(m_color, this);
    if (c.isValid())
        setColor(c);
}

void BoardFontDialog::updateSample()
{
    lblSample->setFont(selectedFont());
    QPalette p = lblSample->palette();
    p.setColor(QPalette::WindowText, m_color);
    p.setColor(QPalette::Window, Qt::white);
    lblSample->setPalette(p);
}
