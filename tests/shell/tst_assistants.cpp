#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/colorvalue.h"
#include "shell/tform1.h"
#include "shellkit/replacementgrid.h"
#include "shellkit/spellingassistant.h"
#include "shellkit/tortho.h"
#include "shellkit/undoring.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QToolButton>

#include <memory>

// Both assistants on the real main window, as the user types into the board.
class TestAssistants : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<TOrtho> m_ortho;

    [[nodiscard]] bool start()
    {
        m_form = std::make_unique<TForm1>();
        m_ortho = std::make_unique<TOrtho>(m_form.get());
        m_form->show();
        PM_VERIFY(Await::exposed(m_form.get()));
        m_form->board()->setFocus();
        TestEnv::desktop().clear();
        return true;
    }

    QColor colorAt(int position) const
    {
        QTextCursor c(m_form->board()->document());
        c.setPosition(position + 1);
        return c.charFormat().foreground().color();
    }

private slots:
    void initTestCase()
    {
        // The common data folder holds the lists the first start copies.
        QVERIFY(TestEnv::writeFile(TestEnv::commonFolder() + QStringLiteral("/Ogtr.cfg"),
                                   "0#1=acceuil\r\n0#2=parceque\r\n1#1=accueil\r\n1#2=parce que\r\n"));
        QVERIFY(
            TestEnv::writeFile(TestEnv::commonFolder() + QStringLiteral("/Pogtr.cfg"), "0#1=paris\r\n1#1=Paris\r\n"));
        QVERIFY(TestEnv::writeFile(TestEnv::commonFolder() + QStringLiteral("/Coffre_Images.txt"), ""));
    }

    void init()
    {
        QDir(TestEnv::userFolder()).removeRecursively();
        QVERIFY(start());
    }

    void cleanup()
    {
        m_form->board()->setModified(false);
        named<QPushButton>(m_form, "MagicBouton")->hide();
        m_ortho.reset();
        m_form.reset();
    }

    // The window was made before the lists were copied, yet a first start corrects.
    void firstStartHasTheLists()
    {
        QCOMPARE(m_ortho->builtInList()->entryCount(), 2);
        QCOMPARE(m_ortho->personalList()->entryCount(), 1);
        QTest::keyClicks(m_form->board(), QStringLiteral("un acceuil a paris"));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("Un accueil a Paris"));
        QCOMPARE(colorAt(4), fromColorValue(SpellingAssistant::BuiltInColor));
        QCOMPARE(colorAt(15), fromColorValue(SpellingAssistant::PersonalColor));
        // What is typed after a replacement takes the board's colour again.
        QCOMPARE(colorAt(11), m_form->board()->fontColor());
        QCOMPARE(m_form->statusText(0),
                 QStringLiteral("Assistant orthographique : mot suggéré inséré sous curseur..."));
    }

    // A rule that rewrites the line after a correction leaves the colour on
    // the corrected word alone.
    void correctionThenPunctuation()
    {
        QTest::keyClicks(m_form->board(), QStringLiteral("un test acceuil?"));
        const QString text = m_form->board()->toPlainText();
        QCOMPARE(text, QStringLiteral("Un test accueil ? "));
        const QColor corrected = fromColorValue(SpellingAssistant::BuiltInColor);
        const int word = int(text.indexOf(QStringLiteral("accueil")));
        for (int i = 0; i < text.size(); ++i) {
            const bool inWord = i >= word && i < word + 7;
            QVERIFY2((colorAt(i) == corrected) == inWord, qPrintable(QString::number(i)));
        }
    }

    // A personal entry whose replacement starts with an accented letter keeps
    // the capital the user typed.
    void accentedCapitalKept_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("leading capital") << QStringLiteral("la Ecole") << QStringLiteral("La École");
        QTest::newRow("capitals") << QStringLiteral("la ECOLE") << QStringLiteral("La ÉCOLE");
        QTest::newRow("small") << QStringLiteral("la ecole") << QStringLiteral("La école");
    }
    void accentedCapitalKept()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        m_ortho->personalList()->setCell(0, 2, QStringLiteral("ecole"));
        m_ortho->personalList()->setCell(1, 2, QStringLiteral("école"));
        QTest::keyClicks(m_form->board(), typed);
        QCOMPARE(m_form->board()->toPlainText(), result);
        const int word = int(result.indexOf(QLatin1Char(' '))) + 1;
        QCOMPARE(colorAt(word), fromColorValue(SpellingAssistant::PersonalColor));
    }

    void typographyOnTheBoard()
    {
        QTest::keyClicks(m_form->board(), QStringLiteral("bonjour!tu vas bien?oui."));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("Bonjour ! Tu vas bien ? Oui."));
        QVERIFY(TestEnv::desktop().beeps.contains(Desktop::Beep::Asterisk));
        QVERIFY(m_form->statusText(0).startsWith(QStringLiteral("Assistant typographique : ")));
    }

    void optionsOffLeaveTheTextAlone()
    {
        m_ortho->cbOrtho->setChecked(false);
        m_ortho->cbPonctu->setChecked(false);
        m_ortho->cbGuillemets->setChecked(false);
        QTest::keyClicks(m_form->board(), QStringLiteral("acceuil!\"x\""));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("acceuil!\"x\""));
        QVERIFY(TestEnv::desktop().beeps.isEmpty());
    }

    void beepOption()
    {
        m_ortho->cbBeep->setChecked(false);
        QTest::keyClicks(m_form->board(), QStringLiteral("acceuil, fin!"));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("Accueil, fin ! "));
        QVERIFY(TestEnv::desktop().beeps.isEmpty());
    }

    // The change handler's own steps before the lists: the first change after a
    // load is kept in the undo ring, and the paragraph written opens with 5 points.
    void firstChangeIsSnapshottedAndIndented()
    {
        // As after a load: an empty ring, undo disabled.
        m_form->documents().markBoardClean();
        QCOMPARE(undoRing().count(), 0);
        QVERIFY(!named<QToolButton>(m_form, "btnUndo")->isEnabled());
        QTest::keyClicks(m_form->board(), QStringLiteral("mot"));
        QVERIFY(undoRing().count() > 0);
        QVERIFY(named<QToolButton>(m_form, "btnUndo")->isEnabled());
        const qreal indent = m_form->board()->textCursor().blockFormat().textIndent();
        QCOMPARE(indent, 5.0 * m_form->board()->logicalDpiX() / 72.0);
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("Mot"));
        // The undo step brings back the board as it was after that first change.
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("M"));
    }

    // Undo brings back a word the assistant would correct as it was: the
    // corrections apply to what is typed, not to a state that undo restores.
    void undoLeavesTheRestoredTextAlone()
    {
        m_ortho->cbOrtho->setChecked(false);
        QTest::keyClicks(m_form->board(), QStringLiteral("un acceuil"));
        const QString beforeSpace = m_form->board()->toPlainText();
        QTest::keyClicks(m_form->board(), QStringLiteral(" fin"));
        m_ortho->cbOrtho->setChecked(true);
        QTest::mouseClick(named<QToolButton>(m_form, "btnUndo"), Qt::LeftButton);
        QCOMPARE(m_form->board()->toPlainText(), beforeSpace);
        QVERIFY(beforeSpace.endsWith(QStringLiteral("acceuil")));
        QCOMPARE(m_form->board()->textCursor().position(), beforeSpace.size());
    }

    void menuOpensTheWindow()
    {
        QAction *item = m_form->findChild<QAction *>(QStringLiteral("Orthographe"));
        QVERIFY(item && item->isEnabled());
        QTimer::singleShot(0, m_ortho.get(), [this] {
            QVERIFY(m_ortho->isVisible());
            QVERIFY(m_ortho->isModal());
            m_ortho->close();
        });
        item->trigger();
        QVERIFY(!m_ortho->isVisible());
    }
};

PM_TEST_MAIN(TestAssistants)
#include "tst_assistants.moc"
