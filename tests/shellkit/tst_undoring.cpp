#include "pixels.h"
#include "testenv.h"

#include "platform/rtf.h"
#include "shellkit/saveddocument.h"
#include "shellkit/undoring.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>

#include <functional>
#include <future>
#include <stdexcept>

namespace {

QString raw(const QTextEdit &edit)
{
    return edit.document()->toRawText();
}

// A rich board's content as HTML, without the head that is the same for all.
QString html(const QTextEdit &edit)
{
    const QString all = edit.toHtml();
    return all.mid(all.indexOf(QLatin1String("<body")));
}

// One edit of a rich board, written "what:from:to:text".
[[nodiscard]] bool richEdit(QTextEdit &edit, const QString &step)
{
    const QStringList p = step.split(QLatin1Char(':'));
    QTextCursor c(edit.document());
    const int last = edit.document()->characterCount() - 1;
    c.setPosition(std::min(p.value(1).toInt(), last));
    c.setPosition(std::min(p.value(2).toInt(), last), QTextCursor::KeepAnchor);
    const QString what = p.at(0);
    if (what == QLatin1String("type")) {
        c.insertText(p.value(3));
    } else if (what == QLatin1String("break")) {
        c.insertBlock();
    } else if (what == QLatin1String("bold") || what == QLatin1String("red")) {
        QTextCharFormat f;
        if (what == QLatin1String("bold"))
            f.setFontWeight(QFont::Bold);
        else
            f.setForeground(QColor(Qt::red));
        c.mergeCharFormat(f);
    } else if (what == QLatin1String("center")) {
        QTextBlockFormat f;
        f.setAlignment(Qt::AlignHCenter);
        c.mergeBlockFormat(f);
    } else if (what == QLatin1String("delete")) {
        c.removeSelectedText();
    } else if (what == QLatin1String("html")) {
        c.insertHtml(p.value(3));
    } else {
        PM_FAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
    return true;
}

// Three paragraphs, the second centred, with bold, italic and a colour.
const QByteArray ThreeParagraphsRtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}"
                                      "{\\colortbl ;\\red164\\green11\\blue181;}\\pard\\f0\\fs24 Premier "
                                      "{\\i paragraphe} du texte.\\par\\pard\\qc Deuxi\\'e8me, {\\cf1 violet}.\\par"
                                      "\\pard Troisi\\'e8me et {\\b dernier} paragraphe.}";

void setText(QTextEdit &edit, const QString &text)
{
    QTextCursor c(edit.document());
    c.select(QTextCursor::Document);
    c.insertText(text);
}

} // namespace

// The ring on its own, on a bare text control; the window's buttons are tested
// with the window.
class TestUndoRing : public QObject
{
    Q_OBJECT

    QTextEdit *m_edit = nullptr;
    MultipleUndo *m_ring = nullptr;

    void snapshotText(const QString &text)
    {
        setText(*m_edit, text);
        m_ring->save(m_edit);
    }

    // Snapshots the board, then makes and snapshots each step in turn and
    // types on; undo must give back every state kept, newest first, down to
    // the oldest the ring still holds (the present takes a slot), and redo
    // each again, up to the present. afterFirst runs after the first snapshot.
    [[nodiscard]] bool stepsComeBack(const QStringList &steps, const std::function<void()> &afterFirst = {})
    {
        QStringList states{html(*m_edit)};
        m_ring->save(m_edit);
        if (afterFirst)
            afterFirst();
        for (const QString &step : steps) {
            PM_VERIFY(richEdit(*m_edit, step));
            states << html(*m_edit);
            m_ring->save(m_edit);
        }
        PM_VERIFY(richEdit(*m_edit, QStringLiteral("type:1:1:présent ")));
        const QString present = html(*m_edit);
        const qsizetype oldest = std::max<qsizetype>(0, states.size() - (m_ring->capacity() - 1));
        for (qsizetype i = states.size() - 1; i >= oldest; --i) {
            PM_VERIFY(m_ring->step(m_edit, true));
            PM_COMPARE(html(*m_edit), states.at(i));
        }
        for (qsizetype i = oldest + 1; i < states.size(); ++i) {
            PM_VERIFY(m_ring->step(m_edit, false));
            PM_COMPARE(html(*m_edit), states.at(i));
        }
        PM_VERIFY(m_ring->step(m_edit, false));
        PM_COMPARE(html(*m_edit), present);
        return true;
    }

private slots:
    void init()
    {
        m_edit = new QTextEdit;
        m_edit->setAcceptRichText(false);
        m_edit->resize(400, 200);
        m_ring = new MultipleUndo;
        m_ring->init(70);
        TestEnv::desktop().clear();
    }
    void cleanup()
    {
        delete m_ring;
        delete m_edit;
    }

