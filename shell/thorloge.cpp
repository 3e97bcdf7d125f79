#include "shell/thorloge.h"

#include "shell/tform1.h"

#include <QKeyEvent>
#include <QScreen>

THorloge::THorloge(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
}

void THorloge::showEvent(QShowEvent *event)
{
    if (const QScreen *s = screen())
        setGeometry(s->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
    QDialog::showEvent(event);
}

// The window sees every key before the clock does, so Escape closes it
// wherever the focus is.
void THorloge::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm1::GetHorloge()
{
    THorloge horloge(this);
    horloge.exec();
}
