/*
 * Checks the conversion of board markup into the HTML preview page. convert runs the text through
 * Preview::boardLines and Preview::convertBoard with the chosen options, joins and re-splits the
 * page, and keeps only the body lines, so each lines_data row compares just the converted lines.
 * Other slots check that characters outside the basic plane count as one character and are never
 * split into half pairs, which addresses may become live links, what the quoted-link callback and
 * the numbered-list flag report, how the progress maximum grows with blocks, the number of case
 * folds, and the byte encoding of the page. progressMaxCountsBlocks drives HtmlConverter line by
 * line itself: header first, then convertLine and nextLine until atEnd.
 */
#include "testenv.h"

#include "markup/htmlconverter.h"
#include "markup/previewblocks.h"
#include "markup/previewstrings.h"

using namespace PreviewText;

namespace {

// Closing part of every expected img tag, written right after the image address.
const QString Tail = QStringLiteral("\" border=\"0\" alt=\" Image absente du serveur ou connexion Internet close \">");
// Closing part of every expected web link's opening tag, between the address and the link text;
// mail links close with a bare quote and bracket instead.
const QString Link = QStringLiteral("\" target=\"_blank\">");

struct Result
{
    QStringList body; // the page lines between header and footer
    // Incremented by the callback passed to convertBoard, once for each call the converter makes
    // to it.
    int quotedLinks = 0;
    // Passed to the converter by reference, so it goes in as the caller's state and comes out
    // updated.
    bool numberedListOpen = false;
};

Result convert(const QString &board, bool vrNews, bool images, bool numberedListOpen = false)
{
    Result r;
    r.numberedListOpen = numberedListOpen;
    HtmlConverter::Options options;
    options.vrNews = vrNews;
    options.imagesFromAddresses = images;
    const QStringList page =
        Preview::convertBoard(Preview::boardLines(board), options, r.numberedListOpen, [&r] { ++r.quotedLinks; });
    const QStringList all = splitPage(joinPage(page));
    r.body = all.mid(8, all.size() - 10);
    return r;
}

// The converter writes a code block's first text on the same line as the opener, so the text is
// appended to the opener's last line.
QStringList codeOpenLines(const QString &after)
{
    QStringList lines = splitPage(CodeBlockOpen());
    lines.last() += after;
    return lines;
}

// Opener, text and closer are split as one string, matching a quote opened and closed on a single
// board line.
QStringList quoteLines(const QString &text)
{
    QStringList lines = splitPage(QuoteBlockOpen() + text + QuoteBlockClose());
    return lines;
}

} // namespace

class TestHtmlConverter : public QObject
{
    Q_OBJECT

private slots:
    // clang-format off
    void lines_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<bool>("vrNews");
        QTest::addColumn<bool>("images");
        QTest::addColumn<QStringList>("expected");

        // Plain lines and the escaping of the user's text.
        QTest::newRow("plain line") << "Bonjour" << false << false << QStringList{"Bonjour<br>"};
        // An empty board line still becomes "<br>", and a lone "\n" gives two lines, one for each
        // side of the break.
        QTest::newRow("empty line") << "a\n\nb" << false << false << QStringList{"a<br>", "<br>", "b<br>"};
        QTest::newRow("only line breaks") << "\n" << false << false << QStringList{"<br>", "<br>"};
        // The user's angle brackets and ampersands are escaped, while double quotes in plain text
        // are left as they are (next row).
        QTest::newRow("html of the user is text") << "a < b & <script>x</script>" << false << false
            << QStringList{"a &lt; b &amp; &lt;script&gt;x&lt;/script&gt;<br>"};
        QTest::newRow("quotes stay") << "il dit \"oui\"" << false << false << QStringList{"il dit \"oui\"<br>"};

