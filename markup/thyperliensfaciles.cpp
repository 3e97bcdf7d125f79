/*
 * Implements the hyperlink builder window declared in thyperliensfaciles.h. The constructor builds
 * the form, shrinks the tab captions until they fit, fills the two help memos and paints the
 * schematic once. Each step-3 button leads to composeWithClipboardAddress, composeMailText or
 * composeMailImage. These check the typed field and, where needed, the clipboard, wrap the parts
 * with tagSpelling for the current dialect, put the result on the clipboard through deliver and
 * show the notice. The global HyperliensFaciles pointer and the host's command state are set on
 * construction and undone once by release, at close or destruction, whichever comes first.
 */
#include "markup/thyperliensfaciles.h"

#include "controls/rbpanel.h"
#include "markup/toolhost.h"
#include "platform/desktop.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <QTabBar>

#include <iterator>

// Cleared by release only while it still points at the window being released, so an older window
// going away never wipes a newer one's pointer.
THyperliensFaciles *HyperliensFaciles = nullptr;

namespace {

const QString MessageTitle = QStringLiteral("Information");
const QString StepOneEmpty = QStringLiteral("Le champ \"Étape 1\" est vide...");
const QString StepTwoEmpty = QStringLiteral("Le champ \"Étape 2\" est vide...");
const QString StepTwoNotDone = QStringLiteral("L'étape 2 n'est pas encore effectuée...");
const QString MailtoInvalid = QStringLiteral("En \"Étape 1\", l'adresse mailto n'est pas valide...");
const QString NoticeCaption = QStringLiteral("Pastelmoirine");
const QString NoticeText = QStringLiteral("\r\nLe BBCode généré, est placé dans votre Presse-papiers.");
// 201 waits of 10 ms.
constexpr int NoticeMilliseconds = 2010;
// A line of text 110 pixels high, without icon or button: it goes by itself.
const Desktop::NoticeLook NoticeLook{QSize(0, 110), -1, QColor(), Desktop::Icon::None, false};

const QString PageHelp =
    QStringLiteral("1. Ouvrez dans votre navigateur la page Web vers laquelle le lien doit pointer.\n"
                   "2. Cliquez une fois dans la barre d'adresse, en haut de la fenêtre du navigateur : "
                   "l'adresse entière se sélectionne (sinon, tapez Ctrl+A).\n"
                   "3. Copiez-la : clic droit puis « Copier », ou Ctrl+C.\n"
                   "4. Revenez ici : l'adresse est dans votre Presse-papiers, l'étape 2 est faite.");
const QString ImageHelp =
    QStringLiteral("1. Dans la page Web, faites un clic droit sur l'image.\n"
                   "2. Choisissez « Propriétés de l'image » (ou « Informations sur l'image »).\n"
                   "3. Dans la boîte qui s'ouvre, sélectionnez toute l'adresse (URL) de l'image ; "
                   "si elle est coupée, élargissez la boîte pour la voir en entier.\n"
                   "4. Copiez-la : clic droit puis « Copier », ou Ctrl+C.\n"
                   "Certains navigateurs proposent aussi directement « Copier l'adresse de l'image ».");

// True only for non-empty plain text: a clipboard holding nothing, only non-text data or an empty
// string counts as step 2 not done.
bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

// Falls back to Dialect::phpBB when no ToolHost is current, so composing still yields markup
// without a host.
Dialect currentDialect()
{
    const ToolHost *host = ToolHost::current();
    return host ? host->dialect() : Dialect::phpBB;
}

// The address only reaches tagSpelling, so it can appear only inside s.open or s.close; content is
// placed between them unchanged.
QString compose(MarkupFeature feature, const QString &address, const QString &content)
{
    const TagSpelling s = tagSpelling(feature, currentDialect(), address);
    return s.open + content + s.close;
}

// A numbered round mark of the schematic.
void drawStep(QPainter &p, const QPointF &centre, int number)
{
    // save and restore keep the pen, brush and bold font from leaking into the caller's later
    // drawing.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC0, 0x20, 0x20));
    p.drawEllipse(centre, 10, 10);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    // The 20 by 20 rectangle is the bounding box of the radius-10 circle, so the number is centred
    // on the mark.
    p.drawText(QRectF(centre.x() - 10, centre.y() - 10, 20, 20), Qt::AlignCenter, QString::number(number));
    p.restore();
}

void drawArrow(QPainter &p, const QPointF &from, const QPointF &to)
{
    p.save();
    p.setPen(QPen(QColor(0xC0, 0x20, 0x20), 2));
    p.drawLine(from, to);
    // Built from the tip back toward the tail: setLength and setAngle keep p1 at the tip, so both
    // 8-pixel wings start there and open 30 degrees either side of the shaft.
    const QLineF line(to, from);
    QLineF wing = line;
    wing.setLength(8);
    wing.setAngle(line.angle() + 30);
    p.drawLine(wing);
    wing.setAngle(line.angle() - 30);
    p.drawLine(wing);
    p.restore();
}

} // namespace

