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
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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

namespace {

QRgb pixel(QWidget &w, const QPoint &at)
{
    return w.grab().toImage().pixel(at) & 0xFFFFFF;
}

using Maker = std::function<QWidget *()>;

} // namespace

Q_DECLARE_METATYPE(Maker)
Q_DECLARE_METATYPE(SkinKind)

class TestSkinStyle : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSkinData> m_data;
    QString m_originalStyle;

    [[nodiscard]] bool switchSkin(bool on) { return ::switchSkin(m_data.get(), on); }

private slots:
    void initTestCase()
    {
        m_originalStyle = QApplication::style()->name();
        TSkinManage::InstallHook();
        TSkinManage::instance()->setActive(true);
    }

    void init()
    {
        m_data = std::make_unique<TSkinData>();
        QVERIFY(m_data->setSkinStream(codedSkin()));
        m_data->Loaded();
        QVERIFY(switchSkin(true));
        QVERIFY(SkinStyle::current());
    }

    void cleanup()
    {
        m_data.reset();
        QVERIFY(!SkinStyle::current());
        QCOMPARE(QApplication::style()->name(), m_originalStyle);
    }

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
        QTest::newRow("text edit")    << Maker([] { return new QTextEdit; })    << SkinKind::ScrollBar;
        QTest::newRow("panel")        << Maker([] { return new QFrame; })       << SkinKind::Panel;
        QTest::newRow("menu bar")     << Maker([] { return new QMenuBar; })     << SkinKind::MenuBar;
        QTest::newRow("menu")         << Maker([] { return new QMenu; })        << SkinKind::PopupMenu;
        QTest::newRow("label")        << Maker([] { return new QLabel; })       << SkinKind::None;
        QTest::newRow("other family") << Maker([] { return new TCustomThing; }) << SkinKind::None;
        // clang-format on
    }
    void mapping()
    {
        QFETCH(Maker, make);
        QFETCH(SkinKind, kind);
        std::unique_ptr<QWidget> w(make());
        QCOMPARE(SkinMapControl(w.get(), m_data.get()), kind);
    }

    void gatesAndTags_data()
    {
        QTest::addColumn<Maker>("make");
        QTest::addColumn<int>("clearedBit");
        QTest::addColumn<int>("tag");
        QTest::newRow("button bit") << Maker([] { return new QPushButton; }) << int(xcButton) << 0;
        QTest::newRow("check box bit") << Maker([] { return new QCheckBox; }) << int(xcCheckBox) << 0;
        QTest::newRow("main menu bit") << Maker([] { return new QMenuBar; }) << int(xcMainMenu) << 0;
        QTest::newRow("popup bit") << Maker([] { return new QMenu; }) << int(xcPopupMenu) << 0;
        QTest::newRow("scroll bar bit") << Maker([] { return new QTextEdit; }) << int(xcScrollbar) << 0;
        QTest::newRow("tag 99") << Maker([] { return new QPushButton; }) << -1 << 99;
    }
    void gatesAndTags()
    {
        QFETCH(Maker, make);
        QFETCH(int, clearedBit);
        QFETCH(int, tag);
        std::unique_ptr<QWidget> w(make());
        QVERIFY(SkinMapControl(w.get(), m_data.get()) != SkinKind::None || tag != 0);
        if (clearedBit >= 0)
            m_data->setSkinControls(m_data->SkinControls() & ~skinControl(TSkinControlType(clearedBit)));
        if (tag)
            w->setProperty(SkinTags::Property, tag);
        QCOMPARE(SkinMapControl(w.get(), m_data.get()), SkinKind::None);
    }

    void kindListComesFirst_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<SkinKind>("custom");
        QTest::addColumn<SkinKind>("button");
        QTest::newRow("no line") << QString() << SkinKind::None << SkinKind::Button;
        QTest::newRow("kind word") << QStringLiteral("TCustomThing=button") << SkinKind::Button << SkinKind::Button;
        QTest::newRow("lower case") << QStringLiteral("tcustomthing=CheckBox") << SkinKind::CheckBox
                                    << SkinKind::Button;
        QTest::newRow("nil") << QStringLiteral("QPushButton=nil") << SkinKind::None << SkinKind::None;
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

    void kindListStillGated()
    {
        m_data->setSkin3rd(QStringList{QStringLiteral("TCustomThing=checkbox")});
        m_data->setSkinControls(m_data->SkinControls() & ~skinControl(xcCheckBox));
        TCustomThing thing;
        QCOMPARE(SkinMapControl(&thing, m_data.get()), SkinKind::None);
    }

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
        const QPalette palette = push->palette();
        QVERIFY(showActive(w));
        SkinStyle *style = SkinStyle::current();
        QVERIFY(style);
        QVERIFY(style->state(push));
        QCOMPARE(style->state(push)->kind, SkinKind::Button);
        QVERIFY(!style->state(label));
        QVERIFY(style->state(tagged)->parentBackground);
        QVERIFY(push->testAttribute(Qt::WA_Hover));
        QVERIFY(edit->testAttribute(Qt::WA_Hover));

        QVERIFY(switchSkin(false));
        QVERIFY(!SkinStyle::current());
        // As the same controls made under the usual style.
        QPushButton freshPush;
        QLineEdit freshEdit;
        freshPush.ensurePolished();
        freshEdit.ensurePolished();
        QCOMPARE(push->testAttribute(Qt::WA_Hover), freshPush.testAttribute(Qt::WA_Hover));
        QCOMPARE(edit->testAttribute(Qt::WA_Hover), freshEdit.testAttribute(Qt::WA_Hover));
        QCOMPARE(push->palette(), palette);
        QCOMPARE(QApplication::style()->name(), m_originalStyle);
        QVERIFY(switchSkin(true));
        QVERIFY(SkinStyle::current()->state(push));
    }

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
        QTRY_VERIFY(s->hover);
        QTest::mousePress(push, Qt::LeftButton);
        QVERIFY(s->pressed);
        QVERIFY(s->focus);
        QTest::mouseRelease(push, Qt::LeftButton);
        QVERIFY(!s->pressed);
        other->setFocus();
        QTRY_VERIFY(!s->focus);
        SkinStyle::current()->setPainting(push, false);
        QVERIFY(!s->paintOn);
    }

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
        QCOMPARE(fileRect.width(), bar->fontMetrics().horizontalAdvance(QStringLiteral("Fichier")) + 10);
        // The empty part of the bar: frame 1 while the window is active.
        QCOMPARE(pixel(*bar, QPoint(bar->width() - 5, bar->height() / 2)), menuBarColour(1));
        QCOMPARE(pixel(*bar, fileRect.topLeft()), menuBarColour(1));
        // Open: framed in ButtonHilight; a disabled item never is.
        bar->setActiveAction(file->menuAction());
        QTRY_VERIFY(file->isVisible());
        QTRY_COMPARE(pixel(*bar, fileRect.topLeft()), ButtonHilightColour);
        const QRect editRect = bar->actionGeometry(edit->menuAction());
        QCOMPARE(pixel(*bar, editRect.topLeft()), menuBarColour(1));
        file->close();
        QTRY_COMPARE(pixel(*bar, fileRect.topLeft()), menuBarColour(1));

        QWidget other;
        other.resize(50, 50);
        QVERIFY(showActive(other));
        QTRY_COMPARE(pixel(*bar, QPoint(bar->width() - 5, bar->height() / 2)), menuBarColour(2));
    }

    void popupMenuIsDrawnFromTheSkin()
    {
        QMenu menu;
        QAction *one = menu.addAction(QStringLiteral("Un"));
        QAction *two = menu.addAction(QStringLiteral("Deux"));
        two->setEnabled(false);
        menu.addSeparator();
        QAction *three = menu.addAction(QStringLiteral("Trois"));
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(SkinStyle::current()->state(&menu));
        QCOMPARE(pixel(menu, QPoint(1, 1)), MenuBackColour);
        menu.setActiveAction(one);
        const QRect oneRect = menu.actionGeometry(one);
        const QRect threeRect = menu.actionGeometry(three);
        const QPoint probe(oneRect.right() - 3, oneRect.center().y());
        QTRY_COMPARE(pixel(menu, probe), menuItemColour(4));
        QCOMPARE(pixel(menu, QPoint(threeRect.right() - 3, threeRect.center().y())), menuItemColour(1));

        // Measured wider by the item's margin and the glyph room, in a three-pixel frame.
        std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QMenu plain;
        plain.setStyle(fusion.get());
        for (QAction *a : menu.actions())
            plain.addAction(a);
        const int frame = fusion->pixelMetric(QStyle::PM_MenuPanelWidth);
        QCOMPARE(menu.sizeHint().width() - plain.sizeHint().width(), 12 + 2 + 2 * (3 - frame));
        menu.close();
    }

    void skinnedMenuKeepsTheKeyboard()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Un"));
        menu.addAction(QStringLiteral("Deux"))->setEnabled(false);
        menu.addSeparator();
        QAction *three = menu.addAction(QStringLiteral("&Trois"));
        QSignalSpy triggered(three, &QAction::triggered);
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Down);
        QCOMPARE(menu.activeAction(), three);
        QTest::keyClick(&menu, Qt::Key_Return);
        QCOMPARE(triggered.size(), 1);
        menu.popup(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QTest::keyClick(&menu, Qt::Key_T);
        QCOMPARE(triggered.size(), 2);
    }
};

PM_TEST_MAIN(TestSkinStyle)
#include "tst_skinstyle.moc"
