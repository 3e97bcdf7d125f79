/*
 * Tests how the main window starts and closes, run against a fresh user folder and common folder
 * that each test rebuilds. Each test writes files or settings, builds a TForm1 through
 * startAndShow, and then checks three things: the files on disk, the window's state, and the
 * message boxes, beeps and answers that TestEnv::desktop() records. Closing the window writes the
 * settings file, which the tests read back through IniFile. Answers to the unsaved-text question
 * must be queued on the desktop before close() is called, because close() asks the question
 * synchronously.
 */
#include "filedialogs.h"
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <memory>

// Start-up and shut-down of the main window: the settings it reads and writes,
// the data files it copies, the window bounds, the question about unsaved
// text, and what a damaged settings file gets.
class TestStartup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Joins a bare file name to the user folder; the folder itself is not created here, so tests
    // that write user files call mkpath first.
    static QString userFile(const QString &name) { return TestEnv::userFolder() + QLatin1Char('/') + name; }
    // Same join for the common folder, which init fills with the source data files.
    static QString commonFile(const QString &name) { return TestEnv::commonFolder() + QLatin1Char('/') + name; }

    // Replaces any previous window with a new TForm1, so the settings and data files are read as
    // they are on disk at this moment. A test that starts twice resets m_form first, so the first
    // window is gone before the second reads. Callers wrap it in QVERIFY so that a failed exposure
    // wait fails the test.
    [[nodiscard]] bool startAndShow()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        PM_VERIFY(Await::exposed(m_form.get()));
        return true;
    }

    // Focus is set first so that the key clicks land as real typing, which marks the board
    // modified and later triggers the unsaved-text question.
    void typeInBoard(const QString &text)
    {
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), text);
    }

    // Collects the title of each box the desktop double recorded since its last clear, in order,
    // so a test can compare the whole list at once.
    QStringList boxTitles() const
    {
        QStringList titles;
        for (const auto &b : TestEnv::desktop().boxes)
            titles << b.title;
        return titles;
    }

