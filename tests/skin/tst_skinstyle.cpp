/*
 * Checks how the skin layer picks a kind for each control and how it then draws controls.
 * Data-driven cases build a widget through a Maker factory, pass it to SkinMapControl, and compare
 * the SkinKind returned under different SkinControls bits, kind-list lines, tags, parents and
 * application answers. Other cases show real windows and read pixels back through grab() to check
 * palettes, menu bar and popup painting, layout direction and keyboard handling. Every case starts
 * from a fresh TSkinData loaded from codedSkin() with the skin switched on, and cleanup checks
 * that destroying that data removes the current SkinStyle and restores the original style name.
 */
#include "codedskin.h"
#include "skinswitch.h"
#include "testenv.h"

#include "skin/skindata.h"
#include "skin/skinmanager.h"
#include "skin/skinstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// A control of another family, known only by its class name.
class TCustomThing : public QWidget
{
    Q_OBJECT
};

// Our own controls, extending the framework's.
class OurButton : public QPushButton
{
    Q_OBJECT
};
// Derives from QToolButton, so the mapping tests expect it to take the SpeedButton kind by
// inheritance.
class OurSpeedButton : public QToolButton
{
    Q_OBJECT
};
// Sits two levels below QToolButton, so a kind-list line that names only OurSpeedButton can be
// shown not to reach it.
class OurLinkButton : public OurSpeedButton
{
    Q_OBJECT
};
// Derives from QLineEdit and inherits the Edit kind; it also carries the lower-case line that
// shows class names match regardless of case.
class OurField : public QLineEdit
{
    Q_OBJECT
};
// Derives from QTextEdit and inherits the ScrollBar kind; the holder tests give it its own "edit"
// line.
class OurRichEdit : public QTextEdit
{
    Q_OBJECT
};
// Sits two levels below QTextEdit and still maps to ScrollBar with no line of its own.
class OurBoard : public OurRichEdit
{
    Q_OBJECT
};

// Groups of other families, known by their class names.
class TRzRadioGroup : public QGroupBox
{
    Q_OBJECT
};
// Together with TRzRadioGroup, the group-tag rows expect tag 99 on either of these to unskin the
// radio and check buttons directly inside it.
class TJvCheckGroup : public QGroupBox
{
    Q_OBJECT
};
// The program's bitmap button.
class TBouton : public QPushButton
{
    Q_OBJECT
};

namespace {

// Grabs the widget's current rendering and reads one pixel with the alpha byte masked off, so the
// result compares directly with the 0xRRGGBB colour constants used throughout.
QRgb pixel(QWidget &w, const QPoint &at)
{
    return w.grab().toImage().pixel(at) & 0xFFFFFF;
}

using Maker = std::function<QWidget *()>;

} // namespace

// Registers the factory type and the kind enum with the meta-type system so QTest::addColumn and
// QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(SkinKind)

class TestSkinStyle : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSkinData> m_data;
    // Style name recorded before any skin was installed; cleanup and the polish test compare
    // against it to show that switching off restores the application style.
    QString m_originalStyle;

    // Forwards to the free helper with this case's data; nodiscard makes each caller check the
    // result with QVERIFY.
    [[nodiscard]] bool switchSkin(bool on) { return ::switchSkin(m_data.get(), on); }

    // Clears one `SkinControls` bit; -1 clears none.
    void clearBit(int bit)
    {
        // Rows that change nothing pass -1; skinControl turns the bit index into its mask before
        // that mask is removed from SkinControls.
        if (bit >= 0)
            m_data->setSkinControls(m_data->SkinControls() & ~skinControl(TSkinControlType(bit)));
    }

