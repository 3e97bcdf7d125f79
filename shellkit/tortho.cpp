/*
 * Implements the spelling-assistant window, which shows the built-in and personal replacement
 * lists in two grids along with four assistant options. The constructor builds the form, binds the
 * handlers and publishes itself through the global Ortho pointer. It then calls FormCreate, which
 * sizes the grids from their files' line counts, loads both lists and reads the options from the
 * settings file. Saving writes only the personal list, asking first when that list's file was
 * found damaged or unread. Closing writes the options back through done. The LED turns lime only
 * when all four options are on.
 */
#include "shellkit/tortho.h"

#include "platform/colorvalue.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "shellkit/replacementgrid.h"
#include "shellkit/settingskeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>

// Set by the constructor and cleared by the destructor only while it still points at that window.
TOrtho *Ortho = nullptr;

namespace {

// The counts filled in below are each file's line count divided by two, since a list holds two
// lines per entry.
const QString BuiltInCount = QStringLiteral("La base orthographique intégrée comporte %1 mots, ou groupe de mots.");
const QString PersonalCount =
    QStringLiteral("Votre base orthographique personnelle comporte %1 mots, ou groupe de mots.");
const QString HelpTitle = QStringLiteral("Pastelmoirine et son petit correcteur orthographique...");
const QString HelpText =
    QStringLiteral("Votre assistant orthographique corrige, pendant la frappe, les mots de ses deux listes.\r\n\r\n"
                   "Pour ajouter un mot à votre liste personnelle :\r\n"
                   "  1. tapez la forme fautive dans une case vide de la colonne de gauche ;\r\n"
                   "  2. tapez la forme correcte dans la case de droite, sur la même ligne ;\r\n"
                   "  3. cliquez sur \"Valider\".\r\n\r\n"
                   "Pour retirer un mot de votre liste personnelle :\r\n"
                   "  1. effacez les deux cases de sa ligne ;\r\n"
                   "  2. cliquez sur \"Valider\".\r\n\r\n"
                   "Votre liste personnelle est conservée lors des mises à jour de Pastelmoirine ;\r\n"
                   "la liste intégrée s'enrichit à chaque mise à jour.");
const QString WriteFailedTitle = QStringLiteral("Pastelmoirine et son petit correcteur orthographique...");
const QString WriteFailed =
    QStringLiteral("Votre liste personnelle n'a pas pu être enregistrée dans :\r\n%1\r\n\r\n"
                   "Vos modifications sont toujours affichées : vérifiez le dossier, puis validez de nouveau.");

// %1 is the path, %2 the lines kept and %3 the file's lines, filled in that order by
// WriteDicoPerso.
const QString Damaged =
    QStringLiteral("Votre liste personnelle est endommagée :\r\n%1\r\n\r\n"
                   "Seules %2 de ses %3 lignes ont pu être lues ; les autres ne sont pas affichées.\r\n"
                   "Si vous validez, le fichier ne gardera que la liste affichée et ces lignes seront perdues.\r\n\r\n"
                   "Enregistrer quand même la liste affichée ?");
const QString DamagedUnreadable =
    QStringLiteral("Votre liste personnelle existe mais n'a pas pu être lue (fichier trop volumineux, illisible "
                   "ou qui n'est pas un fichier ordinaire) :\r\n%1\r\n\r\n"
                   "Si vous validez, le fichier sera remplacé par la liste affichée et son contenu sera perdu.\r\n\r\n"
                   "Enregistrer quand même la liste affichée ?");

// Red is 0x0000FF here, so the low byte of the values fromColorValue takes holds red; 0x800000
// below is therefore navy.
constexpr int Lime = 0x00FF00;
constexpr int Red = 0x0000FF;

void setUpGrid(QTableView *grid, ReplacementGrid *model)
{
    // The headers take their sizes before the model gives them thousands of
    // rows, so that no row is resized one by one.
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setDefaultSectionSize(128);
    grid->setModel(model);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    // Every trigger opens a cell for editing, a single click or plain typing included.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Selected cells: navy with white text.
    QPalette p = grid->palette();
    p.setColor(QPalette::Highlight, fromColorValue(0x800000));
    p.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(p);
}

} // namespace

