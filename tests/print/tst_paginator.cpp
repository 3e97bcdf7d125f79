#include "testenv.h"
#include "textcatcher.h"

#include "print/printpreview.h"
#include "print/richtextpaginator.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QUrl>

#include <memory>

namespace {

// A4 inside 10 mm margins, in hundredths of a millimetre.
const QRect Body(1000, 1000, 19000, 27700);

// Where the pages of 9000 words of one paragraph, in DejaVu Sans 10, start.
const QStringList FirstWordsOfALongParagraph = {
    QStringLiteral("p0001"), QStringLiteral("p1006"), QStringLiteral("p2011"),
    QStringLiteral("p3016"), QStringLiteral("p4021"), QStringLiteral("p5026"),
    QStringLiteral("p6031"), QStringLiteral("p7036"), QStringLiteral("p8041")};

struct Board
{
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    QStringList words; // every word of the text, in order
    QTextCursor cursor{document.get()};

    void line(const QString &text)
    {
        if (!document->isEmpty() || !words.isEmpty())
            cursor.insertBlock();
        cursor.insertText(text);
        words += text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    void paragraph(const QString &prefix, int count)
    {
        QStringList p;
        for (int i = 1; i <= count; ++i)
            p << prefix + QString::number(i).rightJustified(4, QLatin1Char('0'));
        line(p.join(QLatin1Char(' ')));
    }
    // An image of height millimetres, in a paragraph of its own.
    void image(int widthPx, int heightPx)
    {
        QImage picture(widthPx, heightPx, QImage::Format_RGB32);
        picture.fill(Qt::red);
        document->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tall.png")), picture);
        cursor.insertBlock();
        QTextImageFormat format;
        format.setName(QStringLiteral("tall.png"));
        format.setWidth(widthPx);
        format.setHeight(heightPx);
        cursor.insertImage(format);
    }
};

struct Recording
{
    int pages = 0;
    int offset = 0;
    QList<QStringList> words; // per page
    QList<QList<QRectF>> images;
};

void readPages(const TPrintPreview &preview, Recording &r)
{
    for (int i = 0; i < preview.TotalPages(); ++i) {
        TextCatcher catcher;
        QPainter p(&catcher);
        p.drawPicture(0, 0, *preview.pages()->Metafiles(i));
        p.end();
        r.words << catcher.words();
        r.images << catcher.images;
    }
}

Recording record(TPrintPreview &preview, const QTextDocument *document, int maxPages = 0, int offset = 0)
{
    Recording r;
    r.offset = offset;
    if (!preview.BeginDoc())
        return r;
    r.pages = preview.PaintRichText(Body, document, Qt::black, maxPages, &r.offset);
    preview.EndDoc();
    readPages(preview, r);
    return r;
}

QStringList joined(const QList<QStringList> &pages)
{
    QStringList all;
    for (const QStringList &p : pages)
        all += p;
    return all;
}

} // namespace

// The rich-text paginator on recorded pages: every line drawn once, in order,
// whatever the lines are made of.
class TestPaginator : public QObject
{
    Q_OBJECT

private slots:
    void everyLineOnceAndInOrder()
    {
        Board board;
        for (int i = 1; i <= 40; ++i)
            board.line(QStringLiteral("L%1 court").arg(i, 3, 10, QLatin1Char('0')));
        board.paragraph(QStringLiteral("w"), 120);  // wraps over a few lines
        board.paragraph(QStringLiteral("p"), 5000); // three pages long
        for (int i = 1; i <= 10; ++i)
            board.line(QStringLiteral("M%1 fin").arg(i, 3, 10, QLatin1Char('0')));
        TPrintPreview preview;
        const Recording r = record(preview, board.document.get());
        QCOMPARE(r.offset, -1);
        QCOMPARE(r.pages, preview.TotalPages());
        QVERIFY2(r.pages >= 4, qPrintable(QString::number(r.pages)));
        QCOMPARE(joined(r.words), board.words);
        // The long paragraph runs over at least three pages of its own.
        int pagesWithP = 0;
        for (const QStringList &w : r.words)
            pagesWithP += w.filter(QRegularExpression(QStringLiteral("^p\\d{4}$"))).isEmpty() ? 0 : 1;
        QVERIFY(pagesWithP >= 3);
        // No page is empty but the bands are full: each but the last holds text.
        for (int i = 0; i + 1 < r.words.size(); ++i)
            QVERIFY(!r.words.at(i).isEmpty());
    }

