#include "testenv.h"

#include "controls/boardtext.h"
#include "controls/richedit.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

#include <functional>
#include <memory>

// The copy of a document's text kept up to date beside it, and the frozen
// texts that keep one past state of it: both must equal what the document
// itself gives back, whatever edits it went through.
class TestBoardText : public QObject
{
    Q_OBJECT

    // A past state of the document, and what it was.
    struct Frozen
    {
        std::unique_ptr<FrozenText> text;
        QString expected;
    };

    [[nodiscard]] static bool sameAsDocument(BoardText *copy, const QTextDocument &doc, const char *after)
    {
        const QString raw = doc.toRawText();
        if (copy->size() != raw.size() || copy->mid(0, raw.size()) != raw || copy->view() != raw) {
            qWarning("copy differs from the document after %s: %lld vs %lld characters", after, qlonglong(copy->size()),
                     qlonglong(raw.size()));
            return false;
        }
        return true;
    }

    [[nodiscard]] static bool framesHold(const std::vector<Frozen> &frozen, const char *after)
    {
        for (const Frozen &f : frozen)
            if (f.text->text() != f.expected || f.text->size() != f.expected.size()) {
                qWarning("a frozen text changed after %s", after);
                return false;
            }
        return true;
    }

    // One random edit of the kinds the board goes through.
    static const char *randomEdit(QTextDocument &doc, QRandomGenerator &rnd)
    {
        const int length = doc.characterCount() - 1;
        auto position = [&] { return int(rnd.bounded(length + 1)); };
        auto word = [&] {
            static const QStringList words = {
                QStringLiteral("Bonjour"),    QStringLiteral(" à "),
                QStringLiteral("tous\n"),     QStringLiteral("[b]gras[/b]"),
                QStringLiteral("\u00a0!"),    QStringLiteral("é"),
                QStringLiteral("\n\n"),       QStringLiteral("http://exemple.org "),
                QStringLiteral("\U0001F600"), QStringLiteral("a\u2028b"),
                QStringLiteral("x\r\ny"),     QStringLiteral(" "),
            };
            return words.at(int(rnd.bounded(int(words.size()))));
        };
        QTextCursor c(&doc);
        c.setPosition(position());
        switch (rnd.bounded(13)) {
        case 0:
        case 1:
        case 2:
            c.insertText(word());
            return "insertText";
        case 3:
        case 4: {
            c.setPosition(position(), QTextCursor::KeepAnchor);
            c.removeSelectedText();
            return "removeSelectedText";
        }
        case 5:
            c.deletePreviousChar();
            return "deletePreviousChar";
        case 6: {
            c.setPosition(position(), QTextCursor::KeepAnchor);
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            c.mergeCharFormat(bold);
            return "mergeCharFormat";
        }
        case 7: {
            c.beginEditBlock();
            c.insertText(word());
            c.setPosition(position());
            c.setPosition(position(), QTextCursor::KeepAnchor);
            c.insertText(word());
            c.endEditBlock();
            return "edit block";
        }
        case 8:
            c.insertBlock();
            return "insertBlock";
        case 9:
            if (rnd.bounded(4) == 0) {
                QTextTable *table = c.insertTable(2, 2);
                table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("case"));
                return "insertTable";
            }
            c.insertImage(QStringLiteral("image"));
            return "insertImage";
        case 10:
            c.insertHtml(QStringLiteral("<p>un <b>paragraphe</b></p><p>deux</p>"));
            return "insertHtml";
        case 11: {
            c.setPosition(position(), QTextCursor::KeepAnchor);
            const QTextDocumentFragment fragment(c);
            c.setPosition(position());
            c.insertFragment(fragment);
            return "insertFragment";
        }
        default:
            if (doc.isUndoAvailable() && rnd.bounded(2) == 0) {
                doc.undo();
                return "undo";
            }
            if (doc.isRedoAvailable()) {
                doc.redo();
                return "redo";
            }
            c.insertText(word());
            return "insertText";
        }
    }

