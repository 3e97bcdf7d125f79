/*
 * Runs the document commands on the full main window TForm1, driving them through its actions,
 * tool buttons and key shortcuts and checking the board, the labels, the enabled commands and the
 * bytes on disk. Each test starts from fresh documents in init(), builds the window through
 * start() with an optional command-line path, and sets the answers for message boxes and file
 * dialogs before the command that asks them. Helpers type at the board's end with real keys,
 * attach a note strip as its window would hand it over, and check the state a successful open or
 * save leaves. cleanup() clears the modified flag, hides the magic button and detaches the strip
 * before closing.
 */
#include "filedialogs.h"
#include "filesizelimit.h"
#include "named.h"
#include "pixels.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/documentfile.h"
#include "platform/rtf.h"
#include "shell/tform1.h"
#include "shellkit/settingskeys.h"
#include "shellkit/texts.h"
#include "shellkit/texttransforms.h"
#include "shellkit/undoring.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>

namespace {

// Same separator as the flow test, CRLF breaks; stripYesAppendsBannerAndNote pins it at 214
// characters and equal to TForm1::GetIndicLJ(), and other tests turn its breaks into "\n" for
// files without CRLF.
const QString Banner = QStringLiteral("\r\n\r\n\r\n\r\n                         oooooooooooooooooooooooooooooooooo\r\n"
                                      "   Le texte ci-dessous représente le contenu de la \"Ligne Jaune\" "
                                      "Pastelmoirine\r\n                         oooooooooooooooooooooooooooooooooo"
                                      "\r\n\r\n\r\n");

// Two paragraphs: the first centred with "ami" bold, the second with "rouge" in colour 1 of the
// table, pure red, and "fin" in italics; the board reads it as "Cher ami\nrouge et fin".
const QByteArray LetterRtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                             "{\\colortbl ;\\red255\\green0\\blue0;}\\pard\\qc\\f0\\fs24 Cher {\\b ami}\\par"
                             "\\pard {\\cf1 rouge} et {\\i fin}}";

// Returns the format of the character at position: a cursor's charFormat is that of the character
// before it, hence position + 1. Worked: in "Cher ami\nrouge", position 5 is the "a" of "ami" and
// position 9 is the "r" of "rouge", the break at 8 counting as one position.
QTextCharFormat formatAt(const QTextDocument *doc, int position)
{
    // The cursor only reads, but QTextCursor takes a non-const document.
    QTextCursor c(const_cast<QTextDocument *>(doc));
    c.setPosition(position + 1);
    return c.charFormat();
}

} // namespace

