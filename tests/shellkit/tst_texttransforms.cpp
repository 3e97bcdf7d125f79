/*
 * Table-driven tests of the text commands in TextTransforms: raising and lowering case, reversal,
 * a keyed shift over Windows-1252 bytes, and a French date stamp. Each _data slot lists rows whose
 * columns the matching slot fetches by name. Reversal and decryption are also checked to give the
 * input back.
 */
#include "testenv.h"

#include "platform/textcodec.h"
#include "shellkit/texttransforms.h"

using namespace TextTransforms;

namespace {
// A paragraph break as the board reports it inside a selection.
const QString Break = QString(QChar::ParagraphSeparator);
} // namespace

class TestTextTransforms : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void upperCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << "Bonjour, le monde 42 !" << "BONJOUR, LE MONDE 42 !";
        QTest::newRow("acute e") << "été" << "ÉTÉ";
        QTest::newRow("whole accent table")
            << QString::fromUtf8("àáâãäçèéêëìíîïñòóôõöšúûüùýÿžåœþøæ")
            << QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖŠÚÛÜÙÝŸŽÅŒÞØÆ");
        // Letters with no capital in the table, such as ß, ð and µ, and letters outside the code
        // page are left as they are.
        QTest::newRow("sharp s left alone") << "Straße" << "STRAßE";
        QTest::newRow("eth and micro left alone") << "ðµ" << "ðµ";
        QTest::newRow("capitals unchanged") << "ÉCOLE Œuvre" << "ÉCOLE ŒUVRE";
        QTest::newRow("letters outside the code page left alone") << "ąęłя" << "ąęłя";
        QTest::newRow("line breaks kept") << "un" + Break + "deux\n" << "UN" + Break + "DEUX\n";
        QTest::newRow("no-break space kept") << QString::fromUtf8("oui\u00a0!") << QString::fromUtf8("OUI\u00a0!");
        QTest::newRow("empty") << "" << "";
    }
    // clang-format on
    void upperCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextTransforms::upperCase(text), expected);
    }

    // clang-format off
    void lowerCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ascii") << "Bonjour LE Monde" << "bonjour le monde";
        QTest::newRow("accented capitals")
            << QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖŠÚÛÜÙÝŸŽÅŒÞØÆ")
            << QString::fromUtf8("àáâãäçèéêëìíîïñòóôõöšúûüùýÿžåœþøæ");
        // Lowering reaches past the code page: Ą, Ę, Ł, Я and Σ all get their small forms, unlike
        // in upperCase.
        QTest::newRow("other scripts") << "ĄĘŁЯΣ" << "ąęłяσ";
        QTest::newRow("line breaks kept") << "A" + Break + "B" << "a" + Break + "b";
        QTest::newRow("digits and signs") << "1 € = 1,00 €" << "1 € = 1,00 €";
    }
    // clang-format on
    void lowerCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextTransforms::lowerCase(text), expected);
    }

    // clang-format off
    void reversed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three letters") << "abc" << "cba";
        QTest::newRow("one letter") << "a" << "a";
        // Paragraph breaks, line feeds and CR LF pairs move as single units, and each pair keeps
        // its inner order.
        QTest::newRow("across a paragraph break") << "ab" + Break + "cd" << "dc" + Break + "ba";
        QTest::newRow("across a line feed") << "un\ndeux" << "xued\nnu";
        QTest::newRow("CR LF stays one break") << "ab\r\ncd" << "dc\r\nba";
        QTest::newRow("accents") << "été" << "été";
        // The combining acute moves with its e, so the result still shows é rather than an accent
        // on the space.
        QTest::newRow("combining accent stays on its letter")
            << QString::fromUtf8("cafe\u0301 x") << QString::fromUtf8("x e\u0301fac");
        QTest::newRow("surrogate pair stays whole")
            << QString::fromUtf8("a\U0001F600b") << QString::fromUtf8("b\U0001F600a");
        QTest::newRow("empty") << "" << "";
    }
    // clang-format on
    void reversed()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(TextTransforms::reversed(text), expected);
        // Reversing the expected text must give the input back, so each row also checks that
        // reversal undoes itself.
        QCOMPARE(TextTransforms::reversed(expected), text);
    }

    void cryptRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::newRow("french") << QString::fromUtf8("Noël à l'île : où ça ? Ça coûte 12 € — « déjà » !") << 17;
        QTest::newRow("diaeresis and grave") << QString::fromUtf8("ïùü ÏÙÜ ÿŸ") << 17;
        QTest::newRow("line breaks") << "un\ndeux\r\ntrois" + Break + "quatre\r" << 17;
        QTest::newRow("tabs and no-break spaces") << QString::fromUtf8("a\tb\u00a0c") << 17;
        QTest::newRow("outside the code page") << QString::fromUtf8("Łódź \U0001F600 日本") << 17;
        QTest::newRow("undefined code-page bytes") << QString::fromUtf8("\u0081\u008d\u008f\u0090\u009d") << 17;
        QTest::newRow("large key") << "Clef plus grande que l'alphabet" << 1000;
        QTest::newRow("negative key") << "Clef négative" << -5;
        QTest::newRow("key of zero") << "rien ne bouge" << 0;
        // All 255 non-NUL bytes, each as its Windows-1252 character, so every byte the shift
        // touches is checked.
        QString everyByte;
        for (int b = 1; b < 256; ++b)
            everyByte += TextCodec::fromWindows1252(QByteArray(1, char(b)));
        QTest::newRow("every byte") << everyByte << 17;
        QTest::newRow("every byte, key 252") << everyByte << 252;
    }
    void cryptRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        const QString secret = encrypted(text, key);
        // Each character maps to exactly one character, so the length never changes.
        QCOMPARE(secret.size(), text.size());
        QCOMPARE(decrypted(secret, key), text);
        // Line breaks come out where they went in, and no new one appears.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool wasBreak = text.at(i) == u'\n' || text.at(i) == u'\r' || text.at(i) == QChar::ParagraphSeparator;
            const bool isBreak =
                secret.at(i) == u'\n' || secret.at(i) == u'\r' || secret.at(i) == QChar::ParagraphSeparator;
            QCOMPARE(isBreak, wasBreak);
            // Breaks and characters with no Windows-1252 byte pass through unchanged.
            if (wasBreak || TextCodec::windows1252Byte(text.at(i)) < 0)
                QCOMPARE(secret.at(i), text.at(i));
        }
        // Skipping NUL, LF and CR leaves 253 of the 256 byte values, so a key that is a multiple
        // of 253 maps every byte onto itself; key 0 is such a case, while 252, -5 and 1000 (1000
        // mod 253 = 241) must change the text.
        if (key % 253 != 0)
            QVERIFY(secret != text);
        else
            QCOMPARE(secret, text);
    }

    // clang-format off
    void encryptedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Each byte moves 17 places: A (0x41) becomes R (0x52), and the space (0x20) becomes 1
        // (0x31).
        QTest::newRow("letters") << "ABC" << "RST";
        QTest::newRow("space") << " " << "1";
        // Byte 0xFF + 17 wraps past NUL, LF and CR to byte 0x13.
        QTest::newRow("wrap past the breaks") << QString::fromUtf8("ÿ") << QString(QChar(0x13));
        // Byte 0x05 + 17 skips LF and CR: 0x18.
        QTest::newRow("skip LF and CR") << QString(QChar(0x05)) << QString(QChar(0x18));
        // 0x80 + 17 = 0x91, which Windows-1252 reads as U+2018.
        QTest::newRow("euro is byte 0x80") << QString::fromUtf8("€") << QString(QChar(0x2018)); // 0x91
    }
    // clang-format on
    void encryptedValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(encrypted(text, 17), expected);
    }

    void extraSpaceBecomesAnotherCharacter()
    {
        // A space that encryption did not write decrypts to some other character, never a space or
        // a break, and the encrypted text after it still comes back intact.
        const QString secret = encrypted(QStringLiteral("mot"), 17);
        const QString back = decrypted(QLatin1Char(' ') + secret, 17);
        QCOMPARE(back.mid(1), QStringLiteral("mot"));
        QVERIFY(back.at(0) != u' ');
        QVERIFY(back.at(0) != u'\n' && back.at(0) != u'\r');
    }

    void dateHeure_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        // Builds a date and time from its fields, so each row reads as plain numbers.
        const auto at = [](int y, int mo, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
        };
        // The day is not padded, the month is given by its French name, the year has four digits
        // and each time field has two digits.
        QTest::newRow("january, small values padded") << at(2026, 1, 5, 9, 7, 3) << "5 janvier 2026 09:07:03";
        QTest::newRow("february") << at(2025, 2, 28, 23, 59, 59) << "28 février 2025 23:59:59";
        QTest::newRow("march") << at(2024, 3, 1, 0, 0, 0) << "1 mars 2024 00:00:00";
        QTest::newRow("april") << at(2024, 4, 10, 12, 0, 0) << "10 avril 2024 12:00:00";
        QTest::newRow("may") << at(2024, 5, 11, 13, 1, 1) << "11 mai 2024 13:01:01";
        QTest::newRow("june") << at(2024, 6, 12, 14, 2, 2) << "12 juin 2024 14:02:02";
        QTest::newRow("july") << at(2024, 7, 13, 15, 3, 3) << "13 juillet 2024 15:03:03";
        QTest::newRow("august") << at(2024, 8, 15, 16, 4, 4) << "15 août 2024 16:04:04";
        QTest::newRow("september") << at(2024, 9, 16, 17, 5, 5) << "16 septembre 2024 17:05:05";
        QTest::newRow("october") << at(2024, 10, 17, 18, 6, 6) << "17 octobre 2024 18:06:06";
        QTest::newRow("november") << at(2024, 11, 18, 19, 7, 7) << "18 novembre 2024 19:07:07";
        QTest::newRow("december") << at(2024, 12, 31, 20, 8, 8) << "31 décembre 2024 20:08:08";
        QTest::newRow("early year has four digits") << at(987, 6, 2, 8, 0, 0) << "2 juin 0987 08:00:00";
    }
    void dateHeure()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(TextTransforms::dateHeure(when), expected);
    }
};

PM_TEST_MAIN(TestTextTransforms)
#include "tst_texttransforms.moc"
