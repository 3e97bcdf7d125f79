/*
 * Checks IniFile, which reads and writes settings files, and IniChanges, which batches changes,
 * against real files at a path under the test root. Each slot writes raw bytes with writeFile,
 * drives IniFile, then compares the file's bytes with readFile or reads values back. The expected
 * byte strings therefore fix line endings, encodings and key order exactly. init resets m_path and
 * deletes the file before every slot, so a slot that moves m_path elsewhere affects only itself.
 * main doubles as a second writer: with --write-keys it runs writeKeysMain instead of the tests,
 * which lets twoProcessesKeepEveryKey start two competing instances of this program.
 */
#include "processmemory.h"
#include "testenv.h"

#include "platform/profile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace {

// Run as "<test> --write-keys <ini> <section> <count>", the test program is a
// second instance writing settings: it writes <count> keys and fails if a
// write reports failure.
int writeKeysMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // argv[2], argv[3] and argv[4] are the file, the section and the key count; main calls this
    // only when argc is 5, so all three indices exist.
    IniFile ini(QString::fromLocal8Bit(argv[2]));
    const QString section = QString::fromLocal8Bit(argv[3]);
    // toInt gives 0 for a count that is not a number, so the loop then writes nothing and the
    // process exits with success.
    const int count = QByteArray(argv[4]).toInt();
    int failed = 0;
    // Keys are named K0, K1 and so on, each holding its own index, so the parent can tell a lost
    // or overwritten key from a kept one.
    for (int i = 0; i < count; ++i)
        if (!ini.writeInteger(section, QStringLiteral("K%1").arg(i), i))
            ++failed;
    // Exit code 1 tells the parent that at least one write reported failure; the parent checks the
    // exit status separately to catch a crash.
    return failed == 0 ? 0 : 1;
}

} // namespace

// Each private slot is one test. QtTest runs init before every slot, and each _data slot supplies
// the rows that its same-named slot runs once per row.
class TestProfile : public QObject
{
    Q_OBJECT

    QString m_path;

    // Truncates m_path and writes exactly the given bytes, so a test sets the input's encoding and
    // line endings byte by byte. nodiscard makes callers use the result, which they all do through
    // QVERIFY.
    [[nodiscard]] bool writeFile(const QByteArray &bytes)
    {
        QFile f(m_path);
        PM_VERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return true;
    }
    // Returns the raw bytes at m_path, or an empty array when the file cannot be opened, so a
    // missing file compares the same as an empty one.
    QByteArray readFile() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Points m_path back at test.ini under the test root and removes any leftover, so each slot
    // starts with no file, even after a slot that moved m_path to another folder.
    void init()
    {
        m_path = TestEnv::root() + QStringLiteral("/test.ini");
        QFile::remove(m_path);
    }

