/*
 * Checks that converting a board to the preview page leaves nothing a browser would run, or load
 * from a scheme outside the allowed ones, judging only the finished HTML. pageOf carries a board
 * through Preview::boardLines, Preview::convertBoard and PreviewText::joinPage under the two
 * option flags. BrowserTags::liveDangers returns one entry per live finding, so an empty list is a
 * pass. The checker is first tested on hand-written HTML; then fixed boards run under every flag
 * combination, inert markup is shown to stay visible as text, and seeded random boards are
 * checked. A last test confirms that the converter's own block tags reach the page unbroken.
 */
#include "browsertags.h"
#include "converterrows.h"
#include "testenv.h"

#include "markup/htmlconverter.h"
#include "markup/previewblocks.h"
#include "markup/previewstrings.h"

#include <QRandomGenerator>

// The preview page holds no live script, event handler or address of another
// scheme than http, https, ftp, mailto and news, whatever the post holds and
// however its tags are mixed: checked on the finished page as a browser's
// tokenizer reads it.
namespace {

// Builds the complete preview page for one board; numbered starts false and is not read
// afterwards.
QString pageOf(const QString &board, bool vrNews, bool images)
{
    HtmlConverter::Options options;
    options.vrNews = vrNews;
    options.imagesFromAddresses = images;
    bool numbered = false;
    return PreviewText::joinPage(Preview::convertBoard(Preview::boardLines(board), options, numbered));
}

// Pieces of posts that try to get markup of their own into the page.
const char *const Soup[] = {
    "[img]",
    "[/img]",
    "[img]p:",
    "[url=http://a]",
    "[url=http://a onmouseover=alert(1)]",
    "[url=",
    "[url]",
    "[/url]",
    "[url=file:///etc/passwd]",
    "[email=",
    "[/email]",
    "[code]",
    "[/code]",
    "[quote]",
    "[b]",
    "[size=",
    "[color=#",
    "]",
    "javascript:alert(1)//",
    "JaVaScRiPt:alert(1)",
    "x onmouseover=alert(1) ",
    "onerror=alert(1)",
    " onload=x",
    "file:///etc/passwd",
    "http://a/b.png",
    "http://exemple.fr/page",
    "/http://a",
    "mailto:",
    "@",
    "\"",
    "'",
    "=",
    "/",
    "<",
    ">",
    "&",
    "p:",
    "x",
    " ",
    "\t",
    "\f",
};

// Well-formed markup of blocks, links and addresses.
const char *const BlocksAndLinks[] = {
    "[code]",
    "[/code]",
    "[quote]",
    "[/quote]",
    "[list]",
    "[*]",
    "[/list]",
    "[url=http://a]",
    "[url]",
    "[/url]",
    "http://a.b/page",
    "http://a.b/i.png",
    "max-height:",
    "margin-left:",
    "pt;",
    "x",
    "[b]",
    "[/b]",
    "[center]",
    "[/center]",
    "[size=12]",
    "[/size]",
    "[color=#ff0000]",
    "[/color]",
};

// Draws lines of 1 to 9 tokens each from the given table, with replacement; the table is taken by
// reference, so N is its entry count. Tokens are glued without a space two times in three, so
// pieces such as "[url=" and "javascript:alert(1)//" often form one run. Lines are joined with a
// single LF.
template <size_t N> QString randomBoard(QRandomGenerator &rng, int lines, const char *const (&tokens)[N])
{
    QStringList board;
    for (int l = 0; l < lines; ++l) {
        QString line;
        for (int k = 0, n = 1 + int(rng.bounded(9)); k < n; ++k) {
            // The space only ever goes between tokens, so no line starts with one.
            if (!line.isEmpty() && rng.bounded(3) == 0)
                line += QLatin1Char(' ');
            line += QString::fromUtf8(tokens[rng.bounded(int(N))]);
        }
        board << line;
    }
    return board.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs each slot once per row that its _data slot adds.
class TestPreviewSafety : public QObject
{
    Q_OBJECT

private slots:
    // The checker itself finds what a browser would run or open.
    void checkerFindsLiveMarkup_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("dangers");
        // An unquoted value runs to whitespace or '>', so the whole "javascript:alert(1)//</a" is
        // the href, and it counts once.
        QTest::newRow("unquoted script address") << "<a href=javascript:alert(1)//</a>" << 1;
        // No space is needed after a closing quote for the next attribute to start, so onerror is
        // live.
        QTest::newRow("handler after a quoted value") << "<img src=\"http://a\"onerror=x>" << 1;
        QTest::newRow("handler in capitals") << "<p ONCLICK='x'>" << 1;
        QTest::newRow("file image") << "<img src='file:///etc/passwd'>" << 1;
        // A relative address is counted, since only the listed schemes may appear.
        QTest::newRow("relative link") << "<a href=\"/http://a\">" << 1;
        QTest::newRow("reference in the scheme") << "<a href=\"&#106;avascript:x\">" << 1;
        // A browser drops a tab from an address, so "java", a tab and "script:" still name the
        // script scheme.
        QTest::newRow("tab in the scheme") << "<a href=\"java&Tab;script:x\">" << 1;
        QTest::newRow("script element") << "<script>x</script>" << 1;
        QTest::newRow("web link") << "<a href=\"http://a\" target=\"_blank\">t</a>" << 0;
        QTest::newRow("mail link") << "<a href=mailto:a@b.fr>" << 0;
        // Inside a comment nothing is a tag, and the bare <b> that follows holds nothing live.
        QTest::newRow("in a comment") << "<!-- <a href=javascript:x> --><b>" << 0;
        QTest::newRow("after a comment") << "<!-- x --><a onclick=y>" << 1;
        // The tokenizer also ends a comment at "--!>", so the handler after it counts.
        QTest::newRow("comment ended by --!>") << "<!-- x --!><a onclick=y>" << 1;
        // The content of a style element is raw text, not tags.
        QTest::newRow("in a style") << "<style><a onclick=y></style>" << 0;
        // A tag cut off by the end of the input is dropped by the tokenizer, so nothing is
        // counted.
        QTest::newRow("cut off at the end") << "<a onclick=y" << 0;
        QTest::newRow("text") << "&lt;a onclick=y&gt;" << 0;
    }
    void checkerFindsLiveMarkup()
    {
        QFETCH(QString, html);
        QFETCH(int, dangers);
        QCOMPARE(BrowserTags::liveDangers(html).size(), dangers);
    }

    void postsThatBuiltLiveMarkup_data()
    {
        // Each row mixes an open image, link or mail tag, or a code block, with text that reads as
        // a script address, a handler, or a file or relative address if it ends up inside a tag.
        QTest::addColumn<QString>("board");
        QTest::newRow("script address as a link's text in an image")
            << "[img]p: [url=http://a]javascript:alert(1)//[/url]";
        QTest::newRow("handler as a link's text in an image") << "[img]p: [url=http://a]x onmouseover=alert(1) [/url]";
        QTest::newRow("file address in an image") << "[img]p: file:///etc/passwd";
        QTest::newRow("handler in a link tag after an open image")
            << "[img]x[url=http://a onmouseover=alert(1)]z[/url]";
        QTest::newRow("handler in a plain link after an open image") << "[img]x [url]a onmouseover=alert(1)[/url]";
        QTest::newRow("handler in a mail tag after an open image") << "[img]x[email=a onmouseover=alert(1)]m[/email]";
        QTest::newRow("relative address") << "voir /http://a.b ici";
        QTest::newRow("file link") << "[url=file:///etc/passwd]mot de passe[/url]";
        QTest::newRow("open image on two lines") << "[img]x\n[url=http://a onmouseover=alert(1)]z[/url]";
        QTest::newRow("open image before the footer") << "[img]http://a/b.png onmouseover=alert(1)";
        QTest::newRow("code block with an address") << "[code]http://exemple.fr/page onclick=x[/code]";
    }
    void postsThatBuiltLiveMarkup()
    {
        QFETCH(QString, board);
        // Bit 0 of combo sets vrNews and bit 1 sets imagesFromAddresses, so combo 0 to 3 covers
        // all four pairs; combo 2, for one, has vrNews off and images on.
        for (int combo = 0; combo < 4; ++combo) {
            const QString page = pageOf(board, combo & 1, combo & 2);
            const QStringList dangers = BrowserTags::liveDangers(page);
            // The message gives the findings and then the page, to show where the live markup came
            // from.
            QVERIFY2(dangers.isEmpty(), qPrintable(dangers.join(QLatin1Char('\n')) + QLatin1Char('\n') + page));
        }
    }

    // What was made inert stays on the page as text.
    void inertMarkupShowsAsText_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<QString>("shown");
        QTest::newRow("script address") << "[img]p: [url=http://a]javascript:alert(1)//[/url]"
                                        << "javascript:alert(1)//";
        // The file address stays as escaped text of a link tag, so it is shown rather than parsed.
        QTest::newRow("file address") << "[img]p: file:///etc/passwd"
                                      << "p:  &lt;a href=file:///etc/passwd</a>";
        QTest::newRow("file link") << "[url=file:///etc/passwd]mot de passe[/url]"
                                   << "mot de passe<br>";
    }
    void inertMarkupShowsAsText()
    {
        QFETCH(QString, board);
        QFETCH(QString, shown);
        // Only the case with both options off is checked here.
        const QString page = pageOf(board, false, false);
        QVERIFY2(page.contains(shown), qPrintable(page));
    }

