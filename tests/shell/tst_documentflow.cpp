/*
 * Drives DocumentCommands against FakeHost, a bare window that holds only a board and a
 * recent-files menu, so each test sees what the flow reads and writes on disk and which host calls
 * it makes, without the main window. FakeHost stores each indicator the flow sets in public fields
 * and in a map of enabled commands, and the tests read these back after each command. init()
 * builds a fresh host, then a flow bound to it, and shows the window; cleanup() releases the flow
 * before the host it was built from. Answers for message boxes and file dialogs are set before the
 * command that asks for them.
 */
#include "filedialogs.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/documentfile.h"
#include "shell/documentcommands.h"
#include "shellkit/documenthost.h"
#include "shellkit/recentfilelist.h"
#include "shellkit/undoring.h"

#include <QDir>
#include <QMap>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QVBoxLayout>

#include <memory>

namespace {

// Separator stored between a document and its note, written here with CRLF breaks; the test turns
// them into "\n" when the document it follows had no CRLF of its own.
const QString Banner = QStringLiteral("\r\n\r\n\r\n\r\n                         oooooooooooooooooooooooooooooooooo\r\n"
                                      "   Le texte ci-dessous représente le contenu de la \"Ligne Jaune\" "
                                      "Pastelmoirine\r\n                         oooooooooooooooooooooooooooooooooo"
                                      "\r\n\r\n\r\n");

// A window of a board and the few indicators the flow sets, which keeps what
// the flow asks of it.
class FakeHost final : public DocumentHost
{
public:
    using Command = DocumentHost::Command;

    // The board and the recent menu are children of m_window, so they live exactly as long as the
    // host and the raw pointers below need no deleting.
    FakeHost()
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_board = new TRichXP(&m_window);
        layout->addWidget(m_board);
        m_recent = new QMenu(&m_window);
        m_window.resize(400, 300);
    }

    QWidget *window() const override { return &m_window; }
    TRichXP *board() const override { return m_board; }
    // shownPath() reads back whatever showPath() last stored, so the flow sees its own label and a
    // test can read it as path.
    QString shownPath() const override { return path; }
    void showPath(const QString &shown) override { path = shown; }
    void showSize(const QString &text) override { size = text; }
    // Panels are keyed by number; a panel never written reads back as an empty string through
    // QMap::value.
    void setStatusText(int panel, const QString &text) override { status[panel] = text; }
    bool unsavedShown() const override { return unsaved; }
    void showUnsaved(bool shown) override { unsaved = shown; }
    // Only commands the flow has passed here are in the map; isEnabled reports any other as
    // disabled.
    void enableCommand(Command command, bool enabled) override { m_enabled[command] = enabled; }
    void showStripCommands(bool shown) override { stripCommandsShown = shown; }
    // The strip's indicator calls are accepted and ignored, since no test here checks them.
    void showHideWindowCommands(bool) override {}
    void showStripLines(int) override {}
    void stopStripLed() override {}
    void clearStripLineCount() override {}
    QMenu *recentMenu() const override { return m_recent; }
    // Counts calls only; the open test just requires at least one.
    void boardChanged() override { ++changes; }
    void caretMoved() override {}
    // Counted so the revert test can require exactly one rewrap per revert.
    void wrapWords() override { ++wraps; }
    void resetUndo() override
    {
        // Rebuilds the undo ring through the same free functions the tests later step with
        // UndoRedoStep, then marks Undo and Redo disabled, so after a reset both read as
        // unavailable until the flow enables them.
        UndoFree();
        UndoInit(70);
        m_enabled[Command::Undo] = false;
        m_enabled[Command::Redo] = false;
    }
    void dismissMascot() override {}

    bool isEnabled(Command command) const { return m_enabled.value(command, false); }

    // Starts non-empty so shownPath() has a label to return before any document is opened.
    QString path = QStringLiteral("Fichier texte :    <non affecté>");
    QString size;
    QMap<int, QString> status;
    bool unsaved = false;
    bool stripCommandsShown = false;
    // Both counters only grow; tests compare them with a snapshot or with zero.
    int changes = 0;
    int wraps = 0;

private:
    // Mutable because window() is const yet returns a non-const pointer to it.
    mutable QWidget m_window;
    TRichXP *m_board = nullptr;
    QMenu *m_recent = nullptr;
    QMap<Command, bool> m_enabled;
};

} // namespace