private slots:
    // Runs once before every case: it records the untouched style name first and only then
    // installs the manager's hook and activates it.
    void initTestCase()
    {
        m_originalStyle = QApplication::style()->name();
        TSkinManage::InstallHook();
        TSkinManage::instance()->setActive(true);
    }

    void init()
    {
        // A fresh TSkinData per case keeps bit, option, tag and kind-list changes made by one case
        // from leaking into the next.
        m_data = std::make_unique<TSkinData>();
        // The coded skin is loaded from memory and Loaded() is called before switching on, and
        // init then requires a current SkinStyle to exist.
        QVERIFY(m_data->setSkinStream(codedSkin()));
        m_data->Loaded();
        QVERIFY(switchSkin(true));
        QVERIFY(SkinStyle::current());
    }

    void cleanup()
    {
        // Destroying the data alone must tear the skin down: afterwards no SkinStyle is current
        // and the style name matches the one saved in initTestCase.
        m_data.reset();
        QVERIFY(!SkinStyle::current());
        QCOMPARE(QApplication::style()->name(), m_originalStyle);
    }

    // Each row pairs a factory for a stock widget with the kind expected when every control bit is
    // set and no kind-list lines are present.
    void mapping_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<SkinKind>("kind");
        // clang-format off
        QTest::newRow("push button")  << Maker([] { return new QPushButton; })  << SkinKind::Button;
        QTest::newRow("check box")    << Maker([] { return new QCheckBox; })    << SkinKind::CheckBox;
        QTest::newRow("radio button") << Maker([] { return new QRadioButton; }) << SkinKind::RadioButton;
        QTest::newRow("group box")    << Maker([] { return new QGroupBox; })    << SkinKind::GroupBox;
        QTest::newRow("status bar")   << Maker([] { return new QStatusBar; })   << SkinKind::StatusBar;
        QTest::newRow("progress")     << Maker([] { return new QProgressBar; }) << SkinKind::Progress;
        QTest::newRow("spin box")     << Maker([] { return new QSpinBox; })     << SkinKind::UpDown;
        QTest::newRow("date edit")    << Maker([] { return new QDateEdit; })    << SkinKind::DateTime;
        QTest::newRow("combo box")    << Maker([] { return new QComboBox; })    << SkinKind::Combo;
        QTest::newRow("line edit")    << Maker([] { return new QLineEdit; })    << SkinKind::Edit;
        QTest::newRow("scroll bar")   << Maker([] { return new QScrollBar; })   << SkinKind::ScrollBar;
        QTest::newRow("slider")       << Maker([] { return new QSlider; })      << SkinKind::TrackBar;
        QTest::newRow("tool button")  << Maker([] { return new QToolButton; })  << SkinKind::SpeedButton;
        QTest::newRow("tool bar")     << Maker([] { return new QToolBar; })     << SkinKind::Toolbar;
        // Unlike the line edit above, a text edit maps to ScrollBar, not Edit.
        QTest::newRow("text edit")    << Maker([] { return new QTextEdit; })    << SkinKind::ScrollBar;
        QTest::newRow("panel")        << Maker([] { return new QFrame; })       << SkinKind::Panel;
        QTest::newRow("menu bar")     << Maker([] { return new QMenuBar; })     << SkinKind::MenuBar;
        QTest::newRow("menu")         << Maker([] { return new QMenu; })        << SkinKind::PopupMenu;
        // Neither a plain label nor a class of another family gets a kind without help from the
        // kind list or the application.
        QTest::newRow("label")        << Maker([] { return new QLabel; })       << SkinKind::None;
        QTest::newRow("other family") << Maker([] { return new TCustomThing; }) << SkinKind::None;
        // clang-format on
    }
    void mapping()
    {
        QFETCH(Maker, make);
        QFETCH(SkinKind, kind);
        // The widget has no parent, so the unique_ptr frees it at the end of each row.
        std::unique_ptr<QWidget> w(make());
        QCOMPARE(SkinMapControl(w.get(), m_data.get()), kind);
    }

    // ownLine is an optional kind-list line given through setSkin3rd, and clearedBit is an
    // optional control bit to clear, with -1 meaning none.
    void ourControlsAreSkinnedAsTheirBase_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<SkinKind>("kind");
        QTest::addColumn<QString>("ownLine");
        QTest::addColumn<int>("clearedBit");
        // clang-format off
        QTest::newRow("button")       << Maker([] { return new OurButton; })      << SkinKind::Button      << QString() << -1;
        QTest::newRow("speed button") << Maker([] { return new OurSpeedButton; }) << SkinKind::SpeedButton << QString() << -1;
        QTest::newRow("link button")  << Maker([] { return new OurLinkButton; })  << SkinKind::SpeedButton << QString() << -1;
        QTest::newRow("field")        << Maker([] { return new OurField; })       << SkinKind::Edit        << QString() << -1;
        QTest::newRow("board")        << Maker([] { return new OurBoard; })       << SkinKind::ScrollBar   << QString() << -1;
        // A line naming the derived class itself overrides its inherited kind; "nil" removes it
        // from skinning.
        QTest::newRow("own nil line") << Maker([] { return new OurButton; })      << SkinKind::None
                                      << QStringLiteral("OurButton=nil") << -1;
        // The class name in a line matches in any case, and the kind word replaces the inherited
        // one, so this line-edit subclass becomes a combo.
        QTest::newRow("own kind line") << Maker([] { return new OurField; })      << SkinKind::Combo
                                       << QStringLiteral("ourfield=combobox") << -1;
        // A line that names only the intermediate base class does not apply, so OurLinkButton
        // still inherits SpeedButton from QToolButton.
        QTest::newRow("base line only") << Maker([] { return new OurLinkButton; }) << SkinKind::SpeedButton
                                        << QStringLiteral("OurSpeedButton=nil") << -1;
        // Clearing the button bit drops a subclass of QPushButton as well.
        QTest::newRow("bit cleared")  << Maker([] { return new OurButton; })      << SkinKind::None << QString() << int(xcButton);
        // clang-format on
    }
    void ourControlsAreSkinnedAsTheirBase()
    {
        QFETCH(Maker, make);
        QFETCH(SkinKind, kind);
        QFETCH(QString, ownLine);
        QFETCH(int, clearedBit);
        // An empty ownLine leaves the kind list as init left it.
        if (!ownLine.isEmpty())
            m_data->setSkin3rd(QStringList{ownLine});
        clearBit(clearedBit);
        std::unique_ptr<QWidget> w(make());
        QCOMPARE(SkinMapControl(w.get(), m_data.get()), kind);
        // After the row's own check, the disable tag must override whatever kind the row expected.
        w->setProperty(SkinTags::Property, SkinTags::Disable);
        QCOMPARE(SkinMapControl(w.get(), m_data.get()), SkinKind::None);
    }

    // Shows a window with four controls and answers OnSkinControl for two of them. When the
    // handler sets answered, its kind decides; when it leaves answered false, the built-in mapping
    // applies.
    void applicationChoosesAControlsPainter()
    {
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *vetoed = new QPushButton(QStringLiteral("Non"), &w);
        vetoed->setObjectName(QStringLiteral("vetoed"));
        auto *label = new QLabel(QStringLiteral("texte"), &w);
        label->setObjectName(QStringLiteral("panel"));
        auto *tagged = new QPushButton(QStringLiteral("Oui"), &w);
        tagged->setProperty(SkinTags::Property, SkinTags::Disable);
        auto *plain = new QPushButton(QStringLiteral("OK"), &w);
        layout->addWidget(vetoed);
        layout->addWidget(label);
        layout->addWidget(tagged);
        layout->addWidget(plain);
        QStringList asked;
        connect(m_data.get(), &TSkinData::OnSkinControl, this,
                [&](QObject *, QWidget *form, QWidget *control, const QString &controlClass, SkinKind &kind,
                    bool &answered) {
                    // The handler can be reached for controls of other windows; those are ignored
                    // so only this window's controls are recorded and checked.
                    if (control->window() != &w)
                        return;
                    // The form passed with each control is the window that holds it.
                    QCOMPARE(form, &w);
                    asked << controlClass;
                    // The vetoed button is forced to None, and the label, which is unskinned by
                    // default, is forced to Panel.
                    if (control == vetoed) {
                        kind = SkinKind::None;
                        answered = true;
                    } else if (control == label) {
                        kind = SkinKind::Panel;
                        answered = true;
                    }
                });
        QVERIFY(showActive(w));
        SkinStyle *style = SkinStyle::current();
        QVERIFY(!style->state(vetoed));
        QVERIFY(style->state(label));
        QCOMPARE(style->state(label)->kind, SkinKind::Panel);
        // The label answered as Panel takes the skin's button face as its window colour.
        QCOMPARE(label->palette().color(QPalette::Window).rgb() & 0xFFFFFF, ButtonFaceColour);
        // The button carrying the disable tag gets no state, and the plain button, left
        // unanswered, keeps the built-in Button kind.
        QVERIFY(!style->state(tagged));
        QCOMPARE(style->state(plain)->kind, SkinKind::Button);
        // A disabled control is never asked about.
        QVERIFY(asked.contains(QStringLiteral("QPUSHBUTTON")));
        QVERIFY(asked.contains(QStringLiteral("QLABEL")));
        // Exactly two push buttons were asked about, vetoed and plain; the tagged one would have
        // made three.
        QCOMPARE(asked.count(QStringLiteral("QPUSHBUTTON")), 2);
    }

    // Each row gives one control bit whose clearing must drop the control, or a tag, with -1 and 0
    // meaning neither.
    void gatesAndTags_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<int>("clearedBit");
        QTest::addColumn<int>("tag");
        QTest::newRow("button bit") << Maker([] { return new QPushButton; }) << int(xcButton) << 0;
        QTest::newRow("check box bit") << Maker([] { return new QCheckBox; }) << int(xcCheckBox) << 0;
        QTest::newRow("main menu bit") << Maker([] { return new QMenuBar; }) << int(xcMainMenu) << 0;
        QTest::newRow("popup bit") << Maker([] { return new QMenu; }) << int(xcPopupMenu) << 0;
        // A text edit is gated by the scroll bar bit, matching its ScrollBar kind.
        QTest::newRow("scroll bar bit") << Maker([] { return new QTextEdit; }) << int(xcScrollbar) << 0;
        QTest::newRow("tag 99") << Maker([] { return new QPushButton; }) << -1 << 99;
    }
    void gatesAndTags()
    {
        QFETCH(Maker, make);
        QFETCH(int, clearedBit);
        QFETCH(int, tag);
        std::unique_ptr<QWidget> w(make());
        // Confirms the control starts out skinned, so the later None is caused by the change; in
        // the tag row the second operand skips that check.
        QVERIFY(SkinMapControl(w.get(), m_data.get()) != SkinKind::None || tag != 0);
        clearBit(clearedBit);
        // Zero means no tag, so the property is set only when the row provides one.
        if (tag)
            w->setProperty(SkinTags::Property, tag);
        QCOMPARE(SkinMapControl(w.get(), m_data.get()), SkinKind::None);
    }

    // Rows choose which menu to test, a bit to clear and a bit to add, and whether that menu
    // should still map to PopupMenu.
    void menusAreGatedByTheirKind_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("clearedBit");
        QTest::addColumn<int>("addedBit");
        QTest::addColumn<bool>("skinned");
        // clang-format off
        QTest::newRow("popup")                    << "popup"  << -1            << -1         << true;
        QTest::newRow("popup, no popup bit")      << "popup"  << int(xcPopupMenu) << -1      << false;
        // A free popup answers to the popup bit only, so clearing the main menu bit leaves it
        // skinned.
        QTest::newRow("popup, no main menu bit")  << "popup"  << int(xcMainMenu) << -1       << true;
        QTest::newRow("bar")                      << "bar"    << -1            << -1         << true;
        QTest::newRow("bar, no popup bit")        << "bar"    << int(xcPopupMenu) << -1      << true;
        // A drop-down of the menu bar answers to the main menu bit, not the popup bit.
        QTest::newRow("bar, no main menu bit")    << "bar"    << int(xcMainMenu) << -1       << false;
        // With the main menu bit cleared, adding the menu item bit brings the bar's drop-down
        // back.
        QTest::newRow("bar, menu item bit")       << "bar"    << int(xcMainMenu) << int(xcMenuItem) << true;
        // A submenu of a bar drop-down is gated like the bar's own menus.
        QTest::newRow("bar submenu, no main menu bit") << "sub" << int(xcMainMenu) << -1     << false;
        QTest::newRow("bar submenu, no popup bit") << "sub"   << int(xcPopupMenu) << -1      << true;
        // A menu created on its own and then added to the bar also counts as the bar's.
        QTest::newRow("added to a bar, no main menu bit") << "added" << int(xcMainMenu) << -1 << false;
        // The system menu is the popup tagged 33333 in the test body; it answers to the system bit
        // and not to the popup bit.
        QTest::newRow("system")                   << "system" << -1            << -1         << true;
        QTest::newRow("system, no system bit")    << "system" << int(xcSystemMenu) << -1     << false;
        QTest::newRow("system, no popup bit")     << "system" << int(xcPopupMenu) << -1      << true;
        // clang-format on
    }
    void menusAreGatedByTheirKind()
    {
        QFETCH(QString, menu);
        QFETCH(int, clearedBit);
        QFETCH(int, addedBit);
        QFETCH(bool, skinned);
        clearBit(clearedBit);
        if (addedBit >= 0)
            m_data->setSkinControls(m_data->SkinControls() | skinControl(TSkinControlType(addedBit)));
        // Every menu kind is built in each row, and only the chosen one is mapped.
        QMenuBar bar;
        QMenu popup;
        QMenu loose(QStringLiteral("&Aide"));
        QMenu *file = bar.addMenu(QStringLiteral("&Fichier"));
        QMenu *sub = file->addMenu(QStringLiteral("&Récents"));
        bar.addMenu(&loose);
        // Only the system row tags the popup; every other row sets the tag to zero.
        popup.setProperty(SkinTags::Property, menu == QLatin1String("system") ? 33333 : 0);
        // Picks the menu under test from the row's word, falling back to the free popup for
        // "popup" and "system".
        const QMenu *tested = menu == QLatin1String("bar")     ? file
                              : menu == QLatin1String("sub")   ? sub
                              : menu == QLatin1String("added") ? &loose
                                                               : &popup;
        QCOMPARE(SkinMapControl(tested, m_data.get()), skinned ? SkinKind::PopupMenu : SkinKind::None);
    }

    // The kind list is consulted before the built-in mapping: a class of another family gets the
    // kind its line names, and a QPushButton line with "nil" or an unrecognised word leaves that
    // button unskinned.
    void kindListComesFirst_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<SkinKind>("custom");
        QTest::addColumn<SkinKind>("button");
        QTest::newRow("no line") << QString() << SkinKind::None << SkinKind::Button;
        // TCustomThing would otherwise be None, and the push button keeps Button because the line
        // does not name it.
        QTest::newRow("kind word") << QStringLiteral("TCustomThing=button") << SkinKind::Button << SkinKind::Button;
        QTest::newRow("lower case") << QStringLiteral("tcustomthing=CheckBox") << SkinKind::CheckBox
                                    << SkinKind::Button;
        QTest::newRow("nil") << QStringLiteral("QPushButton=nil") << SkinKind::None << SkinKind::None;
        // An unknown kind word does not fall back to the built-in mapping: the push button still
        // ends up None.
        QTest::newRow("unknown word") << QStringLiteral("QPushButton=wheel") << SkinKind::None << SkinKind::None;
    }
    void kindListComesFirst()
    {
        QFETCH(QString, line);
        QFETCH(SkinKind, custom);
        QFETCH(SkinKind, button);
        if (!line.isEmpty())
            m_data->setSkin3rd(QStringList{line});
        TCustomThing thing;
        QPushButton push;
        QCOMPARE(SkinMapControl(&thing, m_data.get()), custom);
        QCOMPARE(SkinMapControl(&push, m_data.get()), button);
    }

    // A tag on a group reaches the radio and check buttons directly inside it. Tag 99 does so for
    // both group families, a value set as the data's disable tag does so too, and tag 0, tag 5555
    // and tag 99 on a plain QGroupBox do not.
    void groupTagReachesItsButtons_data()
    {
        QTest::addColumn<Maker>("makeGroup");
        QTest::addColumn<int>("groupTag");
        QTest::addColumn<bool>("buttonSkinned");
        // clang-format off
        QTest::newRow("radio group, tag 99")   << Maker([] { return new TRzRadioGroup; }) << 99 << false;
        QTest::newRow("check group, tag 99")   << Maker([] { return new TJvCheckGroup; }) << 99 << false;
        // 42 has an effect only because the test body makes it the disable tag for this row.
        QTest::newRow("radio group, own tag")  << Maker([] { return new TRzRadioGroup; }) << 42 << false;
        QTest::newRow("radio group, no tag")   << Maker([] { return new TRzRadioGroup; }) << 0  << true;
        QTest::newRow("group box, tag 99")     << Maker([] { return new QGroupBox; })     << 99 << true;
        QTest::newRow("radio group, tag 5555") << Maker([] { return new TRzRadioGroup; }) << 5555 << true;
        // clang-format on
    }
    void groupTagReachesItsButtons()
    {
        QFETCH(Maker, makeGroup);
        QFETCH(int, groupTag);
        QFETCH(bool, buttonSkinned);
        // Only the row that uses 42 changes the disable tag, so every other row runs with the tag
        // init left.
        if (groupTag == 42)
            m_data->setDisableTag(42);
        std::unique_ptr<QWidget> group(makeGroup());
        group->setProperty(SkinTags::Property, groupTag);
        // Both buttons are direct children of the group, owned by it and freed with it.
        auto *radio = new QRadioButton(group.get());
        auto *check = new QCheckBox(group.get());
        QCOMPARE(SkinMapControl(radio, m_data.get()), buttonSkinned ? SkinKind::RadioButton : SkinKind::None);
        QCOMPARE(SkinMapControl(check, m_data.get()), buttonSkinned ? SkinKind::CheckBox : SkinKind::None);
        // Only the group's own buttons: a button further down keeps its own tag.
        auto *inner = new QWidget(group.get());
        auto *deeper = new QRadioButton(inner);
        // The grandchild maps to RadioButton in every row, whatever tag the group carries.
        QCOMPARE(SkinMapControl(deeper, m_data.get()), SkinKind::RadioButton);
    }

    // TBouton derives from QPushButton but answers to the bitmap-button bit instead of the button
    // bit, while a plain QPushButton answers to the button bit only.
    void bitmapButtonsHaveTheirOwnBit_data()
    {
        QTest::addColumn<int>("clearedBit");
        QTest::addColumn<SkinKind>("bouton");
        QTest::addColumn<SkinKind>("push");
        QTest::newRow("all bits") << -1 << SkinKind::Button << SkinKind::Button;
        QTest::newRow("no bitmap-button bit") << int(xcBitBtn) << SkinKind::None << SkinKind::Button;
        QTest::newRow("no button bit") << int(xcButton) << SkinKind::Button << SkinKind::None;
    }
    void bitmapButtonsHaveTheirOwnBit()
    {
        QFETCH(int, clearedBit);
        QFETCH(SkinKind, bouton);
        QFETCH(SkinKind, push);
        clearBit(clearedBit);
        TBouton b;
        QPushButton p;
        QCOMPARE(SkinMapControl(&b, m_data.get()), bouton);
        QCOMPARE(SkinMapControl(&p, m_data.get()), push);
    }

    // A TCustomThing holds an OurRichEdit and a QPushButton. The lines give the holder a kind
    // word, and each row checks the holder, the edit and the button.
    void kindWordsOfHolders_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("clearedBit");
        QTest::addColumn<SkinKind>("holder");
        QTest::addColumn<SkinKind>("scrolling");
        QTest::addColumn<SkinKind>("button");
        // The edit's own line maps it to Edit when no holder word interferes.
        const QString field = QStringLiteral("OurRichEdit=edit");
        // clang-format off
        QTest::newRow("no holder line")    << QStringList{field} << -1 << SkinKind::None << SkinKind::Edit << SkinKind::Button;
        // An embedscrollbar holder overrides its child's own edit line and makes the child
        // ScrollBar, while the holder itself stays unskinned; the word matches in any case.
        QTest::newRow("embedscrollbar")    << QStringList{field, QStringLiteral("TCustomThing=EmbedScrollBar")} << -1
                                           << SkinKind::None << SkinKind::ScrollBar << SkinKind::Button;
        // Because the child became ScrollBar, clearing the scroll bar bit drops it.
        QTest::newRow("embed, no scroll bar bit") << QStringList{field, QStringLiteral("TCustomThing=embedscrollbar")}
                                           << int(xcScrollbar) << SkinKind::None << SkinKind::None << SkinKind::Button;
        // A container word leaves the child's own Edit line in force.
        QTest::newRow("container")         << QStringList{field, QStringLiteral("TCustomThing=container")} << -1
                                           << SkinKind::None << SkinKind::Edit << SkinKind::Button;
        // A checkgroup holder is itself a GroupBox; the edit, with no line of its own here, keeps
        // its built-in ScrollBar kind.
        QTest::newRow("check group")       << QStringList{QStringLiteral("TCustomThing=checkgroup")} << -1
                                           << SkinKind::GroupBox << SkinKind::ScrollBar << SkinKind::Button;
        // The checkgroup holder needs both the group box bit and the panel bit, so clearing either
        // one drops it.
        QTest::newRow("check group, no group box bit") << QStringList{QStringLiteral("TCustomThing=checkgroup")}
                                           << int(xcGroupBox) << SkinKind::None << SkinKind::ScrollBar << SkinKind::Button;
        QTest::newRow("check group, no panel bit") << QStringList{QStringLiteral("TCustomThing=checkgroup")}
                                           << int(xcPanel) << SkinKind::None << SkinKind::ScrollBar << SkinKind::Button;
        // clang-format on
    }
    void kindWordsOfHolders()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, clearedBit);
        QFETCH(SkinKind, holder);
        QFETCH(SkinKind, scrolling);
        QFETCH(SkinKind, button);
        m_data->setSkin3rd(lines);
        clearBit(clearedBit);
        TCustomThing thing;
        // Reparented after construction, the edit is owned by the holder and freed with it when
        // the stack object goes out of scope.
        auto *edit = new OurRichEdit;
        edit->setParent(&thing);
        auto *push = new QPushButton(&thing);
        QCOMPARE(SkinMapControl(&thing, m_data.get()), holder);
        QCOMPARE(SkinMapControl(edit, m_data.get()), scrolling);
        QCOMPARE(SkinMapControl(push, m_data.get()), button);
    }

    // A check box inside a checkgroup holder answers to the radio-button and panel bits instead of
    // the check-box bit, while a check box outside any group answers to the check-box bit only.
    void checkGroupGatesItsCheckBoxes_data()
    {
        QTest::addColumn<int>("clearedBit");
        QTest::addColumn<SkinKind>("inGroup");
        QTest::addColumn<SkinKind>("alone");
        QTest::newRow("all bits") << -1 << SkinKind::CheckBox << SkinKind::CheckBox;
        QTest::newRow("no radio-button bit") << int(xcRadioButton) << SkinKind::None << SkinKind::CheckBox;
        QTest::newRow("no check-box bit") << int(xcCheckBox) << SkinKind::CheckBox << SkinKind::None;
        QTest::newRow("no panel bit") << int(xcPanel) << SkinKind::None << SkinKind::CheckBox;
    }
    void checkGroupGatesItsCheckBoxes()
    {
        QFETCH(int, clearedBit);
        QFETCH(SkinKind, inGroup);
        QFETCH(SkinKind, alone);
        // Every row makes TCustomThing a checkgroup, so only the cleared bit varies.
        m_data->setSkin3rd(QStringList{QStringLiteral("TCustomThing=checkgroup")});
        clearBit(clearedBit);
        TCustomThing group;
        auto *inside = new QCheckBox(QStringLiteral("Un"), &group);
        QCheckBox outside(QStringLiteral("Deux"));
        QCOMPARE(SkinMapControl(inside, m_data.get()), inGroup);
        QCOMPARE(SkinMapControl(&outside, m_data.get()), alone);
    }

    // A kind taken from the list is still subject to that kind's own bit: TCustomThing named as a
    // checkbox drops out once the check-box bit is cleared.
    void kindListStillGated()
    {
        m_data->setSkin3rd(QStringList{QStringLiteral("TCustomThing=checkbox")});
        m_data->setSkinControls(m_data->SkinControls() & ~skinControl(xcCheckBox));
        TCustomThing thing;
        QCOMPARE(SkinMapControl(&thing, m_data.get()), SkinKind::None);
    }

    // Shows a window, then checks three things. Polishing attaches per-control state and hover
    // tracking; switching off restores attributes and palette to what the usual style gives;
    // switching on again re-attaches state to the same controls.
    void polishAttachesAndUnpolishRestores()
    {
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *push = new QPushButton(QStringLiteral("OK"), &w);
        auto *label = new QLabel(QStringLiteral("texte"), &w);
        auto *edit = new QLineEdit(&w);
        layout->addWidget(edit);
        auto *tagged = new QPushButton(QStringLiteral("Non"), &w);
        tagged->setProperty(SkinTags::Property, 5555);
        layout->addWidget(push);
        layout->addWidget(label);
        layout->addWidget(tagged);
        // The palette is saved before the window is shown, so it can be compared with the palette
        // left after switching off.
        const QPalette palette = push->palette();
        QVERIFY(showActive(w));
        SkinStyle *style = SkinStyle::current();
        QVERIFY(style);
        QVERIFY(style->state(push));
        QCOMPARE(style->state(push)->kind, SkinKind::Button);
        QVERIFY(!style->state(label));
        // A button tagged 5555 stays skinned but is flagged to draw over its parent's background.
        QVERIFY(style->state(tagged)->parentBackground);
        // Skinned controls get hover tracking, which the later comparison must undo.
        QVERIFY(push->testAttribute(Qt::WA_Hover));
        QVERIFY(edit->testAttribute(Qt::WA_Hover));

        QVERIFY(switchSkin(false));
        QVERIFY(!SkinStyle::current());
        // As the same controls made under the usual style.
        QPushButton freshPush;
        QLineEdit freshEdit;
        // Polishing the fresh controls under the usual style produces the reference attributes to
        // compare against.
        freshPush.ensurePolished();
        freshEdit.ensurePolished();
        QCOMPARE(push->testAttribute(Qt::WA_Hover), freshPush.testAttribute(Qt::WA_Hover));
        QCOMPARE(edit->testAttribute(Qt::WA_Hover), freshEdit.testAttribute(Qt::WA_Hover));
        QCOMPARE(push->palette(), palette);
        QCOMPARE(QApplication::style()->name(), m_originalStyle);
        // Switching on again must find and re-attach state to the controls that already exist.
        QVERIFY(switchSkin(true));
        QVERIFY(SkinStyle::current()->state(push));
    }

    // The new skin comes either from a file written to disk, whose load is awaited through
    // OnSkinChanged, or directly from memory.
    void skinChangeReachesTheControls_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("skin file") << true;
        QTest::newRow("skin stream") << false;
    }
    void skinChangeReachesTheControls()
    {
        QFETCH(bool, fromFile);
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *panel = new QFrame(&w);
        auto *status = new QStatusBar(&w);
        auto *push = new QPushButton(QStringLiteral("OK"), &w);
        layout->addWidget(panel);
        layout->addWidget(push);
        layout->addWidget(status);
        QVERIFY(showActive(w));
        // Before the change, the panel shows the first skin's button face.
        QCOMPARE(panel->palette().color(QPalette::Window).rgb() & 0xFFFFFF, ButtonFaceColour);
        // Skinned painting is switched off for the push button before the change, so the test can
        // show the change keeps it off.
        SkinStyle::current()->setPainting(push, false);

        if (fromFile) {
            // The spy is created before setSkinFile, so the signal cannot fire before anything is
            // listening.
            QSignalSpy changed(m_data.get(), &TSkinData::OnSkinChanged);
            const QString path = TestEnv::root() + QStringLiteral("/other.skn");
            // A second coded skin whose button face, according to the checks below, is
            // OtherButtonFaceColour.
            QVERIFY(TestEnv::writeFile(path, codedSkin(4, 1)));
            QVERIFY(m_data->setSkinFile(path));
            QVERIFY(changed.wait(Await::bound));
        } else {
            // Nothing is awaited on this path, so the new colours must already be in place when
            // setSkinStream returns.
            QVERIFY(m_data->setSkinStream(codedSkin(4, 1)));
        }
        QCOMPARE(panel->palette().color(QPalette::Window).rgb() & 0xFFFFFF, OtherButtonFaceColour);
        QCOMPARE(status->palette().color(QPalette::Window).rgb() & 0xFFFFFF, OtherButtonFaceColour);
        // Besides the palette, the rendered centre of the panel must show the new face.
        QCOMPARE(pixel(*panel, QPoint(panel->width() / 2, panel->height() / 2)), OtherButtonFaceColour);
        // A control whose skinned painting was switched off stays so.
        QVERIFY(SkinStyle::current()->state(push));
        QVERIFY(!SkinStyle::current()->state(push)->paintOn);
        QVERIFY(SkinStyle::current()->state(status));

        // Off gives each control what it had before the first skin.
        QVERIFY(switchSkin(false));
        // The panel had neither a palette of its own nor background filling before the first skin,
        // so neither remains.
        QVERIFY(!panel->testAttribute(Qt::WA_SetPalette));
        QVERIFY(!panel->autoFillBackground());
    }

    // A state pointer taken once stays valid and follows hover, press, focus and the painting
    // switch as real input events arrive.
    void stateFollowsTheControl()
    {
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *push = new QPushButton(QStringLiteral("OK"), &w);
        auto *other = new QLineEdit(&w);
        layout->addWidget(push);
        layout->addWidget(other);
        QVERIFY(showActive(w));
        const SkinControlState *s = SkinStyle::current()->state(push);
        QVERIFY(s);
        QTest::mouseMove(push);
        // Hover is set only after the move event is delivered, so it is checked with the retrying
        // macro.
        PM_TRY_VERIFY(s->hover);
        QTest::mousePress(push, Qt::LeftButton);
        // A press sets pressed and gives the button focus right away; release clears pressed.
        QVERIFY(s->pressed);
        QVERIFY(s->focus);
        QTest::mouseRelease(push, Qt::LeftButton);
        QVERIFY(!s->pressed);
        other->setFocus();
        // Focus moves to the line edit, and the button's state must lose focus.
        PM_TRY_VERIFY(!s->focus);
        SkinStyle::current()->setPainting(push, false);
        QVERIFY(!s->paintOn);
    }

    // A menu bar inside a window is drawn from the skin. Each item is its text width plus 10, the
    // empty bar shows frame 1 of the bar image while the window is active and frame 2 once another
    // window is active, and an open item is framed in ButtonHilight.
    void menuBarIsDrawnFromTheSkin()
    {
        QWidget w;
        auto *layout = new QVBoxLayout(&w);
        auto *bar = new QMenuBar(&w);
        QMenu *file = bar->addMenu(QStringLiteral("&Fichier"));
        file->addAction(QStringLiteral("Ouvrir"));
        QMenu *edit = bar->addMenu(QStringLiteral("&Edition"));
        edit->setEnabled(false);
        layout->setMenuBar(bar);
        layout->addWidget(new QLabel(QStringLiteral("contenu"), &w));
        w.resize(400, 200);
        QVERIFY(showActive(w));
        QVERIFY(SkinStyle::current()->state(bar));
        const QRect fileRect = bar->actionGeometry(file->menuAction());
        // For example, if the text "Fichier" is 40 pixels wide, the item rect is 50 wide; the
        // mnemonic ampersand is not measured.
        QCOMPARE(fileRect.width(), bar->fontMetrics().horizontalAdvance(QStringLiteral("Fichier")) + 10);
        // The empty part of the bar: frame 1 while the window is active.
        QCOMPARE(pixel(*bar, QPoint(bar->width() - 5, bar->height() / 2)), menuBarColour(1));
        QCOMPARE(pixel(*bar, fileRect.topLeft()), menuBarColour(1));
        // Open: framed in ButtonHilight; a disabled item never is.
        bar->setActiveAction(file->menuAction());
        PM_TRY_VERIFY(file->isVisible());
        PM_TRY_COMPARE(pixel(*bar, fileRect.topLeft()), ButtonHilightColour);
        const QRect editRect = bar->actionGeometry(edit->menuAction());
        // The disabled Edition item stays on frame 1 while Fichier is open.
        QCOMPARE(pixel(*bar, editRect.topLeft()), menuBarColour(1));
        file->close();
        PM_TRY_COMPARE(pixel(*bar, fileRect.topLeft()), menuBarColour(1));

        // Activating a second window makes the bar's window inactive, which switches the empty
        // part of the bar to frame 2.
        QWidget other;
        other.resize(50, 50);
        QVERIFY(showActive(other));
        PM_TRY_COMPARE(pixel(*bar, QPoint(bar->width() - 5, bar->height() / 2)), menuBarColour(2));
    }

    // A shown popup has MenuBackColour on its frame at (1,1), the active item shows frame 4 of the
    // item image and an inactive item frame 1, and its width exceeds that of a Fusion-styled menu
    // with the same actions by a fixed amount.
    void popupMenuIsDrawnFromTheSkin()
    {
        QMenu menu;
        QAction *one = menu.addAction(QStringLiteral("Un"));
        QAction *two = menu.addAction(QStringLiteral("Deux"));
        two->setEnabled(false);
        menu.addSeparator();
        QAction *three = menu.addAction(QStringLiteral("Trois"));
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));
        QVERIFY(SkinStyle::current()->state(&menu));
        QCOMPARE(pixel(menu, QPoint(1, 1)), MenuBackColour);
        menu.setActiveAction(one);
        const QRect oneRect = menu.actionGeometry(one);
        const QRect threeRect = menu.actionGeometry(three);
        // The probe sits 3 pixels inside the item's right edge on its middle line, away from the
        // caption.
        const QPoint probe(oneRect.right() - 3, oneRect.center().y());
        PM_TRY_COMPARE(pixel(menu, probe), menuItemColour(4));
        QCOMPARE(pixel(menu, QPoint(threeRect.right() - 3, threeRect.center().y())), menuItemColour(1));

        // Measured wider by the item's margin and the glyph room, in a three-pixel frame.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QMenu plain;
        plain.setStyle(fusion.get());
        // The same QAction objects are added, so both menus measure identical text; one action can
        // sit in several menus.
        for (QAction *a : menu.actions())
            plain.addAction(a);
        const int frame = fusion->pixelMetric(QStyle::PM_MenuPanelWidth);
        // If Fusion's panel width were 1, for instance, the expected difference would be 12 + 2 +
        // 2 * 2 = 18.
        QCOMPARE(menu.sizeHint().width() - plain.sizeHint().width(), 12 + 2 + 2 * (3 - frame));
        menu.close();
    }

    // Checks a selected disabled item drawn by hand, the separator's height and image, the item
    // height, and the dithered glyph square with a sunken frame around a checked item's icon.
    void popupMenuItemsAsTheSkinSays()
    {
        QMenu menu;
        QAction *one = menu.addAction(QStringLiteral("Un"));
        QAction *two = menu.addAction(QStringLiteral("Deux"));
        two->setEnabled(false);
        QAction *separator = menu.addSeparator();
        // A transparent 16x16 icon with a 4x4 black square covering offsets 6 to 9, so pixels near
        // its centre are black.
        QPixmap dot(16, 16);
        dot.fill(Qt::transparent);
        {
            QPainter p(&dot);
            p.fillRect(6, 6, 4, 4, Qt::black);
        }
        QAction *three = menu.addAction(QIcon(dot), QStringLiteral("Trois"));
        three->setCheckable(true);
        three->setChecked(true);
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));

        // Selected (the menu's keyboard skips it, a program may not), a
        // disabled item shows the selected frame as any other.
        {
            QStyleOptionMenuItem option;
            option.initFrom(&menu);
            option.rect = menu.actionGeometry(two);
            option.text = two->text();
            option.menuItemType = QStyleOptionMenuItem::Normal;
            option.state = QStyle::State_Selected;
            // The image starts black, so the probed pixel shows only what drawControl painted.
            QImage image(menu.size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter p(&image);
            SkinStyle::current()->drawControl(QStyle::CE_MenuItem, &option, &p, &menu);
            p.end();
            QCOMPARE(image.pixel(option.rect.right() - 3, option.rect.center().y()) & 0xFFFFFF, menuItemColour(4));
        }

        // A separator is the item's image, eight pixels high.
        const QRect sepRect = menu.actionGeometry(separator);
        QCOMPARE(sepRect.height(), 8);
        // The item image's frame 1 shows both near the top and near the bottom of the 8-pixel
        // separator.
        QCOMPARE(pixel(menu, QPoint(sepRect.center().x(), sepRect.top() + 1)), menuItemColour(1));
        QCOMPARE(pixel(menu, QPoint(sepRect.center().x(), sepRect.bottom() - 1)), menuItemColour(1));

        // Four pixels higher than the usual item.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QMenu plain;
        plain.setStyle(fusion.get());
        plain.addAction(one);
        // Polishing and sizing lay out the Fusion menu, so its action geometry can be read without
        // showing it.
        plain.ensurePolished();
        plain.adjustSize();
        QCOMPARE(menu.actionGeometry(one).height(), plain.actionGeometry(one).height() + 4);

        // A checked item with an image: the glyph square dithered from one
        // pixel down, the image framed by a sunken edge.
        const QRect r = menu.actionGeometry(three);
        const QPalette system = fusion->standardPalette();
        const QRgb face = system.color(QPalette::Button).rgb() & 0xFFFFFF;
        const QRgb light = system.color(QPalette::Light).rgb() & 0xFFFFFF;
        // The left edge of the glyph square: for an item whose left is 0, gx is 3.
        const int gx = r.left() + 1 + 2;
        // Centres the 16-pixel icon vertically: a 22-high item with its top at 40 gives imageTop
        // 43.
        const int imageTop = r.top() + (r.height() - 16) / 2;
        // One pixel below the item's top, two neighbouring pixels inside the glyph square must be
        // face and light in either order, but different, as dithering gives.
        const QRgb a = pixel(menu, QPoint(gx + 4, r.top() + 1));
        const QRgb b = pixel(menu, QPoint(gx + 5, r.top() + 1));
        QVERIFY(a == face || a == light);
        QVERIFY(b == face || b == light);
        QVERIFY(a != b);
        // The top row of the sunken frame is the dark colour, and a pixel on its right side is
        // light.
        QCOMPARE(pixel(menu, QPoint(gx + 4, imageTop)), system.color(QPalette::Dark).rgb() & 0xFFFFFF);
        QCOMPARE(pixel(menu, QPoint(gx + 15, imageTop + 4)), light);
        // The icon's black square shows through; zero after masking means pure black.
        QCOMPARE(pixel(menu, QPoint(gx + 7, imageTop + 7)), 0u);
        menu.close();
    }

    // start is the distance from the bar's leading edge to the first item's outer edge.
    void menuBarItemsStartAfterTheImageMargin_data()
    {
        QTest::addColumn<int>("without");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("start");
        // The coded bar image keeps one pixel each side.
        QTest::newRow("bar image") << int(WithEverything) << false << 1 + 4;
        // Mirrored, the first item's right edge sits 1 + 8 = 9 pixels in from the bar's last
        // column.
        QTest::newRow("bar image, right to left") << int(WithEverything) << true << 1 + 8;
        // Without a bar image, both directions start 6 pixels in.
        QTest::newRow("no bar image") << int(WithoutMenuBar) << false << 6;
        QTest::newRow("no bar image, right to left") << int(WithoutMenuBar) << true << 6;
    }
    void menuBarItemsStartAfterTheImageMargin()
    {
        QFETCH(int, without);
        QFETCH(bool, mirrored);
        QFETCH(int, start);
        // Reloads a skin with the row's element left out before the window is shown.
        QVERIFY(m_data->setSkinStream(codedSkin(4, 0, without)));
        QWidget w;
        if (mirrored)
            w.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&w);
        auto *bar = new QMenuBar(&w);
        QMenu *file = bar->addMenu(QStringLiteral("&Fichier"));
        QMenu *edit = bar->addMenu(QStringLiteral("&Edition"));
        layout->setMenuBar(bar);
        layout->addWidget(new QLabel(QStringLiteral("contenu"), &w));
        w.resize(400, 200);
        QVERIFY(showActive(w));
        QVERIFY(SkinStyle::current()->state(bar));
        const QRect first = bar->actionGeometry(file->menuAction());
        const QRect second = bar->actionGeometry(edit->menuAction());
        if (mirrored) {
            // In right to left, the distance is measured from the last column, width - 1, to the
            // item's right edge, and the second item ends right where the first begins.
            QCOMPARE(bar->width() - 1 - first.right(), start);
            QCOMPARE(second.right(), first.left() - 1);
        } else {
            QCOMPARE(first.left(), start);
            // Left to right, the items abut with no gap.
            QCOMPARE(second.left(), first.right() + 1);
        }
    }

    // Without an item image, the active item fills with the skin's Hilight colour and the others
    // with MenuColour, while the frame still shows MenuBackColour.
    void menuSelectionWithoutItemImage()
    {
        QVERIFY(m_data->setSkinStream(codedSkin(4, 0, WithoutMenuItem)));
        QMenu menu;
        QAction *one = menu.addAction(QStringLiteral("Un"));
        QAction *two = menu.addAction(QStringLiteral("Deux"));
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));
        menu.setActiveAction(one);
        const QRect oneRect = menu.actionGeometry(one);
        const QRect twoRect = menu.actionGeometry(two);
        // The expected highlight is read from the loaded skin's colours rather than a constant.
        const QRgb hilight = m_data->colours().Hilight.rgb() & 0xFFFFFF;
        PM_TRY_COMPARE(pixel(menu, QPoint(oneRect.right() - 3, oneRect.center().y())), hilight);
        // The other item is filled with the Menu colour, over the menu's image.
        QCOMPARE(pixel(menu, QPoint(twoRect.right() - 3, twoRect.center().y())), MenuColour);
        QCOMPARE(pixel(menu, QPoint(1, 1)), MenuBackColour);
        menu.close();
    }

    // With the item image missing from the archive, both active and inactive items show the menu
    // background image's colour when that image loads and MenuColour when it does not; xoMenuBG
    // makes no difference in either case.
    void menuItemElementStandsOnTheFrameImage_data()
    {
        QTest::addColumn<bool>("menuBG");
        QTest::addColumn<bool>("frameImage");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("frame image") << false << true << MenuBackColour;
        QTest::newRow("frame image, xoMenuBG") << true << true << MenuBackColour;
        QTest::newRow("no frame image") << false << false << MenuColour;
        QTest::newRow("no frame image, xoMenuBG") << true << false << MenuColour;
    }
    void menuItemElementStandsOnTheFrameImage()
    {
        QFETCH(bool, menuBG);
        QFETCH(bool, frameImage);
        QFETCH(QRgb, background);
        // An item element whose image the archive lacks draws nothing over
        // the background, which then shows whole.
        QVERIFY(m_data->setSkinStream(codedSkin(4, 0, WithEverything, [&](QByteArray &ini) {
            // The callback rewrites ini keys so the item image, and in some rows the background
            // image, name a file the archive does not contain.
            setIniKey(ini, "MenuItem", "Image", "absent.bmp");
            if (!frameImage)
                setIniKey(ini, "MenuBackground", "Image", "absent.bmp");
        })));
        // The item element is still present in the loaded content, even though its image is
        // missing.
        QVERIFY(m_data->content().MenuItem);
        if (menuBG)
            m_data->setOptions(m_data->Options() | skinOption(xoMenuBG));
        QMenu menu;
        QAction *one = menu.addAction(QStringLiteral("Un"));
        QAction *two = menu.addAction(QStringLiteral("Deux"));
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));
        menu.setActiveAction(one);
        const QRect oneRect = menu.actionGeometry(one);
        const QRect twoRect = menu.actionGeometry(two);
        // Active and inactive items alike show only the background.
        PM_TRY_COMPARE(pixel(menu, QPoint(oneRect.right() - 3, oneRect.center().y())), background);
        QCOMPARE(pixel(menu, QPoint(twoRect.right() - 3, twoRect.center().y())), background);
        menu.close();
    }

    // Without an item element, the option changes only the empty area, not the items or the frame.
    void menuBackgroundOption_data()
    {
        QTest::addColumn<bool>("menuBG");
        QTest::newRow("without xoMenuBG") << false;
        QTest::newRow("with xoMenuBG") << true;
    }
    void menuBackgroundOption()
    {
        QFETCH(bool, menuBG);
        // This skin has no item image, so items fall back to MenuColour.
        QVERIFY(m_data->setSkinStream(codedSkin(4, 0, WithoutMenuItem)));
        if (menuBG)
            m_data->setOptions(m_data->Options() | skinOption(xoMenuBG));
        QMenu menu;
        QAction *one = menu.addAction(QStringLiteral("Un"));
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));
        const QRect oneRect = menu.actionGeometry(one);
        // Without an item element an item is the Menu colour either way.
        QCOMPARE(pixel(menu, QPoint(oneRect.right() - 3, oneRect.center().y())), MenuColour);
        // With xoMenuBG set, the empty area is expected to take MenuColour instead of the
        // background image's colour.
        const QRgb inside = menuBG ? MenuColour : MenuBackColour;
        // The frame is the skin's either way.
        QCOMPARE(pixel(menu, QPoint(1, 1)), MenuBackColour);
        // So is what the items leave empty.
        QStyleOptionMenuItem empty;
        empty.initFrom(&menu);
        empty.menuItemType = QStyleOptionMenuItem::EmptyArea;
        // The whole menu rect is drawn as an empty area into a black image, and its centre is read
        // back.
        empty.rect = menu.rect();
        QImage image(menu.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        SkinStyle::current()->drawControl(QStyle::CE_MenuEmptyArea, &empty, &p, &menu);
        p.end();
        QCOMPARE(image.pixel(menu.width() / 2, menu.height() / 2) & 0xFFFFFF, inside);
        menu.close();
    }

    // Each row draws one item element in one direction and bounds the columns where anything other
    // than the item image appears.
    void menuItemLayoutFollowsTheDirection_data()
    {
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("left"); // every pixel drawn lies in [left, right]
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("edge"); // and one lies at or beyond this, towards the glyph square
        // A 200-pixel item; the item image keeps 2 pixels, the glyph square is 16 wide.
        // clang-format off
        QTest::newRow("check")                  << false << "check"   << 3   << 18  << -1;
        // The check and arrow ranges mirror through x' = 199 - x: for example, 3..18 becomes
        // 181..196 and 188..195 becomes 4..11.
        QTest::newRow("check, right to left")   << true  << "check"   << 181 << 196 << -1;
        QTest::newRow("caption")                << false << "caption" << 22  << 120 << 26;
        QTest::newRow("caption, right to left") << true  << "caption" << 80  << 177 << 173;
        QTest::newRow("arrow")                  << false << "arrow"   << 188 << 195 << -1;
        QTest::newRow("arrow, right to left")   << true  << "arrow"   << 4   << 11  << -1;
        // clang-format on
    }
    void menuItemLayoutFollowsTheDirection()
    {
        QFETCH(bool, mirrored);
        QFETCH(QString, what);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, edge);
        QMenu menu;
        // The option copies its direction from the menu through initFrom, which the next check
        // confirms.
        menu.setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
        menu.addAction(QStringLiteral("Un"));
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));

        QStyleOptionMenuItem option;
        option.initFrom(&menu);
        QCOMPARE(option.direction, mirrored ? Qt::RightToLeft : Qt::LeftToRight);
        // The item is drawn into a fixed 200x22 rect at the origin, independent of the shown
        // menu's own geometry.
        option.rect = QRect(0, 0, 200, 22);
        option.state = QStyle::State_Enabled;
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        // Only the element under test is present: a checked non-exclusive check, a caption, or a
        // submenu arrow.
        if (what == QLatin1String("check")) {
            option.checkType = QStyleOptionMenuItem::NonExclusive;
            option.checked = true;
        } else if (what == QLatin1String("caption")) {
            option.text = QStringLiteral("MMMM");
        } else {
            option.menuItemType = QStyleOptionMenuItem::SubMenu;
        }
        QImage image(option.rect.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        SkinStyle::current()->drawControl(QStyle::CE_MenuItem, &option, &p, &menu);
        p.end();

        // What is drawn over the item's image.
        const QRgb back = menuItemColour(1);
        int minX = image.width(), maxX = -1;
        // Scans inside a 2-pixel border for any pixel that differs from frame 1 of the item image,
        // tracking the leftmost and rightmost such columns.
        for (int y = 2; y < image.height() - 2; ++y) {
            for (int x = 2; x < image.width() - 2; ++x) {
                if ((image.pixel(x, y) & 0xFFFFFF) == back)
                    continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
        // An empty scan leaves maxX at -1, meaning the element drew nothing.
        QVERIFY2(maxX >= 0, "nothing drawn over the item");
        QVERIFY2(minX >= left && maxX <= right, qPrintable(QStringLiteral("drawn from %1 to %2").arg(minX).arg(maxX)));
        // edge < 0 skips this check. For the caption it requires the text to start at or before 26
        // left to right, or reach 173 or beyond right to left, so it stays next to the glyph
        // square.
        if (edge >= 0)
            QVERIFY2(mirrored ? maxX >= edge : minX <= edge,
                     qPrintable(QStringLiteral("drawn from %1 to %2").arg(minX).arg(maxX)));
        menu.close();
    }

    // Alt plus a letter in a skinned, non-modal secondary window opens the main window's bar menu
    // with that mnemonic. The secondary window's own mnemonic acts instead when it matches; a
    // disabled or missing item, extra modifiers, no Alt, or a modal or unskinned window opens
    // nothing.
    void altLetterInASecondaryWindowOpensTheMainMenu_data()
    {
        QTest::addColumn<QString>("window"); // "window", "modal", "unskinned"
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("opens"); // "file", "button" (the window's own), ""
        const int alt = Qt::AltModifier;
        // clang-format off
        QTest::newRow("Alt+F")                  << "window" << int(Qt::Key_F) << alt << "file";
        // Alt+V matches only the secondary window's &Valider button, which gets clicked.
        QTest::newRow("the window's own Alt+V") << "window" << int(Qt::Key_V) << alt << "button";
        QTest::newRow("disabled item")          << "window" << int(Qt::Key_E) << alt << "";
        QTest::newRow("no such item")           << "window" << int(Qt::Key_Z) << alt << "";
        QTest::newRow("Shift+Alt+F")            << "window" << int(Qt::Key_F) << (alt | int(Qt::ShiftModifier)) << "";
        QTest::newRow("Ctrl+Alt+F")             << "window" << int(Qt::Key_F) << (alt | int(Qt::ControlModifier)) << "";
        QTest::newRow("F alone")                << "window" << int(Qt::Key_F) << 0 << "";
        QTest::newRow("modal window")           << "modal"  << int(Qt::Key_F) << alt << "";
        QTest::newRow("unskinned window")       << "unskinned" << int(Qt::Key_F) << alt << "";
        // clang-format on
    }
    void altLetterInASecondaryWindowOpensTheMainMenu()
    {
        QFETCH(QString, window);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, opens);
        QWidget main;
        // The main window is the one that holds the skin component.
        struct Owner
        {
            TSkinData *data;
            ~Owner() { data->setParent(nullptr); }
        } owner{m_data.get()};
        m_data->setParent(&main);
        auto *layout = new QVBoxLayout(&main);
        auto *bar = new QMenuBar(&main);
        QMenu *file = bar->addMenu(QStringLiteral("&Fichier"));
        file->addAction(QStringLiteral("Ouvrir"));
        QMenu *edit = bar->addMenu(QStringLiteral("&Edition"));
        edit->addAction(QStringLiteral("Copier"));
        edit->setEnabled(false);
        layout->setMenuBar(bar);
        layout->addWidget(new QLabel(QStringLiteral("contenu"), &main));
        main.resize(400, 200);
        QVERIFY(showActive(main));
        // The manager takes the window that holds the skin data as its main form.
        QCOMPARE(TSkinManage::instance()->mainForm(), &main);

        QWidget second;
        if (window == QLatin1String("modal"))
            second.setWindowModality(Qt::ApplicationModal);
        if (window == QLatin1String("unskinned"))
            second.setProperty(SkinTags::Property, SkinTags::Disable);
        auto *secondLayout = new QVBoxLayout(&second);
        auto *field = new QLineEdit(&second);
        auto *button = new QPushButton(QStringLiteral("&Valider"), &second);
        secondLayout->addWidget(field);
        secondLayout->addWidget(button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QVERIFY(showActive(second));
        // The manager tracks the secondary window unless it carries the disable tag.
        QCOMPARE(TSkinManage::instance()->FindForm(&second) != nullptr, window != QLatin1String("unskinned"));
        field->setFocus();
        PM_TRY_VERIFY(field->hasFocus());

        // The key goes to the focused line edit of the secondary window.
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (opens == QLatin1String("file")) {
            PM_TRY_VERIFY2(file->isVisible(), "the main window's Fichier menu to open");
            QCOMPARE(bar->activeAction(), file->menuAction());
            // The letter must not also reach the field as text.
            QVERIFY(field->text().isEmpty());
            file->close();
        } else {
            // What a forwarded key would have posted has run.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            QVERIFY(!file->isVisible());
            QVERIFY(!edit->isVisible());
        }
        if (opens == QLatin1String("button")) {
            // A mnemonic clicks as the mouse would, a moment later.
            PM_TRY_COMPARE(clicked.size(), 1);
            QVERIFY(!file->isVisible());
        } else {
            QCOMPARE(clicked.size(), 0);
        }
    }

    // Keyboard use survives skinning: two Down presses from no selection reach Trois, passing over
    // the disabled item and the separator, Return triggers it, and after reopening the bare
    // mnemonic T triggers it again.
    void skinnedMenuKeepsTheKeyboard()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Un"));
        menu.addAction(QStringLiteral("Deux"))->setEnabled(false);
        menu.addSeparator();
        QAction *three = menu.addAction(QStringLiteral("&Trois"));
        QSignalSpy triggered(three, &QAction::triggered);
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Down);
        QCOMPARE(menu.activeAction(), three);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(triggered.size(), 1);
        menu.popup(QPoint(100, 100));
        QVERIFY(Await::exposed(&menu));
        QTest::keyClick(&menu, Qt::Key_T);
        QCOMPARE(triggered.size(), 2);
    }
};

// Generates the test runner's main for this class; the moc include supplies the meta-objects for
// the Q_OBJECT classes defined in this .cpp.
PM_TEST_MAIN(TestSkinStyle)
#include "tst_skinstyle.moc"
