/*
 * A modal extras dialog, coloured like the board, with three separate tools: a web search whose
 * query can leave one word out, the age in whole years from a date typed into a masked field, and
 * a field that shows the user folder or the installation folder for a typed keyword. Each button
 * works only on its own fields, and a search field that still holds its prompt counts as empty.
 * TForm1::PanelPastmo, which opens the dialog, is defined here as well.
 */
#include "shell/toeuf.h"

#include "platform/desktop.h"
#include "platform/folders.h"
#include "shell/tform1.h"

#include <algorithm>

namespace {
// Shown in the search fields as their starting text; a field that still holds its prompt counts as
// empty.
const QString SearchPrompt = QStringLiteral("Mot(s) de recherche, avec simplement un espace, sans aucun signe");
const QString ExcludedPrompt = QStringLiteral("Mot à exclure");
const QString SearchRefused =
    QStringLiteral("Recherche impossible sans au moins deux lettres saisies dans le premier champ");
// A public search engine; only its "/search?q=" query is ours to build.
const QString SearchAddress = QStringLiteral("https://www.google.com/search?q=");
const QString DateFormat = QStringLiteral("dd/MM/yyyy");
const QString WrongDate = QStringLiteral("Saisie incorrecte !");
const QString Years = QStringLiteral(" ans");
const QString UserFolderTitle = QStringLiteral("Dossier et fichiers Utilisateur Personnel...");
const QString InstallFolderTitle = QStringLiteral("Dossier d'installation de Pastelmoirine...");
const QString PathUser = QStringLiteral("PATHUSER");
const QString PathInstall = QStringLiteral("PATHINSTALL");
const QString ProgramTitle = QStringLiteral("Pastelmoirine");
const QString PartlyRight = QStringLiteral("Saisie partiellement correcte...");
const QString Wrong = QStringLiteral("Mauvaise saisie !");
} // namespace

TOeuf::TOeuf(QWidget *parent, const QColor &boardColour) : QDialog(parent)
{
    setupUi(this);
    bindHandlers();
    QPalette own = palette();
    own.setColor(QPalette::Window, boardColour);
    setPalette(own);
    setAutoFillBackground(true);
    // The clear button appears only once the date field holds a digit, through MaskEditChange.
    btnGomme->hide();
    // A prompt longer than its field is read from its start, not its end.
    EditCherche->setCursorPosition(0);
    EditOption->setCursorPosition(0);
}

void TOeuf::bindHandlers()
{
    m_bindings << connect(BtnLanceSearch, &QPushButton::clicked, this, &TOeuf::BtnLanceSearchClick);
    m_bindings << connect(btnDonneAge, &QPushButton::clicked, this, &TOeuf::btnDonneAgeClick);
    m_bindings << connect(btnGomme, &QToolButton::clicked, this, &TOeuf::btnGommeClick);
    m_bindings << connect(MaskEdit, &QLineEdit::textChanged, this, &TOeuf::MaskEditChange);
    m_bindings << connect(btnExec, &QPushButton::clicked, this, &TOeuf::btnExecClick);
    m_bindings << connect(edtExec, &QLineEdit::textChanged, this, &TOeuf::edtExecChange);
}

void TOeuf::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the dialog shows, typing starts at the first position of the date.
    focusDateStart();
}

void TOeuf::focusDateStart()
{
    MaskEdit->setFocus();
    MaskEdit->setCursorPosition(0);
}

int TOeuf::ageOn(const QDate &birth, const QDate &today)
{
    // The order of the two dates does not matter; the earlier one is taken as the birth.
    const QDate from = qMin(birth, today), to = qMax(birth, today);
    int years = to.year() - from.year();
    QDate anniversary(to.year(), from.month(), from.day());
    // A 29 February has no anniversary in a common year, so 1 March is used: born 29/02/2000, on
    // 28/02/2023 the years are 23, the anniversary 01/03/2023 is later, so the result is 22.
    if (!anniversary.isValid())
        anniversary = QDate(to.year(), 3, 1);
    if (to < anniversary)
        --years;
    return years;
}

