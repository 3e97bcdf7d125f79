/*
 * The link launcher. TLanceurLiens is a modal dialog that edits three addresses and the names
 * shown beside the main window's launch buttons. It fills its fields when built, from the window's
 * name labels and the LinksLauncher section of the settings file, and done() writes them back
 * once, however the dialog closes. Each launch button reads its stored address again at every
 * click, so a change counts as soon as the dialog closes, and only http or https addresses with a
 * host reach the desktop. The hints on both windows are rebuilt from the current text on mouse
 * move or enter.
 */
#include "shell/tlanceurliens.h"

#include "platform/desktop.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shellkit/settingskeys.h"

#include <QEvent>

namespace K = SettingsKeys;

namespace {
const QString LauncherTitle = QStringLiteral("Pastelmoirine et son Lanceur de Liens...");
// %1 is the link number, used twice in the text; shown when the settings file holds no address for
// it.
const QString Absent = QStringLiteral(
    "  LIEN N°%1 ABSENT\r\n\r\n  Le paramètre de ce lien à lancer est absent.\r\n\r\n  Veuillez saisir le "
    "lien numéro %1, suivant ce chemin :\r\n  \"Options > Paramètres du lanceur de liens\".");
const QString NotValid = QStringLiteral(
    "  LIEN N°%1 NON VALIDE\r\n\r\n  Le paramètre de ce lien à lancer n'est pas valide.\r\n\r\n  Veuillez le ressaisir "
    "correctement suivant ce chemin :\r\n  \"Options > Paramètres du lanceur de liens\".");
const QString NamedHint = QStringLiteral("Lanceur lien %1 : %2");
// Used when the button's name label is empty.
const QString UnnamedHint = QStringLiteral("Lanceur lien %1       (site d'hébergement d'images par exemple)");
const QString EraserHint = QStringLiteral("Effacer cette ligne de saisie : ");
const QString EmptyLine = QStringLiteral("Ligne vide...");
const QString NotStored = QStringLiteral("Les liens n'ont pas pu être enregistrés dans « %1 ».");
// Addresses of our own for a first start; the user sets the real ones.
const QString DefaultLinks[3] = {QStringLiteral("http://hotel.example.com/"),
                                 QStringLiteral("http://servimg.example.net/"),
                                 QStringLiteral("http://tinipic.example.org/")};

// n runs from 1 to 3 with no check: n = 2 gives keys[1], K::Link2.
const QString &linkKey(int n)
{
    static const QString keys[3] = {K::Link1, K::Link2, K::Link3};
    return keys[n - 1];
}

// The launch buttons show their hint as the mouse moves over them.
class LaunchHints : public QObject
{
public:
    LaunchHints(TForm1 &form, QObject *parent) : QObject(parent), m_form(form) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Enter sets the hint before the first move. Returning false lets the button still get the
        // event.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
            // The name comes from the label at this moment, so a rename made in the dialog shows
            // on the next hover.
            for (int n = 1; n <= 3; ++n)
                if (watched == m_form.launchButton(n))
                    m_form.launchButton(n)->setToolTip(TForm1::launchHint(n, m_form.launchLabel(n)->text()));
        }
        return false;
    }

private:
    TForm1 &m_form;
};
} // namespace

TLanceurLiens::TLanceurLiens(TForm1 &form) : QDialog(&form), m_form(form)
{
    setupUi(this);
    bindHandlers();
    // Mouse tracking makes MouseMove arrive without a pressed button, so an eraser's hint follows
    // its field while the pointer rests on it.
    for (QToolButton *eraser :
         {btnGommeLien1, btnGommeLien2, btnGommeLien3, btnGommeNameLien1, btnGommeNameLien2, btnGommeNameLien3}) {
        eraser->setMouseTracking(true);
        eraser->installEventFilter(this);
    }
    // Runs after setupUi, so the fields exist when they are filled.
    FormCreate();
}

void TLanceurLiens::bindHandlers()
{
    m_bindings << connect(btnGommeLien1, &QToolButton::clicked, this, &TLanceurLiens::btnGommeLien1Click);
    m_bindings << connect(btnGommeNameLien1, &QToolButton::clicked, this, &TLanceurLiens::btnGommeNameLien1Click);
    m_bindings << connect(btnGommeLien2, &QToolButton::clicked, this, &TLanceurLiens::btnGommeLien2Click);
    m_bindings << connect(btnGommeNameLien2, &QToolButton::clicked, this, &TLanceurLiens::btnGommeNameLien2Click);
    m_bindings << connect(btnGommeLien3, &QToolButton::clicked, this, &TLanceurLiens::btnGommeLien3Click);
    m_bindings << connect(btnGommeNameLien3, &QToolButton::clicked, this, &TLanceurLiens::btnGommeNameLien3Click);
    m_bindings << connect(btnClose, &QPushButton::clicked, this, &TLanceurLiens::btnCloseClick);
}

QString TLanceurLiens::defaultLink(int n)
{
    return DefaultLinks[n - 1];
}

