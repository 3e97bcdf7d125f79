/*
 * Tests the replacement lists and the assistant that applies them while text is typed. A
 * ReplacementGrid is filled either cell by cell or by load. load reads a file of column#row=text
 * lines in order, stops at the first line out of order and records the damage. write compacts the
 * grid and renumbers it. The Fixture wires a QTextEdit's textChanged to
 * SpellingAssistant::replaceAtCaret, built-in list first and personal list second, so each
 * keystroke from QTest::keyClicks runs both lists against the text before the caret. The fixture
 * counts the assistant's beeps and keeps its last status message for the checks.
 */
#include "testenv.h"

#include "platform/colorvalue.h"
#include "shellkit/replacementgrid.h"
#include "shellkit/spellingassistant.h"

#include <QFile>
#include <QTextEdit>

namespace {

// Joins a name onto the test root, so each test's list files are written under TestEnv::root().
QString path(const QString &name)
{
    return TestEnv::root() + QLatin1Char('/') + name;
}

} // namespace

class TestSpellingAssistant : public QObject
{
    Q_OBJECT

    // The board with both lists hooked on its changes, as the main window has it.
    struct Fixture
    {
        QTextEdit board;
        ReplacementGrid builtIn;
        ReplacementGrid personal;
        SpellingAssistant assistant;
        int beeps = 0;
        QString status;
        Fixture()
        {
            // Each change to the board runs the built-in list and then the personal one, so the
            // personal list sees any text the built-in list has just put in; an edit made by a
            // replacement is itself a change to the board.
            QObject::connect(&board, &QTextEdit::textChanged, &board, [this] {
                assistant.replaceAtCaret(&board, builtIn, fromColorValue(SpellingAssistant::BuiltInColor), true);
                assistant.replaceAtCaret(&board, personal, fromColorValue(SpellingAssistant::PersonalColor), true);
            });
            QObject::connect(&assistant, &SpellingAssistant::beepRequested, &board, [this] { ++beeps; });
            QObject::connect(&assistant, &SpellingAssistant::statusMessage, &board,
                             [this](const QString &s) { status = s; });
            builtIn.setGridRowCount(20);
            personal.setGridRowCount(20);
            board.show();
        }
        // QTextCursor::charFormat gives the format of the character before the cursor, so the
        // cursor is set one past position to read the colour of the character at position.
        QColor colorAt(int position)
        {
            QTextCursor c(board.document());
            c.setPosition(position + 1);
            return c.charFormat().foreground().color();
        }
    };

private slots:
    // clang-format off
    void adaptCase_data()
    {
        // found is the text as typed, replacement is the list's form, and result is the
        // replacement carrying the typed case.
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("small") << "acceuil" << "accueil" << "accueil";
        QTest::newRow("leading capital") << "Acceuil" << "accueil" << "Accueil";
        QTest::newRow("capitals") << "ACCEUIL" << "accueil" << "ACCUEIL";
        QTest::newRow("capitals with accents") << "DEVELOPEMENT" << "développement" << "DÉVELOPPEMENT";
        // Capital, capital, small in the first three letters reads as a leading capital only, so
        // just the A is raised.
        QTest::newRow("first three only decide") << "ACceuil" << "accueil" << "Accueil";
        // Both letters of a two-letter text are capitals, so it counts as all capitals and ç is
        // raised to Ç as well.
        QTest::newRow("short found text in capitals") << "SA" << "ça" << "ÇA";
        // An accented first letter takes its capital from the case command's table.
        QTest::newRow("accented leading capital") << "Ecole" << "école" << "École";
        QTest::newRow("accented capitals") << "ECOLE" << "école" << "ÉCOLE";
        QTest::newRow("accented small") << "ecole" << "école" << "école";
        QTest::newRow("leading capital cedilla") << "Ca" << "ça" << "Ça";
        QTest::newRow("leading capital ligature") << "Oeuvre" << "œuvre" << "Œuvre";
        // ł has no capital in the table, so the replacement keeps its small first letter despite
        // the typed L.
        QTest::newRow("leading capital outside the table") << "Lodz" << "łódź" << "łódź";
        // In all capitals every letter is raised except ß, which stays small.
        QTest::newRow("sharp s stays") << "STRASE" << "straße" << "STRAßE";
        QTest::newRow("leading space counts as capital") << " sa va " << " ça va " << " ça va ";
    }
    // clang-format on
    void adaptCase()
    {
        QFETCH(QString, found);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(SpellingAssistant::adaptCase(found, replacement), result);
    }