// A window from the start: built as a child of the active main window, the
// form's first field would take the keyboard from the board while hidden, and
// the main window would not find the board again once the builder closed.
THyperliensFaciles::THyperliensFaciles(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // setupUi must come first: it creates the widgets that bindHandlers connects and that the rest
    // of the constructor uses.
    setupUi(this);
    bindHandlers();
    HyperliensFaciles = this;
    // Closing deletes the window, so closeEvent and then the destructor both call release;
    // m_released makes the second call do nothing.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(751, 379);
    // The five tabs share the window's width without scroll arrows.
    QTabBar *tabs = PageControl1->tabBar();
    QFont tabFont = tabs->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.85);
    tabs->setFont(tabFont);
    // Smaller still where the captions need it, so the last one shows whole.
    while (tabs->sizeHint().width() > PageControl1->width() - 4 && tabFont.pointSizeF() > 6) {
        tabFont.setPointSizeF(tabFont.pointSizeF() - 0.25);
        tabs->setFont(tabFont);
    }
    // Without scroll arrows and with expanding tabs, the captions share the bar's full width.
    tabs->setUsesScrollButtons(false);
    tabs->setExpanding(true);
    // The form titles are long sentences on one line.
    for (TRbPanel *title : findChildren<TRbPanel *>()) {
        QFont f = title->font();
        f.setLetterSpacing(QFont::PercentageSpacing, 94);
        title->setFont(f);
    }
    Memo1->setPlainText(PageHelp);
    Memo2->setPlainText(ImageHelp);
    Image1->setPixmap(captureSchematic());
    // currentChanged is already connected, so if this changes the tab, PageControl1Change runs
    // before the window is shown; showEvent repeats it once visible.
    PageControl1->setCurrentWidget(TabSheet2);
}

void THyperliensFaciles::bindHandlers()
{
    // Clear and compose buttons act on the same fields in pairs; form 5 has two clear buttons
    // (BitBtn5, BitBtn6) for its two typed fields and one compose button, SpeedButton5.
    m_bindings << connect(BitBtn1, &TBouton::clicked, this, &THyperliensFaciles::BitBtn1Click);
    m_bindings << connect(SpeedButton1, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton1Click);
    m_bindings << connect(BitBtn2, &TBouton::clicked, this, &THyperliensFaciles::BitBtn2Click);
    m_bindings << connect(SpeedButton2, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton2Click);
    m_bindings << connect(BitBtn3, &TBouton::clicked, this, &THyperliensFaciles::BitBtn3Click);
    m_bindings << connect(SpeedButton3, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton3Click);
    m_bindings << connect(BitBtn4, &TBouton::clicked, this, &THyperliensFaciles::BitBtn4Click);
    m_bindings << connect(SpeedButton4, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton4Click);
    m_bindings << connect(BitBtn5, &TBouton::clicked, this, &THyperliensFaciles::BitBtn5Click);
    m_bindings << connect(BitBtn6, &TBouton::clicked, this, &THyperliensFaciles::BitBtn6Click);
    m_bindings << connect(SpeedButton5, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton5Click);
    m_bindings << connect(BitBtn7, &TBouton::clicked, this, &THyperliensFaciles::BitBtn7Click);
    m_bindings << connect(SpeedButton6, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton6Click);
    m_bindings << connect(BitBtn8, &TBouton::clicked, this, &THyperliensFaciles::BitBtn8Click);
    m_bindings << connect(SpeedButton7, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton7Click);
    m_bindings << connect(BitBtn9, &TBouton::clicked, this, &THyperliensFaciles::BitBtn9Click);
    m_bindings << connect(SpeedButton8, &THyperlienButton::clicked, this, &THyperliensFaciles::SpeedButton8Click);
    m_bindings << connect(PageControl1, &QTabWidget::currentChanged, this, &THyperliensFaciles::PageControl1Change);
}

