/*
 * Tests the spelling-assistant window (TOrtho) in isolation, driving it through the files it reads
 * and the widgets it exposes. Each test writes the built-in list, the personal list and the
 * settings file, then builds a form, because the checks right after construction show that the
 * form reads them while it is being built. Results are checked in three places: the grids,
 * captions, check boxes and LED; the bytes written back to the personal list; and the message
 * boxes and answers recorded by TestEnv::desktop(). Tests that click or type show the form first,
 * and some wait until it is exposed.
 */
#include "testenv.h"

#include "controls/wkled.h"
#include "controls/wkstatictext.h"
#include "platform/colorvalue.h"
#include "platform/profile.h"
#include "shellkit/replacementgrid.h"
#include "shellkit/settingskeys.h"
#include "shellkit/tortho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The spelling-assistant window on its own: lists, options, LED, hidden mode.
class TestTOrtho : public QObject
{
    Q_OBJECT

    QString builtIn() const { return TestEnv::userFolder() + QStringLiteral("/Ogtr.cfg"); }
    // Both lists live in the test user folder, which init() wipes, so a test that writes no list
    // sees both as missing.
    QString personal() const { return TestEnv::userFolder() + QStringLiteral("/Pogtr.cfg"); }

private slots:
    // Any warning about a missing slot or signal fails the test, so a broken connect() in the form
    // cannot pass unnoticed.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)"))); }

    void init()
    {
        // Removing and recreating the folder drops lists and settings left by the previous test.
        QDir(TestEnv::userFolder()).removeRecursively();
        QDir().mkpath(TestEnv::userFolder());
        // Clearing the recorder makes the counts of boxes and beeps start at zero for each test.
        TestEnv::desktop().clear();
    }