private slots:
    void followsRandomEdits_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 17u, 1234u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }

    // Any mix of edits, formatting, tables, images and Qt's own undo: the
    // copy and every frozen past state stay true, and the copy never has to
    // read the whole document again.
    void followsRandomEdits()
    {
        QFETCH(quint32, seed);
        QRandomGenerator rnd(seed);
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("Premier paragraphe.\nSecond, avec http://exemple.org/x.\n\nFin"));
        BoardText *copy = BoardText::of(&doc);
        QVERIFY(sameAsDocument(copy, doc, "start"));
        std::vector<Frozen> frozen;
        for (int i = 0; i < 600; ++i) {
            if (i % 40 == 0) {
                frozen.push_back({std::make_unique<FrozenText>(copy), doc.toRawText()});
                if (frozen.size() > 4)
                    frozen.erase(frozen.begin());
            }
            if (i % 97 == 0 && !frozen.empty()) {
                frozen.front().text->freeze();
                frozen.front().expected = doc.toRawText();
            }
            const char *edit = randomEdit(doc, rnd);
            QVERIFY(sameAsDocument(copy, doc, edit));
            QVERIFY(framesHold(frozen, edit));
        }
        QCOMPARE(copy->rebuilds(), 0);
    }

    // Replacing or clearing the whole text, as opening a document does.
    void followsWholeReplacements()
    {
        QTextDocument doc;
        BoardText *copy = BoardText::of(&doc);
        FrozenText empty(copy);
        const QString big = QStringLiteral("ligne de texte\n").repeated(20000);
        doc.setPlainText(big);
        QVERIFY(sameAsDocument(copy, doc, "setPlainText"));
        FrozenText loaded(copy);
        doc.setHtml(QStringLiteral("<p>autre</p><table><tr><td>a</td></tr></table>"));
        QVERIFY(sameAsDocument(copy, doc, "setHtml"));
        doc.clear();
        QVERIFY(sameAsDocument(copy, doc, "clear"));
        QVERIFY(empty.text().isEmpty());
        QCOMPARE(loaded.text().size(), big.size());
        QCOMPARE(loaded.text(), QString(big).replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
        QCOMPARE(copy->rebuilds(), 0);
    }

    // A text given whole takes its copy from the text itself: it must still
    // be the document's, whatever line breaks and marks the text holds.
    void wholeTextGivenMatchesDocument_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("LF") << QStringLiteral("ligne\n");
        QTest::newRow("CR LF") << QStringLiteral("ligne\r\n");
        QTest::newRow("CR") << QStringLiteral("ligne\r");
        QTest::newRow("CR CR LF") << QStringLiteral("ligne\r\r\n");
        QTest::newRow("paragraph and line separators") << QStringLiteral("a\u2029b\u2028c\n");
        QTest::newRow("frame marks") << QStringLiteral("a\uFDD0b\uFDD1c\n");
        QTest::newRow("object and nul") << (QStringLiteral("a\uFFFCb") + QChar(0) + QStringLiteral("c\n"));
        QTest::newRow("no break at all") << QStringLiteral("une seule ligne sans fin ");
    }
    void wholeTextGivenMatchesDocument()
    {
        QFETCH(QString, line);
        QTextDocument doc;
        BoardText *copy = BoardText::of(&doc);
        doc.setPlainText(QStringLiteral("avant"));
        FrozenText before(copy);
        // Large enough to be taken whole; ends on the line, whatever it ends with.
        const QString text = line.repeated(10000 / line.size() + 1);
        BoardText::setPlainText(&doc, text);
        QVERIFY(sameAsDocument(copy, doc, "setPlainText"));
        QCOMPARE(before.text(), QStringLiteral("avant"));
        QCOMPARE(copy->rebuilds(), 0);
        QVERIFY(!doc.isUndoAvailable());
        // The copy keeps following edits after it.
        QTextCursor c(&doc);
        c.setPosition(3);
        c.insertText(QStringLiteral("x\ny"));
        QVERIFY(sameAsDocument(copy, doc, "an edit"));
    }

    // Formatting, and the link colouring a board redoes at each key, change
    // no character: a frozen text keeps no stretch for them.
    void formattingLeavesFrozenTextsNarrow()
    {
        TRichEditEx edit;
        edit.setPlainText(QStringLiteral("voir http://exemple.org/page et la suite\n").repeated(50));
        edit.resize(400, 300);
        edit.show();
        QVERIFY(Await::exposed(&edit));
        BoardText *copy = BoardText::of(edit.document());
        FrozenText frozen(copy);
        QTextCursor c(edit.document());
        c.setPosition(5);
        c.setPosition(400, QTextCursor::KeepAnchor);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.mergeCharFormat(bold);
        QVERIFY(!frozen.differs());

        // Typing a link where the caret is: the stretch is what was typed.
        edit.setFocus();
        QTextCursor caret(edit.document());
        caret.setPosition(300);
        edit.setTextCursor(caret);
        QTest::keyClicks(&edit, QStringLiteral(" http://a.fr"));
        QCoreApplication::processEvents();
        QVERIFY(sameAsDocument(copy, *edit.document(), "typing"));
        QVERIFY(frozen.differs());
        QCOMPARE(frozen.from(), 300);
        QCOMPARE(frozen.to(), 312);
        QVERIFY(frozen.held().isEmpty());
    }

    // The frozen text outlives the document it was taken from.
    void frozenTextOutlivesDocument()
    {
        auto doc = std::make_unique<QTextDocument>();
        doc->setPlainText(QStringLiteral("avant\nl'effacement"));
        FrozenText frozen(BoardText::of(doc.get()));
        QTextCursor(doc.get()).insertText(QStringLiteral("nouveau "));
        doc.reset();
        QVERIFY(!frozen.live());
        QCOMPARE(frozen.text(), QStringLiteral("avant\u2029l'effacement"));
        frozen.freeze(); // nothing to freeze against: keeps what it has
        QCOMPARE(frozen.text(), QStringLiteral("avant\u2029l'effacement"));
    }

    // A change the document did not report is caught by the length, before
    // anything reads the text or follows the next change; frozen texts keep
    // what they held.
    // The separators read as characters keep their place through the edits
    // around them, and go with an edit that removes them.
    void literalBreaksFollowEdits()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("a\u2028b\nc\u2029d"));
        BoardText *copy = BoardText::of(&doc);
        copy->setLiteralBreaks({{1, 0x2028}, {5, 0xFDD0}});
        QTextCursor cursor(&doc);
        cursor.insertText(QStringLiteral("xy"));
        QCOMPARE(copy->literalBreaks(), (std::vector<TextCodec::LiteralBreak>{{3, 0x2028}, {7, 0xFDD0}}));
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("fin"));
        QCOMPARE(copy->literalBreaks(), (std::vector<TextCodec::LiteralBreak>{{3, 0x2028}, {7, 0xFDD0}}));
        // A format change moves no character.
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        all.mergeCharFormat(bold);
        QCOMPARE(copy->literalBreaks(), (std::vector<TextCodec::LiteralBreak>{{3, 0x2028}, {7, 0xFDD0}}));
        QTextCursor first(&doc);
        first.setPosition(2);
        first.setPosition(4, QTextCursor::KeepAnchor);
        first.removeSelectedText();
        QCOMPARE(copy->literalBreaks(), (std::vector<TextCodec::LiteralBreak>{{5, 0xFDD0}}));
        QCOMPARE(copy->view().at(5), QChar(QChar::ParagraphSeparator));
    }

    // A frozen text keeps the separators of the file it was frozen with,
    // whatever later edits and placements do to the document's own.
    void frozenTextKeepsTheFilesSeparators()
    {
        using Breaks = std::vector<TextCodec::LiteralBreak>;
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("a\u2028b\nc\u2029d\ne"));
        BoardText *copy = BoardText::of(&doc);
        const Breaks breaks{{1, 0x2028}, {5, 0xFDD0}};
        copy->setLiteralBreaks(breaks);
        FrozenText frozen(copy);
        QTextCursor cursor(&doc);
        cursor.setPosition(4);
        cursor.setPosition(6, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("XYZ"));
        QCOMPARE(copy->literalBreaks(), (Breaks{{1, 0x2028}}));
        cursor.setPosition(0);
        cursor.insertText(QStringLiteral("0"));
        // A separator placed again, and one taken away, where nothing was typed.
        copy->setLiteralBreaks(0, copy->size(), Breaks{{8, 0x2029}});
        QCOMPARE(copy->literalBreaks(), (Breaks{{8, 0x2029}}));
        QCOMPARE(frozen.text(), QStringLiteral("a\u2028b\u2029c\u2029d\u2029e"));
        QCOMPARE(frozen.literalBreaks(), breaks);
        // Breaks expected with a change are in place as it is followed.
        copy->expectLiteralBreaks(1, 3, Breaks{{2, 0xFDD1}});
        QTextCursor again(&doc);
        again.setPosition(1);
        again.setPosition(3, QTextCursor::KeepAnchor);
        bool placed = false;
        connect(&doc, &QTextDocument::contentsChanged, this, [&] { placed = copy->literalBreaks().front().at == 2; });
        again.insertText(QStringLiteral("x\u2029"));
        QVERIFY(placed);
        QCOMPARE(copy->literalBreaks(), (Breaks{{2, 0xFDD1}, {8, 0x2029}}));
        QCOMPARE(frozen.literalBreaks(), breaks);
        frozen.freeze();
        QCOMPARE(frozen.literalBreaks(), copy->literalBreaks());
    }

    void unreportedChangeIsReadAgain()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("un deux trois"));
        BoardText *copy = BoardText::of(&doc);
        FrozenText frozen(copy);
        const auto silently = [&doc](const QString &text) {
            const QSignalBlocker silent(&doc);
            QTextCursor(&doc).insertText(text);
        };
        silently(QStringLiteral("zéro "));
        QCOMPARE(copy->view(), doc.toRawText());
        QCOMPARE(copy->rebuilds(), 1);

        silently(QStringLiteral("moins un "));
        QTextCursor end(&doc);
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" quatre"));
        QVERIFY(sameAsDocument(copy, doc, "an unreported insertion"));
        QCOMPARE(copy->rebuilds(), 2);
        QCOMPARE(frozen.text(), QStringLiteral("un deux trois"));

        // A text frozen after such a change freezes the document as it is.
        silently(QStringLiteral("plus "));
        FrozenText later(copy);
        QCOMPARE(later.text(), doc.toRawText());
        silently(QStringLiteral("encore "));
        later.freeze();
        QCOMPARE(later.text(), doc.toRawText());
        QCOMPARE(frozen.text(), QStringLiteral("un deux trois"));
    }
};

PM_TEST_MAIN(TestBoardText)
#include "tst_boardtext.moc"
