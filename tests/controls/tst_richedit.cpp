/*
 * Checks the TRichEdit family in visible widgets by clicking, typing and painting, and by reading
 * the document and its layout. Widgets that take clicks or keys go through prepare first, which
 * sizes them to 500 by 200, loads plain text, shows them and waits until they are exposed. Clicks
 * are aimed with pointOf, which turns a document position into a viewport point through
 * cursorRect, so they land on the intended character whatever the font. Layout choice is checked
 * by whether the document's layout is a LineLayout. Drawing is checked by searching viewport
 * images from shot for the blue used by links or for an assigned colour.
 */
#include "testenv.h"

#include "controls/linelayout.h"
#include "controls/richedit.h"
#include "pixels.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>

// The board's rich-edit classes: link detection, link clicks by button and
// class, the editing shortcuts left to the program, plain-text mode.
class TestRichEdit : public QObject
{
    Q_OBJECT

    // The centre of the character at a document position, in viewport coordinates.
    static QPoint pointOf(TRichEdit &edit, int position)
    {
        // Takes the caret rectangles before and after the character and averages their x. Edges at
        // 40 and 48, for example, give 44. The character must have another one after it on the
        // same line, since the right edge is taken one position on.
        QTextCursor c(edit.document());
        c.setPosition(position);
        const QRect left = edit.cursorRect(c);
        c.setPosition(position + 1);
        const QRect right = edit.cursorRect(c);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }

    static bool linesLaidOut(const TRichEdit &edit)
    {
        // qobject_cast yields null for any other layout class, so this is true only under the
        // line-by-line layout.
        return qobject_cast<LineLayout *>(edit.document()->documentLayout()) != nullptr;
    }

    // Forum lines long enough to wrap in a narrow window.
    static QString longLines(int count)
    {
        // Each line carries its index in its text and in its URL, so every line and every link is
        // distinct. Joined with newlines, count lines become count blocks. Loaded with
        // setPlainText, the BBCode tags stay as literal text.
        QStringList lines;
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("%1 [b]Bonjour[/b] à tous, voici la suite avec http://exemple.org/%1 et encore "
                                    "quelques mots pour finir la ligne")
                         .arg(i);
        return lines.join(QLatin1Char('\n'));
    }