// The document flow against a window of its own making: what it reads and
// writes, and what it asks of the window, without the main window.
class TestDocumentFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeHost> m_host;
    // Built in init() from *m_host; cleanup() drops it first so it never outlives that host.
    std::unique_ptr<DocumentCommands> m_flow;

    // Compares the board as DocumentFile::plainText gives it, paragraph breaks as "\n".
    QString board() const { return DocumentFile::plainText(m_host->board()->document()); }

    // Typing, as far as the flow sees it: the text and the board modified,
    // as the window's change handler leaves it.
    void type(const QString &text)
    {
        QTextCursor end(m_host->board()->document());
        end.movePosition(QTextCursor::End);
        end.insertText(text);
        // A cursor insert runs none of the window's key handling, so both flags are set here by
        // hand; the save and close questions go by them.
        m_host->board()->setModified(true);
        m_host->showUnsaved(true);
    }

private slots:
    void initTestCase() { QVERIFY(TestEnv::startDocumentTests()); }

    void init()
    {
        // Each test starts from fresh documents and a new host and flow, so the counters and the
        // indicator map start over.
        TestEnv::freshDocuments();
        m_host = std::make_unique<FakeHost>();
        m_flow = std::make_unique<DocumentCommands>(*m_host, QString());
        // Shown and waited on until exposed, so a window that never appears fails here rather than
        // inside a command.
        m_host->window()->show();
        QVERIFY(Await::exposed(m_host->window()));
    }

    void cleanup()
    {
        // The flow goes first, as it was built from the host.
        m_flow.reset();
        m_host.reset();
    }

    // Walks one document through open, save, revert and the note strip's questions, each step
    // checking the bytes on disk and what the host was told.
    void openSaveRevertAndTheStripQuestion()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Bonjour"));
        QSignalSpy used(m_flow.get(), &DocumentCommands::documentPathUsed);

        // Open, through the open dialog.
        answerFileDialog(a);
        // The dialog answer was set just before, so the open dialog takes this path.
        m_flow->open();
        QCOMPARE(board(), QStringLiteral("Bonjour"));
        QCOMPARE(m_host->path, QDir::toNativeSeparators(a));
        // "Bonjour" is 7 bytes on a single line, which gives this size text.
        QCOMPARE(m_host->size, QStringLiteral("7 octets pour texte de 1 lignes"));
        QCOMPARE(m_host->status.value(0), QStringLiteral("Chargement document via \"Ouvrir...\""));
        QVERIFY(m_host->changes > 0);
        QVERIFY(!m_host->unsaved);
        // After an open the save button is off and revert is on, the board matching the file.
        QVERIFY(!m_host->isEnabled(FakeHost::Command::SaveButton));
        QVERIFY(m_host->isEnabled(FakeHost::Command::Revert));
        // One documentPathUsed for the open; the save below brings it to 2.
        QCOMPARE(used.size(), 1);
        QCOMPARE(m_flow->recentFiles()->items(), QStringList{a});
        QVERIFY(m_host->isEnabled(FakeHost::Command::RecentFiles));
        QCOMPARE(m_host->recentMenu()->actions().size(), 1);
        QVERIFY(TestEnv::desktop().boxes.isEmpty());

        // Save.
        type(QStringLiteral(" monde"));
        // Panel 0 is set by hand so that any write to it by the save would show in the check
        // below.
        m_host->setStatusText(0, QStringLiteral("nouvelles"));
        QVERIFY(m_flow->save());
        QCOMPARE(TestEnv::readFile(a), QByteArray("Bonjour monde"));
        QVERIFY(!m_host->board()->isModified());
        QVERIFY(!m_host->unsaved);
        // A save writes nothing in panel 0.
        QCOMPARE(m_host->status.value(0), QStringLiteral("nouvelles"));
        // "Bonjour monde" is 13 bytes, still one line.
        QCOMPARE(m_host->size, QStringLiteral("13 octets pour texte de 1 lignes"));
        QCOMPARE(used.size(), 2);

        // Revert: the board as saved, the edits one undo away.
        type(QStringLiteral(" et adieu"));
        // Snapshot of the wrap counter: the revert must wrap exactly once more.
        const int wraps = m_host->wraps;
        m_flow->revert();
        QCOMPARE(board(), QStringLiteral("Bonjour monde"));
        QVERIFY(!m_host->board()->isModified());
        QVERIFY(!m_host->unsaved);
        QCOMPARE(m_host->wraps, wraps + 1);
        QVERIFY(m_host->isEnabled(FakeHost::Command::Undo));
        QVERIFY(!m_host->isEnabled(FakeHost::Command::Redo));
        // Revert turns itself off, the board now matching the file; undo is on because the dropped
        // edits were kept.
        QVERIFY(!m_host->isEnabled(FakeHost::Command::Revert));
        QVERIFY(undoRing().firstChangeKept());
        // UndoRedoStep with true undoes and with false redoes; each must report success and move
        // the board between the two texts.
        QVERIFY(UndoRedoStep(m_host->board(), true));
        QCOMPARE(board(), QStringLiteral("Bonjour monde et adieu"));
        QVERIFY(UndoRedoStep(m_host->board(), false));
        QCOMPARE(board(), QStringLiteral("Bonjour monde"));
        // Cleared so the closing question below concerns only the strip, hence a single box.
        m_host->board()->setModified(false);

        // The strip question while the window closes: Cancel keeps the note.
        QPlainTextEdit strip;
        strip.setPlainText(QStringLiteral("ma note"));
        strip.document()->setModified(true);
        m_flow->setNoteStrip(&strip);
        // The Cancel answer is set before the question is asked; boxes records each box shown.
        TestEnv::desktop().answer(Desktop::IdCancel);
        const DocumentCommands::StripAnswer cancelled = m_flow->askAboutNoteStrip(DocumentCommands::StripCaller::Close);
        QCOMPARE(cancelled.button, int(Desktop::IdCancel));
        // A StripAnswer converts to false when the user cancels, and keeps the button pressed.
        QVERIFY(!cancelled);
        QCOMPARE(m_flow->lastAnswer(), int(Desktop::IdCancel));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.last().text,
                 QStringLiteral("Avant de quitter :\r\ndésirez-vous sauvegarder le contenu de la Ligne Jaune ?"));
        QCOMPARE(strip.toPlainText(), QStringLiteral("ma note"));
        // Cancel writes nothing: the file still holds the last save.
        QCOMPARE(TestEnv::readFile(a), QByteArray("Bonjour monde"));

        // Saving asks again; Yes stores the note after the document, which the board then shows.
        TestEnv::desktop().answer(Desktop::IdYes);
        // The board is unmodified, yet the save still runs and asks, because the strip holds a
        // modified note.
        QVERIFY(m_flow->save());
        QCOMPARE(TestEnv::desktop().boxes.size(), 2);
        QCOMPARE(TestEnv::desktop().boxes.last().text,
                 QStringLiteral("Désirez-vous enregister le contenu de la Ligne Jaune ?"));
        QCOMPARE(m_flow->lastAnswer(), int(Desktop::IdYes));
        // The banner's line breaks are the file's own: this one had none, and takes the board's.
        const QString stored = QStringLiteral("Bonjour monde") +
                               QString(Banner).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) +
                               QStringLiteral("ma note");
        // Worked case: the file "Bonjour monde" had no CRLF, so stored is "Bonjour monde", the
        // banner with each CRLF as "\n", then "ma note"; the board then holds the same text.
        QCOMPARE(QString::fromUtf8(TestEnv::readFile(a)), stored);
        QCOMPARE(board(), stored);
        // A stored note leaves the strip empty and unmodified, so no further question follows.
        QVERIFY(strip.toPlainText().isEmpty());
        QVERIFY(!strip.document()->isModified());
        QVERIFY(!m_host->board()->isModified());
        QVERIFY(!m_host->isEnabled(FakeHost::Command::SaveButton));
        // Detached before the local strip goes out of scope.
        m_flow->setNoteStrip(nullptr);
    }

    // The window's closing questions, answered Cancel, No and Yes.
    void closingQuestions_data()
    {
        // "answer" is the button pressed, "closes" what askBeforeClosing must return, "file" the
        // bytes left on disk.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("cancel") << int(Desktop::IdCancel) << false << QByteArray("Texte");
        QTest::newRow("no") << int(Desktop::IdNo) << true << QByteArray("Texte");
        // Only Yes writes the typed " plus" to the file.
        QTest::newRow("yes") << int(Desktop::IdYes) << true << QByteArray("Texte plus");
    }
    void closingQuestions()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(QByteArray, file);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Texte"));
        // openFile loads the path directly, with no dialog.
        QVERIFY(m_flow->openFile(a));
        // On an unmodified board the question is skipped and closing is allowed, which the empty
        // box list confirms.
        QVERIFY(m_flow->askBeforeClosing());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        type(QStringLiteral(" plus"));
        TestEnv::desktop().answer(answer);
        QCOMPARE(m_flow->askBeforeClosing(), closes);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(
            TestEnv::desktop().boxes.first().text,
            QStringLiteral("Avant de quitter :\r\ndésirez-vous sauvegarder le contenu du Tableau Pastelmoirine ?"));
        QCOMPARE(m_flow->lastAnswer(), answer);
        QCOMPARE(TestEnv::readFile(a), file);
        // Reset so the flow is torn down over an unmodified board.
        m_host->board()->setModified(false);
    }
};

PM_TEST_MAIN(TestDocumentFlow)
#include "tst_documentflow.moc"