    void loadFollowsTheRowKeys()
    {
        // Column 0 holds the wrong forms and column 1 their replacements, and every column 0 line
        // comes before the column 1 lines.
        const QString p = path(QStringLiteral("list.cfg"));
        // Gaps in the row numbers are allowed; an empty line uses up a row.
        QVERIFY(TestEnv::writeFile(p, "0#1=un\r\n0#3=trois\r\n\r\n0#5=cinq\r\n1#1=UN\r\n1#3=TROIS\r\n1#5=CINQ\r\n"));
        ReplacementGrid g;
        g.setGridRowCount(10);
        g.load(p);
        QCOMPARE(g.cell(0, 1), QStringLiteral("un"));
        QCOMPARE(g.cell(0, 2), QString());
        QCOMPARE(g.cell(0, 3), QStringLiteral("trois"));
        QCOMPARE(g.cell(0, 5), QStringLiteral("cinq"));
        QCOMPARE(g.cell(1, 5), QStringLiteral("CINQ"));
        // Rows 3 and 5 hold both texts, yet only one entry is counted when row 2 is left empty.
        QCOMPARE(g.entryCount(), 1);
    }

    void lineOutOfOrderStopsTheReading()
    {
        const QString p = path(QStringLiteral("order.cfg"));
        // A column 1 line comes first, so the column 0 line after it is out of order and reading
        // stops there; the UN already read stays in the grid.
        QVERIFY(TestEnv::writeFile(p, "1#1=UN\r\n0#1=un\r\n0#2=deux\r\n"));
        ReplacementGrid g;
        g.setGridRowCount(6);
        g.load(p);
        QCOMPARE(g.cell(0, 1), QString());
        QCOMPARE(g.cell(1, 1), QStringLiteral("UN"));
        // No row holds both texts, so no entry is counted.
        QCOMPARE(g.entryCount(), 0);
    }

    void textMayHoldEqualsAndHash()
    {
        const QString p = path(QStringLiteral("eq.cfg"));
        // The single byte 0xE9 reads back as é; the key ends at the first '=', and any later '='
        // or '#' belongs to the text.
        QVERIFY(TestEnv::writeFile(p, "0#1=a=b#c\r\n1#1=\xe9=\r\n"));
        ReplacementGrid g;
        g.setGridRowCount(5);
        g.load(p);
        QCOMPARE(g.cell(0, 1), QStringLiteral("a=b#c"));
        QCOMPARE(g.cell(1, 1), QStringLiteral("é="));
    }

    void writeCompactsAndRenumbers()
    {
        ReplacementGrid g;
        g.setGridRowCount(8);
        // setTitles puts the headings in row 0, and write leaves that row out of the file.
        g.setTitles();
        g.setCell(0, 2, QStringLiteral("paris"));
        g.setCell(1, 2, QStringLiteral("Paris"));
        g.setCell(0, 5, QStringLiteral("ete"));
        g.setCell(1, 5, QStringLiteral("été"));
        g.setCell(1, 6, QStringLiteral("seul"));
        const QString p = path(QStringLiteral("Pogtr.cfg"));
        // Each column is written on its own, its filled rows renumbered from 1 with no gaps:
        // column 0 rows 2 and 5 become 1 and 2, column 1 rows 2, 5 and 6 become 1 to 3; é is
        // written as byte 0xE9.
        QVERIFY(g.write(p));
        QCOMPARE(TestEnv::readFile(p),
                 QByteArray("0#1=paris\r\n0#2=ete\r\n1#1=Paris\r\n1#2=\xe9t\xe9\r\n1#3=seul\r\n"));
        QCOMPARE(g.cell(0, 0), QStringLiteral("Mot(s) à corriger"));
        // The grid itself is compacted too: paris has moved from row 2 to row 1.
        QCOMPARE(g.cell(0, 1), QStringLiteral("paris"));
        QCOMPARE(ReplacementGrid::fileLineCount(p), 5);
        // Read back through the same path the program uses at start.
        ReplacementGrid back;
        // 5 lines give 2 after integer division, plus 11 makes 13 rows, the same sizing as the
        // other tests that read a file.
        back.setGridRowCount(5 / 2 + 11);
        back.load(p);
        QCOMPARE(back.cell(1, 2), QStringLiteral("été"));
        QCOMPARE(back.cell(1, 3), QStringLiteral("seul"));
    }

