/*
 * Checks the Rtf reader and writer that load rich text into a QTextDocument and save it back. Most
 * slots are data-driven: raw RTF bytes go through Rtf::read, then the document's plain text, or
 * the character format at a word's position, is compared with the expected value. Other slots
 * cover detection with isRtf, the scan for elements a read drops, a count of codec lookups,
 * damaged fixture files, nesting beyond Rtf::MaxDepth, and a write-read-write round trip that must
 * give the same bytes twice. The helpers in the anonymous namespace turn a word into a document
 * position and a position into a character format.
 */
#include "testenv.h"

#include "platform/documentfile.h"
#include "platform/rtf.h"
#include "platform/rtfelements.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Reads a fixture from the test data. When the file cannot be opened it returns the bytes "missing
// fixture", which do not start with {\rtf.
QByteArray fixtureBytes(const QString &name)
{
    QFile f(TestEnv::fixture(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing fixture");
}

QString textOf(const QTextDocument &doc)
{
    // Paragraph breaks come out as '\n', which is how the expected strings in every slot write
    // them.
    return DocumentFile::plainText(&doc);
}

// The format of the character at position (after it).
QTextCharFormat formatAt(QTextDocument &doc, int position)
{
    QTextCursor c(&doc);
    // A cursor's charFormat is that of the character before the cursor, so moving one past
    // position gives the format of the character at position.
    c.setPosition(position + 1);
    return c.charFormat();
}

int find(const QTextDocument &doc, const QString &what)
{
    // Index of the first match in the plain text, or -1. Each paragraph break is one character in
    // the text and one position in the document, so the index is also a document position.
    return int(textOf(doc).indexOf(what));
}

} // namespace

class TestRtf : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void isRtf_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("expected");
        // Only bytes that start with exactly "{\rtf" are RTF; the version digit is optional.
        QTest::newRow("header") << QByteArray("{\\rtf1 x}") << true;
        QTest::newRow("bare header") << QByteArray("{\\rtf") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("plain text") << QByteArray("Bonjour") << false;
        // Even one leading blank makes the bytes non-RTF.
        QTest::newRow("leading blank") << QByteArray(" {\\rtf1 x}") << false;
        QTest::newRow("other group") << QByteArray("{\\pict x}") << false;
    }
    void isRtf()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, expected);
        QCOMPARE(Rtf::isRtf(bytes), expected);
    }

    // What the reader keeps of text, breaks, escapes and code pages.
    void readText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain words") << QByteArray("{\\rtf1 Bonjour le monde}") << "Bonjour le monde";
        // The one space after a control word ends the word and is dropped; a second space is text.
        QTest::newRow("delimiter space eaten once") << QByteArray("{\\rtf1\\b  deux}") << " deux";
        // Raw CR and LF in the source are not text; only \par and \line make breaks.
        QTest::newRow("source line breaks ignored") << QByteArray("{\\rtf1 a\r\nb\nc}") << "abc";
        QTest::newRow("par and line") << QByteArray("{\\rtf1 un\\par deux\\line trois}") << "un\ndeux\ntrois";
        // A backslash followed by a newline counts as \par.
        QTest::newRow("backslash newline is par") << QByteArray("{\\rtf1 un\\\ndeux}") << "un\ndeux";
        QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << "a\tb";
        QTest::newRow("escaped specials") << QByteArray("{\\rtf1 \\{x\\} \\\\}") << "{x} \\";
        // \' takes two hex digits as one byte in the current code page, windows-1252 when the file
        // names none.
        QTest::newRow("hex cp1252 default") << QByteArray("{\\rtf1 \\'e9t\\'e9 \\'80}") << "été €";
        QTest::newRow("hex upper case") << QByteArray("{\\rtf1 \\'E9}") << "é";
        // A raw byte above 127 is decoded in the same code page as a hex escape.
        QTest::newRow("raw 8-bit byte") << QByteArray("{\\rtf1 caf\xe9}") << "café";
        QTest::newRow("ansicpg1250") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'b9\\'e8}") << "ąč";
        // An unknown \ansicpg number is ignored and the code page in force stays.
        QTest::newRow("unknown code page keeps 1252") << QByteArray("{\\rtf1\\ansi\\ansicpg77777 \\'e9}") << "é";
        QTest::newRow("font charset wins over ansicpg")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}"
                          "\\f0\\'e9 \\f1\\'e0}")
            << "é а";
        // \cpg in the font table also sets that font's code page.
        QTest::newRow("font cpg") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\cpg1253 G;}}\\f0\\'e1}") << "α";
        QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1 \\u8364?x}") << "€x";
        QTest::newRow("unicode negative") << QByteArray("{\\rtf1 \\u-3913?}") << QString(QChar(0xF0B7));
        QTest::newRow("uc2 skips two hex bytes")
            << QByteArray("{\\rtf1\\uc2 \\u12354\\'82\\'a0z}") << QStringLiteral("\u3042z");
        QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 \\u233 e}") << "ée";
        QTest::newRow("skip stops at group end") << QByteArray("{\\rtf1\\uc3 {\\u233}abc}") << "éabc";
        // A control word counts as one fallback unit, so \emdash is skipped as é's fallback and
        // prints nothing.
        QTest::newRow("skip counts a control word") << QByteArray("{\\rtf1 \\u233\\emdash x}") << "éx";
        QTest::newRow("uc is group-scoped") << QByteArray("{\\rtf1 {\\uc0 \\u233}\\u232 ?}") << "éè";
        // Two negative units form a UTF-16 surrogate pair: -10179 is 0xD83D and -8704 is 0xDE00,
        // which combine into U+1F600.
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("\U0001F600");
        QTest::newRow("symbols") << QByteArray("{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
                                 << QStringLiteral("—–•‘’“”");
        QTest::newRow("no-break space and hyphen") << QByteArray("{\\rtf1 a\\~b\\_c\\-d}")
                                                   << QStringLiteral("a\u00A0b\u2011cd");
        // Unknown control words are dropped with their parameters, negative ones included.
        QTest::newRow("unknown words skipped") << QByteArray("{\\rtf1\\zorglub12 \\frobnicate a\\xyz-3 b}") << "ab";
        // A group starting with \* whose word is unknown is skipped whole, text included.
        QTest::newRow("ignorable destination") << QByteArray("{\\rtf1 a{\\*\\zorglub caché}b}") << "ab";
        // \* anywhere other than right after an opening brace is ignored, and the text after it
        // stays.
        QTest::newRow("star only after brace") << QByteArray("{\\rtf1 a\\*b}") << "ab";
        QTest::newRow("known destinations skipped")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{Normal;}}"
                          "{\\info{\\title T}}{\\header H}{\\footnote F}{\\pict 0102}vu}")
            << "vu";
        // Only a field's result shows; its instruction is dropped whether or not it is marked with
        // \*.
        QTest::newRow("field result kept") << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt lien}}}")
                                           << "lien";
        QTest::newRow("unmarked field instruction") << QByteArray("{\\rtf1{\\field{\\fldinst PAGE}{\\fldrslt 3}}}") << "3";
        // \cell becomes a tab and \row a paragraph break, hence the tab just before the newline.
        QTest::newRow("cells become tabs") << QByteArray("{\\rtf1 a\\cell b\\cell\\row c}") << "a\tb\t\nc";
        QTest::newRow("control characters dropped") << QByteArray("{\\rtf1 a\x01\\'00\\'0d\\'0ab\\u10?c}") << "abc";
        QTest::newRow("paragraph separator code stays in its paragraph")
            << QByteArray("{\\rtf1 a\\u8233?b}") << "a\nb";
        // Reading stops when the first top-level group closes; anything after it is ignored.
        QTest::newRow("text after the end ignored") << QByteArray("{\\rtf1 a}b{c}") << "a";
        // A \par just before the final brace leaves an empty last paragraph, so the text ends with
        // a newline.
        QTest::newRow("trailing par gives empty last paragraph") << QByteArray("{\\rtf1 a\\par\r\n}") << "a\n";
    }
    void readText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QTextDocument doc;
        const Rtf::ReadResult r = Rtf::read(rtf, &doc);
        // Every row is valid and complete RTF, so the read must succeed and must not report
        // truncation.
        QVERIFY(r.ok());
        QVERIFY(!r.truncated);
        QCOMPARE(textOf(doc), expected);
    }

    // Code pages are looked up in a table built once: a file naming thousands of
    // them asks no codec by name, and neither does the next such file.
    void manyCodePagesLookedUpOnce()
    {
        // The font table names 3000 fonts with \cpg values 33, 66, and so on up to 99000.
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl";
        for (int cp = 1; cp <= 3000; ++cp)
            rtf += "{\\f" + QByteArray::number(cp) + "\\cpg" + QByteArray::number(cp * 33) + " F;}";
        rtf += "}";
        // The body then switches \ansicpg 3000 times, through 7, 14, and so on up to 21000, with
        // text after each switch.
        for (int cp = 1; cp <= 3000; ++cp)
            rtf += "\\ansicpg" + QByteArray::number(cp * 7) + " x";
        // The last switch, to 1251, decides how the final byte is decoded.
        rtf += "\\ansicpg1251 \\'e4}";
        QTextDocument doc;
        QVERIFY(Rtf::read(rtf, &doc).ok());
        const int afterFirst = Rtf::codecLookups();
        // With 6001 code-page mentions in the file, fewer than 6000 lookups means not every
        // mention asked for a codec.
        QVERIFY(afterFirst < 6000);
        QVERIFY(Rtf::read(rtf, &doc).ok());
        // A second read of the same bytes adds no lookup at all, so the table outlives a single
        // read.
        QCOMPARE(Rtf::codecLookups(), afterFirst);
        // The text ends with the last x and the letter read through code page 1251.
        QVERIFY(textOf(doc).endsWith(QStringLiteral("x\u0434")));
    }

    void unkeptElements_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<int>("elements");
        // unkeptElements scans the raw bytes and returns flags for kinds of content a read drops;
        // plain formatting gives none.
        QTest::newRow("plain letter") << QByteArray("{\\rtf1\\ansi{\\b Cher} ami\\par}") << 0;
        QTest::newRow("picture") << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e47}b}") << int(Rtf::Pictures);
        QTest::newRow("word picture") << QByteArray("{\\rtf1{\\*\\shppict{\\pict\\emfblip 01}}}") << int(Rtf::Pictures);
        QTest::newRow("object") << QByteArray("{\\rtf1{\\object\\objemb{\\*\\objdata 01}}}") << int(Rtf::Pictures);
        QTest::newRow("table") << QByteArray("{\\rtf1\\trowd\\cellx1000 a\\cell\\row}") << int(Rtf::Tables);
        QTest::newRow("header and footer")
            << QByteArray("{\\rtf1{\\header En-t\\'eate}{\\footerl pied}x}") << int(Rtf::HeadersFooters);
        QTest::newRow("footnote") << QByteArray("{\\rtf1 x{\\*\\footnote note}}") << int(Rtf::Footnotes);
        QTest::newRow("link field")
            << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://a.b\"}{\\fldrslt lien}}}") << int(Rtf::Fields);
        QTest::newRow("all") << QByteArray("{\\rtf1\\trowd{\\pict 0}{\\header h}{\\footnote n}{\\field x}}")
                             << int(Rtf::Pictures | Rtf::Tables | Rtf::HeadersFooters | Rtf::Footnotes | Rtf::Fields);
        // Escaped backslashes are text, so the \\pict here is not a control word.
        QTest::newRow("escaped backslash is text") << QByteArray("{\\rtf1 \\\\pict et \\\\trowd}") << 0;
        // \bin6 marks the next six bytes as binary data, which hides the \trowd they spell.
        QTest::newRow("binary data is skipped") << QByteArray("{\\rtf1{\\*\\x\\bin6 \\trowd}}") << 0;
        // Words match whole: \pictures is not \pict and \headery is not \header.
        QTest::newRow("longer word is another") << QByteArray("{\\rtf1\\pictures\\headery x}") << 0;
    }
    void unkeptElements()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(int, elements);
        QCOMPARE(Rtf::unkeptElements(rtf), elements);
    }

    void unkeptElementNames()
    {
        QCOMPARE(Rtf::unkeptElementNames(Rtf::Tables), QStringLiteral("tableaux"));
        // The names are in French, joined by commas with "et" before the last.
        QCOMPARE(Rtf::unkeptElementNames(Rtf::Pictures | Rtf::Tables | Rtf::Fields),
                 QStringLiteral("images et objets, tableaux et champs (liens, numéros de page, dates)"));
    }

    void codePageOfMultiByteFont()
    {
        // Skipped where Qt has no codec for code page 932 under either name.
        if (!QTextCodec::codecForName("windows-932") && !QTextCodec::codecForName("CP932"))
            QSKIP("no code page 932 on this system");
        QTextDocument doc;
        // Code page 932 uses two bytes for these characters, so each pair of hex escapes gives one
        // character.
        QVERIFY(Rtf::read("{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0\\'82\\'a2}", &doc).ok());
        QCOMPARE(textOf(doc), QStringLiteral("\u3042\u3044"));
    }

    void readFormats()
    {
        QTextDocument doc;
        // \deff1 makes Arial the default font; \fs counts half-points, so \fs20 is 10 pt and \fs36
        // is 18 pt.
        const QByteArray rtf = "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}"
                               "{\\f2 Caf\\'e9 Sans;}}"
                               "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}"
                               "\\pard\\fs20 defaut {\\b gras}{\\i ital}{\\ul soul}{\\strike barre}"
                               "{\\f0\\fs36 grand}{\\cf1 rouge}{\\highlight2 fond}{\\f2 accent}"
                               "\\b deux\\b0 un\\par\\qc centre\\par\\qr droite\\par\\qj justifie\\par\\pard gauche}";
        QVERIFY(Rtf::read(rtf, &doc).ok());
        const QTextCharFormat def = formatAt(doc, find(doc, "defaut"));
        QCOMPARE(def.fontFamilies().toStringList(), QStringList{"Arial"});
        QCOMPARE(def.fontPointSize(), 10.0);
        QCOMPARE(def.fontWeight(), int(QFont::Normal));
        QVERIFY(!def.fontItalic() && !def.fontUnderline() && !def.fontStrikeOut());
        // With no \cf the format has no foreground at all, rather than black.
        QVERIFY(!def.hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(formatAt(doc, find(doc, "gras")).fontWeight(), int(QFont::Bold));
        QVERIFY(formatAt(doc, find(doc, "ital")).fontItalic());
        QVERIFY(formatAt(doc, find(doc, "soul")).fontUnderline());
        QVERIFY(formatAt(doc, find(doc, "barre")).fontStrikeOut());
        const QTextCharFormat big = formatAt(doc, find(doc, "grand"));
        QCOMPARE(big.fontFamilies().toStringList(), QStringList{"Times New Roman"});
        QCOMPARE(big.fontPointSize(), 18.0);
        QCOMPARE(formatAt(doc, find(doc, "rouge")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatAt(doc, find(doc, "fond")).background().color(), QColor(0, 128, 0));
        // The hex escape inside the font name is decoded, giving the é in the family name.
        QCOMPARE(formatAt(doc, find(doc, "accent")).fontFamilies().toStringList(), QStringList{"Café Sans"});
        // A group gives back the format it changed.
        QCOMPARE(formatAt(doc, find(doc, "deux")).fontWeight(), int(QFont::Bold));
        QCOMPARE(formatAt(doc, find(doc, "un")).fontWeight(), int(QFont::Normal));
        // The \fs20 set before the groups is still in force after them.
        QCOMPARE(formatAt(doc, find(doc, "un")).fontPointSize(), 10.0);

        const auto alignmentOf = [&](const QString &word) {
            // Masks out the vertical flags so only the horizontal alignment is compared.
            return doc.findBlock(find(doc, word)).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        };
        QCOMPARE(alignmentOf("defaut"), Qt::AlignLeft);
        QCOMPARE(alignmentOf("centre"), Qt::AlignHCenter);
        QCOMPARE(alignmentOf("droite"), Qt::AlignRight);
        QCOMPARE(alignmentOf("justifie"), Qt::AlignJustify);
        QCOMPARE(alignmentOf("gauche"), Qt::AlignLeft);
    }

    void plainResetsAndAutoColour()
    {
        QTextDocument doc;
        // \plain resets bold, italic and size for b; \cf1 colours c blue and \cf0, the automatic
        // colour, leaves d with no foreground.
        QVERIFY(Rtf::read("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\b\\i\\cf1\\fs40 a\\plain b\\cf1 c\\cf0 d}", &doc).ok());
        // The text is "abcd", so positions 1, 2 and 3 are b, c and d.
        const QTextCharFormat b = formatAt(doc, 1);
        QCOMPARE(b.fontWeight(), int(QFont::Normal));
        QVERIFY(!b.fontItalic());
        // 12 pt is the size \plain restores, since no \fs follows it.
        QCOMPARE(b.fontPointSize(), 12.0);
        QVERIFY(!b.hasProperty(QTextFormat::ForegroundBrush));
        QCOMPARE(formatAt(doc, 2).foreground().color(), QColor(0, 0, 255));
        QVERIFY(!formatAt(doc, 3).hasProperty(QTextFormat::ForegroundBrush));
    }

    void readKeepsDefaultFontAndClearsUndo()
    {
        // A read replaces the old content but keeps the document's default font, and leaves undo
        // enabled with an empty history.
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 15));
        QTextCursor(&doc).insertText(QStringLiteral("ancien"));
        QVERIFY(doc.isUndoAvailable());
        QVERIFY(Rtf::read("{\\rtf1 nouveau}", &doc).ok());
        QCOMPARE(textOf(doc), QStringLiteral("nouveau"));
        QCOMPARE(doc.defaultFont().pointSize(), 15);
        QVERIFY(!doc.isUndoAvailable());
        QVERIFY(doc.isUndoRedoEnabled());
    }

    // Damaged or foreign input: a result, never a crash or a hang.
    void malformed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("truncated"); // -1: either
        QTest::addColumn<QString>("expected"); // null: the text is not checked
        QTest::newRow("not rtf") << "not-rtf.rtf" << false << 0 << QString();
        QTest::newRow("empty file") << "empty.rtf" << false << 0 << QString();
        QTest::newRow("header only") << "header-only.rtf" << true << 1 << "";
        // A file cut short keeps the text read up to the cut and is marked as truncated.
        QTest::newRow("truncated") << "truncated.rtf" << true << 1 << "Bonjour le mon";
        QTest::newRow("extra closing braces") << "unbalanced-close.rtf" << true << 0 << "Avant";
        QTest::newRow("bin longer than the file") << "bin-overflow.rtf" << true << 1 << "Début";
        QTest::newRow("bin data holding braces") << "bin-braces.rtf" << true << 0 << "AC";
        QTest::newRow("bad hex digits") << "bad-hex.rtf" << true << 0 << "azzbL4";
        QTest::newRow("out-of-range numbers") << "huge-numbers.rtf" << true << 0 << "éyzw";
        QTest::newRow("endless control word") << "long-word.rtf" << true << 1 << "okfin";
        // Random bytes may or may not end inside a group, so neither truncation nor text is
        // checked.
        QTest::newRow("random bytes") << "binary.rtf" << true << -1 << QString();
        QTest::newRow("word processor header") << "word-header.rtf" << true << 0
                                               << "Titre visible\nVoir le lien ici.\n";
        QTest::newRow("windows-1251 document") << "cp1251.rtf" << true << 0 << "Привет";
    }
    void malformed()
    {
        QFETCH(QString, file);
        QFETCH(bool, ok);
        QFETCH(int, truncated);
        QFETCH(QString, expected);
        QTextDocument doc;
        // Old text goes in first, to show that a refused file leaves the document untouched.
        QTextCursor(&doc).insertText(QStringLiteral("avant"));
        const Rtf::ReadResult r = Rtf::read(fixtureBytes(file), &doc);
        QCOMPARE(r.ok(), ok);
        // NotRtf is the only failure status here, and it leaves the old content in place.
        if (!ok) {
            QCOMPARE(r.status, Rtf::ReadStatus::NotRtf);
            QCOMPARE(textOf(doc), QStringLiteral("avant"));
            return;
        }
        if (truncated >= 0)
            QCOMPARE(r.truncated, bool(truncated));
        const QString text = textOf(doc);
        // Whatever the input, the text holds only tabs, newlines and characters from space upward.
        for (QChar c : text)
            QVERIFY2(c.unicode() >= 0x20 || c == u'\t' || c == u'\n', qPrintable(QString::number(c.unicode())));
        if (!expected.isNull())
            QCOMPARE(text, expected);
    }

    void hugeValuesAreBounded()
    {
        QTextDocument doc;
        QVERIFY(Rtf::read(fixtureBytes(QStringLiteral("huge-numbers.rtf")), &doc).ok());
        const QTextCharFormat f = formatAt(doc, 0);
        // The fixture's out-of-range values still give finite results: a 1638 pt font and the
        // colour (255, 0, 255).
        QCOMPARE(f.fontPointSize(), 1638.0);
        QCOMPARE(f.foreground().color(), QColor(255, 0, 255));
    }

    void wordProcessorFormats()
    {
        QTextDocument doc;
        QVERIFY(Rtf::read(fixtureBytes(QStringLiteral("word-header.rtf")), &doc).ok());
        const QTextCharFormat title = formatAt(doc, 0);
        QCOMPARE(title.fontFamilies().toStringList(), QStringList{"Arial"});
        QCOMPARE(title.fontPointSize(), 14.0);
        QCOMPARE(title.fontWeight(), int(QFont::Bold));
        // The first paragraph, the title, is centred.
        QCOMPARE(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // The link text in the field result keeps its underline and its blue colour.
        const QTextCharFormat link = formatAt(doc, find(doc, "le lien"));
        QVERIFY(link.fontUnderline());
        QCOMPARE(link.foreground().color(), QColor(0, 0, 255));
        QCOMPARE(formatAt(doc, find(doc, "Voir")).fontFamilies().toStringList(), QStringList{"Times New Roman"});
    }

    void nesting_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("expected");
        // Fifty groups past MaxDepth, so the reader must go on beyond its bound.
        const int deep = Rtf::MaxDepth + 50;
        // Groups past the bound are read flat: their text still shows and the matching closes
        // bring the reader back out.
        QTest::newRow("too deep, closed") << "{\\rtf1 A" + QByteArray(deep, '{') + "lu" + QByteArray(deep, '}') + "B}"
                                          << false << "AluB";
        QByteArray unclosed = "{\\rtf1 A";
        // Each of the 5000 unclosed groups adds one t; the read stops at the end of the input and
        // reports truncation.
        for (int i = 0; i < 5000; ++i)
            unclosed += "{t";
        QTest::newRow("5000 groups left open") << unclosed << true << "A" + QString(5000, QLatin1Char('t'));
        // A destination opened past the bound hides its own group only.
        QTest::newRow("destinations past the bound")
            << "{\\rtf1 A" + QByteArray(deep, '{') + "x{\\*\\marque y}z{\\fonttbl w}{\\info{\\title v}}u" +
                   QByteArray(deep, '}') + "B}"
            << false << "AxzuB";
        // One fewer nested group than MaxDepth inside the outer group: the text in the deepest one
        // still reads normally.
        QTest::newRow("just deep enough") << "{\\rtf1 A" + QByteArray(Rtf::MaxDepth - 1, '{') + "vu" +
                                                 QByteArray(Rtf::MaxDepth - 1, '}') + "B}"
                                          << false << "AvuB";
        // A million opening braces give only A, marked as truncated.
        QTest::newRow("a million opened") << "{\\rtf1 A" + QByteArray(1000000, '{') << true << "A";
        // Closing braces after the document's own end are ignored, and the read is complete.
        QTest::newRow("a million closed") << "{\\rtf1 A" + QByteArray(1000000, '}') << false << "A";
    }
    void nesting()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(bool, truncated);
        QFETCH(QString, expected);
        QTextDocument doc;
        const Rtf::ReadResult r = Rtf::read(rtf, &doc);
        QVERIFY(r.ok());
        QCOMPARE(r.truncated, truncated);
        QCOMPARE(textOf(doc), expected);
    }

    // Formatting set in a group read flat lasts until the flat groups close.
    void formattingPastTheBound()
    {
        const int deep = Rtf::MaxDepth + 10;
        QTextDocument doc;
        // \b set past the bound stays in force until all the flat groups close, and \i in the
        // inner group still applies to penche.
        const QByteArray rtf = "{\\rtf1 A" + QByteArray(deep, '{') + "\\b gras {\\i penche} encore" +
                               QByteArray(deep, '}') + " normal}";
        QVERIFY(Rtf::read(rtf, &doc).ok());
        QCOMPARE(textOf(doc), QStringLiteral("Agras penche encore normal"));
        QVERIFY(formatAt(doc, find(doc, "gras")).fontWeight() == QFont::Bold);
        QVERIFY(formatAt(doc, find(doc, "encore")).fontWeight() == QFont::Bold);
        QVERIFY(formatAt(doc, find(doc, "penche")).fontItalic());
        // Once the deep groups close, bold no longer applies.
        QVERIFY(formatAt(doc, find(doc, "normal")).fontWeight() != QFont::Bold);
    }

    // Each attribute the board holds comes back from a write and a read.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTextCharFormat>("format");
        QTest::addColumn<int>("alignment");
        QTextCharFormat none;
        QTextCharFormat family;
        family.setFontFamilies({QStringLiteral("Liberation Serif")});
        QTextCharFormat accentedFamily;
        // Accents and braces in a font name have to be escaped by the writer and decoded by the
        // reader.
        accentedFamily.setFontFamilies({QStringLiteral("Pâle {Police}")});
        QTextCharFormat size;
        size.setFontPointSize(21);
        QTextCharFormat halfSize;
        // 9.5 pt is 19 half-points, so the round trip checks that the half point survives.
        halfSize.setFontPointSize(9.5);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        QTextCharFormat strike;
        strike.setFontStrikeOut(true);
        QTextCharFormat colour;
        colour.setForeground(QColor(164, 11, 181));
        QTextCharFormat highlight;
        highlight.setBackground(QColor(255, 255, 0));
        // all combines every character attribute except family and highlight.
        QTextCharFormat all = bold;
        all.merge(italic);
        all.merge(underline);
        all.merge(strike);
        all.merge(colour);
        all.merge(size);
        QTest::newRow("family") << "texte" << family << int(Qt::AlignLeft);
        QTest::newRow("family with accent and braces") << "texte" << accentedFamily << int(Qt::AlignLeft);
        QTest::newRow("size") << "texte" << size << int(Qt::AlignLeft);
        QTest::newRow("half size") << "texte" << halfSize << int(Qt::AlignLeft);
        QTest::newRow("bold") << "texte" << bold << int(Qt::AlignLeft);
        QTest::newRow("italic") << "texte" << italic << int(Qt::AlignLeft);
        QTest::newRow("underline") << "texte" << underline << int(Qt::AlignLeft);
        QTest::newRow("strike-out") << "texte" << strike << int(Qt::AlignLeft);
        QTest::newRow("colour") << "texte" << colour << int(Qt::AlignLeft);
        QTest::newRow("highlight") << "texte" << highlight << int(Qt::AlignLeft);
        QTest::newRow("everything") << "texte" << all << int(Qt::AlignLeft);
        QTest::newRow("centre") << "texte" << none << int(Qt::AlignHCenter);
        QTest::newRow("right") << "texte" << none << int(Qt::AlignRight);
        QTest::newRow("justify") << "texte" << none << int(Qt::AlignJustify);
        QTest::newRow("windows-1252 letters") << "Œuvre à l’été : 5 € « ok »" << none << int(Qt::AlignLeft);
        // Characters outside windows-1252, one of them beyond U+FFFF, must come through as
        // escapes.
        QTest::newRow("beyond windows-1252") << "Ωmega ą Привет ✓ \U0001F600" << bold << int(Qt::AlignLeft);
        // Backslash and braces must be escaped in the written text.
        QTest::newRow("rtf specials") << "a\\b{c}d" << none << int(Qt::AlignLeft);
        // Digits right after a control word would join its parameter unless the writer keeps them
        // apart.
        QTest::newRow("digits after a word") << "123 abc" << bold << int(Qt::AlignLeft);
        // Leading blanks must not be eaten as a control word's delimiter.
        QTest::newRow("leading blanks") << "   x" << italic << int(Qt::AlignLeft);
        // U+2028 must come back within its paragraph; the block count check below would catch it
        // turning into a paragraph break.
        QTest::newRow("tabs and line breaks") << QStringLiteral("a\tb\u2028c") << none << int(Qt::AlignLeft);
        QTest::newRow("no-break space") << QStringLiteral("a\u00A0: b\u202F;") << none << int(Qt::AlignLeft);
        // Consecutive and trailing newlines make empty paragraphs, which must survive along with
        // right alignment.
        QTest::newRow("paragraphs") << "un\ndeux\n\nquatre\n" << bold << int(Qt::AlignRight);
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QTextCharFormat, format);
        QFETCH(int, alignment);
        QTextDocument doc;
        // A fixed default font gives unformatted characters a known family and size to compare
        // with.
        doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
        QTextCursor cursor(&doc);
        QTextBlockFormat block;
        block.setAlignment(Qt::Alignment(alignment));
        cursor.setBlockFormat(block);
        // Plain text on both sides of the formatted run shows whether its format spills onto its
        // neighbours.
        cursor.insertText(QStringLiteral("début "));
        cursor.insertText(text, format);
        cursor.insertText(QStringLiteral(" fin"));

        const QByteArray rtf = Rtf::write(&doc);
        // Every written byte must be below 0x80; anything else has to be escaped.
        for (char c : rtf)
            QVERIFY2(uchar(c) < 0x80, "the writer emits 7-bit RTF");
        QTextDocument back;
        const Rtf::ReadResult r = Rtf::read(rtf, &back);
        QVERIFY(r.ok());
        QVERIFY(!r.truncated);
        QCOMPARE(textOf(back), textOf(doc));
        QCOMPARE(back.blockCount(), doc.blockCount());

        // Compare character by character what the board shows.
        const QFont base = doc.defaultFont();
        // characterCount includes the document's final paragraph separator, hence the -1.
        for (int i = 0; i < doc.characterCount() - 1; ++i) {
            // Paragraph separators are skipped because they show no format.
            if (doc.characterAt(i) == QChar::ParagraphSeparator)
                continue;
            const QTextCharFormat a = formatAt(doc, i);
            const QTextCharFormat b = formatAt(back, i);
            // The original's font is completed from the default font, which fills the properties
            // it leaves unset; the read-back font is taken as it stands.
            const QFont fa = a.font().resolve(base);
            const QFont fb = b.font();
            const QByteArray where = QByteArray::number(i);
            QVERIFY2(fa.families().value(0) == fb.families().value(0), where);
            QVERIFY2(qFuzzyCompare(fa.pointSizeF(), fb.pointSizeF()), where);
            // Only whether the weight reaches bold is compared, since \b has just two states.
            QVERIFY2((fa.weight() >= QFont::Bold) == (fb.weight() >= QFont::Bold), where);
            QVERIFY2(fa.italic() == fb.italic(), where);
            QVERIFY2(fa.underline() == fb.underline(), where);
            QVERIFY2(fa.strikeOut() == fb.strikeOut(), where);
            // Whether a foreground is set is compared as well as its colour, so a written black
            // cannot stand in for no colour.
            QVERIFY2(a.hasProperty(QTextFormat::ForegroundBrush) == b.hasProperty(QTextFormat::ForegroundBrush), where);
            QVERIFY2(a.foreground().color() == b.foreground().color(), where);
            QVERIFY2(a.hasProperty(QTextFormat::BackgroundBrush) == b.hasProperty(QTextFormat::BackgroundBrush), where);
            QVERIFY2(a.background().color() == b.background().color(), where);
        }
        // Alignment is compared paragraph by paragraph; the block counts were already checked
        // equal.
        for (QTextBlock x = doc.begin(), y = back.begin(); x.isValid(); x = x.next(), y = y.next())
            QCOMPARE(y.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                     x.blockFormat().alignment() & Qt::AlignHorizontal_Mask);

        // A second pass writes the same bytes: nothing drifts between saves.
        back.setDefaultFont(base);
        QCOMPARE(Rtf::write(&back), rtf);
    }

    void writeEmptyDocument()
    {
        QTextDocument doc;
        const QByteArray rtf = Rtf::write(&doc);
        // An empty document still gets a header naming code page 1252.
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
        QTextDocument back;
        QTextCursor(&back).insertText(QStringLiteral("x"));
        QVERIFY(Rtf::read(rtf, &back).ok());
        // Reading that output into a document with text leaves it empty: the old content is
        // replaced even when the file holds no text.
        QVERIFY(back.isEmpty());
    }

    void writeDefaultFontIntoTable()
    {
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Comic Neue"), 14));
        doc.setPlainText(QStringLiteral("texte"));
        const QByteArray rtf = Rtf::write(&doc);
        // The document's default font becomes font 0 in the font table, and its 14 pt is written
        // as \fs28 half-points.
        QVERIFY2(rtf.contains("{\\f0\\fnil\\fcharset0 Comic Neue;}"), rtf);
        QVERIFY2(rtf.contains("\\fs28"), rtf);
    }
};

PM_TEST_MAIN(TestRtf)
#include "tst_rtf.moc"

// clang-format on
