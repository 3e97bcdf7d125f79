/*
 * Drives the hyperlink builder window from the main form the way a user would. It checks the
 * builder's captions, its single-window rule, its saved position, the BBCode it places on the
 * clipboard for eight forms and several forum dialects, its input-error boxes and its clear
 * buttons. init deletes the settings file, shows a fresh TForm1 and clears the recorded desktop
 * events. cleanup closes the builder, flushes deferred deletes and checks that the global
 * HyperliensFaciles pointer is null again. Input goes through actions, tab clicks and key events,
 * and results are read from the clipboard and from TestEnv::desktop(), which records boxes, beeps
 * and notices.
 */
#include "named.h"
#include "showplace.h"
#include "testenv.h"

#include "controls/rbpanel.h"
#include "markup/tcodemagique.h"
#include "markup/thyperliensfaciles.h"
#include "platform/profile.h"
#include "shell/tform1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <memory>

namespace {

// Expected text of the success notice after a compose. It starts with CR LF, and compose compares
// it whole, so those two characters are part of the check.
const QString NoticeText = QStringLiteral("\r\nLe BBCode généré, est placé dans votre Presse-papiers.");
// Message box texts expected by inputErrors, one per kind of rejected input: an empty step-1
// field, an empty form-5 text field, nothing copied to the clipboard, and a step-1 address without
// @ in forms 5 and 6.
const QString StepOneEmpty = QStringLiteral("Le champ \"Étape 1\" est vide...");
const QString StepTwoEmpty = QStringLiteral("Le champ \"Étape 2\" est vide...");
const QString StepTwoNotDone = QStringLiteral("L'étape 2 n'est pas encore effectuée...");
const QString MailtoInvalid = QStringLiteral("En \"Étape 1\", l'adresse mailto n'est pas valide...");

// Each form: its tab, its step-1 field, its typed step-2 field (form 5 only).
struct FormParts
{
    // Object name of the PageControl1 page that holds the form; showTab clicks it before anything
    // is typed.
    const char *tab;
    // Object name of the QLineEdit that fillAndCompose clears and types step1 into.
    const char *step1;
    // Null for every entry except form 5, whose link text is typed into Edit68 and whose expected
    // output takes that text from step2.
    const char *step2;
};
// Indexed by form number minus one, and form n's step-3 button is SpeedButton n. Forms 1–2 sit on
// TabSheet2, 3–4 on TabSheet3, 5–6 on TabSheet4 and 7–8 on TabSheet5.
const FormParts Forms[] = {
    {"TabSheet2", "Edit38", nullptr}, {"TabSheet2", "Edit28", nullptr},  {"TabSheet3", "Edit58", nullptr},
    {"TabSheet3", "Edit88", nullptr}, {"TabSheet4", "Edit61", "Edit68"}, {"TabSheet4", "Edit78", nullptr},
    {"TabSheet5", "Edit48", nullptr}, {"TabSheet5", "Edit98", nullptr},
};

// Finds the success notice by its look rather than by a pointer: a visible top-level QDialog with
// the expected window title, one of whose labels holds the generated-BBCode sentence. Returns null
// when none is shown, and noticeClosesByItself polls for that.
QDialog *visibleNotice()
{
    // topLevelWidgets also lists hidden windows, hence the visibility and title filters before the
    // labels are searched.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible() || dialog->windowTitle() != QStringLiteral("Pastelmoirine"))
            continue;
        for (const QLabel *label : dialog->findChildren<QLabel *>())
            if (label->text().contains(QStringLiteral("Le BBCode généré")))
                return dialog;
    }
    return nullptr;
}

} // namespace

