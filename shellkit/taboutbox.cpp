/*
 * Fills the about box from the running version, the machine's memory status and the site and mail
 * addresses, then fixes its size to fit the filled form.
 */
#include "shellkit/taboutbox.h"

#include "platform/systemmemory.h"
#include "platform/webaddresses.h"
#include "shellkit/versionfile.h"

#include <QLocale>

TAboutBox::TAboutBox(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setupUi(this);
    Version->setText(QStringLiteral("v ") + VersionFile::runningVersion());
    const SystemMemory::Status memory = SystemMemory::current();
    PhysMem->setText(physMemText(memory.totalBytes));
    FreeRes->setText(QStringLiteral("%1 %").arg(memory.loadPercent));
    lblSite->setCaption(WebAddresses::Site);
    lblSite->setURL(WebAddresses::Site);
    lblMail->setCaption(WebAddresses::Mail);
    lblMail->setURL(QStringLiteral("mailto:") + WebAddresses::Mail);
    // Fixed only after the texts are set, so that the size fits them.
    setFixedSize(sizeHint());
}

QString TAboutBox::physMemText(qint64 bytes)
{
    // Integer division rounds down: 1536 bytes shows as "1 Ko"; larger figures are grouped by
    // thousands in the way of the current locale.
    return QLocale().toString(bytes / 1024) + QStringLiteral(" Ko");
}
