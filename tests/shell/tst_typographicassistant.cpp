/*
 * Drives the typographic assistant as a user does: one TForm1 and its TOrtho options window are
 * made for the whole case, keys go into the form's board, and the resulting text, caret, last
 * status message and asterisk beeps are compared. Text and caret are written as one string with
 * "|" at the caret, converted both ways by the two helpers. type() resets the board, the status
 * panel and the recorded desktop events before the keys, so each check sees only what its own keys
 * caused. init() turns the punctuation, quote and beep options back on before every test, so a
 * test that switches one off does not affect the next.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "shell/tform1.h"
#include "shellkit/tortho.h"

#include <QDir>

#include <memory>

namespace {

// "|" marks the caret.
void setTextWithCaret(QTextEdit &board, QString text)
{
    // The index is taken before the bar is removed, so it counts the characters before it: "mot |"
    // gives caret 4 on the text "mot ". Only the first bar is treated as the caret.
    const int caret = text.indexOf(QLatin1Char('|'));
    text.remove(caret, 1);
    board.setPlainText(text);
    QTextCursor c = board.textCursor();
    // Placed after setPlainText, so the position indexes into the new text.
    c.setPosition(caret);
    board.setTextCursor(c);
}

QString textWithCaret(const QTextEdit &board)
{
    QString text = board.toPlainText();
    // The inverse of setTextWithCaret: "A|" means the caret sits after the one letter.
    text.insert(board.textCursor().position(), QLatin1Char('|'));
    return text;
}

} // namespace

// The typographic rules as the user meets them: keys typed into the main
// window's board, the options read from the spelling-assistant window, the
// messages in the status bar and the beeps through the desktop.
class TestTypographicAssistant : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // Built with the form as its argument and destroyed before the form in cleanupTestCase.
    std::unique_ptr<TOrtho> m_ortho;
    // Points into the form, so it is valid only until m_form is reset.
    TRichXP *m_board = nullptr;

    // The last message of panel 0 since the keys were typed, "" for none.
    QString lastMessage() const
    {
        // type() sets the panel to a marker first, so an unchanged panel reads as no message.
        const QString s = m_form->statusText(0);
        return s == m_before ? QString() : s;
    }
    // Counts only asterisk beeps, and only since type() cleared the desktop record.
    int beeps() const { return int(TestEnv::desktop().beeps.count(Desktop::Beep::Asterisk)); }

    QString m_before;

    void type(const QString &before, const QString &keys)
    {
        setTextWithCaret(*m_board, before);
        // The marker is read back rather than assumed, so lastMessage compares against exactly
        // what the panel holds.
        m_form->setStatusText(0, QStringLiteral("-"));
        m_before = m_form->statusText(0);
        // Clears earlier beeps so beeps() counts only this typing.
        TestEnv::desktop().clear();
        // keyClicks sends one key event per character, so the rules act after every key, as they
        // would for a user.
        QTest::keyClicks(m_board, keys);
    }

private slots:
    void initTestCase()
    {
        // Made once in initTestCase, so every row of rules shares the same window and options.
        m_form = std::make_unique<TForm1>();
        m_ortho = std::make_unique<TOrtho>(m_form.get());
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        m_board = m_form->board();
        // With wrapping off, lines are only the text's own line breaks; wrappedLineIsALineOfItsOwn
        // turns it on for itself.
        m_board->setWordWrap(false);
        // No replacement list: only the typographic rules act.
        m_ortho->cbOrtho->setChecked(false);
    }

    void init()
    {
        m_ortho->cbPonctu->setChecked(true);
        m_ortho->cbGuillemets->setChecked(true);
        m_ortho->cbBeep->setChecked(true);
        m_board->setWordWrap(false);
        m_board->setFocus();
    }

    void cleanupTestCase()
    {
        // Typing has left the board modified, so it is marked saved before the form is destroyed.
        m_board->setModified(false);
        named<QPushButton>(m_form, "MagicBouton")->hide();
        // The options window goes first, before the form it was built with.
        m_ortho.reset();
        m_form.reset();
    }

    // clang-format off
    void rules_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message"); // the last status message, "" for none
        QTest::addColumn<int>("beeps");

        // The four messages shared by several rows below.
        const QString capital = "Assistant typographique : le premier caractère d'un texte, se doit d'être en majuscule...";
        const QString opening = "Assistant typographique : remplacer un guillemet droit contre un guillemet ouvrant français...";
        const QString closing = "Assistant typographique : remplacer un guillemet droit contre un guillemet fermant français...";
        const QString afterStop = "Assistant typographique : majuscule à droite d'un point...";

        QTest::newRow("first letter of the text") << "|" << "a" << "A|" << capital << 0;
        // A straight quote after a letter becomes a space, a closing guillemet and a space, with
        // one beep.
        QTest::newRow("quote after a letter") << "mot|" << "\"" << "mot » |" << closing << 1;
        // The space already typed is kept and the rule adds another before the guillemet, hence
        // two spaces.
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
        // Two rules act here, a space added after the stop and a capital, so two beeps;
        // lastMessage keeps only the later message. With the space already there (next row) only
        // the capital acts, so one beep.
        QTest::newRow("letter right after a full stop") << "fin.|" << "a" << "fin. A|" << afterStop << 2;
        QTest::newRow("letter after full stop and space") << "fin. |" << "a" << "fin. A|" << afterStop << 1;
        QTest::newRow("space after a full stop") << "fin.|" << " " << "fin. |" << "" << 0;
        QTest::newRow("letter right after an exclamation mark")
            << "mot!|" << "a" << "mot! A|"
            << "Assistant typographique : ajout espace à droite d'un point d'exclamation..." << 2;
        QTest::newRow("letter right after a question mark")
            << "mot?|" << "b" << "mot? B|"
            << "Assistant typographique : ajout espace à droite d'un point d'interrogation..." << 2;
        // A worked series: two spaces before "b" lose one with one beep; three lose two with two
        // beeps; four also lose only two, leaving "a  b", with two beeps.
        QTest::newRow("letter after two spaces")
            << "a  |" << "b" << "a b|" << "Assistant typographique : un seul espace entre deux caractères..." << 1;
        QTest::newRow("letter after three spaces")
            << "a   |" << "b" << "a b|" << "Assistant typographique : un seul espace entre deux caractères..." << 2;
        QTest::newRow("letter after four spaces")
            << "a    |" << "b" << "a  b|" << "Assistant typographique : un seul espace entre deux caractères..." << 2;
        QTest::newRow("digit after a full stop and a letter") << "a.|" << "5" << "a. 5|" << afterStop << 2;
        QTest::newRow("digit after a comma and a letter")
            << "a,|" << "5" << "a, 5|" << "Assistant typographique : espace ajouté à droite virgule..." << 1;
        // Numbers and web addresses stay as typed.
        QTest::newRow("decimal comma") << "prix |" << "3,5" << "prix 3,5|" << "" << 0;
        QTest::newRow("decimal point") << "prix |" << "1.5" << "prix 1.5|" << "" << 0;
        // Text after the caret ("x") is left as it was while digits and separators are typed
        // before it.
        QTest::newRow("grouped digits") << "|x" << "1.234.567,89" << "1.234.567,89|x" << "" << 0;
        QTest::newRow("http address") << "voir |" << "http://www.exemple.fr" << "voir http://www.exemple.fr|" << "" << 0;
        QTest::newRow("https address") << "voir |" << "https://exemple.fr/a,b?c=1!" << "voir https://exemple.fr/a,b?c=1!|"
                                       << "" << 0;
        QTest::newRow("ftp address") << "voir |" << "ftp://ftp.exemple.fr/x.y" << "voir ftp://ftp.exemple.fr/x.y|" << "" << 0;
        QTest::newRow("www address") << "voir |" << "WWW.Exemple.fr" << "voir WWW.Exemple.fr|" << "" << 0;
        QTest::newRow("address in a tag") << "voir |" << "[url]www.exemple.fr[/url]" << "voir [url]www.exemple.fr[/url]|"
                                          << "" << 0;
        // Past the address and a space the rules apply again: "fin.ok" gains a space after the
        // stop and a capital, two beeps.
        QTest::newRow("rules again after the address") << "voir www.exemple.fr |" << "fin.ok"
                                                       << "voir www.exemple.fr fin. Ok|" << afterStop << 2;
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
        // Both the three-stop case and the bracket rule report, so two beeps and a combined
        // message.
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
        // After a rewrite the caret ends at the end of the line, and the space already before "la"
        // is kept beside the added one, giving two spaces.
        QTest::newRow("rewrite puts the caret at the end of the line")
            << "voici| la suite" << ":" << "voici :  la suite|" << "Assistant typographique : espace ajouté à droite ponctuation..." << 1;
        // The lines before and after the caret's line are unchanged; the caret ends on "deux ! ",
        // not at the end of the text.
        QTest::newRow("only the caret's line is rewritten")
            << "un\ndeux|\ntrois" << "!" << "un\ndeux ! |\ntrois"
            << "Assistant typographique : espace ajouté à droite ponctuation..." << 1;
    }
    // clang-format on
    void rules()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        QFETCH(int, beeps);
        // Each row starts from the text of its own before column, so rows do not depend on one
        // another.
        type(before, typed);
        QCOMPARE(textWithCaret(*m_board), after);
        QCOMPARE(lastMessage(), message);
        QCOMPARE(this->beeps(), beeps);
    }

    void quoteOnEmptyBoardWithPunctuationOff()
    {
        // With punctuation off, the quote rule still acts on an empty board and still beeps once.
        m_ortho->cbPonctu->setChecked(false);
        type(QStringLiteral("|"), QStringLiteral("\""));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("« |"));
        QCOMPARE(beeps(), 1);
    }

    void punctuationOffLeavesOnlyTheQuoteRule()
    {
        m_ortho->cbPonctu->setChecked(false);
        // Nothing is rewritten, not even the first letter's capital, except the final quote, which
        // still becomes " » ".
        type(QStringLiteral("|"), QStringLiteral("bonjour!a  b.c\""));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("bonjour!a  b.c » |"));
    }

    void beepOffIsSilent()
    {
        // With beeps off the text is still rewritten and a message still written; only the sound
        // goes.
        m_ortho->cbBeep->setChecked(false);
        type(QStringLiteral("|"), QStringLiteral("oui!non, fin."));
        QCOMPARE(beeps(), 0);
        QCOMPARE(m_board->toPlainText(), QStringLiteral("Oui ! Non, fin."));
        QVERIFY(!lastMessage().isEmpty());
    }

    void quotesOffTypesStraightQuotes()
    {
        m_ortho->cbGuillemets->setChecked(false);
        type(QStringLiteral("dit|"), QStringLiteral("\""));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("dit\"|"));
    }

    // A whole sentence typed from an empty board, as a user would.
    void sentence()
    {
        // The space typed before the quote plus the one the rule adds give the double space before
        // "«".
        type(QStringLiteral("|"), QStringLiteral("il dit \"oui\"!et voila:fini (ou pas)."));
        QCOMPARE(m_board->toPlainText(), QStringLiteral("Il dit  « oui » ! Et voila : fini (ou pas)."));
    }

    void wrappedLineIsALineOfItsOwn()
    {
        // At ten columns the text spans several lines on screen; the rule still acts at the
        // caret's end of it as on an unwrapped line.
        m_board->setWordWrap(true);
        m_board->setLineWrapMode(QTextEdit::FixedColumnWidth);
        m_board->setLineWrapColumnOrWidth(10);
        type(QStringLiteral("aaaa bbbb cccc dddd|"), QStringLiteral("!"));
        QCOMPARE(textWithCaret(*m_board), QStringLiteral("aaaa bbbb cccc dddd ! |"));
        QVERIFY(lastMessage().contains(QStringLiteral("ponctuation")));
    }
};

PM_TEST_MAIN(TestTypographicAssistant)
#include "tst_typographicassistant.moc"
