/*
 * Tests the note strip (TLignJaune) and its viewer (TVisuLJ) against a real TForm1, through keys,
 * clicks and the form's own slots. Each test calls start(), which builds the form, then the viewer
 * as the form's child, then the strip that is handed both. Message boxes and beeps go through
 * TestEnv::desktop(), which records them and plays queued answers in the order they were queued,
 * so tests clear it and queue answers before the action that asks. cleanup() empties the strip and
 * the board's modified state so close() raises no question, then destroys strip, viewer and form
 * in reverse order of creation.
 */
#include "filedialogs.h"
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "controls/wkled.h"
#include "platform/documentfile.h"
#include "platform/textcodec.h"
#include "shell/tform1.h"
#include "shell/tlignjaune.h"
#include "shell/tvisulj.h"
#include "shellkit/texts.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

// The banner with the line breaks of a file that uses "\n".
QString bannerWith(const QString &lineBreak)
{
    // Every "\r\n" in Texts::StripBanner is swapped for lineBreak, so bannerWith("\r\n") leaves
    // the banner as it is and bannerWith("\n") gives the form a LF file stores.
    return QString(Texts::StripBanner).replace(QStringLiteral("\r\n"), lineBreak);
}

} // namespace

// The note strip and its viewer on the real windows, as the program creates
// them at start: opening rules, the LED and the counter, the note stored
// after its document, the transfers to the board, hiding the main window.
class TestNoteStrip : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // Created with the form as parent and passed to the strip's constructor, so it must exist
    // before m_strip.
    std::unique_ptr<TVisuLJ> m_viewer;
    std::unique_ptr<TLignJaune> m_strip;

    // Returns bool so that PM_VERIFY can fail from inside a helper; callers wrap it in QVERIFY. An
    // empty document starts the form with no file open, which is the "no document" row of
    // openingRules. Waiting for the form to be active matters because the key clicks that follow
    // go to the active window.
    [[nodiscard]] bool start(const QString &document = QString())
    {
        m_form = std::make_unique<TForm1>(nullptr, document);
        m_viewer = std::make_unique<TVisuLJ>(m_form.get());
        m_strip = std::make_unique<TLignJaune>(m_form.get(), m_viewer.get());
        m_form->show();
        m_form->activateWindow();
        PM_VERIFY(Await::active(m_form.get()));
        return true;
    }

    // Accented letters as a French keyboard gives them.
    static void typeText(QWidget *target, const QString &text)
    {
        // Each character goes out as a Key_unknown click that carries only its text, so letters
        // with no Qt key code, such as é or ô, still reach the edit as typed text.
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Opens the strip from the toolbar and types into it as a user does.
    [[nodiscard]] bool typeNote(const QString &text)
    {
        // The toolbar button is clicked only while the strip is hidden, so calling typeNote again
        // on an open strip adds text without touching the button.
        if (!m_strip->isVisible())
            QTest::mouseClick(named<QToolButton>(m_form, "btnLJ"), Qt::LeftButton);
        PM_VERIFY(m_strip->isVisible());
        m_strip->activateWindow();
        m_strip->EditLJ->setFocus();
        // Pieces are joined by Return presses: "a\nb" sends a, Return, b, and "une note\n" ends
        // with a Return followed by an empty piece that sends nothing.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(m_strip->EditLJ, Qt::Key_Return);
            typeText(m_strip->EditLJ, lines[i]);
        }
        // The comparison catches any key the edit refused or changed, so a test never goes on with
        // a note other than the one it asked for.
        PM_COMPARE(m_strip->EditLJ->toPlainText(), text);
        return true;
    }

    // The caret goes to the end first, so with "AAA" loaded, typing "XYZ" gives "AAAXYZ", the text
    // the open tests expect.
    void typeOnBoard(const QString &text)
    {
        m_form->activateWindow();
        m_form->board()->setFocus();
        m_form->board()->moveCursor(QTextCursor::End);
        typeText(m_form->board(), text);
    }

    // Read through DocumentFile::plainText, the same conversion the tests compare against the
    // decoded file bytes.
    QString board() const { return DocumentFile::plainText(m_form->board()->document()); }

