#include "allocationprobe.h"
#include "hostileskins.h"
#include "testenv.h"

#include "skin/quickini.h"
#include "skin/skinassets.h"
#include "skin/skindata.h"
#include "skin/skinmanager.h"
#include "skin/skinreader.h"
#include "tools/skinarchive.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSignalSpy>

namespace {

QByteArray bmp(int w, int h, const QColor &c = Qt::blue)
{
    QImage img(w, h, QImage::Format_RGB888);
    img.fill(c);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "BMP");
    return bytes;
}

QByteArray skin(const QByteArray &ini, QList<SkinArchive::Member> members = {}, quint32 version = 20000)
{
    members.prepend({QStringLiteral("skin.ini"), ini});
    return SkinArchive::pack(version, members);
}

QString defaultSkinFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pastelmoirine/Data/mxskin57.skn");
}

[[nodiscard]] bool everyElementPresent(const TSkinData &d)
{
    const TSkinContent &c = d.content();
    const QList<std::pair<const char *, const TDataSkinObject *>> elements = {
        {"Left", c.Left.get()},
        {"Right", c.Right.get()},
        {"Top", c.Top.get()},
        {"Bottom", c.Bottom.get()},
        {"Title", c.Title.get()},
        {"Buttons", c.Buttons.get()},
        {"MenuBar", c.MenuBar.get()},
        {"Progress", c.Progress.get()},
        {"Progress.Chunk", c.ProgressChunk.get()},
        {"GroupBoxEdge", c.GroupBoxEdge.get()},
        {"GroupBox", c.GroupBox.get()},
        {"Tabs", c.Tabs.get()},
        {"StatusBarEdges", c.StatusBarEdges.get()},
        {"Tab.Pane", c.TabPane.get()},
        {"ToolBars", c.ToolBars.get()},
        {"ComboButton", c.ComboButton.get()},
        {"SunkEdge", c.SunkEdge.get()},
        {"ExtraImages", c.ExtraImages.get()},
        {"Headerbar", c.Headerbar.get()},
        {"MenuItem", c.MenuItem.get()},
        {"MenuBackground", c.MenuBackground.get()},
        {"Scrollbar", c.Scrollbar.get()},
        {"HorzScroll", c.HorzScroll.get()},
        {"VertScroll", c.VertScroll.get()},
        {"HorzScrollThumb", c.HorzScrollThumb.get()},
        {"VertScrollThumb", c.VertScrollThumb.get()},
        {"ThumbHorz", c.ThumbHorz.get()},
        {"ThumbVert", c.ThumbVert.get()},
        {"ThumbLeft", c.ThumbLeft.get()},
        {"ThumbRight", c.ThumbRight.get()},
        {"ThumbUp", c.ThumbUp.get()},
        {"ThumbDown", c.ThumbDown.get()},
        {"UpDown.Horz", c.UpDownHorz.get()},
        {"UpDown.Vert", c.UpDownVert.get()},
        {"Track", c.Track.get()},
        {"TRACKVERT", c.TrackVert.get()},
        {"ComboxArrow", c.ComboxArrow.get()},
        {"Toolbar", c.Toolbar.get()}};
    for (const auto &[name, e] : elements) {
        PM_VERIFY2(e, name);
        PM_VERIFY2(!e->Bitmap.isNull(), name);
        PM_VERIFY2(e->Frame >= 1, name);
        PM_VERIFY2(e->Bitmap.width() / e->Frame > 0, name);
    }
    PM_VERIFY(!c.Buttons->CheckButton.isNull());
    PM_VERIFY(!c.Buttons->RadioButton.isNull());
    PM_VERIFY(!c.Tabs->Bitmap2.isNull());
    PM_VERIFY(!c.UpDownHorz->Bitmap2.isNull());
    PM_VERIFY(!c.UpDownVert->Bitmap2.isNull());
    // Close, maximise, minimise, help, the window icon, then the three MDI buttons.
    PM_COMPARE(int(c.SysButtons.size()), 5 + 3);
    for (const auto &b : c.SysButtons) {
        if (b->Action != 3)
            PM_VERIFY2(!b->Bitmap.isNull(), qPrintable(b->Name));
    }
    PM_COMPARE(c.Scrollbar->Frame, 23);
    PM_COMPARE(c.Tabs->Frame, 5);
    PM_COMPARE(c.SunkEdge->Frame, 4);
    PM_COMPARE(c.UpDownHorz->Frame, 8);
    PM_COMPARE(c.Top->Frame, 2);
    return true;
}

} // namespace

