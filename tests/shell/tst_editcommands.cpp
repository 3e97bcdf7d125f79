/*
 * Drives the real main window through clicks, shortcuts and menu actions, then checks the board's
 * raw text, the undo ring's count and the enabled state of buttons and actions after each edit
 * command. Each test gets a fresh TForm1 from init(), with the settings file removed and the
 * clipboard and recorded desktop events cleared; cleanup() destroys it. The helpers type key by
 * key, select ranges and fire commands the way a user would, so snapshots come from the same key
 * and command handlers as in use. TestEnv::desktop() records the beeps, message boxes and opened
 * URLs the checks read, and answer() sets the reply to the next box.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "platform/profile.h"
#include "platform/textcodec.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"
#include "shellkit/texts.h"
#include "shellkit/texttransforms.h"
#include "shellkit/ttipofday.h"
#include "shellkit/undoring.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <memory>

namespace {
// The board's raw text holds U+2029 between paragraphs where the input had '\n', so expected texts
// join their lines with this.
const QString Break = QString(QChar::ParagraphSeparator);
} // namespace

// The undo buttons, the edit commands, the transforms and the key table, on
// the real main window, through its buttons, menu items and keys.
class TestEditCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // The main window's editor, taken from m_form->board() in init() and owned by the form.
    TRichXP *m_board = nullptr;

    // toRawText() keeps paragraph separators as they are, which is why the expectations use Break
    // rather than '\n'.
    QString boardText() const { return m_board->document()->toRawText(); }
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(QLatin1String(name)); }
    QToolButton *button(const char *name) const { return m_form->findChild<QToolButton *>(QLatin1String(name)); }

    // Checks first that the button exists and is enabled, because a click on a disabled button
    // does nothing and the test would only fail later on the text; callers wrap the result in
    // QVERIFY.
    [[nodiscard]] bool click(const char *name)
    {
        QToolButton *b = button(name);
        PM_VERIFY(b);
        PM_VERIFY2(b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
    // Types text into the board; a space is the Space key, so it takes its snapshot.
    void type(const QString &text)
    {
        // Every other character goes through keyClicks on its own, so each one is a separate key
        // event.
        for (const QChar c : text) {
            if (c == u' ')
                QTest::keyClick(m_board, Qt::Key_Space, Qt::NoModifier);
            else
                QTest::keyClicks(m_board, QString(c));
        }
    }
    // A board with text that has been edited since it was loaded, so that
    // typing takes no snapshot of its own.
    void setBoard(const QString &text)
    {
        // Marked modified so the first typed key is not treated as a change to an unedited board.
        m_board->setPlainText(text);
        m_board->setModified(true);
        // Empties the ring after loading, so counts start from zero.
        RAZ();
    }
    void RAZ() { m_form->RAZ_Undo_Redo(); }
    // Anchor at start, caret at start + length; a length of 0 only moves the caret. On "un deux
    // trois", select(3, 4) covers "deux".
    void select(int start, int length)
    {
        QTextCursor c(m_board->document());
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        m_board->setTextCursor(c);
    }
    // The encryption commands warn once per run: both warnings seen, without
    // a selection so that nothing changes.
    void passCryptWarnings()
    {
        // Moving to the end drops any selection, so both commands stop after their warning and
        // notice; clear() then forgets those boxes.
        m_board->moveCursor(QTextCursor::End);
        m_form->mmCryptClick();
        m_form->mmDecryptClick();
        TestEnv::desktop().clear();
    }
    // Runs a command as the user would: a menu item through its shortcut, a
    // popup item through the popup.
    [[nodiscard]] bool run(const QString &command)
    {
        QAction *a = m_form->findChild<QAction *>(command);
        PM_VERIFY2(a, qPrintable(command));
        // Popup items get their enabled state when the popup opens, so it is shown around the
        // trigger and hidden again.
        if (command.startsWith(QLatin1String("ppm"))) {
            m_form->popupMenu()->popup(m_board->mapToGlobal(QPoint(10, 10)));
            PM_VERIFY(a->isEnabled());
            a->trigger();
            m_form->popupMenu()->hide();
        } else {
            PM_VERIFY2(!a->shortcut().isEmpty(), qPrintable(command));
            PM_VERIFY2(a->isEnabled(), qPrintable(command));
            // Only the first key of the shortcut is sent, straight to the board, so it passes
            // through the same key handling as a user's key.
            const QKeyCombination key = a->shortcut()[0];
            QTest::keyClick(m_board, key.key(), key.keyboardModifiers());
        }
        return true;
    }

    // The first start's tip closed: none of the program's other windows is
    // in front, so Escape is the main window's.
    void closeTheTip()
    {
        // tipOfDay() is null when no tip is open.
        if (TTipOfDay *tip = m_form->updateCheck().tipOfDay())
            tip->close();
    }

private slots:
    // Any "No such slot/signal/method" warning, as a broken connection prints it, fails the run.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal|method)"))); }

    void init()
    {
        // Each test starts from default settings; encryptionKeyFromSettings writes its own key
        // after this.
        QFile::remove(TestEnv::settingsFile());
        m_form = std::make_unique<TForm1>();
        m_form->show();
        // Waits until the window is active, so the key clicks that follow reach it.
        QVERIFY(Await::active(m_form.get()));
        m_board = m_form->board();
        // Several tests check that focus is still on the board after a command.
        m_board->setFocus();
        // Paste tests see only what they put on the clipboard themselves.
        QGuiApplication::clipboard()->clear();
        // What the start-up said (missing data files) is not ours to check.
        TestEnv::desktop().clear();
    }

    void cleanup()
    {
        // Guards against an init() that failed before the window was built.
        if (m_form) {
            m_board->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form.reset();
        }
    }

    void undoButtonsStartDisabled()
    {
        QVERIFY(!button("btnUndo")->isEnabled());
        QVERIFY(!button("btnRedo")->isEnabled());
        // The ring is built with TForm1::UndoSlots slots.
        QCOMPARE(undoRing().capacity(), TForm1::UndoSlots);
    }

    // A word, Space, another word. The first key on the unmodified board keeps
    // the empty board, the first change keeps "b", Space keeps the first word.
    // Undo gives the first word back, Redo both; further Undos walk back to the
    // oldest snapshot, which beeps and disables Undo; Redo then walks forward.
    void undoRedoThroughTheButtons()
    {
        type(QStringLiteral("b"));
        QCOMPARE(boardText(), QStringLiteral("b"));
        QVERIFY(button("btnUndo")->isEnabled());
        type(QStringLiteral("onjour monde"));
        QCOMPARE(boardText(), QStringLiteral("bonjour monde"));

        // The most recent snapshot is the one the Space took, holding "bonjour" before the space
        // went in.
        QVERIFY(click("btnUndo"));
        QCOMPARE(boardText(), QStringLiteral("bonjour"));
        QVERIFY(button("btnRedo")->isEnabled());
        QVERIFY(TestEnv::desktop().beeps.isEmpty());

        QVERIFY(click("btnRedo"));
        QCOMPARE(boardText(), QStringLiteral("bonjour monde"));
        QVERIFY(button("btnUndo")->isEnabled());

        // An undo after a redo skips one slot, as the ring's arithmetic goes.
        QVERIFY(click("btnUndo"));
        QCOMPARE(boardText(), QStringLiteral("b")); // the board after its first change
        QVERIFY(TestEnv::desktop().beeps.isEmpty());
        QVERIFY(button("btnUndo")->isEnabled());

        // Reaching the oldest snapshot beeps once and disables Undo.
        QVERIFY(click("btnUndo"));
        QCOMPARE(boardText(), QString()); // the board before the first key
        QCOMPARE(TestEnv::desktop().beeps.size(), 1);
        QVERIFY(!button("btnUndo")->isEnabled());

        // Redo walks forward again until nothing is left, then disables itself.
        QVERIFY(click("btnRedo"));
        QCOMPARE(boardText(), QStringLiteral("bonjour"));
        QVERIFY(click("btnRedo"));
        QCOMPARE(boardText(), QStringLiteral("bonjour monde"));
        QVERIFY(button("btnRedo")->isEnabled());
        // The third Redo finds nothing newer: the text stays and Redo turns itself off while Undo
        // stays on.
        QVERIFY(click("btnRedo"));
        QCOMPARE(boardText(), QStringLiteral("bonjour monde"));
        QVERIFY(!button("btnRedo")->isEnabled());
        QVERIFY(button("btnUndo")->isEnabled());
    }

    // A hundred words, each ended by Space: after the ring wraps, the 69 older
    // snapshots come back one by one, and the last one beeps.
    void undoAfterTheRingWraps()
    {
        // The paste puts the first word on the board through a command; every later word comes
        // after a Space.
        QGuiApplication::clipboard()->setText(QStringLiteral("m0"));
        QVERIFY(click("btnPaste"));
        QStringList words{QStringLiteral("m0")};
        // Word i is typed as Space then "mi", so the snapshot from that Space holds m0 up to
        // m(i-1).
        for (int i = 1; i < 100; ++i) {
            type(QStringLiteral(" m%1").arg(i));
            words << QStringLiteral("m%1").arg(i);
        }
        // back = 1 gives m0 … m98 (the Space before m99); back = 69 gives m0 … m30, the oldest one
        // left, which beeps.
        for (int back = 1; back <= 69; ++back) {
            QVERIFY(click("btnUndo"));
            // As the board was when the Space before word 100 - back went down.
            QCOMPARE(boardText(), QStringList(words.mid(0, 100 - back)).join(QLatin1Char(' ')));
            QCOMPARE(TestEnv::desktop().beeps.size(), back == 69 ? 1 : 0);
            QCOMPARE(button("btnUndo")->isEnabled(), back < 69);
        }
    }

    // The keys that end a word or a line take a snapshot before they act.
    void keysTakeSnapshots_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("after");
        QTest::newRow("Space") << int(Qt::Key_Space) << "un deux ";
        QTest::newRow("Enter") << int(Qt::Key_Return) << "un deux" + Break;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "un deux" + Break;
        // At the end of the board Backspace removes the 'x'; Delete removes nothing, yet still
        // takes a snapshot.
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "un deu";
        QTest::newRow("Delete") << int(Qt::Key_Delete) << "un deux";
    }
    void keysTakeSnapshots()
    {
        QFETCH(int, key);
        QFETCH(QString, after);
        setBoard(QStringLiteral("un deux"));
        // The caret at the end gives Backspace and Delete a known position to act on.
        m_board->moveCursor(QTextCursor::End);
        // setBoard() emptied the ring, so the single slot counted below comes from the key.
        QCOMPARE(undoRing().count(), 0);
        QTest::keyClick(m_board, Qt::Key(key));
        QCOMPARE(boardText(), after);
        QCOMPARE(undoRing().count(), 1);
        named<QToolButton>(m_form, "btnUndo")->setEnabled(true); // as the board's change handler does
        QVERIFY(click("btnUndo"));
        QCOMPARE(boardText(), QStringLiteral("un deux"));
    }

    void otherKeysTakeNoSnapshot()
    {
        // The board is modified, so letters take no snapshot; Left and F3 take none either.
        setBoard(QStringLiteral("abc"));
        QTest::keyClicks(m_board, QStringLiteral("xyz"));
        QTest::keyClick(m_board, Qt::Key_Left);
        QTest::keyClick(m_board, Qt::Key_F3);
        QCOMPARE(undoRing().count(), 0);
    }

    // F9 previews the board in the browser.
    void f9Previews()
    {
        setPreviewWaitsEnabled(false);
        setBoard(QStringLiteral("[b]gras[/b]"));
        // Set beforehand to show that F9 resets it.
        NumberedListOpen = true;
        QTest::keyClick(m_board, Qt::Key_F9);
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        // The preview is written to a local temp.html and opened as a file URL.
        QVERIFY(TestEnv::desktop().openedUrls.first().toLocalFile().endsWith(QLatin1String("/temp.html")));
        QVERIFY(!NumberedListOpen);
        QCOMPARE(boardText(), QStringLiteral("[b]gras[/b]"));
    }

    // F3 is swallowed; F1 reaches a command of its own once it exists; none of
    // them changes the board.
    void functionKeys()
    {
        setBoard(QStringLiteral("texte"));
        for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F3}) {
            QTest::keyClick(m_board, key);
            QCOMPARE(boardText(), QStringLiteral("texte"));
            QVERIFY(m_form->isVisible());
        }
        // FormKeyDown() returns true when it handles the key: plain F3 is handled, Shift+F3 is
        // not.
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QVERIFY(m_form->FormKeyDown(&f3));
        QKeyEvent shiftF3(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier);
        QVERIFY(!m_form->FormKeyDown(&shiftF3));
        // F1 opens the FAQ once, and no other handler sees the key.
        TestEnv::desktop().clear();
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QVERIFY(m_form->FormKeyDown(&f1));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
    }

    void escapeClosesTheWindow()
    {
        closeTheTip();
        QTest::keyClick(m_board, Qt::Key_Escape);
        QVERIFY(!m_form->isVisible());
    }

    void escapeOnAModifiedBoardAsksFirst()
    {
        closeTheTip();
        type(QStringLiteral("texte"));
        // Typing on the unedited board shows MagicBouton.
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isVisible());
        // Cancel is the preset reply to the quit question, so the window stays open.
        TestEnv::desktop().answer(Desktop::IdCancel);
        QTest::keyClick(m_board, Qt::Key_Escape);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::QuitQuestion);
        QVERIFY(m_form->isVisible());
        QCOMPARE(boardText(), QStringLiteral("texte"));
    }

    // Ctrl+Z belongs to the revert command, not to the undo ring.
    void ctrlZIsNotUndo()
    {
        setBoard(QStringLiteral("un"));
        m_board->moveCursor(QTextCursor::End);
        type(QStringLiteral(" deux"));
        // The text stays "un deux": the ring's snapshot from the Space is not used by Ctrl+Z.
        QTest::keyClick(m_board, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(boardText(), QStringLiteral("un deux"));
    }

    void clipboardShortcuts()
    {
        setBoard(QStringLiteral("un deux trois"));
        select(3, 4);
        QTest::keyClick(m_board, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("deux"));
        // Copy takes a snapshot even though the text does not change.
        QCOMPARE(undoRing().count(), 1);
        QCOMPARE(boardText(), QStringLiteral("un deux trois"));

        // Positions 8 to 12 of "un deux trois" are "trois".
        select(8, 5);
        QTest::keyClick(m_board, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("trois"));
        QCOMPARE(boardText(), QStringLiteral("un deux "));
        QCOMPARE(undoRing().count(), 2);
        // After the cut nothing is selected, so Cut and Copy are off.
        QVERIFY(!action("mmCut")->isEnabled());
        QVERIFY(!button("btnCopy")->isEnabled());

        m_board->moveCursor(QTextCursor::Start);
        // The ring holds two slots, yet Undo is still off until the paste turns it on.
        QVERIFY(!button("btnUndo")->isEnabled());
        QTest::keyClick(m_board, Qt::Key_V, Qt::ControlModifier);
        // Pasted at the start, "trois" lands in front of "un".
        QCOMPARE(boardText(), QStringLiteral("troisun deux "));
        QVERIFY(button("btnUndo")->isEnabled());
        QCOMPARE(undoRing().count(), 3);
        // Undo gives back the snapshot taken just before the paste.
        QVERIFY(click("btnUndo"));
        QCOMPARE(boardText(), QStringLiteral("un deux "));
    }

    // clang-format off
    void clipboardCommandsFromEveryPlace_data()
    {
        QTest::addColumn<QString>("cut");
        QTest::addColumn<QString>("paste");
        QTest::newRow("toolbar") << "btnCut" << "btnPaste";
        QTest::newRow("Édition menu") << "mmCut" << "mmPaste";
        QTest::newRow("popup menu") << "ppmCut" << "ppmPaste";
    }
    // clang-format on
    void clipboardCommandsFromEveryPlace()
    {
        QFETCH(QString, cut);
        QFETCH(QString, paste);
        setBoard(QStringLiteral("avant après"));
        // The first six characters are "avant " with its space, so pasting at the end gives
        // "aprèsavant ".
        select(0, 6);
        // Names found as tool buttons are clicked; the others are looked up as actions and
        // triggered.
        const auto fire = [this](const QString &name) {
            if (auto *b = m_form->findChild<QToolButton *>(name)) {
                QVERIFY(b->isEnabled());
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                QAction *a = m_form->findChild<QAction *>(name);
                QVERIFY(a && a->isEnabled());
                a->trigger();
            }
        };
        fire(cut);
        QCOMPARE(boardText(), QStringLiteral("après"));
        m_board->moveCursor(QTextCursor::End);
        fire(paste);
        QCOMPARE(boardText(), QStringLiteral("aprèsavant "));
        // The cut and the paste each take one snapshot.
        QCOMPARE(undoRing().count(), 2);
    }

    void selectAllAndMenuEnabling()
    {
        auto *edition = m_form->findChild<QMenu *>(QStringLiteral("Edition1"));
        QVERIFY(edition);
        // Emitting aboutToShow runs the menu's enabling handler without opening the menu.
        emit edition->aboutToShow();
        QVERIFY(!action("mmToutSelectionner")->isEnabled());
        QVERIFY(!action("mmRemplacer")->isEnabled());
        m_form->popupMenu()->popup(m_board->mapToGlobal(QPoint(5, 5)));
        QVERIFY(!action("ppmToutSelectionner")->isEnabled());
        QVERIFY(!action("ppmRechercher")->isEnabled());
        QVERIFY(!action("ppmRemplacer")->isEnabled());
        m_form->popupMenu()->hide();

        // With text on the board the same handlers turn on the items below.
        type(QStringLiteral("du texte"));
        emit edition->aboutToShow();
        QVERIFY(action("mmToutSelectionner")->isEnabled());
        QVERIFY(action("mmRemplacer")->isEnabled());
        m_form->popupMenu()->popup(m_board->mapToGlobal(QPoint(5, 5)));
        QVERIFY(action("ppmToutSelectionner")->isEnabled());
        QVERIFY(action("ppmRechercher")->isEnabled());
        QVERIFY(action("ppmRemplacer")->isEnabled());
        m_form->popupMenu()->hide();

        m_board->moveCursor(QTextCursor::End);
        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        // 8 is the length of "du texte", whatever the caret position was.
        QCOMPARE(m_board->selLength(), 8);
        QVERIFY(m_form->selectAllPending());
    }

    // Ctrl+A on a board that has text selects it even when the menu was never opened.
    void selectAllShortcutWithoutOpeningTheMenu()
    {
        setBoard(QStringLiteral("abc"));
        // setBoard() does not run the menu's handler, so the item is still off, yet Ctrl+A works.
        QVERIFY(!action("mmToutSelectionner")->isEnabled());
        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(m_board->selLength(), 3);
    }

    // clang-format off
    void transforms_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length"); // -1: the whole board
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper case, accented") << "mmMajuscules" << "élève à l'île" << 0 << -1 << "ÉLÈVE À L'ÎLE";
        // ß stays as it is while the other letters become capitals; the result keeps the input's
        // length.
        QTest::newRow("upper case leaves ß") << "ppmMajuscules" << "Straße" << 0 << -1 << "STRAßE";
        QTest::newRow("upper case of part") << "mmMajuscules" << "un deux trois" << 3 << 4 << "un DEUX trois";
        QTest::newRow("upper case, one letter") << "mmMajuscules" << "ça" << 0 << 1 << "Ça";
        // setPlainText() turns '\n' into a paragraph break, and the transform runs across it.
        QTest::newRow("upper case across lines") << "mmMajuscules" << "où\nça" << 0 << -1 << "OÙ" + Break + "ÇA";
        QTest::newRow("lower case, accented capitals")
            << "mmMinuscules" << "ÉCOLE ÀÇÈŒŸ" << 0 << -1 << "école àçèœÿ";
        QTest::newRow("lower case from the popup") << "ppmMinuscules" << "ABC Déf" << 4 << 3 << "ABC déf";
        QTest::newRow("reversal") << "mmReverse" << "abc" << 0 << -1 << "cba";
        // Reversing the whole board also reverses the order of the lines.
        QTest::newRow("reversal across line breaks")
            << "mmReverse" << "un\ndeux\ntrois" << 0 << -1 << "siort" + Break + "xued" + Break + "nu";
        QTest::newRow("reversal of part") << "ppmReverse" << "xyz abc" << 4 << 3 << "xyz cba";
        // With the default key, A, B, C become R, S, T, and decryption maps them back.
        QTest::newRow("encryption") << "mmCrypt" << "ABC" << 0 << -1 << "RST";
        QTest::newRow("decryption") << "ppmDecrypt" << "RST" << 0 << -1 << "ABC";
    }
    // clang-format on
    void transforms()
    {
        QFETCH(QString, command);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, expected);
        setBoard(text);
        // A length of -1 selects from start to the end of the board, measured after loading, where
        // each '\n' counts as one Break.
        select(start, length < 0 ? int(boardText().size()) - start : length);
        QVERIFY(run(command));
        QCOMPARE(boardText(), expected);
        // Undo brings the text back.
        QCOMPARE(undoRing().count(), 1);
        named<QToolButton>(m_form, "btnUndo")->setEnabled(true);
        QVERIFY(click("btnUndo"));
        // Undo gives back the loaded text, with its '\n' stored as paragraph breaks.
        QCOMPARE(boardText(), QString(text).replace(QLatin1Char('\n'), QChar::ParagraphSeparator));
    }

    // Encryption then decryption gives back every text exactly.
    void encryptThenDecrypt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("accents and euro") << QStringLiteral("Noël : ïùü ÏÙÜ — 12 € « ça » !");
        QTest::newRow("line breaks") << QStringLiteral("première ligne\ndeuxième\n\nquatrième\n");
        QTest::newRow("tabs and no-break spaces") << QStringLiteral("a\tb\u00a0: c\u202f!");
        // Characters outside Windows-1252, including one outside the Basic Multilingual Plane.
        QTest::newRow("outside the code page") << QStringLiteral("Łódź \U0001F600 日本 ąę");
        QString every;
        // Every byte from 1 to 255, decoded as Windows-1252; line-end bytes are left out because
        // line breaks have their own row.
        for (int b = 1; b < 256; ++b)
            if (b != '\n' && b != '\r')
                every += TextCodec::fromWindows1252(QByteArray(1, char(b)));
        QTest::newRow("every byte") << every;
    }
    void encryptThenDecrypt()
    {
        QFETCH(QString, text);
        setBoard(text);
        const QString original = boardText();
        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A then F6 encrypts the whole board, and Ctrl+A then F7 decrypts it.
        QTest::keyClick(m_board, Qt::Key_F6);
        QVERIFY(boardText() != original);
        // Encryption changes the text but keeps its length.
        QCOMPARE(boardText().size(), original.size());
        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_board, Qt::Key_F7);
        QCOMPARE(boardText(), original);
    }

    // A rich board keeps the formatting of each run through the case and
    // encryption commands.
    void richBoardKeepsRuns()
    {
        // Rich mode, so setHtml() keeps the bold and colour runs.
        m_board->setPlainTextMode(false);
        m_board->setHtml(QStringLiteral("<p>un <b>gras</b> <span style=\"color:#ff0000\">rouge</span></p>"));
        // Drops whatever loading the HTML did to the ring.
        RAZ();
        const QString before = m_board->toHtml();
        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(run(QStringLiteral("mmMajuscules")));
        QCOMPARE(boardText(), QStringLiteral("UN GRAS ROUGE"));
        QTextCursor c(m_board->document());
        // charFormat() reads the character before the position: 5 is 'R' in "GRAS", 10 is 'U' in
        // "ROUGE", and 2 is 'N' in "UN".
        c.setPosition(5);
        QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
        c.setPosition(10);
        QCOMPARE(c.charFormat().foreground().color(), QColor(Qt::red));
        c.setPosition(2);
        QVERIFY(c.charFormat().fontWeight() != int(QFont::Bold));

        // Undo on the rich board brings back the text with its formatting.
        const QString upper = m_board->toHtml();
        // Modified, so " fin" takes only the snapshot of its Space, holding the upper-case board.
        m_board->setModified(true);
        type(QStringLiteral(" fin"));
        QVERIFY(button("btnUndo")->isEnabled());
        QVERIFY(click("btnUndo"));
        QCOMPARE(m_board->toHtml(), upper);
        // The second Undo reaches the snapshot the upper-case command took, the original runs
        // included.
        QVERIFY(click("btnUndo"));
        QCOMPARE(m_board->toHtml(), before);
        QVERIFY(click("btnRedo"));
        QCOMPARE(m_board->toHtml(), upper);
    }

    // The key comes from the settings file.
    void encryptionKeyFromSettings()
    {
        // Written after the window was built, so the key is read when the command runs; 5 moves A,
        // B, C to F, G, H.
        IniFile(TestEnv::settingsFile()).writeInteger(QStringLiteral("CRYPT"), QStringLiteral("Key"), 5);
        setBoard(QStringLiteral("ABC"));
        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_board, Qt::Key_F6);
        QCOMPARE(boardText(), QStringLiteral("FGH"));
    }

    // Without a selection: the notice, the text unchanged, no snapshot.
    void selectionNotice_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("upper case") << "mmMajuscules";
        QTest::newRow("lower case") << "ppmMinuscules";
        QTest::newRow("reversal") << "mmReverse";
        QTest::newRow("encryption") << "mmCrypt";
        QTest::newRow("decryption") << "ppmDecrypt";
    }
    void selectionNotice()
    {
        QFETCH(QString, command);
        setBoard(QStringLiteral("du texte"));
        // Gets both one-time warnings out of the way, so the only box left is the notice.
        passCryptWarnings();
        QVERIFY(run(command));
        QCOMPARE(boardText(), QStringLiteral("du texte"));
        QCOMPARE(undoRing().count(), 0);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().title, Texts::SelectionNoticeTitle);
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::SelectionNotice);
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Information);
        // Focus goes back to the board after the notice.
        QVERIFY(m_board->hasFocus());
    }

    void caseCommandsOnAnEmptyBoardShowNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("upper case") << "mmMajuscules";
        QTest::newRow("lower case") << "mmMinuscules";
    }
    void caseCommandsOnAnEmptyBoardShowNothing()
    {
        QFETCH(QString, command);
        // An empty board leaves the item off, so it is enabled by hand; unlike selectionNotice, no
        // notice box appears.
        action(command.toLatin1().constData())->setEnabled(true);
        action(command.toLatin1().constData())->trigger();
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QCOMPARE(undoRing().count(), 0);
    }

    // Each warning comes once per run, before the selection test, also when
    // the first try had no selection; encryption and decryption each have theirs.
    void cryptWarningsOncePerRun()
    {
        auto &desktop = TestEnv::desktop();
        setBoard(QStringLiteral("secret"));
        // The first try without a selection shows the warning and then the selection notice.
        QTest::keyClick(m_board, Qt::Key_F6); // no selection
        QCOMPARE(desktop.boxes.size(), 2);
        QCOMPARE(desktop.boxes.at(0).title, Texts::CryptWarningTitle);
        QCOMPARE(desktop.boxes.at(0).text, Texts::CryptWarning);
        QCOMPARE(desktop.boxes.at(1).title, Texts::SelectionNoticeTitle);
        desktop.clear();

        select(0, 6);
        QTest::keyClick(m_board, Qt::Key_F6);
        QVERIFY(desktop.boxes.isEmpty());
        // The second try, with a selection, shows no box and encrypts.
        QVERIFY(boardText() != QStringLiteral("secret"));

        select(0, 6);
        QTest::keyClick(m_board, Qt::Key_F7);
        QCOMPARE(desktop.boxes.size(), 1);
        QCOMPARE(desktop.boxes.at(0).title, Texts::DecryptWarningTitle);
        QCOMPARE(desktop.boxes.at(0).text, Texts::DecryptWarning);
        QCOMPARE(boardText(), QStringLiteral("secret"));
        desktop.clear();
        select(0, 6);
        // Both warnings have been seen, so the popup's decryption and encryption run without any
        // box.
        QVERIFY(run(QStringLiteral("ppmDecrypt")));
        select(0, 6);
        QVERIFY(run(QStringLiteral("ppmCrypt")));
        QVERIFY(desktop.boxes.isEmpty());
    }

    // The revert commands: enabled by the case and encryption commands on an
    // opened file, never without a file. Without a selection the board does
    // not change, so what is seen is the command's own rule: the case commands
    // enable them, reversal and the encryption commands do not.
    void revertEnabling_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("fileOpen");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("upper case, file") << "mmMajuscules" << true << true << true;
        QTest::newRow("upper case, file, no selection") << "mmMajuscules" << true << false << true;
        QTest::newRow("lower case, file, no selection") << "ppmMinuscules" << true << false << true;
        QTest::newRow("lower case, no file") << "mmMinuscules" << false << true << false;
        QTest::newRow("upper case, no file, no selection") << "mmMajuscules" << false << false << false;
        QTest::newRow("encryption, file") << "mmCrypt" << true << true << true;
        QTest::newRow("encryption, file, no selection") << "mmCrypt" << true << false << false;
        QTest::newRow("decryption, file, no selection") << "ppmDecrypt" << true << false << false;
        QTest::newRow("decryption, file") << "mmDecrypt" << true << true << true;
        QTest::newRow("reversal, file, no selection") << "mmReverse" << true << false << false;
    }
    void revertEnabling()
    {
        QFETCH(QString, command);
        QFETCH(bool, fileOpen);
        QFETCH(bool, selection);
        QFETCH(bool, enabled);
        setBoard(QStringLiteral("abc"));
        passCryptWarnings();
        // The path label tells an opened file from Texts::NoFile.
        named<QLabel>(m_form, "LabelChemin")
            ->setText(fileOpen ? TestEnv::root() + QStringLiteral("/lettre.txt") : Texts::NoFile);
        // Both revert actions start off, so only the command can turn them on.
        named<QAction>(m_form, "mmRetablir")->setEnabled(false);
        named<QAction>(m_form, "ppmRetablir")->setEnabled(false);
        // Without a selection the caret sits at 1 with nothing selected.
        select(selection ? 0 : 1, selection ? 3 : 0);
        QVERIFY(run(command));
        QCOMPARE(named<QAction>(m_form, "mmRetablir")->isEnabled(), enabled);
        QCOMPARE(named<QAction>(m_form, "ppmRetablir")->isEnabled(), enabled);
    }

    // After "Tout sélectionner" a transform leaves the caret at the start and
    // clears the flag; a transform without selection clears it too.
    void selectAllFlag()
    {
        setBoard(QStringLiteral("un deux\ntrois"));
        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(m_form->selectAllPending());
        // Ctrl+U upper-cases the whole board and puts the caret at 0.
        QTest::keyClick(m_board, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(boardText(), "UN DEUX" + Break + "TROIS");
        QCOMPARE(m_board->textCursor().position(), 0);
        QVERIFY(!m_board->textCursor().hasSelection());
        QVERIFY(!m_form->selectAllPending());

        // Positions 3 to 6 are "DEUX"; after Ctrl+L the caret sits at the end of the selection, 3
        // + 4 = 7.
        select(3, 4);
        QTest::keyClick(m_board, Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(boardText(), "UN deux" + Break + "TROIS");
        QCOMPARE(m_board->textCursor().position(), 7);

        QTest::keyClick(m_board, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(m_form->selectAllPending());
        // Moving to the end drops the selection, so the reversal finds none and still clears the
        // flag.
        m_board->moveCursor(QTextCursor::End);
        QTest::keyClick(m_board, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(!m_form->selectAllPending());
    }

    void dateInsertion_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("F5") << "mmDate";
        QTest::newRow("popup") << "ppmDate";
    }
    void dateInsertion()
    {
        QFETCH(QString, command);
        setBoard(QStringLiteral("Le [date] !"));
        // Positions 3 to 8 cover "[date]".
        select(3, 6);
        // The command runs between the two times, so a second that ticks over during it is still
        // accepted.
        const QDateTime before = QDateTime::currentDateTime();
        QVERIFY(run(command));
        const QDateTime after = QDateTime::currentDateTime();
        const QString text = boardText();
        QVERIFY(text.startsWith(QLatin1String("Le ")) && text.endsWith(QLatin1String(" !")));
        // Drops the three characters of "Le " and the two of " !".
        const QString inserted = text.mid(3, text.size() - 5);
        QVERIFY2(inserted == TextTransforms::dateHeure(before) || inserted == TextTransforms::dateHeure(after),
                 qPrintable(inserted));
        // A day, a month word, a four-digit year and the time with seconds.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{1,2} \\S+ \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(inserted)
                    .hasMatch());
        QCOMPARE(undoRing().count(), 1);
        QVERIFY(m_board->hasFocus());
    }

    // clang-format off
    void emptyLines_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one") << "btnSaut1Ligne" << "fin" + Break;
        QTest::newRow("two") << "btnSaut2Ligne" << "fin" + Break + Break;
    }
    // clang-format on
    void emptyLines()
    {
        QFETCH(QString, button);
        QFETCH(QString, expected);
        setBoard(QStringLiteral("fin"));
        // The caret is at the start, yet the breaks go after "fin" and the caret ends up after
        // them.
        m_board->moveCursor(QTextCursor::Start);
        QVERIFY(click(button.toLatin1().constData()));
        QCOMPARE(boardText(), expected);
        // The line buttons take no snapshot.
        QCOMPARE(undoRing().count(), 0);
        QCOMPARE(m_board->textCursor().position(), int(expected.size()));
        QVERIFY(m_board->hasFocus());
    }

    void razEmptiesTheRing()
    {
        // Two Spaces, each taking a snapshot.
        type(QStringLiteral("a b c"));
        QVERIFY(undoRing().count() >= 2);
        // Enabled by hand, so the reset is seen turning them off.
        named<QToolButton>(m_form, "btnUndo")->setEnabled(true);
        named<QToolButton>(m_form, "btnRedo")->setEnabled(true);
        m_form->RAZ_Undo_Redo();
        QCOMPARE(undoRing().count(), 0);
        // Emptying the ring keeps its number of slots.
        QCOMPARE(undoRing().capacity(), TForm1::UndoSlots);
        QVERIFY(!button("btnUndo")->isEnabled());
        QVERIFY(!button("btnRedo")->isEnabled());
    }
};

PM_TEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