    // The copy is laid out as far as the pages asked for, whatever events
    // run between two pages: its layout's own pass over the rest of a long
    // text would cost more, at each page, than the pages themselves.
    void eventsBetweenPagesLayNothingMoreOut()
    {
        Board board;
        for (int i = 1; i <= 4000; ++i)
            board.line(QStringLiteral("L%1 une ligne de mots du message").arg(i, 4, 10, QLatin1Char('0')));
        RichTextPaginator paginator(board.document.get());
        const QRect page(567, 567, 10772, 15704); // A4 inside 1 cm, in twips
        const int next = paginator.formatRange(nullptr, page, 0);
        QVERIFY(next > 0);
        const QTextDocument *copy = paginator.document();
        const auto laidOutBlocks = [copy] {
            int count = 0;
            for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
                count += b.layout()->lineCount() > 0 ? 1 : 0;
            return count;
        };
        const int onePage = laidOutBlocks();
        QVERIFY2(onePage < 200, qPrintable(QString::number(onePage)));
        // Nothing to wait for but what must not come: a pass runs within a
        // few of its 10 ms steps.
        QVERIFY2(
            !QTest::qWaitFor([&] { return laidOutBlocks() > 2 * onePage; }, 500),
            qPrintable(
                QStringLiteral("%1 blocks laid out after events, %2 for the page").arg(laidOutBlocks()).arg(onePage)));
        QCOMPARE(paginator.formatRange(nullptr, page, next) > next, true);
    }

    // The preview window asks for one page at a time: that gives the pages
    // of a single call, and a text changed between two calls is paginated as
    // it now stands.
    void pageAfterPageFollowsTheText()
    {
        Board board;
        for (int i = 1; i <= 300; ++i)
            board.line(QStringLiteral("L%1 ligne").arg(i, 3, 10, QLatin1Char('0')));
        TPrintPreview whole;
        const Recording all = record(whole, board.document.get());
        QVERIFY(all.pages >= 3);

        for (const bool edited : {false, true}) {
            TPrintPreview preview;
            QVERIFY(preview.BeginDoc());
            int offset = 0;
            int calls = 0;
            while (offset >= 0) {
                QCOMPARE(preview.PaintRichText(Body, board.document.get(), Qt::black, 1, &offset), 1);
                if (++calls == 1 && edited) {
                    QTextCursor c(board.document->findBlockByNumber(299));
                    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
                    c.insertText(QStringLiteral("Changée après la première page"));
                }
                if (offset >= 0)
                    QVERIFY(preview.NewPage());
            }
            preview.EndDoc();
            Recording r;
            readPages(preview, r);
            QCOMPARE(calls, all.pages);
            QStringList expected = joined(all.words);
            if (edited) {
                expected.removeLast(); // "L300 ligne"
                expected.removeLast();
                expected << QStringLiteral("Changée") << QStringLiteral("après") << QStringLiteral("la")
                         << QStringLiteral("première") << QStringLiteral("page");
            }
            QCOMPARE(joined(r.words), expected);
        }
    }

    void aLongParagraphKeepsItsPages_data()
    {
        QTest::addColumn<bool>("inAWindow");
        QTest::newRow("plain document") << false;
        // The window gives its document its own width, which the pages never take.
        QTest::newRow("shown in a narrow window") << true;
    }