void TLanceurLiens::FormCreate()
{
    edtNameLien1->setText(m_form.launchLabel(1)->text());
    edtNameLien2->setText(m_form.launchLabel(2)->text());
    edtNameLien3->setText(m_form.launchLabel(3)->text());
    // The address falls back to defaultLink(n) when the file gives none. The names come from the
    // main window's labels, not from the file.
    const IniFile ini(TForm1::settingsFileName());
    QLineEdit *links[3] = {edtLien1, edtLien2, edtLien3};
    for (int n = 1; n <= 3; ++n)
        links[n - 1]->setText(ini.readString(K::LinksLauncher, linkKey(n), defaultLink(n)));
}

void TLanceurLiens::FormClose()
{
    // The labels change before the write, so they keep the new names even when the write fails.
    m_form.launchLabel(1)->setText(edtNameLien1->text());
    m_form.launchLabel(2)->setText(edtNameLien2->text());
    m_form.launchLabel(3)->setText(edtNameLien3->text());
    IniFile ini(TForm1::settingsFileName());
    const QLineEdit *links[3] = {edtLien1, edtLien2, edtLien3};
    // All three addresses go into a single write. On failure, an error box names the file.
    IniChanges c;
    for (int n = 1; n <= 3; ++n)
        c.setString(K::LinksLauncher, linkKey(n), links[n - 1]->text());
    if (!ini.write(c))
        Desktop::messageBox(this, NotStored.arg(ini.fileName()), LauncherTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Error);
}

// OK, Escape and the close box all end here.
void TLanceurLiens::done(int result)
{
    // m_closed makes sure FormClose runs only once, even if done is reached a second time.
    if (!m_closed) {
        m_closed = true;
        FormClose();
    }
    QDialog::done(result);
}

QLineEdit *TLanceurLiens::editOf(QToolButton *eraser) const
{
    if (eraser == btnGommeLien1)
        return edtLien1;
    if (eraser == btnGommeLien2)
        return edtLien2;
    if (eraser == btnGommeLien3)
        return edtLien3;
    if (eraser == btnGommeNameLien1)
        return edtNameLien1;
    if (eraser == btnGommeNameLien2)
        return edtNameLien2;
    if (eraser == btnGommeNameLien3)
        return edtNameLien3;
    // Any other tool button gives nullptr, so eventFilter leaves its hint alone.
    return nullptr;
}

void TLanceurLiens::erase(QLineEdit *edit)
{
    edit->clear();
    edit->setFocus(Qt::OtherFocusReason);
}

bool TLanceurLiens::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        auto *eraser = qobject_cast<QToolButton *>(watched);
        if (const QLineEdit *edit = eraser ? editOf(eraser) : nullptr)
            eraser->setToolTip(edit->text().isEmpty() ? EmptyLine : EraserHint + edit->text());
    }
    // The event goes on to the base class and is never swallowed here.
    return QDialog::eventFilter(watched, event);
}

// --- The main window's side ------------------------------------------------

QString TForm1::launchHint(int n, const QString &name)
{
    // For example, n = 2 with the name "Images" gives "Lanceur lien 2 : Images".
    return name.isEmpty() ? UnnamedHint.arg(n) : NamedHint.arg(n).arg(name);
}

TWkTransparentButton *TForm1::launchButton(int n) const
{
    TWkTransparentButton *buttons[3] = {btnLanceURL1, btnLanceURL2, btnLanceURL3};
    return buttons[n - 1];
}

QLabel *TForm1::launchLabel(int n) const
{
    QLabel *labels[3] = {lblNameLien1, lblNameLien2, lblNameLien3};
    return labels[n - 1];
}

void TForm1::setUpLinkLauncher()
{
    // One filter, owned by the window, serves all three buttons. The tooltip is also set now,
    // before any hover.
    auto *hints = new LaunchHints(*this, this);
    for (int n = 1; n <= 3; ++n) {
        launchButton(n)->installEventFilter(hints);
        launchButton(n)->setToolTip(launchHint(n, launchLabel(n)->text()));
    }
}

void TForm1::mmLanceurLiensClick()
{
    // exec is modal, so the item is enabled again only after the dialog has closed and stored its
    // values.
    mmLanceurLiens->setEnabled(false);
    TLanceurLiens dialog(*this);
    dialog.exec();
    mmLanceurLiens->setEnabled(true);
}

void TForm1::launchLink(int n)
{
    // The address is read again at each click, and an empty default sends the user to the Absent
    // message.
    const QString link = IniFile(settingsFileName()).readString(K::LinksLauncher, linkKey(n), QString());
    if (link.isEmpty()) {
        Desktop::messageBox(this, Absent.arg(n), LauncherTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
        return;
    }
    // Web addresses only: what the settings file holds must not open a
    // local file or start a program.
    const QUrl url(link, QUrl::StrictMode);
    const bool web = link.startsWith(QLatin1String("http://")) || link.startsWith(QLatin1String("https://"));
    if (link.size() < 12 || !web || !url.isValid() || url.host().isEmpty()) {
        Desktop::messageBox(this, NotValid.arg(n), LauncherTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
        return;
    }
    Desktop::openUrl(url);
}

void TForm1::btnLanceURL1Click()
{
    launchLink(1);
}

void TForm1::btnLanceURL2Click()
{
    launchLink(2);
}

void TForm1::btnLanceURL3Click()
{
    launchLink(3);
}
