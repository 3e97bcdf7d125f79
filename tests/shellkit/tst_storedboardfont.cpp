/*
 * Checks how StoredBoardFont reads and writes the board's font in the POLICE section of an
 * IniFile. init gives each test fresh settings. read writes a raw settings file, then asks for the
 * font with a base font and a fallback font. writeThenRead stores a font through write and reads
 * the keys back one by one.
 */
#include "testenv.h"

#include "platform/colorvalue.h"
#include "platform/profile.h"
#include "shellkit/boardfontdialog.h"

// The board's font as the settings file keeps it: what is read back, and
// what an entry that cannot be used falls back to.
class TestStoredBoardFont : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from settings with nothing stored.
    void init() { TestEnv::freshSettings(); }

    void read_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("size");
        // Color=255 reads as pure red, so the stored integer holds red in its lowest byte.
        QTest::addColumn<QColor>("color");
        // clang-format off
        QTest::newRow("stored") << QByteArray("[POLICE]\nFont=Pastel Sans\nSize=17\nColor=255\n")
                                << QString("Pastel Sans") << 17 << QColor(255, 0, 0);
        // With no POLICE section the family and size come from own, the fallback font, and the
        // colour from the default passed to color.
        QTest::newRow("nothing stored") << QByteArray("[Autre]\nSize=30\n") << QString("Own") << 11 << QColor(1, 2, 3);
        QTest::newRow("empty family") << QByteArray("[POLICE]\nFont=\nSize=9\n") << QString("Own") << 9 << QColor(1, 2, 3);
        // Size 0 is refused and falls back to own's 11, while the stored family is kept.
        QTest::newRow("size 0") << QByteArray("[POLICE]\nFont=Pastel Sans\nSize=0\n") << QString("Pastel Sans") << 11
                                << QColor(1, 2, 3);
        // 400 is still accepted; 401 falls back to own's size, as 0 does.
        QTest::newRow("size 400") << QByteArray("[POLICE]\nSize=400\n") << QString("Own") << 400 << QColor(1, 2, 3);
        QTest::newRow("size 401") << QByteArray("[POLICE]\nSize=401\n") << QString("Own") << 11 << QColor(1, 2, 3);
        QTest::newRow("size not a number") << QByteArray("[POLICE]\nSize=douze\n") << QString("Own") << 11
                                           << QColor(1, 2, 3);
        // clang-format on
    }

    void read()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, family);
        QFETCH(int, size);
        QFETCH(QColor, color);
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), file));
        const IniFile ini(TestEnv::settingsFile());
        QFont own(QStringLiteral("Own"));
        own.setPointSize(11);
        QFont base(QStringLiteral("Base"));
        // base differs from own in size and boldness, so the checks show where each field came
        // from: a refused size falls back to own's 11, never to base's 30.
        base.setPointSize(30);
        base.setBold(true);
        const QFont f = StoredBoardFont::font(ini, base, own);
        QCOMPARE(f.family(), family);
        QCOMPARE(f.pointSize(), size);
        // The style is the base's: the stored one is read at start only.
        QVERIFY(f.bold());
        QCOMPARE(StoredBoardFont::color(ini, QColor(1, 2, 3)), color);
    }

    void writeThenRead()
    {
        QFont f(QStringLiteral("Pastel Serif"));
        f.setPointSize(23);
        f.setItalic(true);
        f.setStrikeOut(true);
        {
            IniFile ini(TestEnv::settingsFile());
            StoredBoardFont::write(ini, f, QColor(10, 20, 30));
        }
        const IniFile ini(TestEnv::settingsFile());
        QCOMPARE(ini.readString(QStringLiteral("POLICE"), QStringLiteral("Font"), QString()),
                 QStringLiteral("Pastel Serif"));
        // Italic and strike-out are stored as the flags 2 and 8 in Style.
        QCOMPARE(ini.readInteger(QStringLiteral("POLICE"), QStringLiteral("Style"), -1), 2 | 8);
        QCOMPARE(ini.readInteger(QStringLiteral("POLICE"), QStringLiteral("Size"), -1), 23);
        QCOMPARE(StoredBoardFont::color(ini, Qt::black), QColor(10, 20, 30));
        const QFont back = StoredBoardFont::font(ini, QFont(), QFont(QStringLiteral("Own")));
        QCOMPARE(back.family(), QStringLiteral("Pastel Serif"));
        QCOMPARE(back.pointSize(), 23);
    }
};

PM_TEST_MAIN(TestStoredBoardFont)
#include "tst_storedboardfont.moc"