        // Group C, inline tags.
        QTest::newRow("bold any case") << "[B]gras[/B]" << false << false << QStringList{"<b>gras</b><br>"};
        QTest::newRow("italic underline") << "[i]a[/i] [U]b[/u]" << false << false
                                          << QStringList{"<i>a</i> <u>b</u><br>"};
        // [s] becomes underline; strikethrough is spelled [strike].
        QTest::newRow("s is underline") << "[s]x[/s]" << false << false << QStringList{"<u>x</u><br>"};
        QTest::newRow("strike") << "[STRIKE]x[/strike]" << false << false << QStringList{"<strike>x</strike><br>"};
        // Centring gives a div and ends the line without "<br>", whether it is on the first line
        // or a later one.
        QTest::newRow("center first line") << "[center]x[/center]" << false << false
                                           << QStringList{"<div align=\"center\">x</div>"};
        QTest::newRow("center later line") << "a\n[CENTER]x[/Center]" << false << false
                                           << QStringList{"a<br>", "<div align=\"center\">x</div>"};

        // Sizes in every dialect's spelling.
        QTest::newRow("numeric size") << "[size=12]a[/size]" << false << false
                                      << QStringList{"<span style=\"font-size:12pt;\">a</span><br>"};
        // Under VRNews a single-quoted size is taken in px instead of pt.
        QTest::newRow("numeric size VRNews") << "[size='12']a[/size]" << true << false
                                             << QStringList{"<span style=\"font-size:12px;\">a</span><br>"};
        // Four digits are too many, so the tag stays as typed. With no closing tag, nothing else
        // changes.
        QTest::newRow("size of four digits stays") << "[size=1000]a" << false << false
                                                   << QStringList{"[size=1000]a<br>"};
        // A double-quoted size is mapped, not copied: "3" gives 12pt and "7" gives 28pt, even with
        // no closing tag on the line.
        QTest::newRow("quoted size") << "[size=\"3\"]" << false << false
                                     << QStringList{"<span style=\"font-size:12pt;\"><br>"};
        QTest::newRow("quoted size 7") << "[size=\"7\"]x[/size]" << false << false
                                       << QStringList{"<span style=\"font-size:28pt;\">x</span><br>"};
        QTest::newRow("size with its unit") << "[size=9pt]x[/size]" << false << false
                                            << QStringList{"<span style=\"font-size:9pt;\">x</span><br>"};
        // The opening tag stays because "10pt" is too long, yet [/size] still becomes </span>:
        // opening and closing tags are replaced separately. The same holds for the eight-digit
        // colour and the unknown font below.
        QTest::newRow("size with unit too long") << "[size=10pt]x[/size]" << false << false
                                                 << QStringList{"[size=10pt]x</span><br>"};
        // The tag name matches in any case, and the named size X-Large gives 16pt.
        QTest::newRow("named size") << "[SIZE=X-Large]x[/size]" << false << false
                                    << QStringList{"<span style=\"font-size:16pt;\">x</span><br>"};
        QTest::newRow("two sizes on a line") << "[size=8]a[/size] [size=20]b[/size]" << false << false
            << QStringList{"<span style=\"font-size:8pt;\">a</span> <span style=\"font-size:20pt;\">b</span><br>"};

        // Characters outside the basic plane count as one character.
        QTest::newRow("size of three characters with an emoji") << "[size=1\U0001F6002]x[/size]" << false << false
            << QStringList{"<span style=\"font-size:1\U0001F6002pt;\">x</span><br>"};
        // "#1234" plus two emoji is seven characters and is accepted; adding "ab" makes nine and
        // the tag stays as typed.
        QTest::newRow("colour of seven characters with emoji") << "[color=#1234\U0001F600\U0001F600]x[/color]" << false
            << false << QStringList{"<font color=\"#1234\U0001F600\U0001F600\">x</font><br>"};
        QTest::newRow("colour of eight characters with emoji stays") << "[color=#1234\U0001F600\U0001F600ab]x" << false
            << false << QStringList{"[color=#1234\U0001F600\U0001F600ab]x<br>"};

