// The small dialogs of the "?" menu and the commands that hand over to the
// desktop: web pages, the file manager, the screen saver.
#include "shell/tform1.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "platform/webaddresses.h"
#include "shellkit/taboutbox.h"
#include "shellkit/tlicenceg.h"
#include "shellkit/tremerciements.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

const QString TypeForumTitle = QStringLiteral("Pastelmoirine et choix du type de forums...");
const QString TypeForumText = QStringLiteral(
    "COMMENT CHOISIR VOTRE TYPE DE FORUMS ?\r\n\r\nVeuillez cliquer en barre de menus suivant ce chemin :\r\n"
    "Option > Compatibilité BBCode > Choisir votre type de forum...");
const QString TypeForumHint = QStringLiteral("Compatibilité BBCode sélectionnée sur Pastelmoirine vers les forums ");

// Gives the user time to let go of the mouse before the screen goes blank.
constexpr int ScreenSaverDelayMs = 1000;

} // namespace

void TForm1::A_Propos()
{
    TAboutBox box(this);
    box.exec();
}

void TForm1::LicenceClick()
{
    TLicenceG box(this);
    box.exec();
}

void TForm1::RemerciementsClick()
{
    TRemerciements box(this);
    box.exec();
}

void TForm1::WaitProcessMessages(int ms)
{
    // The events of the window go on while it waits, and the wait sleeps in
    // the event loop instead of spinning.
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(std::max<qint64>(1, deadline.remainingTime()), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void TForm1::GetScreanSaver()
{
    QPointer<TForm1> self(this);
    WaitProcessMessages(ScreenSaverDelayMs);
    // The window may have closed meanwhile: the run is ending then.
    if (!self || self->isClosing())
        return;
    Desktop::startProgram(QStringLiteral("xdg-screensaver"), {QStringLiteral("activate")});
}

void TForm1::mmExplorFichiersClick()
{
    Desktop::openUrl(QUrl::fromLocalFile(QDir::homePath()));
}

void TForm1::FAQ()
{
    Desktop::openUrl(QUrl(WebAddresses::Faq));
}

void TForm1::PastelmoirineSurLeWeb()
{
    Desktop::openUrl(QUrl(WebAddresses::Presentation));
}

void TForm1::TypeForumClick()
{
    Desktop::messageBox(this, TypeForumText, TypeForumTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
    SuperTableau->setFocus();
}

void TForm1::TypeForumMouseMove()
{
    TypeForum->setToolTip(TypeForumHint + TypeForum->text());
}

void TForm1::Options1Click()
{
    const bool text = !SuperTableau->document()->isEmpty();
    for (QAction *item : {mmMajuscules, mmMinuscules, mmReverse, mmCrypt, mmDecrypt})
        item->setEnabled(text);
}
