#include "testenv.h"

#include "shell/typographicassistant.h"

#include <QKeyEvent>
#include <QTextEdit>

namespace {

// The board's key path: every key press goes through the assistant first.
class Board : public QTextEdit
{
public:
    TypographicAssistant assistant;
    TypographicAssistant::Options options;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (!assistant.handleKeyEvent(this, e, options))
            QTextEdit::keyPressEvent(e);
    }
};

// "|" marks the caret.
void setTextWithCaret(QTextEdit &board, QString text)
{
    const int caret = text.indexOf(QLatin1Char('|'));
    text.remove(caret, 1);
    board.setPlainText(text);
    QTextCursor c = board.textCursor();
    c.setPosition(caret);
    board.setTextCursor(c);
}

QString textWithCaret(const QTextEdit &board)
{
    QString text = board.toPlainText();
    text.insert(board.textCursor().position(), QLatin1Char('|'));
    return text;
}

} // namespace

class TestTypographicAssistant : public QObject
{
    Q_OBJECT

    Board *m_board = nullptr;
    QStringList m_messages;
    int m_beeps = 0;

private slots:
    void init()
    {
        m_board = new Board;
        m_board->setLineWrapMode(QTextEdit::NoWrap);
        m_board->resize(600, 200);
        m_board->show();
        m_messages.clear();
        m_beeps = 0;
        connect(&m_board->assistant, &TypographicAssistant::statusMessage, this,
                [this](const QString &m) { m_messages << m; });
        connect(&m_board->assistant, &TypographicAssistant::beepRequested, this, [this] { ++m_beeps; });
    }
    void cleanup() { delete m_board; }

    void rules_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message"); // the last status message, "" for none
        QTest::addColumn<int>("beeps");

        const QString capital = "Assistant typographique : le premier caractère d'un texte, se doit d'être en majuscule...";
        const QString opening = "Assistant typographique : remplacer un guillemet droit contre un guillemet ouvrant français...";
        const QString closing = "Assistant typographique : remplacer un guillemet droit contre un guillemet fermant français...";
        const QString afterStop = "Assistant typographique : majuscule à droite d'un point...";