        // Colours.
        QTest::newRow("hex colour") << "[color=#ff0000]x[/color]" << false << false
                                    << QStringList{"<font color=\"#ff0000\">x</font><br>"};
        // Eight hex digits are rejected like the over-long size, and the closing tag is still
        // replaced.
        QTest::newRow("hex colour of 8 stays") << "[color=#12345678]x[/color]" << false << false
                                               << QStringList{"[color=#12345678]x</font><br>"};
        // Under VRNews the colour is single-quoted, and the value keeps its capitals in the
        // output.
        QTest::newRow("hex colour VRNews") << "[color='#FF0000']x[/color]" << true << false
                                           << QStringList{"<font color=\"#FF0000\">x</font><br>"};
        QTest::newRow("named colour") << "[color=red]x[/COLOR]" << false << false
                                      << QStringList{"<font color=\"red\">x</font><br>"};
        // Named colours are matched exactly; only the closing tag is folded to lower case.
        QTest::newRow("named colour in capitals stays") << "[COLOR=Red]x[/COLOR]" << false << false
                                                        << QStringList{"[COLOR=Red]x</font><br>"};

        // Fonts.
        QTest::newRow("font") << "[font=Comic Sans MS]x[/font]" << false << false
                              << QStringList{"<font face=\"Comic Sans MS\">x</font><br>"};
        // A single-quoted font is read only under VRNews; the next row shows it staying as typed
        // otherwise.
        QTest::newRow("font VRNews") << "[font='Verdana']x[/font]" << true << false
                                     << QStringList{"<font face=\"Verdana\">x</font><br>"};
        QTest::newRow("quoted font elsewhere stays") << "[font='Verdana']x" << false << false
                                                     << QStringList{"[font='Verdana']x<br>"};
        QTest::newRow("unknown font stays") << "[font=Impact]x[/font]" << false << false
                                            << QStringList{"[font=Impact]x</font><br>"};

        // Links.
        QTest::newRow("web link") << "[url=http://site/page]site[/url]" << false << false
                                  << QStringList{"<a href=\"http://site/page" + Link + "site</a><br>"};
        // The tag name and the scheme match in any case, and the scheme comes out in lower case.
        QTest::newRow("web link any case") << "[URL=HTTP://site/page]site[/URL]" << false << false
                                           << QStringList{"<a href=\"http://site/page" + Link + "site</a><br>"};
        QTest::newRow("web link VRNews") << "[url='http://site/page']site[/url]" << true << false
                                         << QStringList{"<a href=\"http://site/page" + Link + "site</a><br>"};
        // Only web, mail and news addresses are live: a file link keeps its text only.
        QTest::newRow("file link") << "[url=file:///C:/x.txt]x[/url]" << false << false << QStringList{"x<br>"};
        QTest::newRow("mail link") << "[url=moi@site.fr]moi[/url]" << false << false
                                   << QStringList{"<a href=\"mailto:moi@site.fr\">moi</a><br>"};
        QTest::newRow("email tag") << "[email=moi@site.fr]moi[/email]" << false << false
                                   << QStringList{"<a href=\"mailto:moi@site.fr\">moi</a><br>"};
        // Both email tags are folded to lower case, whatever the dialect.
        QTest::newRow("email tags folded") << "[EMAIL]moi@site.fr[/Email]" << false << false
                                           << QStringList{"[email]moi@site.fr[/email]<br>"};
        // Under VRNews the email tag is not converted at all.
        QTest::newRow("email tag is not VRNews") << "[email=moi@site.fr]moi[/email]" << true << false
                                                 << QStringList{"[email=moi@site.fr]moi[/email]<br>"};
        QTest::newRow("mail link VRNews") << "[url='mailto:moi@site.fr']moi[/url]" << true << false
                                          << QStringList{"<a href=\"mailto:moi@site.fr\">moi</a><br>"};
        // The converter knows no double-quoted link: it stays as typed.
        QTest::newRow("quoted link stays") << "[url=\"http://x\"]t[/url]" << false << false
                                           << QStringList{"[url=\"http://x\"]t[/url]<br>"};
        QTest::newRow("plain link tag") << "[url]site.com[/url]" << false << false
                                        << QStringList{"<a href=\"http://site.com" + Link + "site.com</a><br>"};
        QTest::newRow("plain link tag with scheme") << "[url]http://site.com[/url]" << false << false
            << QStringList{"<a href=\"http://site.com" + Link + "http://site.com</a><br>"};
        QTest::newRow("plain link tag with https") << "[url]https://site.com[/url]" << false << false
            << QStringList{"<a href=\"https://site.com" + Link + "https://site.com</a><br>"};
        // Only an address with blanks around it is linked. In the expected line the words gain
        // extra blanks around the link and one in front.
        QTest::newRow("bare address") << "voir http://site/page ici" << false << false
            << QStringList{" voir  <a href=\"http://site/page" + Link + "http://site/page</a>  ici<br>"};
        QTest::newRow("bare address in bold") << "voir [b]http://site/p[/b] ici" << false << false
            << QStringList{"voir <b> <a href=\"http://site/p" + Link + "http://site/p</a> </b> ici<br>"};
        // The address is found by the blanks around it.
        QTest::newRow("bare address without blanks") << "[b]http://site/p[/b]" << false << false
                                                     << QStringList{"<b>http://site/p</b><br>"};
        // The ampersand in the query becomes "&amp;" inside the href.
        QTest::newRow("link with ampersand") << "[url=http://s/?a=1&b=2]s[/url]" << false << false
                                             << QStringList{"<a href=\"http://s/?a=1&amp;b=2" + Link + "s</a><br>"};