    // Tag soups of every order.
    void randomPosts_data() { ConverterRows::add(); }
    void randomPosts()
    {
        // The flags come from the current row that ConverterRows::add() set up.
        const HtmlConverter::Options options = ConverterRows::options();
        // A QRandomGenerator given the same seed yields the same sequence, so the same value from
        // ConverterRows::seed gives the same 400 boards.
        QRandomGenerator rng(ConverterRows::seed(4711u));
        for (int round = 0; round < 400; ++round) {
            const QString board = randomBoard(rng, 1 + int(rng.bounded(4)), Soup);
            const QString page = pageOf(board, options.vrNews, options.imagesFromAddresses);
            const QStringList dangers = BrowserTags::liveDangers(page);
            // The board is printed whole so that a failing soup can be rebuilt by hand.
            QVERIFY2(dangers.isEmpty(), qPrintable(QStringLiteral("board:\n%1\nlive:\n%2\npage:\n%3")
                                                       .arg(board, dangers.join(QLatin1Char('\n')), page)));
        }
    }

    // The link rules act on the post's text: the block tags the rules made
    // stay whole, whatever address the post glues to them.
    void rulesOwnTagsStayWhole_data() { randomPosts_data(); }
    void rulesOwnTagsStayWhole()
    {
        const HtmlConverter::Options options = ConverterRows::options();
        // The code block's pre, the quotation's table and paragraph (their
        // spans look like the post's own sizes).
        QStringList whole;
        for (const QString &block : {CodeBlockOpen(), QuoteBlockOpen()}) {
            // Walks each '<' of the block and cuts the text up to and including the next '>'.
            for (qsizetype at = block.indexOf(QLatin1Char('<')); at >= 0;
                 at = block.indexOf(QLatin1Char('<'), at + 1)) {
                const QString tag = block.mid(at, block.indexOf(QLatin1Char('>'), at) - at + 1);
                // A tag is kept if it has a style attribute or is a table; spans are left out.
                if ((tag.contains(QLatin1String(" style=\"")) || tag.startsWith(QLatin1String("<table"))) &&
                    !tag.startsWith(QLatin1String("<span")))
                    whole << tag;
            }
        }
        // Guards the gathering itself: if the block strings changed shape, the loop below would
        // check fewer tags and pass for the wrong reason.
        QCOMPARE(whole.size(), 3);
        QRandomGenerator rng(ConverterRows::seed(1312u));
        for (int round = 0; round < 400; ++round) {
            const QString board = randomBoard(rng, 1 + int(rng.bounded(4)), BlocksAndLinks);
            const QString page = pageOf(board, options.vrNews, options.imagesFromAddresses);
            for (const QString &tag : std::as_const(whole)) {
                // The tag up to its first '=' (for a tag such as <pre style="...">, the text "<pre
                // style=") marks where such a tag begins in the page.
                const QString start = tag.left(tag.indexOf(QLatin1Char('=')) + 1);
                // Each place where the page holds that beginning must go on with the whole tag, so
                // an address glued into its attribute shows as a mismatch; searching again from at
                // + 1 visits every occurrence.
                for (qsizetype at = page.indexOf(start); at >= 0; at = page.indexOf(start, at + 1))
                    QVERIFY2(QStringView(page).mid(at).startsWith(tag),
                             qPrintable(QStringLiteral("board:\n%1\npage:\n%2").arg(board, page)));
            }
        }
    }
};

PM_TEST_MAIN(TestPreviewSafety)
#include "tst_previewsafety.moc"