private slots:
    // Runs once before all tests; its result fails the whole run if document tests cannot start.
    void initTestCase() { QVERIFY(TestEnv::startDocumentTests()); }

    // Each test gets fresh documents, so files written by one test are not seen by the next.
    void init() { TestEnv::freshDocuments(); }

    void cleanup()
    {
        // start() creates all three windows before its first check, so a non-null form also means
        // a strip exists here.
        if (m_form) {
            // Leave without questions.
            m_strip->EditLJ->clear();
            m_form->board()->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form->close();
        }
        m_strip.reset();
        m_viewer.reset();
        m_form.reset();
    }

    // The strip opens only while a .TXT document is open.
    void openingRules_data()
    {
        // An empty name means no file at all; beep is expected only when a document of the wrong
        // type is open. The "TXT" row checks that the extension test ignores case.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("beep");
        QTest::newRow("no document") << QString() << Texts::StripNoFile << false;
        QTest::newRow("rtf") << "lettre.rtf" << Texts::StripNotText << true;
        QTest::newRow("other extension") << "notes.md" << Texts::StripNotText << true;
        QTest::newRow("txt") << "notes.txt" << QString() << false;
        QTest::newRow("TXT") << "NOTES.TXT" << QString() << false;
    }
    void openingRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, beep);
        QString path;
        if (!name.isEmpty()) {
            path = TestEnv::document(name);
            // The .rtf row gets a minimal RTF body so the form loads it as rich text; every other
            // row gets a one-byte file.
            QVERIFY(TestEnv::writeFile(path, name.endsWith(QLatin1String(".rtf")) ? "{\\rtf1 x}" : "x"));
        }
        QVERIFY(start(path));
        // Cleared so that only boxes and beeps raised by the Ctrl+J below are counted.
        TestEnv::desktop().clear();
        QTest::keyClick(m_form->board(), Qt::Key_J, Qt::ControlModifier);
        // An empty expected message marks the rows in which the strip must open.
        if (message.isEmpty()) {
            QVERIFY(TestEnv::desktop().boxes.isEmpty());
            QVERIFY(m_strip->isVisible());
            QVERIFY(named<QToolButton>(m_form, "btnLJ")->isHidden());
            QVERIFY(!named<QToolButton>(m_form, "btnNoLJ")->isHidden());
            QVERIFY(!named<QToolButton>(m_form, "btnNoTG")->isHidden());
            QVERIFY(!named<QAction>(m_form, "mmLancerLigneJaune")->isVisible());
            QVERIFY(named<QAction>(m_form, "mmMasquerLigneJaune")->isVisible());
            QVERIFY(named<QAction>(m_form, "mmMasquerTG")->isVisible());
            QVERIFY(m_strip->LJPPMMasquerPastelmoirine->isVisible());
            QVERIFY(!m_strip->LJPPMRelancePastelmoirine->isVisible());
            // Hiding it gives the buttons back and keeps its text.
            m_strip->EditLJ->setPlainText(QStringLiteral("gardé"));
            QTest::mouseClick(named<QToolButton>(m_form, "btnNoLJ"), Qt::LeftButton);
            QVERIFY(!m_strip->isVisible());
            QVERIFY(!named<QToolButton>(m_form, "btnLJ")->isHidden());
            QVERIFY(named<QToolButton>(m_form, "btnNoLJ")->isHidden());
            QVERIFY(named<QToolButton>(m_form, "btnNoTG")->isHidden());
            QVERIFY(named<QAction>(m_form, "mmLancerLigneJaune")->isVisible());
            QCOMPARE(m_strip->EditLJ->toPlainText(), QStringLiteral("gardé"));
            return;
        }
        // A refused opening raises exactly one box, under the strip's own title, and leaves the
        // toolbar button in place.
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, message);
        QCOMPARE(TestEnv::desktop().boxes.first().title, Texts::StripTitle);
        QCOMPARE(TestEnv::desktop().beeps.contains(Desktop::Beep::Asterisk), beep);
        QVERIFY(!m_strip->isVisible());
        QVERIFY(!named<QToolButton>(m_form, "btnLJ")->isHidden());
    }

    // Along the bottom of the screen, over its width, one line high.
    void stripSitsAtTheBottomOfTheScreen()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "x"));
        QVERIFY(start(a));
        // The expected y uses bottom() + 1 because QRect::bottom() is the last pixel row: for an
        // area 1040 high at top 0, bottom() is 1039 and the strip covers rows 1016 to 1039.
        m_form->LigneBarre();
        const QRect area = m_form->screen()->availableGeometry();
        QCOMPARE(m_strip->geometry(), QRect(area.left(), area.bottom() + 1 - 24, area.width(), 24));
        // It follows the main window to another screen (here: back to the bottom of the same one).
        m_strip->move(area.left() + 50, area.top() + 50);
        QCOMPARE(m_strip->pos(), QPoint(area.left() + 50, area.top() + 50));
        // Emitting screenChanged with the same screen drives the repositioning without needing a
        // second monitor.
        emit m_form->windowHandle()->screenChanged(m_form->screen());
        QCOMPARE(m_strip->geometry(), QRect(area.left(), area.bottom() + 1 - 24, area.width(), 24));
        QVERIFY(m_strip->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(m_strip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // The LED and the counter follow what the strip holds.
    void ledAndCounter_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("counter");
        // The counter is empty for an empty strip; a trailing line break does not make a second
        // line, so "une note\n" still reads as one line.
        QTest::newRow("0 lines") << QString() << QString();
        QTest::newRow("1 line") << "une note"
                                << "Une seule ligne présente en Ligne Jaune";
        QTest::newRow("1 line and its break") << "une note\n"
                                              << "Une seule ligne présente en Ligne Jaune";
        QTest::newRow("2 lines") << "une note\nune autre"
                                 << "2 lignes présentes";
    }
    void ledAndCounter()
    {
        QFETCH(QString, note);
        QFETCH(QString, counter);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "x"));
        QVERIFY(start(a));
        // Something typed and taken back: the empty strip's state.
        QVERIFY(typeNote(QStringLiteral("z")));
        QTest::keyClick(m_strip->EditLJ, Qt::Key_Backspace);
        if (!note.isEmpty())
            QVERIFY(typeNote(note));
        QCOMPARE(named<QLabel>(m_form, "LabelCptLJ")->text(), counter);
        TWkLED *led = named<TWkLED>(m_form, "WkLED1");
        QCOMPARE(!led->isHidden(), !note.isEmpty());
        QCOMPARE(led->active(), !note.isEmpty());
        QCOMPARE(m_strip->EditLJ->document()->isModified(), !note.isEmpty());
        // The document counts as unsaved while the strip holds text.
        QCOMPARE(!named<QPushButton>(m_form, "MagicBouton")->isHidden(), !note.isEmpty());
        QCOMPARE(named<QToolButton>(m_form, "btnEnregistrer")->isEnabled(), !note.isEmpty());
        QCOMPARE(m_strip->LJPPMContenuLJ->isEnabled(), !note.isEmpty());
        QCOMPARE(m_strip->LJversSuperTableau->isEnabled(), !note.isEmpty());
        QCOMPARE(led->colorOff(), QColor(0xBF, 0x71, 0x60));
    }

    // Saving writes the document, the banner and the note in the file's own
    // encoding and line breaks, and the board then shows all three.
    void noteStoredAfterTheDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("utf-8, LF") << QByteArray("AAA\nd\xc3\xa9j\xc3\xa0\n") << "ma note\nvoil\u00e0"
                                   << QByteArray("AAA\nd\xc3\xa9j\xc3\xa0\n") + bannerWith("\n").toUtf8() +
                                          QByteArray("ma note\nvoil\xc3\xa0");
        QTest::newRow("windows-1252, CRLF")
            << QByteArray("caf\xe9\r\nfin") << "not\u00e9\ndeux"
            << QByteArray("caf\xe9\r\nfin") + bannerWith("\r\n").toLatin1() + QByteArray("not\xe9\r\ndeux");
    }
    void noteStoredAfterTheDocument()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, note);
        QFETCH(QByteArray, expected);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, bytes));
        QVERIFY(start(a));
        QVERIFY(typeNote(note));
        m_form->activateWindow();
        TestEnv::desktop().clear();
        // The single queued Yes answers the strip's save question, the only box Ctrl+S raises
        // here.
        TestEnv::desktop().answer(Desktop::IdYes);
        QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::StripQuestionSave);
        QCOMPARE(TestEnv::readFile(a), expected);
        // After saving, the board holds the whole file as TextCodec decodes it, banner and note
        // included, and the strip, LED, counter and save state all return to empty.
        QCOMPARE(board(), TextCodec::decode(expected).text);
        QVERIFY(m_strip->EditLJ->toPlainText().isEmpty());
        QVERIFY(!m_strip->EditLJ->document()->isModified());
        QVERIFY(named<TWkLED>(m_form, "WkLED1")->isHidden());
        QVERIFY(named<QLabel>(m_form, "LabelCptLJ")->text().isEmpty());
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        QVERIFY(!named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
    }

    // Open, answer Yes to the board and Yes to the strip, cancel the file
    // dialog: what was typed on the board is in the file, before the note.
    void openAfterSaveKeepsTheBoardsText()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        typeOnBoard(QStringLiteral("XYZ"));
        QVERIFY(typeNote(QStringLiteral("note")));
        m_form->activateWindow();
        TestEnv::desktop().clear();
        // Answers are used in the order asked: the board's save question comes before the strip's.
        TestEnv::desktop().answer(Desktop::IdYes); // the board
        TestEnv::desktop().answer(Desktop::IdYes); // the strip
        // An empty path cancels the open dialog, so the saved file stays loaded and its new
        // content can be checked.
        answerFileDialog(QString());
        QTest::keyClick(m_form->board(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(TestEnv::desktop().boxes.size(), 2);
        // The board is saved first, so "XYZ" typed on it comes before the banner and the note.
        const QByteArray expected = "AAAXYZ" + bannerWith("\n").toUtf8() + "note";
        QCOMPARE(TestEnv::readFile(a), expected);
        QCOMPARE(board(), QString::fromUtf8(expected));
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(m_strip->EditLJ->toPlainText().isEmpty());
    }

    // Declining the board and keeping the note: the note goes after the
    // document as stored, and the board's edits are not replaced meanwhile.
    void openDiscardKeepsTheBoardUntilAnotherOpens()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        typeOnBoard(QStringLiteral("XYZ"));
        QVERIFY(typeNote(QStringLiteral("note")));
        m_form->activateWindow();
        // Declining the board's save means the note is appended to the file as stored, "AAA", not
        // to the board's "AAAXYZ".
        TestEnv::desktop().answer(Desktop::IdNo);  // the board
        TestEnv::desktop().answer(Desktop::IdYes); // the strip
        answerFileDialog(QString());
        m_form->Ouvrir();
        QCOMPARE(TestEnv::readFile(a), "AAA" + bannerWith("\n").toUtf8() + "note");
        // The board keeps its unsaved edit and modified flag, since the cancelled dialog opened
        // nothing in its place.
        QCOMPARE(board(), QStringLiteral("AAAXYZ"));
        QVERIFY(m_form->board()->isModified());
    }

    // A strip save that cannot write leaves the file, the board and the note as they were.
    void failedAppendKeepsEverything()
    {
        // Skipped, with the reason OrdinaryUser gives, when it reports a failure.
        const TestEnv::OrdinaryUser user;
        if (!user.failure().isEmpty())
            QSKIP(qPrintable(user.failure()));
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        QVERIFY(typeNote(QStringLiteral("note")));
        // Owner read-only, so the append below cannot write the file.
        QFile::setPermissions(a, QFileDevice::ReadOwner);
        TestEnv::desktop().clear();
        TestEnv::desktop().answer(Desktop::IdYes);
        m_form->Enregistrer();
        // Write permission is given back before any check, which could return early and leave the
        // file read-only.
        QFile::setPermissions(a, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Two boxes: the strip's save question, then the save error with its error icon.
        QCOMPARE(TestEnv::desktop().boxes.size(), 2);
        QCOMPARE(TestEnv::desktop().boxes.last().title, Texts::SaveErrorTitle);
        QCOMPARE(TestEnv::desktop().boxes.last().icon, Desktop::Icon::Error);
        QCOMPARE(TestEnv::readFile(a), QByteArray("AAA"));
        QCOMPARE(board(), QStringLiteral("AAA"));
        QCOMPARE(m_strip->EditLJ->toPlainText(), QStringLiteral("note"));
        QVERIFY(m_strip->EditLJ->document()->isModified());
        QVERIFY(!named<TWkLED>(m_form, "WkLED1")->isHidden());
        QVERIFY(!named<QPushButton>(m_form, "MagicBouton")->isHidden());
        // Closing still asks: the note is not lost silently.
        TestEnv::desktop().answer(Desktop::IdCancel);
        QVERIFY(!m_form->close());
        QCOMPARE(TestEnv::desktop().boxes.last().text, Texts::StripQuestionClose);
    }

    // A document another program changed since it was opened is not replaced without asking.
    void documentChangedOnDisk_data()
    {
        // The answer is the one given to the changed-on-disk question; the strip's save question
        // is always answered Yes.
        QTest::addColumn<int>("answer");
        QTest::newRow("keep the file") << int(Desktop::IdNo);
        QTest::newRow("replace it") << int(Desktop::IdYes);
    }
    void documentChangedOnDisk()
    {
        QFETCH(int, answer);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        QVERIFY(typeNote(QStringLiteral("note")));
        // Rewriting the file after start() stands for another program changing it.
        QVERIFY(TestEnv::writeFile(a, "écrit ailleurs"));
        TestEnv::desktop().clear();
        TestEnv::desktop().answer(Desktop::IdYes); // the strip
        TestEnv::desktop().answer(answer);         // the file changed
        m_form->Enregistrer();
        QCOMPARE(TestEnv::desktop().boxes.size(), 2);
        QCOMPARE(TestEnv::desktop().boxes.last().text, Texts::stripChangedOnDisk(QDir::toNativeSeparators(a)));
        QCOMPARE(TestEnv::desktop().boxes.last().buttons, Desktop::Buttons::YesNo);
        // No keeps the outside bytes and leaves the note modified in the strip; Yes writes the
        // document as loaded, "AAA", plus banner and note over the outside change.
        if (answer == Desktop::IdNo) {
            QCOMPARE(TestEnv::readFile(a), QByteArray("écrit ailleurs"));
            QCOMPARE(m_strip->EditLJ->toPlainText(), QStringLiteral("note"));
            QVERIFY(m_strip->EditLJ->document()->isModified());
        } else {
            QCOMPARE(TestEnv::readFile(a), "AAA" + bannerWith("\n").toUtf8() + "note");
            QVERIFY(m_strip->EditLJ->toPlainText().isEmpty());
        }
    }

    // The strip's own commands put its text on the board.
    void stripToBoard_data()
    {
        // clean picks LJversSTClean, which also empties the strip; otherwise LJversSuperTableau
        // copies and keeps it.
        QTest::addColumn<bool>("clean");
        QTest::newRow("copy") << false;
        QTest::newRow("copy and clear") << true;
    }
    void stripToBoard()
    {
        QFETCH(bool, clean);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "début fin"));
        QVERIFY(start(a));
        QTextCursor caret = m_form->board()->textCursor();
        // "début " is six characters, so position 6 is just before "fin" and inserting "milieu "
        // gives "début milieu fin".
        caret.setPosition(6);
        m_form->board()->setTextCursor(caret);
        QVERIFY(typeNote(QStringLiteral("milieu ")));
        TestEnv::desktop().clear();
        (clean ? m_strip->LJversSTClean : m_strip->LJversSuperTableau)->trigger();
        QCOMPARE(board(), QStringLiteral("début milieu fin"));
        // Exactly one Asterisk beep comes with either transfer.
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>{Desktop::Beep::Asterisk});
        // Only the clean variant empties the strip, hides the LED and clears the counter.
        QCOMPARE(m_strip->EditLJ->toPlainText().isEmpty(), clean);
        QCOMPARE(named<TWkLED>(m_form, "WkLED1")->isHidden(), clean);
        QCOMPARE(named<QLabel>(m_form, "LabelCptLJ")->text().isEmpty(), clean);
    }

    // The viewer shows the strip whole and sends a selection to the board
    // between the current dialect's tags.
    void viewerTransfers_data()
    {
        // dialect is the objectName of a form action chosen by triggering it; key is sent with
        // Ctrl+Shift in the viewer. The board starts as "Bob" with the caret at its end, so each
        // expected value is "Bob" followed by what the transfer inserts; the MyBBG row inserts
        // nothing.
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("phpBB, a écrit") << "ForumsphpBB" << int(Qt::Key_A) << "Bob[b]Bob a écrit :[/b]\n";
        QTest::newRow("MD_N, a écrit") << "ForumsMD_N" << int(Qt::Key_A) << "Bob[g]Bob a écrit :[/g]\n";
        QTest::newRow("MyBBG, a écrit") << "ForumsMyBBG" << int(Qt::Key_A) << "Bob";
        QTest::newRow("phpBB, citation") << "ForumsphpBB" << int(Qt::Key_C) << "Bob[quote]Bob[/quote]\n\n";
        QTest::newRow("MD_N, italique") << "ForumsMD_N" << int(Qt::Key_I) << "Bob[quote][I]Bob[/I][/quote]\n\n";
        QTest::newRow("phpBB, partiel") << "ForumsphpBB" << int(Qt::Key_P)
                                        << "Bob[quote][I][...] Bob [...][/I][/quote]\n\n";
    }
    void viewerTransfers()
    {
        QFETCH(QString, dialect);
        QFETCH(int, key);
        QFETCH(QString, expected);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Bob"));
        QVERIFY(start(a));
        m_form->findChild<QAction *>(dialect)->trigger();
        m_form->board()->moveCursor(QTextCursor::End);
        QVERIFY(typeNote(QStringLiteral("Bob\nAlice")));
        // A double-click in the strip's edit opens the viewer.
        QTest::mouseDClick(m_strip->EditLJ->viewport(), Qt::LeftButton);
        QVERIFY(Await::exposed(m_viewer.get()));
        QCOMPARE(m_viewer->EditVisuLJ->toPlainText(), QStringLiteral("Bob\nAlice"));
        QCOMPARE(m_viewer->panelText(0), Texts::ViewerHint);
        // Right after opening, the caret stands on the last line.
        QCOMPARE(m_viewer->panelText(1), QStringLiteral("  Nombre total de lignes : 2"));
        // With no selection the transfer item is disabled.
        QVERIFY(!m_viewer->Selection_A_Ecrit_Vers_TG->isEnabled());
        // A fresh cursor starts at position 0, and extending it to the end of the first block
        // selects "Bob" alone.
        QTextCursor select(m_viewer->EditVisuLJ->document());
        select.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_viewer->EditVisuLJ->setTextCursor(select);
        QVERIFY(m_viewer->Selection_A_Ecrit_Vers_TG->isEnabled());
        QTest::keyClick(m_viewer->EditVisuLJ, Qt::Key(key), Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(board(), expected);
        // The selection lands on the clipboard in every row, including the one that adds nothing
        // to the board.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bob"));
    }

    // "Couper" takes the text out of the strip as well, and leaves the clipboard alone.
    void viewerCutAppliesToTheStrip()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "x"));
        QVERIFY(start(a));
        QVERIFY(typeNote(QStringLiteral("garder\nôter")));
        QGuiApplication::clipboard()->setText(QStringLiteral("presse-papiers"));
        // Clicking the LED also opens the viewer.
        QTest::mouseClick(named<TWkLED>(m_form, "WkLED1"), Qt::LeftButton);
        QVERIFY(Await::exposed(m_viewer.get()));
        // The viewer's caret starts at the end of "ôter"; extending back to the block start and
        // one character more takes the line break too, so the cut leaves "garder" with no trailing
        // break.
        QTextCursor select = m_viewer->EditVisuLJ->textCursor();
        select.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        select.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
        m_viewer->EditVisuLJ->setTextCursor(select);
        QTest::keyClick(m_viewer->EditVisuLJ, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(m_viewer->EditVisuLJ->toPlainText(), QStringLiteral("garder"));
        // The cut is applied to the strip as well, which stays modified and counts one line again.
        QCOMPARE(m_strip->EditLJ->toPlainText(), QStringLiteral("garder"));
        QVERIFY(m_strip->EditLJ->document()->isModified());
        QCOMPARE(named<QLabel>(m_form, "LabelCptLJ")->text(),
                 QStringLiteral("Une seule ligne présente en Ligne Jaune"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("presse-papiers"));
        // Escape closes the viewer.
        QTest::keyClick(m_viewer->EditVisuLJ, Qt::Key_Escape);
        QVERIFY(!m_viewer->isVisible());
    }

    // The strip's edit items follow what its memo allows.
    void stripMenuFollowsTheMemo()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "x"));
        QVERIFY(start(a));
        QGuiApplication::clipboard()->clear();
        // Invoking the aboutToShow signal runs the menu's enabling logic without opening a popup.
        QMetaObject::invokeMethod(m_strip->PPMLJ, "aboutToShow");
        // With an empty memo and an empty clipboard, undo, cut, copy, paste and select-all are all
        // disabled.
        for (QAction *item :
             {m_strip->EditUndo1, m_strip->EditCut1, m_strip->EditCopy1, m_strip->EditPaste1, m_strip->EditSelectAll1})
            QVERIFY2(!item->isEnabled(), qPrintable(item->objectName()));
        QVERIFY(typeNote(QStringLiteral("note")));
        m_strip->EditLJ->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("collé"));
        QMetaObject::invokeMethod(m_strip->PPMLJ, "aboutToShow");
        // After typing, selecting everything and filling the clipboard, all five items are
        // enabled.
        for (QAction *item :
             {m_strip->EditUndo1, m_strip->EditCut1, m_strip->EditCopy1, m_strip->EditPaste1, m_strip->EditSelectAll1})
            QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
        // Pasting replaces the whole selection, so the strip holds only "collé".
        m_strip->EditPaste1->trigger();
        QCOMPARE(m_strip->EditLJ->toPlainText(), QStringLiteral("collé"));
    }

    // An empty strip has nothing to show.
    void viewerOfAnEmptyStrip()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "x"));
        QVERIFY(start(a));
        // The slot is called directly on a strip that was never typed into; it refuses with a
        // StripEmpty box and an Exclamation beep.
        m_strip->LJPPMContenuLJClick();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::StripEmpty);
        QCOMPARE(TestEnv::desktop().beeps.last(), Desktop::Beep::Exclamation);
        QVERIFY(!m_viewer->isVisible());
    }

    // The strip can hide the main window and bring it back.
    void hideAndShowTheMainWindow()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "x"));
        QVERIFY(start(a));
        // The strip is opened first; btnNoTG then hides the main window while the strip stays up.
        QTest::mouseClick(named<QToolButton>(m_form, "btnLJ"), Qt::LeftButton);
        QTest::mouseClick(named<QToolButton>(m_form, "btnNoTG"), Qt::LeftButton);
        QVERIFY(!m_form->isVisible());
        QVERIFY(m_strip->isVisible());
        QVERIFY(!m_strip->LJPPMMasquerPastelmoirine->isVisible());
        QVERIFY(m_strip->LJPPMRelancePastelmoirine->isVisible());
        // The relaunch item brings the main window back and swaps the two menu items again.
        m_strip->LJPPMRelancePastelmoirine->trigger();
        QVERIFY(Await::exposed(m_form.get()));
        QVERIFY(named<QToolButton>(m_form, "btnLJ")->isHidden());
        QVERIFY(!named<QToolButton>(m_form, "btnNoLJ")->isHidden());
        QVERIFY(m_strip->LJPPMMasquerPastelmoirine->isVisible());
        QVERIFY(!m_strip->LJPPMRelancePastelmoirine->isVisible());
        // Quitting from the strip while the main window is hidden asks as a close does.
        m_strip->MasquerPstm();
        QVERIFY(typeNote(QStringLiteral("note")));
        TestEnv::desktop().clear();
        TestEnv::desktop().answer(Desktop::IdCancel);
        // Quitting shows the main window again and asks StripQuestionClose; Cancel keeps
        // everything open.
        m_strip->Quitter1->trigger();
        QVERIFY(m_form->isVisible());
        QCOMPARE(TestEnv::desktop().boxes.last().text, Texts::StripQuestionClose);
    }

    // A new document hides the strip and empties it.
    void newDocumentHidesTheStrip()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "x"));
        QVERIFY(start(a));
        QVERIFY(typeNote(QStringLiteral("note")));
        // No answers the save question NewPage asks for the note, so the file stays "x" and the
        // strip is emptied and hidden.
        TestEnv::desktop().answer(Desktop::IdNo);
        m_form->NewPage();
        QVERIFY(!m_strip->isVisible());
        QVERIFY(m_strip->EditLJ->toPlainText().isEmpty());
        QVERIFY(named<TWkLED>(m_form, "WkLED1")->isHidden());
        QVERIFY(!named<QToolButton>(m_form, "btnLJ")->isHidden());
        QCOMPARE(TestEnv::readFile(a), QByteArray("x"));
    }
};

PM_TEST_MAIN(TestNoteStrip)
#include "tst_notestrip.moc"