THyperliensFaciles::~THyperliensFaciles()
{
    release();
}

void THyperliensFaciles::release()
{
    // Idempotent: the first call, from closeEvent or the destructor, does the work.
    if (m_released)
        return;
    m_released = true;
    if (HyperliensFaciles == this)
        HyperliensFaciles = nullptr;
    // During the main window's own destruction its host is already gone.
    if (ToolHost *host = ToolHost::current())
        host->setToolCommandsEnabled(ToolHost::Tool::HyperlinkBuilder, true);
}

void THyperliensFaciles::setVisible(bool visible)
{
    // ToolHost receives a callback that calls the base QWidget::setVisible directly, so showing or
    // hiding does not re-enter this override.
    ToolHost::setToolVisible(this, visible, [this](bool on) { QWidget::setVisible(on); });
}

void THyperliensFaciles::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program moves focus to the current tab's first field; a show
    // coming from the window system does not.
    if (event->spontaneous())
        return;
    PageControl1Change(PageControl1->currentIndex());
}

void THyperliensFaciles::closeEvent(QCloseEvent *event)
{
    // Releases at close, not just at deletion, so the host's command is re-enabled as soon as the
    // window closes.
    if (ToolHost *host = ToolHost::current())
        host->saveWindowPlace(this, ToolHost::Keep::Place);
    event->accept();
    release();
}

void THyperliensFaciles::PageControl1Change(int index)
{
    // Index 0 is the picture tab and has no field; the range check skips it and any index past the
    // table, e.g. index 2 focuses Edit58 and index 5 does nothing.
    QLineEdit *const firstField[] = {nullptr, Edit38, Edit58, Edit61, Edit48};
    if (index >= 1 && index < int(std::size(firstField)))
        firstField[index]->setFocus();
}

void THyperliensFaciles::clearEdit(QLineEdit *edit)
{
    // Focus follows the cleared field so the user can type the new step-1 text at once.
    edit->clear();
    edit->setFocus();
}

void THyperliensFaciles::BitBtn1Click()
{
    clearEdit(Edit38);
}
void THyperliensFaciles::BitBtn2Click()
{
    clearEdit(Edit28);
}
void THyperliensFaciles::BitBtn3Click()
{
    clearEdit(Edit58);
}
void THyperliensFaciles::BitBtn4Click()
{
    clearEdit(Edit88);
}
void THyperliensFaciles::BitBtn5Click()
{
    clearEdit(Edit61);
}
void THyperliensFaciles::BitBtn6Click()
{
    clearEdit(Edit68);
}
void THyperliensFaciles::BitBtn7Click()
{
    clearEdit(Edit78);
}
void THyperliensFaciles::BitBtn8Click()
{
    clearEdit(Edit48);
}
void THyperliensFaciles::BitBtn9Click()
{
    clearEdit(Edit98);
}

void THyperliensFaciles::SpeedButton1Click()
{
    // The typed field becomes the link's content and the clipboard text its address, with no check
    // that the clipboard holds an address.
    composeWithClipboardAddress(MarkupFeature::LienTexte, Edit38);
}
void THyperliensFaciles::SpeedButton2Click()
{
    composeWithClipboardAddress(MarkupFeature::LienImage, Edit28);
}
void THyperliensFaciles::SpeedButton3Click()
{
    composeWithClipboardAddress(MarkupFeature::LienTexte, Edit58);
}
void THyperliensFaciles::SpeedButton4Click()
{
    composeWithClipboardAddress(MarkupFeature::LienImage, Edit88);
}
void THyperliensFaciles::SpeedButton5Click()
{
    composeMailText();
}
void THyperliensFaciles::SpeedButton6Click()
{
    composeMailImage();
}
void THyperliensFaciles::SpeedButton7Click()
{
    composeWithClipboardAddress(MarkupFeature::LienTexte, Edit48);
}
void THyperliensFaciles::SpeedButton8Click()
{
    composeWithClipboardAddress(MarkupFeature::LienImage, Edit98);
}