TOrtho::TOrtho(QWidget *parent)
    : QDialog(parent), m_builtIn(new ReplacementGrid(this)), m_personal(new ReplacementGrid(this))
{
    setupUi(this);
    bindHandlers();
    // A dialog's caption holds its title and the close button only: no
    // window manager adds minimise or maximise buttons to it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    Ortho = this;
    setUpGrid(StrGrd, m_builtIn);
    setUpGrid(StrGrdPerso, m_personal);
    // The group box has no double-click signal of its own, so eventFilter watches it and calls
    // gb1DblClick.
    gb1->installEventFilter(this);
    FormCreate();
}

void TOrtho::bindHandlers()
{
    m_bindings << connect(cbOrtho, &QCheckBox::clicked, this, &TOrtho::cbOrthoClick);
    m_bindings << connect(cbGuillemets, &QCheckBox::clicked, this, &TOrtho::cbGuillemetsClick);
    m_bindings << connect(cbPonctu, &QCheckBox::clicked, this, &TOrtho::cbPonctuClick);
    m_bindings << connect(cbBeep, &QCheckBox::clicked, this, &TOrtho::cbBeepClick);
    m_bindings << connect(btnSaveDicoPerso, &QPushButton::clicked, this, &TOrtho::btnSaveDicoPersoClick);
    m_bindings << connect(btnAideOrtho2, &QToolButton::clicked, this, &TOrtho::btnAideOrtho2Click);
    m_bindings << connect(edtSecret, &QLineEdit::textChanged, this, &TOrtho::edtSecretChange);
}

TOrtho::~TOrtho()
{
    // Leaves the global untouched when another window has taken it since.
    if (Ortho == this)
        Ortho = nullptr;
}

QString TOrtho::DicoFolder()
{
    return Folders::appDataFolder();
}

QString TOrtho::builtInPath()
{
    return DicoFolder() + QStringLiteral("/Pastelmoirine/Ogtr.cfg");
}

QString TOrtho::personalPath()
{
    return DicoFolder() + QStringLiteral("/Pastelmoirine/Pogtr.cfg");
}

void TOrtho::FormCreate()
{
    // A missing list ends the list set-up; the options are read all the same.
    // A personal list left unread is never overwritten without a question.
    m_personal->markNotRead(personalPath());
    // Called at once as a lambda, so a missing file can return out of the list set-up while the
    // option reading after it still runs.
    [this] {
        const int builtInLines = ReplacementGrid::fileLineCount(builtInPath());
        // A negative count means the built-in file could not be counted. Neither list is then
        // sized or loaded, the personal one included.
        if (builtInLines < 0)
            return;
        lblNbrMotsU->setCaption(BuiltInCount.arg(builtInLines / 2));
        // Rows are half the line count plus 11. A 40-line file gives 20 entries and 31 rows, which
        // leaves empty rows for new words.
        m_builtIn->setGridRowCount(builtInLines / 2 + 11);
        const int personalLines = ReplacementGrid::fileLineCount(personalPath());
        if (personalLines < 0)
            return;
        lblNbrMotsP->setCaption(PersonalCount.arg(personalLines / 2));
        m_personal->setGridRowCount(personalLines / 2 + 11);
        // Loading comes after the row counts are set, so each model already has room for every
        // entry.
        LoadDicoIntegre();
        LoadDicoPerso();
        m_builtIn->setTitles();
        m_personal->setTitles();
    }();

    const IniFile ini(SettingsKeys::filePath());
    // Each option defaults to on when the settings hold no value for it.
    cbOrtho->setChecked(ini.readBool(SettingsKeys::Ortho, SettingsKeys::bActif, true));
    cbGuillemets->setChecked(ini.readBool(SettingsKeys::Ortho, SettingsKeys::bGuillemets, true));
    cbPonctu->setChecked(ini.readBool(SettingsKeys::Ortho, SettingsKeys::bPonctu, true));
    cbBeep->setChecked(ini.readBool(SettingsKeys::Ortho, SettingsKeys::bBeep, true));
    // Called after the checkboxes are set, since setChecked emits no clicked signal that would
    // update the LED.
    updateLed();
}

void TOrtho::LoadDicoIntegre()
{
    m_builtIn->load(builtInPath());
}

void TOrtho::LoadDicoPerso()
{
    m_personal->load(personalPath());
}