    void missingFileReadsNothing()
    {
        ReplacementGrid g;
        g.setGridRowCount(5);
        g.load(path(QStringLiteral("absent.cfg")));
        QCOMPARE(g.entryCount(), 0);
        // A file that cannot be opened counts -1 lines, not 0.
        QCOMPARE(ReplacementGrid::fileLineCount(path(QStringLiteral("absent.cfg"))), -1);
    }

    // A damaged list stops being read at its first line out of order; a wrong
    // form whose right form was never read must not delete what is typed.
    void damagedListAppliesOnlyWhatItRead_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("fileLines");
        QTest::addColumn<int>("keptLines");
        // With 4 lines the grid gets 4 / 2 + 11 = 13 rows, so row 40 lies past it and only the
        // first line is kept.
        QTest::newRow("row number past the grid")
            << QByteArray("0#1=teh\r\n0#40=zz\r\n1#1=the\r\n1#40=ZZ\r\n") << "voir teh adn fin" << 4 << 1;
        // The blank line uses up row 2, so the 0#2 line after it is out of order and reading
        // stops.
        QTest::newRow("blank line shifts the rows")
            << QByteArray("0#1=teh\r\n\r\n0#2=adn\r\n1#1=the\r\n1#2=and\r\n") << "voir teh adn fin" << 4 << 1;
        // 0#2 is kept, then 0#1 goes back a row and stops the reading; adn is left alone because
        // its replacement line was never read.
        QTest::newRow("row 2 before row 1")
            << QByteArray("0#2=adn\r\n0#1=teh\r\n1#1=the\r\n1#2=and\r\n") << "voir teh adn fin" << 4 << 1;
        // Read whole, a list keeps its rule: no replacement line means an empty replacement.
        QTest::newRow("whole list, empty replacement")
            << QByteArray("0#1=teh\r\n0#2=adn\r\n1#2=and\r\n") << "voir  and fin" << 3 << 3;
        QTest::newRow("whole list") << QByteArray("0#1=teh\r\n0#2=adn\r\n1#1=the\r\n1#2=and\r\n") << "voir the and fin"
                                    << 4 << 4;
    }
    void damagedListAppliesOnlyWhatItRead()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, result);
        QFETCH(int, fileLines);
        QFETCH(int, keptLines);
        const QString p = path(QStringLiteral("damaged.cfg"));
        QVERIFY(TestEnv::writeFile(p, file));
        // Each file is loaded into the built-in list and then into the personal list, so the rule
        // is checked for both.
        for (const bool builtIn : {true, false}) {
            Fixture f;
            ReplacementGrid &grid = builtIn ? f.builtIn : f.personal;
            // The grid gets half the file's lines plus 11 rows, as the program sizes it at start.
            grid.setGridRowCount(ReplacementGrid::fileLineCount(p) / 2 + 11);
            grid.load(p);
            // damaged must be set exactly when fewer lines were kept than the file holds.
            QCOMPARE(grid.damage().damaged, keptLines < fileLines);
            QCOMPARE(grid.damage().fileLines, fileLines);
            QCOMPARE(grid.damage().keptLines, keptLines);
            QTest::keyClicks(&f.board, QStringLiteral("voir teh adn fin"));
            QCOMPARE(f.board.toPlainText(), result);
        }
    }

    // A replacement typed into the grid makes its row usable again.
    void typedReplacementPairsTheRow()
    {
        const QString p = path(QStringLiteral("damaged.cfg"));
        // Row 40 lies past the 12 rows, so reading stops before 1#1 and row 1 is left with a wrong
        // form and no replacement.
        QVERIFY(TestEnv::writeFile(p, "0#1=teh\r\n0#40=zz\r\n1#1=the\r\n"));
        Fixture f;
        f.personal.setGridRowCount(12);
        f.personal.load(p);
        QVERIFY(!f.personal.isApplicable(1));
        f.personal.setCell(1, 1, QStringLiteral("the"));
        QVERIFY(f.personal.isApplicable(1));
        QTest::keyClicks(&f.board, QStringLiteral("teh"));
        QCOMPARE(f.board.toPlainText(), QStringLiteral("the"));
    }

    // clang-format off
    void replacements_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("color");
        // color is the value expected on the last character, or -1 when nothing should be
        // replaced.
        QTest::newRow("built-in, small") << "un acceuil" << "un accueil" << int(SpellingAssistant::BuiltInColor);
        QTest::newRow("built-in, capital") << "Acceuil" << "Accueil" << int(SpellingAssistant::BuiltInColor);
        QTest::newRow("built-in, capitals") << "ACCEUIL" << "ACCUEIL" << int(SpellingAssistant::BuiltInColor);
        QTest::newRow("personal") << "a paris" << "a Paris" << int(SpellingAssistant::PersonalColor);
        // Matching looks at the text that ends at the caret, so a wrong form at the end of a
        // longer word is replaced too.
        QTest::newRow("inside a word") << "xacceuil" << "xaccueil" << int(SpellingAssistant::BuiltInColor);
        // É does not match the é of row 2's accéuil, so its replacement non is never put in and no
        // beep comes.
        QTest::newRow("accents must match") << "accÉuil" << "accÉuil" << -1;
    }
    // clang-format on
    void replacements()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(int, color);
        Fixture f;
        f.builtIn.setCell(0, 1, QStringLiteral("acceuil"));
        f.builtIn.setCell(1, 1, QStringLiteral("accueil"));
        f.builtIn.setCell(0, 2, QStringLiteral("accéuil"));
        f.builtIn.setCell(1, 2, QStringLiteral("non"));
        f.personal.setCell(0, 1, QStringLiteral("paris"));
        f.personal.setCell(1, 1, QStringLiteral("Paris"));
        QTest::keyClicks(&f.board, typed);
        QCOMPARE(f.board.toPlainText(), result);
        if (color >= 0) {
            // The last character of the result carries the colour of the list that made the
            // change.
            QCOMPARE(f.colorAt(int(result.size()) - 1), fromColorValue(color));
            QCOMPARE(f.status, QStringLiteral("Assistant orthographique : mot suggéré inséré sous curseur..."));
            QCOMPARE(f.beeps, 2); // the hook's beep and the case adapter's
        } else {
            QCOMPARE(f.beeps, 0);
        }
    }

    // A replacement that matches its own entry again is made once.
    void selfMatchingEntryDoesNotLoop()
    {
        Fixture f;
        f.personal.setCell(0, 1, QStringLiteral("paris"));
        f.personal.setCell(1, 1, QStringLiteral("Paris"));
        // Each paris is replaced once its last letter is typed, and two beeps per replacement give
        // the 4 counted.
        QTest::keyClicks(&f.board, QStringLiteral("paris et paris"));
        QCOMPARE(f.board.toPlainText(), QStringLiteral("Paris et Paris"));
        QCOMPARE(f.beeps, 4);
    }

    void emptyFirstRowDisablesTheList()
    {
        Fixture f;
        // Row 1 is left empty and the entry sits in row 2, and the typed text stays as it is.
        f.builtIn.setCell(0, 2, QStringLiteral("acceuil"));
        f.builtIn.setCell(1, 2, QStringLiteral("accueil"));
        QTest::keyClicks(&f.board, QStringLiteral("acceuil"));
        QCOMPARE(f.board.toPlainText(), QStringLiteral("acceuil"));
    }

    void entryLongerThanTheTextIsNotTested()
    {
        Fixture f;
        // Only seven characters are typed, so the eight-character entry xacceuil cannot end the
        // text and acceuil stays as typed.
        f.builtIn.setCell(0, 1, QStringLiteral("xacceuil"));
        f.builtIn.setCell(1, 1, QStringLiteral("x"));
        QTest::keyClicks(&f.board, QStringLiteral("acceuil"));
        QCOMPARE(f.board.toPlainText(), QStringLiteral("acceuil"));
    }

    void shippedListLoadsAndCorrects()
    {
        // The list shipped with the program, found under PM_SOURCE_DIR.
        const QString shipped = QStringLiteral(PM_SOURCE_DIR "/Data/common/Ogtr.cfg");
        const int lines = ReplacementGrid::fileLineCount(shipped);
        QVERIFY(lines > 20);
        // Each entry takes one line for the wrong form and one for its replacement, so the line
        // count must be even.
        QCOMPARE(lines % 2, 0);
        Fixture f;
        f.builtIn.setGridRowCount(lines / 2 + 11);
        f.builtIn.load(shipped);
        // Every pair is counted, so the shipped file is read whole without damage.
        QCOMPARE(f.builtIn.entryCount(), lines / 2);
        QTest::keyClicks(&f.board, QStringLiteral("Un acceuil ortographe parceque"));
        QCOMPARE(f.board.toPlainText(), QStringLiteral("Un accueil orthographe parce que"));
    }
};

PM_TEST_MAIN(TestSpellingAssistant)
#include "tst_spellingassistant.moc"