    void createReadsListsAndOptions()
    {
        // A list pairs "0#n=" lines (the word to correct) with "1#n=" lines (its replacement), so
        // these four lines give two entries.
        QVERIFY(TestEnv::writeFile(builtIn(), "0#1=acceuil\r\n0#2=parceque\r\n1#1=accueil\r\n1#2=parce que\r\n"));
        QVERIFY(TestEnv::writeFile(personal(), "0#1=paris\r\n1#1=Paris\r\n"));
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(),
                                   "[ORTHO]\r\nbActif=1\r\nbGuillemets=0\r\nbPonctu=1\r\nbBeep=0\r\n"));
        TOrtho form;
        // Building the form makes the global Ortho point at it.
        QCOMPARE(Ortho, &form);
        QCOMPARE(form.objectName(), QStringLiteral("Ortho"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Orthographe et typographie..."));
        QCOMPARE(form.lblNbrMotsU->caption(),
                 QStringLiteral("La base orthographique intégrée comporte 2 mots, ou groupe de mots."));
        QCOMPARE(form.lblNbrMotsP->caption(),
                 QStringLiteral("Votre base orthographique personnelle comporte 1 mots, ou groupe de mots."));
        // Two entries plus eleven more rows gives 13 rows in the grid.
        QCOMPARE(form.builtInList()->gridRowCount(), 4 / 2 + 11);
        QCOMPARE(form.personalList()->gridRowCount(), 2 / 2 + 11);
        // cell() takes the column first: row 0 holds the headers, so column 1, row 2 is the second
        // entry's replacement.
        QCOMPARE(form.builtInList()->cell(1, 2), QStringLiteral("parce que"));
        QCOMPARE(form.personalList()->cell(0, 0), QStringLiteral("Mot(s) à corriger"));
        QCOMPARE(form.personalList()->cell(1, 0), QStringLiteral("Remplacer par..."));
        QVERIFY(form.cbOrtho->isChecked());
        QVERIFY(!form.cbGuillemets->isChecked());
        QVERIFY(!form.cbBeep->isChecked());
        // With bBeep=0 in the settings, the LED is blue rather than green.
        QCOMPARE(form.WkLED1->colorOn(), fromColorValue(0x0000FF));
    }

    void missingListStillReadsOptions()
    {
        // With no list files at all, the grids keep their design size, and only bPonctu is read
        // from the settings; bActif is absent and stays checked.
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), "[ORTHO]\r\nbPonctu=0\r\n"));
        TOrtho form;
        QCOMPARE(form.builtInList()->gridRowCount(), ReplacementGrid::DesignRowCount);
        QCOMPARE(form.personalList()->gridRowCount(), ReplacementGrid::DesignRowCount);
        QVERIFY(!form.cbPonctu->isChecked());
        QVERIFY(form.cbOrtho->isChecked());
    }

    void ledFollowsTheFourOptions()
    {
        TOrtho form;
        form.show();
        // With no settings file, every option keeps its default and the LED is green.
        QCOMPARE(form.WkLED1->colorOn(), fromColorValue(0x00FF00));
        QTest::mouseClick(form.cbBeep, Qt::LeftButton);
        QCOMPARE(form.WkLED1->colorOn(), fromColorValue(0x0000FF));
        QTest::mouseClick(form.cbBeep, Qt::LeftButton);
        QCOMPARE(form.WkLED1->colorOn(), fromColorValue(0x00FF00));
        form.close();
    }

    void closingStoresTheOptions()
    {
        TOrtho form;
        form.show();
        QTest::mouseClick(form.cbGuillemets, Qt::LeftButton);
        // Escape closes the form, and closing writes every option. bGuillemets was checked by
        // default and clicked once, so "0" is stored; bActif was untouched and stays "1".
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        const IniFile settings(TestEnv::settingsFile());
        QCOMPARE(settings.readString(QStringLiteral("ORTHO"), QStringLiteral("bGuillemets"), QString()),
                 QStringLiteral("0"));
        QCOMPARE(settings.readString(QStringLiteral("ORTHO"), QStringLiteral("bActif"), QString()),
                 QStringLiteral("1"));
    }

    // Typing into the personal grid and pressing "Valider" writes the list compacted.
    void editAndValidate()
    {
        QVERIFY(TestEnv::writeFile(builtIn(), ""));
        QVERIFY(TestEnv::writeFile(personal(), "0#1=ete\r\n0#2=paris\r\n1#1=été\r\n1#2=Paris\r\n"));
        TOrtho form;
        form.show();
        QVERIFY(Await::exposed(&form));
        QTableView *grid = form.StrGrdPerso;
        grid->setFocus();
        // Clear row 1: both cells emptied in place.
        for (int column = 0; column < 2; ++column) {
            // F2 opens an editor on the cell. Ctrl+A, Delete and Return then empty the cell and
            // commit the change.
            grid->setCurrentIndex(grid->model()->index(0, column));
            QTest::keyClick(grid, Qt::Key_F2);
            QWidget *editor = QApplication::focusWidget();
            QVERIFY(editor && editor != grid);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(editor, Qt::Key_Delete);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // A new entry typed in row 4; the last cell is still being edited when "Valider" is pressed.
        grid->setCurrentIndex(grid->model()->index(3, 0));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ca"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        grid->setCurrentIndex(grid->model()->index(3, 1));
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cela"));
        // The editor still has focus here, so the save must first commit the pending "cela" for it
        // to appear in the file.
        QVERIFY(QApplication::focusWidget() != grid);
        QTest::mouseClick(form.btnSaveDicoPerso, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        // The emptied first entry is dropped and the rest are numbered again from 1, so "paris"
        // moves to #1 and "ca" becomes #2, with all "0#" lines before all "1#" lines.
        QCOMPARE(TestEnv::readFile(personal()), QByteArray("0#1=paris\r\n0#2=ca\r\n1#1=Paris\r\n1#2=cela\r\n"));
    }

    void failedWriteKeepsTheWindowOpen()
    {
        QVERIFY(TestEnv::writeFile(builtIn(), ""));
        QVERIFY(TestEnv::writeFile(personal(), ""));
        TOrtho form;
        form.show();
        // Changing a cell gives Valider something to write.
        form.personalList()->setCell(0, 1, QStringLiteral("x"));
        QFile::remove(personal());
        // A folder with the list's name makes the write fail, so exactly one Error box is expected
        // and the window stays open.
        QDir().mkpath(personal()); // a folder where the file should be
        QTest::mouseClick(form.btnSaveDicoPerso, Qt::LeftButton);
        QVERIFY(form.isVisible());
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Error);
        QDir(personal()).removeRecursively();
        form.close();
    }

    // "Valider" never drops lines of the list it did not read: it says so and
    // writes nothing until the user agrees.
    void damagedListAsksBeforeValider_data()
    {
        QTest::addColumn<QByteArray>("builtInFile");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("written");
        // Only rows 1 and 40 are present. Row 1 is read, but row 40 is not, which the message
        // reports as 1 of 4 lines.
        const QByteArray gap = "0#1=teh\r\n0#40=zz\r\n1#1=the\r\n1#40=ZZ\r\n";
        QTest::newRow("gap in the rows") << QByteArray("") << gap << "Seules 1 de ses 4 lignes ont pu être lues"
                                         << QByteArray("0#1=teh\r\n");
        QByteArray binary;
        // Because 37 is odd, i * 37 % 256 runs through every byte value once for i from 0 to 255
        // and again for i from 256 to 511; for example, i = 7 gives 259 % 256 = 3.
        for (int i = 0; i < 512; ++i)
            binary += char(i * 37 % 256);
        QTest::newRow("binary") << QByteArray("") << binary << "ont pu être lues" << QByteArray();
        // Without the built-in list, no line of the personal list counts as read.
        QTest::newRow("built-in list missing")
            << QByteArray("absent") << gap << "Seules 0 de ses 4 lignes ont pu être lues" << QByteArray();
        QTest::newRow("too large") << QByteArray("") << QByteArray("sparse")
                                   << "n'a pas pu être lue (fichier trop volumineux" << QByteArray();
    }
    void damagedListAsksBeforeValider()
    {
        QFETCH(QByteArray, builtInFile);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(QByteArray, written);
        if (builtInFile != "absent")
            QVERIFY(TestEnv::writeFile(builtIn(), builtInFile));
        qint64 size = file.size();
        if (file == "sparse") {
            QFile f(personal());
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 33 * 1024 * 1024 = 34,603,008 bytes, which the form reports as too large to read.
            size = 33 * 1024 * 1024;
            QVERIFY(f.resize(size)); // takes no room on disk
        } else {
            QVERIFY(TestEnv::writeFile(personal(), file));
        }
        TOrtho form;
        form.show();
        // The queued No answers the next box, so the first Valider must leave the file exactly as
        // it was.
        TestEnv::desktop().answer(Desktop::IdNo);
        QTest::mouseClick(form.btnSaveDicoPerso, Qt::LeftButton);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY2(TestEnv::desktop().boxes.first().text.contains(message),
                 qPrintable(TestEnv::desktop().boxes.first().text));
        QCOMPARE(TestEnv::desktop().boxes.first().buttons, Desktop::Buttons::YesNo);
        QVERIFY(form.isVisible());
        // The size check also covers the sparse case, whose contents are not compared byte by
        // byte.
        QCOMPARE(QFileInfo(personal()).size(), size);
        if (file != "sparse")
            QCOMPARE(TestEnv::readFile(personal()), file);
        // Yes writes the list as shown, and the file then holds it whole.
        TestEnv::desktop().answer(Desktop::IdYes);
        // The queued Yes lets the second click write the grid and close the form.
        QTest::mouseClick(form.btnSaveDicoPerso, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(TestEnv::readFile(personal()), written);
        // Once the file is written, the list no longer reports damage.
        QVERIFY(!form.personalList()->damage().damaged);
    }

    // clang-format off
    void hiddenModeShowsTheBuiltInList_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("opens");
        // The typed text has letters around the default word and still opens the list, while the
        // lowercase row does not, so the match is case-sensitive.
        QTest::newRow("default word") << QByteArray() << "xPivoinardx" << true;
        QTest::newRow("case matters") << QByteArray() << "pivoinard" << false;
        QTest::newRow("word from the settings") << QByteArray("[ORTHO]\nAccessWord=Sésame\n") << "Sésame" << true;
        // A word set in the settings replaces the default, so the default word no longer opens the
        // list.
        QTest::newRow("old word no longer opens") << QByteArray("[ORTHO]\nAccessWord=Sésame\n") << "Pivoinard"
                                                  << false;
    }
    // clang-format on
    void hiddenModeShowsTheBuiltInList()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, typed);
        QFETCH(bool, opens);
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), settings));
        TOrtho form;
        form.show();
        QVERIFY(Await::exposed(&form));
        QVERIFY(!form.edtSecret->isVisible());
        QVERIFY(!form.StrGrd->isVisible());
        // The secret field appears only after a double-click inside the group box.
        QTest::mouseDClick(form.gb1, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(form.edtSecret->isVisible());
        // Setting the text is enough; no Return is pressed before the grids are checked.
        form.edtSecret->setText(typed);
        QCOMPARE(form.StrGrd->isVisible(), opens);
        // When the built-in list is shown, the personal grid is hidden, and the reverse holds when
        // it is not.
        QCOMPARE(form.StrGrdPerso->isVisible(), !opens);
        form.close();
    }

    void helpBox()
    {
        TOrtho form;
        form.show();
        QTest::mouseClick(form.btnAideOrtho2, Qt::LeftButton);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().title,
                 QStringLiteral("Pastelmoirine et son petit correcteur orthographique..."));
        // The help text must name the Valider button.
        QVERIFY(TestEnv::desktop().boxes.first().text.contains(QStringLiteral("Valider")));
        form.close();
    }
};

PM_TEST_MAIN(TestTOrtho)
#include "tst_tortho.moc"
