/*
 * Checks that the indexed preview page and line, which the converter uses for speed, behave
 * exactly like the literal page and line that work on the whole joined text. compareOn() runs one
 * converter on each kind of page over the same board and compares every line and every piece of
 * converter state after each step. The boards come from a random generator built on a token list
 * covering every dialect's markup, from long single lines, and from hand-written cases.
 * lineOperations() and pageOperations() then test the line and page types alone under random
 * sequences of folds and writes, without a converter.
 */
#include "testenv.h"

#include "converterrows.h"
#include "literalpage.h"

#include "markup/htmlconverter.h"
#include "markup/previewblocks.h"
#include "markup/previewstrings.h"

#include <QRandomGenerator>

// The converter on its fast page must give, line after line, exactly what it
// gives on the literal page that joins, folds and splits the whole text.
namespace {

// Markup in the spellings of every dialect, with the cases and mistakes people type.
const char *const Tokens[] = {
    "[b]",
    "[/b]",
    "[i]",
    "[/i]",
    "[u]",
    "[/u]",
    "[s]",
    "[/s]",
    "[g]",
    "[/g]",
    "[strike]",
    "[/strike]",
    "[center]",
    "[/center]",
    "[code]",
    "[/code]",
    "[quote]",
    "[/quote]",
    "[list]",
    "[list=1]",
    "[*]",
    "[/*]",
    "[/list]",
    "[li]",
    "[/li]",
    "[hr]",
    "[indent]",
    "[/indent]",
    "[right]",
    "[/right]",
    "[left]",
    "[/left]",
    "[justify]",
    "[/justify]",
    "[align=center]",
    "[align=right]",
    "[/align]",
    "[size=12]",
    "[size=\"3\"]",
    "[size=\"7\"]",
    "[size=large]",
    "[size=xx-small]",
    "[size=9pt]",
    "[size=10pt]",
    "[size='12']",
    "[size=1000]",
    "[/size]",
    "[color=#ff0000]",
    "[color=#12345678]",
    "[color='#00FF00']",
    "[color=red]",
    "[color=blue]",
    "[/color]",
    "[color]",
    "[font=Arial]",
    "[font=Times New Roman]",
    "[font='Verdana']",
    "[/font]",
    "[url=http://a.b/c]t[/url]",
    "[url='http://a.b']x[/url]",
    "[url]a.b[/url]",
    "[url]http://x.y[/url]",
    "[url]",
    "[/url]",
    "[url=",
    "[url=http://",
    "[url=mailto:m@x.fr]m[/url]",
    "[url=m@x.fr]m[/url]",
    "[url='mailto:'m@x.fr']m[/url]",
    "[email=m@x.fr]m[/email]",
    "[email]m@x.fr[/email]",
    "[url=file:///C:/x]f[/url]",
    "http://site/p",
    "http://site/i.png",
    "file:///C:/a.jpg",
    "file://x",
    "[img]http://s/a.gif[/img]",
    "[img]",
    "[/img]",
    "[img\">http://x",
    "'']",
    "']",
    "'",
    "\"",
    "]",
    "[quote][url=ftp://x]y[/url]",
    "mot",
    "été",
    "&",
    "<",
    ">",
    "<li>",
    "a@b",
    "\t",
    "  ",
    "x = 1",
    "[/code][code]",
    "[list][*]a[/list]",
    "[quote]q[/quote]",
    "[center]c[/center]",
    "</blockquote>",
};

// Characters outside the basic plane count as one character each.
const char *const Wide[] = {"\U0001F600", "\U0001D49C", "\U00020000"};

// Each letter has a one-in-three chance of being forced to upper or lower case; half of those
// leave it as it was.
QString mutateCase(const QString &s, QRandomGenerator &rng)
{
    QString out = s;
    for (QChar &c : out) {
        if (c.isLetter() && rng.bounded(3) == 0)
            c = rng.bounded(2) ? c.toUpper() : c.toLower();
    }
    return out;
}

// Each line holds 0 to 6 tokens. One in five is case-mutated, one in eight gets a character
// outside the basic plane at any position, its end included, and about a third follow the previous
// token with no space, so tags often run together.
QString randomBoard(QRandomGenerator &rng, int lines)
{
    QStringList board;
    const int tokenCount = int(sizeof(Tokens) / sizeof(Tokens[0]));
    for (int l = 0; l < lines; ++l) {
        QString line;
        const int n = int(rng.bounded(7));
        for (int k = 0; k < n; ++k) {
            QString token = QString::fromUtf8(Tokens[rng.bounded(tokenCount)]);
            if (rng.bounded(5) == 0)
                token = mutateCase(token, rng);
            if (rng.bounded(8) == 0)
                token.insert(int(rng.bounded(int(token.size()) + 1)), QString::fromUtf8(Wide[rng.bounded(3)]));
            if (!line.isEmpty() && rng.bounded(3) != 0)
                line += QLatin1Char(' ');
            line += token;
        }
        board << line;
    }
    return board.join(QLatin1Char('\n'));
}

// Member order matters: numbered and quotedLinks are declared before converter, so they are
// already initialised when it receives numbered and when its quoted-link callback can first write
// quotedLinks.
struct Side
{
    // The converter is built on the page passed in, which page then owns; only the literal side
    // replaces the converter's working line with a LiteralPreviewLine.
    explicit Side(PreviewPage *p, const HtmlConverter::Options &o, bool literal) : page(p), converter(*p, o, numbered)
    {
        converter.onQuotedLink = [this] { ++quotedLinks; };
        if (literal)
            converter.setLiteralLine(std::make_unique<LiteralPreviewLine>());
    }
    std::unique_ptr<PreviewPage> page;
    bool numbered = false;
    int quotedLinks = 0;
    HtmlConverter converter;
};

} // namespace

