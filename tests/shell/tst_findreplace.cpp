#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "markup/findreplace.h"
#include "shell/tform1.h"
#include "shellkit/undoring.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

// Find and replace on the real main window: the dialogs opened with their
// shortcuts, filled and pressed as a user does.
class TestFindReplace : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    TRichXP *m_board = nullptr;

    QString boardText() const { return m_board->document()->toRawText(); }
    void setBoard(const QString &text)
    {
        m_board->setPlainText(text);
        m_board->setModified(true);
        m_form->RAZ_Undo_Redo();
    }
    void select(int start, int length)
    {
        QTextCursor c(m_board->document());
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        m_board->setTextCursor(c);
    }
    QPair<int, int> selection() const { return {m_board->selStart(), m_board->selLength()}; }

    FindReplaceDialog *openFind()
    {
        m_board->setFocus();
        [&] {
            QCOMPARE(named<QAction>(m_form, "mmRechercher")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
            QVERIFY(named<QAction>(m_form, "mmRechercher")->isEnabled());
        }();
        named<QAction>(m_form, "mmRechercher")->trigger();
        auto *d = m_form->findChild<FindReplaceDialog *>(QStringLiteral("FindDialog1"));
        if (d)
            [&] { QVERIFY(d->isVisible()); }();
        return d;
    }
    FindReplaceDialog *openReplace()
    {
        m_board->setFocus();
        [&] {
            QCOMPARE(named<QAction>(m_form, "mmRemplacer")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
            QVERIFY(named<QAction>(m_form, "mmRemplacer")->isEnabled());
        }();
        named<QAction>(m_form, "mmRemplacer")->trigger();
        return m_form->findChild<FindReplaceDialog *>(QStringLiteral("ReplaceDialog1"));
    }
    void fill(FindReplaceDialog *d, const QString &what, bool wholeWord, bool matchCase)
    {
        d->editFind->clear();
        d->editFind->setFocus();
        // The test keyboard types ASCII only: accented text goes in as an input method would.
        bool ascii = true;
        for (QChar c : what)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(d->editFind, what);
        else
            d->editFind->insert(what);
        d->cbWholeWord->setChecked(false);
        d->cbMatchCase->setChecked(false);
        if (wholeWord)
            QTest::mouseClick(d->cbWholeWord, Qt::LeftButton, {}, QPoint(5, d->cbWholeWord->height() / 2));
        if (matchCase)
            QTest::mouseClick(d->cbMatchCase, Qt::LeftButton, {}, QPoint(5, d->cbMatchCase->height() / 2));
    }
    void press(QPushButton *b)
    {
        QVERIFY(b->isVisible());
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal|method)"))); }

    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::active(m_form.get()));
        m_board = m_form->board();
        m_board->setFocus();
        TestEnv::desktop().clear();
    }
    void cleanup()
    {
        if (m_form) {
            m_board->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form.reset();
        }
    }

    // The searches of the find dialog: from a selection, in a direction, with
    // the options; the selection found, or the box shown (-1: the question of
    // the end of the text, -2: the message of its start).
    void find_data()
    {
        QTest::addColumn<QString>("board");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("down");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("found");
        QTest::newRow("down from the caret")
            << "un chat, deux chats" << 0 << 0 << "chat" << true << false << false << 3;
        QTest::newRow("down after the selection")
            << "un chat, deux chats" << 3 << 4 << "chat" << true << false << false << 14;
        QTest::newRow("down, none after") << "un chat, deux chats" << 14 << 4 << "chat" << true << false << false << -1;
        QTest::newRow("down from the start, none") << "un chien" << 0 << 0 << "chat" << true << false << false << -2;
        QTest::newRow("up, the nearest before")
            << "chat chat chat" << 10 << 4 << "chat" << false << false << false << 5;
        QTest::newRow("up, an occurrence must end before")
            << "chat chat" << 7 << 0 << "chat" << false << false << false << 0;
        QTest::newRow("up from the very start") << "chat" << 0 << 0 << "chat" << false << false << false << -2;
        QTest::newRow("whole word skips a longer word")
            << "chaton chat" << 0 << 0 << "chat" << true << true << false << 7;
        QTest::newRow("whole word up") << "chat chatons" << 12 << 0 << "chat" << false << true << false << 0;
        QTest::newRow("accent in another case") << "Été été" << 0 << 0 << "été" << true << false << false << 0;
        QTest::newRow("accent, match case") << "Été été" << 0 << 0 << "été" << true << false << true << 4;
        QTest::newRow("capital accent, match case") << "été Été" << 0 << 0 << "Été" << true << false << true << 4;
        QTest::newRow("accented letters make words") << "étéa été" << 0 << 0 << "été" << true << true << false << 5;
    }
    void find()
    {
        QFETCH(QString, board);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, what);
        QFETCH(bool, down);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        QFETCH(int, found);
        setBoard(board);
        select(selStart, selLength);
        FindReplaceDialog *d = openFind();
        QVERIFY(d);
        fill(d, what, wholeWord, matchCase);
        QTest::mouseClick(down ? d->rbDown : d->rbUp, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(d->down(), down);
        TestEnv::desktop().answer(Desktop::IdNo);
        press(d->btnFindNext);
        const auto &boxes = TestEnv::desktop().boxes;
        if (found >= 0) {
            QCOMPARE(selection(), qMakePair(found, int(what.size())));
            QVERIFY(boxes.isEmpty());
            QVERIFY(TestEnv::desktop().beeps.isEmpty());
            return;
        }
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>{Desktop::Beep::Asterisk});
        QCOMPARE(boxes.size(), 1);
        if (found == -2) {
            QCOMPARE(boxes.first().text, "Début du texte atteint à la recherche de l'occurrence \"" + what + "\"");
        } else {
            QCOMPARE(boxes.first().text, "Fin du texte atteinte à la recherche de l'occurrence  \"" + what +
                                             "\" \r\nDésirez-vous poursuivre cette recherche en début de texte ?");
            QCOMPARE(boxes.first().buttons, Desktop::Buttons::YesNo);
            // No: the selection takes the search text's length from where it starts.
            QCOMPARE(selection(), qMakePair(selStart, int(what.size())));
        }
    }

    // Yes at the end of the text puts the caret at the start, and the next
    // search, with F3, finds the first occurrence; F3 again the next one.
    void wrapAndFindAgainWithF3()
    {
        setBoard(QStringLiteral("chat chien chat"));
        select(11, 4);
        FindReplaceDialog *d = openFind();
        QVERIFY(d);
        fill(d, QStringLiteral("chat"), false, false);
        TestEnv::desktop().answer(Desktop::IdYes);
        press(d->btnFindNext);
        QCOMPARE(selection(), qMakePair(0, 0));
        m_board->setFocus();
        QTest::keyClick(m_board, Qt::Key_F3);
        QCOMPARE(selection(), qMakePair(0, 4));
        QTest::keyClick(m_board, Qt::Key_F3);
        QCOMPARE(selection(), qMakePair(11, 4));
        // Shift+F3 is not a search.
        QTest::keyClick(m_board, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(selection(), qMakePair(11, 4));
    }

    void emptySearchTextDisablesTheButtons()
    {
        setBoard(QStringLiteral("chat"));
        FindReplaceDialog *d = openReplace();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        d->editFind->clear();
        QVERIFY(!d->btnFindNext->isEnabled());
        QVERIFY(!d->btnReplace->isEnabled());
        QVERIFY(!d->btnReplaceAll->isEnabled());
        QTest::keyClicks(d->editFind, QStringLiteral("c"));
        QVERIFY(d->btnFindNext->isEnabled());
        QVERIFY(d->btnReplaceAll->isEnabled());
        // F3 with an empty find text does nothing.
        select(2, 0);
        QTest::keyClick(m_board, Qt::Key_F3);
        QCOMPARE(selection(), qMakePair(2, 0));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // The replace dialog opens with the board's selection as its search text;
    // Replace changes the selected occurrence, in its own format, and selects
    // the next one; Undo gives the board back.
    void replaceTheSelectedOccurrence()
    {
        setBoard(QStringLiteral("le chat et le Chat"));
        select(3, 4);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        m_board->textCursor().mergeCharFormat(bold);
        FindReplaceDialog *d = openReplace();
        QVERIFY(d);
        QCOMPARE(d->editFind->text(), QStringLiteral("chat"));
        QTest::keyClicks(d->editReplace, QStringLiteral("chien"));
        press(d->btnReplace);
        QCOMPARE(boardText(), QStringLiteral("le chien et le Chat"));
        QCOMPARE(selection(), qMakePair(15, 4)); // "Chat": match case is off
        QTextCursor probe(m_board->document());
        probe.setPosition(5);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
        QCOMPARE(undoRing().count(), 1);
        named<QToolButton>(m_form, "btnUndo")->setEnabled(true); // as the board's change handler does
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(boardText(), QStringLiteral("le chat et le Chat"));
    }

    // Without a selection the first occurrence from the caret on is replaced;
    // at the end the question comes, and Yes searches again from the start.
    void replaceToTheEnd()
    {
        setBoard(QStringLiteral("chat, chat"));
        select(6, 0);
        FindReplaceDialog *d = openReplace();
        QVERIFY(d);
        fill(d, QStringLiteral("chat"), false, false);
        QTest::keyClicks(d->editReplace, QStringLiteral("rat"));
        TestEnv::desktop().answer(Desktop::IdYes);
        press(d->btnReplace);
        QCOMPARE(boardText(), QStringLiteral("chat, rat"));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("Fin du texte atteinte à la recherche de l'occurrence  \"chat\" \r\n Désirez-vous "
                                "poursuivre cette recherche en début de texte ?"));
        // Yes: the search runs again from the start and selects the first one.
        QCOMPARE(selection(), qMakePair(0, 4));
        press(d->btnReplace);
        QCOMPARE(boardText(), QStringLiteral("rat, rat"));
    }

    // Whole word: the next occurrence inside a longer word is stepped over.
    void replaceStepsOverALongerWord()
    {
        setBoard(QStringLiteral("chat chaton chat"));
        select(0, 4);
        FindReplaceDialog *d = openReplace();
        QVERIFY(d);
        fill(d, QStringLiteral("chat"), true, false);
        QTest::keyClicks(d->editReplace, QStringLiteral("rat"));
        press(d->btnReplace);
        QCOMPARE(boardText(), QStringLiteral("rat chaton chat"));
        QCOMPARE(selection(), qMakePair(8, 0)); // past "chat" of "chaton"
        press(d->btnReplace);
        QCOMPARE(boardText(), QStringLiteral("rat chaton rat"));
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<QString>("expected");
        QTest::newRow("any case") << "chat" << false << false << "été, rat, rat, ratons, Été";
        QTest::newRow("match case") << "chat" << true << false << "été, rat, CHAT, ratons, Été";
        QTest::newRow("whole words") << "chat" << false << true << "été, rat, rat, chatons, Été";
        QTest::newRow("accent, any case") << "été" << false << false << "rat, chat, CHAT, chatons, rat";
        QTest::newRow("accent, match case") << "Été" << true << false << "été, chat, CHAT, chatons, rat";
    }
    void replaceAll()
    {
        QFETCH(QString, what);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(QString, expected);
        const QString original = QStringLiteral("été, chat, CHAT, chatons, Été");
        setBoard(original);
        FindReplaceDialog *d = openReplace();
        QVERIFY(d);
        fill(d, what, wholeWord, matchCase);
        QTest::keyClicks(d->editReplace, QStringLiteral("rat"));
        press(d->btnReplaceAll);
        QCOMPARE(boardText(), expected);
        // One undo step for the whole replacement.
        QCOMPARE(undoRing().count(), 1);
        named<QToolButton>(m_form, "btnUndo")->setEnabled(true); // as the board's change handler does
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(boardText(), original);
    }

    // Right after opening a document, the board's first change is kept in
    // the undo ring after the replacement's own snapshot: one click on
    // Annuler still gives the text as it was opened.
    void replaceAllRightAfterOpening()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("texte.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("le chat et le chat\n");
        file.close();
        QVERIFY(m_form->OuvrirFichier(path));
        const QString opened = boardText();
        FindReplaceDialog *d = openReplace();
        QVERIFY(d);
        fill(d, QStringLiteral("chat"), false, false);
        QTest::keyClicks(d->editReplace, QStringLiteral("chien"));
        press(d->btnReplaceAll);
        QCOMPARE(boardText(), QStringLiteral("le chien et le chien\u2029"));
        QVERIFY(named<QToolButton>(m_form, "btnUndo")->isEnabled());
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(boardText(), opened);
    }

    // The pure searches on their own, with occurrences that overlap.
    void searches()
    {
        const TextSearch::Options none;
        QCOMPARE(TextSearch::forward(u"aaaa", QStringLiteral("aa"), 1, none), 1);
        QCOMPARE(TextSearch::backward(u"aaaa", QStringLiteral("aa"), 3, none), 1);
        QCOMPARE(TextSearch::backward(u"aaaa", QStringLiteral("aa"), 1, none), -1);
        QCOMPARE(TextSearch::all(u"aaaaa", QStringLiteral("aa"), none), (QList<qsizetype>{0, 2}));
        QCOMPARE(TextSearch::forward(u"x", QString(), 0, none), -1);
    }

    // Ignoring case or not, up or down, a search finds what QStringView's own
    // searches find, among the characters whose case folding is unusual:
    // several capitals for one small letter and the other way round, a
    // letter outside the Basic Multilingual Plane, lone surrogates.
    void searchesFindWhatQStringViewFinds()
    {
        // clang-format off
        const char32_t letters[] = {
            'a', 'A', 'k', 'K', 0x212A /* Kelvin */, 's', 'S', 0x017F /* long s */,
            0x03C3, 0x03A3, 0x03C2 /* sigmas */, 0x00B5, 0x03BC, 0x039C /* mu */,
            'e', 0x00E9, 0x00C9, 'E', 0x00DF, 0x1E9E /* sharp s */, 'i', 'I', 0x0130, 0x0131 /* dotted, dotless */,
            0x0301, ' ', '_', 0x2029, 0xFFFC, 0x10400, 0x10428 /* Deseret long i */, 0xD801, 0xDC28 /* alone */,
            0x0100, 0x0141 /* low byte as A's */};
        // clang-format on
        QRandomGenerator rnd(21);
        const auto randomText = [&](qsizetype length) {
            QString out;
            while (out.size() < length) {
                const char32_t c = letters[rnd.bounded(int(std::size(letters)))];
                // A lone surrogate is not a code point QString would take from UCS-4.
                if (QChar::requiresSurrogates(c))
                    out += QString::fromUcs4(&c, 1);
                else
                    out += QChar(char16_t(c));
            }
            return out;
        };
        for (int round = 0; round < 300; ++round) {
            const QString text = randomText(rnd.bounded(1, 3000));
            // Mostly a piece of the text with its letters changed at random, to be found.
            QString what;
            if (round % 4 == 3) {
                what = randomText(rnd.bounded(1, 6));
            } else {
                const qsizetype at = rnd.bounded(int(text.size()));
                what = text.mid(at, round % 10 == 0 ? rnd.bounded(1, 400) : rnd.bounded(1, 8));
                for (QChar &c : what) {
                    if (!c.isSurrogate() && rnd.bounded(2))
                        c = rnd.bounded(2) ? c.toUpper() : c.toLower();
                }
            }
            for (const bool matchCase : {false, true}) {
                const TextSearch::Options options{matchCase, false};
                const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
                const QStringView view(text);
                QList<qsizetype> expected;
                for (qsizetype at = view.indexOf(what, 0, cs); at >= 0; at = view.indexOf(what, at + what.size(), cs))
                    expected.append(at);
                QCOMPARE(TextSearch::all(text, what, options), expected);
                for (int probe = 0; probe < 20; ++probe) {
                    const qsizetype from = rnd.bounded(int(text.size()) + 1);
                    QCOMPARE(TextSearch::forward(text, what, from, options), view.indexOf(what, from, cs));
                    const qsizetype last = from - what.size();
                    QCOMPARE(TextSearch::backward(text, what, from, options),
                             last < 0 ? -1 : view.lastIndexOf(what, last, cs));
                }
            }
        }
    }

    // A document is searched through its text copy, made at the first search
    // and following the document's changes from then on; each search must
    // find what the same search finds in the document's whole text, also
    // across the edges of paragraphs, of a table and of a picture, and after
    // the document changed.
    void documentSearchesMatchTheWholeText_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("matchCase");
        QTest::newRow("word") << "chat" << false << false;
        QTest::newRow("whole word") << "chat" << true << false;
        QTest::newRow("match case") << "CHAT" << false << true;
        QTest::newRow("accent, whole word, match case") << "Été" << true << true;
        QTest::newRow("overlapping") << "aa" << false << false;
        QTest::newRow("across a paragraph break") << QStringLiteral("chat\u2029Été") << false << false;
    }
    void documentSearchesMatchTheWholeText()
    {
        QFETCH(QString, what);
        QFETCH(bool, wholeWord);
        QFETCH(bool, matchCase);
        const TextSearch::Options options{matchCase, wholeWord};
        const auto searchesMatch = [&](QTextDocument &document) {
            const QString text = document.toRawText();
            QCOMPARE(TextSearch::textLength(&document), text.size());
            const QList<qsizetype> everywhere = TextSearch::all(text, what, options);
            QVERIFY(!everywhere.isEmpty());
            QCOMPARE(TextSearch::all(&document, what, options), everywhere);
            for (qsizetype at = 0; at <= text.size(); at += 997) {
                QCOMPARE(TextSearch::forward(&document, what, at, options),
                         TextSearch::forward(text, what, at, options));
                QCOMPARE(TextSearch::backward(&document, what, at, options),
                         TextSearch::backward(text, what, at, options));
            }
            QCOMPARE(TextSearch::backward(&document, what, text.size(), options),
                     TextSearch::backward(text, what, text.size(), options));
        };
        for (bool table : {false, true}) {
            QTextDocument document;
            QTextCursor c(&document);
            const QStringList words = {QStringLiteral("Un chat, des chats"),
                                       QStringLiteral("CHAT"),
                                       QStringLiteral("chat"),
                                       QStringLiteral("Été été"),
                                       QStringLiteral("aaaaa"),
                                       QStringLiteral("_chat")};
            for (int k = 0; document.characterCount() < 40000; ++k) {
                // Some paragraphs start with one of the words, for the occurrences across a break.
                c.insertText((k % 17 == 0 ? QString() : QString(k % 17, QLatin1Char('x')) + QLatin1Char(' ')) +
                             words.at(k % words.size()));
                if (k % 7 == 0)
                    c.insertBlock();
                else
                    c.insertText(QStringLiteral(" "));
                if (k % 29 == 0)
                    c.insertImage(QStringLiteral("chat.png"));
                if (table && k % 500 == 0) {
                    c.insertTable(2, 2);
                    c.insertText(QStringLiteral("chat"));
                    c.movePosition(QTextCursor::NextCell);
                    c.insertText(QStringLiteral("Été"));
                    c.movePosition(QTextCursor::End);
                }
            }
            searchesMatch(document);
            if (QTest::currentTestFailed())
                return;

            // Changes after the first search: occurrences made and unmade,
            // a stretch with paragraphs and a picture gone, one replaced in
            // one edit block, a new table.
            c.setPosition(20000);
            c.insertText(QStringLiteral("Été chat\u2029chat aa"));
            c.setPosition(5);
            c.setPosition(1500, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            c.beginEditBlock();
            for (const qsizetype at : TextSearch::all(&document, QStringLiteral("chat"), {}))
                if (at % 3 == 0) {
                    c.setPosition(int(at));
                    c.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
                    c.insertText(QStringLiteral("C"));
                }
            c.endEditBlock();
            c.movePosition(QTextCursor::End);
            c.insertTable(1, 2);
            c.insertText(QStringLiteral("aaaa chat Été"));
            searchesMatch(document);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

PM_TEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
