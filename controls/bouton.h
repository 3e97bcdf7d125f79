#pragma once

#include <QPushButton>
#include <QToolButton>

// The stock tool and push buttons, telling when the mouse comes over them and
// when it leaves (the toolbar shows help texts with these).
class TSpeedBouton : public QToolButton
{
    Q_OBJECT
public:
    using QToolButton::QToolButton;

signals:
    void mouseover();
    void mouseOut();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

class TBouton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

signals:
    void mouseover();
    void mouseOut();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};