// The document commands on the real main window: open, save, save as, new,
// revert and open with, their questions, and what bad files get.
class TestDocuments : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // Owned here and handed to the window as a plain pointer, so cleanup() detaches it from the
    // window before releasing it.
    std::unique_ptr<QPlainTextEdit> m_strip;

    // Returns true only once the window is active; [[nodiscard]] makes each caller wrap it in
    // QVERIFY, so a window that never activates fails the test.
    [[nodiscard]] bool start(const QString &commandLine = QString())
    {
        // A non-empty commandLine is opened while the window is built, so its document is on the
        // board once start() returns.
        m_form = std::make_unique<TForm1>(nullptr, commandLine);
        m_form->show();
        m_form->activateWindow();
        PM_VERIFY(Await::active(m_form.get()));
        return true;
    }

    void typeAtEnd(const QString &text)
    {
        // keyClicks sends real key events, so the window's own change handling runs (modified
        // flag, magic button, save commands), unlike a cursor insert.
        m_form->board()->setFocus();
        m_form->board()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_form->board(), text);
    }

    QString board() const { return DocumentFile::plainText(m_form->board()->document()); }

    // The note strip's memo as its window will hand it over.
    void attachStrip(const QString &text)
    {
        // Marked modified so the window counts the strip as holding an unsaved note.
        m_strip = std::make_unique<QPlainTextEdit>();
        m_strip->setPlainText(text);
        m_strip->document()->setModified(true);
        m_form->documents().setNoteStrip(m_strip.get());
        // As the strip's window does when it holds text.
        named<QToolButton>(m_form, "btnEnregistrer")->setEnabled(true);
        named<QAction>(m_form, "mmEnregistrer")->setEnabled(true);
    }

    // Checks what a successful open or save leaves: the path shown and held by both dialogs, an
    // unmodified board, the magic button hidden, save and undo off, and the kept copy equal to the
    // board.
    [[nodiscard]] bool verifyDocumentState(const QString &path)
    {
        PM_COMPARE(named<QLabel>(m_form, "LabelChemin")->text(), path);
        PM_COMPARE(m_form->documents().openDialogState().FileName, path);
        PM_COMPARE(m_form->documents().saveDialogState().FileName, path);
        PM_VERIFY(!m_form->board()->isModified());
        PM_VERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        PM_VERIFY(!named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
        PM_VERIFY(!named<QAction>(m_form, "mmEnregistrer")->isEnabled());
        PM_VERIFY(!named<QToolButton>(m_form, "btnUndo")->isEnabled());
        // TransitSuperTableau is the copy the revert restores; after an open or save it must match
        // the board.
        PM_COMPARE(DocumentFile::plainText(m_form->documents().document().TransitSuperTableau->document()), board());
        return true;
    }

    // A formatted document of 3,000 short paragraphs, one in five centred.
    static QByteArray largeRtf()
    {
        // Colour table entry 1 is the colour \cf1 selects below.
        QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                         "{\\colortbl ;\\red164\\green11\\blue181;}";
        // With i % 5 == 0 centred, paragraphs 0, 5, 10 and so on are centred: 600 of the 3,000.
        // Each holds its number in bold, an italic word and a coloured word.
        for (int i = 0; i < 3000; ++i)
            rtf += "\\pard" + QByteArray(i % 5 == 0 ? "\\qc" : "") + "\\f0\\fs24 Ligne {\\b " + QByteArray::number(i) +
                   "} en {\\i italique} et {\\cf1 violet}\\par\n";
        // Closes the outer group opened by {\rtf1.
        rtf += "}";
        return rtf;
    }

private slots:
    void initTestCase() { QVERIFY(TestEnv::startDocumentTests()); }

    void init() { TestEnv::freshDocuments(); }

    // Everything that could raise a question on close is cleared first, so closing the window asks
    // nothing.
    void cleanup()
    {
        if (m_form) {
            // Leave without questions.
            m_form->board()->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form->documents().setNoteStrip(nullptr);
            m_form->close();
        }
        m_form.reset();
        m_strip.reset();
    }

    // Each row gives the file name, its bytes, the text the board must show and whether it opens
    // as RTF.
    void commandLineDocument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("rtf");
        QTest::newRow("utf-8") << "message.txt" << QByteArray("Bonjour \xc3\xa0 tous\n") << "Bonjour à tous\n" << false;
        QTest::newRow("windows-1252") << "ancien.TXT" << QByteArray("caf\xe9\r\n\x80") << "café\n€" << false;
        QTest::newRow("rtf") << "lettre.rtf" << LetterRtf << "Cher ami\nrouge et fin" << true;
        // The format follows the extension: RTF bytes under a .txt name open as plain text, braces
        // and all.
        QTest::newRow("rtf named .txt stays raw") << "brut.txt" << QByteArray("{\\rtf1 x}") << "{\\rtf1 x}" << false;
    }
    void commandLineDocument()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(bool, rtf);
        const QString path = TestEnv::document(name);
        QVERIFY(TestEnv::writeFile(path, bytes));
        QVERIFY(start(path));
        QCOMPARE(board(), text);
        // plainTextMode is the opposite of the RTF column.
        QCOMPARE(m_form->board()->plainTextMode(), !rtf);
        QVERIFY(verifyDocumentState(path));
        // The copy kept of a formatted document serves the undo ring, so the
        // first key copies nothing, as after an open from the menu.
        QCOMPARE(undoRing().keepsCopyOf(m_form->board()->document()), rtf);
        // The size label opens with the file's byte count as written.
        QVERIFY(named<QLabel>(m_form, "LblPoids")
                    ->text()
                    .startsWith(QString::number(bytes.size()) + QStringLiteral(" octets")));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        // The toolbar's printing commands are as the menu's: there is text to print.
        QVERIFY(named<QAction>(m_form, "mmPrint")->isEnabled());
        QVERIFY(named<QAction>(m_form, "mmPreview")->isEnabled());
        QVERIFY(named<QToolButton>(m_form, "btnPrint")->isEnabled());
        QVERIFY(named<QToolButton>(m_form, "btnPreview")->isEnabled());
        QVERIFY(named<QToolButton>(m_form, "btnPDF")->isEnabled());
    }

    // The document's path is shown whole when there is room, its middle
    // elided when there is not; the window's width never follows it.
    void longPathLeavesTheWindowsWidth()
    {
        // "dossier des messages " is 21 characters, repeated 11 times: 231 characters before the
        // home path and "/message.txt" are added, so the path exceeds 240 on any home folder.
        const QString folder =
            QDir::homePath() + QLatin1Char('/') + QStringLiteral("dossier des messages ").repeated(11);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/message.txt");
        QVERIFY(path.size() > 240);
        QVERIFY(TestEnv::writeFile(path, "Bonjour\n"));
        QVERIFY(start());
        // PM_TRY_COMPARE waits for the resize to land before the open.
        m_form->resize(700, 500);
        PM_TRY_COMPARE(m_form->width(), 700);
        answerFileDialog(path);
        named<QAction>(m_form, "mmOuvrir")->trigger();
        auto *label = named<QLabel>(m_form, "LabelChemin");
        // The label's text holds the full path.
        QCOMPARE(label->text(), path);
        // Runs the posted events the new label text left, so a width change would show in the next
        // check.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m_form->width(), 700);
        // The least width the window asks for must stay below 700, else a layout could grow it to
        // fit the path.
        QVERIFY2(m_form->minimumSizeHint().width() < 700, "the window's least width follows the path");
        // The label ends inside the window.
        QVERIFY(label->geometry().right() < m_form->width());
    }

    // clang-format off
    void commandLineRelativePathAndFailures_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("message");
        // Each row starts the window with one bad path and the start of the one error message it
        // must show.
        QTest::newRow("missing") << TestEnv::document("absent.txt") << "Le fichier suivant est introuvable :";
        QTest::newRow("directory") << TestEnv::root() + "/docs" << "Le chemin suivant désigne un dossier";
        QTest::newRow("not rtf") << TestEnv::document("faux.rtf") << "Le fichier suivant n'est pas un document RTF valide";
        // A pipe would hang the program before its window shows.
        QTest::newRow("fifo") << TestEnv::document("tube.txt") << "Le chemin suivant ne désigne pas un fichier ordinaire";
        // enorme.txt is one byte over DocumentFile::MaxFileSize.
        QTest::newRow("too large") << TestEnv::document("enorme.txt") << "Le fichier suivant est trop volumineux";
    }
    // clang-format on
    void commandLineRelativePathAndFailures()
    {
        QFETCH(QString, argument);
        QFETCH(QString, message);
        // All bad files are built for each row, though each row opens only one; mkfifo must
        // succeed, so tube.txt may not exist yet.
        QVERIFY(TestEnv::writeFile(TestEnv::document("faux.rtf"), "Ceci n'est pas du RTF"));
        // Mode 0600 gives the owner read and write; QFile::encodeName turns the path into the
        // local 8-bit form mkfifo takes.
        QVERIFY(::mkfifo(QFile::encodeName(TestEnv::document("tube.txt")).constData(), 0600) == 0);
        {
            QFile big(TestEnv::document("enorme.txt"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(DocumentFile::MaxFileSize + 1)); // sparse: takes no room on disk
        }
        // A bad command-line path still lets the window start.
        QVERIFY(start(argument));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        // Exactly one box, titled as an open error.
        QCOMPARE(TestEnv::desktop().boxes.first().title, Texts::OpenErrorTitle);
        QVERIFY2(TestEnv::desktop().boxes.first().text.startsWith(message),
                 qPrintable(TestEnv::desktop().boxes.first().text));
        // Nothing is taken from the bad path: no file shown, an empty dialog state, board and size
        // label.
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), Texts::NoFile);
        QVERIFY(m_form->documents().openDialogState().FileName.isEmpty());
        QVERIFY(board().isEmpty());
        QVERIFY(named<QLabel>(m_form, "LblPoids")->text().isEmpty());
    }

    // A relative command-line path opens against the current folder and is kept as an absolute
    // path.
    void commandLineRelativePath()
    {
        QVERIFY(TestEnv::writeFile(TestEnv::document("relatif.txt"), "texte"));
        const QString old = QDir::currentPath();
        // The path is resolved at start, so the folder is set before start() and put back just
        // after.
        QDir::setCurrent(TestEnv::root());
        QVERIFY(start(QStringLiteral("docs/relatif.txt")));
        QDir::setCurrent(old);
        QCOMPARE(m_form->documents().openDialogState().FileName, TestEnv::document("relatif.txt"));
        QCOMPARE(board(), QStringLiteral("texte"));
    }

    // A document saved without a real change keeps its bytes.
    // clang-format off
    void unchangedSaveKeepsBytes_data()
    {
        // Each row's bytes must come back unchanged after a save with no real edit: encodings,
        // byte-order marks, line endings, a missing final break, separators and frame marks.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8, LF") << QByteArray("Premi\xc3\xa8re\nDeux\n");
        QTest::newRow("utf-8 with BOM, CRLF") << QByteArray("\xef\xbb\xbfPremi\xc3\xa8re\r\nDeux\r\n");
        QTest::newRow("windows-1252, CRLF") << QByteArray("Premi\xe8re\r\n\xab\xa0" "Deux\xa0\xbb\r\n");
        QTest::newRow("windows-1252, LF, no final break") << QByteArray("Premi\xe8re\nDeux \x80");
        // Rows holding NUL bytes pass their length, since the char* constructor would stop at the
        // first NUL: here 2 mark bytes plus 12 for six UTF-16 units make 14.
        QTest::newRow("utf-16le with mark, CRLF") << QByteArray("\xff\xfe" "B\0o\0n\0\r\0\n\0\xe9\0", 14);
        QTest::newRow("utf-16be with mark, LF") << QByteArray("\xfe\xff\0B\0\n\0\xe9", 8);
        QTest::newRow("utf-8, line and paragraph separators") << QByteArray("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\nd\xe2\x80\xa9\n");
        QTest::newRow("utf-8 with BOM, then U+FEFF") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "a\r\nb\r\n");
        QTest::newRow("utf-16le, separators") << QByteArray("\xff\xfe" "a\0\x28\x20" "b\0\x29\x20" "c\0\r\0\n\0", 16);
        QTest::newRow("utf-8, frame mark") << QByteArray("a\xef\xb7\x90" "b\n");
        QTest::newRow("utf-8, frame marks and separators") << QByteArray("a\xef\xb7\x91\xef\xb7\x90" "b\xe2\x80\xa9\xef\xb7\x91\r\n");
        QTest::newRow("utf-16be, frame marks") << QByteArray("\xfe\xff\0a\xfd\xd0\0b\xfd\xd1\0\n", 10);
    }
    // clang-format on
    void unchangedSaveKeepsBytes()
    {
        QFETCH(QByteArray, bytes);
        const QString path = TestEnv::document("octets.txt");
        QVERIFY(TestEnv::writeFile(path, bytes));
        QVERIFY(start(path));
        // A key typed and erased leaves the text as it was but the board modified, so the save
        // runs over an unchanged text.
        typeAtEnd(QStringLiteral("z"));
        QTest::keyClick(m_form->board(), Qt::Key_Backspace);
        QVERIFY(m_form->board()->isModified());
        QVERIFY(named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
        QTest::mouseClick(named<QToolButton>(m_form, "btnEnregistrer"), Qt::LeftButton);
        // The bytes written equal the bytes read: encoding, mark and breaks were all kept.
        QCOMPARE(TestEnv::readFile(path), bytes);
        QVERIFY(verifyDocumentState(path));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // Separators typed in the board are its line breaks; those the file held
    // stay characters, wherever the typing moved them.
    void typedBreaksBesideTheFilesSeparators()
    {
        const QString path = TestEnv::document("separateurs.txt");
        QVERIFY(TestEnv::writeFile(path, "un\xe2\x80\xa8"
                                         "deux\xe2\x80\xa9"
                                         "trois"));
        QVERIFY(start(path));
        // Ctrl+Home, "0" and Shift+Return put a typed forced break before "un"; Ctrl+End, Return
        // and "y" add a typed paragraph at the end. Both are written as "\n" while the file's own
        // separators stay where they were.
        QTest::keyClick(m_form->board(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(m_form->board(), QStringLiteral("0"));
        QTest::keyClick(m_form->board(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(m_form->board(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(m_form->board(), Qt::Key_Return);
        QTest::keyClicks(m_form->board(), QStringLiteral("y"));
        // Ctrl+S saves through the window's shortcut.
        QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TestEnv::readFile(path), QByteArray("0\nun\xe2\x80\xa8"
                                                     "deux\xe2\x80\xa9"
                                                     "trois\ny"));
    }

    // The separators a file holds stay characters of it when the note strip
    // is stored after the document, and after "Rétablir".
    void separatorsKeptByTheStripAndTheRevert_data()
    {
        QTest::addColumn<bool>("strip");
        QTest::newRow("strip stored") << true;
        QTest::newRow("reverted") << false;
    }
    void separatorsKeptByTheStripAndTheRevert()
    {
        // With strip true a note is stored after the document; otherwise text is typed and
        // reverted. Either way a later save with no real edit must give the same bytes.
        QFETCH(bool, strip);
        const QByteArray bytes("un\xe2\x80\xa8"
                               "deux\xe2\x80\xa9"
                               "trois\xef\xb7\x90quatre\n");
        const QString path = TestEnv::document("separateurs.txt");
        QVERIFY(TestEnv::writeFile(path, bytes));
        QVERIFY(start(path));
        QByteArray expected = bytes;
        if (strip) {
            attachStrip(QStringLiteral("note"));
            TestEnv::desktop().answer(Desktop::IdYes);
            QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(TestEnv::desktop().boxes.size(), 1);
            // The file has LF breaks, so the banner is stored with "\n" breaks, then the note.
            expected += QString(Banner).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8() + "note";
            QCOMPARE(TestEnv::readFile(path), expected);
        } else {
            typeAtEnd(QStringLiteral("ajout"));
            QVERIFY(named<QAction>(m_form, "mmRetablir")->isEnabled());
            named<QAction>(m_form, "mmRetablir")->trigger();
            QVERIFY(!m_form->board()->isModified());
        }
        // A key typed and erased, then a save: the kept text must still hold the separators as
        // characters, else these bytes would differ.
        typeAtEnd(QStringLiteral("z"));
        QTest::keyClick(m_form->board(), Qt::Key_Backspace);
        QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TestEnv::readFile(path), expected);
    }

    // A transform over a text holding separators of its own (frame marks, line
    // and paragraph separators) keeps each a character of the file, where the
    // transform puts it; undoing the transform gives the file back.
    void transformKeepsTheFilesSeparators_data()
    {
        // Five transforms, each with and without an undo after it: ten rows. Action names are
        // looked up on the window.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("undo");
        for (const char *action : {"mmMajuscules", "mmMinuscules", "mmReverse", "mmCrypt", "mmDecrypt"}) {
            QTest::addRow("%s", action) << QString::fromLatin1(action) << false;
            QTest::addRow("%s, then undo", action) << QString::fromLatin1(action) << true;
        }
    }
    void transformKeepsTheFilesSeparators()
    {
        QFETCH(QString, action);
        QFETCH(bool, undo);
        // Frame marks U+FDD0 and U+FDD1, a line separator, a paragraph separator and two "\n"
        // breaks, in mixed case so each transform changes something.
        const QString text = QStringLiteral("aB\uFDD0C\u00E9\uFDD1eF\u2028gH\u2029iJ\nkL\n");
        // File bytes: UTF-8 with each "\n" as CRLF, the form the save must write back.
        const auto bytesOf = [](const QString &t) { return t.toUtf8().replace("\n", "\r\n"); };
        const QString path = TestEnv::document("separateurs.txt");
        QVERIFY(TestEnv::writeFile(path, bytesOf(text)));
        QVERIFY(start(path));
        // Ctrl+A so the transform runs over the whole board.
        QTest::keyClick(m_form->board(), Qt::Key_A, Qt::ControlModifier);
        named<QAction>(m_form, qPrintable(action))->trigger();
        // Each transform leaves line breaks and the separators as they are,
        // so it gives the same text applied to the file's text whole.
        const int key = SettingsKeys::DefaultCryptKey;
        QString expected = action == QLatin1String("mmMajuscules")   ? TextTransforms::upperCase(text)
                           : action == QLatin1String("mmMinuscules") ? TextTransforms::lowerCase(text)
                           : action == QLatin1String("mmReverse")    ? TextTransforms::reversed(text)
                           : action == QLatin1String("mmCrypt")      ? TextTransforms::encrypted(text, key)
                                                                     : TextTransforms::decrypted(text, key);
        // A transform that left the text as it was would prove nothing about the separators.
        QVERIFY(expected != text);
        if (undo) {
            // One undo takes back the whole transform.
            QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
            expected = text;
        }
        // Same length as the file's text: no separator was dropped, merged or doubled.
        QCOMPARE(DocumentFile::plainText(m_form->board()->document()).size(), text.size());
        QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TestEnv::readFile(path), bytesOf(expected));
    }

    void saveKeepsEncodingOrSwitchesToUtf8()
    {
        const QString path = TestEnv::document("ancien.txt");
        QVERIFY(TestEnv::writeFile(path, "caf\xe9\r\n"));
        QVERIFY(start(path));
        typeAtEnd(QStringLiteral("ok"));
        // With only ASCII added the file keeps its single-byte encoding and its CRLF.
        m_form->Enregistrer();
        QCOMPARE(TestEnv::readFile(path), QByteArray("caf\xe9\r\nok"));
        // A character Windows-1252 cannot hold makes the file UTF-8 rather than a '?'.
        QTextCursor c(m_form->board()->document());
        c.movePosition(QTextCursor::End);
        // Ω lies outside the file's single-byte encoding.
        c.insertText(QStringLiteral(" Ω"));
        m_form->Enregistrer();
        // The whole file, earlier characters included, is rewritten in UTF-8, its CRLF kept.
        QCOMPARE(TestEnv::readFile(path), QByteArray("caf\xc3\xa9\r\nok \xce\xa9"));
    }

    // Ctrl+S writes what saving the board's text always wrote: paragraphs and
    // forced breaks as the file's breaks, no-break spaces, an object character
    // and a lone surrogate (as a replacement character in UTF-8) where they stand.
    // clang-format off
    void saveWritesTheBoardsCharacters_data()
    {
        // One row per encoding and break style; the characters inserted below must come out in
        // that same form.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8, LF") << QByteArray("d\xc3\xa9j\xc3\xa0\n");
        QTest::newRow("windows-1252, CRLF") << QByteArray("d\xe9j\xe0\r\n");
        // 8 bytes: a 2-byte mark and three UTF-16 units.
        QTest::newRow("utf-16le, CR") << QByteArray("\xff\xfe" "d\0\xe9\0\r\0", 8);
    }
    // clang-format on
    void saveWritesTheBoardsCharacters()
    {
        QFETCH(QByteArray, bytes);
        const QString path = TestEnv::document("car.txt");
        QVERIFY(TestEnv::writeFile(path, bytes));
        QVERIFY(start(path));
        typeAtEnd(QStringLiteral("un"));
        QTextCursor c(m_form->board()->document());
        c.movePosition(QTextCursor::End);
        // U+00A0 and U+202F are no-break spaces; insertBlock adds a paragraph and the line
        // separator a forced break.
        c.insertText(QStringLiteral("\u00A0deux\u202Ftrois"));
        c.insertBlock();
        c.insertText(QStringLiteral("ligne") + QChar(QChar::LineSeparator) + QStringLiteral("forcée"));
        // U+FFFC stands for an object; 0xD800 is a high surrogate with no low one after it.
        c.insertText(QString(QChar(QChar::ObjectReplacementCharacter)) + QChar(0xD800) + QStringLiteral("fin"));
        // What saving read from the board before: its text, breaks as "\n".
        TextCodec::Format format = TextCodec::decode(bytes).format;
        // The expected bytes are the board's text encoded in the format the file was read in, so
        // the save may add, drop or re-encode nothing else.
        const QByteArray expected = TextCodec::encode(board(), format);
        QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(TestEnv::readFile(path), expected);
        QVERIFY(verifyDocumentState(path));
        // After the save the kept copy is the board's text.
        QCOMPARE(m_form->documents().document().TransitSuperTableau->plainText(), board());
    }

    // "Rétablir" and the note strip see the text as the board showed it once
    // opened: a character the board takes for a break is a break there too.
    void savedCopyIsTheBoardAsOpened_data()
    {
        // "content" is written to the file as UTF-8; "shown" is what the board displays, each
        // separator or frame mark taken as a break.
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << QStringLiteral("un\ndeux €\n") << QStringLiteral("un\ndeux €\n");
        QTest::newRow("paragraph separator") << QStringLiteral("un\u2029deux") << QStringLiteral("un\ndeux");
        QTest::newRow("line separator") << QStringLiteral("un\u2028deux") << QStringLiteral("un\ndeux");
        QTest::newRow("frame marks") << QStringLiteral("a\uFDD0b\uFDD1c") << QStringLiteral("a\nb\nc");
    }
    void savedCopyIsTheBoardAsOpened()
    {
        QFETCH(QString, content);
        QFETCH(QString, shown);
        const QString path = TestEnv::document("ouvert.txt");
        QVERIFY(TestEnv::writeFile(path, content.toUtf8()));
        QVERIFY(start(path));
        QCOMPARE(board(), shown);
        // The kept copy already has those breaks, as the board showed them.
        QCOMPARE(m_form->documents().document().TransitSuperTableau->plainText(), shown);
        typeAtEnd(QStringLiteral(" ajout"));
        QTextCursor c(m_form->board()->document());
        // Position 1 splits the first paragraph, an edit the copy must not follow.
        c.setPosition(1);
        c.insertBlock();
        QCOMPARE(m_form->documents().document().TransitSuperTableau->plainText(), shown);
        QVERIFY(!m_form->documents().document().TransitSuperTableau->isEmpty());
        // ppmRetablir is the context-menu revert; it puts the copy back on the board.
        named<QAction>(m_form, "ppmRetablir")->trigger();
        QCOMPARE(board(), shown);
        QVERIFY(!m_form->board()->isModified());

        // Once saved, the copy is the text as saved, and stays so while the board changes.
        typeAtEnd(QStringLiteral("!"));
        QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
        // saved is the board after the save, the text the copy must now hold.
        const QString saved = board();
        QCOMPARE(m_form->documents().document().TransitSuperTableau->plainText(), saved);
        m_form->board()->selectAll();
        // Deleting everything leaves the copy as saved.
        QTest::keyClick(m_form->board(), Qt::Key_Delete);
        QCOMPARE(board(), QString());
        QCOMPARE(m_form->documents().document().TransitSuperTableau->plainText(), saved);
        QCOMPARE(DocumentFile::plainText(m_form->documents().document().TransitSuperTableau->document()), saved);
        QVERIFY(named<QAction>(m_form, "mmRetablir")->isEnabled());
        // Revert brings back the saved text over the empty board.
        named<QAction>(m_form, "mmRetablir")->trigger();
        QCOMPARE(board(), saved);
    }

    void lblPoidsText()
    {
        // 1500 + 2 + 1000 + 2 + 3 = 2507 bytes on three lines; the label groups thousands with a
        // no-break space.
        QByteArray bytes = QByteArray(1500, 'a') + "\r\n" + QByteArray(1000, 'b') + "\r\nfin";
        const QString path = TestEnv::document("poids.txt");
        QVERIFY(TestEnv::writeFile(path, bytes));
        QVERIFY(start(path));
        QCOMPARE(named<QLabel>(m_form, "LblPoids")->text(), QStringLiteral("2\u00A0507 octets pour texte de 3 lignes"));
        QTextCursor end(m_form->board()->document());
        end.movePosition(QTextCursor::End);
        // "\nencore" saved with the file's CRLF adds 2 + 6 = 8 bytes, giving 2515 on four lines.
        end.insertText(QStringLiteral("\nencore"));
        m_form->Enregistrer();
        QCOMPARE(named<QLabel>(m_form, "LblPoids")->text(), QStringLiteral("2\u00A0515 octets pour texte de 4 lignes"));
        // A new page clears the size label.
        m_form->NewPage();
        QVERIFY(named<QLabel>(m_form, "LblPoids")->text().isEmpty());
    }

    void openWithUnmodifiedBoard()
    {
        const QString a = TestEnv::document("a.txt");
        const QString b = TestEnv::document("b.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(TestEnv::writeFile(b, "BBB"));
        QVERIFY(start(a));
        // The spy starts after the command-line open, so only the Ctrl+O open counts.
        QSignalSpy used(&m_form->documents(), &DocumentCommands::documentPathUsed);
        QString shownFolder;
        // shownFolder receives the folder the dialog opened in, which must be that of the current
        // document.
        answerFileDialog(b, &shownFolder);
        // Ctrl+O on the window.
        QTest::keyClick(m_form.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(board(), QStringLiteral("BBB"));
        QVERIFY(verifyDocumentState(b));
        QCOMPARE(shownFolder, QFileInfo(a).absolutePath());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QVERIFY(named<QAction>(m_form, "mmRetablir")->isEnabled());
        QVERIFY(named<QAction>(m_form, "ppmRetablir")->isEnabled());
        // The open writes its message in panel 0 and leaves panels 1 and 2 empty.
        QCOMPARE(m_form->statusText(0), QStringLiteral("Chargement document via \"Ouvrir...\""));
        QVERIFY(m_form->statusText(1).isEmpty());
        QVERIFY(m_form->statusText(2).isEmpty());
        QVERIFY(named<QLabel>(m_form, "LblPoids")->text().startsWith(QStringLiteral("3 octets")));
        QCOMPARE(used.size(), 1);
        // The signal carries the opened path.
        QCOMPARE(used.first().first().toString(), b);
    }

    void openDialogCancelledChangesNothing()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        // An empty answer cancels the dialog.
        answerFileDialog(QString());
        QTest::mouseClick(named<QToolButton>(m_form, "btnOuvrir"), Qt::LeftButton);
        QCOMPARE(board(), QStringLiteral("AAA"));
        QVERIFY(verifyDocumentState(a));
        // The open message is not shown, as nothing was opened.
        QVERIFY(m_form->statusText(0) != Texts::OpenStatus);
    }

    void openQuestion_data()
    {
        // Yes saves the "!" to a.txt and opens b.txt; No drops it and opens; Cancel keeps board
        // and file.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("boardAfter");
        QTest::addColumn<QByteArray>("fileAAfter");
        QTest::newRow("yes") << int(Desktop::IdYes) << "BBB" << QByteArray("AAA!");
        QTest::newRow("no") << int(Desktop::IdNo) << "BBB" << QByteArray("AAA");
        QTest::newRow("cancel") << int(Desktop::IdCancel) << "AAA!" << QByteArray("AAA");
    }
    void openQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QString, boardAfter);
        QFETCH(QByteArray, fileAAfter);
        const QString a = TestEnv::document("a.txt");
        const QString b = TestEnv::document("b.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(TestEnv::writeFile(b, "BBB"));
        QVERIFY(start(a));
        typeAtEnd(QStringLiteral("!"));
        TestEnv::desktop().answer(answer);
        // Only Yes and No go on to the open dialog.
        if (answer != Desktop::IdCancel)
            answerFileDialog(b);
        named<QAction>(m_form, "mmOuvrir")->trigger();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const auto box = TestEnv::desktop().boxes.first();
        QCOMPARE(box.text, QStringLiteral("Avant d'ouvrir un fichier texte :\r\ndésirez-vous sauvegarder le contenu "
                                          "du Tableau Pastelmoirine ?"));
        QCOMPARE(box.buttons, Desktop::Buttons::YesNoCancel);
        // One exclamation beep comes with the question.
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>{Desktop::Beep::Exclamation});
        QCOMPARE(board(), boardAfter);
        QCOMPARE(TestEnv::readFile(a), fileAAfter);
        if (answer == Desktop::IdCancel) {
            QVERIFY(m_form->board()->isModified());
            QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isVisible());
            // Cancel leaves the board modified, the magic button shown and the path unchanged.
            QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), a);
        } else {
            QVERIFY(verifyDocumentState(b));
            // Revert is offered only after an open from an unmodified board.
            QVERIFY(!named<QAction>(m_form, "mmRetablir")->isEnabled());
        }
    }

    void openAfterYesWithSaveCancelledKeepsText()
    {
        QVERIFY(start());
        typeAtEnd(QStringLiteral("brouillon"));
        TestEnv::desktop().answer(Desktop::IdYes);
        answerFileDialog(QString()); // the save dialog, as there is no document yet
        // Cancelling that save stops the open: the draft stays on the board, still modified and
        // without a path.
        m_form->Ouvrir();
        QCOMPARE(board(), QStringLiteral("brouillon"));
        QVERIFY(m_form->board()->isModified());
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), Texts::NoFile);
    }

    void openBadRtfLeavesEverything()
    {
        const QString a = TestEnv::document("a.txt");
        const QString bad = TestEnv::document("image.rtf");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        // 11 bytes, NULs included, that are not RTF, under an .rtf name.
        QVERIFY(TestEnv::writeFile(bad, QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)));
        QVERIFY(start(a));
        answerFileDialog(bad);
        m_form->Ouvrir();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().title, Texts::OpenErrorTitle);
        // One error box; the board, its mode and the kept state stay those of a.txt.
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Error);
        QCOMPARE(board(), QStringLiteral("AAA"));
        QVERIFY(m_form->board()->plainTextMode());
        QVERIFY(verifyDocumentState(a));
    }

    void damagedRtfOpensWhatItHolds()
    {
        const QString path = TestEnv::document("coupe.rtf");
        // An unclosed bold group and an escaped character: the board shows what was read before
        // the file ends, with no box.
        QVERIFY(TestEnv::writeFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 D\\'e9but {\\b gras"));
        QVERIFY(start(path));
        QCOMPARE(board(), QStringLiteral("Début gras"));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // An RTF holding what the board cannot keep is not saved over without a
    // question: No keeps the file as it is, Yes saves without those elements.
    void rtfWithUnkeptElementsAsksBeforeTheFirstSave()
    {
        // A header, a picture and a table, the elements the box names in its text.
        const QString path = TestEnv::document("rapport.rtf");
        const QByteArray original = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\header En-tete}\\f0 Texte "
                                    "{\\pict\\pngblip 89504e47}\\trowd\\cellx900 case\\cell\\row}";
        QVERIFY(TestEnv::writeFile(path, original));
        QVERIFY(start(path));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        typeAtEnd(QStringLiteral("!"));
        // No keeps the file: nothing is written, and the board stays modified with the typed "!".
        TestEnv::desktop().answer(Desktop::IdNo);
        m_form->Enregistrer();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const auto box = TestEnv::desktop().boxes.first();
        QCOMPARE(box.buttons, Desktop::Buttons::YesNo);
        QVERIFY2(box.text.contains(QStringLiteral("images et objets, tableaux et en-têtes et pieds de page")),
                 qPrintable(box.text));
        // The box names the file by its native path.
        QVERIFY(box.text.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(TestEnv::readFile(path), original);
        QVERIFY(m_form->board()->isModified());
        QVERIFY(board().endsWith(QStringLiteral("!")));

        // Yes saves without the elements: the picture group is gone.
        TestEnv::desktop().answer(Desktop::IdYes);
        m_form->Enregistrer();
        QCOMPARE(TestEnv::desktop().boxes.size(), 2);
        QVERIFY(!m_form->board()->isModified());
        const QByteArray saved = TestEnv::readFile(path);
        QVERIFY(Rtf::isRtf(saved));
        QVERIFY(!saved.contains("\\pict"));

        // The file now holds only what the board keeps: later saves ask nothing.
        typeAtEnd(QStringLiteral("?"));
        m_form->Enregistrer();
        // No new box; the save went through and changed the file.
        QCOMPARE(TestEnv::desktop().boxes.size(), 2);
        QVERIFY(TestEnv::readFile(path) != saved);
    }

    // Saved as another file, the original keeps its elements and nothing is asked.
    void rtfWithUnkeptElementsSavedElsewhere()
    {
        const QString path = TestEnv::document("rapport.rtf");
        // A footnote is an element the board cannot keep.
        const QByteArray original = "{\\rtf1\\ansi Texte{\\footnote note}}";
        QVERIFY(TestEnv::writeFile(path, original));
        QVERIFY(start(path));
        typeAtEnd(QStringLiteral("!"));
        const QString copy = TestEnv::document("copie.rtf");
        answerFileDialog(copy);
        m_form->EnregistrerSous();
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QVERIFY(Rtf::isRtf(TestEnv::readFile(copy)));
        QCOMPARE(TestEnv::readFile(path), original);
    }

    // On a large formatted document, undo after the first keys gives back
    // the document as opened, and redo the keys typed, paragraph indents
    // included.
    void undoAfterTheFirstKeysOnALargeRtf_data()
    {
        // Rows differ only in how the document is opened: command line, or OuvrirFichier after an
        // empty start.
        QTest::addColumn<bool>("fromCommandLine");
        QTest::newRow("opened by the menu") << false;
        QTest::newRow("opened from the command line") << true;
    }
    void undoAfterTheFirstKeysOnALargeRtf()
    {
        QFETCH(bool, fromCommandLine);
        // toHtml compares formats as well as text.
        const auto content = [](const TRichXP *board) { return board->toHtml(); };
        const QString path = TestEnv::document("grand.rtf");
        QVERIFY(TestEnv::writeFile(path, largeRtf()));
        if (fromCommandLine) {
            QVERIFY(start(path));
        } else {
            QVERIFY(start());
            QVERIFY(m_form->OuvrirFichier(path));
        }
        TRichXP *board = m_form->board();
        QVERIFY(!board->plainTextMode());
        const QString opened = content(board);
        board->setFocus();
        // The caret goes to the end of paragraph 1500, the middle of the 3,000.
        QTextCursor caret(board->document()->findBlockByNumber(1500));
        caret.movePosition(QTextCursor::EndOfBlock);
        board->setTextCursor(caret);
        QTest::keyClicks(board, QStringLiteral(" un mot, puis"));
        QTest::keyClick(board, Qt::Key_Return);
        QTest::keyClicks(board, QStringLiteral("un autre"));
        const QString typed = content(board);
        QVERIFY(typed != opened);
        // At most 20 clicks, stopping once undo turns off; the bound ends the loop if it never
        // does.
        for (int i = 0; i < 20 && named<QToolButton>(m_form, "btnUndo")->isEnabled(); ++i)
            QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        // Undo ends disabled: nothing older than the document as opened is kept.
        QVERIFY(!named<QToolButton>(m_form, "btnUndo")->isEnabled());
        QCOMPARE(content(board), opened);
        // Redo, with the same bound, must reach the typed state.
        for (int i = 0; i < 20 && named<QToolButton>(m_form, "btnRedo")->isEnabled(); ++i)
            QTest::mouseClick(named<QToolButton>(m_form, "btnRedo"), Qt::LeftButton);
        QCOMPARE(content(board), typed);
    }

    // A key typed at the top of a large formatted document just opened, while
    // the board still lays it out, leaves the end of the document where it
    // is: Ctrl+End shows its last paragraphs.
    void endShownAfterTypingAtOnceOnALargeRtf()
    {
        const QString path = TestEnv::document("grand.rtf");
        QVERIFY(TestEnv::writeFile(path, largeRtf()));
        QVERIFY(start());
        QVERIFY(m_form->OuvrirFichier(path));
        TRichXP *board = m_form->board();
        QTextDocument *doc = board->document();
        // The last paragraph has no lines yet: the keys below come while the layout is still
        // running.
        QVERIFY(doc->lastBlock().layout()->lineCount() == 0);
        board->setFocus();
        QTest::keyClicks(board, QStringLiteral("Ici "));
        QTest::keyClick(board, Qt::Key_End, Qt::ControlModifier);
        // A point 4 pixels in and 8 above the viewport's bottom; the block there must be one of
        // the last five, 2995 to 2999.
        const QPoint bottomLeft(4, board->viewport()->height() - 8);
        QVERIFY(board->cursorForPosition(bottomLeft).blockNumber() >= 2995);
        QTest::keyClicks(board, QStringLiteral(" fin"));
        QVERIFY(board->cursorForPosition(bottomLeft).blockNumber() >= 2995);
        // The caret stays inside the viewport after the last keys.
        QVERIFY(board->viewport()->rect().contains(board->cursorRect().center()));
    }

    // Typing on a formatted document and undoing gives back each state as it
    // was, paragraph formats included: the small indent the board gives the
    // paragraph being written is not laid again on a state that undo or redo
    // brings back. A line break in keys is the Enter key.
    void undoGivesBackTheParagraphFormats_data()
    {
        // The paragraph where keys start: block 1 is centred, block 2 is the last, right-aligned.
        QTest::addColumn<int>("paragraph");
        QTest::addColumn<QString>("keys");
        QTest::newRow("within a centred paragraph") << 1 << QStringLiteral(" et encore");
        QTest::newRow("a new paragraph") << 1 << QStringLiteral("\nnouveau paragraphe");
        QTest::newRow("the last paragraph") << 2 << QStringLiteral(" pour finir");
    }

    void undoGivesBackTheParagraphFormats()
    {
        QFETCH(int, paragraph);
        QFETCH(QString, keys);
        const QString path = TestEnv::document("paragraphes.rtf");
        QVERIFY(TestEnv::writeFile(path, "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                                         "\\pard\\f0\\fs24 Titre\\par\\pard\\qc Un {\\b paragraphe} au centre\\par"
                                         "\\pard\\qr La fin, \\u224? droite}"));
        QVERIFY(start(path));
        TRichXP *board = m_form->board();
        QVERIFY(!board->plainTextMode());
        // Collects each paragraph's first-line indent, from start to end.
        const auto indents = [board] {
            QList<qreal> firstLines;
            for (QTextBlock b = board->document()->begin(); b.isValid(); b = b.next())
                firstLines << b.blockFormat().textIndent();
            return firstLines;
        };
        const QList<qreal> openedIndents = indents();
        const QString opened = board->toHtml();
        board->setFocus();
        QTextCursor caret(board->document()->findBlockByNumber(paragraph));
        caret.movePosition(QTextCursor::EndOfBlock);
        board->setTextCursor(caret);
        QStringList states{opened};
        // Before each space or Enter the current state is recorded, as a snapshot is taken at
        // those keys; the first undo must give back the last one recorded.
        for (const QChar c : keys) {
            if (c == u' ' || c == u'\n')
                states << board->toHtml(); // the snapshot the key takes
            if (c == u'\n')
                QTest::keyClick(board, Qt::Key_Return);
            else
                QTest::keyClick(board, c.toLatin1());
        }
        // typed is the final state; the check just below wants the written paragraph's indent of 5
        // points in pixels, 5 × logicalDpiX / 72, about 6.67 at 96 dpi.
        const QString typed = board->toHtml();
        // The paragraph written opens with its small indent.
        QCOMPARE(board->textCursor().blockFormat().textIndent(), 5.0 * board->logicalDpiX() / 72.0);

        QToolButton *undo = named<QToolButton>(m_form, "btnUndo");
        QVERIFY(undo->isEnabled());
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(board->toHtml(), states.last());
        // Bounded as above: at most 20 clicks, stopping once undo turns off.
        for (int i = 0; i < 20 && undo->isEnabled(); ++i)
            QTest::mouseClick(undo, Qt::LeftButton);
        QVERIFY(!undo->isEnabled());
        // Indents are compared on their own as well as within the HTML.
        QCOMPARE(indents(), openedIndents);
        QCOMPARE(board->toHtml(), opened);
        QToolButton *redo = named<QToolButton>(m_form, "btnRedo");
        for (int i = 0; i < 20 && redo->isEnabled(); ++i)
            QTest::mouseClick(redo, Qt::LeftButton);
        // Redo to the end gives back the typed state.
        QCOMPARE(board->toHtml(), typed);
    }

    // A paragraph that undo or redo puts back takes the indent it had then,
    // not that of the paragraph it lands beside, on a text as on a formatted
    // document.
    void undoGivesBackTheIndentOfAParagraph_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("deleteKey");
        // The same four lines as text and as RTF; only the text gets a Backspace row.
        const QByteArray text = "un\ndeux\ntrois\nquatre";
        const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\\pard\\f0\\fs24 "
                               "un\\par deux\\par trois\\par quatre}";
        QTest::newRow("text, Delete") << "lignes.txt" << text << int(Qt::Key_Delete);
        QTest::newRow("text, Backspace") << "lignes.txt" << text << int(Qt::Key_Backspace);
        QTest::newRow("RTF, Delete") << "lignes.rtf" << rtf << int(Qt::Key_Delete);
    }

    void undoGivesBackTheIndentOfAParagraph()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, deleteKey);
        const QString path = TestEnv::document(name);
        QVERIFY(TestEnv::writeFile(path, content));
        QVERIFY(start(path));
        TRichXP *board = m_form->board();
        // The mode follows the extension.
        QCOMPARE(board->plainTextMode(), name.endsWith(QStringLiteral(".txt")));
        const auto indents = [board] {
            QList<qreal> firstLines;
            for (QTextBlock b = board->document()->begin(); b.isValid(); b = b.next())
                firstLines << b.blockFormat().textIndent();
            return firstLines;
        };
        // The indent the board gives a paragraph being written, in pixels.
        const qreal indent = 5.0 * board->logicalDpiX() / 72.0;
        board->setFocus();
        // The second line is written in: it opens with the indent; the third was never touched.
        QTextCursor caret(board->document()->findBlockByNumber(1));
        caret.movePosition(QTextCursor::EndOfBlock);
        board->setTextCursor(caret);
        // One key at the end of the second line.
        QTest::keyClick(board, Qt::Key_S);
        const QList<qreal> written = indents();
        QCOMPARE(written.value(1), indent);
        QCOMPARE(written.value(2), 0.0);
        const QString before = board->toPlainText();
        // The whole written line goes.
        QTextCursor line(board->document()->findBlockByNumber(1));
        // From the start of the second block to the start of the third, so the key removes "deuxs"
        // and its break.
        line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        board->setTextCursor(line);
        QTest::keyClick(board, Qt::Key(deleteKey));
        QCOMPARE(board->toPlainText(), QStringLiteral("un\ntrois\nquatre"));
        const QList<qreal> deleted = indents();

        // Undo restores the written state's indents, and redo the deleted state's.
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(board->toPlainText(), before);
        QCOMPARE(indents(), written);
        QTest::mouseClick(named<QToolButton>(m_form, "btnRedo"), Qt::LeftButton);
        QCOMPARE(board->toPlainText(), QStringLiteral("un\ntrois\nquatre"));
        QCOMPARE(indents(), deleted);
    }

    // A formatted document typed in at its start and taken back by undo
    // shows its first row again, laid out and painted.
    void firstRowShownAfterUndoOnAnRtf()
    {
        const QString path = TestEnv::document("lettre.rtf");
        QVERIFY(TestEnv::writeFile(path, LetterRtf));
        QVERIFY(start(path));
        TRichXP *edit = m_form->board();
        edit->setFocus();
        // Keys at the very start of the first row.
        edit->moveCursor(QTextCursor::Start);
        QTest::keyClicks(edit, QStringLiteral("Un mot "));
        QToolButton *undo = named<QToolButton>(m_form, "btnUndo");
        // At most 10 clicks, stopping once undo turns off.
        for (int i = 0; i < 10 && undo->isEnabled(); ++i)
            QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(board(), QStringLiteral("Cher ami\nrouge et fin"));
        const QTextBlock first = edit->document()->begin();
        // The first block has lines again, so it was laid out.
        QVERIFY(first.layout()->lineCount() > 0);
        // The row's rectangle in viewport pixels, then a grab of what is painted there.
        const QRect row = edit->document()->documentLayout()->blockBoundingRect(first).toAlignedRect();
        const QImage shown = edit->viewport()->grab(row).toImage();
        // More than the caret: the row's words.
        QVERIFY(boxOfAllBut(shown, edit->viewport()->palette().color(QPalette::Base)).width() > 20);
    }

    void rtfDocumentKeepsFormatting()
    {
        const QString path = TestEnv::document("lettre.rtf");
        QVERIFY(TestEnv::writeFile(path, LetterRtf));
        QVERIFY(start(path));
        // An empty strip is attached, so the format switch below has a strip to set.
        attachStrip(QString());
        // Plaintext_RTF_TXT sets the board and the strip for the path's format: for an RTF name
        // the strip becomes read-only.
        m_form->Plaintext_RTF_TXT(path);
        QVERIFY(m_strip->isReadOnly());
        QVERIFY(!m_form->board()->plainTextMode());
        QTextDocument *doc = m_form->board()->document();
        QCOMPARE(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        // Position 5 is the "a" of "ami", bold.
        QCOMPARE(formatAt(doc, 5).fontWeight(), int(QFont::Bold));
        typeAtEnd(QStringLiteral("e"));
        // A strip holding text never goes after an RTF document.
        m_form->Enregistrer();
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        const QByteArray saved = TestEnv::readFile(path);
        QVERIFY(Rtf::isRtf(saved));
        QTextDocument back;
        // Reading the saved bytes back gives "fine", the typed "e" after "fin", and the formats.
        QVERIFY(Rtf::read(saved, &back).ok());
        QCOMPARE(DocumentFile::plainText(&back), QStringLiteral("Cher ami\nrouge et fine"));
        QCOMPARE(formatAt(&back, 5).fontWeight(), int(QFont::Bold));
        // Position 9 is the "r" of "rouge", after the break at 8: red.
        QCOMPARE(formatAt(&back, 9).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

        // A text document afterwards switches the board and the strip back.
        const QString text = TestEnv::document("simple.txt");
        QVERIFY(TestEnv::writeFile(text, "simple"));
        QVERIFY(m_form->OuvrirFichier(text));
        QVERIFY(m_form->board()->plainTextMode());
        // For a .txt path the strip is writable again.
        m_form->Plaintext_RTF_TXT(text);
        QVERIFY(!m_strip->isReadOnly());
    }

    void revertAfterEdits()
    {
        const QString path = TestEnv::document("lettre.rtf");
        QVERIFY(TestEnv::writeFile(path, LetterRtf));
        QVERIFY(start(path));
        attachStrip(QString());
        // Unmodified, so the strip raises no question during the revert.
        m_strip->document()->setModified(false);
        QTextDocument *doc = m_form->board()->document();
        // RTF of the board as opened, compared after the revert.
        const QByteArray original = Rtf::write(doc);
        typeAtEnd(QStringLiteral(" ajout"));
        QTextCursor c(doc);
        c.setPosition(0);
        // The first four characters, "Cher", made italic and struck out; mergeBlockFormat
        // right-aligns their paragraph.
        c.setPosition(4, QTextCursor::KeepAnchor);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        italic.setFontStrikeOut(true);
        c.mergeCharFormat(italic);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        c.mergeBlockFormat(right);
        // Word wrap turned off, which the revert must turn back on.
        m_form->WordWrapDesactiver();
        QVERIFY(named<QAction>(m_form, "mmRetablir")->isEnabled());
        const QString editedText = board();
        // RTF of the edited board, which undo must give back.
        const QByteArray edited = Rtf::write(doc);
        // Ctrl+Z is revert, not undo.
        m_form->board()->setFocus();
        QTest::keyClick(m_form->board(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(board(), QStringLiteral("Cher ami\nrouge et fin"));
        QCOMPARE(Rtf::write(doc), original);
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        // Both wrap actions show wrap on again.
        QVERIFY(named<QAction>(m_form, "MMWWActive")->isChecked());
        QVERIFY(!named<QAction>(m_form, "MMWWDesactive")->isChecked());
        QVERIFY(m_form->board()->wordWrap());
        QVERIFY(!named<QAction>(m_form, "mmRetablir")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "ppmRetablir")->isEnabled());
        // A revert never writes the file.
        QCOMPARE(TestEnv::readFile(path), LetterRtf);

        // What the revert dropped is one undo away, formatting included, and
        // the board is then modified again; redo reverts once more.
        QVERIFY(named<QToolButton>(m_form, "btnUndo")->isEnabled());
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(board(), editedText);
        QCOMPARE(Rtf::write(doc), edited);
        QVERIFY(m_form->board()->isModified());
        QVERIFY(named<QToolButton>(m_form, "btnRedo")->isEnabled());
        // Redo is the revert once more.
        QTest::mouseClick(named<QToolButton>(m_form, "btnRedo"), Qt::LeftButton);
        QCOMPARE(Rtf::write(doc), original);
    }

    // The copy kept of an RTF document opened over a text is the board as it
    // was opened, to its first paragraph's indent: "Rétablir" brings that back.
    void revertGivesTheRtfAsOpened()
    {
        // A text document first, so the RTF opens over it.
        const QString text = TestEnv::document("avant.txt");
        QVERIFY(TestEnv::writeFile(text, "Un texte ouvert avant"));
        const QString path = TestEnv::document("lettre.rtf");
        QVERIFY(TestEnv::writeFile(path, LetterRtf));
        QVERIFY(start(text));
        QVERIFY(m_form->OuvrirFichier(path));
        const QString opened = m_form->board()->toHtml();
        // The board as opened gives its first paragraph an indent, which the copy must keep.
        QVERIFY(opened.contains(QLatin1String("text-indent")));
        typeAtEnd(QStringLiteral(" ajout"));
        QTextCursor c(m_form->board()->document());
        c.setPosition(0);
        c.setPosition(4, QTextCursor::KeepAnchor);
        QTextCharFormat italic;
        italic.setFontItalic(true);
        c.mergeCharFormat(italic);
        QVERIFY(m_form->board()->toHtml() != opened);
        QVERIFY(named<QAction>(m_form, "mmRetablir")->isEnabled());
        named<QAction>(m_form, "mmRetablir")->trigger();
        // Exactly the HTML as opened, indent included.
        QCOMPARE(m_form->board()->toHtml(), opened);
        QVERIFY(!m_form->board()->isModified());
    }

    void revertPlainText()
    {
        const QString path = TestEnv::document("texte.txt");
        QVERIFY(TestEnv::writeFile(path, "original\n"));
        QVERIFY(start(path));
        typeAtEnd(QStringLiteral("modifie"));
        // Revert through the context menu.
        named<QAction>(m_form, "ppmRetablir")->trigger();
        QCOMPARE(board(), QStringLiteral("original\n"));
        QVERIFY(!m_form->board()->isModified());
        // One undo gives back the dropped text, modified.
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(board(), QStringLiteral("original\nmodifie"));
        QVERIFY(m_form->board()->isModified());
        // Typing after a revert, then undoing, comes back to the file as opened.
        named<QAction>(m_form, "ppmRetablir")->trigger();
        typeAtEnd(QStringLiteral("x"));
        // After a revert and one key, undo stops at the file as opened rather than at the text
        // from before the revert.
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(board(), QStringLiteral("original\n"));
    }

    void newQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QByteArray>("fileAfter");
        // Yes saves the "!" then clears; No clears without saving; Cancel keeps everything.
        QTest::newRow("yes") << int(Desktop::IdYes) << true << QByteArray("AAA!");
        QTest::newRow("no") << int(Desktop::IdNo) << true << QByteArray("AAA");
        QTest::newRow("cancel") << int(Desktop::IdCancel) << false << QByteArray("AAA");
    }
    void newQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, reset);
        QFETCH(QByteArray, fileAfter);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        typeAtEnd(QStringLiteral("!"));
        TestEnv::desktop().answer(answer);
        // Ctrl+N on the window.
        QTest::keyClick(m_form.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("Avant de créer un nouveau fichier texte :\r\ndésirez-vous sauvegarder le contenu du "
                                "Tableau Pastelmoirine ?"));
        QCOMPARE(TestEnv::readFile(a), fileAfter);
        // Cancel: board, path and modified flag unchanged, nothing more to check.
        if (!reset) {
            QCOMPARE(board(), QStringLiteral("AAA!"));
            QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), a);
            QVERIFY(m_form->board()->isModified());
            return;
        }
        // A new page clears the board, the path, both dialog states, the size label and the kept
        // copy, and leaves undo, redo and revert off.
        QVERIFY(board().isEmpty());
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), Texts::NoFile);
        QVERIFY(m_form->documents().openDialogState().FileName.isEmpty());
        QVERIFY(m_form->documents().saveDialogState().FileName.isEmpty());
        QVERIFY(named<QLabel>(m_form, "LblPoids")->text().isEmpty());
        QVERIFY(m_form->documents().document().TransitSuperTableau->document()->isEmpty());
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        QVERIFY(!named<QAction>(m_form, "mmRetablir")->isEnabled());
        QVERIFY(!named<QToolButton>(m_form, "btnUndo")->isEnabled());
        QVERIFY(!named<QToolButton>(m_form, "btnRedo")->isEnabled());
    }

    void newOnUnmodifiedBoardAsksNothing()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        // Unmodified board: no question.
        QTest::mouseClick(named<QToolButton>(m_form, "btnNew"), Qt::LeftButton);
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), Texts::NoFile);
        QVERIFY(board().isEmpty());
    }

    void saveWithoutPathIsSaveAs()
    {
        // No command line, so no path.
        QVERIFY(start());
        typeAtEnd(QStringLiteral("nouveau"));
        const QString path = TestEnv::document("nouveau");
        answerFileDialog(path);
        // Save with no path goes through save as and its dialog.
        named<QToolButton>(m_form, "btnEnregistrer")->click();
        // The text filter gives a name without extension its ".txt".
        QCOMPARE(TestEnv::readFile(path + QStringLiteral(".txt")), QByteArray("nouveau"));
        QVERIFY(verifyDocumentState(path + QStringLiteral(".txt")));
    }

    // A save writes nothing in panel 0: the date shown at start, or the
    // message of the open command, stays.
    void saveLeavesPanel0_data()
    {
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<bool>("openCommand");
        QTest::addColumn<QString>("shown");
        // After a command-line start panel 0 begins with the date prefix; after the open command
        // it holds the open message.
        const QString date = Texts::StatusDatePrefix;
        QTest::newRow("save, date") << false << false << date;
        QTest::newRow("save, message") << false << true << Texts::OpenStatus;
        QTest::newRow("save as, date") << true << false << date;
        QTest::newRow("save as, message") << true << true << Texts::OpenStatus;
    }
    void saveLeavesPanel0()
    {
        QFETCH(bool, saveAs);
        QFETCH(bool, openCommand);
        QFETCH(QString, shown);
        const QString path = TestEnv::document("panneau.txt");
        QVERIFY(TestEnv::writeFile(path, "texte"));
        if (openCommand) {
            QVERIFY(start());
            answerFileDialog(path);
            named<QAction>(m_form, "mmOuvrir")->trigger();
        } else {
            QVERIFY(start(path));
        }
        typeAtEnd(QStringLiteral("z"));
        // Read after typing, so the check compares panel 0 just before and after the save.
        const QString before = m_form->statusText(0);
        QVERIFY2(before.startsWith(shown), qPrintable(before));
        if (saveAs) {
            const QString other = TestEnv::document("autre.txt");
            answerFileDialog(other);
            named<QAction>(m_form, "mmEnregistrerSous")->trigger();
            QVERIFY(verifyDocumentState(other));
        } else {
            QTest::mouseClick(named<QToolButton>(m_form, "btnEnregistrer"), Qt::LeftButton);
            QVERIFY(verifyDocumentState(path));
        }
        QCOMPARE(m_form->statusText(0), before);
    }

    void saveAsOverExistingFile_data()
    {
        // The replace question: Yes overwrites autre.txt with the board; No and Cancel leave it.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("fileAfter");
        QTest::newRow("yes") << int(Desktop::IdYes) << QByteArray("AAA!");
        QTest::newRow("no") << int(Desktop::IdNo) << QByteArray("existant");
        QTest::newRow("cancel") << int(Desktop::IdCancel) << QByteArray("existant");
    }
    void saveAsOverExistingFile()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, fileAfter);
        const QString a = TestEnv::document("a.txt");
        const QString other = TestEnv::document("autre.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(TestEnv::writeFile(other, "existant"));
        QVERIFY(start(a));
        typeAtEnd(QStringLiteral("!"));
        TestEnv::desktop().answer(answer);
        answerFileDialog(other);
        named<QAction>(m_form, "mmEnregistrerSous")->trigger();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const auto box = TestEnv::desktop().boxes.first();
        // Title, text with the quoted path, three buttons and a warning icon.
        QCOMPARE(box.title, QStringLiteral("Remplacement de fichiers..."));
        QCOMPARE(box.text, QStringLiteral("Le fichier suivant existe déjà :\r\n\"") + other +
                               QStringLiteral("\"\r\n\r\nDésirez-vous le remplacer ?"));
        QCOMPARE(box.buttons, Desktop::Buttons::YesNoCancel);
        QCOMPARE(box.icon, Desktop::Icon::Warning);
        QCOMPARE(TestEnv::readFile(other), fileAfter);
        // a.txt is never written: save as writes only to the new name.
        QCOMPARE(TestEnv::readFile(a), QByteArray("AAA"));
        if (answer == Desktop::IdYes) {
            QVERIFY(verifyDocumentState(other));
        } else {
            // Refused: the document stays a.txt, still modified.
            QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), a);
            QCOMPARE(m_form->documents().openDialogState().FileName, a);
            QVERIFY(m_form->board()->isModified());
        }
    }

    void saveAsTakesTheFormatOfTheNewName()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Texte simple"));
        QVERIFY(start(a));
        typeAtEnd(QStringLiteral("."));
        // Spy started after the start, so only the save as counts.
        QSignalSpy used(&m_form->documents(), &DocumentCommands::documentPathUsed);
        const QString rtf = TestEnv::document("enrichi.rtf");
        answerFileDialog(rtf);
        m_form->EnregistrerSous();
        // The .rtf name makes the file RTF and takes the board out of plain text mode, its text
        // unchanged.
        QVERIFY(Rtf::isRtf(TestEnv::readFile(rtf)));
        QVERIFY(!m_form->board()->plainTextMode());
        QCOMPARE(board(), QStringLiteral("Texte simple."));
        QVERIFY(verifyDocumentState(rtf));
        QCOMPARE(used.size(), 1);

        // And back to plain text.
        typeAtEnd(QStringLiteral("!"));
        const QString txt = TestEnv::document("retour.txt");
        answerFileDialog(txt);
        // A .txt name writes plain bytes and puts the board back in plain text mode.
        m_form->EnregistrerSous();
        QCOMPARE(TestEnv::readFile(txt), QByteArray("Texte simple.!"));
        QVERIFY(m_form->board()->plainTextMode());
    }

    void protectedFolderRefused()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        // A file in the common folder, which the window refuses to open or write into.
        const QString inside = TestEnv::commonFolder() + QStringLiteral("/protege.txt");
        QVERIFY(TestEnv::writeFile(inside, "protégé"));
        QVERIFY(start(a));
        answerFileDialog(inside);
        // The open is refused with an information box; a.txt stays.
        m_form->Ouvrir();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().title,
                 QStringLiteral("Pastelmoirine et le dossier \"Program Files\"..."));
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(
            QStringLiteral("   DOSSIER PROTÉGÉ DE PASTELMOIRINE EN \"PROGRAM FILES\"\r\n\r\n")));
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Information);
        QCOMPARE(board(), QStringLiteral("AAA"));
        QVERIFY(verifyDocumentState(a));
        QVERIFY(m_form->statusText(0) != Texts::OpenStatus);

        // The box record is cleared, so the save as below counts from zero.
        TestEnv::desktop().clear();
        typeAtEnd(QStringLiteral("!"));
        const QString target = TestEnv::commonFolder() + QStringLiteral("/copie.txt");
        answerFileDialog(target);
        // Save as into the same folder is refused: nothing written, the document still a.txt and
        // modified.
        m_form->EnregistrerSous();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().title,
                 QStringLiteral("Pastelmoirine et le dossier \"Program Files..."));
        QVERIFY(TestEnv::desktop().boxes.first().text.endsWith(
            QStringLiteral("Merci de choisir un fichier se situant ailleurs qu'en \"Program Files\"...")));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(m_form->documents().openDialogState().FileName, a);
        QVERIFY(m_form->board()->isModified());
    }

    void protectedFolderRefusedOnCommandLine()
    {
        const QString inside = TestEnv::commonFolder() + QStringLiteral("/protege.txt");
        QVERIFY(TestEnv::writeFile(inside, "protégé"));
        // The refusal holds on the command line too: one box, nothing opened.
        QVERIFY(start(inside));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().title,
                 QStringLiteral("Pastelmoirine et le dossier \"Program Files\"..."));
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), Texts::NoFile);
        QVERIFY(board().isEmpty());
    }

    void failedSaveKeepsOldFileAndModifiedBoard()
    {
        const QString path = TestEnv::document("plein.txt");
        QVERIFY(TestEnv::writeFile(path, "ancien\n"));
        QVERIFY(start(path));
        // 3000 characters, well over the 1024-byte limit set below.
        typeAtEnd(QString(3000, QLatin1Char('x')));
        QVERIFY(m_form->board()->isModified());
        {
            // The limit holds for this scope only, so later writes are not capped.
            FileSizeLimit limit(1024);
            m_form->Enregistrer();
        }
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const auto box = TestEnv::desktop().boxes.first();
        QCOMPARE(box.title, Texts::SaveErrorTitle);
        QCOMPARE(box.icon, Desktop::Icon::Error);
        // The message says the old file was not changed, and the next check confirms it.
        QVERIFY2(box.text.contains(QStringLiteral("Le fichier existant n'a pas été modifié.")), qPrintable(box.text));
        QCOMPARE(TestEnv::readFile(path), QByteArray("ancien\n"));
        QVERIFY(m_form->board()->isModified());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isVisible());
        QVERIFY(named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
        // Revert still goes back to the file as it is.
        QCOMPARE(DocumentFile::plainText(m_form->documents().document().TransitSuperTableau->document()),
                 QStringLiteral("ancien\n"));

        // The folder gone: same answer.
        TestEnv::desktop().clear();
        // Removing the docs folder makes the next save fail another way, with its own message, the
        // board still modified.
        QDir(TestEnv::root() + QStringLiteral("/docs")).removeRecursively();
        m_form->Enregistrer();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.contains(
            QStringLiteral("Le dossier n'existe pas ou n'est pas accessible en écriture.")));
        QVERIFY(m_form->board()->isModified());
    }

    void openWith()
    {
        const QString tmp = TestEnv::userFolder() + QStringLiteral("/Pastelmoirine.tmp");
        QVERIFY(start());
        // With an empty board the command does nothing: no file, nothing opened.
        named<QAction>(m_form, "mmOuvrirAvec")->trigger();
        QVERIFY(TestEnv::desktop().openedWith.isEmpty());
        QVERIFY(!QFile::exists(tmp));

        typeAtEnd(QStringLiteral("Pour un autre programme"));
        named<QAction>(m_form, "mmOuvrirAvec")->trigger();
        // After typing, the board goes to the .tmp file in the user folder, which is handed on to
        // be opened.
        QCOMPARE(TestEnv::desktop().openedWith, QStringList{tmp});
        QCOMPARE(TestEnv::readFile(tmp), QByteArray("Pour un autre programme"));

        // While an RTF document is open the file is RTF.
        const QString path = TestEnv::document("lettre.rtf");
        QVERIFY(TestEnv::writeFile(path, LetterRtf));
        QVERIFY(m_form->OuvrirFichier(path));
        // With an RTF document open, the file handed on is RTF of the board.
        named<QAction>(m_form, "mmOuvrirAvec")->trigger();
        const QByteArray written = TestEnv::readFile(tmp);
        QVERIFY(Rtf::isRtf(written));
        QTextDocument back;
        QVERIFY(Rtf::read(written, &back).ok());
        QCOMPARE(DocumentFile::plainText(&back), QStringLiteral("Cher ami\nrouge et fin"));
    }

    void magicButtonCopiesTheWholeBoard()
    {
        QVERIFY(start());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        typeAtEnd(QStringLiteral("Bonjour"));
        QTextCursor c(m_form->board()->document());
        c.movePosition(QTextCursor::End);
        // A no-break space and a break added through a cursor.
        c.insertText(QStringLiteral("\u00A0!\nfin"));
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isVisible());
        // The caret is moved to the start: the copy still takes the whole board, not from the
        // caret.
        m_form->board()->moveCursor(QTextCursor::Start);
        QTest::mouseClick(named<QPushButton>(m_form, "MagicBouton"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Bonjour\u00A0!\nfin"));
        // Copying gives an asterisk beep and puts focus back on the board.
        QCOMPARE(TestEnv::desktop().beeps.last(), Desktop::Beep::Asterisk);
        QVERIFY(m_form->board()->hasFocus());
    }

    // The note strip's question speaks of the command that asks it.
    // clang-format off
    void stripQuestionWording_data()
    {
        // The action name and the question text for each command.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("question");
        QTest::newRow("save") << "mmEnregistrer" << "Désirez-vous enregister le contenu de la Ligne Jaune ?";
        QTest::newRow("save as") << "mmEnregistrerSous"
                                 << "Avant de passer dans le nouveau fichier texte renommé :\r\nDésirez-vous "
                                    "enregister le contenu de la Ligne Jaune ?";
        QTest::newRow("open") << "mmOuvrir"
                              << "Avant de d'ouvrir un nouveau fichiet texte :\r\ndésirez-vous sauvegarder le "
                                 "contenu de la Ligne Jaune ?";
        QTest::newRow("new") << "mmNew"
                             << "Avant de créer un nouveau fichiet texte :\r\ndésirez-vous sauvegarder le contenu "
                                "de la Ligne Jaune ?";
        QTest::newRow("close") << "Quitter2"
                               << "Avant de quitter :\r\ndésirez-vous sauvegarder le contenu de la Ligne Jaune ?";
    }
    // clang-format on
    void stripQuestionWording()
    {
        QFETCH(QString, command);
        QFETCH(QString, question);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "AAA"));
        QVERIFY(start(a));
        attachStrip(QStringLiteral("note"));
        TestEnv::desktop().answer(Desktop::IdCancel);
        // Only the save-as row needs a file name answered.
        if (command == QLatin1String("mmEnregistrerSous"))
            answerFileDialog(TestEnv::document("b.txt"));
        // Each row's action is found by object name and triggered.
        m_form->findChild<QAction *>(command)->trigger();
        QVERIFY(!TestEnv::desktop().boxes.isEmpty());
        QCOMPARE(TestEnv::desktop().boxes.last().text, question);
        QCOMPARE(TestEnv::desktop().boxes.last().buttons, Desktop::Buttons::YesNoCancel);
        // lastSaveAnswer records the button pressed.
        QCOMPARE(m_form->lastSaveAnswer(), int(Desktop::IdCancel));
        // Cancel abandons the command: the strip keeps its text, the window stays.
        QCOMPARE(m_strip->toPlainText(), QStringLiteral("note"));
        QVERIFY(m_strip->document()->isModified());
        QVERIFY(m_form->isVisible());
        // In the close row the window stays open and is not closing.
        QVERIFY(!m_form->isClosing());
    }

    void stripYesAppendsBannerAndNote()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Message\r\n"));
        QVERIFY(start(a));
        typeAtEnd(QStringLiteral("suite"));
        attachStrip(QStringLiteral("ma note\nligne 2"));
        TestEnv::desktop().answer(Desktop::IdYes);
        m_form->Enregistrer();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        // Pinned at 214 characters, and the same text the window uses.
        QCOMPARE(Banner.size(), 214);
        QCOMPARE(TForm1::GetIndicLJ(), Banner);
        // The file is CRLF, so the banner keeps its CRLF and the note's "\n" becomes CRLF:
        // "Message\r\nsuite", the banner, then "ma note\r\nligne 2".
        const QByteArray expected = "Message\r\nsuite" + Banner.toUtf8() + "ma note\r\nligne 2";
        QCOMPARE(TestEnv::readFile(a), expected);
        // The board shows the document as stored, the strip is emptied.
        QCOMPARE(board(), QString::fromUtf8(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QVERIFY(m_strip->toPlainText().isEmpty());
        QVERIFY(!m_strip->document()->isModified());
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
        QVERIFY(!named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
    }

    void stripNoDropsTheNote()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Message"));
        QVERIFY(start(a));
        attachStrip(QStringLiteral("ma note"));
        // No drops the note: the file keeps its bytes and the strip is emptied.
        TestEnv::desktop().answer(Desktop::IdNo);
        m_form->Enregistrer();
        QCOMPARE(TestEnv::readFile(a), QByteArray("Message"));
        QVERIFY(m_strip->toPlainText().isEmpty());
        QVERIFY(!m_strip->document()->isModified());
        QCOMPARE(m_form->lastSaveAnswer(), int(Desktop::IdNo));
    }

    // A note cannot be stored after an RTF file: leaving a text document for
    // an RTF name asks as any save does, and the note stays in the strip
    // unless the user drops it.
    void saveAsRtfAsksAndKeepsTheNote_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("kept");
        // Yes and Cancel keep the note, No drops it.
        QTest::newRow("yes") << int(Desktop::IdYes) << true;
        QTest::newRow("no") << int(Desktop::IdNo) << false;
        QTest::newRow("cancel") << int(Desktop::IdCancel) << true;
    }
    void saveAsRtfAsksAndKeepsTheNote()
    {
        QFETCH(int, answer);
        QFETCH(bool, kept);
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Texte"));
        QVERIFY(start(a));
        typeAtEnd(QStringLiteral("."));
        attachStrip(QStringLiteral("ma note"));
        TestEnv::desktop().answer(answer);
        const QString rtf = TestEnv::document("enrichi.rtf");
        answerFileDialog(rtf);
        m_form->EnregistrerSous();
        QVERIFY(!TestEnv::desktop().boxes.isEmpty());
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::StripQuestionSaveAs);
        // Yes brings a second box, saying the note is not stored after an RTF file.
        QCOMPARE(TestEnv::desktop().boxes.size(), answer == Desktop::IdYes ? 2 : 1);
        if (answer == Desktop::IdYes)
            QCOMPARE(TestEnv::desktop().boxes.last().text, Texts::StripNotStoredAfterRtf);
        QCOMPARE(m_strip->toPlainText(), kept ? QStringLiteral("ma note") : QString());
        QCOMPARE(m_strip->document()->isModified(), kept);
        // The board is saved, whole, under the new name and takes its format.
        const QByteArray saved = TestEnv::readFile(rtf);
        QVERIFY(Rtf::isRtf(saved));
        QTextDocument back;
        QVERIFY(Rtf::read(saved, &back).ok());
        QCOMPARE(DocumentFile::plainText(&back), QStringLiteral("Texte."));
        QVERIFY(!m_form->board()->plainTextMode());
        // a.txt keeps its old bytes: only the new name was written.
        QCOMPARE(TestEnv::readFile(a), QByteArray("Texte"));
    }

    // "Ouvrir", then "Oui" to save a document never saved, to an RTF name:
    // the open stops where it would clear a note the user wants stored.
    void openAfterSavingAsRtfKeepsTheNote()
    {
        QVERIFY(start());
        typeAtEnd(QStringLiteral("Brouillon"));
        attachStrip(QStringLiteral("ma note"));
        TestEnv::desktop().answer(Desktop::IdYes); // save the board
        TestEnv::desktop().answer(Desktop::IdYes); // store the note
        const QString rtf = TestEnv::document("brouillon.rtf");
        answerFileDialog(rtf);
        // The two answers queued above go, in turn, to the board's question and the note's.
        bool openDialogShown = false;
        // Polls every 10 ms for a modal open dialog; any found is recorded and rejected, so the
        // test cannot hang on it.
        QTimer openWatch;
        connect(&openWatch, &QTimer::timeout, this, [&openDialogShown] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog && dialog->acceptMode() == QFileDialog::AcceptOpen) {
                openDialogShown = true;
                dialog->reject();
            }
        });
        openWatch.start(10);
        m_form->Ouvrir();
        openWatch.stop();
        // The board was saved as RTF and the note refused, then the open stopped: no open dialog,
        // the note kept and still modified.
        QVERIFY(Rtf::isRtf(TestEnv::readFile(rtf)));
        QCOMPARE(TestEnv::desktop().boxes.last().text, Texts::StripNotStoredAfterRtf);
        QVERIFY(!openDialogShown);
        QCOMPARE(m_strip->toPlainText(), QStringLiteral("ma note"));
        QVERIFY(m_strip->document()->isModified());
    }

    void closeWithNoStoresTheStripAfterTheDocumentAsOpened()
    {
        const QString a = TestEnv::document("a.txt");
        QVERIFY(TestEnv::writeFile(a, "Document\r\n"));
        QVERIFY(start(a));
        typeAtEnd(QStringLiteral(" abandonne"));
        attachStrip(QStringLiteral("note"));
        TestEnv::desktop().answer(Desktop::IdNo);  // the board
        TestEnv::desktop().answer(Desktop::IdYes); // the strip
        // close() returns true: the window closes after both questions.
        QVERIFY(m_form->close());
        // The file is the document as opened, then the banner with CRLF, then the note; the typed
        // " abandonne" is dropped by No.
        QCOMPARE(TestEnv::readFile(a), "Document\r\n" + Banner.toUtf8() + "note");
        // Detached before the strip is released in cleanup.
        m_form->documents().setNoteStrip(nullptr);
    }
};

PM_TEST_MAIN(TestDocuments)
#include "tst_documents.moc"