    // One paragraph many pages long, laid out page after page as the preview
    // window asks for them: the same pages, cut at the same words, as the
    // paginator has always made of it.
    void aLongParagraphKeepsItsPages()
    {
        QFETCH(bool, inAWindow);
        Board board;
        board.document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        board.paragraph(QStringLiteral("p"), 9000);
        QTextEdit window;
        if (inAWindow) {
            window.setDocument(board.document.get());
            window.resize(120, 300);
            window.show();
            QVERIFY(Await::exposed(&window));
            QVERIFY(board.document->textWidth() < 120);
        }
        TPrintPreview preview;
        QVERIFY(preview.BeginDoc());
        int offset = 0;
        while (offset >= 0) {
            QCOMPARE(preview.PaintRichText(Body, board.document.get(), Qt::black, 1, &offset), 1);
            if (offset >= 0)
                QVERIFY(preview.NewPage());
        }
        preview.EndDoc();
        Recording r;
        readPages(preview, r);
        QCOMPARE(joined(r.words), board.words);
        QStringList firstWords;
        for (const QStringList &page : r.words)
            firstWords << page.value(0);
        QCOMPARE(firstWords, FirstWordsOfALongParagraph);
    }

    void twoPagesAtATime()
    {
        Board board;
        board.paragraph(QStringLiteral("x"), 8000);
        TPrintPreview preview;
        const Recording all = record(preview, board.document.get());
        QVERIFY(all.pages >= 4);
        const Recording first = record(preview, board.document.get(), 2);
        QCOMPARE(first.pages, 2);
        QCOMPARE(preview.TotalPages(), 2);
        // The third page would start with its first word.
        QVERIFY(first.offset > 0);
        QCOMPARE(board.document->toPlainText().mid(first.offset).section(QLatin1Char(' '), 0, 0),
                 all.words.at(2).first());
        const Recording rest = record(preview, board.document.get(), 0, first.offset);
        QCOMPARE(rest.offset, -1);
        QCOMPARE(joined(first.words) + joined(rest.words), board.words);
        QCOMPARE(first.pages + rest.pages, all.pages);
    }

