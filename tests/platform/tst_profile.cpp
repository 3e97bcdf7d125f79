#include "testenv.h"

#include "platform/profile.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

class TestProfile : public QObject
{
    Q_OBJECT

    QString m_path;

    [[nodiscard]] bool writeFile(const QByteArray &bytes)
    {
        QFile f(m_path);
        PM_VERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return true;
    }
    QByteArray readFile() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init() { m_path = TestEnv::root() + QStringLiteral("/test.ini"); QFile::remove(m_path); }

    // clang-format off
    void readString_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray base = "[OPTIONS]\r\nWord Wrap=1\r\nBBCode=3\r\nbbcode=9\r\n"
                                "[LINKS LAUNCHER]\r\nHintLink1 = Image Hotel \r\nPath=C:\\Dossier\\\"x\"\r\n"
                                "; Comment=5\r\n[PATH CI]\r\nCI=\r\n";
        QTest::newRow("key with blank") << base << "OPTIONS" << "Word Wrap" << "1";
        QTest::newRow("case-insensitive section and key") << base << "options" << "WORD WRAP" << "1";
        QTest::newRow("first duplicate wins") << base << "OPTIONS" << "BBCode" << "3";
        QTest::newRow("section with blank, value trimmed") << base << "LINKS LAUNCHER" << "HintLink1" << "Image Hotel";
        QTest::newRow("backslashes and quotes raw") << base << "links launcher" << "Path" << "C:\\Dossier\\\"x\"";
        QTest::newRow("comment is no key") << base << "LINKS LAUNCHER" << "; Comment" << "défaut";
        QTest::newRow("empty value is not the default") << base << "PATH CI" << "CI" << "";
        QTest::newRow("missing key") << base << "OPTIONS" << "Absent" << "défaut";
        QTest::newRow("missing section") << base << "NOPE" << "Word Wrap" << "défaut";
        QTest::newRow("windows-1252 value") << QByteArray("[A]\nNom=\xe9t\xe9 \x80\n") << "A" << "Nom" << "été €";
        QTest::newRow("utf-8 value") << QByteArray("[A]\nNom=\xc3\xa9t\xc3\xa9\n") << "A" << "Nom" << "été";
    }
    // clang-format on
    void readString()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY(writeFile(file));
        QCOMPARE(IniFile(m_path).readString(section, key, QStringLiteral("défaut")), expected);
    }

    void readNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("decimal") << "12" << 12 << true;
        QTest::newRow("negative") << "-1" << -1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("hex dollar") << "$EAF4FF" << 0xEAF4FF << true;
        QTest::newRow("hex 0x") << "0x10" << 16 << true;
        QTest::newRow("text") << "true" << 77 << false;
        QTest::newRow("trailing garbage") << "12abc" << 77 << false;
        QTest::newRow("empty") << "" << 77 << false;
        QTest::newRow("too large") << "99999999999" << 77 << false;
    }
    void readNumbers()
    {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        QVERIFY(writeFile("[S]\nK=" + value.toUtf8() + "\n"));
        IniFile ini(m_path);
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), 77), integer);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), false), boolean);
    }

    void missingFileReadsDefaults()
    {
        IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("B"), 5), 5);
        QVERIFY(ini.readBool(QStringLiteral("A"), QStringLiteral("B"), true));
        QVERIFY(!ini.sectionExists(QStringLiteral("A")));
    }

    void writeKeepsOtherLines()
    {
        QVERIFY(writeFile("; en-tête\r\n[OPTIONS]\r\nWord Wrap=0\r\nétrange ligne\r\n\r\n[Form1]\r\nLeft=3\r\n"));
        IniFile ini(m_path);
        QVERIFY(ini.writeString(QStringLiteral("options"), QStringLiteral("word wrap"), QStringLiteral("1")));
        QVERIFY(ini.writeInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), 4));
        QVERIFY(ini.writeBool(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), true));
        QVERIFY(ini.writeString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QStringLiteral("C:\\a\\\"b\"")));
        QCOMPARE(readFile(),
                 QByteArray("; en-tête\r\n[OPTIONS]\r\nword wrap=1\r\nétrange ligne\r\nBBCode=4\r\n\r\n[Form1]\r\n"
                            "Left=3\r\n\r\n[CONFIG]\r\nSeekUpdate=1\r\n\r\n[PATH CI]\r\nCI=C:\\a\\\"b\"\r\n"));
        QCOMPARE(ini.readString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QString()),
                 QStringLiteral("C:\\a\\\"b\""));
        QVERIFY(ini.sectionExists(QStringLiteral("form1")));
    }

    void newFileIsUtf8WithLf()
    {
        IniFile ini(m_path);
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("Nom"), QStringLiteral("Mémé")));
        QCOMPARE(readFile(), QByteArray("[A]\nNom=M\xc3\xa9m\xc3\xa9\n"));
    }

    void windows1252FileStaysWindows1252()
    {
        QVERIFY(writeFile("[A]\r\nNom=\xe9t\xe9\r\n"));
        IniFile ini(m_path);
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("Autre"), QStringLiteral("à")));
        QCOMPARE(readFile(), QByteArray("[A]\r\nNom=\xe9t\xe9\r\nAutre=\xe0\r\n"));
        // A character the old code page cannot hold turns the file into UTF-8 rather than a '?'.
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("Autre"), QStringLiteral("Ω")));
        QCOMPARE(readFile(), QByteArray("[A]\r\nNom=\xc3\xa9t\xc3\xa9\r\nAutre=\xce\xa9\r\n"));
    }

    void eraseSection()
    {
        QVERIFY(writeFile("[A]\nx=1\n[B]\ny=2\n"));
        IniFile ini(m_path);
        QVERIFY(ini.eraseSection(QStringLiteral("a")));
        QCOMPARE(readFile(), QByteArray("[B]\ny=2\n"));
    }

    void unwritableFileFailsAndKeepsOld()
    {
        // Root reads and writes every file: the check runs with an ordinary user's rights.
        const TestEnv::OrdinaryUser user;
        if (!user.failure().isEmpty())
            QSKIP(qPrintable(user.failure()));
        const QString dir = TestEnv::root() + QStringLiteral("/ro");
        QDir().mkpath(dir);
        m_path = dir + QStringLiteral("/ro.ini");
        QVERIFY(writeFile("[A]\nx=1\n"));
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY(!QFileInfo(dir).isWritable());
        IniFile ini(m_path);
        QVERIFY(!ini.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
        QCOMPARE(readFile(), QByteArray("[A]\nx=1\n"));
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void pathThatIsAFolderFails()
    {
        QDir().mkpath(m_path);
        IniFile ini(m_path);
        QVERIFY(!ini.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(QFileInfo(m_path).isDir());
        QDir(m_path).removeRecursively();
    }
};

PM_TEST_MAIN(TestProfile)
#include "tst_profile.moc"
