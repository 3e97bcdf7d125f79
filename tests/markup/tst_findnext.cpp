/*
 * Drives the find dialogs of the main window's board editor and of the image chest window end to
 * end. board and chest each fill an editor, open its find dialog through the window's own command,
 * and return the editor, the dialog and the title expected on the end-of-text question. findNext
 * then sets a selection, types the search text, clicks a direction, queues the answer to the next
 * message box through TestEnv::desktop(), presses Find Next, and checks the resulting selection
 * together with the recorded beeps and boxes. init and cleanup build and tear down a new TForm1
 * for each row, so rows never share editor or dialog state.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "markup/findreplace.h"
#include "markup/tcoffreimages.h"
#include "shell/tform1.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

// The board's find and the image chest's find are one search: the same cases
// run through both, from their own find dialogs, pressed as a user does. They
// differ only after "Oui" at the end of the text: the board leaves the caret at
// the start, the chest selects as many characters there as the search text has.
class TestFindNext : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // The editor searched and its find dialog, opened from the window's own command.
    struct Searched
    {
        // Stays null when the chest window never appears, which the first QVERIFY in findNext
        // reports.
        QTextEdit *editor = nullptr;
        FindReplaceDialog *dialog = nullptr;
        // Title expected on the "continue from the start?" box; the board and the chest use
        // different ones.
        QString questionTitle;
    };
    Searched board(const QString &text)
    {
        // The board gets focus before the window's search command is triggered. The dialog is then
        // looked up by object name under the form and is null if it is not found.
        m_form->board()->setPlainText(text);
        m_form->board()->setFocus();
        named<QAction>(m_form, "mmRechercher")->trigger();
        return {m_form->board(), m_form->findChild<FindReplaceDialog *>(QStringLiteral("FindDialog1")),
                QStringLiteral("Information")};
    }
    Searched chest(const QString &text)
    {
        // CoffreImages is a global pointer that may stay null, or its window may never be exposed.
        // In either case an empty Searched is returned, so findNext fails on QVERIFY instead of
        // dereferencing null.
        QTest::mouseClick(named<QToolButton>(m_form, "BtnCoffre_Images"), Qt::LeftButton);
        if (!CoffreImages || !Await::exposed(CoffreImages))
            return {};
        CoffreImages->RichEditURL->setPlainText(text);
        // Its menu enables the search once the list holds text.
        CoffreImages->ppmCoffreImagesPopup(QPoint(5, 5));
        // The popup is hidden right away; only its effect of enabling the search command is
        // needed.
        CoffreImages->findChild<QMenu *>(QStringLiteral("ppmCoffreImages"))->hide();
        CoffreImages->Recherche->trigger();
        return {CoffreImages->RichEditURL, CoffreImages->findDialog(),
                QStringLiteral("Pastelmoirine et son Coffre aux Images...")};
    }
    // The anchor goes to start and the position to start + length, so selectionStart() is start.
    // For example, select(editor, 3, 4) on "un chat, deux chats" selects the first "chat", and a
    // length of 0 leaves a bare caret.
    static void select(QTextEdit *editor, int start, int length)
    {
        QTextCursor c(editor->document());
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        editor->setTextCursor(c);
    }

private slots:
    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        // The desktop record is cleared once the window is active, so nothing shown at startup is
        // counted against a row.
        QVERIFY(Await::active(m_form.get()));
        TestEnv::desktop().clear();
    }
    void cleanup()
    {
        // The chest is closed first. Posted DeferredDelete events are then run so pending
        // deleteLater deletions finish before the form is destroyed.
        if (CoffreImages)
            CoffreImages->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_form) {
            // The board is marked unmodified before the form is reset, so destroying the form
            // meets a board with no pending changes.
            m_form->board()->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form.reset();
        }
    }

    // found: the selection made, or -1 for the question at the end of the
    // text (answered with answer), -2 for the message at its start.
    void findNext_data()
    {
        QTest::addColumn<bool>("inChest");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("found");
        QTest::addColumn<int>("afterStart");
        QTest::addColumn<int>("afterLength");
        // chestAfterLength is the selection length expected in the chest. Only the "yes" rows
        // differ: 0 on the board, 4 in the chest.
        struct Case
        {
            const char *name;
            QString text;
            int selStart, selLength;
            QString what;
            bool down;
            int answer, found, afterStart, afterLength, chestAfterLength;
        };
        const QString two = QStringLiteral("un chat, deux chats");
        // In "up, an occurrence must end before", the caret at 7 lies inside the second "chat" (5
        // to 9), so it is skipped and 0 is found. In "down after the selection", the search starts
        // after 3..7 and finds 14 in "chats".
        const Case cases[] = {
            {"down from the caret", two, 0, 0, "chat", true, Desktop::IdNo, 3, 3, 4, 4},
            {"down after the selection", two, 3, 4, "chat", true, Desktop::IdNo, 14, 14, 4, 4},
            {"up, the nearest before", "chat chat chat", 10, 4, "chat", false, Desktop::IdNo, 5, 5, 4, 4},
            {"up, an occurrence must end before", "chat chat", 7, 0, "chat", false, Desktop::IdNo, 0, 0, 4, 4},
            {"down, none after, no", two, 14, 4, "chat", true, Desktop::IdNo, -1, 14, 4, 4},
            {"down, none after, yes", two, 14, 4, "chat", true, Desktop::IdYes, -1, 0, 0, 4},
            {"up, none before, yes", "un chien, un chat", 5, 0, "chat", false, Desktop::IdYes, -1, 0, 0, 4},
            {"down from the start, none", "un chien", 0, 0, "chat", true, Desktop::IdYes, -2, 0, 0, 0},
            {"up from the very start", "chat", 0, 0, "chat", false, Desktop::IdYes, -2, 0, 0, 0},
        };
        // Every case runs twice, once per window, and the row name says which. Only the expected
        // length is swapped for the chest.
        for (bool inChest : {false, true}) {
            for (const Case &c : cases) {
                QTest::addRow("%s: %s", inChest ? "chest" : "board", c.name)
                    << inChest << c.text << c.selStart << c.selLength << c.what << c.down << c.answer << c.found
                    << c.afterStart << (inChest ? c.chestAfterLength : c.afterLength);
            }
        }
    }
    void findNext()
    {
        QFETCH(bool, inChest);
        QFETCH(QString, text);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, what);
        QFETCH(bool, down);
        QFETCH(int, answer);
        QFETCH(int, found);
        QFETCH(int, afterStart);
        QFETCH(int, afterLength);
        // The opener is chosen per row; it returns an empty Searched if the chest failed to open.
        const Searched searched = inChest ? chest(text) : board(text);
        QVERIFY(searched.editor);
        QVERIFY(searched.dialog && searched.dialog->isVisible());
        select(searched.editor, selStart, selLength);
        QTest::keyClicks(searched.dialog->editFind, what);
        // Each radio button is clicked at (5, 5) as a user would, then the dialog's own down()
        // must agree with the row.
        QTest::mouseClick(down ? searched.dialog->rbDown : searched.dialog->rbUp, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(searched.dialog->down(), down);
        // Clearing here keeps only boxes and beeps from the Find Next click. The answer is queued
        // before the click so that the box shown during it receives that answer.
        TestEnv::desktop().clear();
        TestEnv::desktop().answer(answer);
        QTest::mouseClick(searched.dialog->btnFindNext, Qt::LeftButton);

        const QTextCursor after = searched.editor->textCursor();
        QCOMPARE(after.selectionStart(), afterStart);
        QCOMPARE(after.selectionEnd() - after.selectionStart(), afterLength);
        const auto &boxes = TestEnv::desktop().boxes;
        // A match must select the expected place with no box and no beep.
        if (found >= 0) {
            QCOMPARE(afterStart, found);
            QVERIFY(boxes.isEmpty());
            QVERIFY(TestEnv::desktop().beeps.isEmpty());
            return;
        }
        // Either end of the text gives exactly one asterisk beep and one box.
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>{Desktop::Beep::Asterisk});
        QCOMPARE(boxes.size(), 1);
        // The start-of-text message has a fixed title. The end-of-text question takes the window's
        // title, Yes/No buttons and the information icon, and its text, including the double blank
        // before the quote, must match exactly.
        if (found == -2) {
            QCOMPARE(boxes.first().text, "Début du texte atteint à la recherche de l'occurrence \"" + what + "\"");
            QCOMPARE(boxes.first().title, QStringLiteral("Pastelmoirine"));
        } else {
            QCOMPARE(boxes.first().text, "Fin du texte atteinte à la recherche de l'occurrence  \"" + what +
                                             "\" \r\nDésirez-vous poursuivre cette recherche en début de texte ?");
            QCOMPARE(boxes.first().title, searched.questionTitle);
            QCOMPARE(boxes.first().buttons, Desktop::Buttons::YesNo);
            QCOMPARE(boxes.first().icon, Desktop::Icon::Information);
        }
    }
};

PM_TEST_MAIN(TestFindNext)
#include "tst_findnext.moc"
