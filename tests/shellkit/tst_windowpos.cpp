/*
 * Tests that a widget's geometry is saved to and read back from the settings INI, in a section
 * named after the widget's object name. Each restore row writes a raw settings file, puts a 300 x
 * 200 widget at (10, 20) and calls RestoreWindowPos (position only) or RestoreWindowBounds
 * (position and size). It then compares the resulting geometry with the row's rectangle. The save
 * tests write through SaveWindowPos and SaveWindowBounds and read the keys back with IniFile. init
 * gives every test fresh settings, so no row sees another's file.
 */
#include "testenv.h"

#include "platform/profile.h"
#include "shellkit/windowpos.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// Positions of tool windows kept under a section named after the window.
class TestWindowPos : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestEnv::freshSettings(); }

    // clang-format off
    void restore_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("bounds");
        QTest::addColumn<QRect>("expected");
        const QRect start(10, 20, 300, 200);
        // The file has no section for this widget, so the geometry must stay exactly as set.
        QTest::newRow("no section") << QByteArray("[Autre]\nLeft=50\n") << true << start;
        // RestoreWindowPos applies Left and Top only; the Height and Width in the file are ignored
        // and the size stays 300 x 200.
        QTest::newRow("position") << QByteArray("[CodeMagique]\nLeft=50\nTop=60\nHeight=100\nWidth=120\n") << false
                                  << QRect(50, 60, 300, 200);
        // With bounds the stored Width 250 and Height 150 replace the size as well as the
        // position.
        QTest::newRow("bounds") << QByteArray("[CodeMagique]\nLeft=50\nTop=60\nHeight=150\nWidth=250\n") << true
                                << QRect(50, 60, 250, 150);
        QTest::newRow("section name ignores case") << QByteArray("[codemagique]\nleft=70\ntop=80\n") << false
                                                   << QRect(70, 80, 300, 200);
        // An empty section still counts: each missing key reads as 0, moving the widget to the
        // origin.
        QTest::newRow("missing keys read 0") << QByteArray("[CodeMagique]\n") << false << QRect(0, 0, 300, 200);
        // A position outside every screen is rejected as a whole, so the start rectangle is kept.
        QTest::newRow("off every screen") << QByteArray("[CodeMagique]\nLeft=90000\nTop=90000\n") << false << start;
        // The size is rejected (Height 70000, Width -4) while the position 5, 6 is still applied.
        QTest::newRow("larger than the screen")
            << QByteArray("[CodeMagique]\nLeft=5\nTop=6\nHeight=70000\nWidth=-4\n") << true << QRect(5, 6, 300, 200);
        // A right edge computed in int would wrap round and land on the screen.
        QTest::newRow("left at the int maximum") << QByteArray("[CodeMagique]\nLeft=2147483647\nTop=6\n") << false
                                                 << start;
        QTest::newRow("top at the int maximum") << QByteArray("[CodeMagique]\nLeft=5\nTop=2147483647\n") << false
                                                << start;
        QTest::newRow("left at the int minimum") << QByteArray("[CodeMagique]\nLeft=-2147483648\nTop=6\n") << false
                                                 << start;
        // A value that is not a number reads as 0, and Top is still applied.
        QTest::newRow("not numbers") << QByteArray("[CodeMagique]\nLeft=gauche\nTop=6\n") << false
                                     << QRect(0, 6, 300, 200);
    }
    // clang-format on
    void restore()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, bounds);
        QFETCH(QRect, expected);
        // The raw bytes replace the settings file, so section and key spellings reach the reader
        // exactly as the row gives them.
        QFile f(TestEnv::settingsFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QWidget w;
        // The object name chooses the section that is read.
        w.setObjectName(QStringLiteral("CodeMagique"));
        w.setGeometry(10, 20, 300, 200);
        if (bounds)
            RestoreWindowBounds(&w);
        else
            RestoreWindowPos(&w);
        QCOMPARE(w.geometry(), expected);
    }

    // A key in another section is written first, to check that saving this window leaves it alone.
    void saveKeepsOtherSections()
    {
        IniFile(TestEnv::settingsFile())
            .writeString(QStringLiteral("Form1"), QStringLiteral("Left"), QStringLiteral("3"));
        QWidget w;
        w.setObjectName(QStringLiteral("HyperliensFaciles"));
        w.setGeometry(40, 50, 320, 210);
        // SaveWindowPos writes Left and Top only, so Width must not exist afterwards.
        SaveWindowPos(&w);
        const IniFile ini(TestEnv::settingsFile());
        QCOMPARE(ini.readInteger("HyperliensFaciles", "Left", -1), 40);
        QCOMPARE(ini.readInteger("HyperliensFaciles", "Top", -1), 50);
        QVERIFY(!ini.valueExists("HyperliensFaciles", "Width"));
        QCOMPARE(ini.readInteger("Form1", "Left", -1), 3);
        // The same ini object is read again after this save, and the test expects it to see the
        // new Height and Width.
        SaveWindowBounds(&w);
        QCOMPARE(ini.readInteger("HyperliensFaciles", "Height", -1), 210);
        QCOMPARE(ini.readInteger("HyperliensFaciles", "Width", -1), 320);
    }

    // Maximising changes the geometry; the saved keys must still hold the rectangle set before
    // showMaximized.
    void maximisedWindowStoresItsNormalRectangle()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("CoffreImages"));
        w.setGeometry(40, 50, 320, 210);
        w.show();
        // The window is shown and exposed before it is maximised, and the maximised state is
        // awaited before saving.
        QVERIFY(Await::exposed(&w));
        w.showMaximized();
        PM_TRY_VERIFY(w.isMaximized());
        SaveWindowBounds(&w);
        const IniFile ini(TestEnv::settingsFile());
        QCOMPARE(ini.readInteger("CoffreImages", "Left", -1), 40);
        QCOMPARE(ini.readInteger("CoffreImages", "Top", -1), 50);
        QCOMPARE(ini.readInteger("CoffreImages", "Height", -1), 210);
        QCOMPARE(ini.readInteger("CoffreImages", "Width", -1), 320);
    }
};

PM_TEST_MAIN(TestWindowPos)
#include "tst_windowpos.moc"