class TestSkinData : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestEnv::desktop().clear(); }

    void builtInSkin()
    {
        TSkinData d;
        QVERIFY(d.isParsing());
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        QVERIFY(!d.isParsing());
        QCOMPARE(d.content().SkinName, QStringLiteral("Pastelmoirine"));
        QVERIFY(everyElementPresent(d));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QVERIFY(d.menuGlyphs().size() >= 8);
        QCOMPARE(d.menuGlyphs().first().size(), QSize(16, 16));
        // White is the glyphs' transparent colour.
        QCOMPARE(qAlpha(d.menuGlyphs().first().pixel(0, 0)), 0);
    }

    void defaultSkinFile()
    {
        TSkinData d;
        QVERIFY2(QFile::exists(::defaultSkinFile()), qPrintable(::defaultSkinFile()));
        QVERIFY(d.setSkinFile(::defaultSkinFile()));
        QCOMPARE(d.SkinFile(), ::defaultSkinFile());
        QCOMPARE(d.content().SkinName, QStringLiteral("Pastel ciel"));
        QVERIFY(everyElementPresent(d));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // The skin file is read in the room it takes, not in room for the
    // largest skin file taken.
    void skinFileReadInItsOwnRoom()
    {
        if (!AllocationProbe::available())
            QSKIP("the address sanitizer owns the allocator: allocations are not seen");
        TSkinData d;
        std::size_t largest = 0;
        {
            const AllocationProbe probe;
            QVERIFY(d.setSkinFile(::defaultSkinFile()));
            largest = probe.largest();
        }
        QCOMPARE(d.content().SkinName, QStringLiteral("Pastel ciel"));
        qInfo("largest block asked for while loading a skin file of %lld bytes: %zu bytes",
              qlonglong(QFileInfo(::defaultSkinFile()).size()), largest);
        QVERIFY2(largest > 0, "the probe saw no allocation");
        QVERIFY2(largest < 4 * 1024 * 1024, qPrintable(QString::number(largest)));
    }

    // The shipped skin grown by megabytes of zeros that pack to little, by
    // padding a bitmap the keys name, or by a member no key names: the first
    // is refused (its bitmap announces more than its header can use), the
    // second loads without that member being unpacked. Neither asks for more
    // than a few megabytes at once (the files themselves take one).
    void largeMembersCostNoMoreThanTheSkin_data()
    {
        QTest::addColumn<bool>("padded");
        QTest::newRow("top.bmp padded") << true;
        QTest::newRow("member no key names") << false;
    }
    void largeMembersCostNoMoreThanTheSkin()
    {
        QFETCH(bool, padded);
        if (!AllocationProbe::available())
            QSKIP("the address sanitizer owns the allocator: allocations are not seen");
        constexpr int Large = 16 * 1024 * 1024;
        const QByteArray good = TestEnv::readFile(::defaultSkinFile());
        const QByteArray bytes = padded ? HostileSkins::paddedMember(good, QStringLiteral("top.bmp"), Large)
                                        : HostileSkins::extraMember(good, Large);
        QVERIFY(bytes.size() < 1024 * 1024);
        const QString path = TestEnv::root() + QStringLiteral("/large.skn");
        QVERIFY(TestEnv::writeFile(path, bytes));
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        std::size_t largest = 0;
        bool loaded = false;
        {
            const AllocationProbe probe;
            loaded = d.setSkinFile(path);
            largest = probe.largest();
        }
        QCOMPARE(loaded, !padded);
        QCOMPARE(d.content().SkinName, padded ? QStringLiteral("Pastelmoirine") : QStringLiteral("Pastel ciel"));
        QCOMPARE(TestEnv::desktop().boxes.size(), padded ? 1 : 0);
        if (padded)
            QCOMPARE(
                TestEnv::desktop().boxes.first().text,
                QStringLiteral("Le fichier de skin « %1 » est endommagé ou illisible.\nLe skin actuel reste en usage.")
                    .arg(path));
        qInfo("largest block asked for: %zu bytes", largest);
        QVERIFY2(largest > 0, "the probe saw no allocation");
        QVERIFY2(largest < 2 * 1024 * 1024, qPrintable(QString::number(largest)));
    }

    void missingFileKeepsTheSkin()
    {
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        QVERIFY(!d.setSkinFile(TestEnv::root() + QStringLiteral("/nowhere.skn")));
        QCOMPARE(d.content().SkinName, QStringLiteral("Pastelmoirine"));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void damagedFileKeepsTheSkin_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = TestEnv::readFile(::defaultSkinFile());
        QTest::newRow("cut in half") << good.left(good.size() / 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a skin") << QByteArray("[Personality]\r\nTop=top.bmp\r\n");
        QByteArray huge = good;
        huge[3] = char(0x7F);
        QTest::newRow("declares 2 GiB") << huge;
        // Skins of a few kilobytes that would cost seconds and gigabytes.
        QTest::newRow("INI text past its bound") << HostileSkins::iniOfShortLines(int(TQuickIni::MaxTextSize) + 1);
        QTest::newRow("name list of line ends")
            << HostileSkins::nameListOfLineEnds(int(TSkinReader::MaxNameListSize) + 1);
        QTest::newRow("16000 caption buttons") << HostileSkins::captionButtons(16000);
        QTest::newRow("101 caption buttons") << HostileSkins::captionButtons(101);
    }
    void damagedFileKeepsTheSkin()
    {
        QFETCH(QByteArray, bytes);
        const QString path = TestEnv::root() + QStringLiteral("/damaged.skn");
        QVERIFY(TestEnv::writeFile(path, bytes));
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        const QByteArray before = d.SkinStream();
        QVERIFY(!d.setSkinFile(path));
        QCOMPARE(d.content().SkinName, QStringLiteral("Pastelmoirine"));
        QCOMPARE(d.SkinStream(), before);
        QVERIFY(!d.isParsing());
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("Le fichier de skin « %1 » est endommagé ou illisible.\nLe skin actuel reste en usage.")
                     .arg(path));
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Error);
    }

    void hotButtonIsNotFaded_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::newRow("built-in skin") << true;
        QTest::newRow("default skin file") << false;
    }
    void hotButtonIsNotFaded()
    {
        QFETCH(bool, builtIn);
        TSkinData d;
        QVERIFY(builtIn ? d.setSkinStream(SkinAssets::builtInSkin()) : d.setSkinFile(::defaultSkinFile()));
        const TDataSkinButton &b = *d.content().Buttons;
        QCOMPARE(b.Frame, 5);
        // The frames are normal, pressed, disabled, hot, focused: only the
        // disabled one is faded; the hot one is never lighter than normal.
        const int width = b.Bitmap.width() / 5;
        auto lightness = [&](int frame) {
            qint64 sum = 0;
            const QRect inner = QRect((frame - 1) * width, 0, width, b.Bitmap.height()).adjusted(3, 3, -3, -3);
            for (int y = inner.top(); y <= inner.bottom(); ++y)
                for (int x = inner.left(); x <= inner.right(); ++x)
                    sum += qGray(b.Bitmap.pixel(x, y));
            return sum / (qint64(inner.width()) * inner.height());
        };
        // The outline, down the left edge at half height.
        auto outline = [&](int frame) { return qGray(b.Bitmap.pixel((frame - 1) * width, b.Bitmap.height() / 2)); };
        QVERIFY2(outline(4) <= outline(1),
                 qPrintable(QStringLiteral("hot %1, normal %2").arg(outline(4)).arg(outline(1))));
        QVERIFY(lightness(4) <= lightness(1));
        QVERIFY(outline(3) > outline(1));
        QVERIFY(outline(3) > outline(4));
    }

    void skinBombIsRefused()
    {
        // One 4000 x 4000 bitmap named by 80 keys in a file of a few kilobytes.
        const QString path = TestEnv::fixture(QStringLiteral("skinbomb.skn"));
        QVERIFY(QFileInfo(path).size() < 8 * 1024);
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        const QByteArray before = d.SkinStream();
        QVERIFY(!d.setSkinFile(path));
        QCOMPARE(d.content().SkinName, QStringLiteral("Pastelmoirine"));
        QCOMPARE(d.SkinStream(), before);
        QVERIFY(!d.isParsing());
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("Le fichier de skin « %1 » est endommagé ou illisible.\nLe skin actuel reste en usage.")
                     .arg(path));
    }

    void hundredCaptionButtons()
    {
        TSkinData d;
        QVERIFY(d.setSkinStream(HostileSkins::captionButtons(100)));
        // The skin's own, then the three of an MDI child.
        QCOMPARE(d.content().SysButtons.size(), size_t(103));
        QCOMPARE(d.content().SysButtons.at(99)->Name, QStringLiteral("BUTTON99"));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void oneMemberIsDecodedOnce()
    {
        const QByteArray strip = bmp(30, 20);
        TSkinData d;
        QVERIFY(d.setSkinStream(skin("[Personality]\r\nLeft=edge.bmp\r\nRight=edge.bmp\r\n"
                                     "[MenuItem]\r\nImage=EDGE.bmp\r\n",
                                     {{QStringLiteral("edge.bmp"), strip}})));
        const TSkinContent &c = d.content();
        QVERIFY(!c.Left->Bitmap.isNull());
        QCOMPARE(c.Right->Bitmap.cacheKey(), c.Left->Bitmap.cacheKey());
        QCOMPARE(c.MenuItem->Bitmap.cacheKey(), c.Left->Bitmap.cacheKey());
    }

    void olderVersion()
    {
        const QString path = TestEnv::root() + QStringLiteral("/old.skn");
        QVERIFY(TestEnv::writeFile(path, skin("[TitlebarSkin]\r\nSkinName=Vieux\r\n", {}, 12000)));
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        QVERIFY(!d.setSkinFile(path));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("This is Older Skin File\nPlease update to new version !"));
        // Nothing replaced, but the skin cannot be switched on until a good one comes.
        QCOMPARE(d.content().SkinName, QStringLiteral("Pastelmoirine"));
        QVERIFY(d.isParsing());
        d.Loaded();
        d.setActive(true);
        QCOMPARE(TSkinManage::instance()->pendingAction(), 0);
        d.setActive(false);
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        QVERIFY(!d.isParsing());
    }

    void builtInSkinWaitsUntilRead_data()
    {
        QTest::addColumn<QByteArray>("file"); // none when null
        QTest::addColumn<QString>("name");    // the skin in use afterwards
        QTest::addColumn<int>("boxes");
        QTest::addColumn<bool>("parsing");
        const QByteArray good = TestEnv::readFile(::defaultSkinFile());
        QTest::newRow("no file") << QByteArray() << "Pastelmoirine" << 0 << false;
        QTest::newRow("good file") << good << "Pastel ciel" << 0 << false;
        QTest::newRow("damaged file") << good.left(good.size() / 2) << "Pastelmoirine" << 1 << false;
        QTest::newRow("older file") << skin("[TitlebarSkin]\r\nSkinName=Vieux\r\n", {}, 12000) << "Pastelmoirine" << 1
                                    << true;
    }
    void builtInSkinWaitsUntilRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(int, boxes);
        QFETCH(bool, parsing);
        TSkinData d;
        d.setBuiltInSkinStream(SkinAssets::builtInSkin());
        // A skin is there to switch on, though not parsed yet.
        QVERIFY(!d.isParsing());
        if (!file.isNull()) {
            const QString path = TestEnv::root() + QStringLiteral("/later.skn");
            QVERIFY(TestEnv::writeFile(path, file));
            d.setSkinFile(path);
        }
        QCOMPARE(d.content().SkinName, name);
        QVERIFY(everyElementPresent(d));
        QCOMPARE(d.SkinStream(), name == QLatin1String("Pastelmoirine") ? SkinAssets::builtInSkin() : file);
        QCOMPARE(d.isParsing(), parsing);
        QCOMPARE(TestEnv::desktop().boxes.size(), boxes);
    }

    void activeQueuesTheManager()
    {
        TSkinManage *manager = TSkinManage::instance();
        TSkinData d;
        QSignalSpy changed(&d, &TSkinData::OnSkinChanged);
        // While the form description is read, nothing is queued.
        d.setActive(true);
        QVERIFY(d.Active());
        QCOMPARE(manager->pendingAction(), 0);
        // Loaded without a parsed skin clears it.
        d.Loaded();
        QVERIFY(!d.Active());
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        manager->setActive(false);
        d.setActive(true);
        QCOMPARE(manager->currentSkinData(), &d);
        // Not activated yet: action 1 only enables skinning.
        QVERIFY(manager->isEnabled());
        QVERIFY(manager->isActive());
        d.setActive(true);
        QCOMPARE(manager->pendingAction(), 0);
        d.setActive(false);
        QCOMPARE(manager->pendingAction(), 2);
        QVERIFY(changed.wait(Await::bound));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!manager->isEnabled());
        QCOMPARE(manager->pendingAction(), 0);
        // A new skin while active: action 3.
        d.setActive(true);
        QCOMPARE(manager->pendingAction(), 1);
        QVERIFY(d.setSkinFile(::defaultSkinFile()));
        QCOMPARE(manager->pendingAction(), 3);
        QVERIFY(changed.wait(Await::bound));
        manager->setActive(false);
    }

    void loadedQueuesActivation()
    {
        TSkinManage *manager = TSkinManage::instance();
        manager->setActive(true);
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        d.setActive(true);
        QCOMPARE(manager->pendingAction(), 0);
        d.Loaded();
        QVERIFY(d.Active());
        QCOMPARE(manager->pendingAction(), 1);
        // The main window's kinds: the menu items go when the main menu is skinned.
        QVERIFY(!(d.SkinControls() & skinControl(xcMenuItem)));
        QVERIFY(d.SkinControls() & skinControl(xcSystemMenu));
        QSignalSpy changed(&d, &TSkinData::OnSkinChanged);
        QVERIFY(changed.wait(Await::bound));
        manager->setActive(false);
    }

    void skinStoreOnlyReports()
    {
        TSkinData d;
        QCOMPARE(d.SkinStore(), QStringLiteral("(none)"));
        // A skin held in the stream is the program's, not one being designed.
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        d.setSkinStore(QStringLiteral("(Good)"));
        QCOMPARE(d.SkinStore(), QStringLiteral("(none)"));
        QCOMPARE(d.SkinStream(), SkinAssets::builtInSkin());
    }

    void skinStreamProperty()
    {
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        const QByteArray property = d.writeSkinStreamProperty();
        QCOMPARE(property.size(), d.SkinStream().size() + 4);
        TSkinData e;
        QVERIFY(e.readSkinStreamProperty(property));
        QCOMPARE(e.SkinStream(), d.SkinStream());
        TSkinData f;
        QVERIFY(!f.readSkinStreamProperty(QByteArray(4, '\0')));
        QVERIFY(!f.readSkinStreamProperty(QByteArray::fromHex("ffffff7f0102")));
        QVERIFY(f.isParsing());
    }

    void checkAndRadioFrames_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("frameKey");
        QTest::addColumn<int>("expected");
        QTest::newRow("13 pixel cells") << 104 << 13 << QString() << 8;
        QTest::newRow("16 pixel cells") << 96 << 16 << QString() << 6;
        QTest::newRow("at least 4") << 26 << 13 << QString() << 4;
        QTest::newRow("given") << 104 << 13 << QStringLiteral("RadioButtonFrame=2\r\nCheckButtonFrame=2\r\n") << 2;
    }
    void checkAndRadioFrames()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, frameKey);
        QFETCH(int, expected);
        TSkinData d;
        QVERIFY(d.setSkinStream(skin("[Buttons]\r\nRadioButton=r.bmp\r\nCheckButton=r.bmp\r\n" + frameKey.toLatin1(),
                                     {{QStringLiteral("r.bmp"), bmp(width, height)}})));
        QCOMPARE(d.content().Buttons->RadioButtonFrame, expected);
        QCOMPARE(d.content().Buttons->CheckButtonFrame, expected);
    }

    void captionButtonSections()
    {
        TSkinData d;
        QVERIFY(
            d.setSkinStream(skin("[BUTTON.A]\r\nAction=-1\r\nButtonImage=b.bmp\r\n"
                                 "[BUTTON.B]\r\nAction=-1\r\nVisibility=0\r\nButtonImage=b.bmp\r\n"
                                 "[Buttons]\r\nBitmap=b.bmp\r\n[Button.Radio]\r\nAction=1\r\n"
                                 "[button.close]\r\nAction=0\r\nButtonImage=b.bmp\r\n"
                                 "[BUTTON.SYS]\r\nAction=3\r\nButtonImage=b.bmp\r\n"
                                 "[BUTTON.WIDE]\r\nAction=1\r\nButtonImage=w.bmp\r\n",
                                 {{QStringLiteral("b.bmp"), bmp(30, 10)}, {QStringLiteral("w.bmp"), bmp(60, 10)}})));
        const auto &b = d.content().SysButtons;
        QCOMPARE(int(b.size()), 4 + 3);
        QCOMPARE(b[0]->Name, QStringLiteral("BUTTON.B"));
        QCOMPARE(b[0]->Visibility1, -1);
        QCOMPARE(b[0]->Frame, 6); // negative action
        QCOMPARE(b[1]->Name, QStringLiteral("BUTTON.CLOSE"));
        QCOMPARE(b[1]->Frame, 3); // 30 / 10 is at most 3.8
        QVERIFY(!b[1]->Bitmap.isNull());
        QCOMPARE(b[2]->Frame, 3);
        QVERIFY(b[2]->Bitmap.isNull()); // the window icon draws itself
        QCOMPARE(b[3]->Frame, 6);
        for (int i = 4; i < 7; ++i) {
            QCOMPARE(b[i]->Action, 7 + i - 4);
            QCOMPARE(b[i]->Frame, 4);
            QCOMPARE(b[i]->Visibility, 100);
        }
    }

    void mdiButtonsFromTheStrip()
    {
        TSkinData d;
        QVERIFY(d.setSkinStream(skin("[MDICONTROLS]\r\nImage=m.bmp\r\n", {{QStringLiteral("m.bmp"), bmp(120, 9)}})));
        const auto &b = d.content().SysButtons;
        QCOMPARE(int(b.size()), 3);
        QCOMPARE(b[0]->Bitmap.size(), QSize(40, 9));
        QCOMPARE(b[0]->Xcoord, 3 * 14);
        QCOMPARE(b[2]->Xcoord, 1 * 14);
    }

    void bitmapKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("plain") << "top.bmp" << true;
        QTest::newRow("any case of the name") << "TOP.bmp" << true;
        QTest::newRow("capital extension") << "top.BMP" << false;
        QTest::newRow("folder part") << "C:\\Skins\\Mine\\top.bmp" << true;
        QTest::newRow("drive only") << "D:top.bmp" << true;
        QTest::newRow("not bmp") << "top.png" << false;
        QTest::newRow("missing member") << "other.bmp" << false;
        QTest::newRow("member that does not decode") << "junk.bmp" << false;
        QTest::newRow("member of absurd size") << "huge.bmp" << false;
    }
    void bitmapKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, loaded);
        QByteArray huge = bmp(4, 4);
        // Width 100000 in the header.
        huge[18] = char(0xA0);
        huge[19] = char(0x86);
        huge[20] = char(0x01);
        TSkinData d;
        QVERIFY(d.setSkinStream(skin("[Personality]\r\nTop=" + key.toLatin1() + "\r\nTopFrame=0\r\n",
                                     {{QStringLiteral("top.bmp"), bmp(30, 12, QColor(10, 20, 30))},
                                      {QStringLiteral("junk.bmp"), QByteArray("BM not really a bitmap")},
                                      {QStringLiteral("huge.bmp"), huge}})));
        QCOMPARE(!d.content().Top->Bitmap.isNull(), loaded);
        // A frame count of 0 is one frame.
        QCOMPARE(d.content().Top->Frame, 1);
        QCOMPARE(d.content().FrameColour, loaded ? QColor(10, 20, 30) : d.colours().ButtonFace);
    }

    void colourTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("spaces") << "10 20 30" << QColor(10, 20, 30);
        QTest::newRow("commas and text") << "r10,g20;b30" << QColor(10, 20, 30);
        QTest::newRow("modulo 256") << "300 256 30" << QColor(44, 0, 30);
        QTest::newRow("more than three") << "1 2 3 4 5" << QColor(1, 2, 3);
        QTest::newRow("fewer than three") << "7" << QColor(7, 0, 0);
    }
    void colourTexts()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        TSkinData d;
        QVERIFY(d.setSkinStream(skin("[Colours]\r\nButtonFace=" + text.toLatin1() + "\r\n[Colour1]\r\ncolor=" +
                                     text.toLatin1() + "\r\n[Customcolors]\r\nColor3=" + text.toLatin1() + "\r\n")));
        QCOMPARE(d.colours().ButtonFace, expected);
        QCOMPARE(d.colours().Menubar, expected);
        QCOMPARE(d.content().ColourSections, QList<QColor>({expected}));
        QCOMPARE(d.content().CustomColors[3], expected);
        QCOMPARE(d.content().CustomColors[0], QColor(Qt::white));
    }

    void missingElementsAreAbsent()
    {
        TSkinData d;
        QVERIFY(d.setSkinStream(
            skin("[TitlebarSkin]\r\nSkinName=Nu\r\n[Tab.Pane]\r\nImage=p.bmp\r\nLeftWidth=9\r\nTopHeight=2\r\n",
                 {{QStringLiteral("p.bmp"), bmp(20, 20)}})));
        const TSkinContent &c = d.content();
        QVERIFY(!c.Scrollbar);
        QVERIFY(!c.MenuBar);
        QVERIFY(!c.ComboxArrow);
        QCOMPARE(c.TabPane->margins, QMargins(4, 2, 0, 0));
        // Track and TRACKVERT fall back on the program's own bitmaps.
        QVERIFY(!c.Track->Bitmap.isNull());
        QCOMPARE(c.Track->margins, QMargins(3, 3, 3, 3));
        QVERIFY(!c.TrackVert->Bitmap.isNull());
        // The toolbar's gradient is always made.
        QCOMPARE(c.Toolbar->Bitmap.size(), QSize(10, 40));
    }

    void comboImages()
    {
        TSkinData d;
        QVERIFY(d.setSkinStream(SkinAssets::builtInSkin()));
        const TSkinContent &c = d.content();
        QCOMPARE(c.ComboButton->Bitmap.size(), QSize(200, 21));
        QCOMPARE(c.ComboButton->Style, 2);
        QCOMPARE(c.SunkEdge->Bitmap.size(), QSize(200, 21));
        QCOMPARE(c.ComboxArrow->Bitmap.size(), QSize(68, 17));
        QCOMPARE(c.ComboxArrow->Frame, 4);
        // The editing area of each cell is magenta; the mirrored copy has it on the other side.
        QCOMPARE(c.ComboButton->Bitmap.pixel(10, 10), qRgb(255, 0, 255));
        QCOMPARE(c.SunkEdge->Bitmap.pixel(189, 10), qRgb(255, 0, 255));
        QVERIFY(c.ComboButton->Bitmap.pixel(48, 10) != qRgb(255, 0, 255));
    }

    void comboArrowWithoutSunkEdge()
    {
        QImage img(8, 4, QImage::Format_RGB888);
        img.fill(QColor(255, 0, 255));
        img.setPixel(1, 1, qRgb(1, 2, 3));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "BMP");
        TSkinData d;
        QVERIFY(d.setSkinStream(skin("[Colours]\r\nButtonFace=9 9 9\r\n[ComboButton]\r\nImage=c.bmp\r\n",
                                     {{QStringLiteral("c.bmp"), bytes}})));
        const TDataSkinObject *arrow = d.content().ComboxArrow.get();
        QVERIFY(arrow);
        QCOMPARE(arrow->Frame, 4);
        QCOMPARE(arrow->Bitmap.pixel(0, 0), qRgb(9, 9, 9));
        QCOMPARE(arrow->Bitmap.pixel(1, 1), qRgb(1, 2, 3));
        // The mirrored copy for right-to-left layouts.
        QCOMPARE(d.content().ComboButton->Bitmap2.pixel(6, 1), qRgb(1, 2, 3));
    }

    void fixedFrameCounts()
    {
        TSkinData d;
        QVERIFY(d.setSkinStream(
            skin("[Progress]\r\nBitmap=p.bmp\r\nStyle=1\r\n[Headerbar]\r\nImage=p.bmp\r\nFrame=3\r\n"
                 "[HorzScrollThumb]\r\nImage=p.bmp\r\nFrameCount=0\r\n[MenuItem]\r\nImage=p.bmp\r\nFrame=9\r\n",
                 {{QStringLiteral("p.bmp"), bmp(40, 10)}})));
        QCOMPARE(d.content().Progress->Frame, 1);
        QCOMPARE(d.content().Headerbar->Frame, 3);
        QCOMPARE(d.content().HorzScrollThumb->Frame, 1);
        QCOMPARE(d.content().MenuItem->Frame, 5);
        QCOMPARE(d.content().Buttons->Frame, 5);
        QCOMPARE(d.content().Title->Frame, 2);
    }

    void formSkinChoice()
    {
        TSkinData d;
        QVERIFY(d.DoFormSkin(QStringLiteral("TForm1")));
        QVERIFY(!d.DoFormSkin(QStringLiteral("SysMonthCal32")));
        QVERIFY(d.DoFormSkin(QStringLiteral("TfrPreview")));
        d.setSkinControls(d.SkinControls() | skinControl(xcFastReport));
        QVERIFY(!d.DoFormSkin(QStringLiteral("TfrPreview")));
        connect(&d, &TSkinData::OnFormSkin, this,
                [](QObject *, const QString &name, bool &skin) { skin = name != QLatin1String("TForm1"); });
        QVERIFY(!d.DoFormSkin(QStringLiteral("TForm1")));
        QVERIFY(d.DoFormSkin(QStringLiteral("SysMonthCal32")));
    }

    void defaults()
    {
        TSkinData d;
        QVERIFY(!d.Active());
        QCOMPARE(d.DisableTag(), 99);
        QCOMPARE(d.Options(), skinOption(xoPreview) | skinOption(xoToolbarBK));
        QCOMPARE(d.SkinFormtype(), sfMainform);
        QCOMPARE(d.Version(), QStringLiteral("4.94.12.01"));
        QVERIFY(d.SkinControls() & skinControl(xcMainMenu));
        QVERIFY(d.SkinControls() & skinControl(xcSystemMenu));
        QVERIFY(!(d.SkinControls() & skinControl(xcMenuItem)));
        QVERIFY(!(d.SkinControls() & skinControl(xcFastReport)));
        QCOMPARE(d.Skin3rd().first(), QStringLiteral("TCategoryButtons=scrollbar"));
        QCOMPARE(d.Skin3rd().last(), QStringLiteral("TOVCDBNUMERICFIELD=Edit"));
    }
};

PM_TEST_MAIN(TestSkinData)
#include "tst_skindata.moc"
