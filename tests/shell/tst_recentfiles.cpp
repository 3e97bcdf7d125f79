/*
 * Tests the recent-files list alone and as the main window's submenu, reading the list file
 * Recents.txt in the user's folder to see what was saved. Standalone tests build TRecentFileList
 * objects, make documents with makeDoc and feed paths to AddFile, LoadList, RemoveMissing or
 * setMaxFileCount; the file holds one UTF-8 path per line, newest first, each ended by CRLF.
 * Window tests start a main window, optionally with a document path on its command line, and open
 * entries by emitting the Fichier menu's aboutToShow before triggering a submenu action. listStamp
 * tells whether the file was rewritten, and TestEnv::desktop() records message boxes and beeps and
 * supplies their answers. init removes the list file, so each test starts with no list.
 */
#include "filedialogs.h"
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/documentfile.h"
#include "shell/tform1.h"
#include "shellkit/recentfilelist.h"
#include "shellkit/texts.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include <memory>

#include <sys/stat.h>

// The recent-files list on its own (Recents.txt) and through the main
// window's "Fichiers récents" submenu.
class TestRecentFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // Note strip handed to the window in modifiedNoteStripAsks; it is reset only after the window
    // has dropped it and been destroyed.
    std::unique_ptr<QPlainTextEdit> m_strip;

    static QString listPath() { return TestEnv::userFolder() + QStringLiteral("/Recents.txt"); }
    // The list file's inode and change time: a file written again, whole, is
    // a new one (and an inode freed by an earlier write may be given again).
    static QString listStamp()
    {
        struct stat st;
        // An empty stamp means stat failed, so tests check it is non-empty before comparing
        // stamps.
        if (::stat(QFile::encodeName(listPath()).constData(), &st) != 0)
            return QString();
        return QStringLiteral("%1 %2.%3").arg(st.st_ino).arg(st.st_ctim.tv_sec).arg(st.st_ctim.tv_nsec);
    }

    // A document on disk; its path.
    static QString makeDoc(const QString &name, const QByteArray &bytes = "texte\n")
    {
        const QString path = TestEnv::document(name);
        // An empty path means writing failed.
        return TestEnv::writeFile(path, bytes) ? path : QString();
    }

    [[nodiscard]] bool start(const QString &commandLine = QString())
    {
        // A path on the command line is opened at start-up and enters the list, as
        // documentsEnterTheList shows.
        m_form = std::make_unique<TForm1>(nullptr, commandLine);
        m_form->show();
        m_form->activateWindow();
        PM_VERIFY(Await::active(m_form.get()));
        return true;
    }

    QMenu *submenu() const { return named<QMenu>(m_form, "miRecent"); }
    QStringList captions() const
    {
        QStringList out;
        for (const QAction *a : submenu()->actions())
            out << a->text();
        return out;
    }
    QString board() const { return DocumentFile::plainText(m_form->board()->document()); }
    static QStringList stored()
    {
        const QString text = QString::fromUtf8(TestEnv::readFile(listPath()));
        // Splits on CRLF and drops the empty piece after the final line end; an LF-only file would
        // come back as a single line.
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.constLast().isEmpty())
            lines.removeLast();
        return lines;
    }
    // Opens the "Fichier" menu as the user does, then clicks entry index.
    [[nodiscard]] bool clickEntry(int index)
    {
        // The submenu's enabled state is refreshed when the Fichier menu is about to show, so the
        // signal is emitted first, as opening the menu would.
        emit named<QMenu>(m_form, "a1")->aboutToShow();
        PM_VERIFY(submenu()->isEnabled());
        // An index past the shown entries fails instead of reaching past the end.
        PM_VERIFY(index < submenu()->actions().size());
        submenu()->actions().at(index)->trigger();
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(TestEnv::startDocumentTests()); }

    void init()
    {
        TestEnv::freshDocuments();
        QFile::remove(listPath());
    }

    void cleanup()
    {
        if (m_form) {
            // The board is marked unmodified and the note strip detached so closing asks nothing;
            // the window is destroyed before the strip it could still point to.
            m_form->board()->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form->documents().setNoteStrip(nullptr);
            m_form->close();
        }
        m_form.reset();
        m_strip.reset();
    }

    // --- The list on its own ---

    void newestFirstKeepsTwelve()
    {
        TRecentFileList list;
        QSignalSpy changes(&list, &TRecentFileList::listChanged);
        QStringList paths;
        for (int i = 1; i <= 13; ++i) {
            paths.prepend(makeDoc(QStringLiteral("doc%1.txt").arg(i)));
            list.AddFile(paths.constFirst());
        }
        // Each of the 13 additions signals, including the one that pushes the oldest document out.
        QCOMPARE(changes.count(), 13);
        QCOMPARE(list.Count(), 12);
        // paths is built by prepending, so its first 12 are the newest; doc1.txt is the one
        // dropped.
        QCOMPARE(list.items(), paths.mid(0, 12));
        // Each change was saved, the oldest gone from the file too.
        QCOMPARE(stored(), paths.mid(0, 12));
    }

    void reopeningMovesToTheTopOnce()
    {
        TRecentFileList list;
        const QString a = makeDoc(QStringLiteral("a.txt"));
        const QString b = makeDoc(QStringLiteral("b.txt"));
        const QString c = makeDoc(QStringLiteral("c.txt"));
        // Adding a again moves it to the top rather than adding a second copy: a, b, c, a leaves
        // a, c, b.
        for (const QString &p : {a, b, c, a})
            list.AddFile(p);
        QCOMPARE(list.items(), (QStringList{a, c, b}));
    }

    void lettersCaseMakesAnotherFile()
    {
        TRecentFileList list;
        const QString upper = makeDoc(QStringLiteral("A.txt"), "grand\n");
        const QString lower = makeDoc(QStringLiteral("a.txt"), "petit\n");
        list.AddFile(upper);
        list.AddFile(lower);
        list.AddFile(upper);
        // Paths differing only in letter case are two entries; adding upper again moves it back on
        // top.
        QCOMPARE(list.items(), (QStringList{upper, lower}));
    }

    void onlyExistingFilesEnter_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << TestEnv::document(QStringLiteral("absent.txt"));
        QTest::newRow("folder") << TestEnv::root() + QStringLiteral("/docs");
        // Only absolute paths of existing regular files enter: this relative row, like the
        // missing, folder and empty rows, is refused.
        QTest::newRow("relative path") << QStringLiteral("docs/a.txt");
        QTest::newRow("empty") << QString();
    }
    void onlyExistingFilesEnter()
    {
        QFETCH(QString, path);
        makeDoc(QStringLiteral("a.txt"));
        TRecentFileList list;
        QSignalSpy changes(&list, &TRecentFileList::listChanged);
        list.AddFile(path);
        // Nothing entered and no listChanged signal sent.
        QCOMPARE(list.Count(), 0);
        QCOMPARE(changes.count(), 0);
    }

    void anyChangeDropsDeletedFiles()
    {
        TRecentFileList list;
        const QString a = makeDoc(QStringLiteral("a.txt"));
        const QString b = makeDoc(QStringLiteral("b.txt"));
        list.AddFile(a);
        list.AddFile(b);
        QVERIFY(QFile::remove(a));
        // Deleting a file alone does not change the list; the next change, here adding b again,
        // drops a from both the list and the file.
        QCOMPARE(list.Count(), 2);
        list.AddFile(b);
        QCOMPARE(list.items(), QStringList{b});
        QCOMPARE(stored(), QStringList{b});
    }

    void survivesARestart()
    {
        const QString a = makeDoc(QStringLiteral("a.txt"));
        const QString b = makeDoc(QStringLiteral("b.txt"));
        {
            TRecentFileList list;
            list.AddFile(a);
            list.AddFile(b);
        }
        // The file as saved: newest first, each path followed by CRLF.
        QCOMPARE(TestEnv::readFile(listPath()), (b + QStringLiteral("\r\n") + a + QStringLiteral("\r\n")).toUtf8());
        TRecentFileList again;
        again.LoadList();
        QCOMPARE(again.items(), (QStringList{b, a}));
    }

    // The file is written when the list it should hold differs from it, and
    // otherwise left alone: not even replaced by the same bytes.
    void fileWrittenOnlyWhenTheListChanges_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("after");
        const QString a = TestEnv::document(QStringLiteral("a.txt"));
        const QString b = TestEnv::document(QStringLiteral("b.txt"));
        const QString c = TestEnv::document(QStringLiteral("c.txt"));
        const QByteArray stored = a.toUtf8() + "\r\n" + b.toUtf8() + "\r\n";
        // Rows: the file's bytes before loading, the step taken after LoadList, whether the file
        // must be rewritten, and the list and file after.
        QTest::newRow("loaded as stored") << stored << QString() << false << QStringList{a, b};
        // LF endings hold the same paths but not the bytes the list would write, so loading
        // rewrites the file with CRLF.
        QTest::newRow("loaded with unix line ends")
            << (a.toUtf8() + "\n" + b.toUtf8() + "\n") << QString() << true << QStringList{a, b};
        // A line for a missing file is dropped on load, which changes the file.
        QTest::newRow("loaded with a missing file")
            << (a.toUtf8() + "\r\n/nulle/part.txt\r\n" + b.toUtf8() + "\r\n") << QString() << true << QStringList{a, b};
        // a is already on top: the order stays, so nothing is written.
        QTest::newRow("first entry again") << stored << a << false << QStringList{a, b};
        QTest::newRow("second entry to the top") << stored << b << true << QStringList{b, a};
        QTest::newRow("new entry") << stored << c << true << QStringList{c, a, b};
        // RemoveMissing finds nothing to remove, so nothing is written.
        QTest::newRow("none missing") << stored << QStringLiteral("missing") << false << QStringList{a, b};
        // A limit of 2 with two entries cuts nothing; a limit of 1 cuts b and rewrites the file.
        QTest::newRow("count above the entries") << stored << QStringLiteral("count 2") << false << QStringList{a, b};
        QTest::newRow("count below the entries") << stored << QStringLiteral("count 1") << true << QStringList{a};
    }
    void fileWrittenOnlyWhenTheListChanges()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, step);
        QFETCH(bool, written);
        QFETCH(QStringList, after);
        for (const char *name : {"a.txt", "b.txt", "c.txt"})
            QVERIFY(!makeDoc(QLatin1String(name)).isEmpty());
        QVERIFY(TestEnv::writeFile(listPath(), before));
        const QString stamp = listStamp();
        QVERIFY(!stamp.isEmpty());
        TRecentFileList list;
        QSignalSpy changes(&list, &TRecentFileList::listChanged);
        list.LoadList();
        if (step == QLatin1String("missing"))
            list.RemoveMissing();
        else if (step.startsWith(QLatin1String("count ")))
            list.setMaxFileCount(step.mid(6).toInt());
        else if (!step.isEmpty())
            list.AddFile(step);
        QCOMPARE(list.items(), after);
        QCOMPARE(stored(), after);
        QCOMPARE(listStamp() != stamp, written);
        // The listeners hear of every change as before, written or not.
        QCOMPARE(changes.count(), step.isEmpty() ? 1 : 2);
    }

    // A damaged list gives what it holds of use; a folder, a relative path, a
    // missing file or a line of rubbish never becomes an entry.
    void damagedListFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        const QString a = TestEnv::document(QStringLiteral("a.txt"));
        const QString b = TestEnv::document(QStringLiteral("b.txt"));
        const QByteArray A = a.toUtf8();
        const QByteArray B = b.toUtf8();
        QTest::newRow("unix line ends") << (A + "\n" + B + "\n") << QStringList{a, b};
        QTest::newRow("no final line end") << (A + "\r\n" + B) << QStringList{a, b};
        // Bytes with no usable path give an empty list.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n\x00\x00", 14) << QStringList{};
        QTest::newRow("binary around a path")
            << (QByteArray("\x00\xff\x10", 3) + "\r\n" + A + "\r\n\x07\x08") << QStringList{a};
        // A NUL byte spoils only the line it sits in; b on the next line still loads.
        QTest::newRow("nul inside a path") << (A + QByteArray("\x00", 1) + "x\r\n" + B + "\r\n") << QStringList{b};
        // An empty line and the missing file named by A plus x are refused with the relative path
        // and the folder.
        QTest::newRow("relative, folder, missing, empty")
            << ("docs/a.txt\r\n" + TestEnv::root().toUtf8() + "/docs\r\n\r\n" + A + "x\r\n" + B + "\r\n")
            << QStringList{b};
        // A repeated path is kept once, at its first position.
        QTest::newRow("twice the same") << (A + "\r\n" + B + "\r\n" + A + "\r\n") << QStringList{a, b};
        QByteArray many;
        for (int i = 0; i < 10000; ++i)
            many += "/nulle/part/" + QByteArray::number(i) + ".txt\r\n";
        // Ten thousand missing paths ahead of them do not stop the two real ones loading, in file
        // order.
        QTest::newRow("10,000 lines") << (many + B + "\r\n" + A + "\r\n") << QStringList{b, a};
    }
    void damagedListFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        makeDoc(QStringLiteral("a.txt"));
        makeDoc(QStringLiteral("b.txt"));
        QVERIFY(TestEnv::writeFile(listPath(), bytes));
        TRecentFileList list;
        list.LoadList();
        QCOMPARE(list.items(), expected);
    }

    void unreadableOrMissingListLeavesItEmpty()
    {
        TRecentFileList list;
        list.LoadList();
        QCOMPARE(list.Count(), 0);
        // A folder at the list's path cannot be read as a file; loading still leaves the list
        // empty.
        QVERIFY(QDir().mkpath(listPath()));
        list.LoadList();
        QCOMPARE(list.Count(), 0);
        // Removed here because init's QFile::remove cannot delete a folder.
        QVERIFY(QDir(listPath()).removeRecursively());
    }

    void captionsFollowTheFormat()
    {
        // %num% is the index plus one, so index 0 shows 1; placeholders match in any letter case.
        QCOMPARE(TRecentFileList::FormatRecentCaption(QStringLiteral("%num% : %fullfile%"), QStringLiteral("/a/b/"),
                                                      QStringLiteral("c.txt"), 0),
                 QStringLiteral("1 : /a/b/c.txt"));
        // Only the first %num% is replaced: index 9 gives (10) and the second %num% stays as
        // written.
        QCOMPARE(TRecentFileList::FormatRecentCaption(QStringLiteral("%FileName% in %FILEPATH% (%num%) %num%"),
                                                      QStringLiteral("/a/"), QStringLiteral("c.txt"), 9),
                 QStringLiteral("c.txt in /a/ (10) %num%"));
    }

    void longFoldersLoseTheirTopDirectories()
    {
        const QFontMetrics metrics(QApplication::font());
        const QString folder = QStringLiteral("/home/utilisateur/Documents/forums/brouillons/");
        QCOMPARE(TRecentFileList::minimizeFolder(folder, 10000, metrics), folder);
        const int width = metrics.horizontalAdvance(QStringLiteral("/.../forums/brouillons/"));
        // At exactly the width of "/.../forums/brouillons/" two folders remain; one pixel less
        // drops forums as well.
        QCOMPARE(TRecentFileList::minimizeFolder(folder, width, metrics), QStringLiteral("/.../forums/brouillons/"));
        QCOMPARE(TRecentFileList::minimizeFolder(folder, width - 1, metrics), QStringLiteral("/.../brouillons/"));
        // With no room at all only "..." is left.
        QCOMPARE(TRecentFileList::minimizeFolder(folder, 1, metrics), QStringLiteral("..."));
    }

    // --- The submenu of the main window ---

    void submenuShowsTenOfTwelve()
    {
        QStringList paths;
        {
            // The list is filled and destroyed before the window starts, so the window loads these
            // 12 from the file.
            TRecentFileList list;
            for (int i = 1; i <= 12; ++i) {
                paths.prepend(makeDoc(QStringLiteral("d%1.txt").arg(i)));
                list.AddFile(paths.constFirst());
            }
        }
        QVERIFY(start());
        QCOMPARE(m_form->documents().recentFiles()->Count(), 12);
        const QStringList shown = captions();
        // Only 10 of the 12 entries are shown.
        QCOMPARE(shown.size(), 10);
        // Newest first; the folder may be shortened, never the name.
        for (int i = 0; i < 10; ++i) {
            QVERIFY2(shown.at(i).startsWith(QStringLiteral("%1 : /").arg(i + 1)), qPrintable(shown.at(i)));
            QVERIFY2(shown.at(i).endsWith(QLatin1Char('/') + QFileInfo(paths.at(i)).fileName()),
                     qPrintable(shown.at(i)));
        }
        emit named<QMenu>(m_form, "a1")->aboutToShow();
        QVERIFY(submenu()->isEnabled());
    }

    void emptyListGreysTheSubmenu()
    {
        QVERIFY(start());
        emit named<QMenu>(m_form, "a1")->aboutToShow();
        QVERIFY(!submenu()->isEnabled());
        // Open-with is greyed while the board is empty and enabled once text is typed, again only
        // after aboutToShow refreshes the menu.
        QVERIFY(!named<QAction>(m_form, "mmOuvrirAvec")->isEnabled());
        QTest::keyClicks(m_form->board(), QStringLiteral("abc"));
        emit named<QMenu>(m_form, "a1")->aboutToShow();
        QVERIFY(named<QAction>(m_form, "mmOuvrirAvec")->isEnabled());
    }

    void longPathShortenedButOpenedWhole()
    {
        const QString deep = QStringLiteral("un-dossier-au-nom-long/un-autre-dossier-au-nom-long/encore-un-dossier/");
        const QString path = makeDoc(deep + QStringLiteral("lettre.txt"), "la lettre\n");
        QVERIFY(start(path));
        const QString caption = captions().value(0);
        QVERIFY2(caption.startsWith(QStringLiteral("1 : /...")), qPrintable(caption));
        QVERIFY2(caption.endsWith(QStringLiteral("/lettre.txt")), qPrintable(caption));
        // The caption is shortened to fit 250 pixels in the submenu's font.
        QVERIFY(QFontMetrics(submenu()->font()).horizontalAdvance(caption) <= 250);
        m_form->NewPage();
        // After NewPage, opening the entry must bring the text back from the whole path, not from
        // the shortened caption.
        QVERIFY(clickEntry(0));
        QCOMPARE(board(), QStringLiteral("la lettre\n"));
        QCOMPARE(m_form->documents().openDialogState().FileName, path);
    }

    void documentsEnterTheList()
    {
        const QString a = makeDoc(QStringLiteral("a.txt"));
        const QString b = makeDoc(QStringLiteral("b.txt"));
        const QString saved = TestEnv::document(QStringLiteral("copie.txt"));
        QVERIFY(start(a));
        QCOMPARE(m_form->documents().recentFiles()->items(), QStringList{a});
        // answerFileDialog gives the path the next file dialog returns; opening and Save As each
        // put their file on top of the list.
        answerFileDialog(b);
        m_form->Ouvrir();
        QCOMPARE(m_form->documents().recentFiles()->items(), (QStringList{b, a}));
        answerFileDialog(saved);
        m_form->EnregistrerSous();
        QCOMPARE(m_form->documents().recentFiles()->items(), (QStringList{saved, b, a}));
        QCOMPARE(stored(), (QStringList{saved, b, a}));
    }

    // Opening the document already at the top of the list, through the list
    // or the open dialog, saving it and starting again leave the list file
    // as it was; an opening that changes the order writes it.
    void listFileLeftAloneWhileTheOrderStays()
    {
        const QString a = makeDoc(QStringLiteral("a.txt"), "premier\n");
        const QString b = makeDoc(QStringLiteral("b.txt"), "second\n");
        QVERIFY(start(a));
        QCOMPARE(stored(), QStringList{a});
        const QString first = listStamp();
        QVERIFY(!first.isEmpty());
        // Opening the top entry again, through the list or the open dialog, keeps the order, so
        // the stamp must not change.
        QVERIFY(clickEntry(0));
        QCOMPARE(board(), QStringLiteral("premier\n"));
        QCOMPARE(m_form->statusText(0), Texts::RecentStatus);
        QCOMPARE(listStamp(), first);
        answerFileDialog(a);
        m_form->Ouvrir();
        QCOMPARE(m_form->statusText(0), Texts::OpenStatus);
        QCOMPARE(listStamp(), first);

        answerFileDialog(b);
        m_form->Ouvrir();
        QCOMPARE(board(), QStringLiteral("second\n"));
        QCOMPARE(stored(), (QStringList{b, a}));
        const QString second = listStamp();
        QVERIFY(second != first);
        // Entry 1 is a; opening it moves it on top and rewrites the file.
        QVERIFY(clickEntry(1));
        QCOMPARE(board(), QStringLiteral("premier\n"));
        QCOMPARE(stored(), (QStringList{a, b}));
        const QString third = listStamp();
        QVERIFY(third != second);

        // Ctrl+S is a shortcut: it reaches only the active window.
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        QTest::keyClick(m_form->board(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(m_form->board(), QStringLiteral("suite"));
        QTest::keyClick(m_form->board(), Qt::Key_S, Qt::ControlModifier);
        // Saving writes the document but leaves the list file as it was.
        QCOMPARE(TestEnv::readFile(a), QByteArray("premier\nsuite"));
        QCOMPARE(listStamp(), third);
        // Closing and starting again reload the unchanged list and write nothing.
        QVERIFY(m_form->close());
        m_form.reset();
        QCOMPARE(listStamp(), third);
        QVERIFY(start());
        QCOMPARE(m_form->documents().recentFiles()->items(), (QStringList{a, b}));
        QCOMPARE(stored(), (QStringList{a, b}));
        QCOMPARE(listStamp(), third);
    }

    void entryOpensTheDocument()
    {
        const QString a = makeDoc(QStringLiteral("a.txt"), "premier\n");
        const QString b = makeDoc(QStringLiteral("b.txt"), "second\n");
        QVERIFY(start(a));
        answerFileDialog(b);
        m_form->Ouvrir();
        // Redo is enabled by hand so the check below shows that opening an entry greys it.
        named<QAction>(m_form, "mmRetablir")->setEnabled(true);
        QVERIFY(clickEntry(1));
        QCOMPARE(board(), QStringLiteral("premier\n"));
        QCOMPARE(named<QLabel>(m_form, "LabelChemin")->text(), QDir::toNativeSeparators(a));
        QCOMPARE(m_form->documents().openDialogState().FileName, a);
        QCOMPARE(m_form->documents().saveDialogState().FileName, a);
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(!named<QToolButton>(m_form, "btnEnregistrer")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "mmRetablir")->isEnabled());
        QVERIFY(!named<QToolButton>(m_form, "btnUndo")->isEnabled());
        QCOMPARE(m_form->statusText(0), Texts::RecentStatus);
        QCOMPARE(m_form->statusText(1), QString());
        // Opening a through the list moved it back on top.
        QCOMPARE(m_form->documents().recentFiles()->items(), (QStringList{a, b}));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void missingEntryIsReportedAndDropped()
    {
        const QString a = makeDoc(QStringLiteral("a.txt"), "premier\n");
        const QString b = makeDoc(QStringLiteral("b.txt"), "second\n");
        QVERIFY(start(a));
        answerFileDialog(b);
        m_form->Ouvrir();
        // a is deleted while still listed, so clicking its entry finds it missing.
        QVERIFY(QFile::remove(a));
        QVERIFY(clickEntry(1));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::RecentMissing + a);
        // The missing file is announced by the message box and an asterisk beep; the board keeps
        // b.
        QCOMPARE(TestEnv::desktop().beeps.value(0), Desktop::Beep::Asterisk);
        QCOMPARE(board(), QStringLiteral("second\n"));
        QCOMPARE(m_form->documents().recentFiles()->items(), QStringList{b});
        QCOMPARE(captions().size(), 1);
        QCOMPARE(stored(), QStringList{b});
    }

    // A modified board asks first: Yes saves it, No drops the changes, Cancel keeps everything.
    void modifiedBoardAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QByteArray>("firstOnDisk");
        // Yes saves the typed "ajout" into a before b opens; No and Cancel leave a as it was on
        // disk.
        QTest::newRow("yes") << int(Desktop::IdYes) << true << QByteArray("premier\najout");
        QTest::newRow("no") << int(Desktop::IdNo) << true << QByteArray("premier\n");
        QTest::newRow("cancel") << int(Desktop::IdCancel) << false << QByteArray("premier\n");
    }
    void modifiedBoardAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(QByteArray, firstOnDisk);
        const QString a = makeDoc(QStringLiteral("a.txt"), "premier\n");
        const QString b = makeDoc(QStringLiteral("b.txt"), "second\n");
        QVERIFY(start(b));
        answerFileDialog(a);
        m_form->Ouvrir();
        m_form->board()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_form->board(), QStringLiteral("ajout"));
        QVERIFY(m_form->board()->isModified());
        // Cleared so that only the question raised by the entry is counted.
        TestEnv::desktop().clear();
        TestEnv::desktop().answer(answer);
        QVERIFY(clickEntry(1));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::RecentQuestion);
        QCOMPARE(TestEnv::readFile(a), firstOnDisk);
        QCOMPARE(board(), opened ? QStringLiteral("second\n") : QStringLiteral("premier\najout"));
        // The open dialog's file name follows the document shown: b once opened, a after Cancel.
        QCOMPARE(m_form->documents().openDialogState().FileName, opened ? b : a);
        QCOMPARE(m_form->board()->isModified(), !opened);
    }

    void modifiedNoteStripAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("stripStored");
        QTest::newRow("yes") << int(Desktop::IdYes) << true << true;
        QTest::newRow("no") << int(Desktop::IdNo) << true << false;
        QTest::newRow("cancel") << int(Desktop::IdCancel) << false << false;
    }
    void modifiedNoteStripAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, opened);
        QFETCH(bool, stripStored);
        const QString a = makeDoc(QStringLiteral("a.txt"), "premier\n");
        const QString b = makeDoc(QStringLiteral("b.txt"), "second\n");
        QVERIFY(start(b));
        answerFileDialog(a);
        m_form->Ouvrir();
        m_strip = std::make_unique<QPlainTextEdit>();
        m_strip->setPlainText(QStringLiteral("note"));
        // Marked modified so that switching documents asks about the strip.
        m_strip->document()->setModified(true);
        m_form->documents().setNoteStrip(m_strip.get());
        TestEnv::desktop().clear();
        TestEnv::desktop().answer(answer);
        QVERIFY(clickEntry(1));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text, Texts::StripQuestionRecent);
        // Yes stores the note at the end of a; No and Cancel leave a without it.
        QCOMPARE(TestEnv::readFile(a).endsWith("note"), stripStored);
        QCOMPARE(board(), opened ? QStringLiteral("second\n") : QStringLiteral("premier\n"));
        // The strip is emptied only when the new document opens.
        QCOMPARE(m_strip->toPlainText().isEmpty(), opened);
    }
};

PM_TEST_MAIN(TestRecentFiles)
#include "tst_recentfiles.moc"
