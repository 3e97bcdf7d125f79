/*
 * Shows the news of a newer version taken from a version file's content: a version label, seven
 * news lines, then fixed closing lines and the service's address. The update button does nothing
 * while the board holds unsaved text; otherwise it opens the download page in the browser and
 * closes the dialog. Cancel and Escape only close it.
 */
#include "shell/tupdateversion.h"

#include "controls/richedit.h"
#include "platform/desktop.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"

#include <QKeyEvent>

namespace {

const QString CaptionPrefix = QStringLiteral("Service de mises à jour de ");
const QString Installation = QStringLiteral("La procédure d'installation est automatisée.");
const QString Wishes = QStringLiteral("L'auteur vous souhaite un agréable usage de Pastelmoirine,");
const QString Signature = QStringLiteral("L'équipe de Pastelmoirine");
const QString UnsavedTitle = QStringLiteral("Texte non enregistré...");
const QString UnsavedText =
    QStringLiteral(" DÉSOLÉ MAIS...\r\n\r\nUn texte non enregistré empêche toute mise à jour.\r\n\r\n"
                   "Cette mise à jour automatique sera à nouveau possible,\r\nseulement lorsque ce texte sera "
                   "enregistré.");

} // namespace

TUpdateVersion::TUpdateVersion(TForm1 *form, const VersionFile::Content &content, const QUrl &site,
                               const QUrl &download)
    : QDialog(form, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_form(form), m_content(content), m_site(site), m_download(download)
{
    setupUi(this);
    bindHandlers();
    // The caption names the update service by the host of its address.
    setWindowTitle(CaptionPrefix + site.host());
    setFixedSize(571, 317);
    FormCreate();
}

void TUpdateVersion::bindHandlers()
{
    m_bindings << connect(btnUpdate, &QPushButton::clicked, this, &TUpdateVersion::btnUpdateClick);
    m_bindings << connect(btnCancelDownload, &QPushButton::clicked, this, &TUpdateVersion::btnCancelDownloadClick);
}

void TUpdateVersion::FormCreate()
{
    QPalette p = memoUpdate->palette();
    p.setColor(QPalette::Base, QColor(225, 234, 205));
    memoUpdate->setPalette(p);
    GetUpdate();
}

void TUpdateVersion::GetUpdate()
{
    lblVersion->setText(m_content.info.value(0));
    QString news;
    for (int i = 1; i < 8; ++i)
        news += m_content.info.value(i) + QLatin1Char('\n');
    news += QLatin1Char('\n') + Installation + QStringLiteral("\n\n") + Wishes + QLatin1Char('\n') + Signature +
            QLatin1Char('\n') + m_site.toString();
    memoUpdate->setPlainText(news);
}

void TUpdateVersion::FormActivate()
{
    // Each time the window becomes active, the focus goes to this panel rather than to a button.
    pnlFocus->setFocus(Qt::ActiveWindowFocusReason);
}

void TUpdateVersion::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TUpdateVersion::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TUpdateVersion::btnUpdateClick()
{
    // Any pending tip of the update check is cancelled first, whether or not the update goes
    // ahead.
    m_form->updateCheck().cancelPendingTip();
    // An unsaved board blocks the update; the dialog stays open, so the user can save and try
    // again.
    if (m_form->board()->isModified()) {
        Desktop::messageBox(this, UnsavedText, UnsavedTitle, Desktop::Buttons::Ok, Desktop::Icon::Warning);
        return;
    }
    // The browser downloads the new version where the user decides; the
    // program never fetches or starts an installer itself.
    Desktop::openUrl(m_download);
    close();
}

void TUpdateVersion::btnCancelDownloadClick()
{
    close();
}
