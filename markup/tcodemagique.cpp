/*
 * Runs the floating markup toolbar that edits the main window's board. Most buttons look up the
 * current dialect's spelling of a tag pair and hand it to the host's tag insertion. The list,
 * alignment-removal and left-indent buttons instead rewrite the board's selection directly. The
 * host is fetched through ToolHost::current() on each action, so with no host every action does
 * nothing. An event filter on the children gives the toolbar Escape and F9, lets the dialect label
 * drag the borderless window, and turns left clicks on the colour, face and size fields into
 * insertions. From construction until an accepted close, CodeMagique and the active
 * MarkupIndicators point at this window and the main window's opening commands stay greyed.
 */
#include "markup/tcodemagique.h"

#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "markup/taginsertion.h"
#include "markup/tagspellings.h"
#include "markup/toolhost.h"
#include "markup/tpalette.h"
#include "platform/colorvalue.h"
#include "platform/desktop.h"
#include "platform/hintsettings.h"
#include "platform/webaddresses.h"
#include "platform/windowplace.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTextCursor>

#include <optional>

// Set by the constructor; cleared by an accepted close, by the close button and by the destructor,
// each time only if it still points at that toolbar.
TCodeMagique *CodeMagique = nullptr;
// Only read by ColorHTML and emptied by FormShow here; nothing in this file writes a colour into
// it.
QString PaletteColor;

