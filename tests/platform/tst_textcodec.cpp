#include "testenv.h"

#include "platform/textcodec.h"

using namespace TextCodec;

Q_DECLARE_METATYPE(TextCodec::Encoding)

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("ascii") << QByteArray("abc\r\ndef") << "abc\ndef" << Encoding::Utf8 << false << QByteArray("\r\n");
        QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9\n\xe2\x82\xac") << "été\n€" << Encoding::Utf8 << false
                               << QByteArray("\n");
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf\xc3\xa0") << "à" << Encoding::Utf8 << true
                                        << QByteArray("\n");
        QTest::newRow("windows-1252") << QByteArray("\xe9t\xe9 \x80\r\nx") << "été €\nx" << Encoding::Windows1252 << false
                                      << QByteArray("\r\n");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80") << "a€" << Encoding::Windows1252 << false << QByteArray("\n");
        QTest::newRow("truncated sequence") << QByteArray("\xc3") << "Ã" << Encoding::Windows1252 << false << QByteArray("\n");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "À¯" << Encoding::Windows1252 << false << QByteArray("\n");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "í\u00a0€" << Encoding::Windows1252 << false
                                           << QByteArray("\n");
        QTest::newRow("old mac breaks") << QByteArray("a\rb\rc") << "a\nb\nc" << Encoding::Utf8 << false << QByteArray("\r");
        QTest::newRow("empty") << QByteArray() << "" << Encoding::Utf8 << false << QByteArray("\n");
        // UTF-16 needs its byte-order mark; the breaks are those of the text, not of its bytes.
        QTest::newRow("utf-16le crlf") << QByteArray("\xff\xfe" "B\0o\0n\0\r\0\n\0\xe9\0\xac\x20", 16) << "Bon\né€"
                                       << Encoding::Utf16LE << true << QByteArray("\r\n");
        QTest::newRow("utf-16be lf") << QByteArray("\xfe\xff\0B\0\n\xd8\x3d\xde\x00", 10) << "B\n\U0001F600"
                                     << Encoding::Utf16BE << true << QByteArray("\n");
        QTest::newRow("utf-16le cr") << QByteArray("\xff\xfe" "a\0\r\0b\0", 8) << "a\nb" << Encoding::Utf16LE << true
                                     << QByteArray("\r");
        QTest::newRow("utf-16 mark alone") << QByteArray("\xff\xfe") << "" << Encoding::Utf16LE << true
                                           << QByteArray("\n");
        QTest::newRow("odd length is no utf-16") << QByteArray("\xff\xfe" "A") << "ÿþA" << Encoding::Windows1252
                                                 << false << QByteArray("\n");
    }
    // clang-format on
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(Encoding, encoding);
        QFETCH(bool, bom);
        QFETCH(QByteArray, lineBreak);
        const Decoded d = TextCodec::decode(bytes);
        QCOMPARE(d.text, text);
        QCOMPARE(d.format.encoding, encoding);
        QCOMPARE(d.format.bom, bom);
        QCOMPARE(d.format.lineBreak, lineBreak);
    }

    // Whatever the file, an unchanged text goes back to the same bytes.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("crlf 1252") << QByteArray("L'\xe9t\xe9\r\n\x93guillemets\x94\r\n");
        QTest::newRow("lf utf-8") << QByteArray("na\xc3\xafve\nfin\n");
        QTest::newRow("bom utf-8 crlf") << QByteArray("\xef\xbb\xbfz\r\n");
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        QTest::newRow("every byte but breaks") << all;
        QTest::newRow("utf-16le crlf") << QByteArray("\xff\xfe"
                                                     "B\0o\0n\0\r\0\n\0\xe9\0\r\0\n\0",
                                                     18);
        QTest::newRow("utf-16be lf") << QByteArray("\xfe\xff\0B\0\n\xd8\x3d\xde\x00\0\n", 12);
        // A lone surrogate is no character, but the file keeps its bytes.
        QTest::newRow("utf-16le lone surrogate") << QByteArray("\xff\xfe\x00\xd8x\0", 6);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        Decoded d = TextCodec::decode(bytes);
        QCOMPARE(TextCodec::encode(d.text, d.format), bytes);
    }

    void everyHighByteRoundTrips()
    {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray one(1, char(b));
            const QString s = fromWindows1252(one);
            QCOMPARE(s.size(), 1);
            bool ok = false;
            QCOMPARE(toWindows1252(s, &ok), one);
            QVERIFY(ok);
        }
        QCOMPARE(fromWindows1252("\x80\x81\x8d\x8f\x90\x9d\x9f"), QStringLiteral("€\u0081\u008d\u008f\u0090\u009dŸ"));
    }

    // An edited UTF-16 text stays UTF-16 with its mark and its breaks, whatever it holds.
    void utf16StaysUtf16()
    {
        Decoded d = TextCodec::decode(QByteArray("\xff\xfe"
                                                 "B\0\r\0\n\0",
                                                 8));
        QCOMPARE(encode(d.text + QStringLiteral("\nΩ €"), d.format),
                 QByteArray("\xff\xfe"
                            "B\0\r\0\n\0\r\0\n\0\xa9\x03 \0\xac\x20",
                            18));
        QCOMPARE(d.format.encoding, Encoding::Utf16LE);
        Decoded be = TextCodec::decode(QByteArray("\xfe\xff\0a", 4));
        QCOMPARE(encode(QStringLiteral("é"), be.format), QByteArray("\xfe\xff\0\xe9", 4));
        QCOMPARE(be.format.encoding, Encoding::Utf16BE);
    }

    // A lone surrogate (from a paste or an RTF escape) is written where it
    // stands, as a replacement character: not dropped at the end of the
    // text, nor carried past a line break.
    void loneSurrogateStaysInPlace()
    {
        Format f;
        f.encoding = Encoding::Utf8;
        f.lineBreak = "\n";
        QCOMPARE(encode(QStringLiteral("a") + QChar(0xD800), f), QByteArray("a\xef\xbf\xbd"));
        QCOMPARE(encode(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("\nb"), f),
                 QByteArray("a\xef\xbf\xbd\nb"));
        f.lineBreak = "\r\n";
        QCOMPARE(encode(QChar(0xDC00) + QStringLiteral("\n"), f), QByteArray("\xef\xbf\xbd\r\n"));
    }

    void characterOutside1252SwitchesToUtf8()
    {
        Format f;
        f.encoding = Encoding::Windows1252;
        f.lineBreak = "\r\n";
        QCOMPARE(encode(QStringLiteral("é\nΩ"), f), QByteArray("\xc3\xa9\r\n\xce\xa9"));
        QVERIFY(f.encoding == Encoding::Utf8);
        bool ok = true;
        QCOMPARE(toWindows1252(QStringLiteral("aΩ"), &ok), QByteArray("a?"));
        QVERIFY(!ok);
        QVERIFY(!fitsWindows1252(QChar(0x3A9)));
        QCOMPARE(windows1252Byte(QChar(0x20AC)), 0x80);
    }
};

PM_TEST_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