void THyperliensFaciles::refuse(const QString &message)
{
    // Every refusal beeps and shows an information box titled "Information"; nothing is composed
    // and the clipboard is left as it was.
    Desktop::beep(Desktop::Beep::Exclamation);
    Desktop::messageBox(this, message, MessageTitle, Desktop::Buttons::Ok, Desktop::Icon::Information);
}

bool THyperliensFaciles::checkStepOne(const QLineEdit *step1)
{
    if (!step1->text().isEmpty())
        return true;
    refuse(StepOneEmpty);
    return false;
}

// Empty text is refused with StepOneEmpty first; otherwise a single '@' anywhere is enough, e.g.
// "nom@x" passes and "nom" gets MailtoInvalid.
bool THyperliensFaciles::checkMailAddress(const QLineEdit *step1)
{
    if (!checkStepOne(step1))
        return false;
    if (step1->text().contains(QLatin1Char('@')))
        return true;
    refuse(MailtoInvalid);
    return false;
}

// On failure text is left untouched; on success the Asterisk beep sounds before the text is read.
bool THyperliensFaciles::takeClipboardText(QString &text)
{
    if (!clipboardHasText()) {
        refuse(StepTwoNotDone);
        return false;
    }
    Desktop::beep(Desktop::Beep::Asterisk);
    text = QGuiApplication::clipboard()->text();
    return true;
}

// Replacing the clipboard overwrites the address copied at step 2, so the next link needs a fresh
// copy.
void THyperliensFaciles::deliver(const QString &markup)
{
    QGuiApplication::clipboard()->setText(markup);
    DispoPressePapier();
}

// Step 1 is checked before the clipboard, so an empty field is reported even when the clipboard is
// also empty.
void THyperliensFaciles::composeWithClipboardAddress(MarkupFeature feature, const QLineEdit *step1)
{
    if (!checkStepOne(step1))
        return;
    QString address;
    if (!takeClipboardText(address))
        return;
    deliver(compose(feature, address, step1->text()));
}

// Form 5 never reads the clipboard: Edit61 must hold an address with '@' and Edit68 must not be
// empty.
void THyperliensFaciles::composeMailText()
{
    if (!checkMailAddress(Edit61))
        return;
    if (Edit68->text().isEmpty()) {
        refuse(StepTwoEmpty);
        return;
    }
    // Gives this form the same confirming beep that takeClipboardText gives the others;
    // DispoPressePapier then beeps again.
    Desktop::beep(Desktop::Beep::Asterisk);
    deliver(compose(MarkupFeature::EmailTexte, Edit61->text(), Edit68->text()));
}

void THyperliensFaciles::composeMailImage()
{
    if (!checkMailAddress(Edit78))
        return;
    QString image;
    if (!takeClipboardText(image))
        return;
    // Here the mail address goes to tagSpelling and the clipboard image becomes the content, the
    // reverse of the typed-field role in composeWithClipboardAddress.
    deliver(compose(MarkupFeature::EmailImage, Edit78->text(), image));
}

void THyperliensFaciles::DispoPressePapier()
{
    Desktop::beep(Desktop::Beep::Asterisk);
    Desktop::notice(this, NoticeCaption, NoticeText, NoticeMilliseconds, NoticeLook);
}

