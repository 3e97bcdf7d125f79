/*
 * Exercises the PreviewText string helpers with table-driven rows. The rows cover case-sensitive
 * search (the text after the first match, counting, pieces between separators), case-insensitive
 * replacement in its all, first and change-test forms, and replacement that leaves tag interiors
 * alone. They also cover word splitting, and splitting and joining page text on line breaks. A
 * last test pins the fixed preview blocks, the footer, and the header lines that PreviewHeader
 * puts in front of a page.
 */
#include "testenv.h"

#include "markup/previewblocks.h"
#include "markup/previewstrings.h"

using namespace PreviewText;

class TestPreviewStrings : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void textAfterFirst_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("expected");
        // Only the first match counts: the second "[url]" stays in the result.
        QTest::newRow("first occurrence") << "[url]" << "a[url]b[url]c" << "b[url]c";
        // When the sub is not found the result is empty, not the whole text.
        QTest::newRow("absent") << "[url]" << "abc" << "";
        QTest::newRow("case-sensitive") << "[url]" << "a[URL]b" << "";
        // A match at the very end leaves nothing after it.
        QTest::newRow("at the end") << "]" << "abc]" << "";
        // An empty sub finds nothing, so the result is empty too.
        QTest::newRow("empty sub") << "" << "abc" << "";
    }
    // clang-format on
    void textAfterFirst()
    {
        QFETCH(QString, sub);
        QFETCH(QString, s);
        QFETCH(QString, expected);
        QCOMPARE(TextAfterFirst(sub, s), expected);
    }

    // clang-format off
    void countOccurrences_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << "[url]" << "abc" << 0;
        QTest::newRow("two") << "[url]" << "[url]a[url]" << 2;
        // Matches do not overlap: "aa" is found at 0 and at 2, and the search goes on from 4,
        // where one "a" is left, so the count is 2, not 4.
        QTest::newRow("non-overlapping") << "aa" << "aaaaa" << 2;
        QTest::newRow("case-sensitive") << "[size=" << "[SIZE=1][size=2]" << 1;
        // An empty sub is counted zero times, not once per position.
        QTest::newRow("empty sub") << "" << "abc" << 0;
    }
    // clang-format on
    void countOccurrences()
    {
        QFETCH(QString, sub);
        QFETCH(QString, s);
        QFETCH(int, expected);
        QCOMPARE(CountOccurrences(sub, s), expected);
    }

    // clang-format off
    void nthPiece_data()
    {
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        // n counts the separators passed: piece 0 is before the first comma of "a,b,c" and piece 2
        // after the last.
        QTest::newRow("before the first") << "," << "a,b,c" << 0 << "a";
        QTest::newRow("between first and second") << "," << "a,b,c" << 1 << "b";
        QTest::newRow("after the last") << "," << "a,b,c" << 2 << "c";
        // "a,b,c" has only two commas, so any n from 3 up gives an empty piece.
        QTest::newRow("one too many") << "," << "a,b,c" << 3 << "";
        QTest::newRow("far too many") << "," << "a,b,c" << 7 << "";
        // Without a separator the whole text is piece 0.
        QTest::newRow("no separator") << "," << "abc" << 0 << "abc";
        // Two separators side by side leave an empty piece 1.
        QTest::newRow("empty part") << "[url]" << "[url][url]x" << 1 << "";
        // Piece 1 runs from the end of the first "[url]" to the start of the second, taking
        // "[/url]" with it.
        QTest::newRow("multi-character") << "[url]" << "a[url]site[/url] b[url]c" << 1 << "site[/url] b";
        // "[URL]" is not the separator, so there is no piece 1.
        QTest::newRow("case-sensitive") << "[url]" << "a[URL]b" << 1 << "";
    }
    // clang-format on
    void nthPiece()
    {
        QFETCH(QString, sep);
        QFETCH(QString, s);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(NthPiece(sep, s, n), expected);
    }

    // clang-format off
    void folds_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("first");
        // fold replaces every match whatever its case and foldFirst only the first; foldChanges
        // tells whether fold's result differs from s.
        QTest::newRow("any case") << "[B]a[b]" << "[b]" << "<b>" << "<b>a<b>" << "<b>a[b]";
        // Case folding covers accented letters, so "ÉTÉ" matches "été".
        QTest::newRow("accented letters") << "ÉTÉ été" << "été" << "x" << "x x" << "x été";
        // Replacing a spelling by its lower-case form still changes the text, so foldChanges is
        // true here.
        QTest::newRow("same text normalises") << "[URL]x[Url]" << "[url]" << "[url]" << "[url]x[url]"
                                              << "[url]x[Url]";
        // The match is at index 1 of "'']"; replacing it gives "'" plus "]", and the "']" this
        // forms is not searched again.
        QTest::newRow("scan on the original") << "'']" << "']" << "]" << "']" << "']";
        // An empty from matches nothing, so foldChanges is false.
        QTest::newRow("empty from changes nothing") << "abc" << "" << "x" << "abc" << "abc";
        // An empty to removes the match; foldFirst leaves "<BR>" because it comes second.
        QTest::newRow("removal") << "a<br>b<BR>" << "<br>" << "" << "ab" << "ab<BR>";
    }
    // clang-format on
    void folds()
    {
        QFETCH(QString, s);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, all);
        QFETCH(QString, first);
        QCOMPARE(fold(s, from, to), all);
        QCOMPARE(foldFirst(s, from, to), first);
        // foldChanges must agree with whether fold altered the text.
        QCOMPARE(foldChanges(s, from, to), all != s);
    }

    // The text folds leave every occurrence that would cut a tag.
    void textFolds_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("first");
        QTest::newRow("in text") << "a x b x"
                                 << "x"
                                 << "a Y b Y"
                                 << "a Y b x";
        // The x in the attribute name and the x in its quoted value are left; only the x in the
        // text after '>' becomes Y.
        QTest::newRow("inside a tag") << "<p x=\"x\">x"
                                      << "x"
                                      << "<p x=\"x\">Y"
                                      << "<p x=\"x\">Y";
        // The match begins inside the tag's quoted value, so it is left even though it runs on
        // into text.
        QTest::newRow("starting inside a tag") << "<p s=\"k\">v v"
                                               << "\">v"
                                               << "<p s=\"k\">v v"
                                               << "<p s=\"k\">v v";
        // A match that holds whole tags is replaced; the second "<b>x" has no "</b>", so it does
        // not match.
        QTest::newRow("holding whole tags") << "a <b>x</b> <b>x"
                                            << "<b>x</b>"
                                            << "a Y <b>x"
                                            << "a Y <b>x";
        // The img tag is never closed, so its x counts as inside a tag and only the leading x is
        // replaced.
        QTest::newRow("in an open tag") << "x <img src=\"x"
                                        << "x"
                                        << "Y <img src=\"x"
                                        << "Y <img src=\"x";
    }
    void textFolds()
    {
        QFETCH(QString, s);
        QFETCH(QString, from);
        QFETCH(QString, all);
        QFETCH(QString, first);
        QCOMPARE(foldText(s, from, QStringLiteral("Y")), all);
        QCOMPARE(foldFirstText(s, from, QStringLiteral("Y")), first);
    }

    void words_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blank line") << "   " << QStringList();
        // Tab, space, CR, LF and the control character \x01 all separate words, and a run of them
        // gives no empty word.
        QTest::newRow("runs of separators") << "\t a  b\r\nc\x01" << QStringList{"a", "b", "c"};
        // U+00A0 stays inside the word instead of splitting it.
        QTest::newRow("no-break space is a letter") << "a\u00a0b c" << QStringList{"a\u00a0b", "c"};
    }
    void words()
    {
        QFETCH(QString, s);
        QFETCH(QStringList, expected);
        QCOMPARE(PreviewText::words(s), expected);
    }

    void pageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // splitPage breaks on CR LF, on a lone CR or on a lone LF, and a final break gives no
        // trailing empty item.
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("lone CR and LF") << "a\rb\nc" << QStringList{"a", "b", "c"};
        // The lone CR is one break and the CR LF after it another, so an empty item sits between
        // them.
        QTest::newRow("CR before CR LF") << "a\r\r\nb\r\n" << QStringList{"a", "", "b"};
        // LF followed by CR is two breaks, not one pair.
        QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("empty items kept") << "\r\n\r\nx\r\n" << QStringList{"", "", "x"};
        QTest::newRow("no trailing item") << "x\r\n" << QStringList{"x"};
    }
    void pageText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(splitPage(text), items);
        // Joining the items and splitting again must give the same list back.
        QCOMPARE(splitPage(joinPage(items)), items);
        // An item holding a break becomes several items when the text is assigned back.
        QCOMPARE(splitPage(joinPage({QStringLiteral("x"), text, QStringLiteral("y")})),
                 QStringList{"x"} + splitPage(text + "\r\n") + QStringList{"y"});
    }

    void fixedBlocks()
    {
        // The exact length pins the opening of the quote block, so any edit to it shows up here.
        QCOMPARE(QuoteBlockOpen().size(), 314);
        QVERIFY(QuoteBlockOpen().endsWith(quoteParagraphOpener()));
        // The opening and closing quote blocks together span 10 page items, and the opening of the
        // code block spans 9.
        QCOMPARE(splitPage(QuoteBlockOpen() + QuoteBlockClose()).size(), 10);
        QCOMPARE(splitPage(CodeBlockOpen()).size(), 9);
        QVERIFY(CodeBlockOpen().endsWith(QStringLiteral("overflow:auto; max-height:170px;\">")));
        QVERIFY(ImageAltTail().startsWith(QLatin1Char('"')));
        // The footer is two page items with CR LF between them.
        QCOMPARE(PreviewFooter(), QStringLiteral("    </body>\r\n</html>"));

        QStringList page{QStringLiteral("ligne")};
        // PreviewHeader puts the 8 header items in front of what the list already holds, so
        // "ligne" ends up at index 8.
        PreviewHeader(page);
        QCOMPARE(page.size(), 9);
        QCOMPARE(page.at(0), QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                                            "\"http://www.w3.org/TR/html4/loose.dtd\">"));
        QCOMPARE(page.at(1), QStringLiteral("<html>"));
        QCOMPARE(page.at(2), QStringLiteral("    <head>"));
        // The security policy shares the fourth line, so the page keeps 8 header items.
        QCOMPARE(page.at(3),
                 QStringLiteral("        <meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
                                "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                                "img-src * data: file:; style-src 'unsafe-inline'\">"));
        QCOMPARE(page.at(4), QStringLiteral("            <title>Pastelmoirine prévisualisation BBCode</title>"));
        QCOMPARE(page.at(5), QStringLiteral("        <meta name=\"generator\" content=\"Pastelmoirine v5.4.0\">"));
        QCOMPARE(page.at(6), QStringLiteral("    </head>"));
        QCOMPARE(page.at(7), QStringLiteral("    <body bgcolor=\"#E8E8F9\" text=\"black\" link=\"black\" "
                                            "vlink=\"purple\" alink=\"red\">"));
        QCOMPARE(page.at(8), QStringLiteral("ligne"));
    }
};

PM_TEST_MAIN(TestPreviewStrings)
#include "tst_previewstrings.moc"
