/*
 * Shows a fixed-size dialog of 26 character buttons. A click sends the button's "character"
 * property to the caret of the current tool host's board, or to the clipboard while the checkbox's
 * clipboard mode is on, with a blinking LED as its sign. The global ascii points to the last
 * dialog built and is cleared by that dialog's destructor.
 */
#include "markup/tascii.h"

#include "controls/richedit.h"
#include "markup/toolhost.h"
#include "platform/desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QTextCursor>

Tascii *ascii = nullptr;

Tascii::Tascii(QWidget *parent) : QDialog(parent)
{
    setupUi(this);
    bindHandlers();
    // A dialog's caption holds its title and the close button only: no
    // window manager adds minimise or maximise buttons to it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    ascii = this;
    setFixedSize(447, 154);
    ALed2->hide();
}

void Tascii::bindHandlers()
{
    // All buttons share one slot; the character a click inserts is read from the sender when the
    // slot fires.
    for (auto *control :
         {SpeedButton1,  SpeedButton2,  SpeedButton3,  SpeedButton4,  SpeedButton5,  SpeedButton6,  SpeedButton7,
          SpeedButton8,  SpeedButton9,  SpeedButton10, SpeedButton11, SpeedButton12, SpeedButton13, SpeedButton14,
          SpeedButton15, SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19, SpeedButton20, SpeedButton21,
          SpeedButton22, SpeedButton23, SpeedButton24, SpeedButton25, SpeedButton26})
        m_bindings << connect(control, &TSpeedBouton::clicked, this, &Tascii::SpeedButtonClick);
    m_bindings << connect(CheckBox2, &QCheckBox::clicked, this, &Tascii::CheckBox2Click);
}

Tascii::~Tascii()
{
    // The pointer is cleared only while it still points here, so a later dialog's pointer survives
    // this one's destruction.
    if (ascii == this)
        ascii = nullptr;
}

void Tascii::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore, so only the shows the
    // program asks for recentre the dialog, and any position the user chose is kept otherwise.
    if (event->spontaneous())
        return;
    if (const QScreen *screen = this->screen()) {
        QRect r = frameGeometry();
        // frameGeometry includes the caption, so the whole window is centred in the part of the
        // screen that panels leave free.
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void Tascii::CheckBox2Click()
{
    if (CheckBox2->isChecked()) {
        ALed2->show();
        ALed2->setFalseColor(QColor(255, 255, 0));
        ALed2->StartBlink();
        m_clipboardMode = true;
    } else {
        ALed2->hide();
        ALed2->StopBlink();
        m_clipboardMode = false;
    }
}

void Tascii::SpeedButtonClick()
{
    if (const QObject *button = sender())
        insertCharacter(button->property("character").toString());
}

void Tascii::insertCharacter(const QString &character)
{
    Desktop::beep(Desktop::Beep::Asterisk);
    ToolHost *host = ToolHost::current();
    // Without a host there is no board, and only the beep happens.
    if (!host)
        return;
    TRichEdit *board = host->board();
    // Also in clipboard mode, so that one undo per click holds in both modes.
    host->keepUndoSnapshot();
    if (m_clipboardMode) {
        QGuiApplication::clipboard()->setText(character);
        return;
    }
    QTextCursor cursor = board->textCursor();
    cursor.insertText(character);
    board->setTextCursor(cursor);
    // The focus goes back to the board, so typing can go on after the click.
    board->setFocus();
}