bool TOrtho::WriteDicoPerso()
{
    // Lines the grid never read would be lost: the user decides.
    const ReplacementGrid::Damage &damage = m_personal->damage();
    if (damage.damaged) {
        // An unreadable file gets the message without counts. A partly read one gets its kept and
        // total line counts.
        const QString text = damage.unreadable
                                 ? DamagedUnreadable.arg(personalPath())
                                 : Damaged.arg(personalPath()).arg(damage.keptLines).arg(damage.fileLines);
        Desktop::beep(Desktop::Beep::Exclamation);
        // No is the default button. Any answer but Yes returns false, so the caller keeps the
        // dialog open and the file untouched.
        if (Desktop::messageBox(this, text, WriteFailedTitle, Desktop::Buttons::YesNo, Desktop::Icon::Warning,
                                Desktop::IdNo) != Desktop::IdYes)
            return false;
    }
    if (m_personal->write(personalPath()))
        return true;
    // The failed write leaves the edits on screen, since btnSaveDicoPersoClick closes only on
    // true.
    Desktop::messageBox(this, WriteFailed.arg(personalPath()), WriteFailedTitle, Desktop::Buttons::Ok,
                        Desktop::Icon::Error);
    return false;
}

TypographicAssistant::Options TOrtho::typographicOptions() const
{
    TypographicAssistant::Options o;
    o.ponctu = cbPonctu->isChecked();
    o.guillemets = cbGuillemets->isChecked();
    o.beep = cbBeep->isChecked();
    return o;
}

void TOrtho::btnSaveDicoPersoClick()
{
    // A cell still being edited belongs to the list being written: moving the
    // focus away commits it.
    if (QWidget *focus = QApplication::focusWidget(); focus && StrGrdPerso->isAncestorOf(focus))
        btnSaveDicoPerso->setFocus();
    // The window closes only after a write that succeeded.
    if (WriteDicoPerso())
        close();
}

void TOrtho::btnAideOrtho2Click()
{
    Desktop::messageBox(this, HelpText, HelpTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
}

void TOrtho::edtSecretChange()
{
    // The access word is read again from the settings at each keystroke. An empty word never
    // matches, so it cannot reveal the built-in grid.
    const QString word =
        IniFile(SettingsKeys::filePath())
            .readString(SettingsKeys::Ortho, SettingsKeys::AccessWord, SettingsKeys::DefaultAccessWord);
    if (!word.isEmpty() && edtSecret->text().contains(word)) {
        // A match swaps the grids: the built-in list shows and the personal list hides.
        StrGrd->show();
        StrGrdPerso->hide();
    }
}

void TOrtho::cbOrthoClick()
{
    updateLed();
}
void TOrtho::cbGuillemetsClick()
{
    updateLed();
}
void TOrtho::cbPonctuClick()
{
    updateLed();
}
void TOrtho::cbBeepClick()
{
    updateLed();
}

void TOrtho::gb1DblClick()
{
    edtSecret->show();
    edtSecret->setFocus();
}

void TOrtho::updateLed()
{
    // Lime only when all four boxes are checked; any one unchecked turns it red.
    const bool all = cbOrtho->isChecked() && cbGuillemets->isChecked() && cbPonctu->isChecked() && cbBeep->isChecked();
    WkLED1->setColorOn(fromColorValue(all ? Lime : Red));
}

void TOrtho::writeOptions()
{
    IniChanges c;
    c.setBool(SettingsKeys::Ortho, SettingsKeys::bActif, cbOrtho->isChecked());
    c.setBool(SettingsKeys::Ortho, SettingsKeys::bGuillemets, cbGuillemets->isChecked());
    c.setBool(SettingsKeys::Ortho, SettingsKeys::bPonctu, cbPonctu->isChecked());
    c.setBool(SettingsKeys::Ortho, SettingsKeys::bBeep, cbBeep->isChecked());
    // The four values go into the settings file in a single write.
    IniFile(SettingsKeys::filePath()).write(c);
}

void TOrtho::showEvent(QShowEvent *e)
{
    // Refreshed at each showing as well as at each click.
    updateLed();
    QDialog::showEvent(e);
}

void TOrtho::done(int result)
{
    // Every way of closing the window (close box, Escape, Valider) stores the options.
    writeOptions();
    QDialog::done(result);
}

void TOrtho::keyReleaseEvent(QKeyEvent *e)
{
    // Escape closes on key release; other keys go on to the base class.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

bool TOrtho::eventFilter(QObject *watched, QEvent *e)
{
    // The event is passed on either way, so the group box still receives its double click.
    if (watched == gb1 && e->type() == QEvent::MouseButtonDblClick)
        gb1DblClick();
    return QDialog::eventFilter(watched, e);
}