        QTest::newRow("first letter of the text") << "|" << "a" << "A|" << capital << 0;
        QTest::newRow("quote after a letter") << "mot|" << "\"" << "mot » |" << closing << 1;
        QTest::newRow("quote after a space") << "mot |" << "\"" << "mot  « |" << opening << 1;
        QTest::newRow("quote at the start of a later line") << "mot\n|" << "\"" << "mot\n« |" << opening << 1;
        QTest::newRow("quote at the very start of a board") << "|mot" << "\"" << "« |mot" << opening << 1;
        QTest::newRow("exclamation after a word")
            << "mot|" << "!" << "mot ! |" << "Assistant typographique : espace ajouté à droite ponctuation..." << 1;
        QTest::newRow("exclamation at the start of a line") << "mot\n|" << "!" << "mot\n!|" << "" << 0;
        QTest::newRow("colon after http") << "http|" << ":" << "http:|" << "" << 0;
        QTest::newRow("colon after a word")
            << "voici|" << ":" << "voici : |" << "Assistant typographique : espace ajouté à droite ponctuation..." << 1;
        QTest::newRow("comma after word and space")
            << "mot |" << "," << "mot, |" << "Assistant typographique : espace ôté à gauche virgule..." << 1;
        QTest::newRow("full stop after word and space")
            << "mot |" << "." << "mot. |" << "Assistant typographique : espace ôté à gauche point..." << 1;
        QTest::newRow("letter right after a full stop") << "fin.|" << "a" << "fin. A|" << afterStop << 2;
        QTest::newRow("letter after full stop and space") << "fin. |" << "a" << "fin. A|" << afterStop << 1;
        QTest::newRow("space after a full stop") << "fin.|" << " " << "fin. |" << "" << 0;
        QTest::newRow("letter right after an exclamation mark")
            << "mot!|" << "a" << "mot! A|"
            << "Assistant typographique : ajout espace à droite d'un point d'exclamation..." << 2;
        QTest::newRow("letter right after a question mark")
            << "mot?|" << "b" << "mot? B|"
            << "Assistant typographique : ajout espace à droite d'un point d'interrogation..." << 2;
        QTest::newRow("letter after two spaces")
            << "a  |" << "b" << "a b|" << "Assistant typographique : un seul espace entre deux caractères..." << 1;
        QTest::newRow("letter after three spaces")
            << "a   |" << "b" << "a b|" << "Assistant typographique : un seul espace entre deux caractères..." << 2;
        QTest::newRow("letter after four spaces")
            << "a    |" << "b" << "a  b|" << "Assistant typographique : un seul espace entre deux caractères..." << 2;
        QTest::newRow("digit after a full stop") << "1.|" << "5" << "1. 5|" << afterStop << 2;
        QTest::newRow("digit after a comma")
            << "1,|" << "5" << "1, 5|" << "Assistant typographique : espace ajouté à droite virgule..." << 1;
        QTest::newRow("three full stops") << "fin|" << "..." << "fin...|" << afterStop << 2;
        QTest::newRow("start of a later line") << "mot\n|" << "a" << "mot\na|" << "" << 0;
        QTest::newRow("letter after parenthesis and space")
            << "x ( |" << "a" << "x (a|" << "Assistant typographique : espace ôté à droite parenthèse ouvrant..." << 1;
        QTest::newRow("letter after bracket and space")
            << "x [ |" << "a" << "x [a|" << "Assistant typographique : espace ôté à droite crochet ouvrant..." << 1;
        QTest::newRow("opening parenthesis after a word")
            << "mot|" << "(" << "mot (|" << "Assistant typographique : espace ajouté à gauche parenthèse ouvrant..."
            << 1;
        QTest::newRow("opening bracket after a word")
            << "mot|" << "[" << "mot [|" << "Assistant typographique : espace ajouté à gauche crochet ouvrant..." << 1;
        QTest::newRow("closing bracket after a space")
            << "[a |" << "]" << "[a] |" << "Assistant typographique : espace ôté à gauche crochet fermant..." << 1;
        QTest::newRow("closing bracket after [...")
            << "x [...|" << "]" << "x [...] |"
            << "Assistant typographique : après trois points ; espace ôté à gauche crochet fermant..." << 2;
        QTest::newRow("closing parenthesis after a space")
            << "mot |" << ")" << "mot) |"
            << "Assistant typographique : espace ôté à droite de ce caractère de ponctuation..." << 1;
        QTest::newRow("degree sign after a space")
            << "20 |" << "\u00b0" << "20° |"
            << "Assistant typographique : espace ôté à droite de ce caractère de ponctuation..." << 1;
        QTest::newRow("closing parenthesis at the start of a line") << "a\n|" << ")" << "a\n)|" << "" << 0;
        QTest::newRow("rewrite puts the caret at the end of the line")
            << "voici| la suite" << ":" << "voici :  la suite|" << "Assistant typographique : espace ajouté à droite ponctuation..." << 1;
        QTest::newRow("only the caret's line is rewritten")
            << "un\ndeux|\ntrois" << "!" << "un\ndeux ! |\ntrois"
            << "Assistant typographique : espace ajouté à droite ponctuation..." << 1;
    }
    void rules()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        setTextWithCaret(*m_board, before);
        QTest::keyClicks(m_board, typed);
        QCOMPARE(textWithCaret(*m_board), after);
        QCOMPARE(m_messages.isEmpty() ? QString() : m_messages.last(), message);
        QCOMPARE(m_beeps, beeps);
    }

    void quoteOnEmptyBoardWithPunctuationOff()
    {
        m_board->options.ponctu = false;
        setTextWithCaret(*m_board, QStringLiteral("|"));
        QTest::keyClicks(m_board, QStringLiteral("\""));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("« |"));
        QCOMPARE(m_beeps, 1);
    }

    void punctuationOffLeavesOnlyTheQuoteRule()
    {
        m_board->options.ponctu = false;
        setTextWithCaret(*m_board, QStringLiteral("|"));
        QTest::keyClicks(m_board, QStringLiteral("bonjour!a  b.c\""));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("bonjour!a  b.c » |"));
    }

    void beepOffIsSilent()
    {
        m_board->options.beep = false;
        setTextWithCaret(*m_board, QStringLiteral("|"));
        QTest::keyClicks(m_board, QStringLiteral("oui!non, fin."));
        QCOMPARE(m_beeps, 0);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("Oui ! Non, fin."));
        QVERIFY(!m_messages.isEmpty());
    }

    void quotesOffTypesStraightQuotes()
    {
        m_board->options.guillemets = false;
        setTextWithCaret(*m_board, QStringLiteral("dit|"));
        QTest::keyClicks(m_board, QStringLiteral("\""));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("dit\"|"));
    }

    // A whole sentence typed from an empty board, as a user would.
    void sentence()
    {
        setTextWithCaret(*m_board, QStringLiteral("|"));
        QTest::keyClicks(m_board, QStringLiteral("il dit \"oui\"!et voila:fini (ou pas)."));
        QCOMPARE(m_board->toPlainText(), QStringLiteral("Il dit  « oui » ! Et voila : fini (ou pas)."));
    }

    void wrappedLineIsALineOfItsOwn()
    {
        m_board->setLineWrapMode(QTextEdit::FixedColumnWidth);
        m_board->setLineWrapColumnOrWidth(10);
        setTextWithCaret(*m_board, QStringLiteral("aaaa bbbb cccc dddd|"));
        QTest::keyClicks(m_board, QStringLiteral("!"));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("aaaa bbbb cccc dddd ! |"));
        QVERIFY(m_messages.last().contains(QStringLiteral("ponctuation")));
    }
};

PM_TEST_MAIN(TestTypographicAssistant)
#include "tst_typographicassistant.moc"