    void anImageTallerThanThePageIsCut()
    {
        Board board;
        board.line(QStringLiteral("avant l'image"));
        board.image(200, 2000); // 2000 px at 96 dpi: 53 cm
        board.line(QStringLiteral("après l'image"));
        TPrintPreview preview;
        const Recording r = record(preview, board.document.get());
        QCOMPARE(r.offset, -1);
        QCOMPARE(joined(r.words), board.words);
        QCOMPARE(r.pages, 3);
        QCOMPARE(r.words.at(0), QStringList({"avant", "l'image"}));
        QVERIFY(r.words.at(1).isEmpty());
        QCOMPARE(r.words.at(2), QStringList({"après", "l'image"}));
        QCOMPARE(r.images.at(1).size(), 1);
        // The page shows the image's top down to the band's foot, nothing below it.
        QImage shown(preview.DeviceExtent(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        QPainter p(&shown);
        p.drawPicture(0, 0, *preview.pages()->Metafiles(1));
        p.end();
        const int foot = preview.ConvertY(Body.bottom() + 1, mmHiMetric, mmPixel);
        const int x = preview.ConvertX(Body.left(), mmHiMetric, mmPixel) + 20;
        QCOMPARE(shown.pixelColor(x, foot - 3), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(x, foot + 3), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(x, preview.ConvertY(Body.top(), mmHiMetric, mmPixel) + 3), QColor(Qt::red));
    }

    void aBandTooLowForAnyLineStillAdvances()
    {
        QTextDocument document;
        document.setPlainText(QStringLiteral("un\ndeux\ntrois"));
        RichTextPaginator paginator(&document);
        QCOMPARE(paginator.textLength(), 13);
        // One twip high: each line is cut to the band and the next band starts after it.
        const QRect low(0, 0, 5000, 1);
        QCOMPARE(paginator.formatRange(nullptr, low, 0), 3);
        QCOMPARE(paginator.formatRange(nullptr, low, 3), 8);
        QCOMPARE(paginator.formatRange(nullptr, low, 8), 13);
        QCOMPARE(paginator.formatRange(nullptr, low, 13), -1);
        // All of it fits in a real page.
        QCOMPARE(paginator.formatRange(nullptr, QRect(0, 0, 5000, 5000), 0), 13);
        TPrintPreview preview;
        QVERIFY(preview.BeginDoc());
        int offset = 0;
        QCOMPARE(preview.PaintRichText(QRect(0, 0, 5000, 1), &document, Qt::black, 0, &offset), 3);
        QCOMPARE(offset, -1);
        preview.EndDoc();
        QCOMPARE(preview.TotalPages(), 3);
    }

    // A text of a few thousand pages runs deeper than the layout can count:
    // it stops placing paragraphs some million twips down, earlier the
    // farther apart they are (at 33 million twips for lines of a small font,
    // at 8 million for paragraphs a page apart). The pages far down are made
    // as the first ones are, and a page asked for again, from the top or the
    // middle, is the page it was.
    void pagesFarDownALongText()
    {
        QTextDocument document;
        QStringList words;
        QTextCursor cursor(&document);
        QTextBlockFormat apart;   // a paragraph a page, 16 million twips for 1000
        apart.setTopMargin(1070); // in pixels of 96 dpi, 16,050 twips
        cursor.setBlockFormat(apart);
        for (int i = 0; i < 1000; ++i) {
            if (i > 0)
                cursor.insertBlock(apart);
            words << QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
            cursor.insertText(words.last());
        }
        // Then one paragraph of 300 lines in a large font, some 50 pages.
        cursor.insertBlock(QTextBlockFormat());
        QTextCharFormat large;
        large.setFontPointSize(100);
        for (int i = 0; i < 300; ++i) {
            words << QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'));
            cursor.insertText((i > 0 ? QString(QChar::LineSeparator) : QString()) + words.last(), large);
        }

        TPrintPreview preview;
        const Recording r = record(preview, &document);
        QCOMPARE(r.offset, -1);
        QCOMPARE(joined(r.words), words);
        for (int i = 0; i < 999; ++i)
            QCOMPARE(r.words.at(i), QStringList{words.at(i)});
        QCOMPARE(r.words.at(999).value(0), words.at(999));
        // The long paragraph's lines, as many on each of its pages as on its first full one.
        const int perPage = r.words.at(1000).size();
        QVERIFY(perPage >= 2);
        for (int i = 1000; i + 1 < r.pages; ++i)
            QVERIFY2(r.words.at(i).size() == perPage,
                     qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(r.words.at(i).join(QLatin1Char(' ')))));
        QVERIFY(r.pages >= 1000 + 299 / perPage - 1);

        RichTextPaginator paginator(&document);
        const QRect page(567, 567, 10772, 15704);
        QList<int> starts = {0};
        while (starts.last() < paginator.textLength())
            starts << paginator.formatRange(nullptr, page, starts.last());
        QCOMPARE(starts.size() - 1, r.pages);
        QVERIFY(starts.size() > 1041);
        for (int i : {0, 1, 500, 999, 1000, 1040, 0})
            QCOMPARE(paginator.formatRange(nullptr, page, starts.at(i)), starts.at(i + 1));
    }

    // One paragraph of a few megabytes, laid out whole, goes as deep as a
    // long text: a large font gets there with fewer words.
    void aParagraphOfThousandsOfLines()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat large;
        large.setFontPointSize(40);
        QStringList words;
        for (int i = 0; i < 50000; ++i)
            words << QStringLiteral("mot%1").arg(i, 5, 10, QLatin1Char('0'));
        cursor.insertText(words.join(QLatin1Char(' ')), large);
        TPrintPreview preview;
        const Recording r = record(preview, &document);
        QCOMPARE(r.offset, -1);
        QVERIFY2(r.pages > 500, qPrintable(QString::number(r.pages)));
        QCOMPARE(joined(r.words), words);
        // The pages given for the text are those of the text itself: it keeps its positions.
        RichTextPaginator paginator(&document);
        QCOMPARE(paginator.textLength(), document.characterCount() - 1);
        const QRect page(567, 567, 10772, 15704);
        int start = 0;
        int pages = 0;
        while (start < paginator.textLength()) {
            const int next = paginator.formatRange(nullptr, page, start);
            QVERIFY(next > start);
            // Each page starts with a word.
            QVERIFY2(document.characterAt(next - 1) == QLatin1Char(' ') || next == paginator.textLength(),
                     qPrintable(QString::number(next)));
            start = next;
            ++pages;
        }
        QCOMPARE(pages, r.pages);
    }