    // clang-format off
    void readString_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The base file has CRLF endings, a section and a key with blanks in them, one key written
        // twice with different case, a value padded with blanks, raw backslashes and quotes, a
        // comment line and an empty value.
        const QByteArray base = "[OPTIONS]\r\nWord Wrap=1\r\nBBCode=3\r\nbbcode=9\r\n"
                                "[LINKS LAUNCHER]\r\nHintLink1 = Image Hotel \r\nPath=C:\\Dossier\\\"x\"\r\n"
                                "; Comment=5\r\n[PATH CI]\r\nCI=\r\n";
        QTest::newRow("key with blank") << base << "OPTIONS" << "Word Wrap" << "1";
        // Both section and key match regardless of case.
        QTest::newRow("case-insensitive section and key") << base << "options" << "WORD WRAP" << "1";
        // BBCode and bbcode are the same key; the earlier line's 3 is returned, not the later 9.
        QTest::newRow("first duplicate wins") << base << "OPTIONS" << "BBCode" << "3";
        QTest::newRow("section with blank, value trimmed") << base << "LINKS LAUNCHER" << "HintLink1" << "Image Hotel";
        QTest::newRow("backslashes and quotes raw") << base << "links launcher" << "Path" << "C:\\Dossier\\\"x\"";
        // A line starting with ';' is a comment, so asking for its text as a key gives the
        // default.
        QTest::newRow("comment is no key") << base << "LINKS LAUNCHER" << "; Comment" << "défaut";
        // CI= exists with an empty value, which is returned instead of the default: a present
        // empty key and a missing key are told apart.
        QTest::newRow("empty value is not the default") << base << "PATH CI" << "CI" << "";
        QTest::newRow("missing key") << base << "OPTIONS" << "Absent" << "défaut";
        QTest::newRow("missing section") << base << "NOPE" << "Word Wrap" << "défaut";
        // Bytes that are not valid UTF-8 are read as windows-1252, as the row's name says; the
        // next row shows that valid UTF-8 is read as UTF-8.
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
        // Every row reads with the same default, so a row expecting that default shows the key was
        // not found.
        QCOMPARE(IniFile(m_path).readString(section, key, QStringLiteral("défaut")), expected);
    }

    // Each row is the raw text after K= together with what readInteger (default 77) and readBool
    // (default false) must return. Text that is not a whole integer within int range, such as
    // "true", "12abc", an empty value or 99999999999, gives the integer default. readBool gives
    // false for zero and for every value readInteger rejects, and true for any other integer,
    // negative ones included.
    void readNumbers_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        QTest::newRow("decimal") << "12" << 12 << true;
        QTest::newRow("negative") << "-1" << -1 << true;
        QTest::newRow("zero") << "0" << 0 << false;
        // A leading dollar sign and a 0x prefix both mark hexadecimal.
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
        // The value goes in as UTF-8 after K=, with LF endings and no other keys.
        QVERIFY(writeFile("[S]\nK=" + value.toUtf8() + "\n"));
        IniFile ini(m_path);
        QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("K"), 77), integer);
        QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("K"), false), boolean);
    }

    // With no file at m_path every read returns the caller's default and no section exists. true
    // is passed as readBool's default so that a returned default can be told from a plain false.
    void missingFileReadsDefaults()
    {
        IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x")), QStringLiteral("x"));
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("B"), 5), 5);
        QVERIFY(ini.readBool(QStringLiteral("A"), QStringLiteral("B"), true));
        QVERIFY(!ini.sectionExists(QStringLiteral("A")));
    }

    // An update rewrites only the lines it must and keeps the leading comment, the unparsable
    // line, the blank line and the file's CRLF endings.
    void writeKeepsOtherLines()
    {
        QVERIFY(writeFile("; en-tête\r\n[OPTIONS]\r\nWord Wrap=0\r\nétrange ligne\r\n\r\n[Form1]\r\nLeft=3\r\n"));
        IniFile ini(m_path);
        // The key is found despite the case difference, and the rewritten line takes the caller's
        // spelling: "Word Wrap=0" becomes "word wrap=1".
        QVERIFY(ini.writeString(QStringLiteral("options"), QStringLiteral("word wrap"), QStringLiteral("1")));
        // A new key in an existing section goes after that section's last non-blank line, so
        // BBCode=4 lands before the blank line that precedes [Form1].
        QVERIFY(ini.writeInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), 4));
        // A missing section is appended at the end of the file after a blank line, and writeBool
        // stores true as 1.
        QVERIFY(ini.writeBool(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), true));
        // Backslashes and quotes are stored as they are, with no escaping, and the read below
        // returns them unchanged.
        QVERIFY(ini.writeString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QStringLiteral("C:\\a\\\"b\"")));
        QCOMPARE(readFile(),
                 QByteArray("; en-tête\r\n[OPTIONS]\r\nword wrap=1\r\nétrange ligne\r\nBBCode=4\r\n\r\n[Form1]\r\n"
                            "Left=3\r\n\r\n[CONFIG]\r\nSeekUpdate=1\r\n\r\n[PATH CI]\r\nCI=C:\\a\\\"b\"\r\n"));
        QCOMPARE(ini.readString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QString()),
                 QStringLiteral("C:\\a\\\"b\""));
        // sectionExists matches case-insensitively, as reads do.
        QVERIFY(ini.sectionExists(QStringLiteral("form1")));
    }

    // A file created by a write is UTF-8 with LF endings and starts directly with the section
    // line, with no byte-order mark.
    void newFileIsUtf8WithLf()
    {
        IniFile ini(m_path);
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("Nom"), QStringLiteral("Mémé")));
        QCOMPARE(readFile(), QByteArray("[A]\nNom=M\xc3\xa9m\xc3\xa9\n"));
    }

    // An existing file that is not valid UTF-8 keeps its single-byte encoding and its CRLF endings
    // on write, as long as every character fits.
    void windows1252FileStaysWindows1252()
    {
        QVERIFY(writeFile("[A]\r\nNom=\xe9t\xe9\r\n"));
        IniFile ini(m_path);
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("Autre"), QStringLiteral("à")));
        QCOMPARE(readFile(), QByteArray("[A]\r\nNom=\xe9t\xe9\r\nAutre=\xe0\r\n"));
        // A character the old code page cannot hold turns the file into UTF-8 rather than a '?'.
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("Autre"), QStringLiteral("Ω")));
        // The whole file is re-encoded, so the older value becomes UTF-8 too, while the CRLF
        // endings stay.
        QCOMPARE(readFile(), QByteArray("[A]\r\nNom=\xc3\xa9t\xc3\xa9\r\nAutre=\xce\xa9\r\n"));
    }

    // A file that starts with the UTF-16 little-endian byte-order mark is read as UTF-16 and
    // written back in the same encoding, with its mark and CRLF endings.
    void utf16FileStaysUtf16()
    {
        // The length is passed explicitly because the literal holds NUL bytes that would otherwise
        // end it: 2 bytes of mark plus 10 two-byte characters is 22.
        QVERIFY(writeFile(QByteArray("\xff\xfe"
                                     "[\0A\0]\0\r\0\n\0x\0=\0\xe9\0\r\0\n\0",
                                     22)));
        IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("x"), QString()), QStringLiteral("é"));
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("Ω")));
        // The 22 original bytes stay as they were and the new line adds 10 more two-byte units,
        // giving 32.
        QCOMPARE(readFile(), QByteArray("\xff\xfe"
                                        "[\0A\0]\0\r\0\n\0x\0=\0\xe9\0\r\0\n\0"
                                        "y\0=\0\xa9\x03\r\0\n\0",
                                        32));
    }

    // Only the folder loses its write permission; the file keeps its own. The write must still
    // report failure and leave the old bytes in place.
    void unwritableFileFailsAndKeepsOld()
    {
        // Root reads and writes every file: the check runs with an ordinary user's rights.
        const TestEnv::OrdinaryUser user;
        // The skip message is the reason the switch to an ordinary user did not work.
        if (!user.failure().isEmpty())
            QSKIP(qPrintable(user.failure()));
        const QString dir = TestEnv::root() + QStringLiteral("/ro");
        QDir().mkpath(dir);
        m_path = dir + QStringLiteral("/ro.ini");
        QVERIFY(writeFile("[A]\nx=1\n"));
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Confirms that the permission change holds for the current user before the test relies on
        // it.
        QVERIFY(!QFileInfo(dir).isWritable());
        IniFile ini(m_path);
        QVERIFY(!ini.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
        QCOMPARE(readFile(), QByteArray("[A]\nx=1\n"));
        // Restores the folder's write permission so the test environment can remove it later.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // A settings file larger than any limit we might guess is still read,
    // and a write keeps every line of it.
    void largeFileIsReadAndKept()
    {
        // Builds a file of just over 17 MiB. BBCode comes first and SeekUpdate comes after a long
        // section of comment lines, so reading SeekUpdate means reading to the very end.
        QByteArray big = "[OPTIONS]\r\nBBCode=3\r\n[MES NOTES]\r\n";
        // Each filler line is "; ", 98 letters and CRLF, 102 bytes in all.
        const QByteArray line = "; " + QByteArray(98, 'n') + "\r\n";
        while (big.size() < 17 * 1024 * 1024)
            big += line;
        big += "[CONFIG]\r\nSeekUpdate=0\r\n";
        QVERIFY(writeFile(big));
        IniFile ini(m_path);
        QCOMPARE(ini.readInteger(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), 1), 0);
        QVERIFY(ini.writeInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), 4));
        // Only the BBCode line may change; every comment line and the last section must come back
        // byte for byte.
        QByteArray expected = big;
        expected.replace("BBCode=3", "BBCode=4");
        QCOMPARE(readFile(), expected);
    }

    // A file that exists but cannot be read is left as it is, and the user is told once.
    void unreadableFileIsNeverWritten()
    {
        m_path = TestEnv::root() + QStringLiteral("/locked.ini");
        QVERIFY(writeFile("[Form1]\nLeft=40\n[CONFIG]\nSeekUpdate=0\n"));
        // Mode 0 takes away every permission bit. Root could still read the file, hence the
        // ordinary user below.
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0) == 0);
        // Clears the recorded message boxes so the count below covers only this test.
        TestEnv::desktop().clear();
        // Each starting value is the opposite of the expected result, so a call that did not run
        // cannot pass by accident. The checks come after the user scope ends, so the mode is
        // restored and the file read back with the test's own rights.
        bool unreadable = false;
        int seekUpdate = 0;
        bool first = true;
        bool second = true;
        {
            // The folder stays writable: the file could be replaced, and must not be.
            TestEnv::OrdinaryUser user;
            if (!user.failure().isEmpty())
                QSKIP(qPrintable(user.failure()));
            IniFile ini(m_path);
            // isUnreadable is true for a file that exists but whose content could not be read.
            unreadable = ini.isUnreadable();
            // The stored value is 0, yet the default 1 comes back, because the content cannot be
            // seen.
            seekUpdate = ini.readInteger(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), 1);
            // Both writes must fail: the file stays as it is, because replacing it with only the
            // new key would drop Form1's Left and every other line.
            first = ini.writeInteger(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), 1);
            second = ini.writeInteger(QStringLiteral("Form1"), QStringLiteral("Left"), 0);
        }
        QVERIFY(unreadable);
        QCOMPARE(seekUpdate, 1);
        QVERIFY(!first);
        QVERIFY(!second);
        QVERIFY(::chmod(QFile::encodeName(m_path).constData(), 0600) == 0);
        QCOMPARE(readFile(), QByteArray("[Form1]\nLeft=40\n[CONFIG]\nSeekUpdate=0\n"));
        // Two refused writes and a read produce exactly one message box, so the user is not told
        // again on every call.
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.at(0).text.contains(m_path));
        // The message names the file's path and says in French that it cannot be read.
        QVERIFY(TestEnv::desktop().boxes.at(0).text.contains(QStringLiteral("ne peut pas être lu")));
    }

    // Two instances of the program writing the same settings file at once keep every key.
    void twoProcessesKeepEveryKey()
    {
        // Starts two child copies of this test program, each writing 300 keys to its own section
        // of the same file at the same time. Any write based on a stale read of the file would
        // lose keys written by the other child.
        QVERIFY(writeFile("[Mine]\nKeep=1\n"));
        const int count = 300;
        QProcess a;
        QProcess b;
        const QString self = QCoreApplication::applicationFilePath();
        a.start(self, {QStringLiteral("--write-keys"), m_path, QStringLiteral("A"), QString::number(count)});
        b.start(self, {QStringLiteral("--write-keys"), m_path, QStringLiteral("B"), QString::number(count)});
        // Two minutes per child leaves room for 300 locked rewrites each on a slow machine.
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        // A normal exit with code 0 means the child neither crashed nor saw a write report
        // failure.
        QCOMPARE(a.exitStatus(), QProcess::NormalExit);
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitStatus(), QProcess::NormalExit);
        QCOMPARE(b.exitCode(), 0);
        IniFile ini(m_path);
        int kept = 0;
        // Counts the keys that hold their own index. The default -1 is never a valid index, so a
        // missing key never counts.
        for (const QString &section : {QStringLiteral("A"), QStringLiteral("B")})
            for (int i = 0; i < count; ++i)
                if (ini.readInteger(section, QStringLiteral("K%1").arg(i), -1) == i)
                    ++kept;
        // 600 keys in all: none lost in either section.
        QCOMPARE(kept, 2 * count);
        // The key that was in the file before both children started survives as well.
        QCOMPARE(ini.readInteger(QStringLiteral("Mine"), QStringLiteral("Keep"), 0), 1);
        // No lock file is left beside the settings file once both writers have exited.
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".lock")));
    }

    // Instances taking the lock in turn keep it longer between them than one
    // of them may hold it: a write waits for them all instead of failing.
    void writeWaitsWhileTheLockChangesHands()
    {
        QVERIFY(writeFile("[Mine]\nKeep=1\n"));
        const QString lockPath = m_path + QStringLiteral(".lock");
        // The test takes the lock with QLockFile on the same path plus ".lock", so the writer
        // finds it held from the start.
        QLockFile first(lockPath);
        QVERIFY(first.tryLock(0));
        // QLockFile stores its holder's process id, name and host in the lock file. Copying those
        // bytes makes every replacement name the same live process, so none looks stale.
        const QByteArray holder = TestEnv::readFile(lockPath);
        QVERIFY(!holder.isEmpty());
        // Every half second the next holder's lock file takes the place of the
        // last one, with no moment unlocked; after six seconds the last lets go.
        std::thread others([&] {
            // Twelve turns of 500 ms keep the lock held for about six seconds, longer than one
            // holder may keep it, so the writer has to keep waiting while the lock changes hands.
            for (int turn = 0; turn < 12; ++turn) {
                QThread::msleep(500);
                const QString next = lockPath + QStringLiteral(".next");
                // rename replaces the lock file in one step, so at no moment is there no lock
                // file; if writing or renaming fails, the loop ends early and the lock is released
                // sooner.
                if (!TestEnv::writeFile(next, holder) ||
                    ::rename(QFile::encodeName(next).constData(), QFile::encodeName(lockPath).constData()) != 0)
                    break;
            }
            // Releasing the lock removes the lock file and lets the waiting write go ahead.
            first.unlock();
        });
        // Blocks this thread until the lock is free; a write that gave up waiting would return
        // false.
        const bool written = IniFile(m_path).writeInteger(QStringLiteral("Mine"), QStringLiteral("Later"), 2);
        // Joined before any check: if a check failed and returned with a joinable std::thread
        // still running, its destructor would terminate the program.
        others.join();
        QVERIFY(written);
        const IniFile ini(m_path);
        QCOMPARE(ini.readInteger(QStringLiteral("Mine"), QStringLiteral("Later"), 0), 2);
        QCOMPARE(ini.readInteger(QStringLiteral("Mine"), QStringLiteral("Keep"), 0), 1);
    }

    // A value is one line: a pasted line break can neither cut it nor add a
    // key or a section to the file.
    void lineBreakInValueMakesNoLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        // A CR LF pair, a lone LF and a lone CR each become one space, so a pasted section header
        // or key stays inside the value.
        QTest::newRow("CR LF and a section")
            << QStringLiteral("http://a\r\n[OPTIONS]\r\nBBCode=9") << QStringLiteral("http://a [OPTIONS] BBCode=9");
        QTest::newRow("LF and a key") << QStringLiteral("C:/coffre.txt\nBBCode=9")
                                      << QStringLiteral("C:/coffre.txt BBCode=9");
        QTest::newRow("lone CR") << QStringLiteral("a\rBBCode=9") << QStringLiteral("a BBCode=9");
    }
    void lineBreakInValueMakesNoLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QVERIFY(writeFile("[OPTIONS]\nBBCode=3\n[LINKS LAUNCHER]\nLink1=x\n"));
        IniFile ini(m_path);
        // Link1 replaces an existing key and Link2 adds a new one, so both ways a value reaches
        // the file are covered.
        QVERIFY(ini.writeString(QStringLiteral("LINKS LAUNCHER"), QStringLiteral("Link1"), value));
        QVERIFY(ini.writeString(QStringLiteral("LINKS LAUNCHER"), QStringLiteral("Link2"), value));
        QCOMPARE(readFile(), "[OPTIONS]\nBBCode=3\n[LINKS LAUNCHER]\nLink1=" + stored.toUtf8() +
                                 "\nLink2=" + stored.toUtf8() + "\n");
        QCOMPARE(ini.readString(QStringLiteral("LINKS LAUNCHER"), QStringLiteral("Link1"), QString()), stored);
        // OPTIONS still holds BBCode=3 and LINKS LAUNCHER has no BBCode, so the value added
        // neither a key nor a section.
        QCOMPARE(ini.readInteger(QStringLiteral("OPTIONS"), QStringLiteral("BBCode"), 0), 3);
        QCOMPARE(ini.readInteger(QStringLiteral("LINKS LAUNCHER"), QStringLiteral("BBCode"), -1), -1);
    }

    // The byte-order mark decides, not the size: a UTF-16 file cut by one
    // byte keeps its values, and a value written to it reads back.
    void oddSizedUtf16FileStaysUtf16()
    {
        // 23 bytes: the same 22-byte UTF-16 file as above plus one stray byte, which makes the
        // size odd.
        QVERIFY(writeFile(QByteArray("\xff\xfe"
                                     "[\0A\0]\0\r\0\n\0x\0=\0\xe9\0\r\0\n\0\x41",
                                     23)));
        IniFile ini(m_path);
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("x"), QString()), QStringLiteral("é"));
        QVERIFY(ini.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("Ω")));
        // Both the new value and the old one read back, so the stray byte does not throw the
        // decoding off.
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("y"), QString()), QStringLiteral("Ω"));
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("x"), QString()), QStringLiteral("é"));
        // The rewritten file leaves out the stray byte and ends after the last whole character, at
        // 32 bytes, the same as the even-sized case.
        QCOMPARE(readFile(), QByteArray("\xff\xfe"
                                        "[\0A\0]\0\r\0\n\0x\0=\0\xe9\0\r\0\n\0"
                                        "y\0=\0\xa9\x03\r\0\n\0",
                                        32));
    }

    // Several keys in one write leave the file as the same writes one by one would.
    void changesWrittenTogether()
    {
        const QByteArray start = "; en-tête\r\n[OPTIONS]\r\nWord Wrap=0\r\nétrange ligne\r\n\r\n[Form1]\r\nLeft=3\r\n";
        QVERIFY(writeFile(start));
        IniFile ini(m_path);
        // Five single writes: a changed key, a new key, a new section with two keys, and a key of
        // an existing section written with its name in different case.
        QVERIFY(ini.writeString(QStringLiteral("options"), QStringLiteral("word wrap"), QStringLiteral("1")));
        QVERIFY(ini.writeInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -4));
        QVERIFY(ini.writeBool(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), true));
        QVERIFY(ini.writeString(QStringLiteral("CONFIG"), QStringLiteral("Nom"), QStringLiteral("Ω")));
        QVERIFY(ini.writeInteger(QStringLiteral("form1"), QStringLiteral("Left"), 7));
        // The file left by five single writes is the reference for the batch.
        const QByteArray oneByOne = readFile();

        // Puts the starting bytes back. The same IniFile is reused, so it has to notice that the
        // file changed under it.
        QVERIFY(writeFile(start));
        // IniChanges gathers the same five changes, with the same spellings, for a single write.
        IniChanges c;
        c.setString(QStringLiteral("options"), QStringLiteral("word wrap"), QStringLiteral("1"));
        c.setInteger(QStringLiteral("Form1"), QStringLiteral("Top"), -4);
        c.setBool(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), true);
        c.setString(QStringLiteral("CONFIG"), QStringLiteral("Nom"), QStringLiteral("Ω"));
        c.setInteger(QStringLiteral("form1"), QStringLiteral("Left"), 7);
        QVERIFY(ini.write(c));
        QCOMPARE(readFile(), oneByOne);
        QCOMPARE(ini.readString(QStringLiteral("CONFIG"), QStringLiteral("Nom"), QString()), QStringLiteral("Ω"));

        // Nothing to change: the file is not rewritten.
        const QDateTime before = QFileInfo(m_path).lastModified();
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &st), 0);
        // A file put in place of the old one, for example by a rename, would have a new inode.
        const ino_t inode = st.st_ino;
        // Every change in c already holds, so this write has nothing to do and still returns true.
        QVERIFY(ini.write(c));
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &st), 0);
        QCOMPARE(st.st_ino, inode);
        QCOMPARE(QFileInfo(m_path).lastModified(), before);
    }

    // Writing keys that already hold their values touches nothing on disk:
    // neither the file nor its folder, where a lock file would come and go.
    void unchangedKeysLeaveTheFolderAlone_data()
    {
        // call picks writeString, writeInteger or write with an IniChanges in the switch below.
        QTest::addColumn<int>("call");
        QTest::newRow("writeString") << 0;
        QTest::newRow("writeInteger") << 1;
        QTest::newRow("write") << 2;
    }
    void unchangedKeysLeaveTheFolderAlone()
    {
        QFETCH(int, call);
        const QString dir = TestEnv::root() + QStringLiteral("/calme");
        // A fresh folder for each row, so the folder's time reflects only this row.
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        m_path = dir + QStringLiteral("/calme.ini");
        QVERIFY(writeFile("[A]\nx=1\nnom=Zoé\n"));
        IniFile ini(m_path);
        // The file is read once before the folder time is set, so the checks below cover only the
        // write.
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 1);
        // A folder time long past: any entry made or removed in it sets it to now.
        const timespec past[2] = {{946684800, 0}, {946684800, 0}};
        // utimensat with flags 0 sets the folder's access and modification times to the given past
        // values.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dir).constData(), past, 0), 0);
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &before), 0);
        bool ok = false;
        switch (call) {
        case 0:
            // The section name is in lower case; matching ignores case, so the value already
            // stored counts as unchanged.
            ok = ini.writeString(QStringLiteral("a"), QStringLiteral("nom"), QStringLiteral("Zoé"));
            break;
        case 1:
            ok = ini.writeInteger(QStringLiteral("A"), QStringLiteral("x"), 1);
            break;
        default: {
            IniChanges c;
            c.setInteger(QStringLiteral("A"), QStringLiteral("x"), 1);
            c.setString(QStringLiteral("A"), QStringLiteral("nom"), QStringLiteral("Zoé"));
            ok = ini.write(c);
        }
        }
        QVERIFY(ok);
        struct stat after;
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &after), 0);
        // Same inode and same modification time down to the nanosecond: the file was neither
        // replaced nor rewritten.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        struct stat folder;
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &folder), 0);
        // The folder still has the past time, so no lock file or other entry was created in it or
        // removed from it.
        QCOMPARE(folder.st_mtim.tv_sec, past[1].tv_sec);
        QCOMPARE(readFile(), QByteArray("[A]\nx=1\nnom=Zoé\n"));

        // One key that changes: the file is written, under its lock, and the lock is gone after.
        QVERIFY(ini.writeInteger(QStringLiteral("A"), QStringLiteral("x"), 2));
        QCOMPARE(readFile(), QByteArray("[A]\nx=2\nnom=Zoé\n"));
        QVERIFY(!QFileInfo::exists(m_path + QStringLiteral(".lock")));
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &folder), 0);
        // Now the folder time has moved forward, which shows that the check above would have seen
        // lock-file activity.
        QVERIFY(folder.st_mtim.tv_sec > past[1].tv_sec);
    }

    // A file changed on disk by someone else reads as it now is, even at the same size.
    void fileChangedOnDiskIsReadAgain()
    {
        QVERIFY(writeFile("[A]\nx=1\n"));
        IniFile ini(m_path);
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 1);
        // The new content has the same size as the old, so a cache keyed on size alone would still
        // return 1.
        QVERIFY(writeFile("[A]\nx=2\n"));
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 2);
        QVERIFY(QFile::remove(m_path));
        // Once the file is gone, the same IniFile reads as for a missing file and gives the
        // default.
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 0);
        QVERIFY(writeFile("[A]\nx=3\n"));
        // A file that reappears is read again.
        QCOMPARE(ini.readInteger(QStringLiteral("A"), QStringLiteral("x"), 0), 3);
    }

    // A settings file too large to be settings is refused, told once, and never replaced.
    void oversizedFileIsRefusedAndKept()
    {
        m_path = TestEnv::root() + QStringLiteral("/enorme.ini");
        {
            QFile f(m_path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write("[CONFIG]\nSeekUpdate=0\n") > 0);
            // MaxFileSize + 1 is the smallest size that must be refused; resize extends the file
            // with a hole, so it takes no room on disk.
            QVERIFY(f.resize(IniFile::MaxFileSize + 1)); // sparse: takes no room on disk
        }
        TestEnv::desktop().clear();
        IniFile ini(m_path);
        QVERIFY(ini.isUnreadable());
        // The content at the start is valid, yet the read still gives the default 1.
        QCOMPARE(ini.readInteger(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), 1), 1);
        QVERIFY(!ini.writeInteger(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), 1));
        IniChanges c;
        c.setInteger(QStringLiteral("A"), QStringLiteral("b"), 1);
        // The batch write is refused too, even for a section the file does not hold.
        QVERIFY(!ini.write(c));
        // The same size and the same first 22 bytes show the file was neither cut short nor
        // replaced.
        QCOMPARE(QFileInfo(m_path).size(), IniFile::MaxFileSize + 1);
        QFile f(m_path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.read(22), QByteArray("[CONFIG]\nSeekUpdate=0\n"));
        f.close();
        // Removed right away so the large file does not stay for later slots.
        QFile::remove(m_path);
        // One message box for two refused writes and a read.
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const QString text = TestEnv::desktop().boxes.at(0).text;
        QVERIFY2(text.contains(QStringLiteral("trop volumineux")), qPrintable(text));
        // The message says the file is too large, states the maximum size and names the path.
        QVERIFY2(text.contains(QStringLiteral("Taille maximale : 64 Mo")), qPrintable(text));
        QVERIFY2(text.contains(m_path), qPrintable(text));
    }

    // A small settings file is read in the room it takes, not in room for
    // the largest file taken: the read needs no more than a few megabytes
    // of address space to spare.
    void smallFileReadInItsOwnRoom()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer reserves its memory as it goes: a limit on the address space fails it");
