/*
 * Drives the main window TForm1 through its forum dialect menu and its tag insertion methods. The
 * tests check the checked menu item, the status label, the settings file, and the board's text and
 * character formats. Each test builds a fresh window with start(). Before it, init wipes the
 * settings file, the desktop, the active indicator target and the global open and close tag
 * strings, and puts a sentinel on the clipboard. Insertion follows the toolbar's order: clickSlot
 * loads the dialect's spelling through setTagStrings, then calls a member taken from the Methods
 * table. ToolbarStandIn is registered as the active MarkupIndicators while it lives, so tests can
 * read what the form reports to a toolbar.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "markup/markupindicators.h"
#include "markup/tagspellings.h"
#include "markup/tcodemagique.h"
#include "platform/profile.h"
#include "shell/tform1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>

#include <iterator>
#include <memory>

namespace {

// Stands in for the markup toolbar: remembers which strips are lit and the
// label it was given, and is the active toolbar while it lives.
class ToolbarStandIn : public MarkupIndicators
{
public:
    // The constructor registers the object and the destructor clears the registration, so the
    // active target follows the object's scope; cycleOutlivesTheToolbar relies on this when it
    // expects MarkupIndicators::active() to be null after the block.
    ToolbarStandIn() { MarkupIndicators::setActive(this); }
    ~ToolbarStandIn() override { MarkupIndicators::setActive(nullptr); }
    // Strips are kept by panel name in a set, so a strip is held at most once and removing an
    // unlit one changes nothing; tests count lit strips with litNames.size().
    void setIndicatorLit(TagSlot slot, bool lit) override
    {
        if (lit)
            litNames.insert(indicatorPanelName(slot));
        else
            litNames.remove(indicatorPanelName(slot));
    }
    // Only the last label given is kept; toolbarLabelFollowsTheChoice compares it with the main
    // window's label.
    void setDialectLabel(const QString &label) override { this->label = label; }

    QSet<QString> litNames;
    QString label;
};

using Method = void (TForm1::*)();

// One row per toolbar method: the name used in data row names, the TForm1 member to call, the slot
// whose strip it lights, and the feature whose spelling clickSlot loads.
struct SlotMethod
{
    const char *name;
    Method method;
    TagSlot slot;
    MarkupFeature feature;
};

// Tests index this table by position: 0 is bold, 1 italic, 9 quote and 10 code, so reordering rows
// changes what those tests click; the Size row is the only one pairing its slot with a differently
// named feature.
const SlotMethod Methods[] = {
    {"BBCodeGras", &TForm1::BBCodeGras, TagSlot::Gras, MarkupFeature::Gras},
    {"BBCodeItalique", &TForm1::BBCodeItalique, TagSlot::Italique, MarkupFeature::Italique},
    {"BBCodeSouligne", &TForm1::BBCodeSouligne, TagSlot::Souligne, MarkupFeature::Souligne},
    {"BBCodeBarre", &TForm1::BBCodeBarre, TagSlot::Barre, MarkupFeature::Barre},
    {"BBCodeIndent_Droite", &TForm1::BBCodeIndent_Droite, TagSlot::Indent_Droite, MarkupFeature::Indent_Droite},
    {"BBCodeAlign_Droite", &TForm1::BBCodeAlign_Droite, TagSlot::Align_Droite, MarkupFeature::Align_Droite},
    {"BBCodeCenter", &TForm1::BBCodeCenter, TagSlot::Center, MarkupFeature::Center},
    {"BBCodeImage", &TForm1::BBCodeImage, TagSlot::Image, MarkupFeature::Image},
    {"BBCodePage", &TForm1::BBCodePage, TagSlot::Page, MarkupFeature::Page},
    {"BBCodeQuote", &TForm1::BBCodeQuote, TagSlot::Quote, MarkupFeature::Quote},
    {"BBCodeCode", &TForm1::BBCodeCode, TagSlot::Code, MarkupFeature::Code},
    {"BBCodeSize", &TForm1::BBCodeSize, TagSlot::Size, MarkupFeature::SizeAssezGrande},
    {"BBCodeColor", &TForm1::BBCodeColor, TagSlot::Color, MarkupFeature::Color},
    {"BBCodeFont", &TForm1::BBCodeFont, TagSlot::Font, MarkupFeature::Font},
};

// Color and Font carry an argument in their opening tag; every other feature gets a null QString
// for tagSpelling.
QString argumentOf(MarkupFeature f)
{
    if (f == MarkupFeature::Color)
        return QStringLiteral("#00FF7F");
    if (f == MarkupFeature::Font)
        return QStringLiteral("Verdana");
    return QString();
}

// Put on the clipboard by init and compared again at the end of insertion tests, showing that
// insertion left the clipboard's text as it was.
const QString Sentinel = QStringLiteral("presse-papiers intact");

} // namespace

// Lets these enums be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(Dialect)
Q_DECLARE_METATYPE(TagSlot)
Q_DECLARE_METATYPE(MarkupFeature)

class TestForumDialects : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Returns bool so callers can wrap it in QVERIFY; the activation wait is checked before true
    // is returned, so later clicks and keys reach an active window.
    [[nodiscard]] bool start()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        m_form->activateWindow();
        PM_VERIFY(Await::active(m_form.get()));
        return true;
    }

    // Finds the menu action by its object name; the result is null if no child has that name, and
    // callers use it without checking.
    QAction *item(Dialect d) const { return m_form->findChild<QAction *>(dialectItemName(d)); }

    // Lists every checked dialect in AllDialects order; comparing it with a one-element list
    // proves that exactly one item is checked.
    QList<Dialect> checkedOnes() const
    {
        QList<Dialect> out;
        for (Dialect d : AllDialects)
            if (item(d)->isChecked())
                out << d;
        return out;
    }

    // As the toolbar does it: the spelling of the checked dialect, then the method.
    bool clickSlot(const SlotMethod &m)
    {
        // When setTagStrings reports no tags for this feature in the checked dialect, the method
        // is not called and false is returned; insertionMethods then checks that the text is
        // unchanged.
        if (!setTagStrings(tagSpelling(m.feature, m_form->checkedDialect(), argumentOf(m.feature))))
            return false;
        (m_form.get()->*m.method)();
        return true;
    }

    // The anchor goes at from and the position at to; equal values leave a bare caret, as
    // toolbarClickGivesTheBoardTheKeyboard does with (3, 3).
    void selectRange(int from, int to)
    {
        QTextCursor c = m_form->board()->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        m_form->board()->setTextCursor(c);
    }

    // QTextCursor::charFormat gives the format of the character just before the cursor, which
    // after selecting one character is the character at position.
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor c(m_form->board()->document());
        c.setPosition(position);
        c.setPosition(position + 1, QTextCursor::KeepAnchor);
        return c.charFormat();
    }

private slots:
    // Qt's warning for a connection to a slot or signal that does not exist becomes a test
    // failure.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)"))); }

    // Runs before every test function and every data row, so no state carries over between them.
    void init()
    {
        // With the file gone, start() reads no stored dialect unless the test writes one first.
        QFile::remove(TestEnv::settingsFile());
        TestEnv::desktop().clear();
        MarkupIndicators::setActive(nullptr);
        // Cleared so a spelling loaded by an earlier test cannot be used by a method called
        // without clickSlot.
        BBCodeOpenTag.clear();
        BBCodeCloseTag.clear();
        QGuiApplication::clipboard()->setText(Sentinel);
    }

    void cleanup()
    {
        // Only a shown form is closed; a test that failed before start() leaves the form null or
        // hidden.
        if (m_form && m_form->isVisible()) {
            // Leave without the quit question (its Yes would ask where to save).
            m_form->board()->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form->close();
        }
        // Destroys the form in every case, so the next start() creates a new one.
        m_form.reset();
    }

    // The stored index checks its item; anything else starts in phpBB. Closing
    // without a change writes the dialect in force.
    void restoreAndStore_data()
    {
        // A null value means no file is written, and "-" means the file exists without the BBCode
        // key. Every non-dialect value is expected to fall back to phpBB. The loop then adds one
        // row per dialect, named by its index and storing that index.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<Dialect>("started");
        QTest::newRow("no settings file") << QString() << Dialect::phpBB;
        QTest::newRow("no key") << QStringLiteral("-") << Dialect::phpBB;
        QTest::newRow("0") << QStringLiteral("0") << Dialect::phpBB;
        QTest::newRow("-1") << QStringLiteral("-1") << Dialect::phpBB;
        QTest::newRow("12") << QStringLiteral("12") << Dialect::phpBB;
        QTest::newRow("text") << QStringLiteral("VRN") << Dialect::phpBB;
        for (Dialect d : AllDialects)
            QTest::addRow("%d", dialectIndex(d)) << QString::number(dialectIndex(d)) << d;
    }
    void restoreAndStore()
    {
        QFETCH(QString, stored);
        QFETCH(Dialect, started);
        // OPTIONSKIN Checked=1 is written whenever a file is written, so only the BBCode key
        // differs between rows.
        if (!stored.isNull()) {
            IniFile ini(TestEnv::settingsFile());
            QVERIFY(ini.writeString(QStringLiteral("OPTIONSKIN"), QStringLiteral("Checked"), QStringLiteral("1")));
            if (stored != QLatin1String("-"))
                QVERIFY(ini.writeString(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), stored));
        }
        QVERIFY(start());
        QCOMPARE(checkedOnes(), QList<Dialect>{started});
        QCOMPARE(m_form->checkedDialect(), started);
        QCOMPARE(named<TRbPanel>(m_form, "TypeForum")->text(), dialectLabel(started));
        // Close must succeed with nothing modified. The default of -99 makes an absent key fail
        // the comparison instead of matching an index.
        QVERIFY(m_form->close());
        QCOMPARE(IniFile(TestEnv::settingsFile()).readInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), -99),
                 dialectIndex(started));
    }

    // Each item checks itself alone and shows its label; nothing is written
    // before the window closes.
    void chooseFromTheMenu_data()
    {
        QTest::addColumn<Dialect>("dialect");
        for (Dialect d : DialectMenuOrder)
            QTest::addRow("%s", qPrintable(dialectItemName(d))) << d;
    }
    void chooseFromTheMenu()
    {
        QFETCH(Dialect, dialect);
        {
            IniFile ini(TestEnv::settingsFile());
            QVERIFY(ini.writeInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), 4));
        }
        QVERIFY(start());
        QCOMPARE(checkedOnes(), QList<Dialect>{Dialect::AB});
        // These bytes are compared after two triggers to prove that choosing an item writes
        // nothing to disk.
        QFile before(TestEnv::settingsFile());
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        QAction *a = item(dialect);
        QVERIFY(a->isEnabled());
        QVERIFY(a->isCheckable());
        QCOMPARE(a->text(), dialectCaption(dialect));
        a->trigger();
        QCOMPARE(checkedOnes(), QList<Dialect>{dialect});
        QCOMPARE(named<TRbPanel>(m_form, "TypeForum")->text(), dialectLabel(dialect));
        // A second click on the checked item keeps it checked.
        a->trigger();
        QCOMPARE(checkedOnes(), QList<Dialect>{dialect});

        QFile after(TestEnv::settingsFile());
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), bytes);
        after.close();
        // The choice reaches the file only here, on close.
        QVERIFY(m_form->close());
        QCOMPARE(IniFile(TestEnv::settingsFile()).readInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), -99),
                 dialectIndex(dialect));
    }

    // The menu as the user reads it: the default, a separator, then the ten
    // others alphabetically by caption.
    void menuOrder()
    {
        QVERIFY(start());
        // Found by object name; its tooltip and title are checked against the exact French text.
        QMenu *menu = named<QMenu>(m_form, "CompatibiliteBBCode");
        QCOMPARE(menu->toolTip(), QStringLiteral("Compatibilité suivant le type de forums"));
        QStringList names;
        // Separators are recorded as "-" so the expected list also pins their position.
        for (const QAction *a : menu->actions())
            names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
        const QStringList expected = {
            QStringLiteral("ForumsphpBB"), QStringLiteral("-"),           QStringLiteral("ForumsAB"),
            QStringLiteral("ForumsDVP"),   QStringLiteral("ForumsIPB"),   QStringLiteral("ForumsMD_N"),
            QStringLiteral("ForumsMyBBG"), QStringLiteral("ForumsPHP_N"), QStringLiteral("ForumsSM"),
            QStringLiteral("ForumsVB"),    QStringLiteral("ForumsVRN"),   QStringLiteral("ForumsX"),
        };
        QCOMPARE(names, expected);
    }

    // The user's path: the submenu opened, an item clicked with the mouse.
    void chooseWithTheMouse()
    {
        QVERIFY(start());
        QMenu *menu = named<QMenu>(m_form, "CompatibiliteBBCode");
        QCOMPARE(menu->title(), QStringLiteral("Compatibilité BBCode"));
        // The popup is shown at a point inside the form, and its exposure is awaited before the
        // item's geometry is read.
        menu->popup(m_form->mapToGlobal(QPoint(20, 20)));
        QVERIFY(Await::exposed(menu));
        QAction *vrn = item(Dialect::VRN);
        // actionGeometry is in the menu's own coordinates, which is what mouseClick on the menu
        // widget expects.
        const QRect where = menu->actionGeometry(vrn);
        QVERIFY(where.isValid());
        QTest::mouseClick(menu, Qt::LeftButton, {}, where.center());
        // The checks run only once the menu has closed, after the click has been handled.
        PM_TRY_VERIFY(!menu->isVisible());
        QCOMPARE(checkedOnes(), QList<Dialect>{Dialect::VRN});
        QCOMPARE(named<TRbPanel>(m_form, "TypeForum")->text(), QStringLiteral("VRNews"));
        QCOMPARE(m_form->checkedDialect(), Dialect::VRN);
    }

    // With the toolbar open both labels change at once; with it closed only
    // the main window's.
    void toolbarLabelFollowsTheChoice()
    {
        QVERIFY(start());
        {
            ToolbarStandIn toolbar;
            item(Dialect::SM)->trigger();
            QCOMPARE(named<TRbPanel>(m_form, "TypeForum")->text(), QStringLiteral("Simple Machines F."));
            QCOMPARE(toolbar.label, QStringLiteral("Simple Machines F."));
            // The toolbar's caption is built from the label it was given.
            QCOMPARE(dialectToolbarCaption(toolbar.label),
                     QStringLiteral("Compatibilité BBCode en cours : Simple Machines F."));
        }
        item(Dialect::MD_N)->trigger();
        QCOMPARE(named<TRbPanel>(m_form, "TypeForum")->text(), QStringLiteral("Labo Code"));
    }

    // Every toolbar method in every dialect, chosen through the menu: the
    // selection wrapped, then the open/close cycle at the caret.
    void insertionMethods_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<Dialect>("dialect");
        // Rows number the 14 methods times each dialect; the method goes in as an index into
        // Methods rather than as the struct itself.
        for (int m = 0; m < int(std::size(Methods)); ++m)
            for (Dialect d : AllDialects)
                QTest::addRow("%s / %s", Methods[m].name, qPrintable(dialectItemName(d))) << m << d;
    }
    void insertionMethods()
    {
        QFETCH(int, method);
        QFETCH(Dialect, dialect);
        const SlotMethod &m = Methods[method];
        QVERIFY(start());
        item(dialect)->trigger();
        ToolbarStandIn toolbar;
        // This is the same spelling clickSlot will load, since this dialect is now checked; its
        // open and close strings build the expected text.
        const TagSpelling expected = tagSpelling(m.feature, dialect, argumentOf(m.feature));
        const QString panel = indicatorPanelName(m.slot);

        m_form->board()->setPlainText(QStringLiteral("Un mot ici"));
        // In "Un mot ici", positions 3 to 6 select "mot".
        selectRange(3, 6);
        // A dialect with no spelling for this feature ends the row here, with no tags and the text
        // unchanged.
        if (!clickSlot(m)) {
            QVERIFY(!expected.hasTags());
            QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("Un mot ici"));
            return;
        }
        // The caret stands after the closing tag, where the cycle then goes on.
        QString head = QStringLiteral("Un ") + expected.open + QStringLiteral("mot") + expected.close;
        const QString tail = QStringLiteral(" ici");
        QCOMPARE(m_form->board()->toPlainText(), head + tail);
        // Wrapping a selection leaves the strip dark.
        QVERIFY(!toolbar.litNames.contains(panel));
        QVERIFY(m_form->board()->isModified());

        // Click 0 opens a tag and lights exactly one strip, click 1 closes it and none are lit,
        // and click 2 opens it again; head grows by open, close, then open.
        for (int click = 0; click < 3; ++click) {
            QVERIFY(clickSlot(m));
            head += click % 2 == 0 ? expected.open : expected.close;
            QCOMPARE(m_form->board()->toPlainText(), head + tail);
            QCOMPARE(toolbar.litNames.contains(panel), click % 2 == 0);
            QCOMPARE(toolbar.litNames.size(), click % 2 == 0 ? 1 : 0);
        }
        // Position 3 is the first character inserted at the start of the selection.
        QVERIFY(formatAt(3).fontWeight() == QFont::Bold);
        QCOMPARE(formatAt(3).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(QGuiApplication::clipboard()->text(), Sentinel);
    }

    // Bold three times without a selection in phpBB: open, close, open, each
    // red and bold; the strip is lit after the first and third clicks only.
    void boldThreeTimes()
    {
        QVERIFY(start());
        ToolbarStandIn toolbar;
        // Each entry is the whole board text after that click.
        const QString expected[] = {QStringLiteral("[b]"), QStringLiteral("[b][/b]"), QStringLiteral("[b][/b][b]")};
        for (int click = 0; click < 3; ++click) {
            QVERIFY(clickSlot(Methods[0]));
            QCOMPARE(m_form->board()->toPlainText(), expected[click]);
            // The strip is lit after clicks 0 and 2 and dark after click 1.
            QCOMPARE(toolbar.litNames.contains(QStringLiteral("TemoinGras")), click != 1);
            // Focus goes back to the board after each click.
            QVERIFY(m_form->board()->hasFocus());
        }
        // Positions 0 to 9 cover all ten characters of "[b][/b][b]".
        for (int pos = 0; pos < 10; ++pos) {
            QCOMPARE(formatAt(pos).foreground().color(), QColor(255, 0, 0));
            QCOMPARE(formatAt(pos).fontWeight(), int(QFont::Bold));
        }
    }

    // A selected word in the second dialect of our own gets its [g] pair, red
    // and bold, the word keeping its own formatting; the cycle then restarts.
    void wrapInLaboCode()
    {
        QVERIFY(start());
        // MD_N is the dialect labelled "Labo Code", whose bold tag is [g], as the expected text
        // shows.
        item(Dialect::MD_N)->trigger();
        ToolbarStandIn toolbar;
        TRichXP *board = m_form->board();
        board->setPlainText(QStringLiteral("Salut "));
        QTextCursor c(board->document());
        c.movePosition(QTextCursor::End);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        // "Salut " takes positions 0 to 5, so the italic "monde" starts at 6.
        c.insertText(QStringLiteral("monde"), italic);
        // An opening tag at the start first, so that the wrap has a cycle to restart.
        QTextCursor caret = board->textCursor();
        caret.setPosition(0);
        board->setTextCursor(caret);
        // After this click the text is "[g]Salut monde", and the three tag characters move "monde"
        // to positions 9 to 13, which selectRange(9, 14) selects.
        QVERIFY(clickSlot(Methods[0]));
        QVERIFY(toolbar.litNames.contains(QStringLiteral("TemoinGras")));
        selectRange(9, 14);
        QVERIFY(clickSlot(Methods[0]));
        // In the result, [g] sits at 9 to 11, "monde" at 12 to 16 and [/g] from 17, so positions
        // 9, 12 and 17 test the opening tag, the word and the closing tag.
        QCOMPARE(board->toPlainText(), QStringLiteral("[g]Salut [g]monde[/g]"));
        QCOMPARE(formatAt(9).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatAt(9).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(12).fontItalic());
        QVERIFY(formatAt(12).fontWeight() != QFont::Bold);
        QVERIFY(formatAt(12).foreground().color() != QColor(255, 0, 0));
        QVERIFY(!formatAt(17).fontItalic());
        QCOMPARE(formatAt(17).fontWeight(), int(QFont::Bold));
        // The wrap leaves the cycle closed, so the strip is dark and the next click appends a new
        // opening [g].
        QVERIFY(!toolbar.litNames.contains(QStringLiteral("TemoinGras")));
        QVERIFY(clickSlot(Methods[0]));
        QCOMPARE(board->toPlainText(), QStringLiteral("[g]Salut [g]monde[/g][g]"));
        QCOMPARE(QGuiApplication::clipboard()->text(), Sentinel);
    }

    // The cycle outlives the toolbar: after closing and reopening it the strip
    // is dark, but the next click closes the tag.
    void cycleOutlivesTheToolbar()
    {
        QVERIFY(start());
        {
            ToolbarStandIn first;
            // The first quote click opens the tag and lights its strip.
            QVERIFY(clickSlot(Methods[9])); // Quote
            QVERIFY(first.litNames.contains(QStringLiteral("TemoinQuote")));
        }
        QCOMPARE(MarkupIndicators::active(), nullptr);
        ToolbarStandIn second;
        QVERIFY(second.litNames.isEmpty());
        QVERIFY(m_form->tagInsertion().isOpen(TagSlot::Quote));
        QVERIFY(clickSlot(Methods[9]));
        // The second click therefore closes the tag, right after the opening one.
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("[quote][/quote]"));
        QVERIFY(!m_form->tagInsertion().isOpen(TagSlot::Quote));
    }

    // After a click on the floating toolbar the user types on at once: the
    // board takes the keyboard back, its window active again.
    void toolbarClickGivesTheBoardTheKeyboard_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::newRow("at the caret") << false;
        QTest::newRow("around a selection") << true;
    }
    void toolbarClickGivesTheBoardTheKeyboard()
    {
        QFETCH(bool, selection);
        QVERIFY(start());
        m_form->board()->setPlainText(QStringLiteral("mot"));
        // With a selection, 0 to 3 selects "mot"; without one, the caret stands at the end.
        selectRange(selection ? 0 : 3, 3);
        QTest::mouseClick(named<QToolButton>(m_form, "btnCodeMagic"), Qt::LeftButton);
        // The QPointer becomes null if the toolbar is destroyed, which the last checks detect.
        QPointer<TCodeMagique> toolbar = CodeMagique;
        QVERIFY(toolbar);
        // The user's click on the toolbar made it the active window.
        toolbar->windowHandle()->requestActivate();
        PM_TRY_COMPARE(QGuiApplication::focusWindow(), toolbar->windowHandle());
        auto *bold = toolbar->findChild<QWidget *>(QStringLiteral("Bold"));
        QVERIFY(bold);
        // The toolbar's "Bold" child is clicked at its centre.
        QTest::mouseClick(bold, Qt::LeftButton, {}, bold->rect().center());
        // Keys go to the focus window, whatever widget holds the focus elsewhere.
        PM_TRY_COMPARE(QGuiApplication::focusWindow(), m_form->windowHandle());
        QCOMPARE(QApplication::focusWidget(), m_form->board());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_X, Qt::NoModifier);
        // Around a selection the pair wraps "mot"; at the caret only the opening tag goes in
        // before the typed x.
        QCOMPARE(m_form->board()->toPlainText(), selection ? QStringLiteral("[b]mot[/b]x") : QStringLiteral("mot[b]x"));
        QVERIFY(toolbar);
        QVERIFY(toolbar->isVisible());
    }

    // Without the toolbar the code button's method does nothing; the others
    // still put their tags in.
    void withoutToolbar()
    {
        QVERIFY(start());
        // With no active toolbar the code method inserts nothing and leaves the slot's opened flag
        // false.
        QVERIFY(clickSlot(Methods[10])); // Code
        QCOMPARE(m_form->board()->toPlainText(), QString());
        QVERIFY(!m_form->tagInsertion().flags(TagSlot::Code).opened);
        // Italic still works in the default phpBB, giving "[i]".
        QVERIFY(clickSlot(Methods[1])); // Italique
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("[i]"));
    }

    // The note viewer's transfers: the text given between the tags, in their
    // colour, one or two empty lines at the end; the focus stays put.
    void noteTransfers_data()
    {
        QTest::addColumn<Dialect>("dialect");
        QTest::addColumn<MarkupFeature>("feature");
        // A null expected text means the dialect has no spelling for the feature. The a écrit rows
        // end with one newline and are magenta; the quotation rows end with two and are green.
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QColor>("color");
        const QColor magenta(255, 0, 255);
        const QColor green(0, 128, 0);
        QTest::newRow("a écrit, phpBB") << Dialect::phpBB << MarkupFeature::AEcrit
                                        << QStringLiteral("Avant [b]Marie a écrit :[/b] après\n") << magenta;
        QTest::newRow("a écrit, Labo Code") << Dialect::MD_N << MarkupFeature::AEcrit
                                            << QStringLiteral("Avant [g]Marie a écrit :[/g] après\n") << magenta;
        QTest::newRow("a écrit, MyBB") << Dialect::MyBBG << MarkupFeature::AEcrit << QString() << magenta;
        QTest::newRow("a écrit, SMF") << Dialect::SM << MarkupFeature::AEcrit << QString() << magenta;
        QTest::newRow("a écrit, VRNews") << Dialect::VRN << MarkupFeature::AEcrit << QString() << magenta;
        QTest::newRow("citation") << Dialect::VRN << MarkupFeature::Citation
                                  << QStringLiteral("Avant [quote]Marie[/quote] après\n\n") << green;
        QTest::newRow("citation italique") << Dialect::IPB << MarkupFeature::CitationItalique
                                           << QStringLiteral("Avant [quote][I]Marie[/I][/quote] après\n\n") << green;
        QTest::newRow("citation partielle")
            << Dialect::AB << MarkupFeature::CitationItaliquePartiel
            << QStringLiteral("Avant [quote][I][...] Marie [...][/I][/quote] après\n\n") << green;
    }
    void noteTransfers()
    {
        QFETCH(Dialect, dialect);
        QFETCH(MarkupFeature, feature);
        QFETCH(QString, expected);
        QFETCH(QColor, color);
        QVERIFY(start());
        item(dialect)->trigger();
        m_form->board()->setPlainText(QStringLiteral("Avant XXX après"));
        // In "Avant XXX après", positions 6 to 9 select "XXX", which the transfer replaces.
        selectRange(6, 9);
        // Focus is taken away first so the last check can show the transfer does not give it back.
        m_form->board()->clearFocus();
        // No argument is passed here; whether the dialect spells the feature must match whether
        // the row gave an expected text.
        const bool hasTags = setTagStrings(tagSpelling(feature, m_form->checkedDialect()));
        QCOMPARE(hasTags, !expected.isNull());
        if (!hasTags)
            return;
        if (feature == MarkupFeature::AEcrit)
            m_form->BBCode_AEcrit(QStringLiteral("Marie"));
        else
            m_form->BBCode_Citation(QStringLiteral("Marie"));
        QCOMPARE(m_form->board()->toPlainText(), expected);
        QCOMPARE(formatAt(6).foreground().color(), color);
        QCOMPARE(formatAt(6).fontWeight(), int(QFont::Bold));
        // The viewer's text comes plain and takes the tags' colour, bold.
        QCOMPARE(formatAt(6 + BBCodeOpenTag.size()).foreground().color(), color);
        QCOMPARE(formatAt(6 + BBCodeOpenTag.size()).fontWeight(), int(QFont::Bold));
        // Adding five for "Marie" and the closing tag's length gives the first character after the
        // closing tag, which must not take the tags' colour.
        QVERIFY(formatAt(6 + BBCodeOpenTag.size() + 5 + BBCodeCloseTag.size()).foreground().color() != color);
        QVERIFY(!m_form->board()->hasFocus());
        QCOMPARE(QGuiApplication::clipboard()->text(), Sentinel);
    }
};

PM_TEST_MAIN(TestForumDialects)
#include "tst_forumdialects.moc"