namespace {

// Compared exactly against the fields' text: while a field shows its placeholder, clicking it
// inserts nothing.
const QString SizePlaceholder = QStringLiteral("Taille de police");
const QString FontPlaceholder = QStringLiteral("Caractères de police");
// The face that DefautClick puts back on the face field's font.
const QString DefaultFace = QStringLiteral("MS Sans Serif");
// The size levels as the size items name them, smallest first, in the order
// of SizeFeatures.
// clang-format off
const QString SizeLevels[] = {
    QStringLiteral("Minuscule"),    QStringLiteral("Assez petite"), QStringLiteral("Petite"),
    QStringLiteral("Normale"),      QStringLiteral("Assez grande"), QStringLiteral("Grande"),
    QStringLiteral("Très grande"),
};
// clang-format on
constexpr int FaceLength = 27;
// Size searches only this many leading characters. "Assez grande", the longest level name, is
// exactly 12 characters, so a level name at the start of the field survives the cut whole.
constexpr int SizeTextLength = 12;
// Popup menus and the palette open left of and below the mouse.
constexpr QPoint PopupOffset(-120, 15);

// Shown by both indent buttons when the dialect refuses indentation.
const QString NotSupported = QStringLiteral("   Formatage non supporté par ce type de forums.");
const QString NotSupportedTitle = QStringLiteral("   Forums MyBB Group...");
// Shown by AlertSelect when a selection rewrite finds nothing selected.
const QString AlertSelectTitle = QStringLiteral("Pastelmoirine et formatage texte en BBCode...");
const QString AlertSelectText = QStringLiteral(
    "PASTELMOIRINE VOUS GUIDE\r\n\r\nCette option sollicite la sélection d'au moins UNE ligne !\r\n\r\n"
    "Comment effectuer une sélection ?\r\nSuffit de MAINTENIR le clic GAUCHE de votre souris en "
    "\"balayant\"          \r\nla portion de ligne(s) que vous désirez ainsi mettre en forme...\r\n\r\n"
    "Ensuite, suffira d'un seul clic sur ce même bouton et ce formatage\r\nsera automatiquement effectué en "
    "une seule opération.");
// Hints show at once, on the program's pink.
const QColor HintColor(252, 218, 245);

// Falls back to phpBB with no host, so tag lookups always get a dialect.
Dialect dialect()
{
    const ToolHost *host = ToolHost::current();
    return host ? host->dialect() : Dialect::phpBB;
}

// Null without a host; each selection rewrite then returns at once.
QTextEdit *board()
{
    const ToolHost *host = ToolHost::current();
    return host ? host->board() : nullptr;
}

// Gives back, or greys, the main window's commands that open the toolbar.
void enableOpeningCommands(bool enabled)
{
    // With no host the commands are left as they are.
    if (ToolHost *host = ToolHost::current())
        host->setToolCommandsEnabled(ToolHost::Tool::MarkupToolbar, enabled);
}

// The selection with its line breaks as "\n": paragraph ends and the line
// breaks inside a paragraph are both hard breaks.
QString selectedLines(const QTextCursor &cursor)
{
    // QTextCursor::selectedText marks a paragraph end with U+2029 and a line break inside a
    // paragraph with U+2028. Both become "\n" so that callers can split on it.
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// Puts text in place of the board's selection, in the format found there.
void replaceSelection(QTextEdit *edit, const QString &text)
{
    // textCursor returns a copy; insertText on it replaces the selection in the document, and
    // setTextCursor then puts the visible caret just after the new text.
    QTextCursor cursor = edit->textCursor();
    cursor.insertText(text);
    edit->setTextCursor(cursor);
}

void showNotSupported(QWidget *parent)
{
    Desktop::messageBox(parent, NotSupported, NotSupportedTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
}

} // namespace

TCodeMagique::TCodeMagique(QWidget *parent) : QWidget(parent)
{
    // Set before setupUi, which names the widget only when it has no name yet.
    setObjectName(QStringLiteral("CodeMagique"));
    setupUi(this);
    // Must follow setupUi: the bindings connect controls that setupUi creates.
    bindHandlers();
    // A click on the toolbar leaves the keyboard with the board: a window
    // manager would otherwise give it to the toolbar, racing the board's
    // own request to have it back.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    // An accepted close frees the window; closeEvent refuses closing while a preview holds it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(564, 92);
    CodeMagique = this;
    // Routes the main window's indicator calls to setIndicatorLit and setDialectLabel here until
    // close or destruction.
    MarkupIndicators::setActive(this);

    // Key preview: the toolbar sees the keys of every control it holds.
    installEventFilter(this);
    // Only children that exist now are filtered. Menus are skipped, so the popup menus keep their
    // own key and mouse handling.
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(w))
            w->installEventFilter(this);
    // The fields are clicked like buttons. Their captions are centred, which
    // needs them whole: a caption too wide for its field is set closer.
    for (QLineEdit *edit : {EditColor, EditFont, EditSize}) {
        edit->setCursor(Qt::PointingHandCursor);
        QFont f = edit->font();
        // A 10-pixel margin is kept inside each field.
        const int room = edit->width() - 10;
        // Tries 98%, 96% … down to 80% until the caption fits. A caption that fits at 96% is
        // measured at 100 (too wide, set 98), at 98 (too wide, set 96), then at 96 and kept.
        for (int spacing = 100; spacing > 80 && QFontMetrics(f).horizontalAdvance(edit->text()) > room; spacing -= 2)
            f.setLetterSpacing(QFont::PercentageSpacing, spacing - 2);
        edit->setFont(f);
    }
    // Runs after the filters so that setDialectLabel writes into a label already being watched.
    FormCreate();
}

void TCodeMagique::bindHandlers()
{
    m_bindings << connect(Bold, &TSpeedBouton::clicked, this, &TCodeMagique::BoldClick);
    m_bindings << connect(Italique, &TSpeedBouton::clicked, this, &TCodeMagique::ItaliqueClick);
    m_bindings << connect(Souligne, &TSpeedBouton::clicked, this, &TCodeMagique::SouligneClick);
    m_bindings << connect(Barre, &TSpeedBouton::clicked, this, &TCodeMagique::BarreClick);
    m_bindings << connect(PucesNum, &TSpeedBouton::clicked, this, &TCodeMagique::PucesNumClick);
    m_bindings << connect(Puces, &TSpeedBouton::clicked, this, &TCodeMagique::PucesClick);
    m_bindings << connect(Retrait_No, &TSpeedBouton::clicked, this, &TCodeMagique::Retrait_NoClick);
    m_bindings << connect(Center, &TSpeedBouton::clicked, this, &TCodeMagique::CenterClick);
    m_bindings << connect(Align_Droite, &TSpeedBouton::clicked, this, &TCodeMagique::Align_DroiteClick);
    m_bindings << connect(Indent_Gauche, &TSpeedBouton::clicked, this, &TCodeMagique::Indent_GaucheClick);
    m_bindings << connect(Indent_Droite, &TSpeedBouton::clicked, this, &TCodeMagique::Indent_DroiteClick);
    m_bindings << connect(Image, &TSpeedBouton::clicked, this, &TCodeMagique::ImageClick);
    m_bindings << connect(Page, &TSpeedBouton::clicked, this, &TCodeMagique::PageClick);
    m_bindings << connect(Quote, &TSpeedBouton::clicked, this, &TCodeMagique::QuoteClick);
    m_bindings << connect(Code, &TSpeedBouton::clicked, this, &TCodeMagique::CodeClick);
    m_bindings << connect(btnColor, &TOutlookBtn::clicked, this, &TCodeMagique::btnColorClick);
    m_bindings << connect(btnFont, &TOutlookBtn::clicked, this, &TCodeMagique::btnFontClick);
    m_bindings << connect(btnSize, &TOutlookBtn::clicked, this, &TCodeMagique::btnSizeClick);
    m_bindings << connect(btnPreview, &TRbButton::clicked, this, &TCodeMagique::btnPreviewClick);
    m_bindings << connect(btnClose, &TvoxPanelButton::clicked, this, &TCodeMagique::btnCloseClick);
    m_bindings << connect(BtnAideCM, &TSpeedBouton::clicked, this, &TCodeMagique::BtnAideCMClick);
    m_bindings << connect(btnHyperliensFaciles, &TSpeedBouton::clicked, this, &TCodeMagique::btnHyperliensFacilesClick);
    for (auto *control :
         {itmAssezGrande, itmAssezPetite, itmGrande, itmMinuscule, itmNormale, itmPetite, itmTresGrande})
        m_bindings << connect(control, &QAction::triggered, this, &TCodeMagique::SizeItemClick);
    m_bindings << connect(Defaut, &QAction::triggered, this, &TCodeMagique::DefautClick);
    // The seven faces share FontItemClick, as the seven sizes above share SizeItemClick; each
    // handler tells its items apart by sender().
    for (auto *control : {Arial, Comic, CourierNew, MSSansSerif, Tahoma, TimesNewRoma, Verdana})
        m_bindings << connect(control, &QAction::triggered, this, &TCodeMagique::FontItemClick);
}

// An accepted close has usually cleared both already. The checks keep a newer toolbar's
// registration when an older one is destroyed late.
TCodeMagique::~TCodeMagique()
{
    if (CodeMagique == this)
        CodeMagique = nullptr;
    if (MarkupIndicators::active() == this)
        MarkupIndicators::setActive(nullptr);
}

void TCodeMagique::FormCreate()
{
    // Given back by closeEvent or the close button, so only one toolbar can be opened from those
    // commands at a time.
    enableOpeningCommands(false);
    HintSettings::setHintPause(0);
    HintSettings::setHintColor(HintColor);
    // The label starts with the dialect current at creation; later dialect changes arrive through
    // setDialectLabel.
    setDialectLabel(dialectLabel(dialect()));
}

void TCodeMagique::FormShow()
{
    // Each programmatic show forgets the colour, so ColorHTML inserts nothing until a colour is
    // chosen again; all indicator strips go dark as well.
    PaletteColor.clear();
    for (TagSlot slot : AllTagSlots)
        setIndicatorLit(slot, false);
}

void TCodeMagique::setVisible(bool visible)
{
    // The host decides how showing and hiding happen; it is handed the base QWidget::setVisible to
    // do the actual change.
    ToolHost::setToolVisible(this, visible, [this](bool on) { QWidget::setVisible(on); });
}

void TCodeMagique::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Spontaneous shows come from the window system, such as a restore, and keep the chosen colour
    // and indicators.
    if (!e->spontaneous())
        FormShow();
}