    // A numbered list many pages long: every item once, in order, with its
    // number, also on the last page. Such a text is laid out from a copy of
    // it whole, which keeps the list one list.
    void aListOverManyPages()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextListFormat numbered;
        numbered.setStyle(QTextListFormat::ListDecimal);
        cursor.insertList(numbered);
        QStringList words;
        for (int i = 1; i <= 300; ++i) {
            if (i > 1)
                cursor.insertBlock();
            cursor.insertText(QStringLiteral("item%1").arg(i));
            words << QStringLiteral("%1.item%1").arg(i); // the number drawn beside its item
        }
        cursor.insertBlock(QTextBlockFormat());
        cursor.insertText(QStringLiteral("fin"));
        words << QStringLiteral("fin");
        TPrintPreview preview;
        const Recording r = record(preview, &document);
        QCOMPARE(r.offset, -1);
        QVERIFY2(r.pages >= 3, qPrintable(QString::number(r.pages)));
        QCOMPARE(joined(r.words), words);
    }

    // A table many pages long: every cell drawn, once and in order, and a
    // row the page's foot would cut goes whole to the next page; a row
    // taller than a page is cut, and nothing of it is lost.
    void aTableOverManyPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("linesBeside"); // paragraphs of the first cell of each row
        QTest::addColumn<bool>("rowTallerThanAPage");
        QTest::newRow("rows of one line") << 150 << 1 << false;
        QTest::newRow("three lines beside one") << 60 << 3 << false;
        QTest::newRow("a row taller than a page") << 3 << 120 << true;
        // Deeper than the layout places paragraphs right: the copy is cut at a row.
        QTest::newRow("deeper than a layout goes") << 32000 << 1 << false;
    }
    void aTableOverManyPages()
    {
        QFETCH(int, rows);
        QFETCH(int, linesBeside);
        QFETCH(bool, rowTallerThanAPage);
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("debut"));
        QTextTable *table = cursor.insertTable(rows, 2);
        QStringList words{QStringLiteral("debut")};
        for (int row = 0; row < rows; ++row) {
            const QString name = QStringLiteral("r%1").arg(row, 5, 10, QLatin1Char('0'));
            QTextCursor first = table->cellAt(row, 0).firstCursorPosition();
            for (int line = 1; line <= linesBeside; ++line) {
                if (line > 1)
                    first.insertBlock();
                first.insertText(name + QStringLiteral("a%1").arg(line));
                words << name + QStringLiteral("a%1").arg(line);
            }
            table->cellAt(row, 1).firstCursorPosition().insertText(name + QStringLiteral("b"));
            words << name + QStringLiteral("b");
        }
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("fin"));
        words << QStringLiteral("fin");
        TPrintPreview preview;
        const Recording r = record(preview, &document);
        QCOMPARE(r.offset, -1);
        QVERIFY2(r.pages >= 3, qPrintable(QString::number(r.pages)));
        // The two cells of a line are drawn on one baseline and read as one word.
        const QString drawn = joined(r.words).join(QString());
        if (rowTallerThanAPage) {
            for (const QString &word : std::as_const(words))
                QVERIFY2(drawn.contains(word), qPrintable(word));
            return;
        }
        QCOMPARE(drawn, words.join(QString()));
        QHash<QString, int> pageOfRow;
        static const QRegularExpression rowName(QStringLiteral("r\\d{5}"));
        for (int page = 0; page < r.words.size(); ++page) {
            for (const QString &word : r.words.at(page)) {
                for (auto match = rowName.globalMatch(word); match.hasNext();) {
                    const QString name = match.next().captured();
                    QCOMPARE(pageOfRow.value(name, page), page);
                    pageOfRow.insert(name, page);
                }
            }
        }
        QCOMPARE(pageOfRow.size(), rows);
    }

    void emptyText()
    {
        QTextDocument document;
        TPrintPreview preview;
        QVERIFY(preview.BeginDoc());
        int offset = 0;
        QCOMPARE(preview.PaintRichText(Body, &document, Qt::black, 0, &offset), 0);
        QCOMPARE(offset, -1);
        preview.EndDoc();
        QCOMPARE(preview.TotalPages(), 1);
    }

    void formattingAndColourReachThePage()
    {
        QTextEdit edit;
        edit.setHtml(QStringLiteral("<p>normal <b>gras</b> <span style='color:#0000ff'>bleu</span></p>"));
        QPalette palette = edit.palette();
        palette.setColor(QPalette::Text, QColor(0, 128, 0));
        edit.setPalette(palette);
        TPrintPreview preview;
        QVERIFY(preview.BeginDoc());
        int offset = 0;
        QCOMPARE(preview.PaintRichText(Body, &edit, 0, &offset), 1);
        preview.EndDoc();
        QImage shown(preview.DeviceExtent(), QImage::Format_RGB32);
        shown.fill(Qt::white);
        QPainter p(&shown);
        p.drawPicture(0, 0, *preview.pages()->Metafiles(0));
        p.end();
        bool green = false;
        bool blue = false;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                green |= c.green() > 90 && c.red() < 60 && c.blue() < 60;
                blue |= c.blue() > 200 && c.red() < 60 && c.green() < 60;
            }
        QVERIFY(green); // text without a colour of its own takes the edit's
        QVERIFY(blue);
    }

    void recordingCycle()
    {
        TPrintPreview preview;
        QSignalSpy states(&preview, &TPrintPreview::OnStateChange);
        QSignalSpy begins(&preview, &TPrintPreview::OnBeginDoc);
        QSignalSpy newPages(&preview, &TPrintPreview::OnNewPage);
        QSignalSpy endPages(&preview, &TPrintPreview::OnEndPage);
        QSignalSpy ends(&preview, &TPrintPreview::OnEndDoc);
        // Out of turn, nothing happens.
        QVERIFY(!preview.NewPage());
        QVERIFY(!preview.EndDoc());
        QVERIFY(preview.BeginDoc());
        QCOMPARE(preview.State(), psCreating);
        QVERIFY(!preview.BeginDoc());
        QVERIFY(preview.Canvas());
        preview.Canvas()->drawText(1000, 1000, QStringLiteral("un"));
        QVERIFY(preview.NewPage());
        preview.Canvas()->drawText(1000, 1000, QStringLiteral("deux"));
        // While recording, pages can be neither deleted nor moved.
        QVERIFY(!preview.DeletePage(1));
        QVERIFY(!preview.MovePage(1, 2));
        QVERIFY(preview.EndDoc());
        QCOMPARE(preview.State(), psReady);
        QVERIFY(!preview.Canvas());
        QCOMPARE(preview.TotalPages(), 2);
        QCOMPARE(states.size(), 2);
        QCOMPARE(begins.size(), 1);
        QCOMPARE(newPages.size(), 2);
        QCOMPARE(endPages.size(), 2);
        QCOMPARE(ends.size(), 1);
        // Drawn in hundredths of a millimetre: 10 mm from the corner is 38 px at 96 dpi.
        TextCatcher catcher;
        QPainter p(&catcher);
        p.drawPicture(0, 0, *preview.pages()->Metafiles(1));
        p.end();
        QCOMPARE(catcher.items.size(), 1);
        QCOMPARE(catcher.items.first().text, QStringLiteral("deux"));
        QCOMPARE(qRound(catcher.items.first().at.x()), 38);
    }

    void pagesFollowDeletionsAndMoves()
    {
        TPrintPreview preview;
        QVERIFY(preview.BeginDoc());
        for (int i = 1; i < 4; ++i)
            QVERIFY(preview.NewPage());
        QVERIFY(preview.EndDoc());
        QCOMPARE(preview.TotalPages(), 4);
        preview.setCurrentPage(4);
        QVERIFY(!preview.DeletePage(0));
        QVERIFY(!preview.DeletePage(5));
        // The current page being the last, deleting it shows the one before.
        QVERIFY(preview.DeletePage(4));
        QCOMPARE(preview.CurrentPage(), 3);
        QVERIFY(preview.DeletePage(1));
        QCOMPARE(preview.CurrentPage(), 2);
        QVERIFY(!preview.MovePage(1, 1));
        QVERIFY(preview.MovePage(2, 1));
        QCOMPARE(preview.CurrentPage(), 1);
        QVERIFY(preview.MovePage(2, 1));
        QCOMPARE(preview.CurrentPage(), 1);
    }

    void abortDropsThePages()
    {
        TPrintPreview preview;
        QSignalSpy aborts(&preview, &TPrintPreview::OnAbort);
        preview.setCacheSize(1);
        QVERIFY(preview.BeginDoc());
        for (int i = 0; i < 4; ++i)
            QVERIFY(preview.NewPage());
        const QString spill = preview.pages()->spillFileName();
        QVERIFY(QFile::exists(spill));
        preview.Abort();
        QVERIFY(preview.Aborted());
        QCOMPARE(preview.State(), psReady);
        QCOMPARE(preview.TotalPages(), 0);
        QVERIFY(!preview.Canvas());
        QVERIFY(!QFile::exists(spill));
        QCOMPARE(aborts.size(), 1);
        preview.Abort();
        QCOMPARE(aborts.size(), 1);
        // A new document clears the flag.
        QVERIFY(preview.BeginDoc());
        QVERIFY(!preview.Aborted());
        QVERIFY(preview.EndDoc());
    }

    void aFailedSpillEndsTheRecording()
    {
        TPrintPreview preview;
        preview.setCacheSize(2);
        preview.pages()->setSpillFactory([] {
            auto none = std::make_unique<QBuffer>();
            none->open(QIODevice::ReadOnly); // every write fails
            return none;
        });
        QSignalSpy errors(&preview, &TPrintPreview::OnError);
        QSignalSpy aborts(&preview, &TPrintPreview::OnAbort);
        Board board;
        board.paragraph(QStringLiteral("z"), 4000);
        QVERIFY(preview.BeginDoc());
        int offset = 0;
        QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QBuffer): ReadOnly device");
        const int pages = preview.PaintRichText(Body, board.document.get(), Qt::black, 0, &offset);
        // Two pages stay in memory; making room for the third needed the file:
        // the recording stopped there, nothing kept.
        QCOMPARE(pages, 3);
        QVERIFY(offset > 0);
        QVERIFY(!preview.EndDoc());
        QCOMPARE(preview.State(), psReady);
        QVERIFY(preview.Aborted());
        QCOMPARE(preview.TotalPages(), 0);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(aborts.size(), 1);
        QVERIFY(preview.errorString().startsWith(QStringLiteral("Impossible d'écrire une page")));
    }

    void unitsChangeThePageExtent()
    {
        TPrintPreview preview;
        QCOMPARE(preview.PageExtent(), QSize(21000, 29700));
        QCOMPARE(preview.DeviceExtent(), QSize(794, 1123));
        preview.setUnits(mmLoMetric);
        QCOMPARE(preview.PageExtent(), QSize(2100, 2970));
        preview.setUnits(mmPoints);
        QCOMPARE(preview.PageExtent(), QSize(595, 842));
        QCOMPARE(preview.DeviceExtent(), QSize(793, 1123));
        // Drawing in points: 72 points is one inch, 96 px.
        QVERIFY(preview.BeginDoc());
        preview.Canvas()->drawText(72, 72, QStringLiteral("pouce"));
        QVERIFY(preview.EndDoc());
        TextCatcher catcher;
        QPainter p(&catcher);
        p.drawPicture(0, 0, *preview.pages()->Metafiles(0));
        p.end();
        QCOMPARE(catcher.items.size(), 1);
        QVERIFY(qAbs(catcher.items.first().at.x() - 96) <= 1);
        QVERIFY(qAbs(catcher.items.first().at.y() - 96) <= 1);
    }
};

PM_TEST_MAIN(TestPaginator)
#include "tst_paginator.moc"