        // The board's double quotes never end an attribute.
        QTest::newRow("quote in an image address") << "[img]ftp://x\" onerror=\"alert(1)[/img]" << false << false
            << QStringList{"<img src=\"ftp://x%22 onerror=%22alert(1)" + Tail + "<br>"};
        QTest::newRow("quote in a link address") << "[url=http://a.b/\" onmouseover=\"x]t\"[/url]" << false << false
            << QStringList{"<a href=\"http://a.b/%22 onmouseover=%22x" + Link + "t\"</a><br>"};
        QTest::newRow("quote in a bare address") << "http://a.b/\"onfocus=\"x\"autofocus=\"" << false << false
            << QStringList{"  <a href=\"http://a.b/%22onfocus=%22x%22autofocus=%22" + Link
                           + "http://a.b/\"onfocus=\"x\"autofocus=\"</a> <br>"};
        QTest::newRow("quote in a plain link tag") << "[url]a.b/\"x[/url]" << false << false
            << QStringList{"<a href=\"http://a.b/%22x" + Link + "a.b/\"x</a><br>"};
        QTest::newRow("quote in a mail address") << "[email=a\"b@c.fr]m[/email]" << false << false
            << QStringList{"<a href=\"mailto:a%22b@c.fr\">m</a><br>"};
        QTest::newRow("quote in a size") << "[size=\"8\"]x" << false << false
            << QStringList{"<span style=\"font-size:&quot;8&quot;pt;\">x<br>"};
        QTest::newRow("quote in a colour") << "[color=#\"ab]x" << false << false
            << QStringList{"<font color=\"#&quot;ab\">x<br>"};
        // Quotes inside a code block are left untouched.
        QTest::newRow("quotes in code") << "[code]a = \"b\"[/code]" << false << false
                                        << (codeOpenLines("a = \"b\"") + QStringList{"</pre>", "</ul>"});
        // A file address in a [url] tag loses the tags and is not linked; the expected line keeps
        // the text with blanks around it.
        QTest::newRow("file link in a web link tag") << "[url]file:///etc/passwd[/url] x" << false << false
                                                     << QStringList{" file:///etc/passwd  x<br>"};
        // A javascript address is treated the same way: the tags go, the text stays, and no link
        // is made.
        QTest::newRow("script link") << "[url]javascript://%0aalert(1)[/url]" << false << false
                                     << QStringList{"javascript://%0aalert(1)<br>"};
        QTest::newRow("ftp link stays") << "[url]ftp://a.b/c[/url]" << false << false
                                        << QStringList{"<a href=\"ftp://a.b/c" + Link + "ftp://a.b/c</a><br>"};
        // The file image stays as plain text while the http image next to it becomes an img tag.
        QTest::newRow("file image") << "[img]file:///C:/a.jpg[/img] [img]http://s/b.gif[/img]" << false << false
            << QStringList{"file:///C:/a.jpg <img src=\"http://s/b.gif" + Tail + "<br>"};
        // Even with image addresses enabled, a file address is not turned into an image.
        QTest::newRow("file image address, cbVGB on") << "file:///C:/a.jpg" << false << true
                                                      << QStringList{"file:///C:/a.jpg<br>"};
        // The page is a file: an address without a scheme is a file address.
        QTest::newRow("relative image") << "[img]images/a.png[/img]" << false << false
                                        << QStringList{"images/a.png<br>"};