void TCodeMagique::closeEvent(QCloseEvent *e)
{
    // While closing is refused nothing below runs, so the place is not saved and the commands stay
    // greyed.
    if (!m_closeAllowed) {
        e->ignore();
        return;
    }
    // Only the place is kept: the toolbar has a fixed size.
    if (ToolHost *host = ToolHost::current())
        host->saveWindowPlace(this, ToolHost::Keep::Place);
    enableOpeningCommands(true);
    if (CodeMagique == this)
        CodeMagique = nullptr;
    if (MarkupIndicators::active() == this)
        MarkupIndicators::setActive(nullptr);
    // Accepting lets WA_DeleteOnClose free the toolbar.
    e->accept();
}

void TCodeMagique::setCloseAllowed(bool allowed)
{
    m_closeAllowed = allowed;
    // The close button greys too; Escape still calls close(), which closeEvent then refuses.
    btnClose->setEnabled(allowed);
}

void TCodeMagique::setIndicatorLit(TagSlot slot, bool lit)
{
    // A slot whose panel is not found by name is ignored.
    if (auto *panel = findChild<QWidget *>(indicatorPanelName(slot)))
        panel->setVisible(lit);
}

void TCodeMagique::setDialectLabel(const QString &label)
{
    TypeForum->setText(dialectToolbarCaption(label));
}