QUrl TOeuf::searchUrl(const QString &words, const QString &excluded)
{
    const QString terms = excluded.isEmpty() ? words : words + QStringLiteral(" -") + excluded;
    // The terms are percent-encoded as one piece: "chat noir" excluding "chien" becomes "chat noir
    // -chien", sent as chat%20noir%20-chien after the fixed prefix.
    return QUrl::fromEncoded(SearchAddress.toLatin1() + QUrl::toPercentEncoding(terms), QUrl::StrictMode);
}

void TOeuf::BtnLanceSearchClick()
{
    const QString words = EditCherche->text();
    // Fewer than two characters, or the untouched prompt, is refused; the field is emptied and
    // focused so the user can type again at once.
    if (words.isEmpty() || words == SearchPrompt || words.size() < 2) {
        Desktop::beep(Desktop::Beep::Asterisk);
        Desktop::messageBox(this, SearchRefused, ProgramTitle);
        EditCherche->clear();
        EditCherche->setFocus();
        return;
    }
    const QString excluded = EditOption->text();
    // An exclusion field that still holds its prompt leaves no word out.
    Desktop::openUrl(searchUrl(words, excluded == ExcludedPrompt ? QString() : excluded));
}

void TOeuf::btnDonneAgeClick()
{
    // An '_' left in the shown text marks a date position not yet typed; the caret goes back to
    // the start and nothing is computed.
    if (MaskEdit->displayText().contains(u'_')) {
        Desktop::beep();
        focusDateStart();
        return;
    }
    // Read as day, month, year; an impossible date such as 31/02 gives an invalid date and the
    // error label.
    const QDate birth = QDate::fromString(MaskEdit->displayText(), DateFormat);
    if (!birth.isValid()) {
        lblErreur->setText(WrongDate);
        Desktop::beep();
        return;
    }
    lblAge->setText(QString::number(ageOn(birth, QDate::currentDate())) + Years);
}

void TOeuf::btnGommeClick()
{
    MaskEdit->clear();
    lblErreur->clear();
    lblAge->clear();
    focusDateStart();
    btnGomme->hide();
}

void TOeuf::MaskEditChange()
{
    lblErreur->clear();
    // The separators are always there: the field holds something once a
    // digit is typed.
    const QString text = MaskEdit->text();
    // A digit anywhere shows the clear button; with no digit it is hidden.
    btnGomme->setVisible(std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }));
}

void TOeuf::edtExecChange()
{
    // The run button is enabled only while the field holds text.
    btnExec->setEnabled(!edtExec->text().isEmpty());
}

void TOeuf::btnExecClick()
{
    // Keywords are compared in upper case, so any mix of cases is accepted.
    const QString typed = edtExec->text().toUpper();
    if (typed == PathUser) {
        Desktop::messageBox(this, Folders::userDataFolder() + u'/', UserFolderTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        return;
    }
    if (typed == PathInstall) {
        Desktop::messageBox(this, Folders::programFolder(), InstallFolderTitle, Desktop::Buttons::Ok,
                            Desktop::Icon::Information);
        return;
    }
    // A text that starts with one keyword and does not contain the other, such as "PATHUSERS", is
    // partly right; anything else, including a text that holds both, is wrong.
    const bool partly = (typed.startsWith(PathUser) && !typed.contains(PathInstall)) ||
                        (typed.startsWith(PathInstall) && !typed.contains(PathUser));
    Desktop::messageBox(this, partly ? PartlyRight : Wrong, ProgramTitle, Desktop::Buttons::Ok, Desktop::Icon::Error);
}

void TForm1::PanelPastmo()
{
    // The dialog lives on the stack for the length of its modal loop.
    TOeuf dialog(this, SuperTableau->color());
    dialog.exec();
}