#endif
        QVERIFY(writeFile("[A]\nx=1\n"));
        IniFile ini(m_path);
        int x = 0;
        {
            // AddressSpaceLimit limits this process's address space to 16 MiB for this scope, so a
            // read that reserved room for a file of MaxFileSize would fail here.
            const AddressSpaceLimit limit(16 * 1024 * 1024);
            // If the limit cannot be set, the test fails instead of passing without checking
            // anything.
            QVERIFY(limit.isSet());
            x = ini.readInteger(QStringLiteral("A"), QStringLiteral("x"), 0);
        }
        // Compared after the limit is lifted, so the test framework is not held to it.
        QCOMPARE(x, 1);
    }

    void pathThatIsAFolderFails()
    {
        // m_path is made a folder: the write must fail, the read must give the default, and the
        // folder must still be there.
        QDir().mkpath(m_path);
        IniFile ini(m_path);
        QVERIFY(!ini.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2")));
        QCOMPARE(ini.readString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
        QVERIFY(QFileInfo(m_path).isDir());
        // Removed so that init in the next slot, which removes only files, does not meet a folder.
        QDir(m_path).removeRecursively();
    }
};

int main(int argc, char **argv)
{
    // The --write-keys check comes before TestEnv is set up, so a child process only writes keys
    // and leaves the test environment to its parent.
    if (argc == 5 && qstrcmp(argv[1], "--write-keys") == 0)
        return writeKeysMain(argc, argv);
    TestEnv::setUp(PM_TEST_DATA_DIR);
    int rc = 0;
    {
        // Application and the test object live in an inner scope, so both are gone before tearDown
        // clears the environment.
        Application app(argc, argv);
        TestProfile tc;
        QTEST_SET_MAIN_SOURCE_PATH
        rc = TestEnv::exec(&tc, argc, argv);
    }
    TestEnv::tearDown();
    return rc;
}
#include "tst_profile.moc"