        // Images.
        QTest::newRow("image address, cbVGB on") << "http://site/img.png" << false << true
                                                 << QStringList{" <img src=\"http://site/img.png" + Tail + "<br>"};
        QTest::newRow("image address, cbVGB off") << "http://site/img.png" << false << false
                                                  << QStringList{" http://site/img.png<br>"};
        QTest::newRow("img tag") << "[IMG]http://site/a.gif[/IMG]" << false << false
                                 << QStringList{"<img src=\"http://site/a.gif" + Tail + "<br>"};
        // With image addresses on, an [img] tag is reduced to its bare address and not drawn as an
        // image.
        QTest::newRow("img tag with cbVGB loses its tags") << "[img]http://site/a.gif[/img]" << false << true
                                                           << QStringList{"http://site/a.gif<br>"};

        // Blocks.
        QTest::newRow("rule") << "[hr]" << false << false << QStringList{"<hr>"};
        QTest::newRow("indent") << "[indent]x[/indent]" << false << false
                                << QStringList{"<blockquote>x</blockquote>"};
        QTest::newRow("align") << "[align=justify]x[/align]" << false << false
                               << QStringList{"<p align=\"justify\">x</p>"};
        QTest::newRow("right") << "[right]x[/right]" << false << false << QStringList{"<p align=\"right\">x</p>"};
        QTest::newRow("left") << "[LEFT]x[/left]" << false << false << QStringList{"<p align=\"left\">x</p>"};
        // A list opens its element plus a left-aligned div, and each item is indented by eight
        // blanks.
        QTest::newRow("list") << "[list]\n[*]a\n[/list]" << false << false
                              << QStringList{"<ul>", "    <div align=\"left\">", "        <li>a</li>", "    </div>",
                                             "</ul>"};
        QTest::newRow("numbered list") << "[list=1]\n[*]a\n[*]b\n[/list]\nfin" << false << false
                                       << QStringList{"<ol type=\"1\">", "    <div align=\"left\">",
                                                      "        <li>a</li>", "        <li>b</li>", "    </div>",
                                                      "</ol>", "fin<br>"};
        // The flag remembers only the latest list's kind. After the inner unnumbered list, the
        // outer [/list] also emits </ul> even though the outer list was opened with <ol>.
        QTest::newRow("nested lists close as the last opened") << "[list=1]\n[list]\n[/list]\n[/list]" << false
            << false
            << QStringList{"<ol type=\"1\">", "    <div align=\"left\">", "<ul>", "    <div align=\"left\">",
                           "    </div>", "</ul>", "    </div>", "</ul>"};
        // [li] gives an opening li with a blank in front and no closing li.
        QTest::newRow("li tags") << "[li]a[/li]" << false << false << QStringList{" <li>a<br>"};
        QTest::newRow("quote") << "[quote]Bonjour[/quote]" << false << false << quoteLines("Bonjour");
        // Its paragraph line is 310 characters long (311 UTF-16 units): no "<br>".
        QTest::newRow("quote of 310 characters with an emoji")
            << "[quote]" + QString(263, QLatin1Char('a')) + "\U0001F600[/quote]" << false << false
            << quoteLines(QString(263, QLatin1Char('a')) + "\U0001F600");
        // The first line of a two-line quote ends with "<br>", and the second carries the closer.
        QTest::newRow("quote on two lines") << "[quote]a\nb[/quote]\nc" << false << false
            << (splitPage(QuoteBlockOpen() + "a<br>") + splitPage("b" + QuoteBlockClose()) + QStringList{"c<br>"});