// --- Keys and dragging ---

bool TCodeMagique::toolbarKey(QKeyEvent *e)
{
    // Acting on release, and never on auto-repeat, makes holding Escape or F9 fire only once.
    if (e->type() != QEvent::KeyRelease || e->isAutoRepeat())
        return false;
    if (e->key() == Qt::Key_Escape) {
        // May be refused during a preview; the key is consumed either way.
        close();
        return true;
    }
    if (e->key() == Qt::Key_F9) {
        btnPreviewClick();
        return true;
    }
    return false;
}

void TCodeMagique::startDrag(const QPoint &pos)
{
    m_dragging = true;
    m_dragStart = pos;
}

// Positions are in the pressed widget's coordinates, and the window moves by the offset from the
// press point. Pressed at (10,5) and moved to (14,5), the window shifts 4 pixels right, which
// brings the point under the mouse back to (10,5).
void TCodeMagique::drag(const QPoint &pos)
{
    if (m_dragging)
        move(x() + pos.x() - m_dragStart.x(), y() + pos.y() - m_dragStart.y());
}

void TCodeMagique::mousePressEvent(QMouseEvent *e)
{
    startDrag(e->position().toPoint());
}

void TCodeMagique::mouseMoveEvent(QMouseEvent *e)
{
    drag(e->position().toPoint());
}

void TCodeMagique::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

bool TCodeMagique::eventFilter(QObject *watched, QEvent *e)
{
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        // The toolbar's own keys: the main window's F9 shortcut, which a tool
        // window would otherwise pass on, must not run a second preview.
        const int key = static_cast<QKeyEvent *>(e)->key();
        // Accepting ShortcutOverride makes Qt deliver the key as an ordinary key event instead of
        // firing a shortcut, so toolbarKey handles it on release.
        if (key == Qt::Key_Escape || key == Qt::Key_F9) {
            e->accept();
            return true;
        }
        break;
    }
    // Key releases from any filtered control reach toolbarKey.
    case QEvent::KeyRelease:
        if (toolbarKey(static_cast<QKeyEvent *>(e)))
            return true;
        break;
    // The label drags the window by itself; its events go no further.
    case QEvent::MouseButtonPress:
        // The label is where the frameless window is dragged by; its press, move and release go no
        // further.
        if (watched == TypeForum) {
            startDrag(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (watched == TypeForum) {
            drag(static_cast<QMouseEvent *>(e)->position().toPoint());
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == TypeForum) {
            m_dragging = false;
            return true;
        }
        // A field acts as a button on a left release: each field inserts its own pair.
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            if (watched == EditColor)
                ColorHTML();
            else if (watched == EditFont)
                Font();
            else if (watched == EditSize)
                Size();
        }
        break;
    default:
        break;
    }
    // The base filter passes the event on unchanged.
    return QWidget::eventFilter(watched, e);
}

// --- Toggle tags ---

namespace {

// Sets the pair of the feature in the current dialect and runs the main
// window's insertion; a dialect without that markup inserts nothing.
void insertFeature(MarkupFeature feature, TagSlot slot, const QString &argument = QString())
{
    // The pair is set first, then insertTag is called with the slot. With no host, or when
    // setTagStrings reports no markup for the dialect, nothing is inserted.
    ToolHost *host = ToolHost::current();
    if (!host || !setTagStrings(tagSpelling(feature, dialect(), argument)))
        return;
    host->insertTag(slot);
}

} // namespace