    template <class Edit> [[nodiscard]] static bool prepare(Edit &edit, const QString &text)
    {
        // Being [[nodiscard]], the result must be checked. Every caller wraps it in QVERIFY, so a
        // widget that never becomes exposed fails the test.
        edit.resize(500, 200);
        edit.setPlainText(text);
        edit.show();
        PM_VERIFY(Await::exposed(&edit));
        return true;
    }

private slots:
    // clang-format off
    void findLinks_data()
    {
        // The rows cover a link's end: trailing full stop, comma, question mark or unmatched
        // closing bracket are left out, while brackets balanced inside a URL are kept. They also
        // cover a scheme with nothing after it rejected, an upper-case scheme accepted, and BBCode
        // tags around a link excluded.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("none") << "pas de lien ici" << QStringList();
        QTest::newRow("http") << "voir http://exemple.org/page ici" << QStringList{"http://exemple.org/page"};
        QTest::newRow("https and www") << "https://a.fr/x et www.site.fr"
                                       << QStringList{"https://a.fr/x", "www.site.fr"};
        QTest::newRow("sentence end") << "Allez sur www.site.fr." << QStringList{"www.site.fr"};
        QTest::newRow("comma and question") << "http://a.fr/b, ou ftp://c.fr/d?" << QStringList{"http://a.fr/b", "ftp://c.fr/d"};
        QTest::newRow("closing bracket outside")
            << "(voir http://a.fr/b)" << QStringList{"http://a.fr/b"};
        QTest::newRow("brackets inside") << "http://a.fr/wiki/X_(y)" << QStringList{"http://a.fr/wiki/X_(y)"};
        QTest::newRow("mailto") << "écrire à mailto:moi@site.fr" << QStringList{"mailto:moi@site.fr"};
        QTest::newRow("file scheme detected") << "file:///etc/passwd" << QStringList{"file:///etc/passwd"};
        QTest::newRow("scheme alone") << "http: rien" << QStringList();
        QTest::newRow("upper case") << "HTTP://A.FR" << QStringList{"HTTP://A.FR"};
        QTest::newRow("bbcode around") << "[url]http://a.fr[/url]" << QStringList{"http://a.fr"};
    }
    // clang-format on
    void findLinks()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, links);
        QStringList found;
        // findLinks returns start and length pairs into the line, in order. mid turns each pair
        // into its text, so the rows can list the expected links as strings.
        for (const auto &[start, length] : TRichEdit::findLinks(line))
            found << line.mid(start, length);
        QCOMPARE(found, links);
    }

    void linkClickNeedsLeftRelease_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("fired");
        QTest::newRow("left") << Qt::LeftButton << true;
        QTest::newRow("right") << Qt::RightButton << false;
        QTest::newRow("middle") << Qt::MiddleButton << false;
    }
    void linkClickNeedsLeftRelease()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, fired);
        TRichXP edit;
        QVERIFY(prepare(edit, QStringLiteral("Voir http://exemple.org/page pour finir")));
        QSignalSpy spy(&edit, &TRichXP::OnLinkClicked);
        // The URL starts at position 5, after "Voir ", so position 10 is inside it.
        const QPoint p = pointOf(edit, 10);
        QTest::mousePress(edit.viewport(), button, {}, p);
        QCOMPARE(spy.count(), 0); // nothing on the press
        QTest::mouseRelease(edit.viewport(), button, {}, p);
        // Only a left-button release fires, and it carries the full URL.
        QCOMPARE(spy.count(), fired ? 1 : 0);
        if (fired)
            QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("http://exemple.org/page"));
    }

    // Links are drawn as links (blue) wherever the user looks, on a long text
    // laid out line by line as on a formatted one, typed ones too, and a click
    // on one far down still reports it.
    void linksShownWhereverScrolled_data()
    {
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain text") << true;
        QTest::newRow("formatted text") << false;
    }
    void linksShownWhereverScrolled()
    {
        QFETCH(bool, plain);
        TRichXP board;
        board.setFont(crispFont(12));
        board.setPlainTextMode(plain);
        QStringList lines;
        for (int i = 0; i < 3000; ++i)
            lines << QStringLiteral("ligne %1 sans adresse").arg(i);
        lines[2990] = QStringLiteral("voir http://exemple.org/bas ici");
        QVERIFY(prepare(board, lines.join(QLatin1Char('\n'))));
        // Plain-text mode must pick the line-by-line layout and formatted mode must not, so both
        // layouts are tried.
        QCOMPARE(linesLaidOut(board), plain);
        const QRgb blue = qRgb(0, 0, 255);
        // With the link off screen, no blue is drawn.
        QVERIFY(boxOf(shot(*board.viewport()), blue).isEmpty());

        // After "voir ", position 5 of block 2990 is the first character of the URL.
        const int link = int(board.document()->findBlockByNumber(2990).position()) + 5;
        QTextCursor c(board.document());
        c.setPosition(link);
        board.setTextCursor(c);
        board.ensureCursorVisible();
        PM_TRY_VERIFY(!boxOf(shot(*board.viewport()), blue).isEmpty());
        const QRect box = boxOf(shot(*board.viewport()), blue);
        const QPoint start = pointOf(board, link);
        const QPoint end = pointOf(board, link + 22);
        // The blue must stay within 8 pixels of the link's ends and must cover the link's row.
        QVERIFY2(box.left() >= start.x() - 8 && box.right() <= end.x() + 8 && box.top() <= start.y() &&
                     box.bottom() >= start.y(),
                 qPrintable(QStringLiteral("blue at %1,%2 %3x%4, link from %5,%6 to %7")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())
                                .arg(start.x())
                                .arg(start.y())
                                .arg(end.x())));

        QSignalSpy clicked(&board, &TRichXP::OnLinkClicked);
        // Position link + 3 is inside the URL, far down the document, so the hit test must work
        // after scrolling.
        QTest::mouseClick(board.viewport(), Qt::LeftButton, {}, pointOf(board, link + 3));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("http://exemple.org/bas"));

        // A link typed on the last line turns blue as it is typed.
        board.moveCursor(QTextCursor::End);
        board.ensureCursorVisible();
        QCoreApplication::processEvents();
        const QRect before = boxOf(shot(*board.viewport()), blue);
        QTest::keyClicks(&board, QStringLiteral(" www.exemple.net "));
        // The blue box's bottom moves down only if the link typed on the last line is drawn blue.
        PM_TRY_VERIFY(boxOf(shot(*board.viewport()), blue).bottom() > before.bottom());
    }

    void clickBesideLinkFiresNothing()
    {
        TRichEditEx edit;
        QVERIFY(prepare(edit, QStringLiteral("Voir http://exemple.org/page pour finir")));
        QSignalSpy spy(&edit, &TRichEditEx::OnLinkClicked);
        // Position 1 is in "Voir" and 32 is in "pour", while the link spans positions 5 to 27.
        // None of the four clicks is on it.
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, 1));
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, pointOf(edit, 32));
        // Far right of the line, past its end.
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(480, pointOf(edit, 1).y()));
        // Below the last line.
        QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(pointOf(edit, 10).x(), 180));
        QCOMPARE(spy.count(), 0);
    }

    void urlClickSelectsLinkOnPress()
    {
        TRichEditURL edit;
        QVERIFY(prepare(edit, QStringLiteral("un\nwww.images.fr/photo.png et la suite")));
        QSignalSpy spy(&edit, &TRichEditURL::OnURLClick);
        // "un\n" takes positions 0 to 2, so the URL starts at 3 and position 8 is inside it.
        const QPoint p = pointOf(edit, 8);
        QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, p);
        // This class signals on the press itself, and the press selects the whole link, which the
        // release leaves selected.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("www.images.fr/photo.png"));
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("www.images.fr/photo.png"));
        QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("www.images.fr/photo.png"));
        // A right press neither signals nor changes the count.
        QTest::mousePress(edit.viewport(), Qt::RightButton, {}, p);
        QCOMPARE(spy.count(), 1);
    }

    void disabledBoardReportsNoMouseMoves()
    {
        TRichXP edit;
        QVERIFY(prepare(edit, QStringLiteral("texte")));
        QSignalSpy enter(&edit, &TRichXP::OnMouseEnter);
        QSignalSpy leave(&edit, &TRichXP::OnMouseLeave);
        // The events are sent straight to the widget, so enter and leave reach it without a real
        // pointer.
        QEnterEvent in(QPointF(5, 5), QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)));
        QEvent out(QEvent::Leave);
        QCoreApplication::sendEvent(&edit, &in);
        QCoreApplication::sendEvent(&edit, &out);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(leave.count(), 1);
        // Once the widget is disabled, the same events give no signals.
        edit.setEnabled(false);
        QCoreApplication::sendEvent(&edit, &in);
        QCoreApplication::sendEvent(&edit, &out);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(leave.count(), 1);
    }

    void editingShortcutsAreLeftToTheProgram_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("undo") << QKeySequence(QKeySequence::Undo);
        QTest::newRow("paste") << QKeySequence(QKeySequence::Paste);
        QTest::newRow("cut") << QKeySequence(QKeySequence::Cut);
        QTest::newRow("select all") << QKeySequence(QKeySequence::SelectAll);
    }
    void editingShortcutsAreLeftToTheProgram()
    {
        QFETCH(QKeySequence, keys);
        // With text on the clipboard, a paste handled by the widget would change the document
        // where it can be seen.
        QGuiApplication::clipboard()->setText(QStringLiteral("collé"));
        TRichXP edit;
        QVERIFY(edit.editKeysToProgram());
        QVERIFY(prepare(edit, QString()));
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("abc"));
        // Everything is selected, so a handled cut would empty the text, a handled undo would take
        // back the typing, and a handled select-all would change nothing. The three checks below
        // together cover every row.
        edit.selectAll();
        QTest::keySequence(&edit, keys);
        // The board did nothing by itself: no paste, no cut, no undo, selection unchanged.
        QCOMPARE(edit.toPlainText(), QStringLiteral("abc"));
        QCOMPARE(edit.selLength(), 3);
        // The undo stack is turned off in the document itself, not only the shortcut.
        QVERIFY(!edit.document()->isUndoRedoEnabled());
    }

    void otherRichEditsEditAsUsual()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("collé"));
        TRichEditEx edit;
        // TRichEditEx keeps the usual shortcuts, so the same paste does insert the clipboard text.
        QVERIFY(!edit.editKeysToProgram());
        QVERIFY(prepare(edit, QString()));
        edit.setFocus();
        QTest::keySequence(&edit, QKeySequence(QKeySequence::Paste));
        QCOMPARE(edit.toPlainText(), QStringLiteral("collé"));
        QVERIFY(edit.document()->isUndoRedoEnabled());
    }

    void tabInsertsTab()
    {
        TRichXP edit;
        QVERIFY(prepare(edit, QString()));
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("a"));
        QTest::keyClick(&edit, Qt::Key_Tab);
        QTest::keyClicks(&edit, QStringLiteral("b"));
        QCOMPARE(edit.toPlainText(), QStringLiteral("a\tb"));
        // Tab goes into the text as a character, and focus stays on the widget.
        QVERIFY(edit.hasFocus());
    }

    void plainTextModeDropsFormattingOfPastes()
    {
        TRichEdit edit;
        // TRichEdit starts in plain-text mode, where pasted rich text is not accepted. Leaving the
        // mode accepts it again.
        QVERIFY(edit.plainTextMode());
        QVERIFY(!edit.acceptRichText());
        edit.setPlainTextMode(false);
        QVERIFY(edit.acceptRichText());
    }

    void caretAndLines()
    {
        TRichEdit edit;
        // An empty edit has no lines. A final newline does not add a line, but "un\ndeux\n\n"
        // counts 3 and "\n" counts 1.
        QCOMPARE(edit.lineCount(), 0);
        edit.setPlainText(QStringLiteral("un\ndeux\ntrois"));
        QCOMPARE(edit.lineCount(), 3);
        edit.setPlainText(QStringLiteral("un\ndeux\n"));
        QCOMPARE(edit.lineCount(), 2);
        edit.setPlainText(QStringLiteral("un\ndeux\n\n"));
        QCOMPARE(edit.lineCount(), 3);
        edit.setPlainText(QStringLiteral("\n"));
        QCOMPARE(edit.lineCount(), 1);
        edit.setPlainText(QStringLiteral("un\ndeux\ntrois"));
        QTextCursor c = edit.textCursor();
        c.setPosition(9);
        edit.setTextCursor(c);
        QCOMPARE(edit.caretPos(), QPoint(1, 2));
    }

    // Text documents are laid out line by line in the board and the link
    // list, formatted ones as rich text; links are found under either.
    void plainTextLaidOutLineByLine()
    {
        TRichXP board;
        QVERIFY(prepare(board, QStringLiteral("un\nvoir http://exemple.org/page\ntrois")));
        QVERIFY(linesLaidOut(board));
        // "un\n" and "voir " take positions 0 to 7, so position 12 is inside the URL. Position 1,
        // in "un", gives an empty string.
        QCOMPARE(board.linkAt(pointOf(board, 12)), QStringLiteral("http://exemple.org/page"));
        // Switching the mode swaps the layout both ways on the same document, and links are still
        // found after each swap.
        board.setPlainTextMode(false);
        QVERIFY(!linesLaidOut(board));
        QCOMPARE(board.linkAt(pointOf(board, 12)), QStringLiteral("http://exemple.org/page"));
        board.setPlainTextMode(true);
        QVERIFY(linesLaidOut(board));
        QCOMPARE(board.linkAt(pointOf(board, 12)), QStringLiteral("http://exemple.org/page"));
        QCOMPARE(board.linkAt(pointOf(board, 1)), QString());

        TRichEditURL list;
        QVERIFY(linesLaidOut(list));
        // Other rich edits (centred captions) keep the rich-text layout.
        TRichEditEx caption;
        QVERIFY(!linesLaidOut(caption));
    }

    void clickPutsCaretUnderPointer_data()
    {
        QTest::addColumn<bool>("wrap");
        QTest::newRow("wrapped") << true;
        QTest::newRow("not wrapped") << false;
    }
    void clickPutsCaretUnderPointer()
    {
        QFETCH(bool, wrap);
        TRichXP board;
        board.setWordWrap(wrap);
        QVERIFY(prepare(board, longLines(6)));
        // characterCount includes the final paragraph separator, so one less is the last caret
        // position.
        const int last = board.document()->characterCount() - 1;
        // Line starts, the middle of wrapped lines, a line's end, the text's end.
        const int lineLength = int(board.document()->firstBlock().length());
        for (const int position : {0, 7, 60, 95, lineLength - 1, lineLength, 2 * lineLength + 33, last}) {
            QTextCursor c(board.document());
            c.setPosition(position);
            board.setTextCursor(c);
            board.ensureCursorVisible();
            const QRect caret = board.cursorRect(c);
            QVERIFY2(board.viewport()->rect().contains(caret.center()), qPrintable(QString::number(position)));
            // The click lands one pixel right of the caret's centre, so the hit test must resolve
            // to this position and not the one before.
            QTest::mouseClick(board.viewport(), Qt::LeftButton, {}, caret.center() + QPoint(1, 0));
            QCOMPARE(board.textCursor().position(), position);
        }
        // Lines of one font are evenly spaced.
        QTextCursor second(board.document()->findBlockByNumber(1));
        QTextCursor third(board.document()->findBlockByNumber(2));
        QTextCursor first(board.document());
        // The first three blocks have the same font, so each gap between line tops must be equal.
        QCOMPARE(board.cursorRect(third).top() - board.cursorRect(second).top(),
                 board.cursorRect(second).top() - board.cursorRect(first).top());
    }

    // A key moves what follows only when the lines change.
    void typingMovesLinesBelowOnlyOnANewLine()
    {
        TRichXP board;
        board.setWordWrap(false);
        QVERIFY(prepare(board, longLines(40)));
        board.setFocus();
        const QTextBlock tenth = board.document()->findBlockByNumber(10);
        const auto tenthTop = [&] { return board.cursorRect(QTextCursor(tenth)).top(); };
        const int before = tenthTop();
        // Without wrapping, each block is one line, so the gap between blocks 9 and 10 is one
        // line's height.
        const int lineHeight = tenthTop() - board.cursorRect(QTextCursor(tenth.previous())).top();
        QVERIFY(lineHeight > 0);
        board.moveCursor(QTextCursor::Start);
        QTest::keyClicks(&board, QStringLiteral("abc "));
        // Typing within a line leaves block 10 where it was.
        QCOMPARE(tenthTop(), before);
        QTest::keyClick(&board, Qt::Key_Return);
        // Return adds a line above, so block 10 moves down by exactly one line height; Backspace
        // then joins the lines and moves it back.
        QCOMPARE(tenthTop(), before + lineHeight);
        QTest::keyClick(&board, Qt::Key_Backspace);
        QCOMPARE(tenthTop(), before);
        // The whole text is within reach of the scroll bar.
        board.moveCursor(QTextCursor::End);
        QVERIFY(board.viewport()->rect().contains(board.cursorRect().center()));
        QVERIFY(board.verticalScrollBar()->value() > 0);
        // At the end of the text, the scroll bar must be within one line of its maximum.
        QVERIFY(board.verticalScrollBar()->maximum() - board.verticalScrollBar()->value() < lineHeight);
    }

    // A large formatted document is laid out in the background after it is
    // given; a key typed before that is done, at the top or further down, must
    // not leave the paragraphs not laid out yet without their room: the end
    // of the document would never show.
    void keyDuringTheBackgroundLayoutLeavesEveryParagraphShown_data()
    {
        QTest::addColumn<int>("paragraph");
        QTest::newRow("at the top") << 0;
        QTest::newRow("further down") << 40;
    }
    void keyDuringTheBackgroundLayoutLeavesEveryParagraphShown()
    {
        QFETCH(int, paragraph);
        TRichEdit edit;
        edit.setPlainTextMode(false);
        edit.resize(500, 300);
        edit.show();
        QVERIFY(Await::exposed(&edit));
        QString html;
        // 6000 paragraphs, every fifth one centred, make the document large enough for a
        // background layout.
        for (int i = 0; i < 6000; ++i)
            html += QStringLiteral("<p%1>Paragraphe <b>%2</b> du forum en <i>italique</i>, avec du texte</p>")
                        .arg(i % 5 == 0 ? QStringLiteral(" align=center") : QString())
                        .arg(i);
        edit.setHtml(html);
        QTextDocument *doc = edit.document();
        // Only the first pages are laid out yet.
        QVERIFY(doc->lastBlock().layout()->lineCount() == 0);
        edit.setFocus();
        QTextCursor caret(doc->findBlockByNumber(paragraph));
        edit.setTextCursor(caret);
        QTest::keyClick(&edit, Qt::Key_A);
        // Counts the blocks still without lines. It must fall to 0 after the key.
        const auto unlaid = [doc] {
            int count = 0;
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                count += b.layout()->lineCount() == 0;
            return count;
        };
        PM_TRY_COMPARE(unlaid(), 0);
        // Each paragraph below the last: the end of the document is where it shows.
        const QAbstractTextDocumentLayout *layout = doc->documentLayout();
        QVERIFY(layout->blockBoundingRect(doc->lastBlock()).top() >
                layout->blockBoundingRect(doc->lastBlock().previous()).top());
        // The last paragraph's bottom must lie beyond 60000 pixels, ten per paragraph, so the
        // later paragraphs were given room.
        QVERIFY(layout->blockBoundingRect(doc->lastBlock()).bottom() > 6000 * 10);
        // The typed "a" goes in at the start of the chosen paragraph.
        QCOMPARE(doc->findBlockByNumber(paragraph).text().left(11), QStringLiteral("aParagraphe"));
    }

    // The block being typed in keeps its glyphs between keys; what is drawn
    // is still the text as it stands, as a board given it at once draws it,
    // and only that block keeps them.
    void typedTextDrawnAsItStands()
    {
        TRichXP typed;
        typed.setFont(crispFont(12));
        QVERIFY(prepare(typed, longLines(6)));
        typed.setFocus();
        // Places the caret at a column of a block and types there.
        const auto typeAt = [&typed](int block, int column, const QString &keys) {
            QTextCursor c(typed.document()->findBlockByNumber(block));
            c.setPosition(c.position() + column);
            typed.setTextCursor(c);
            QTest::keyClicks(&typed, keys);
        };
        typeAt(0, 3, QStringLiteral("abc"));
        // The block being typed in keeps its layout cache.
        QVERIFY(typed.document()->findBlockByNumber(0).layout()->cacheEnabled());
        typeAt(2, 10, QStringLiteral("mot"));
        QTest::keyClick(&typed, Qt::Key_Backspace);
        // After typing moves to block 2, block 0 no longer keeps its cache.
        QVERIFY(!typed.document()->findBlockByNumber(0).layout()->cacheEnabled());
        QVERIFY(typed.document()->findBlockByNumber(2).layout()->cacheEnabled());
        typeAt(0, 0, QStringLiteral("x"));
        QTest::keyClick(&typed, Qt::Key_Return);
        QTest::keyClicks(&typed, QStringLiteral("http://exemple.org/neuf "));
        typeAt(1, 5, QStringLiteral("z"));
        QTest::keyClick(&typed, Qt::Key_Delete);
        // Return split the first line in two, so block 3 is the former block 2. It has lost its
        // cache once typing moved elsewhere.
        QVERIFY(!typed.document()->findBlockByNumber(3).layout()->cacheEnabled());

        TRichXP fresh;
        fresh.setFont(crispFont(12));
        // A second board is given the typed board's final text all at once, as the reference for
        // drawing.
        QVERIFY(prepare(fresh, typed.toPlainText()));
        // No caret in either.
        typed.clearFocus();
        typed.moveCursor(QTextCursor::Start);
        fresh.moveCursor(QTextCursor::Start);
        // The fresh board learns its height as it draws its lines.
        shot(*fresh.viewport());
        // The fresh board's scroll range grows as it lays out its lines, so the check waits until
        // both maxima agree before the images are compared.
        PM_TRY_COMPARE(fresh.verticalScrollBar()->maximum(), typed.verticalScrollBar()->maximum());
        QCOMPARE(shot(*typed.viewport()), shot(*fresh.viewport()));
    }

    // Formats given to the text (an assistant's colour, the links' blue) are drawn.
    void characterColoursDrawn()
    {
        TRichXP board;
        board.setFont(crispFont(14));
        QVERIFY(prepare(board, QStringLiteral("un mot en rouge ici")));
        const QRgb red = qRgb(255, 0, 0);
        QVERIFY(boxOf(shot(*board.viewport()), red).isEmpty());
        QTextCursor c(board.document());
        // Positions 3 to 6 select "mot".
        c.setPosition(3);
        c.setPosition(6, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setForeground(QColor(red));
        c.mergeCharFormat(format);
        const QRect box = boxOf(shot(*board.viewport()), red);
        QVERIFY(!box.isEmpty());
        // Over the word, and over nothing else.
        c.setPosition(3);
        // The caret positions before and after the word bound where red may appear, with one pixel
        // of slack on each side.
        const int wordStart = board.cursorRect(c).left();
        c.setPosition(6);
        const int wordEnd = board.cursorRect(c).left();
        QVERIFY2(
            box.left() >= wordStart - 1 && box.right() <= wordEnd + 1,
            qPrintable(
                QStringLiteral("%1..%2 outside %3..%4").arg(box.left()).arg(box.right()).arg(wordStart).arg(wordEnd)));
        // Colouring changes the format only, not the text.
        QCOMPARE(board.toPlainText(), QStringLiteral("un mot en rouge ici"));
    }

    void scrollBarsAndWrap()
    {
        TRichEdit edit;
        edit.setWordWrap(false);
        edit.setScrollBars(TRichEdit::ScrollBars::Both);
        // Without word wrap the line wrap mode is NoWrap, and with Both the horizontal bar appears
        // as needed.
        QCOMPARE(edit.lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        edit.setWordWrap(true);
        edit.setScrollBars(TRichEdit::ScrollBars::Vertical);
        QVERIFY(edit.wordWrap());
        // With Vertical, the horizontal bar is always off while the vertical bar appears as
        // needed.
        QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }
};

// The class is declared in this .cpp file with Q_OBJECT, so its moc output has to be included
// here.
PM_TEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