// The hyperlink builder as a forum writer uses it: open it from the main
// window, fill a form, copy an address, press step 3 and paste the result.
class TestHyperliensFaciles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Opens the builder as the main menu does, by triggering mmHyperliensF, then reads the global
    // HyperliensFaciles pointer that the action should set. Returns null if no window came up, so
    // callers can QVERIFY the result.
    THyperliensFaciles *open()
    {
        named<QAction>(m_form, "mmHyperliensF")->trigger();
        THyperliensFaciles *w = HyperliensFaciles;
        // Activates only an existing window, so a failed open gives a null result instead of a
        // crash here.
        if (w)
            w->activateWindow();
        return w;
    }

    // Looks a child up by object name. On a miss it prints a warning containing "missing", which
    // initTestCase turns into a test failure, and returns null.
    template <typename T> static T *part(QWidget *w, const char *name)
    {
        T *child = w->findChild<T *>(QLatin1String(name));
        if (!child)
            qWarning("missing component %s", name);
        return child;
    }

    // Types as the keyboard does, accented letters included.
    static void type(QWidget *widget, const QString &text)
    {
        // ASCII characters go through keyClick as a char. Others, such as é or à, are sent as
        // Key_unknown events that carry the character as text. For example, "à effacer" sends one
        // text event and then eight key clicks.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(widget, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Switches pages with a real mouse click on the tab's rectangle, so handlers tied to the click
    // or to the page change run, then checks that the page became current. Callers wrap the call
    // in QVERIFY or PM_VERIFY, hence the bool result and [[nodiscard]].
    [[nodiscard]] static bool showTab(THyperliensFaciles *w, const char *tab)
    {
        auto *pages = part<QTabWidget>(w, "PageControl1");
        const int index = pages->indexOf(part<QWidget>(w, tab));
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
        PM_COMPARE(pages->currentIndex(), index);
        return true;
    }

    // A null argument empties the clipboard with a fresh QMimeData that has no text, so the
    // builder finds nothing copied rather than an empty string. The clipboard takes ownership of
    // that QMimeData.
    static void setClipboard(const QString *text)
    {
        if (text)
            QGuiApplication::clipboard()->setText(*text);
        else
            QGuiApplication::clipboard()->setMimeData(new QMimeData);
    }

    // Fills form n (1-based) through the keyboard and presses its step-3 button.
    [[nodiscard]] static bool fillAndCompose(THyperliensFaciles *w, int n, const QString &step1,
                                             const QString &step2 = QString())
    {
        // n is 1-based and must lie in 1..8 to index Forms.
        const FormParts &f = Forms[n - 1];
        PM_VERIFY(showTab(w, f.tab));
        auto *edit = part<QLineEdit>(w, f.step1);
        // Clears the field first, so text left by an earlier call is not typed onto.
        edit->clear();
        type(edit, step1);
        // Only form 5 has a second field; for the others step2 is ignored.
        if (f.step2) {
            auto *second = part<QLineEdit>(w, f.step2);
            second->clear();
            type(second, step2);
        }
        // The step-3 button name is built from n; for example, n = 6 gives "SpeedButton6".
        auto *button = part<QToolButton>(w, QByteArray("SpeedButton" + QByteArray::number(n)).constData());
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

private slots:
    // Any matching warning fails the test. Broken signal-slot connections print "No such slot" or
    // "No such signal", and part() prints "missing" for an absent child.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)|missing"))); }

    // Each test gets fresh settings and a fresh main window, so a saved position or a chosen
    // dialect does not carry over. Desktop records are cleared after the window is shown, so
    // start-up events are not counted.
    void init()
    {
        QFile::remove(TestEnv::settingsFile());
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        TestEnv::desktop().clear();
    }

    void cleanup()
    {
        if (HyperliensFaciles)
            HyperliensFaciles->close();
        // Flushes objects queued with deleteLater before the main window itself is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_form.reset();
        // The global pointer must be null again, so the next test's open() cannot pick up a stale
        // window.
        QVERIFY(!HyperliensFaciles);
    }

    // Checks that the toolbar button opens a non-modal, stay-on-top window of fixed size on
    // TabSheet2. Both launchers are disabled while it is open, a second call creates no second
    // window, and closing gives the launchers back.
    void opensOnceAndGivesTheCommandsBack()
    {
        QVERIFY(named<QAction>(m_form, "mmHyperliensF")->isEnabled());
        QVERIFY(named<QToolButton>(m_form, "btnHyperliens")->isEnabled());
        QTest::mouseClick(named<QToolButton>(m_form, "btnHyperliens"), Qt::LeftButton);
        // The QPointer turns null once the window object is deleted, which the PM_TRY_VERIFY below
        // waits for.
        QPointer<THyperliensFaciles> w = HyperliensFaciles;
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->objectName(), QStringLiteral("HyperliensFaciles"));
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("H y p e r l i e n s    F a c i l e s  :  création de multiples hyperliens"));
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!w->isModal());
        QCOMPARE(w->size(), QSize(751, 379));
        QCOMPARE(part<QTabWidget>(w, "PageControl1")->currentWidget(), part<QWidget>(w, "TabSheet2"));
        QVERIFY(!named<QAction>(m_form, "mmHyperliensF")->isEnabled());
        QVERIFY(!named<QToolButton>(m_form, "btnHyperliens")->isEnabled());

        // The one-window rule holds also for a direct call (the toolbar's).
        m_form->CreationHyperliens();
        QCOMPARE(HyperliensFaciles, w.data());
        // Counting the main form's builder children, not just comparing pointers, also catches a
        // second window that was created but not made global.
        QCOMPARE(m_form->findChildren<THyperliensFaciles *>().size(), 1);

        // The board stays usable while the builder is open.
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), QStringLiteral("abc"));
        QVERIFY(m_form->board()->toPlainText().contains(QStringLiteral("abc")));

        w->close();
        // Closing must clear the global at once, while the object may be deleted later, hence the
        // separate wait on the QPointer.
        QVERIFY(!HyperliensFaciles);
        QVERIFY(named<QAction>(m_form, "mmHyperliensF")->isEnabled());
        QVERIFY(named<QToolButton>(m_form, "btnHyperliens")->isEnabled());
        PM_TRY_VERIFY(!w);

        // A new window: the fields start empty.
        THyperliensFaciles *again = open();
        QVERIFY(again);
        QVERIFY(part<QLineEdit>(again, "Edit38")->text().isEmpty());
    }

    // The markup toolbar window has its own launcher. It disables the main menu entry like the
    // others do, and a second click reuses the open window.
    void openedFromTheMarkupToolbar()
    {
        m_form->btnCodeMagicClick();
        QVERIFY(CodeMagique);
        auto *launcher = CodeMagique->findChild<QToolButton *>(QStringLiteral("btnHyperliensFaciles"));
        QVERIFY(launcher);
        QTest::mouseClick(launcher, Qt::LeftButton);
        QPointer<THyperliensFaciles> w = HyperliensFaciles;
        QVERIFY(w);
        QVERIFY(!named<QAction>(m_form, "mmHyperliensF")->isEnabled());
        QTest::mouseClick(launcher, Qt::LeftButton);
        QCOMPARE(HyperliensFaciles, w.data());
        QCOMPARE(m_form->findChildren<THyperliensFaciles *>().size(), 1);
    }

    void positionKeptUnderItsSection()
    {
        // Left and Top written beforehand under the HyperliensFaciles section must be where the
        // window appears. On close, the new position is written back and no Width key is added.
        IniFile(TestEnv::settingsFile()).writeInteger(QStringLiteral("HyperliensFaciles"), QStringLiteral("Left"), 37);
        IniFile(TestEnv::settingsFile()).writeInteger(QStringLiteral("HyperliensFaciles"), QStringLiteral("Top"), 41);
        // Constructed before open(), so it is already in place when the window is created.
        ShowPlace<THyperliensFaciles> place;
        THyperliensFaciles *w = open();
        QVERIFY(w);
        QCOMPARE(w->geometry().topLeft(), QPoint(37, 41));
        // Created there, not moved there once shown.
        QVERIFY(place.geometry);
        QCOMPARE(place.geometry->topLeft(), QPoint(37, 41));
        // Moves the window by hand to 64, 72; close must save these values, not the 37, 41 it was
        // opened at.
        w->setGeometry(QRect(QPoint(64, 72), w->size()));
        w->close();
        // Reads with a default of -1, so a missing key cannot pass as one of the expected
        // positions.
        const IniFile ini(TestEnv::settingsFile());
        QCOMPARE(ini.readInteger(QStringLiteral("HyperliensFaciles"), QStringLiteral("Left"), -1), 64);
        QCOMPARE(ini.readInteger(QStringLiteral("HyperliensFaciles"), QStringLiteral("Top"), -1), 72);
        QVERIFY(!ini.valueExists(QStringLiteral("HyperliensFaciles"), QStringLiteral("Width")));
    }

    // clang-format off
    void texts_data()
    {
        // One row per captioned control: eight step-3 buttons sharing one padded caption, eight
        // titled panels, five tab labels and nine Effacer buttons.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The caption has 24 spaces in front and 46 behind, and the comparison is exact, so the
        // padding is checked too.
        const QString step3 = QString(24, u' ')
                              + QStringLiteral("ÉTAPE 3 : Pour terminer, clic ici sur ce bouton et le code sera "
                                               "automatiquement composé et placé dans votre Presse-papiers")
                              + QString(46, u' ');
        for (int n = 1; n <= 8; ++n)
            QTest::addRow("SpeedButton%d", n) << QStringLiteral("SpeedButton%1").arg(n) << step3;
        const char *titles[] = {
            "TEXTE POINTANT VERS UNE PAGE WEB en TROIS étapes numérotées",
            "IMAGE WEB POINTANT VERS UNE PAGE WEB en TROIS étapes numérotées",
            "TEXTE POINTANT VERS UNE IMAGE WEB en TROIS étapes numérotées",
            "IMAGE WEB POINTANT VERS UNE IMAGE WEB en TROIS étapes numérotées",
            "TEXTE POINTANT VERS UNE LIEN MAILTO EN TROIS étapes numérotées",
            "IMAGE WEB POINTANT VERS UNE LIEN MAILTO EN TROIS étapes numérotées",
            "TEXTE POINTANT VERS UN LIEN MUSIQUE WEB en TROIS étapes numérotées",
            "IMAGE WEB POINTANT VERS UN LIEN MUSIQUE WEB en TROIS étapes numérotées",
        };
        for (int n = 1; n <= 8; ++n)
            QTest::addRow("RbPanel%d", n) << QStringLiteral("RbPanel%1").arg(n) << QString::fromUtf8(titles[n - 1]);
        const char *tabs[] = {"Comment capturer...", "Hyperlien vers page Web", "Hyperlien vers image Web",
                              "Hyperlien vers messagerie", "Hyperlien vers musique Web"};
        for (int n = 1; n <= 5; ++n)
            QTest::addRow("TabSheet%d", n) << QStringLiteral("TabSheet%1").arg(n) << QString::fromUtf8(tabs[n - 1]);
        // BitBtn1 to BitBtn9 are the clear buttons; clearButtons checks which field each one
        // empties.
        for (int n = 1; n <= 9; ++n)
            QTest::addRow("BitBtn%d", n) << QStringLiteral("BitBtn%1").arg(n) << QStringLiteral("Effacer");
    }
    // clang-format on
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        THyperliensFaciles *w = open();
        QVERIFY(w);
        // How the text is read depends on the widget's type: a button's text, a TRbPanel's
        // caption, or otherwise the tab label of that page in PageControl1.
        QWidget *c = w->findChild<QWidget *>(name);
        QVERIFY(c);
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            QCOMPARE(b->text(), text);
        else if (auto *p = qobject_cast<TRbPanel *>(c))
            QCOMPARE(p->caption(), text);
        else {
            auto *pages = part<QTabWidget>(w, "PageControl1");
            QCOMPARE(pages->tabText(pages->indexOf(c)), text);
        }
    }

    // On the help tab, both notes are read-only and mention Ctrl+C, and the picture label holds a
    // real drawing.
    void helpTabExplains()
    {
        THyperliensFaciles *w = open();
        QVERIFY(w);
        QVERIFY(showTab(w, "TabSheet1"));
        for (const char *memo : {"Memo1", "Memo2"}) {
            auto *m = part<QPlainTextEdit>(w, memo);
            QVERIFY(m->isReadOnly());
            QVERIFY(m->toPlainText().contains(QStringLiteral("Ctrl+C")));
        }
        QVERIFY(part<QPlainTextEdit>(w, "Memo1")->toPlainText().contains(QStringLiteral("barre d'adresse")));
        QVERIFY(part<QPlainTextEdit>(w, "Memo2")->toPlainText().contains(QStringLiteral("Propriétés de l'image")));
        // The picture is drawn, not blank.
        const QImage picture = part<QLabel>(w, "Image1")->pixmap().toImage();
        QVERIFY(!picture.isNull());
        // Samples every fourth pixel in each direction and counts the non-white ones. A 400 by 300
        // picture gives 100 × 75 = 7500 samples, so more than 500 rules out a blank or nearly
        // blank picture.
        int coloured = 0;
        for (int y = 0; y < picture.height(); y += 4)
            for (int x = 0; x < picture.width(); x += 4)
                coloured += picture.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(coloured > 500);
        QCOMPARE(part<QLabel>(w, "Label19")->text(),
                 QStringLiteral("N'oubliez pas l'utilisation très pratique du MENU CONTEXTUEL :"));
    }

    // clang-format off
    void compose_data()
    {
        // Rows for every form under three dialects with their own spelling, plus two dialects that
        // use the default one. dialectItem names the main-form action that selects the dialect.
        QTest::addColumn<QString>("dialectItem");
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("step1");
        QTest::addColumn<QString>("step2");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("expected");
        // The & in the query and the space in the image address appear unchanged in the expected
        // output, so the test checks that they pass through as typed.
        const QString page = QStringLiteral("https://www.exemple.fr/forum/sujet.php?id=4&page=2");
        const QString image = QStringLiteral("http://img.exemple.fr/photo 1.png");
        const QString sound = QStringLiteral("http://son.exemple.fr/air.mid");
        const QString text = QStringLiteral("Voyez ça ");
        const QString mail = QStringLiteral("moi@exemple.fr");
        // How one dialect spells links: open and close wrap the target address of a url tag, and
        // the mail fields wrap a mail address. ForumsVRN writes mail links as url tags with a
        // mailto: prefix.
        struct Dialect
        {
            const char *item;
            QString open;  // before the address
            QString close; // after it
            QString mailOpen;
            QString mailClose;
            QString mailEnd;
        };
        const Dialect dialects[] = {
            {"ForumsphpBB", "[url=", "]", "[email=", "]", "[/email]"},
            {"ForumsDVP", "[url=\"", "\"]", "[email=\"", "\"]", "[/email]"},
            {"ForumsVRN", "[url='", "']", "[url='mailto:", "']", "[/url]"},
        };
        for (const Dialect &d : dialects) {
            // Row names look like "ForumsDVP form 3". For ForumsphpBB form 1 the expected value is
            // [url=<page>]Voyez ça [/url].
            auto row = [&](int form, const QString &s1, const QString &s2, const QString &clip, const QString &exp) {
                QTest::addRow("%s form %d", d.item, form)
                    << QString::fromLatin1(d.item) << form << s1 << s2 << clip << exp;
            };
            row(1, text, {}, page, d.open + page + d.close + text + "[/url]");
            row(2, image, {}, page, d.open + page + d.close + "[img]" + image + "[/img][/url]");
            row(3, text, {}, image, d.open + image + d.close + text + "[/url]");
            // Form 4 copies a different address (the image plus ?grand) than the one typed, so the
            // test can tell the link target from the picture.
            row(4, image, {}, image + "?grand", d.open + image + "?grand" + d.close + "[img]" + image + "[/img][/url]");
            // Form 5 takes its text from step2 rather than from the clipboard, and ends with the
            // dialect's mailEnd tag.
            row(5, mail, text, {}, d.mailOpen + mail + d.mailClose + text + d.mailEnd);
            row(6, mail, {}, image, d.mailOpen + mail + d.mailClose + "[img]" + image + "[/img]" + d.mailEnd);
            row(7, text, {}, sound, d.open + sound + d.close + text + "[/url]");
            row(8, image, {}, sound, d.open + sound + d.close + "[img]" + image + "[/img][/url]");
        }
        // Other dialects take the default spelling.
        QTest::newRow("ForumsMyBBG form 1") << "ForumsMyBBG" << 1 << text << QString() << page
                                            << "[url=" + page + "]" + text + "[/url]";
        QTest::newRow("ForumsSM form 5") << "ForumsSM" << 5 << mail << text << QString()
                                         << "[email=" + mail + "]" + text + "[/email]";
    }
    // clang-format on
    void compose()
    {
        QFETCH(QString, dialectItem);
        QFETCH(int, form);
        QFETCH(QString, step1);
        QFETCH(QString, step2);
        QFETCH(QString, clipboard);
        QFETCH(QString, expected);
        // The dialect is chosen on the main form before the builder is opened.
        m_form->findChild<QAction *>(dialectItem)->trigger();
        THyperliensFaciles *w = open();
        QVERIFY(w);
        // Form 5 needs nothing on the clipboard: it works whatever it holds.
        setClipboard(clipboard.isEmpty() ? nullptr : &clipboard);
        // Cleared after the clipboard set-up, so only what the compose itself triggers is
        // recorded.
        TestEnv::desktop().clear();
        QVERIFY(fillAndCompose(w, form, step1, step2));
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        // A successful compose gives two Asterisk beeps, one notice and no message box.
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>({Desktop::Beep::Asterisk, Desktop::Beep::Asterisk}));
        QCOMPARE(TestEnv::desktop().notices.size(), 1);
        QCOMPARE(TestEnv::desktop().notices[0].caption, QStringLiteral("Pastelmoirine"));
        QCOMPARE(TestEnv::desktop().notices[0].text, NoticeText);
        // The notice asks for a display time of 2010 ms.
        QCOMPARE(TestEnv::desktop().notices[0].milliseconds, 2010);
        // Nothing goes into the board.
        QVERIFY(m_form->board()->toPlainText().isEmpty());
    }

    void composingTwiceWrapsTheResult()
    {
        THyperliensFaciles *w = open();
        QVERIFY(w);
        const QString page = QStringLiteral("http://a.fr/");
        setClipboard(&page);
        QVERIFY(fillAndCompose(w, 1, QStringLiteral("lien")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("[url=http://a.fr/]lien[/url]"));
        QTest::mouseClick(part<QToolButton>(w, "SpeedButton1"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("[url=[url=http://a.fr/]lien[/url]]lien[/url]"));
    }

    // clang-format off
    void inputErrors_data()
    {
        // Each row names the one message box expected. For the clipboard-based forms, an empty
        // step 1 is reported even when nothing was copied, so step 1 is checked before the
        // clipboard.
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("step1");
        QTest::addColumn<QString>("step2");
        QTest::addColumn<bool>("clipboardHasText");
        QTest::addColumn<QString>("message");
        for (int n : {1, 2, 3, 4, 7, 8}) {
            QTest::addRow("form %d, empty step 1, empty clipboard", n) << n << "" << "" << false << StepOneEmpty;
            QTest::addRow("form %d, empty step 1", n) << n << "" << "" << true << StepOneEmpty;
            QTest::addRow("form %d, nothing copied", n) << n << "texte" << "" << false << StepTwoNotDone;
        }
        // For form 5 the order is empty address, then missing @, then empty text; the "both empty"
        // row gets the step-1 message.
        QTest::newRow("form 5, empty address") << 5 << "" << "texte" << true << StepOneEmpty;
        QTest::newRow("form 5, address without @") << 5 << "moi.exemple.fr" << "texte" << true << MailtoInvalid;
        QTest::newRow("form 5, empty text") << 5 << "moi@exemple.fr" << "" << true << StepTwoEmpty;
        QTest::newRow("form 5, both empty") << 5 << "" << "" << false << StepOneEmpty;
        QTest::newRow("form 6, empty address") << 6 << "" << "" << true << StepOneEmpty;
        QTest::newRow("form 6, address without @") << 6 << "moi.exemple.fr" << "" << true << MailtoInvalid;
        // Form 6 checks its address as form 5 does, then checks the clipboard like the other
        // forms.
        QTest::newRow("form 6, nothing copied") << 6 << "moi@exemple.fr" << "" << false << StepTwoNotDone;
    }
    // clang-format on
    void inputErrors()
    {
        QFETCH(int, form);
        QFETCH(QString, step1);
        QFETCH(QString, step2);
        QFETCH(bool, clipboardHasText);
        QFETCH(QString, message);
        THyperliensFaciles *w = open();
        QVERIFY(w);
        const QString before = QStringLiteral("http://avant.fr/");
        // The known address put here must still be on the clipboard afterwards, which shows that a
        // rejected compose leaves the clipboard unchanged.
        setClipboard(clipboardHasText ? &before : nullptr);
        TestEnv::desktop().clear();
        QVERIFY(fillAndCompose(w, form, step1, step2));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes[0].text, message);
        QCOMPARE(TestEnv::desktop().boxes[0].icon, Desktop::Icon::Information);
        QCOMPARE(TestEnv::desktop().boxes[0].buttons, Desktop::Buttons::Ok);
        // An error gives one Exclamation beep and no notice, unlike the two Asterisk beeps of a
        // success.
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>({Desktop::Beep::Exclamation}));
        QVERIFY(TestEnv::desktop().notices.isEmpty());
        const QMimeData *now = QGuiApplication::clipboard()->mimeData();
        // After emptying, mimeData may be null or may lack text; both count as no text.
        QCOMPARE(now && now->hasText(), clipboardHasText);
        if (clipboardHasText)
            QCOMPARE(QGuiApplication::clipboard()->text(), before);
    }

    // clang-format off
    void clearButtons_data()
    {
        // Each clear button is paired with its tab and the one field it empties. TabSheet4 has
        // three of them, for Edit61, Edit68 and Edit78.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        const char *rows[][3] = {{"TabSheet2", "BitBtn1", "Edit38"}, {"TabSheet2", "BitBtn2", "Edit28"},
                                 {"TabSheet3", "BitBtn3", "Edit58"}, {"TabSheet3", "BitBtn4", "Edit88"},
                                 {"TabSheet4", "BitBtn5", "Edit61"}, {"TabSheet4", "BitBtn6", "Edit68"},
                                 {"TabSheet4", "BitBtn7", "Edit78"}, {"TabSheet5", "BitBtn8", "Edit48"},
                                 {"TabSheet5", "BitBtn9", "Edit98"}};
        for (const auto &r : rows)
            QTest::newRow(r[1]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]) << QString::fromLatin1(r[2]);
    }
    // clang-format on
    void clearButtons()
    {
        QFETCH(QString, tab);
        QFETCH(QString, button);
        QFETCH(QString, edit);
        THyperliensFaciles *w = open();
        QVERIFY(w);
        QVERIFY(showTab(w, tab.toLatin1().constData()));
        auto *field = w->findChild<QLineEdit *>(edit);
        QVERIFY(field);
        // Every other line edit gets a marker text, so the check below shows that the button
        // empties only its own field.
        type(field, QStringLiteral("à effacer"));
        for (QLineEdit *other : w->findChildren<QLineEdit *>())
            if (other != field)
                other->setText(QStringLiteral("reste"));
        QTest::mouseClick(w->findChild<QPushButton *>(button), Qt::LeftButton);
        QVERIFY(field->text().isEmpty());
        // After clearing, focus moves to the emptied field, ready for new input.
        QCOMPARE(w->focusWidget(), field);
        for (QLineEdit *other : w->findChildren<QLineEdit *>())
            if (other != field)
                QCOMPARE(other->text(), QStringLiteral("reste"));
    }

    // clang-format off
    void tabsFocusTheirFirstField_data()
    {
        // Coming to a form tab from the help tab puts focus on that tab's first step-1 field.
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("edit");
        QTest::newRow("page") << "TabSheet2" << "Edit38";
        QTest::newRow("image") << "TabSheet3" << "Edit58";
        QTest::newRow("mail") << "TabSheet4" << "Edit61";
        QTest::newRow("sound") << "TabSheet5" << "Edit48";
    }
    // clang-format on
    void tabsFocusTheirFirstField()
    {
        QFETCH(QString, tab);
        QFETCH(QString, edit);
        THyperliensFaciles *w = open();
        QVERIFY(w);
        // Starting from TabSheet1 makes the next click a real page change, even for TabSheet2,
        // which is the page open at start.
        QVERIFY(showTab(w, "TabSheet1"));
        QVERIFY(showTab(w, tab.toLatin1().constData()));
        QCOMPARE(w->focusWidget(), w->findChild<QWidget *>(edit));
    }

    // The notice has no button and no icon: a line of text in a small
    // window, gone by itself.
    void noticeClosesByItself()
    {
        // Unlike the shared recorder, this handler lets the notice actually appear so it can be
        // inspected. The scope guard puts the shared recorder back even when a failed check
        // returns early.
        NoticePassThrough desktop;
        Desktop::setHandler(&desktop);
        const auto restore = qScopeGuard([] { Desktop::setHandler(&TestEnv::desktop()); });
        THyperliensFaciles *w = open();
        QVERIFY(w);
        const QString page = QStringLiteral("http://a.fr/");
        setClipboard(&page);
        QVERIFY(fillAndCompose(w, 1, QStringLiteral("lien")));
        QCOMPARE(desktop.notices.size(), 1);
        QVERIFY(visibleNotice());
        QDialog *notice = visibleNotice();
        QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(notice->findChildren<QAbstractButton *>().isEmpty());
        for (const QLabel *label : notice->findChildren<QLabel *>())
            QVERIFY2(label->pixmap().isNull(), "an icon");
        // The height is printed on failure, to show how far it fell below the 110-pixel minimum.
        QVERIFY2(notice->height() >= 110, qPrintable(QString::number(notice->height())));
        // The builder stays usable while the notice is up.
        QTest::keyClicks(part<QLineEdit>(w, "Edit38"), QStringLiteral("!"));
        QCOMPARE(part<QLineEdit>(w, "Edit38")->text(), QStringLiteral("lien!"));
        // Polls until no notice is visible, which means it closed without any click.
        PM_TRY_VERIFY(!visibleNotice());
    }
};

PM_TEST_MAIN(TestHyperliensFaciles)
#include "tst_hyperliensfaciles.moc"
