#pragma once

#include "controls/bouton.h"

// The long step-3 button of the hyperlink builder: its caption is a whole
// sentence, shown wrapped over several lines inside the button.
class THyperlienButton : public TSpeedBouton
{
    Q_OBJECT
public:
    explicit THyperlienButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