private slots:
    // Both folders are wiped so no test sees files or settings left by another.
    void init()
    {
        QDir(TestEnv::userFolder()).removeRecursively();
        QDir(TestEnv::commonFolder()).removeRecursively();
        // Every data file in place unless a test says otherwise.
        for (const char *name : {"Coffre_Images.txt", "Ogtr.cfg", "Pogtr.cfg"})
            QVERIFY(TestEnv::writeFile(commonFile(QString::fromLatin1(name)), QByteArray("commun ") + name));
        // Boxes left from the previous test are dropped; boxes shown during start-up are then the
        // only ones recorded.
        TestEnv::desktop().clear();
    }

    // Destroying the form here ends any window a test left open, before init wipes its folders.
    void cleanup() { m_form.reset(); }

    // The user folder is created with a stale Ogtr.cfg and a personal Pogtr.cfg, but no
    // Coffre_Images.txt, so one start exercises all three copy rules.
    void dataFilesCopiedByTheirRules()
    {
        QDir().mkpath(TestEnv::userFolder());
        QVERIFY(TestEnv::writeFile(userFile("Ogtr.cfg"), "ancien Ogtr"));
        QVERIFY(TestEnv::writeFile(userFile("Pogtr.cfg"), "mes corrections"));
        QVERIFY(startAndShow());
        // The built-in list is replaced at every start; the user's own files never once present.
        QCOMPARE(TestEnv::readFile(userFile("Ogtr.cfg")), QByteArray("commun Ogtr.cfg"));
        QCOMPARE(TestEnv::readFile(userFile("Pogtr.cfg")), QByteArray("mes corrections"));
        QCOMPARE(TestEnv::readFile(userFile("Coffre_Images.txt")), QByteArray("commun Coffre_Images.txt"));
        // A start where every source is present raises no box.
        QVERIFY(TestEnv::desktop().boxes.isEmpty());

        // The second start shows that Coffre_Images.txt is copied only when absent: the user's
        // edited copy survives the restart.
        QVERIFY(TestEnv::writeFile(userFile("Coffre_Images.txt"), "mes images"));
        m_form.reset();
        QVERIFY(startAndShow());
        QCOMPARE(TestEnv::readFile(userFile("Coffre_Images.txt")), QByteArray("mes images"));
    }

    // The second row has the same length but different bytes, so a comparison by size alone would
    // wrongly skip the write.
    void builtInListWrittenOnlyWhenItDiffers_data()
    {
        QTest::addColumn<QByteArray>("userCopy");
        QTest::addColumn<bool>("written");
        QTest::newRow("same bytes") << QByteArray("commun Ogtr.cfg") << false;
        QTest::newRow("same size, other bytes") << QByteArray("commun Ogtr.CFG") << true;
    }
    void builtInListWrittenOnlyWhenItDiffers()
    {
        QFETCH(QByteArray, userCopy);
        QFETCH(bool, written);
        QDir().mkpath(TestEnv::userFolder());
        QVERIFY(TestEnv::writeFile(userFile("Ogtr.cfg"), userCopy));
        // The copy's modification time is pushed three days back. A rewrite at start-up then shows
        // as a changed time, while an untouched file keeps exactly this time in seconds.
        const QDateTime past = QDateTime::currentDateTime().addDays(-3);
        {
            // The file must be open for setFileTime to work; the scope closes it before start-up
            // reads it.
            QFile f(userFile("Ogtr.cfg"));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(past, QFileDevice::FileModificationTime));
        }
        QVERIFY(startAndShow());
        QCOMPARE(TestEnv::readFile(userFile("Ogtr.cfg")), QByteArray("commun Ogtr.cfg"));
        // An up-to-date copy is left as it is, its date included.
        const qint64 modified = QFileInfo(userFile("Ogtr.cfg")).lastModified().toSecsSinceEpoch();
        // For "same bytes" the time still equals the past one (written false); for "same size,
        // other bytes" the copy was rewritten with the source bytes, so the time moved (written
        // true).
        QCOMPARE(modified != past.toSecsSinceEpoch(), written);
    }

    // Ogtr.cfg raises the box even when the user holds a copy, because it is replaced at each
    // start. Pogtr.cfg and Coffre_Images.txt raise it only when there is no user copy to fall back
    // on.
    void missingSourceBoxes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("userCopy");
        QTest::addColumn<bool>("box");
        QTest::newRow("Ogtr, user copy present") << "Ogtr.cfg" << true << true;
        QTest::newRow("Ogtr, no user copy") << "Ogtr.cfg" << false << true;
        QTest::newRow("Pogtr, user copy present") << "Pogtr.cfg" << true << false;
        QTest::newRow("Pogtr, no user copy") << "Pogtr.cfg" << false << true;
        QTest::newRow("Coffre, user copy present") << "Coffre_Images.txt" << true << false;
        QTest::newRow("Coffre, no user copy") << "Coffre_Images.txt" << false << true;
    }
    void missingSourceBoxes()
    {
        QFETCH(QString, file);
        QFETCH(bool, userCopy);
        QFETCH(bool, box);
        // Only the source of the file under test is removed; the other two stay in the common
        // folder, so at most one box is expected.
        QFile::remove(commonFile(file));
        if (userCopy) {
            QDir().mkpath(TestEnv::userFolder());
            QVERIFY(TestEnv::writeFile(userFile(file), "copie de l'utilisateur"));
        }
        QVERIFY(startAndShow());
        // The box title names the missing file, as in the expected text.
        const QString title = QStringLiteral("Pastelmoirine et son %1...").arg(file);
        QCOMPARE(boxTitles(), box ? QStringList{title} : QStringList());
        if (box) {
            const auto &b = TestEnv::desktop().boxes.first();
            // The expected text uses \r\n line ends, and the file name appears in both the title
            // and the body.
            QCOMPARE(b.text, QStringLiteral("   FICHIER MANQUANT !\r\n\r\n  Le fichier %1 est absent en :\r\n"
                                            "  SpecialFolder(CSIDL_COMMON_APPDATA)\r\n\r\n  Veuillez réinstaller "
                                            "Pastelmoirine...")
                                 .arg(file));
            QCOMPARE(b.icon, Desktop::Icon::Error);
            QCOMPARE(b.buttons, Desktop::Buttons::Ok);
        }
        // The user's copy is never lost for want of a source.
        if (userCopy)
            QCOMPARE(TestEnv::readFile(userFile(file)), QByteArray("copie de l'utilisateur"));
        else
            QVERIFY(!QFile::exists(userFile(file)));
    }

    // The user folder path is taken by a plain file, so creating the folder fails.
    void userFolderThatCannotBeMade()
    {
        // A file where the folder should be: the start says so and goes on.
        QVERIFY(TestEnv::writeFile(TestEnv::userFolder(), "pas un dossier"));
        QVERIFY(startAndShow());
        // At least one box is required: the failed folder creation comes first, and any later
        // boxes from copying are not checked.
        QVERIFY(boxTitles().size() >= 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("Création échouée méthode \"SpecialFolder(CSIDL_APPDATA\\Pastelmoirine)\""));
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Error);
        QVERIFY(m_form->isVisible());
        // Even without a settings folder, the default theme item is checked.
        QVERIFY(named<QAction>(m_form, "Dfaut")->isChecked());
        // Typing and queuing No make the close go through the save question without blocking, so
        // the test can end with a closed window.
        typeInBoard(QStringLiteral("texte"));
        TestEnv::desktop().answer(Desktop::IdNo);
        QVERIFY(m_form->close());
        m_form.reset();
        // The blocking file is removed so that the next test's init can make the folder again.
        QFile::remove(TestEnv::userFolder());
    }

    void windowBoundsRoundTrip()
    {
        QDir().mkpath(TestEnv::userFolder());
        // Only the OPTIONS and Form1 keys are given; the rest of the settings take their defaults.
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(),
                                   "[OPTIONS]\nWindowMaximized=0\n[Form1]\nLeft=30\nTop=40\nHeight=400\nWidth=600\n"));
        QVERIFY(startAndShow());
        QVERIFY(!m_form->isMaximized());
        // The keys map onto QRect as x=Left, y=Top, width=Width, height=Height, so 30, 40, 600,
        // 400 gives QRect(30, 40, 600, 400).
        QCOMPARE(m_form->geometry(), QRect(30, 40, 600, 400));
        // The new bounds are set by hand, so the values read back can only come from the window at
        // close and not from the start file.
        m_form->setGeometry(50, 60, 620, 410);
        QVERIFY(m_form->close());
        const IniFile ini(TestEnv::settingsFile());
        QCOMPARE(ini.readInteger("Form1", "Left", -1), 50);
        QCOMPARE(ini.readInteger("Form1", "Top", -1), 60);
        QCOMPARE(ini.readInteger("Form1", "Height", -1), 410);
        QCOMPARE(ini.readInteger("Form1", "Width", -1), 620);
        QCOMPARE(ini.readString("OPTIONS", "WindowMaximized", "?"), QStringLiteral("0"));
    }

    void maximisedRoundTrip()
    {
        QDir().mkpath(TestEnv::userFolder());
        // The Form1 rectangle here must not be overwritten by the maximised size at close.
        const QByteArray form1 = "[Form1]\nLeft=30\nTop=40\nHeight=400\nWidth=500\n";
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), "[OPTIONS]\nWindowMaximized=1\n" + form1));
        QVERIFY(startAndShow());
        QVERIFY(m_form->isMaximized());
        QVERIFY(m_form->close());
        const IniFile ini(TestEnv::settingsFile());
        QCOMPARE(ini.readString("OPTIONS", "WindowMaximized", "?"), QStringLiteral("1"));
        // The restored rectangle of a maximised window stays as it was.
        QCOMPARE(ini.readInteger("Form1", "Left", -1), 30);
        QCOMPARE(ini.readInteger("Form1", "Top", -1), 40);
        QCOMPARE(ini.readInteger("Form1", "Height", -1), 400);
        QCOMPARE(ini.readInteger("Form1", "Width", -1), 500);

        // Started again, the window is maximised again.
        m_form.reset();
        // The second start reads the file written by the first close, so WindowMaximized=1
        // survives a full round trip.
        QVERIFY(startAndShow());
        QVERIFY(m_form->isMaximized());
    }

    void damagedSettingsStartWithDefaults()
    {
        QDir().mkpath(TestEnv::userFolder());
        // The fixture holds out-of-range or non-numeric values for many keys, plus sections of
        // other programs.
        QFile::copy(TestEnv::fixture("damaged.ini"), TestEnv::settingsFile());
        // QFile::copy keeps the source file's permissions, so the copy is made owner-writable to
        // let close write the settings back.
        QFile(TestEnv::settingsFile()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(startAndShow());
        // The stored bounds are unusable, so the window is only required to overlap the available
        // screen area and to fit within its size.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.intersects(m_form->geometry()));
        QVERIFY(m_form->width() <= screen.width());
        QVERIFY(m_form->height() <= screen.height());
        // BBCode=12: no dialect from the settings, so the default one.
        for (QAction *a : m_form->forumItems())
            QVERIFY(a->isChecked() == (a == named<QAction>(m_form, "ForumsphpBB")));
        // Checked=-3: no theme from the settings, so "Par défaut".
        QVERIFY(named<QAction>(m_form, "Dfaut")->isChecked());
        // Word Wrap=abc: the board keeps its wrapping.
        QVERIFY(named<QAction>(m_form, "MMWWActive")->isChecked());
        QVERIFY(m_form->board()->wordWrap());
        // Size=99999 and Color=rouge: the window's own font size and colour.
        QCOMPARE(m_form->board()->font().pointSize(), m_form->font().pointSize());
        QCOMPARE(m_form->board()->fontColor(), m_form->palette().color(QPalette::WindowText));
        // ST=vert: the default board colour.
        QCOMPARE(m_form->board()->color(), QColor(0xFF, 0xF4, 0xEA));

        QVERIFY(m_form->close());
        // The file is read back after close, so the checks below see what was written, not what
        // was loaded.
        const IniFile ini(TestEnv::settingsFile());
        // Nothing of the file is lost: foreign sections and keys stay; the
        // indices are those of the items the start-up settled on.
        QCOMPARE(ini.readString("AUTRE PROGRAMME", "Cle", "?"), QStringLiteral("valeur gardée"));
        QCOMPARE(ini.readString("ORTHO", "bBeep", "?"), QStringLiteral("0"));
        QCOMPARE(ini.readString("PATH CI", "CI", "?"), QStringLiteral("/home/moi/images.txt"));
        QCOMPARE(ini.readInteger("OPTIONS", "BBCode", -1), 1);
        QCOMPARE(ini.readInteger("OPTIONSKIN", "Checked", -1), 1);
        QCOMPARE(ini.readInteger("OPTIONS", "Word Wrap", -1), 1);
        // The stored width is the settled one, no wider than the screen, and not the damaged
        // value.
        QVERIFY(ini.readInteger("Form1", "Width", -1) <= screen.width());
    }

    // An index out of range checks no item; the normalisation then settles on
    // the default dialect.
    void outOfRangeDialectStartsInDefault_data()
    {
        // Rows 12 and -1 lie outside the menu and fall back to ForumsphpBB, as 0 and 1 do; 8
        // checks ForumsMD_N and 11 checks ForumsVRN.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("checked");
        QTest::newRow("12") << 12 << "ForumsphpBB";
        QTest::newRow("-1") << -1 << "ForumsphpBB";
        QTest::newRow("0") << 0 << "ForumsphpBB";
        QTest::newRow("1") << 1 << "ForumsphpBB";
        QTest::newRow("8") << 8 << "ForumsMD_N";
        QTest::newRow("11") << 11 << "ForumsVRN";
    }
    void outOfRangeDialectStartsInDefault()
    {
        QFETCH(int, stored);
        QFETCH(QString, checked);
        QDir().mkpath(TestEnv::userFolder());
        // The form is only constructed, never shown: the dialect is settled while the settings are
        // read, so no window has to appear.
        IniFile(TestEnv::settingsFile()).writeInteger("OPTIONS", "BBCode", stored);
        m_form = std::make_unique<TForm1>();
        QStringList found;
        for (QAction *a : m_form->forumItems())
            if (a->isChecked())
                found << a->objectName();
        QCOMPARE(found, QStringList{checked});
        // The raw stored number is kept as read, even when it was 12 and the default item got
        // checked instead.
        QCOMPARE(m_form->storedDialectNumber(), stored);
    }

    void tipOfDaySetting_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("pending");
        // A missing key leaves the tip pending, but a value that is not a number counts as false
        // and not as the default.
        QTest::newRow("missing key") << QByteArray("[SHOW]\n") << true;
        QTest::newRow("true") << QByteArray("[SHOW]\nTipOfDay_Show=1\n") << true;
        QTest::newRow("false") << QByteArray("[SHOW]\nTipOfDay_Show=0\n") << false;
        QTest::newRow("not a number") << QByteArray("[SHOW]\nTipOfDay_Show=oui\n") << false;
    }
    void tipOfDaySetting()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, pending);
        QDir().mkpath(TestEnv::userFolder());
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), file));
        // The form is constructed but not shown, so the tip is still pending and cannot have been
        // displayed yet.
        m_form = std::make_unique<TForm1>();
        QCOMPARE(m_form->updateCheck().tipPending(), pending);
    }

    void launcherLabelsRoundTrip()
    {
        QDir().mkpath(TestEnv::userFolder());
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(),
                                   "[LINKS LAUNCHER]\nHintLink1=Mes photos\nHintLink2=\n[CONFIG]\nSeekUpdate=0\n"));
        QVERIFY(startAndShow());
        QCOMPARE(named<QLabel>(m_form, "lblNameLien1")->text(), QStringLiteral("Mes photos"));
        // An empty HintLink2 stays empty and is not replaced by a default; HintLink3, which is
        // absent, gets its default label.
        QCOMPARE(named<QLabel>(m_form, "lblNameLien2")->text(), QString());
        QCOMPARE(named<QLabel>(m_form, "lblNameLien3")->text(), QStringLiteral("Tini Pic"));
        // SeekUpdate=0 unchecks the update check box, and close writes the 0 back.
        QVERIFY(!named<QCheckBox>(m_form, "cbCheckMaJ")->isChecked());
        // The label text is changed after start-up, so the HintLink3 written at close must come
        // from the label and not from the file.
        named<QLabel>(m_form, "lblNameLien3")->setText(QStringLiteral("Autre"));
        QVERIFY(m_form->close());
        const IniFile ini(TestEnv::settingsFile());
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink1", "?"), QStringLiteral("Mes photos"));
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink2", "?"), QString());
        QCOMPARE(ini.readString("LINKS LAUNCHER", "HintLink3", "?"), QStringLiteral("Autre"));
        QCOMPARE(ini.readString("CONFIG", "SeekUpdate", "?"), QStringLiteral("0"));
    }

    void quitWithoutChangesAsksNothing()
    {
        QVERIFY(startAndShow());
        // Boxes from start-up are dropped, so any box recorded after this point comes from the
        // close.
        TestEnv::desktop().clear();
        QVERIFY(m_form->close());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QVERIFY(TestEnv::desktop().beeps.isEmpty());
    }

    void quitCancelKeepsWindowAndText()
    {
        QVERIFY(startAndShow());
        typeInBoard(QStringLiteral("Mon message"));
        // The magic button showing confirms that the typing reached the board as an edit.
        QVERIFY(!named<QPushButton>(m_form, "MagicBouton")->isHidden());
        // A theme other than the default is chosen. The close then has a setting to write: Checked
        // becomes 5 for this item, against 1 for the default theme.
        named<QAction>(m_form, "Gold")->trigger();
        TestEnv::desktop().clear();
        // Cancel is queued before close, so the question is answered synchronously inside close().
        TestEnv::desktop().answer(Desktop::IdCancel);
        // close() returns false because the Cancel answer vetoes the close event.
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("Mon message"));
        QVERIFY(m_form->board()->isModified());
        QCOMPARE(m_form->lastSaveAnswer(), int(Desktop::IdCancel));
        // After Cancel, the window is not left marked as closing, so a later close starts over.
        QVERIFY(!m_form->isClosing());
        const auto &boxes = TestEnv::desktop().boxes;
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().text, QStringLiteral("Avant de quitter :\r\ndésirez-vous sauvegarder le contenu du "
                                                    "Tableau Pastelmoirine ?"));
        QCOMPARE(boxes.first().buttons, Desktop::Buttons::YesNoCancel);
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>{Desktop::Beep::Exclamation});
        // The settings were written before the question.
        QCOMPARE(IniFile(TestEnv::settingsFile()).readInteger("OPTIONSKIN", "Checked", -1), 5);
    }

    void quitNoLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<bool>("document");
        QTest::newRow("no document") << false;
        QTest::newRow("document") << true;
    }
    void quitNoLeavesTheFileAsItWas()
    {
        QFETCH(bool, document);
        QVERIFY(startAndShow());
        // The document path lies outside the user folder, under the test root, so nothing else
        // writes there.
        const QString path = TestEnv::root() + QStringLiteral("/lettre.txt");
        if (document) {
            QVERIFY(TestEnv::writeFile(path, "Le texte du fichier\r\n"));
            // Opening the file makes it the current document, so a save would target this path.
            QVERIFY(m_form->OuvrirFichier(path));
        }
        typeInBoard(QStringLiteral("Mon message"));
        QVERIFY(m_form->board()->isModified());
        TestEnv::desktop().answer(Desktop::IdNo);
        QVERIFY(m_form->close());
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_form->lastSaveAnswer(), int(Desktop::IdNo));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        // No keeps the document's bytes as they were on disk; without a document, No creates no
        // file at the path.
        if (document)
            QCOMPARE(TestEnv::readFile(path), QByteArray("Le texte du fichier\r\n"));
        else
            QVERIFY(!QFileInfo::exists(path));
    }

    void quitYesWithoutASaveKeepsTheText()
    {
        QVERIFY(startAndShow());
        typeInBoard(QStringLiteral("Mon message"));
        // Yes is queued for the question, and the empty file dialog answer below stands for a
        // cancelled save.
        TestEnv::desktop().answer(Desktop::IdYes);
        // With no document, Yes asks where to save; cancelling there must not close the window on the text.
        answerFileDialog(QString());
        // Because the save did not happen, close() returns false and the window stays, even though
        // Yes was chosen.
        QVERIFY(!m_form->close());
        QVERIFY(m_form->isVisible());
        QCOMPARE(m_form->lastSaveAnswer(), int(Desktop::IdYes));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("Mon message"));
    }

    void quitMenuItemCloses()
    {
        QVERIFY(startAndShow());
        // The board is unmodified, so the menu item closes the window without any question.
        named<QAction>(m_form, "Quitter2")->trigger();
        QVERIFY(!m_form->isVisible());
    }
};

PM_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
