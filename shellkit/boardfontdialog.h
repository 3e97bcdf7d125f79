#pragma once

#include "ui_boardfontdialog.h"

#include <QColor>
#include <QDialog>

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
    void updateSample();

    QColor m_color = Qt::black;
};
