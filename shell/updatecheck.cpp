// The update check, its notices and dialog, and the tip of the day at start-up.
#include "shell/updatecheck.h"

#include "shell/tform1.h"

#include "platform/desktop.h"
#include "platform/http.h"
#include "platform/profile.h"
#include "platform/windowplace.h"
#include "shell/tupdateversion.h"
#include "shellkit/settingskeys.h"
#include "shellkit/ttipofday.h"
#include "shellkit/versionfile.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

namespace K = SettingsKeys;

// A notice lasts its number of 20 ms turns, as the program always timed them.
constexpr int NoticeTurn = 20;
const QString NoConnectCaption = QStringLiteral("Service de mise à jour de pastelmoirine");
const QString NoConnectText = QStringLiteral("Cette machine n'est pas connectée à Internet");
// 501 turns of 20 ms make 10 020 ms; MsgFugFailed uses the same duration.
constexpr int NoConnectTurns = 501;
const QString VersionOKCaption = QStringLiteral("Service de mise à jour de Pastelmoirine");
// 101 turns of 20 ms make 2 020 ms.
constexpr int VersionOKTurns = 101;
// MsgFugFailed shares this look with the no-connection notice.
const Desktop::NoticeLook NoConnectLook{QSize(350, 127), 60, QColor(), Desktop::Icon::Information};
const Desktop::NoticeLook VersionOKLook{QSize(370, 127), 60, QColor(Qt::darkBlue), Desktop::Icon::Information};
const QString FailedText = QStringLiteral("Le service de mise à jour n'a pas donné de réponse valable :\r\n"
                                          "la version de Pastelmoirine n'a pas pu être vérifiée.");
// Shown by checkNow when updateServiceUrl finds no usable address.
const QString NoServiceText =
    QStringLiteral("Aucun service de mise à jour n'est configuré.\r\n\r\n"
                   "Son adresse (http ou https) se donne à la clé UpdateURL de la section [CONFIG] "
                   "du fichier de réglages Pastelmoirine.ini.");
// Paths joined to the configured base address by serviceUrl.
const QString VersionPath = QStringLiteral("/version/v_pastmo.txt");
const QString DownloadPath = QStringLiteral("/download.php");
const QString DownloadQuery = QStringLiteral("fichier=pastelmoirine.exe");

// The base address joined with a path of the service.
QUrl serviceUrl(QUrl base, const QString &path, const QString &query = QString())
{
    QString p = base.path();
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    base.setPath(p + path);
    base.setQuery(query);
    base.setFragment(QString());
    return base;
}

} // namespace