    // Typing a word, Space (snapshot), another word: undo gives the first word
    // back, redo both, and the next undo reaches the first change and beeps.
    void twoWordsUndoRedo()
    {
        QSignalSpy oldest(m_ring, &MultipleUndo::oldestReached);
        QSignalSpy exhausted(m_ring, &MultipleUndo::redoExhausted);
        snapshotText(QStringLiteral("b"));       // the first change after the load
        snapshotText(QStringLiteral("bonjour")); // Space goes down
        setText(*m_edit, QStringLiteral("bonjour monde"));

        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("bonjour"));
        QCOMPARE(oldest.count(), 0);
        QVERIFY(TestEnv::desktop().beeps.isEmpty());

        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), QStringLiteral("bonjour monde"));

        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("b"));
        QCOMPARE(oldest.count(), 1);
        QCOMPARE(TestEnv::desktop().beeps.size(), 1);

        // Redo walks forward again, then says there is nothing left.
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), QStringLiteral("bonjour monde"));
        QCOMPARE(exhausted.count(), 0);
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), QStringLiteral("bonjour monde"));
        QCOMPARE(exhausted.count(), 1);
        // After that the present state is the newest slot: undo goes one back.
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("bonjour"));
    }

    // Each state of a sequence of edits comes back in turn, whatever changed:
    // only the differing stretch of each older snapshot is stored.
    void everyStateComesBack_data()
    {
        QTest::addColumn<QStringList>("states");
        const QString br(QChar::ParagraphSeparator);
        QTest::newRow("typing") << QStringList{"a", "ab", "abc", "abc d", "abc de"};
        QTest::newRow("edits at both ends and inside")
            << QStringList{"milieu", "Au milieu", "Au milieu.", "Au mi-lieu.", "u mi-lieu", ""};
        QTest::newRow("repeated letters") << QStringList{"aaaa", "aaaaa", "aaa", "aaaa", "a", "aa"};
        QTest::newRow("same text twice") << QStringList{"x", "x", "xy", "xy", "x"};
        QTest::newRow("paragraphs and no-break spaces")
            << QStringList{"un" + br + "deux", QString::fromUtf8("un\u00a0!") + br + "deux",
                           QString::fromUtf8("un\u00a0!") + br + br + "trois", "\t"};
        QTest::newRow("characters outside the code page")
            << QStringList{QString::fromUtf8("\U0001F600"), QString::fromUtf8("a\U0001F600"),
                           QString::fromUtf8("a\U0001F601"), QString::fromUtf8("Łódź")};
    }
    void everyStateComesBack()
    {
        QFETCH(QStringList, states);
        for (const QString &s : states)
            snapshotText(s);
        setText(*m_edit, QStringLiteral("présent"));
        for (qsizetype i = states.size() - 1; i >= 0; --i) {
            QVERIFY(m_ring->step(m_edit, true));
            QCOMPARE(raw(*m_edit), states.at(i));
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            QVERIFY(m_ring->step(m_edit, false));
            QCOMPARE(raw(*m_edit), states.at(i));
        }
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), QStringLiteral("présent"));
    }

    // A text keeps its paragraphs' first-line indents: each state comes back
    // with them, whether the steps between set indents, add paragraphs above
    // indented ones or take some away.
    void plainIndentsComeBack()
    {
        QStringList lines;
        for (int i = 0; i < 30; ++i)
            lines << QStringLiteral("ligne %1").arg(i);
        setText(*m_edit, lines.join(QLatin1Char('\n')));
        QTextDocument *doc = m_edit->document();
        const auto indent = [doc](int paragraph, qreal value) {
            QTextBlockFormat format;
            format.setTextIndent(value);
            QTextCursor(doc->findBlockByNumber(paragraph)).mergeBlockFormat(format);
        };
        const auto edit = [doc](int paragraph, int removed, const QString &text) {
            QTextCursor c(doc->findBlockByNumber(paragraph));
            c.setPosition(c.position() + removed, QTextCursor::KeepAnchor);
            c.insertText(text);
        };
        const auto state = [this, doc] {
            QStringList out{raw(*m_edit)};
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                out << QString::number(b.blockFormat().textIndent());
            return out;
        };
        const QList<std::function<void()>> steps = {
            [&] { indent(5, 7); },
            [&] { indent(6, 7); },
            [&] { edit(2, 0, QStringLiteral("a\nb\nc\n")); }, // three paragraphs above the indented ones
            [&] { indent(25, 7); },
            [&] { edit(7, 0, QStringLiteral("x")); }, // text only
            [&] { edit(10, doc->findBlockByNumber(13).position() - doc->findBlockByNumber(10).position(), {}); },
            [&] { indent(8, 0); },
            [&] { edit(0, 0, QStringLiteral("début\n")); },
        };
        QList<QStringList> states{state()};
        m_ring->save(m_edit);
        for (const auto &step : steps) {
            step();
            states << state();
            m_ring->save(m_edit);
        }
        edit(29, 0, QStringLiteral("présent "));
        indent(29, 7);
        const QStringList present = state();
        for (qsizetype i = states.size() - 1; i >= 0; --i) {
            QVERIFY(m_ring->step(m_edit, true));
            QCOMPARE(state(), states.at(i));
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            QVERIFY(m_ring->step(m_edit, false));
            QCOMPARE(state(), states.at(i));
        }
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(state(), present);
    }

    // Edits made in place, as typing makes them, between snapshots: each state
    // comes back whole, wherever the edits were and however many one step held.
    // A step is "at/removed/inserted" edits joined by ";".
    void localEditsComeBack_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("steps");
        const QString longText = QString(3000, QLatin1Char('x'));
        QTest::newRow("typing at the end") << "abc" << QStringList{"3/0/d", "4/0/ ", "5/0/ef", "7/0/g"};
        QTest::newRow("typing at the start") << "abc" << QStringList{"0/0/d", "0/0/e", "0/0/ "};
        QTest::newRow("same length replaced") << "abcdef" << QStringList{"2/2/XY", "2/2/xy", "0/6/ABCDEF"};
        QTest::newRow("far apart in one step")
            << longText << QStringList{"0/0/A;2990/5/B", "1500/1/C;1/1/", "2990/0/D"};
        QTest::newRow("backspace and delete") << "bonjour" << QStringList{"6/1/", "0/1/", "2/2/"};
        QTest::newRow("paragraph breaks") << "un deux trois"
                                          << QStringList{QStringLiteral("2/1/") + QChar::ParagraphSeparator,
                                                         QStringLiteral("7/1/") + QChar::ParagraphSeparator, "2/1/ "};
        QTest::newRow("everything removed") << "abc" << QStringList{"0/3/", "0/0/z"};
        QTest::newRow("nothing changed") << "abc" << QStringList{"", "1/0/b", ""};
    }
    void localEditsComeBack()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, steps);
        QStringList states{start};
        snapshotText(start);
        for (const QString &step : std::as_const(steps)) {
            for (const QString &edit : step.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                const QStringList f = edit.split(QLatin1Char('/'));
                QTextCursor c(m_edit->document());
                c.setPosition(f.at(0).toInt());
                c.setPosition(f.at(0).toInt() + f.at(1).toInt(), QTextCursor::KeepAnchor);
                c.insertText(f.at(2));
            }
            states << raw(*m_edit);
            m_ring->save(m_edit);
        }
        QCOMPARE(states.size(), steps.size() + 1);
        setText(*m_edit, QStringLiteral("présent"));
        for (qsizetype i = states.size() - 1; i >= 0; --i) {
            QVERIFY(m_ring->step(m_edit, true));
            QCOMPARE(raw(*m_edit), states.at(i));
        }
        for (qsizetype i = 1; i < states.size(); ++i) {
            QVERIFY(m_ring->step(m_edit, false));
            QCOMPARE(raw(*m_edit), states.at(i));
        }
    }

    // Once more than 70 snapshots were taken, the ring holds the 70 newest (the
    // present state among them) and every one of them is reachable.
    void wrapKeepsEveryOlderSlot_data()
    {
        QTest::addColumn<int>("snapshots");
        QTest::newRow("exactly full") << 69;
        QTest::newRow("wrapped once") << 100;
        QTest::newRow("wrapped three times") << 250;
    }
    void wrapKeepsEveryOlderSlot()
    {
        QFETCH(int, snapshots);
        QSignalSpy oldest(m_ring, &MultipleUndo::oldestReached);
        for (int i = 0; i < snapshots; ++i)
            snapshotText(QStringLiteral("état %1").arg(i) + QString(i % 7, QLatin1Char('x')));
        setText(*m_edit, QStringLiteral("présent"));
        for (int back = 1; back <= 69; ++back) {
            QVERIFY(m_ring->step(m_edit, true));
            const int i = snapshots - back;
            QCOMPARE(raw(*m_edit), QStringLiteral("état %1").arg(i) + QString(i % 7, QLatin1Char('x')));
            QCOMPARE(oldest.count(), back == 69 ? 1 : 0);
        }
        QCOMPARE(m_ring->count(), 70);
        // Below the oldest: the board stays there and the beep sounds again.
        QVERIFY(m_ring->step(m_edit, true));
        const int i = snapshots - 69;
        QCOMPARE(raw(*m_edit), QStringLiteral("état %1").arg(i) + QString(i % 7, QLatin1Char('x')));
        QCOMPARE(oldest.count(), 2);
        QCOMPARE(TestEnv::desktop().beeps.size(), 2);
    }

    void firstUndoOnAnEmptyRingBeeps()
    {
        QSignalSpy oldest(m_ring, &MultipleUndo::oldestReached);
        setText(*m_edit, QStringLiteral("rien d'autre"));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("rien d'autre"));
        QCOMPARE(oldest.count(), 1);
        QCOMPARE(TestEnv::desktop().beeps.size(), 1);
    }

    // A redo with no undo under way (never, or since a new snapshot) must not
    // bring back an unwritten or stale slot.
    void redoWithoutUndoChangesNothing_data()
    {
        QTest::addColumn<bool>("undoFirst");
        QTest::addColumn<QString>("newestSnapshot");
        QTest::newRow("fresh ring") << false << "un deux";
        QTest::newRow("snapshot after an undo") << true << "un deux quatre";
    }
    void redoWithoutUndoChangesNothing()
    {
        QFETCH(bool, undoFirst);
        QFETCH(QString, newestSnapshot);
        QSignalSpy exhausted(m_ring, &MultipleUndo::redoExhausted);
        snapshotText(QStringLiteral("un"));
        snapshotText(QStringLiteral("un deux"));
        setText(*m_edit, QStringLiteral("un deux trois"));
        if (undoFirst) {
            QVERIFY(m_ring->step(m_edit, true));
            QCOMPARE(raw(*m_edit), QStringLiteral("un deux"));
            setText(*m_edit, QStringLiteral("un deux quatre"));
            m_ring->save(m_edit);
        }
        const QString before = raw(*m_edit);
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), before);
        QCOMPARE(exhausted.count(), 1);
        // The next undo still keeps the present state first.
        setText(*m_edit, before + QStringLiteral(" cinq"));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), newestSnapshot);
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), before + QStringLiteral(" cinq"));
    }

    // Text typed after an undo or a redo (typing a letter takes no snapshot)
    // stays reachable: the next step first keeps the state the step had shown
    // and the present one after it, as the first undo after a change keeps
    // the present; undo then gives the state typed on, redo what was typed.
    // Steps: "type:x" types at the end, "save" takes a snapshot, "undo=t" and
    // "redo=t" step and say what the board then shows (an undo after a redo
    // goes on from where the undos had reached, as the ring always does).
    void typingAfterAStepIsKept_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QStringList>("steps");
        const QList<std::pair<const char *, QStringList>> rows = {
            {"after an undo",
             {"type:a", "save", "type:bc", "undo=a", "type:zz", "undo=a", "redo=azz", "redo=azz", "undo=a", "undo=abc",
              "undo=a"}},
            {"after a redo",
             {"type:a", "save", "type: b", "save", "type: c", "undo=a b", "undo=a", "redo=a b", "type:x", "undo=a b",
              "redo=a bx", "undo=a b c", "undo=a b", "undo=a"}},
            {"after two undos",
             {"type:a", "save", "type: b", "save", "type: c", "undo=a b", "undo=a", "type:z", "undo=a", "redo=az",
              "undo=a b c", "undo=a b"}},
            {"after a redo back to the present",
             {"type:a", "save", "type:b", "undo=a", "redo=ab", "type:c", "undo=ab", "redo=abc"}},
            {"redo after typing", {"type:a", "save", "type:b", "undo=a", "type:z", "redo=az", "undo=a", "redo=az"}},
        };
        for (const bool rich : {false, true})
            for (const auto &[name, steps] : rows)
                QTest::addRow("%s, %s", rich ? "rich" : "plain", name) << rich << steps;
    }
    void typingAfterAStepIsKept()
    {
        QFETCH(bool, rich);
        QFETCH(QStringList, steps);
        m_edit->setAcceptRichText(rich);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            if (step.startsWith(QLatin1String("type:"))) {
                QTextCursor end(m_edit->document());
                end.movePosition(QTextCursor::End);
                end.insertText(step.mid(5));
                m_edit->setTextCursor(end);
            } else if (step == QLatin1String("save")) {
                m_ring->save(m_edit);
            } else {
                QVERIFY(m_ring->step(m_edit, step.startsWith(QLatin1String("undo="))));
                QVERIFY2(m_edit->toPlainText() == step.mid(5),
                         qPrintable(QString::number(i) + ": " + step + " gave " + m_edit->toPlainText()));
            }
        }
    }

    // A snapshot taken after a change (the first change after a load, right
    // after a command's own snapshot) holds the present text: the first undo
    // still goes back, and redo comes back to the present, caret included.
    void firstUndoAfterASnapshotOfThePresent_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::newRow("plain") << false;
        QTest::newRow("rich") << true;
    }
    void firstUndoAfterASnapshotOfThePresent()
    {
        QFETCH(bool, rich);
        m_edit->setAcceptRichText(rich);
        snapshotText(QStringLiteral("le chat dort"));
        setText(*m_edit, QStringLiteral("le chien dort"));
        m_ring->save(m_edit);
        QTextCursor caret(m_edit->document());
        caret.setPosition(3);
        caret.setPosition(8, QTextCursor::KeepAnchor);
        m_edit->setTextCursor(caret);

        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("le chat dort"));
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(m_edit->toPlainText(), QStringLiteral("le chien dort"));
        QCOMPARE(m_edit->textCursor().selectedText(), QStringLiteral("chien"));
    }

    void selectionAndScrollComeBack()
    {
        m_edit->show();
        QVERIFY(Await::exposed(m_edit));
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("ligne %1").arg(i);
        setText(*m_edit, lines.join(QLatin1Char('\n')));
        QTextCursor c(m_edit->document());
        c.setPosition(1000);
        c.setPosition(1012, QTextCursor::KeepAnchor);
        m_edit->setTextCursor(c);
        QScrollBar *bar = m_edit->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int scroll = bar->value();
        m_ring->save(m_edit);

        QTextCursor end(m_edit->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral("\nfin"));
        m_edit->setTextCursor(end);
        bar->setValue(0);

        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(m_edit->textCursor().selectionStart(), 1000);
        QCOMPARE(m_edit->textCursor().selectionEnd(), 1012);
        QCOMPARE(bar->value(), scroll);
    }

    // In rich mode a snapshot keeps the formatting, and undo brings it back.
    void richSnapshotKeepsFormatting()
    {
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p align=\"center\">Titre <b>gras</b> et "
                                       "<span style=\"color:#ff0000\">rouge</span></p><p><i>Suite</i></p>"));
        const QString before = html(*m_edit);
        m_ring->save(m_edit);
        QTextCursor c(m_edit->document());
        c.select(QTextCursor::Document);
        c.insertText(QStringLiteral("tout effacé"));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), before);
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), QStringLiteral("tout effacé"));
    }

    // A rich board: each state, formatting included, comes back in turn, also
    // when the only change between two snapshots is formatting.
    void richStatesComeBack_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("typing in the first paragraph") << QStringList{"type:0:0:Au ", "type:3:3:début ", "delete:0:3"};
        QTest::newRow("formatting only") << QStringList{"bold:0:5", "red:3:12", "center:20:20", "bold:0:200"};
        QTest::newRow("paragraphs split and joined")
            << QStringList{"break:10:10", "break:30:30", "delete:9:12", "type:0:200:tout neuf"};
        QTest::newRow("first and last paragraphs")
            << QStringList{"center:0:0", "type:0:0:Titre", "break:5:5", "type:400:400:fin", "delete:0:8"};
        QTest::newRow("pasted rich text")
            << QStringList{"html:15:15:<b>gras</b><p align=right>droite</p>", "delete:15:40", "red:0:400"};
        QTest::newRow("paragraphs joined at their separator")
            << QStringList{"delete:28:29", "break:28:28", "center:29:29", "delete:27:30"};
        QTest::newRow("last paragraph only")
            << QStringList{"type:400:400: encore", "center:400:400", "break:400:400", "type:400:400:x"};
        QTest::newRow("emptied and refilled") << QStringList{"delete:0:400", "type:0:0:seul", "bold:0:4"};
    }
    void richStatesComeBack()
    {
        QFETCH(QStringList, steps);
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p>Premier <i>paragraphe</i> du texte.</p><p align=\"right\">Deuxième, "
                                       "<span style=\"color:#a40bb5\">violet</span>.</p><p>Troisième et "
                                       "<b>dernier</b> paragraphe.</p>"));
        QVERIFY(stepsComeBack(steps));
    }

    // Every paragraph that undo and redo put back is laid out and painted,
    // the first one too.
    void restoredParagraphsAreShown_data() { richStatesComeBack_data(); }
    void restoredParagraphsAreShown()
    {
        QFETCH(QStringList, steps);
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p>Premier <i>paragraphe</i> du texte.</p><p align=\"right\">Deuxième, "
                                       "<span style=\"color:#a40bb5\">violet</span>.</p><p>Troisième et "
                                       "<b>dernier</b> paragraphe.</p>"));
        m_edit->show();
        QVERIFY(Await::exposed(m_edit));
        const QColor background = m_edit->viewport()->palette().color(QPalette::Base);
        const auto shown = [&]() -> bool {
            QTextDocument *doc = m_edit->document();
            for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
                PM_VERIFY2(b.layout()->lineCount() > 0, qPrintable(QString::number(b.blockNumber())));
            const QTextBlock first = doc->begin();
            if (first.length() > 1) {
                const QRect row = doc->documentLayout()->blockBoundingRect(first).toAlignedRect();
                PM_VERIFY(!row.isEmpty());
                const QImage image = m_edit->viewport()->grab(row).toImage();
                // More than the caret: the row's words.
                PM_VERIFY(boxOfAllBut(image, background).width() > 20);
            }
            return true;
        };
        m_ring->save(m_edit);
        for (const QString &step : steps) {
            QVERIFY(richEdit(*m_edit, step));
            m_ring->save(m_edit);
        }
        QVERIFY(richEdit(*m_edit, QStringLiteral("type:1:1:présent ")));
        for (qsizetype i = 0; i <= steps.size(); ++i) {
            QVERIFY(m_ring->step(m_edit, true));
            QVERIFY(shown());
        }
        for (qsizetype i = 0; i <= steps.size(); ++i) {
            QVERIFY(m_ring->step(m_edit, false));
            QVERIFY(shown());
        }
    }

    // Undo and redo rewrite only the paragraphs that differ: typing in one
    // paragraph and stepping back and forth leaves the paragraphs before it
    // alone, however many steps are taken.
    void stepsLeaveTheParagraphsBeforeAlone()
    {
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p>Premier <i>paragraphe</i>.</p><p align=\"right\">Deuxième, "
                                       "<span style=\"color:#a40bb5\">violet</span>.</p><p>Troisième et "
                                       "<b>dernier</b>.</p>"));
        QTextDocument *doc = m_edit->document();
        const int third = doc->findBlockByNumber(2).position();
        m_ring->save(m_edit);
        for (const QString &word : {QStringLiteral(" un"), QStringLiteral(" deux"), QStringLiteral(" trois")}) {
            QTextCursor end(doc);
            end.movePosition(QTextCursor::End);
            end.insertText(word);
            m_ring->save(m_edit);
        }
        QTextCursor end(doc);
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(" quatre"));
        QSignalSpy changes(doc, &QTextDocument::contentsChange);
        for (int i = 0; i < 4; ++i)
            QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(doc->findBlockByNumber(2).text(), QStringLiteral("Troisième et dernier."));
        for (int i = 0; i < 4; ++i)
            QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(doc->findBlockByNumber(2).text(), QStringLiteral("Troisième et dernier. un deux trois quatre"));
        QVERIFY(!changes.isEmpty());
        for (const QList<QVariant> &change : std::as_const(changes))
            QVERIFY2(change.at(0).toInt() >= third, qPrintable(QString::number(change.at(0).toInt())));
    }

    // The same states come back when the ring takes the board's copy from
    // the document last kept, copied on another thread while the snapshots
    // are taken; also when more snapshots are taken than wait for the copy.
    void richStatesComeBackFromTheKeptCopy_data()
    {
        richStatesComeBack_data();
        QStringList many;
        for (int i = 0; i < 40; ++i)
            many << QStringLiteral("type:%1:%1:%1 ").arg(i * 3) << QStringLiteral("bold:0:%1").arg(i % 7 + 1);
        QTest::newRow("more snapshots than wait for the copy") << many;
    }
    void richStatesComeBackFromTheKeptCopy()
    {
        QFETCH(QStringList, steps);
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p>Premier <i>paragraphe</i> du texte.</p><p align=\"right\">Deuxième, "
                                       "<span style=\"color:#a40bb5\">violet</span>.</p><p>Troisième et "
                                       "<b>dernier</b> paragraphe.</p>"));
        SavedDocument kept;
        kept.keep(m_edit->document(), true);
        m_ring->followCopy(m_edit->document(), kept.copyInBackground(m_edit->document()));
        QVERIFY(stepsComeBack(steps));
        // The kept document is still whole once its copy is made.
        QCOMPARE(kept.document()->toRawText(),
                 QStringLiteral("Premier paragraphe du texte.\u2029Deuxième, violet.\u2029"
                                "Troisième et dernier paragraphe."));
    }

    // A copy of a document that changed since it was kept would not be the
    // board: none is made, and the ring copies the board itself.
    void noCopyOfADocumentChangedSinceKept()
    {
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p>Avant <b>gras</b></p>"));
        SavedDocument kept;
        kept.keep(m_edit->document(), true);
        QVERIFY(kept.copyInBackground(m_edit->document()).valid());
        QVERIFY(richEdit(*m_edit, QStringLiteral("type:0:0:x")));
        QVERIFY(!kept.copyInBackground(m_edit->document()).valid());
        QTextDocument other;
        QVERIFY(!kept.copyInBackground(&other).valid());
        const QString changed = html(*m_edit);
        m_ring->followCopy(m_edit->document(), kept.copyInBackground(m_edit->document()));
        m_ring->save(m_edit);
        QVERIFY(richEdit(*m_edit, QStringLiteral("delete:0:9")));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), changed);
    }

    // A copy kept by reading the file again on another thread, as a
    // document just opened is kept, serves the ring as a copy of the board
    // does, also when the first snapshot comes before it is read; and it
    // brings the document back as it was read.
    void richStatesComeBackFromACopyReadElsewhere_data() { richStatesComeBack_data(); }
    void richStatesComeBackFromACopyReadElsewhere()
    {
        QFETCH(QStringList, steps);
        // The copy reaches the main thread whole, with the parts its own
        // copy on a third thread would otherwise create there.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("different thread")));
        m_edit->setAcceptRichText(true);
        QVERIFY(Rtf::read(ThreeParagraphsRtf, m_edit->document()).ok());
        std::promise<void> go;
        const std::shared_future<void> read = go.get_future().share();
        SavedDocument kept;
        kept.keepBuilt(m_edit->document(), [read](QTextDocument *copy) {
            read.wait();
            Rtf::read(ThreeParagraphsRtf, copy);
        });
        QVERIFY(kept.isRich());
        m_ring->followCopy(m_edit->document(), kept.copyInBackground(m_edit->document()));
        const QString opened = html(*m_edit);
        QVERIFY(stepsComeBack(steps, [&go] { go.set_value(); }));
        QTextEdit reverted;
        reverted.setPlainText(QStringLiteral("autre chose"));
        kept.restoreInto(reverted.document());
        QCOMPARE(html(reverted), opened);
    }

    // A copy still being read when something else is kept is dropped, and one
    // whose reading failed never empties the document it would come back into.
    void copyReadElsewhereDroppedOrFailed()
    {
        SavedDocument kept;
        QTextDocument board;
        QVERIFY(Rtf::read(ThreeParagraphsRtf, &board).ok());
        kept.keepBuilt(&board, [](QTextDocument *copy) {
            QThread::msleep(50);
            Rtf::read(ThreeParagraphsRtf, copy);
        });
        kept.keepText(QStringLiteral("texte"));
        QVERIFY(!kept.isRich());
        QCOMPARE(kept.plainText(), QStringLiteral("texte"));

        kept.keepBuilt(&board, [](QTextDocument *) { throw std::runtime_error("lecture impossible"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, kept.copyInBackground(&board).get());
        QTextDocument target;
        target.setPlainText(QStringLiteral("modifié"));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, kept.restoreInto(&target));
        QCOMPARE(target.toRawText(), QStringLiteral("modifié"));
        kept.clear();
        QVERIFY(kept.isEmpty());
    }

    // Changes made in the middle of an undo (typing a letter takes no
    // snapshot) are kept by the next step, formatting included: it shows the
    // state they were made on, redo shows them, and the states before stay.
    void richEditsDuringUndo()
    {
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p>un <b>deux</b></p><p>trois</p>"));
        const QString first = html(*m_edit);
        m_ring->save(m_edit);
        QVERIFY(richEdit(*m_edit, QStringLiteral("type:7:7: quatre")));
        const QString second = html(*m_edit);
        m_ring->save(m_edit);
        QVERIFY(richEdit(*m_edit, QStringLiteral("red:0:3")));
        const QString red = html(*m_edit);
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), second);
        QVERIFY(richEdit(*m_edit, QStringLiteral("type:0:0:x")));
        QVERIFY(richEdit(*m_edit, QStringLiteral("center:9:9")));
        const QString typed = html(*m_edit);
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), second);
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(html(*m_edit), typed);
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), red);
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), second);
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), first);
        // A snapshot after the undo keeps the newer states reachable behind it.
        QVERIFY(richEdit(*m_edit, QStringLiteral("bold:0:2")));
        const QString third = html(*m_edit);
        m_ring->save(m_edit);
        QVERIFY(richEdit(*m_edit, QStringLiteral("type:0:0:y")));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), third);
        QVERIFY(m_ring->step(m_edit, true));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), second);
    }

    void richWrap()
    {
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p>début</p>"));
        QStringList states;
        for (int i = 0; i < 90; ++i) {
            QVERIFY(richEdit(*m_edit, QStringLiteral("type:0:0:%1 ").arg(i)));
            if (i % 3 == 0)
                QVERIFY(richEdit(*m_edit, QStringLiteral("bold:0:2")));
            states << html(*m_edit);
            m_ring->save(m_edit);
        }
        // The newest snapshot is the present state: the first undo goes one back.
        for (int back = 1; back <= 69; ++back) {
            QVERIFY(m_ring->step(m_edit, true));
            QCOMPARE(html(*m_edit), states.at(states.size() - 1 - back));
        }
    }

    // A board switched between plain and rich starts a fresh ring.
    void modeSwitchStartsAfresh()
    {
        snapshotText(QStringLiteral("simple"));
        m_edit->setAcceptRichText(true);
        m_edit->setHtml(QStringLiteral("<p><b>riche</b></p>"));
        const QString rich = html(*m_edit);
        m_ring->save(m_edit);
        QCOMPARE(m_ring->count(), 1);
        QVERIFY(richEdit(*m_edit, QStringLiteral("type:0:0:très ")));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(html(*m_edit), rich);
    }

    // The snapshots of a text control that is gone still come back, into
    // the one that took its place.
    void snapshotsOutliveTheirControl()
    {
        snapshotText(QStringLiteral("premier état"));
        snapshotText(QStringLiteral("second état"));
        setText(*m_edit, QStringLiteral("troisième état, jamais gardé"));
        delete m_edit;
        m_edit = new QTextEdit;
        m_edit->setAcceptRichText(false);
        setText(*m_edit, QStringLiteral("autre contrôle"));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("second état"));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("premier état"));
        QVERIFY(m_ring->step(m_edit, false));
        QVERIFY(m_ring->step(m_edit, false));
        QCOMPARE(raw(*m_edit), QStringLiteral("autre contrôle"));
    }

    // After free() the ring holds nothing until it is built again.
    void freeEmptiesTheRing()
    {
        snapshotText(QStringLiteral("un"));
        m_ring->free();
        QCOMPARE(m_ring->count(), 0);
        setText(*m_edit, QStringLiteral("deux"));
        m_ring->save(m_edit);
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("deux"));
        m_ring->init(70);
        snapshotText(QStringLiteral("trois"));
        setText(*m_edit, QStringLiteral("quatre"));
        QVERIFY(m_ring->step(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("trois"));
    }

    // The process-wide ring behind the program's entry points.
    void programEntryPoints()
    {
        QVERIFY(UndoInit(70));
        QCOMPARE(undoRing().capacity(), 70);
        setText(*m_edit, QStringLiteral("avant"));
        QVERIFY(SaveUndoSnapshot(m_edit));
        setText(*m_edit, QStringLiteral("après"));
        QVERIFY(UndoRedoStep(m_edit, true));
        QCOMPARE(raw(*m_edit), QStringLiteral("avant"));
        QVERIFY(UndoRedoStep(m_edit, false));
        QCOMPARE(raw(*m_edit), QStringLiteral("après"));
        QVERIFY(UndoFree());
        QCOMPARE(undoRing().count(), 0);
    }
};

PM_TEST_MAIN(TestUndoRing)
#include "tst_undoring.moc"
