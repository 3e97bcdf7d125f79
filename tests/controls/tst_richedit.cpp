#include "testenv.h"

#include "controls/richedit.h"

#include <QClipboard>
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
        QTextCursor c(edit.document());
        c.setPosition(position);
        const QRect left = edit.cursorRect(c);
        c.setPosition(position + 1);
        const QRect right = edit.cursorRect(c);
        return QPoint((left.x() + right.x()) / 2, left.center().y());
    }

    template <class Edit> [[nodiscard]] static bool prepare(Edit &edit, const QString &text)
    {
        edit.resize(500, 200);
        edit.setPlainText(text);
        edit.show();
        PM_VERIFY(QTest::qWaitForWindowExposed(&edit));
        return true;
    }

private slots:
    // clang-format off
    void findLinks_data()
    {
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
        const QPoint p = pointOf(edit, 10);
        QTest::mousePress(edit.viewport(), button, {}, p);
        QCOMPARE(spy.count(), 0); // nothing on the press
        QTest::mouseRelease(edit.viewport(), button, {}, p);
        QCOMPARE(spy.count(), fired ? 1 : 0);
        if (fired)
            QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("http://exemple.org/page"));
    }

    void clickBesideLinkFiresNothing()
    {
        TRichEditEx edit;
        QVERIFY(prepare(edit, QStringLiteral("Voir http://exemple.org/page pour finir")));
        QSignalSpy spy(&edit, &TRichEditEx::OnLinkClicked);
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
        const QPoint p = pointOf(edit, 8);
        QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("www.images.fr/photo.png"));
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("www.images.fr/photo.png"));
        QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("www.images.fr/photo.png"));
        QTest::mousePress(edit.viewport(), Qt::RightButton, {}, p);
        QCOMPARE(spy.count(), 1);
    }

    void disabledBoardReportsNoMouseMoves()
    {
        TRichXP edit;
        QVERIFY(prepare(edit, QStringLiteral("texte")));
        QSignalSpy enter(&edit, &TRichXP::OnMouseEnter);
        QSignalSpy leave(&edit, &TRichXP::OnMouseLeave);
        QEnterEvent in(QPointF(5, 5), QPointF(5, 5), edit.mapToGlobal(QPointF(5, 5)));
        QEvent out(QEvent::Leave);
        QCoreApplication::sendEvent(&edit, &in);
        QCoreApplication::sendEvent(&edit, &out);
        QCOMPARE(enter.count(), 1);
        QCOMPARE(leave.count(), 1);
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
        QGuiApplication::clipboard()->setText(QStringLiteral("collé"));
        TRichXP edit;
        QVERIFY(edit.editKeysToProgram());
        QVERIFY(prepare(edit, QString()));
        edit.setFocus();
        QTest::keyClicks(&edit, QStringLiteral("abc"));
        edit.selectAll();
        QTest::keySequence(&edit, keys);
        // The board did nothing by itself: no paste, no cut, no undo, selection unchanged.
        QCOMPARE(edit.toPlainText(), QStringLiteral("abc"));
        QCOMPARE(edit.selLength(), 3);
        QVERIFY(!edit.document()->isUndoRedoEnabled());
    }

    void otherRichEditsEditAsUsual()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("collé"));
        TRichEditEx edit;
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
        QVERIFY(edit.hasFocus());
    }

    void plainTextModeDropsFormattingOfPastes()
    {
        TRichEdit edit;
        QVERIFY(edit.plainTextMode());
        QVERIFY(!edit.acceptRichText());
        edit.setPlainTextMode(false);
        QVERIFY(edit.acceptRichText());
    }

    void caretAndLines()
    {
        TRichEdit edit;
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

    void scrollBarsAndWrap()
    {
        TRichEdit edit;
        edit.setWordWrap(false);
        edit.setScrollBars(TRichEdit::ScrollBars::Both);
        QCOMPARE(edit.lineWrapMode(), QTextEdit::NoWrap);
        QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        edit.setWordWrap(true);
        edit.setScrollBars(TRichEdit::ScrollBars::Vertical);
        QVERIFY(edit.wordWrap());
        QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }
};

PM_TEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