// The plain toggles each pair one feature with the slot of the same name; the dialect chooses the
// spelling.
void TCodeMagique::BoldClick()
{
    insertFeature(MarkupFeature::Gras, TagSlot::Gras);
}
void TCodeMagique::ItaliqueClick()
{
    insertFeature(MarkupFeature::Italique, TagSlot::Italique);
}
void TCodeMagique::SouligneClick()
{
    insertFeature(MarkupFeature::Souligne, TagSlot::Souligne);
}
void TCodeMagique::BarreClick()
{
    insertFeature(MarkupFeature::Barre, TagSlot::Barre);
}
void TCodeMagique::ImageClick()
{
    insertFeature(MarkupFeature::Image, TagSlot::Image);
}
void TCodeMagique::PageClick()
{
    insertFeature(MarkupFeature::Page, TagSlot::Page);
}
void TCodeMagique::QuoteClick()
{
    insertFeature(MarkupFeature::Quote, TagSlot::Quote);
}
void TCodeMagique::CodeClick()
{
    insertFeature(MarkupFeature::Code, TagSlot::Code);
}
void TCodeMagique::CenterClick()
{
    insertFeature(MarkupFeature::Center, TagSlot::Center);
}
void TCodeMagique::Align_DroiteClick()
{
    insertFeature(MarkupFeature::Align_Droite, TagSlot::Align_Droite);
}

void TCodeMagique::Indent_DroiteClick()
{
    // Checked first so that a refusing dialect shows a notice instead of the silent nothing
    // insertFeature would give.
    if (tagSpelling(MarkupFeature::Indent_Droite, dialect()).kind == TagSpelling::Refused) {
        showNotSupported(this);
        return;
    }
    insertFeature(MarkupFeature::Indent_Droite, TagSlot::Indent_Droite);
}

void TCodeMagique::ColorHTML()
{
    // Empty from each show until a colour is picked in the palette.
    if (PaletteColor.isEmpty())
        return;
    insertFeature(MarkupFeature::Color, TagSlot::Color, PaletteColor);
}

void TCodeMagique::Font()
{
    if (EditFont->text() == FontPlaceholder)
        return;
    // The face name is cut to FaceLength characters before it becomes the argument.
    insertFeature(MarkupFeature::Font, TagSlot::Font, EditFont->text().left(FaceLength));
}

void TCodeMagique::Size()
{
    if (EditSize->text() == SizePlaceholder)
        return;
    const QString text = EditSize->text().left(SizeTextLength);
    // Every level named in the text counts; the last one found wins.
    std::optional<MarkupFeature> level;
    // SizeLevels and SizeFeatures are matched by index. contains is case-sensitive, so "Assez
    // grande" matches only its own level and not "Grande".
    for (size_t i = 0; i < SizeFeatures.size(); ++i)
        if (text.contains(SizeLevels[i]))
            level = SizeFeatures[i];
    if (level)
        insertFeature(*level, TagSlot::Size);
}

// --- Popup menus and the palette ---

void TCodeMagique::btnFontClick()
{
    ppmFont->popup(QCursor::pos() + PopupOffset);
}

void TCodeMagique::btnSizeClick()
{
    ppmSize->popup(QCursor::pos() + PopupOffset);
}

void TCodeMagique::SizeItemClick()
{
    // Without a QAction sender, as in a direct call, nothing happens. Otherwise the item's caption
    // becomes the field text, and Size parses it.
    if (auto *item = qobject_cast<QAction *>(sender())) {
        EditSize->setText(item->text());
        Size();
    }
}

void TCodeMagique::FontItemClick()
{
    auto *item = qobject_cast<QAction *>(sender());
    if (!item)
        return;
    EditFont->setText(item->text());
    // The field shows the chosen face in that face before the face pair is inserted.
    QFont f = EditFont->font();
    f.setFamily(item->text());
    EditFont->setFont(f);
    Font();
}

// Puts the placeholder back without inserting; the next Font call inserts nothing.
void TCodeMagique::DefautClick()
{
    EditFont->setText(FontPlaceholder);
    QFont f = EditFont->font();
    f.setFamily(DefaultFace);
    EditFont->setFont(f);
}