QPixmap THyperliensFaciles::captureSchematic()
{
    // A fixed 420 by 292 drawing with absolute coordinates: changing W or H does not move anything
    // drawn inside.
    constexpr int W = 420;
    constexpr int H = 292;
    QPixmap pixmap(W, H);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont small = p.font();
    small.setPixelSize(10);
    p.setFont(small);
    const QColor frame(0x50, 0x60, 0x78);
    const QColor chrome(0xE4, 0xE8, 0xF0);
    const QColor selection(0x33, 0x66, 0xCC);

    // A browser window with its address bar.
    const QRectF browser(8, 8, 404, 118);
    p.setPen(QPen(frame, 1.5));
    p.setBrush(chrome);
    p.drawRoundedRect(browser, 6, 6);
    p.setBrush(Qt::white);
    // The page area under the browser chrome, 16 pixels from the frame's sides.
    p.drawRect(QRectF(16, 54, 388, 64));
    // Three window dots at x 22, 36 and 50, all on y 20.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(QColor(0xB0, 0xB8, 0xC8));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(22 + i * 14, 20), 4, 4);
    }
    const QRectF addressBar(70, 28, 330, 18);
    p.setPen(QPen(frame, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(addressBar, 4, 4);
    p.setBrush(selection);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(78, 31, 200, 12));
    p.setPen(Qt::white);
    p.drawText(QRectF(80, 31, 196, 12), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("https://www.exemple.fr/page.html"));
    p.setPen(QColor(0x70, 0x70, 0x70));
    // Four grey lines of page text 12 pixels apart; the last ends at x 200 instead of 270.
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(28, 68 + i * 12), QPointF(i == 3 ? 200 : 270, 68 + i * 12));
    // Points from the step-1 mark at (296, 72) toward the selected address.
    drawArrow(p, QPointF(284, 66), QPointF(250, 44));
    drawStep(p, QPointF(296, 72), 1);
    p.setPen(Qt::black);
    p.drawText(QRectF(310, 62, 92, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("clic : tout\nest sélectionné"));
    drawStep(p, QPointF(296, 102), 2);
    p.drawText(QRectF(310, 92, 92, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ctrl+C"));

    // An image and its properties box.
    const QRectF picture(16, 150, 92, 70);
    p.setPen(QPen(frame, 1));
    p.setBrush(QColor(0xCF, 0xE6, 0xFA));
    p.drawRect(picture);
    p.setBrush(QColor(0x6E, 0xA8, 0x4C));
    QPainterPath hills;
    hills.moveTo(picture.bottomLeft());
    hills.lineTo(picture.left() + 30, picture.top() + 30);
    hills.lineTo(picture.left() + 52, picture.top() + 50);
    hills.lineTo(picture.left() + 70, picture.top() + 36);
    hills.lineTo(picture.bottomRight());
    hills.closeSubpath();
    p.drawPath(hills);
    p.setBrush(QColor(0xF2, 0xC1, 0x2E));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(picture.right() - 18, picture.top() + 16), 8, 8);
    drawStep(p, QPointF(60, 236), 1);
    p.setPen(Qt::black);
    p.drawText(QRectF(74, 228, 60, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("clic droit"));

    // Everything below is placed relative to box, so moving box moves the whole dialog.
    const QRectF box(150, 140, 262, 142);
    p.setPen(QPen(frame, 1.5));
    p.setBrush(chrome);
    p.drawRect(box);
    p.setBrush(frame);
    p.drawRect(QRectF(box.left(), box.top(), box.width(), 16));
    p.setPen(Qt::white);
    p.drawText(QRectF(box.left() + 6, box.top(), box.width() - 12, 16), Qt::AlignVCenter,
               QStringLiteral("Propriétés de l'image"));
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left() + 8, box.top() + 24, 120, 14), Qt::AlignVCenter, QStringLiteral("Adresse (URL) :"));
    const QRectF urlField(box.left() + 8, box.top() + 40, 200, 18);
    p.setBrush(Qt::white);
    p.setPen(QPen(frame, 1));
    p.drawRect(urlField);
    p.setBrush(selection);
    p.setPen(Qt::NoPen);
    p.drawRect(urlField.adjusted(3, 3, -3, -3));
    p.setPen(Qt::white);
    p.drawText(urlField.adjusted(5, 0, -5, 0), Qt::AlignVCenter, QStringLiteral("https://img.exemple.fr/photo.png"));
    // The box is widened when the address does not fit.
    drawArrow(p, QPointF(box.right() - 30, box.top() + 49), QPointF(box.right() - 4, box.top() + 49));
    p.setPen(Qt::black);
    drawStep(p, QPointF(box.left() + 20, box.top() + 80), 2);
    p.drawText(QRectF(box.left() + 34, box.top() + 70, 220, 20), Qt::AlignVCenter,
               QStringLiteral("sélectionner toute l'adresse"));
    drawStep(p, QPointF(box.left() + 20, box.top() + 110), 3);
    p.drawText(QRectF(box.left() + 34, box.top() + 100, 220, 20), Qt::AlignVCenter, QStringLiteral("Ctrl+C"));
    // Joins the picture's right edge to the box's left side, level with the address field.
    drawArrow(p, QPointF(picture.right() + 4, picture.center().y()), QPointF(box.left() - 4, box.top() + 40));
    return pixmap;
}