QUrl UpdateCheck::updateServiceUrl()
{
    // The setting is trimmed and parsed strictly; an empty, invalid, host-less or non-http(s)
    // value yields an empty QUrl, which every caller tests with isEmpty.
    const QString text = IniFile(K::filePath()).readString(K::Config, K::UpdateURL, QString()).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (text.isEmpty() || !url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

UpdateCheck::UpdateCheck(TForm1 &form) : QObject(&form), m_form(form)
{
}

void UpdateCheck::startUp()
{
    // startUp runs on every paint, so m_checkedAtStart keeps the start-up check to one per run.
    if (!m_checkedAtStart && m_form.checksForUpdatesAtStart()) {
        m_checkedAtStart = true;
        // Without an update service there is nothing to check at start-up.
        if (!updateServiceUrl().isEmpty())
            TestConnect();
    }
    // The start-up tip comes after the check and its dialog, never under
    // them; it leaves the keyboard where the user is typing.
    if (!m_running && !m_dialogOpened && m_tipPending) {
        m_tipPending = false;
        showTipOfDay(false);
    }
}

void UpdateCheck::checkNow()
{
    if (updateServiceUrl().isEmpty()) {
        Desktop::messageBox(&m_form, NoServiceText, VersionOKCaption, Desktop::Buttons::Ok, Desktop::Icon::Information);
        return;
    }
    TestConnect();
}

void UpdateCheck::TestConnect()
{
    const QUrl base = updateServiceUrl();
    // m_running prevents two checks at once, and it pairs the override cursor pushed here with the
    // restore in endUpdateCheck.
    if (base.isEmpty() || m_running)
        return;
    m_running = true;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // Two requests in turn: the index page proves the service can be reached, then the version
    // file is fetched.
    DetectionConnexion(base, [this](bool connected) {
        if (!connected) {
            endUpdateCheck();
            MsgFugNoConnect();
            return;
        }
        TestUpdate();
    });
}

void UpdateCheck::DetectionConnexion(const QUrl &base, std::function<void(bool)> done)
{
    // The service's own index page: whatever it answers, the machine reaches it.
    Http::Options options;
    options.userAgent = "InetURL:/1.0";
    Http::get(serviceUrl(base, QStringLiteral("/")), options, this,
              [done](const Http::Reply &reply) { done(reply.answered); });
}

void UpdateCheck::TestUpdate()
{
    const QUrl base = updateServiceUrl();
    Http::Options options;
    // The executable's file name is sent as the user agent.
    options.userAgent = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    Http::get(serviceUrl(base, VersionPath), options, this, [this, base](const Http::Reply &reply) {
        // The body is parsed only when the reply is complete; otherwise content is empty and the
        // failure notice follows.
        const auto content = reply.complete ? VersionFile::parse(reply.body) : std::nullopt;
        // The zero-timer startUp scheduled here runs after this handler returns. By then
        // GetFormUpdate has set m_dialogOpened, so the start-up tip does not show over the dialog.
        endUpdateCheck();
        if (!content) {
            MsgFugFailed();
            return;
        }
        // A version that is equal to or lower than the running one counts as up to date.
        if (content->dispo <= VersionFile::runningNumber()) {
            MsgFugVersionOK();
            return;
        }
        GetFormUpdate(*content, base);
    });
}

void UpdateCheck::endUpdateCheck()
{
    // The cursor is restored only when a check pushed it, keeping the override stack balanced.
    if (m_running) {
        m_running = false;
        QApplication::restoreOverrideCursor();
    }
    // A start-up tip waiting for the check comes now, unless a dialog opened.
    QTimer::singleShot(0, this, &UpdateCheck::startUp);
}

void UpdateCheck::GetFormUpdate(const VersionFile::Content &content, const QUrl &base)
{
    m_dialogOpened = true;
    m_dialogByCheck = true;
    // The dialog gets the base address and the download address,
    // "/download.php?fichier=pastelmoirine.exe" under the base.
    auto *dialog = new TUpdateVersion(&m_form, content, base, serviceUrl(base, DownloadPath, DownloadQuery));
    // Deleted when closed; m_updateDialog is a QPointer, so it then reads null.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The pending start-up tip shows once, after a dialog that a check opened.
    connect(dialog, &QDialog::finished, this, [this] {
        if (m_tipPending && m_dialogByCheck) {
            m_tipPending = false;
            showTipOfDay(false);
        }
    });
    m_updateDialog = dialog;
    // The answer can come before the window manager has placed the main
    // window: the dialog is centred on it once its place is known.
    WindowPlace::whenPlaced(&m_form, dialog, [dialog] { dialog->show(); });
}

void UpdateCheck::MsgFugNoConnect()
{
    Desktop::notice(&m_form, NoConnectCaption, NoConnectText, NoConnectTurns * NoticeTurn, NoConnectLook);
}

void UpdateCheck::MsgFugVersionOK()
{
    QString version = m_form.windowTitle();
    // Every occurrence of " Pastelmoirine v" is removed from the window title, and what remains is
    // quoted as the version.
    version.remove(QStringLiteral(" Pastelmoirine v"));
    Desktop::notice(&m_form, VersionOKCaption,
                    QStringLiteral("Cette version ") + version + QStringLiteral(" de Pastelmoirine est à jour"),
                    VersionOKTurns * NoticeTurn, VersionOKLook);
}

void UpdateCheck::MsgFugFailed()
{
    // Reuses the no-connection duration and look, under the up-to-date caption.
    Desktop::notice(&m_form, VersionOKCaption, FailedText, NoConnectTurns * NoticeTurn, NoConnectLook);
}

void UpdateCheck::TipOfDayExecute()
{
    showTipOfDay(true);
}

TTipOfDay *UpdateCheck::tipOfDay() const
{
    return m_tipOfDay;
}

TUpdateVersion *UpdateCheck::updateDialog() const
{
    return m_updateDialog;
}

void UpdateCheck::showTipOfDay(bool activate)
{
    // Created at the first showing, with the form as parent, and reused afterwards.
    if (!m_tipOfDay)
        m_tipOfDay = new TTipOfDay(&m_form);
    m_tipOfDay->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    // The window that was active before the tip showed, so activation can be given back to it.
    QWidget *active = QApplication::activeWindow();
    m_tipOfDay->show();
    m_tipOfDay->raise();
    if (activate) {
        m_tipOfDay->activateWindow();
        return;
    }
    // Shown without the keyboard, the tip would stay under the main window.
    WindowPlace::raiseOnceFramed(m_tipOfDay);
    if (active && active != m_tipOfDay)
        active->activateWindow();
}

void TForm1::FormPaint()
{
    // Paint events repeat; startUp's flags keep its work to one time.
    m_updateCheck->startUp();
}

void TForm1::VerifMisesAJourClick()
{
    m_updateCheck->checkNow();
}

void TForm1::ppmAstuceDuJourClick()
{
    m_updateCheck->TipOfDayExecute();
}
