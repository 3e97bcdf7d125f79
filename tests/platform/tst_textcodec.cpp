#include "testenv.h"

#include "platform/textcodec.h"

using namespace TextCodec;

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::newRow("ascii") << QByteArray("abc\r\ndef") << "abc\ndef" << true << false << QByteArray("\r\n");
        QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9\n\xe2\x82\xac") << "été\n€" << true << false
                               << QByteArray("\n");
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf\xc3\xa0") << "à" << true << true
                                        << QByteArray("\n");
        QTest::newRow("windows-1252") << QByteArray("\xe9t\xe9 \x80\r\nx") << "été €\nx" << false << false
                                      << QByteArray("\r\n");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80") << "a€" << false << false << QByteArray("\n");
        QTest::newRow("truncated sequence") << QByteArray("\xc3") << "Ã" << false << false << QByteArray("\n");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "À¯" << false << false << QByteArray("\n");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "í\u00a0€" << false << false
                                           << QByteArray("\n");
        QTest::newRow("old mac breaks") << QByteArray("a\rb\rc") << "a\nb\nc" << true << false << QByteArray("\r");
        QTest::newRow("empty") << QByteArray() << "" << true << false << QByteArray("\n");
    }
    // clang-format on
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, utf8);
        QFETCH(bool, bom);
        QFETCH(QByteArray, lineBreak);
        const Decoded d = TextCodec::decode(bytes);
        QCOMPARE(d.text, text);
        QCOMPARE(d.format.encoding == Encoding::Utf8, utf8);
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