class TestPreviewReference : public QObject
{
    Q_OBJECT

    // Runs both pages side by side; fails at the first line where they part.
    [[nodiscard]] bool compareOn(const QString &board, const HtmlConverter::Options &options)
    {
        // The line count is taken before PreviewHeader works on the list, so both progress maxima
        // are set from the board's own line count.
        QStringList start = Preview::boardLines(board);
        const int boardLineCount = int(start.size());
        PreviewHeader(start);
        Side literal(new LiteralPreviewPage(start), options, true);
        // Only the fast page is given the converter's own list of page folds to index.
        Side fast(new IndexedPreviewPage(start, HtmlConverter::pageFolds()), options, false);
        literal.converter.setProgressMax(boardLineCount);
        fast.converter.setProgressMax(boardLineCount);
        int guard = 0;
        // The literal side sets the pace; the fast side must have a line whenever it does and run
        // out at the same step.
        while (!literal.converter.atEnd()) {
            PM_VERIFY2(!fast.converter.atEnd(), qPrintable(board));
            literal.converter.convertLine();
            fast.converter.convertLine();
            const QString where = QStringLiteral("line %1 of board:\n%2").arg(literal.converter.line()).arg(board);
            PM_VERIFY2(literal.page->lines() == fast.page->lines(), qPrintable(where));
            PM_VERIFY2(literal.converter.inlineTagsOn() == fast.converter.inlineTagsOn(), qPrintable(where));
            PM_VERIFY2(literal.converter.noLineBreak() == fast.converter.noLineBreak(), qPrintable(where));
            PM_VERIFY2(literal.converter.progressMax() == fast.converter.progressMax(), qPrintable(where));
            PM_VERIFY2(literal.numbered == fast.numbered, qPrintable(where));
            PM_VERIFY2(literal.quotedLinks == fast.quotedLinks, qPrintable(where));
            literal.converter.nextLine();
            fast.converter.nextLine();
            // Caps the loop at 100000 lines, so a converter that never reaches the end fails
            // instead of hanging.
            PM_VERIFY(++guard < 100000);
        }
        PM_VERIFY2(fast.converter.atEnd(), qPrintable(board));
        literal.converter.finish();
        fast.converter.finish();
        PM_COMPARE(fast.page->text(), literal.page->text());
        return true;
    }

private slots:
    void generatedBoards_data() { ConverterRows::add(); }
    void generatedBoards()
    {
        const HtmlConverter::Options options = ConverterRows::options();
        // Each data row from ConverterRows gets its own options and a seed derived from the fixed
        // base, so every row is repeatable.
        QRandomGenerator rng(ConverterRows::seed(20261212u));
        for (int board = 0; board < 120; ++board) {
            QVERIFY(compareOn(randomBoard(rng, 1 + int(rng.bounded(30))), options));
            // Stops at the first board that fails, so one fault does not produce 120 reports.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A pasted paragraph: the generated boards joined into one line, a few
    // thousand words long.
    void longLines_data() { ConverterRows::add(); }
    void longLines()
    {
        const HtmlConverter::Options options = ConverterRows::options();
        QRandomGenerator rng(ConverterRows::seed(4040u));
        for (int board = 0; board < 3; ++board) {
            // 40 to 79 generated lines are joined by spaces into a single line, placed between a
            // plain line before it and one after it.
            QString line = randomBoard(rng, 40 + int(rng.bounded(40)));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            QVERIFY(compareOn(QStringLiteral("avant\n") + line + QStringLiteral("\napr\u00e8s"), options));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void handWrittenBoards_data()
    {
        QTest::addColumn<QString>("board");
        QTest::newRow("code block then text") << "[code]x = 1[/code]\nsuite\n[b]b[/b]";
        QTest::newRow("code open and close on adjacent lines") << "[code]a\n[/code][code]b\n[/code]\nc";
        QTest::newRow("quotes and lists") << "[quote]a\n[list=1]\n[*]x\n[list]\n[*]y\n[/list]\n[/list]\nb[/quote]";
        QTest::newRow("pattern rebuilt by its own fold") << "'''']\n'']\nx";
        QTest::newRow("images and links") << "http://a/b.png [img]http://a/c.gif[/img]\n[url]http://x[/url] http://y\n";
        QTest::newRow("blank lines") << "\n\n\n[center]\n\n[/center]\n";
        QTest::newRow("unclosed links on a long line")
            << QString("[url=http://a.b/c x [url]y ").repeated(15) + "[url=http://z]z[/url] [url]w[/url]";
        QTest::newRow("same link many times")
            << QString("voir [url=http://a.b]ici[/url] et http://c.d/e ").repeated(20);
        QTest::newRow("code block opened on a long line with images")
            << "[code] http://a/b.png " + QString("[img]http://c/d.gif[/img] http://e/f ").repeated(15) + "[/code]\nx";
        QTest::newRow("emoji in values")
            << "[size=1\U0001F6002]x[/size] [color=#1234\U0001F600\U0001F600]y[/color]"
               " [url=http://a/\U0001F600]\U0001F600[/url] [url=http://   \U0001F600[/url]\U0001F600";
    }
    void handWrittenBoards()
    {
        QFETCH(QString, board);
        // The two low bits of combo switch the two options independently, so the four passes cover
        // every pairing.
        for (int combo = 0; combo < 4; ++combo) {
            HtmlConverter::Options options;
            options.vrNews = combo & 1;
            options.imagesFromAddresses = combo & 2;
            QVERIFY(compareOn(board, options));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // The line on its own: folds of counted and other texts, in any case, that
    // overlap, rebuild what they replace or take it away.
    void lineOperations()
    {
        // The texts the indexed line is told to count, checked with contains() after every step.
        const QStringList counted = {"[url]", "ab", "]", "aa", "\r"};
        const QStringList parts = {"a", "A",  "b",  "ab", "aB", "[url]", "[URL]", "]",
                                   " ", "aa", "\r", "x",  "",   "<",     ">",     "<b>"};
        QRandomGenerator rng(11u);
        for (int round = 0; round < 300; ++round) {
            QString start;
            for (int k = 0, n = int(rng.bounded(40)); k < n; ++k)
                start += parts.at(rng.bounded(int(parts.size())));
            LiteralPreviewLine literal;
            IndexedPreviewLine fast(counted);
            literal.assign(start);
            fast.assign(start);
            for (int step = 0; step < 60; ++step) {
                auto piece = [&] {
                    QString s;
                    for (int k = 0, n = 1 + int(rng.bounded(3)); k < n; ++k)
                        s += parts.at(rng.bounded(int(parts.size())));
                    return s;
                };
                // Half the time the fold searches for a counted text, otherwise for 1 to 3 random
                // parts, which may be empty through the "" part.
                const QString from = rng.bounded(2) ? counted.at(rng.bounded(int(counted.size()))) : piece();
                // One replacement in four is empty, so folds also remove what they find.
                const QString to = rng.bounded(4) == 0 ? QString() : piece();
                const quint64 before = fast.version();
                // Cases 0, 1, 4 and 5 are the four kinds of fold, 2 adds a leading space, and 3
                // reads positions without changing the text.
                switch (rng.bounded(6)) {
                case 0:
                    QCOMPARE(fast.fold(from, to), literal.fold(from, to));
                    break;
                case 1:
                    QCOMPARE(fast.foldFirst(from, to), literal.foldFirst(from, to));
                    break;
                case 4:
                    QCOMPARE(fast.foldText(from, to), literal.foldText(from, to));
                    break;
                case 5:
                    QCOMPARE(fast.foldFirstText(from, to), literal.foldFirstText(from, to));
                    break;
                case 2:
                    fast.prepend(QLatin1Char(' '));
                    literal.prepend(QLatin1Char(' '));
                    break;
                default:
                    QCOMPARE(fast.positions(from), literal.positions(from));
                }
                QCOMPARE(fast.text(), literal.text());
                // Holds whenever the version moves; it fails only when the text changed and the
                // version did not. A version that moves with the text unchanged still passes.
                QCOMPARE(fast.version() != before, fast.text() != start || fast.version() != before);
                for (const QString &c : counted)
                    QCOMPARE(fast.contains(c), literal.contains(c));
                // The next step's check compares against the text this step left.
                start = fast.text();
            }
        }
    }

    // The page on its own, under any order of writes and folds, known or not.
    void pageOperations()
    {
        // The folds the indexed page is built to know; all adds three it does not, so foldAll is
        // also tested on folds outside its index.
        const QList<IndexedPreviewPage::Fold> known = {
            {"[url]", "[url]"}, {"']", "]"}, {"[center]", "<$>"}, {"[img]", ""}, {"http://", "http://"}};
        const QList<IndexedPreviewPage::Fold> all =
            known + QList<IndexedPreviewPage::Fold>{{"[b]", "<b>"}, {"x", "\r\n"}, {"[/code]", "\r\n</pre>\r\n</ul>"}};
        const QStringList parts = {"[URL]", "[url]", "'']", "']", "[Center]", "[img]", "HTTP://", "a",
                                   " ",     "\r\n",  "\r",  "\n", "x",        "[B]",   "[/code]", ""};
        QRandomGenerator rng(7u);
        for (int round = 0; round < 200; ++round) {
            QStringList start;
            // Start lines have their breaks removed, so each entry is one line; breaks come back
            // only through set, append and folds.
            for (int k = 0, n = 1 + int(rng.bounded(8)); k < n; ++k)
                start << QString(parts.at(rng.bounded(int(parts.size()))))
                             .remove(QLatin1Char('\r'))
                             .remove(QLatin1Char('\n'));
            LiteralPreviewPage literal(start);
            IndexedPreviewPage fast(start, known);
            for (int step = 0; step < 40; ++step) {
                const int op = int(rng.bounded(4));
                if (op == 0) {
                    QString s;
                    for (int k = 0, n = int(rng.bounded(5)); k < n; ++k)
                        s += parts.at(rng.bounded(int(parts.size())));
                    // The start list always has at least one line, so count() is never zero here.
                    const int i = int(rng.bounded(literal.count()));
                    literal.set(i, s);
                    fast.set(i, s);
                } else if (op == 1) {
                    const QString s = parts.at(rng.bounded(int(parts.size())));
                    literal.append(s);
                    fast.append(s);
                } else {
                    // Half the steps fold the whole page with a fold drawn from all.
                    const auto &f = all.at(rng.bounded(int(all.size())));
                    literal.foldAll(f.first, f.second);
                    fast.foldAll(f.first, f.second);
                }
                QCOMPARE(fast.count(), literal.count());
                QCOMPARE(fast.lines(), literal.lines());
                QCOMPARE(fast.textContains(QStringLiteral("[/code]")), literal.textContains(QStringLiteral("[/code]")));
            }
        }
    }
};

PM_TEST_MAIN(TestPreviewReference)
#include "tst_previewreference.moc"