        // Code blocks.
        QTest::newRow("code closed on the next line") << "[code]x = 1[/code]\nsuite" << false << false
            << (codeOpenLines("x = 1") + QStringList{"</pre>", "</ul>", "suite<br>"});
        QTest::newRow("code closed on the last line") << "[code]x = 1[/code]" << false << false
            << (codeOpenLines("x = 1") + QStringList{"</pre>", "</ul>"});
        // The link rules act on the post's text, never inside the block's own tags.
        QTest::newRow("address in code") << "[code]http://exemple.fr/page[/code]" << false << false
            << (codeOpenLines("http://exemple.fr/page") + QStringList{"</pre>", "</ul>"});
        QTest::newRow("address after a blank in code") << "[code] http://exemple.fr/page [/code]" << false << false
            << [] {
                   // The address begins a word: the line gets a blank in front.
                   QStringList l = codeOpenLines("  <a href=\"http://exemple.fr/page" + Link
                                                 + "http://exemple.fr/page</a>  ");
                   l.first().prepend(QLatin1Char(' '));
                   return l + QStringList{"</pre>", "</ul>"};
               }();
        QTest::newRow("address in a quote") << "[quote]http://exemple.fr/page[/quote]" << false << false
            << quoteLines("http://exemple.fr/page");
        // A link tag inside a code block is still converted, unlike the inline tags in the next
        // row.
        QTest::newRow("link tag in code") << "[code][url=http://a.b]max-height[/url][/code]" << false << false
            << (codeOpenLines("<a href=\"http://a.b" + Link + "max-height</a>") + QStringList{"</pre>", "</ul>"});
        // Code lines get no "<br>" and keep inline tags as typed. The line holding [/code] becomes
        // an empty line before </pre>.
        QTest::newRow("code keeps inline tags, no breaks") << "avant\n[code]\n[b]x[/b] [s]y[/s]\n[/code]\napres"
            << false << false
            << (QStringList{"avant<br>"} + codeOpenLines("") + QStringList{"[b]x[/b] [s]y[/s]", "", "</pre>",
                                                                            "</ul>", "apres<br>"});
    }
    // clang-format on
    void lines()
    {
        QFETCH(QString, board);
        QFETCH(bool, vrNews);
        QFETCH(bool, images);
        QFETCH(QStringList, expected);
        const Result r = convert(board, vrNews, images);
        // When the result differs, every line actually produced is printed, so the whole body is
        // visible and not just the first difference.
        if (r.body != expected) {
            for (const QString &l : r.body)
                qDebug().noquote() << "got:" << l;
        }
        QCOMPARE(r.body, expected);
    }

    // A character outside the basic plane is one character, as a letter of the
    // basic plane is: the page is the same once the stand-in is swapped back.
    void wideCharactersCountOnce_data()
    {
        // Each ~ is replaced by é in one run and by the emoji in another. Lengths counted in
        // characters are the same both ways, so the two pages must match once the characters are
        // swapped.
        QTest::addColumn<QString>("board");
        QTest::newRow("size") << "[size=1~2]x[/size] [size=1~~]y[/size]";
        QTest::newRow("colour") << "[color=#12~~345]x[/color] [color=#~~~]y[/color] [color=#123456~]z[/color]";
        // The quoted paragraph is 310 characters long with its opener; one more gets a "<br>".
        QTest::newRow("quote line of 310 characters") << "[quote]" + QString(263, QLatin1Char('a')) + "~[/quote]";
        QTest::newRow("quote line of 311 characters") << "[quote]" + QString(264, QLatin1Char('a')) + "~[/quote]";
        QTest::newRow("quote line of emoji") << "[quote]" + QString(264, QLatin1Char('~')) + "[/quote]";
        QTest::newRow("link text") << "[url=http://a.b/~]~[/url] [url=http://   ~~[/url]~]t[/url]";
        QTest::newRow("link cut after blanks") << "[url=http://       [/url]~~[/url]";
        QTest::newRow("plain link") << "[url]  ~~[/url]~ [url]~.fr[/url]";
        QTest::newRow("mail link") << "[url=  ~@a.fr[/url]~]m[/url]";
    }
    void wideCharactersCountOnce()
    {
        QFETCH(QString, board);
        const QString wide = QStringLiteral("\U0001F600");
        const QString plain = QStringLiteral("\u00e9");
        // combo covers the four option pairs: bit 0 turns on VRNews and bit 1 turns on image
        // addresses, so combo 3 has both.
        for (int combo = 0; combo < 4; ++combo) {
            QString withPlain = board;
            withPlain.replace(QLatin1Char('~'), plain);
            QString withWide = board;
            withWide.replace(QLatin1Char('~'), wide);
            // The é page, with é swapped for the emoji afterwards, is the expected page. This
            // works because the rows hold no é except where ~ was.
            QStringList expected = convert(withPlain, combo & 1, combo & 2).body;
            for (QString &line : expected)
                line.replace(plain, wide);
            QCOMPARE(convert(withWide, combo & 1, combo & 2).body, expected);
        }
    }

    // Never half a pair in the page, whatever the rules cut.
    void noHalfPairs()
    {
        // The line mixes link, size, colour and plain-link rules that cut text near an emoji, in
        // every option combination.
        const QString board = QStringLiteral("[url=http://       [/url]\U0001F600[/url] [size=12\U0001F600]x "
                                             "[color=#123456\U0001F600]y [url]  \U0001F600\U0001F600[/url]");
        for (int combo = 0; combo < 4; ++combo) {
            const QString page = convert(board, combo & 1, combo & 2).body.join(QLatin1Char('\n'));
            // A high surrogate must be followed by a low one, and ++k then steps over that low
            // one, so any low surrogate reached here stands alone and fails.
            for (qsizetype k = 0; k < page.size(); ++k) {
                if (page.at(k).isHighSurrogate())
                    QVERIFY2(k + 1 < page.size() && page.at(++k).isLowSurrogate(), qPrintable(page));
                else
                    QVERIFY2(!page.at(k).isLowSurrogate(), qPrintable(page));
            }
        }
    }

    void allowedAddresses_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("http") << "http://a.b" << true;
        // The scheme is matched in any case.
        QTest::newRow("https in capitals") << "HTTPS://a.b" << true;
        QTest::newRow("ftp") << "ftp://a.b" << true;
        QTest::newRow("mailto") << "mailto:a@b.fr" << true;
        QTest::newRow("news") << "news:fr.comp" << true;
        // Without a scheme of its own, an address takes the page's: file.
        QTest::newRow("relative") << "images/a.png" << false;
        // A colon after a slash does not make "a/b" a scheme.
        QTest::newRow("relative with a colon later") << "a/b:c" << false;
        QTest::newRow("no scheme before an address") << "/http://a.b" << false;
        // A NUL, other control characters or blanks before the scheme, and a tab inside it, still
        // give no accepted address.
        QTest::newRow("NUL before the scheme") << QString(QChar(0)) + "http://a.b" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("script after blanks") << " \x01javascript:alert(1)" << false;
        QTest::newRow("script cut by a tab") << "java\tscript:alert(1)" << false;
        QTest::newRow("data") << "data:text/html,x" << false;
        // A drive letter followed by a colon is refused like any other unknown scheme.
        QTest::newRow("drive letter") << "C:/x.png" << false;
    }
    void allowedAddresses()
    {
        QFETCH(QString, value);
        QFETCH(bool, allowed);
        QCOMPARE(Preview::allowedAddress(value), allowed);
    }

    void quotedLinkShowsTheBox()
    {
        // The callback fires once for a link inside a quote and never for a quote without a link.
        QCOMPARE(convert(QStringLiteral("[quote][url=ftp://x]y[/url][/quote]"), false, false).quotedLinks, 1);
        QCOMPARE(convert(QStringLiteral("[quote]x[/quote]"), false, false).quotedLinks, 0);
    }

    void numberedListFlag()
    {
        // The flag is left true after [list=1], and it turns false once an unnumbered list opens
        // after it.
        QCOMPARE(convert(QStringLiteral("[list=1]"), false, false).numberedListOpen, true);
        QCOMPARE(convert(QStringLiteral("[list=1]\n[list]"), false, false).numberedListOpen, false);
        // The flag comes in from the caller: a closing tag alone follows it.
        QCOMPARE(convert(QStringLiteral("[/list]"), false, false, true).body, (QStringList{"    </div>", "</ol>"}));
        QCOMPARE(convert(QStringLiteral("[/list]"), false, false, false).body, (QStringList{"    </div>", "</ul>"}));
    }

    void progressMaxCountsBlocks()
    {
        // The board text splits into five lines: [code], [/code], the quote line, [list] and x.
        const QStringList lines = Preview::boardLines(QStringLiteral("[code]\n[/code]\n[quote]q[/quote]\n[list]\nx"));
        QStringList start = lines;
        // The header is added to a copy, so the progress maximum starts from the board's five
        // lines alone.
        PreviewHeader(start);
        IndexedPreviewPage page(start, HtmlConverter::pageFolds());
        bool numbered = false;
        // Empty options and the local flag, passed by reference, as convertBoard receives them.
        HtmlConverter converter(page, {}, numbered);
        converter.setProgressMax(int(lines.size()));
        while (!converter.atEnd()) {
            converter.convertLine();
            converter.nextLine();
        }
        // Starting at 5, each of the three blocks opened (code, quote and list) adds 2 to the
        // maximum.
        QCOMPARE(converter.progressMax(), 5 + 2 + 2 + 2);
    }

    void caseFoldCounts()
    {
        // 51 spellings always, 4 more under VRNews; the rest are the inline, image and font folds.
        QCOMPARE(HtmlConverter::pageFolds().size(), 51 + 4 + 4 + 2 + 9);
    }

    // Characters the page's single-byte encoding holds become one byte each. Others, like ő,
    // become a decimal character reference. A character outside the basic plane gives a single
    // reference to its full code point, 128512, and not one per UTF-16 unit.
    void encoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "abc" << QByteArray("abc");
        QTest::newRow("latin letters") << "été" << QByteArray("\xe9t\xe9");
        QTest::newRow("euro and quotes") << "€ «x»" << QByteArray("\x80 \xabx\xbb");
        QTest::newRow("outside the code page") << "ő" << QByteArray("&#337;");
        QTest::newRow("outside the plane") << "a\U0001F600b" << QByteArray("a&#128512;b");
    }
    void encoding()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Preview::encodePage(text), bytes);
    }
};

PM_TEST_MAIN(TestHtmlConverter)
#include "tst_htmlconverter.moc"