void TCodeMagique::btnColorClick()
{
    const QPoint mouse = QCursor::pos();
    // Each click makes a palette of its own; all of them go with the toolbar.
    auto *palette = new TPalette(this);
    Palette = palette;
    // Opens left of and below the mouse by PopupOffset.
    palette->move(mouse + PopupOffset);
    // A toolbar low on the screen would put it past the bottom edge.
    WindowPlace::keepInsideScreen(palette);
    // Modal: the toolbar waits here until the palette closes.
    palette->exec();
}

// --- Selection rewrites ---

void TCodeMagique::AlertSelect()
{
    Desktop::messageBox(this, AlertSelectText, AlertSelectTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
    // The click was on the toolbar, which took the keyboard: the board's window takes it back.
    if (QTextEdit *edit = board()) {
        edit->activateWindow();
        edit->setFocus(Qt::OtherFocusReason);
    }
}

void TCodeMagique::buildList(bool numbered)
{
    // Lists need a board and a selection; with no selection the user is told how to make one.
    QTextEdit *edit = board();
    if (!edit)
        return;
    if (!edit->textCursor().hasSelection()) {
        AlertSelect();
        return;
    }
    const Dialect d = dialect();
    // "a\nb\n" splits into "a", "b" and "", and the empty last line is dropped. A selection of a
    // lone line break keeps one empty item.
    QStringList lines = selectedLines(edit->textCursor()).split(QLatin1Char('\n'));
    // A selection ending on a line break has no line after it.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    const TagSpelling list = tagSpelling(numbered ? MarkupFeature::PucesNum : MarkupFeature::Puces, d);
    const TagSpelling item = tagSpelling(MarkupFeature::ListItem, d);
    // The output is the list opener, one item pair per line, then the list closer.
    QStringList out{list.open};
    for (const QString &line : lines)
        out << item.open + line + item.close;
    // The empty string makes the joined text end with a line break after the closer.
    out << list.close << QString();
    replaceSelection(edit, out.join(QLatin1Char('\n')));
}

void TCodeMagique::PucesClick()
{
    buildList(false);
}

void TCodeMagique::PucesNumClick()
{
    buildList(true);
}

void TCodeMagique::Retrait_NoClick()
{
    QTextEdit *edit = board();
    if (!edit)
        return;
    if (!edit->textCursor().hasSelection()) {
        AlertSelect();
        return;
    }
    QString text = selectedLines(edit->textCursor());
    // Every occurrence of every tag the dialect lists is removed, whatever its case.
    for (const QString &tag : alignmentTagsToRemove(dialect()))
        text.remove(tag, Qt::CaseInsensitive);
    replaceSelection(edit, text);
}

void TCodeMagique::Indent_GaucheClick()
{
    // A refusing dialect is reported before the board or selection is looked at.
    const TagSpelling indent = tagSpelling(MarkupFeature::Indent_Gauche, dialect());
    if (indent.kind == TagSpelling::Refused) {
        showNotSupported(this);
        return;
    }
    QTextEdit *edit = board();
    if (!edit)
        return;
    if (!edit->textCursor().hasSelection()) {
        AlertSelect();
        return;
    }
    QString text = selectedLines(edit->textCursor());
    // Only a whole pair comes out, and only the first of each.
    if (!text.contains(indent.open) || !text.contains(indent.close))
        return;
    // Only the first opener and the first closer go: "<o>x<o>y<c>" becomes "x<o>y".
    for (const QString &tag : {indent.open, indent.close}) {
        const int at = text.indexOf(tag, 0, Qt::CaseInsensitive);
        if (at >= 0)
            text.remove(at, tag.size());
    }
    replaceSelection(edit, text);
}

// --- Other buttons ---

void TCodeMagique::btnPreviewClick()
{
    // Same path as F9 on the toolbar.
    startPreviewFromMainWindow();
}

void TCodeMagique::BtnAideCMClick()
{
    Desktop::openUrl(QUrl(WebAddresses::ToolbarHelp));
}

void TCodeMagique::btnHyperliensFacilesClick()
{
    // Does nothing without a host.
    if (ToolHost *host = ToolHost::current())
        host->openHyperlinkBuilder();
}

void TCodeMagique::btnCloseClick()
{
    // Refused silently during a preview, as closeEvent would refuse it.
    if (!m_closeAllowed)
        return;
    enableOpeningCommands(true);
    // Cleared before close, so closeEvent and the destructor find the pointer already reset.
    CodeMagique = nullptr;
    close();
}
