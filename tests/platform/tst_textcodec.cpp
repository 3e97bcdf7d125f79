/*
 * Exercises TextCodec through Qt Test. decode turns a file's bytes into text plus a Format
 * (encoding, mark, line break), and encode writes text back through that Format, sometimes
 * changing its encoding. Each data-driven slot pairs a _data method, which fills columns and rows,
 * with a method that QFETCHes them by the same names and types. The tests cover detection of
 * UTF-8, the Windows-1252 fallback and marked UTF-16, byte-exact round trips, raw separators
 * turned into breaks, separators kept as characters, streaming to a writer and stopping when the
 * writer fails. A randomized test compares encode with a small model of the file built inside the
 * test.
 */
#include "testenv.h"

#include "platform/textcodec.h"

#include <QRandomGenerator>
#include <QStringEncoder>

#include <algorithm>

using namespace TextCodec;

// QTest::addColumn and QFETCH need Encoding registered as a metatype before they can carry it in
// data rows.
Q_DECLARE_METATYPE(TextCodec::Encoding)

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void decode_data()
    {
        // Each row gives the file bytes, the expected text with every break as "\n", the detected
        // encoding, whether a mark was found and the file's break style as bytes. The names and
        // types here must match the QFETCH calls in decode().
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<bool>("bom");
        QTest::addColumn<QByteArray>("lineBreak");
        // The text gets "\n" while the Format records the "\r\n" that the file used.
        QTest::newRow("ascii") << QByteArray("abc\r\ndef") << "abc\ndef" << Encoding::Utf8 << false << QByteArray("\r\n");
        QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9\n\xe2\x82\xac") << "été\n€" << Encoding::Utf8 << false
                               << QByteArray("\n");
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf\xc3\xa0") << "à" << Encoding::Utf8 << true
                                        << QByteArray("\n");
        // 0xe9 followed by 't' is no valid UTF-8, so decode falls back to Windows-1252, where 0x80
        // is read as the euro sign.
        QTest::newRow("windows-1252") << QByteArray("\xe9t\xe9 \x80\r\nx") << "été €\nx" << Encoding::Windows1252 << false
                                      << QByteArray("\r\n");
        // These malformed UTF-8 rows (a lone continuation byte, a truncated lead, an overlong '/',
        // an encoded surrogate) must all be rejected as UTF-8 and read one byte per character as
        // Windows-1252; for example 0xc0 0xaf gives "À¯".
        QTest::newRow("lone continuation byte") << QByteArray("a\x80") << "a€" << Encoding::Windows1252 << false << QByteArray("\n");
        QTest::newRow("truncated sequence") << QByteArray("\xc3") << "Ã" << Encoding::Windows1252 << false << QByteArray("\n");
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << "À¯" << Encoding::Windows1252 << false << QByteArray("\n");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << "í\u00a0€" << Encoding::Windows1252 << false
                                           << QByteArray("\n");
        // A file that uses only "\r" keeps "\r" as its break style.
        QTest::newRow("old mac breaks") << QByteArray("a\rb\rc") << "a\nb\nc" << Encoding::Utf8 << false << QByteArray("\r");
        // With no bytes, the expected Format is UTF-8 with no mark and a "\n" break.
        QTest::newRow("empty") << QByteArray() << "" << Encoding::Utf8 << false << QByteArray("\n");
        // UTF-16 needs its byte-order mark; the breaks are those of the text, not of its bytes.
        QTest::newRow("utf-16le crlf") << QByteArray("\xff\xfe" "B\0o\0n\0\r\0\n\0\xe9\0\xac\x20", 16) << "Bon\né€"
                                       << Encoding::Utf16LE << true << QByteArray("\r\n");
        // The explicit length is needed because the literal holds NUL bytes. The pair d8 3d de 00
        // must decode to the single character U+1F600.
        QTest::newRow("utf-16be lf") << QByteArray("\xfe\xff\0B\0\n\xd8\x3d\xde\x00", 10) << "B\n\U0001F600"
                                     << Encoding::Utf16BE << true << QByteArray("\n");
        // A lone "\r" unit gives the "\r" style, so breaks are judged on 16-bit units and not on
        // bytes.
        QTest::newRow("utf-16le cr") << QByteArray("\xff\xfe" "a\0\r\0b\0", 8) << "a\nb" << Encoding::Utf16LE << true
                                     << QByteArray("\r");
        // A mark with nothing after it still yields UTF-16LE with bom set and an empty text.
        QTest::newRow("utf-16 mark alone") << QByteArray("\xff\xfe") << "" << Encoding::Utf16LE << true
                                           << QByteArray("\n");
        // Three bytes cannot be UTF-16, so ff fe is read as the Windows-1252 characters "ÿþ" and
        // bom stays false.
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
        // This uses decode's default handling of a repeated mark, which repeatedUtf8Mark shows
        // drops a second UTF-8 mark.
        const Decoded d = TextCodec::decode(bytes);
        QCOMPARE(d.text, text);
        QCOMPARE(d.format.encoding, encoding);
        QCOMPARE(d.format.bom, bom);
        QCOMPARE(d.format.lineBreak, lineBreak);
    }

    // Whatever the file, an unchanged text goes back to the same bytes.
    void roundTrip_data()
    {
        // A row needs only its bytes, because the check is that encode(decode(bytes)) gives them
        // back unchanged.
        QTest::addColumn<QByteArray>("bytes");
        // These bytes are invalid as UTF-8, so they decode as Windows-1252 and must be written
        // back in that code page with "\r\n".
        QTest::newRow("crlf 1252") << QByteArray("L'\xe9t\xe9\r\n\x93guillemets\x94\r\n");
        QTest::newRow("lf utf-8") << QByteArray("na\xc3\xafve\nfin\n");
        QTest::newRow("bom utf-8 crlf") << QByteArray("\xef\xbb\xbfz\r\n");
        // CR and LF are left out, leaving 254 bytes. decode turns breaks into "\n", so this row
        // checks only that every other byte survives. 0x80 and above make the data invalid UTF-8.
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        QTest::newRow("every byte but breaks") << all;
        // The length of 18 is passed because the NUL bytes would otherwise end the literal at its
        // first zero.
        QTest::newRow("utf-16le crlf") << QByteArray("\xff\xfe"
                                                     "B\0o\0n\0\r\0\n\0\xe9\0\r\0\n\0",
                                                     18);
        QTest::newRow("utf-16be lf") << QByteArray("\xfe\xff\0B\0\n\xd8\x3d\xde\x00\0\n", 12);
        // A lone surrogate is no character, but the file keeps its bytes.
        QTest::newRow("utf-16le lone surrogate") << QByteArray("\xff\xfe\x00\xd8x\0", 6);
    }
    // The comparison uses the decoded format, so the encoding, the mark and the break style must
    // all come back as they were read.
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        Decoded d = TextCodec::decode(bytes);
        QCOMPARE(TextCodec::encode(d.text, d.format), bytes);
    }

    // A U+FEFF after the UTF-8 mark is a document's character, and goes back
    // to the file; a file read for its lines takes it for a mark written twice.
    void repeatedUtf8Mark()
    {
        // Two UTF-8 marks in a row, followed by "a" and a "\r\n" break.
        const QByteArray bytes("\xef\xbb\xbf\xef\xbb\xbf"
                               "a\r\n");
        // With Keep, the second mark becomes a U+FEFF character at the start of the text. Encoding
        // then writes the mark and that character, which gives back all six mark bytes.
        Decoded kept = TextCodec::decode(bytes, TextCodec::RepeatedMark::Keep);
        QCOMPARE(kept.text, QString(QChar(0xFEFF)) + QStringLiteral("a\n"));
        QVERIFY(kept.format.bom);
        QCOMPARE(TextCodec::encode(kept.text, kept.format), bytes);
        // By default the repeated mark is dropped, but bom still reports the first one.
        const Decoded dropped = TextCodec::decode(bytes);
        QCOMPARE(dropped.text, QStringLiteral("a\n"));
        QVERIFY(dropped.format.bom);
    }

    // Each of the 128 high bytes must decode to exactly one character, and windows1252Byte must
    // map that character back to the same byte value.
    void everyHighByteRoundTrips()
    {
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QByteArray one(1, char(b));
            const QString s = fromWindows1252(one);
            QCOMPARE(s.size(), 1);
            QCOMPARE(windows1252Byte(s.at(0)), b);
        }
        // 0x81, 0x8d, 0x8f, 0x90 and 0x9d must map to the C1 control characters with the same
        // numbers, while 0x80 and 0x9f map to "€" and "Ÿ".
        QCOMPARE(fromWindows1252("\x80\x81\x8d\x8f\x90\x9d\x9f"), QStringLiteral("€\u0081\u008d\u008f\u0090\u009dŸ"));
    }

    // An edited UTF-16 text stays UTF-16 with its mark and its breaks, whatever it holds.
    void utf16StaysUtf16()
    {
        // "B" followed by "\r\n" in UTF-16LE with its mark, 8 bytes long.
        Decoded d = TextCodec::decode(QByteArray("\xff\xfe"
                                                 "B\0\r\0\n\0",
                                                 8));
        // The added "\n" must become "\r\n" in 16-bit units, Ω becomes a9 03 and € becomes ac 20,
        // with the mark written only at the start: 2 + 8 units × 2 = 18 bytes.
        QCOMPARE(encode(d.text + QStringLiteral("\nΩ €"), d.format),
                 QByteArray("\xff\xfe"
                            "B\0\r\0\n\0\r\0\n\0\xa9\x03 \0\xac\x20",
                            18));
        // Although Ω lies outside Windows-1252, UTF-16 keeps its encoding and does not switch to
        // UTF-8.
        QCOMPARE(d.format.encoding, Encoding::Utf16LE);
        Decoded be = TextCodec::decode(QByteArray("\xfe\xff\0a", 4));
        // In big-endian order, é is written as 00 e9 after the fe ff mark.
        QCOMPARE(encode(QStringLiteral("é"), be.format), QByteArray("\xfe\xff\0\xe9", 4));
        QCOMPARE(be.format.encoding, Encoding::Utf16BE);
    }

    // A lone surrogate (from a paste or an RTF escape) is written where it
    // stands, as a replacement character: not dropped at the end of the
    // text, nor carried past a line break.
    void loneSurrogateStaysInPlace()
    {
        // The expected bytes here have no mark, so a default Format writes none.
        Format f;
        f.encoding = Encoding::Utf8;
        f.lineBreak = "\n";
        // A high surrogate at the very end must still become U+FFFD (ef bf bd) at its place, not
        // vanish.
        QCOMPARE(encode(QStringLiteral("a") + QChar(0xD800), f), QByteArray("a\xef\xbf\xbd"));
        // The replacement stays before the break, and the "b" after it is written unchanged.
        QCOMPARE(encode(QStringLiteral("a") + QChar(0xD800) + QStringLiteral("\nb"), f),
                 QByteArray("a\xef\xbf\xbd\nb"));
        f.lineBreak = "\r\n";
        // A lone low surrogate at the start is replaced the same way before a "\r\n" break.
        QCOMPARE(encode(QChar(0xDC00) + QStringLiteral("\n"), f), QByteArray("\xef\xbf\xbd\r\n"));
    }

    // A raw text (a document's, separators for breaks) is written as the same
    // text with its separators turned into "\n", in every encoding and style
    // of break: a "\r" before a separator makes one break, as before "\n".
    void rawTextWritesAsItsPlainText_data()
    {
        QTest::addColumn<QString>("raw");
        // U+2029 is the paragraph separator and U+2028 the line separator; both count as breaks in
        // a raw text.
        QTest::newRow("paragraphs") << QStringLiteral("un\u2029deux\u2029");
        QTest::newRow("forced breaks") << QStringLiteral("\u2028un\u2028\u2028deux");
        QTest::newRow("spaces and an object") << QStringLiteral("a\u00A0b\u202Fc\uFFFCd");
        QTest::newRow("lone surrogates at breaks") << QStringLiteral("a") + QChar(0xD800) +
                                                          QChar(QChar::ParagraphSeparator) + QChar(0xDC00) +
                                                          QStringLiteral("b");
        // "\r" before a separator, and "\r\n", each make one break, while "\n\r" makes two and the
        // trailing "\r" makes one.
        QTest::newRow("returns before separators") << QStringLiteral("a\r\u2029b\r\u2028c\r\nd\n\re\r");
        QTest::newRow("outside windows-1252") << QStringLiteral("é\u2029Ω");
        QTest::newRow("empty") << QString();
    }
    void rawTextWritesAsItsPlainText()
    {
        QFETCH(QString, raw);
        // plain is the expected meaning of raw, so encoding raw with Breaks::Raw must give exactly
        // the bytes of encoding plain.
        QString plain = raw;
        plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
        // 4 encodings × 3 break styles × 2 mark settings give 24 checks per row.
        for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252, Encoding::Utf16LE, Encoding::Utf16BE}) {
            for (const QByteArray &lineBreak : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
                for (const bool bom : {false, true}) {
                    Format f;
                    f.encoding = encoding;
                    f.lineBreak = lineBreak;
                    f.bom = bom;
                    // encode may change its Format, for example from Windows-1252 to UTF-8 for the
                    // "outside windows-1252" row, so each call gets its own copy. The two copies
                    // must end with the same encoding and mark.
                    Format g = f;
                    const QByteArray bytes = encode(raw, f, Breaks::Raw);
                    QCOMPARE(bytes, encode(plain, g));
                    QCOMPARE(f.encoding, g.encoding);
                    QCOMPARE(f.bom, g.bom);
                }
            }
        }
        // A plain text keeps its separators as characters.
        Format f;
        // The expected bytes show that a default Format is UTF-8 without a mark and that plain
        // Breaks writes U+2029 as the character e2 80 a9.
        QCOMPARE(encode(QStringLiteral("a\u2029b"), f), QByteArray("a\xe2\x80\xa9"
                                                                   "b"));
    }

    // The separators that a file held as characters are written as such; the
    // others are the document's breaks.
    // clang-format off
    void literalSeparatorsStayCharacters_data()
    {
        QTest::addColumn<Encoding>("encoding");
        QTest::addColumn<QByteArray>("lineBreak");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Encoding>("written");
        // Only the separators listed as literal are written as characters; the separator at index
        // 5 and the "\r" at index 7 become breaks.
        QTest::newRow("utf-8") << Encoding::Utf8 << QByteArray("\n")
                               << QByteArray("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\nd\n\xe2\x80\xa9" "e") << Encoding::Utf8;
        QTest::newRow("utf-16le") << Encoding::Utf16LE << QByteArray("\r\n")
                                  << QByteArray("\xff\xfe" "a\0\x28\x20" "b\0\x29\x20" "c\0\r\0\n\0" "d\0\r\0\n\0\x29\x20" "e\0", 26)
                                  << Encoding::Utf16LE;
        // U+2028 and U+2029 do not fit in Windows-1252, so encode switches to UTF-8 and reports
        // the switch through f.encoding.
        QTest::newRow("windows-1252 becomes utf-8") << Encoding::Windows1252 << QByteArray("\r\n")
                                                    << QByteArray("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\r\nd\r\n\xe2\x80\xa9" "e")
                                                    << Encoding::Utf8;
    }
    // clang-format on
    void literalSeparatorsStayCharacters()
    {
        QFETCH(Encoding, encoding);
        QFETCH(QByteArray, lineBreak);
        QFETCH(QByteArray, bytes);
        QFETCH(Encoding, written);
        // A return before a separator of the text is a break of its own.
        const QString raw = QStringLiteral("a\u2028b\u2029c\u2029d\r\u2029e");
        // Each entry is an index into raw and the character found there. Indices 1, 3 and 8 are
        // literal, so "a", LS, "b", PS, "c", break, "d", break, PS, "e" is written.
        const std::vector<TextCodec::LiteralBreak> literal = {{1, 0x2028}, {3, 0x2029}, {8, 0x2029}};
        Format f;
        f.encoding = encoding;
        f.lineBreak = lineBreak;
        QByteArray out;
        // This overload hands the output to a writer in pieces and returns true when every piece
        // was accepted.
        QVERIFY(TextCodec::encode(
            raw, f, Breaks::Raw,
            [&out](QByteArrayView piece) {
                out += piece;
                return true;
            },
            literal));
        QCOMPARE(out, bytes);
        // After encoding, the Format records the encoding that was actually written.
        QCOMPARE(f.encoding, written);
    }

    // The encoders against a plain model of what a file holds: the text cut at
    // its breaks, each line encoded on its own by Qt (UTF-8, a lone surrogate
    // replaced where it stands), by the code page or unit by unit, joined by
    // the line break; on random texts mixing runs of ASCII, breaks of every
    // kind, accents, characters outside the code page and lone or paired
    // surrogates.
    void encodersMatchAModelOfTheFile()
    {
        // The model cuts plain at "\n", "\r" and "\r\n", which counts as one break, then encodes
        // each line on its own. It updates format as encode is expected to.
        const auto model = [](const QString &plain, Format &format) {
            QStringList lines;
            QString line;
            for (qsizetype i = 0; i < plain.size(); ++i) {
                const QChar c = plain.at(i);
                if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
                    line += c;
                    continue;
                }
                lines << line;
                line.clear();
                if (c == QLatin1Char('\r') && i + 1 < plain.size() && plain.at(i + 1) == QLatin1Char('\n'))
                    ++i;
            }
            // The last line is always added, so n breaks give n+1 lines, and an empty text gives
            // one empty line.
            lines << line;
            QByteArray out;
            const bool utf16 = format.encoding == Encoding::Utf16LE || format.encoding == Encoding::Utf16BE;
            if (utf16) {
                const bool be = format.encoding == Encoding::Utf16BE;
                // Writes one 16-bit unit in the chosen byte order.
                const auto unit = [&](char16_t u) {
                    out.append(char(be ? u >> 8 : u & 0xFF));
                    out.append(char(be ? u & 0xFF : u >> 8));
                };
                // The model always starts UTF-16 with a mark and sets bom to true, whatever bom
                // was before.
                unit(0xFEFF);
                for (qsizetype l = 0; l < lines.size(); ++l) {
                    // Break bytes are widened to units, so "\r\n" becomes 0d 00 0a 00 in
                    // little-endian.
                    if (l)
                        for (const char b : format.lineBreak)
                            unit(char16_t(uchar(b)));
                    // Units are copied one by one, so lone surrogates pass through unchanged,
                    // unlike in UTF-8.
                    for (const QChar c : lines.at(l))
                        unit(c.unicode());
                }
                format.bom = true;
                return out;
            }
            if (format.encoding == Encoding::Windows1252) {
                // A single character outside the code page in any line moves the whole file to
                // UTF-8 without a mark.
                bool fits = true;
                for (const QString &l : lines)
                    fits = fits && std::all_of(l.cbegin(), l.cend(), [](QChar c) { return windows1252Byte(c) >= 0; });
                if (fits) {
                    QList<QByteArray> bytes;
                    for (const QString &l : lines) {
                        QByteArray line;
                        for (const QChar c : l)
                            line.append(char(windows1252Byte(c)));
                        bytes << line;
                    }
                    // The Windows-1252 output never carries a mark, even when format.bom is set.
                    return bytes.join(format.lineBreak);
                }
                format.encoding = Encoding::Utf8;
                format.bom = false;
            }
            QList<QByteArray> bytes;
            for (const QString &l : lines)
                bytes << QByteArray(QStringEncoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless)(l));
            return (format.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + bytes.join(format.lineBreak);
        };
        const QList<QString> pieces = {QStringLiteral("a"),      QStringLiteral("Le texte ordinaire, sans rien"),
                                       QStringLiteral("\n"),     QStringLiteral("\r"),
                                       QStringLiteral("\r\n"),   QStringLiteral("\u2028"),
                                       QStringLiteral("\u2029"), QStringLiteral("é"),
                                       QStringLiteral("\u00A0"), QStringLiteral("€"),
                                       QStringLiteral("\u0081"), QStringLiteral("\u07FF"),
                                       QStringLiteral("\u0800"), QStringLiteral("Ω"),
                                       QStringLiteral("\uFFFC"), QStringLiteral("\uFEFF"),
                                       QStringLiteral("\uFFFF"), QStringLiteral("\U0001F600"),
                                       QString(QChar(0xD83D)),   QString(QChar(0xDE00)),
                                       QString(QChar(0x7F)),     QString(QChar(0))};
        // The fixed seed makes every run use the same texts, so a failure can be reproduced.
        QRandomGenerator random(39);
        for (int round = 0; round < 2000; ++round) {
            // Now and then a text longer than a piece of the file, whose
            // characters and breaks fall across the pieces' edges.
            const bool longText = round % 250 == 0;
            QString raw;
            // Short texts have 0 to 11 pieces, so empty texts are included.
            const int count = longText ? 40000 : random.bounded(12);
            for (int k = 0; k < count; ++k)
                raw += pieces.at(random.bounded(int(pieces.size())));
            QString plain = raw;
            plain.replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                .replace(QChar::LineSeparator, QLatin1Char('\n'));
            for (const Encoding encoding :
                 {Encoding::Utf8, Encoding::Windows1252, Encoding::Utf16LE, Encoding::Utf16BE}) {
                for (const QByteArray &lineBreak : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
                    Format f;
                    f.encoding = encoding;
                    f.lineBreak = lineBreak;
                    f.bom = round % 2;
                    Format g = f;
                    Format h = f;
                    // The model can change f, for example to UTF-8 without a mark. encode must end
                    // with the same encoding in both of its copies.
                    const QByteArray expected = model(plain, f);
                    QCOMPARE(encode(raw, g, Breaks::Raw), expected);
                    QCOMPARE(encode(plain, h), expected);
                    QCOMPARE(g.encoding, f.encoding);
                    QCOMPARE(h.encoding, f.encoding);
                    if (longText) {
                        QList<QByteArray> parts;
                        // k is copied from h after h has been encoded, so it starts from whatever
                        // encoding that call left, possibly UTF-8.
                        Format k = h;
                        QVERIFY(encode(raw, k, Breaks::Raw, [&](QByteArrayView piece) {
                            parts << piece.toByteArray();
                            return true;
                        }));
                        // More than one piece shows that the writer is called in chunks, and
                        // joining the chunks must give exactly the bytes of the one-shot call.
                        QVERIFY(parts.size() > 1);
                        QCOMPARE(parts.join(), expected);
                    }
                }
            }
        }
    }

    // A writer that fails (a full disk) stops the encoding at once.
    void failingWriterStopsTheEncoding()
    {
        // Many "a" characters followed by a separator and é.
        const QString text = QString(200000, QLatin1Char('a')) + QStringLiteral("\u2029é");
        for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252, Encoding::Utf16LE}) {
            Format f;
            f.encoding = encoding;
            int calls = 0;
            // The first call returns false (++calls gives 1, and 1 > 1 is false). encode must then
            // return false and not call the writer again.
            QVERIFY(!encode(text, f, Breaks::Raw, [&](QByteArrayView) { return ++calls > 1; }));
            QCOMPARE(calls, 1);
        }
    }

    void characterOutside1252SwitchesToUtf8()
    {
        Format f;
        f.encoding = Encoding::Windows1252;
        f.lineBreak = "\r\n";
        // Ω does not fit in Windows-1252, so the whole text, é included (c3 a9), is written as
        // UTF-8, while the "\r\n" break and the lack of a mark are kept.
        QCOMPARE(encode(QStringLiteral("é\nΩ"), f), QByteArray("\xc3\xa9\r\n\xce\xa9"));
        QVERIFY(f.encoding == Encoding::Utf8);
        // windows1252Byte returns -1 for a character that has no byte in the code page.
        QCOMPARE(windows1252Byte(QChar(0x3A9)), -1);
        QCOMPARE(windows1252Byte(QChar(0x20AC)), 0x80);
    }
};

PM_TEST_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
