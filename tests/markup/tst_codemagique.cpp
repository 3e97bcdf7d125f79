/*
 * Qt Test suite that drives the toolbar held in the global CodeMagique pointer, on a real TForm1
 * main window. Before each test, init deletes the settings file, clears the record kept by
 * TestEnv::desktop() and builds and shows a fresh main window. cleanup destroys the window,
 * flushes deferred deletes and requires CodeMagique to be null again. Tests open the toolbar with
 * the main window's button, set the board's text and selection, and click toolbar children found
 * by object name. They then compare the board text, indicator visibility and the message boxes and
 * URLs that TestEnv::desktop() records. Data rows carry a dialect as an int from dialectIndex,
 * which dialectFromIndex turns back into a Dialect.
 */
#include "named.h"
#include "showplace.h"
#include "testenv.h"

#include "controls/rbpanel.h"
#include "controls/richedit.h"
#include "markup/bbcodepreview.h"
#include "markup/tcodemagique.h"
#include "markup/thyperliensfaciles.h"
#include "platform/hintsettings.h"
#include "platform/profile.h"
#include "platform/webaddresses.h"
#include "shell/tform1.h"
#include "shell/updatecheck.h"
#include "shellkit/ttipofday.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <memory>

// The "Vizi Dezurov" toolbar on the real main window: what each control puts
// into the board in several dialects, the selection rewrites, keys, dragging,
// its position and the one-window rule.
class TestCodeMagique : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // The text area of the main window, where every toolbar command writes its tags.
    TRichEdit *board() const { return m_form->board(); }
    QString boardText() const { return board()->toPlainText(); }

    // dialectIndex is one-based here, so the menu item sits one place lower: an index of 1
    // triggers the first item of forumItems().
    void chooseDialect(Dialect d) { m_form->forumItems().at(dialectIndex(d) - 1)->trigger(); }

    // Opens the toolbar as the user does, with the main window's button.
    TCodeMagique *openToolbar()
    {
        // The click goes through the real button, so the same enable and refuse logic runs as for
        // a user. CodeMagique is read just after the click, so it must be set while the click is
        // handled.
        QTest::mouseClick(named<QToolButton>(m_form, "btnCodeMagic"), Qt::LeftButton);
        TCodeMagique *toolbar = CodeMagique;
        // A null toolbar is returned as is, and the caller's QVERIFY catches it. A toolbar that
        // never becomes exposed raises a "no control" warning, which initTestCase turns into a
        // failure.
        if (toolbar && !Await::exposed(toolbar))
            qWarning("no control: the toolbar is not shown");
        return toolbar;
    }

    // The board holding text, with [start, end) selected.
    void setBoard(const QString &text, int start = 0, int end = 0)
    {
        // Replacing the text first means the positions below count from the start of the new text.
        board()->setPlainText(text);
        QTextCursor c = board()->textCursor();
        // The first setPosition puts the anchor at start and the second, with KeepAnchor, moves
        // only the cursor. setBoard("un mot ici", 3, 6) therefore selects "mot", and the defaults
        // 0, 0 leave an empty selection at the start.
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        board()->setTextCursor(c);
    }
    // Selects the whole text, e.g. 0 to 22 for "[indent]texte[/indent]".
    void selectAll(const QString &text) { setBoard(text, 0, int(text.size())); }

    QWidget *control(const QString &name) const
    {
        // findChild searches all descendants, so a control nested in panels is still found by its
        // object name. With no toolbar open, the lookup is skipped and null is returned.
        auto *w = CodeMagique ? CodeMagique->findChild<QWidget *>(name) : nullptr;
        // This warning matches the failOnWarning pattern, so a misspelt or missing control name
        // fails the test instead of passing silently.
        if (!w)
            qWarning("no control %s", qPrintable(name));
        return w;
    }

    // Returns a bool so that callers must wrap it in QVERIFY, which [[nodiscard]] enforces.
    [[nodiscard]] bool click(const QString &name)
    {
        QWidget *w = control(name);
        PM_VERIFY(w);
        // Clicks the centre of the widget, e.g. (10, 10) on a 20x20 glyph button, so the press
        // lands inside it whatever its margins.
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
        return true;
    }

    // Drops the toolbar freed by its own close.
    static void settle()
    {
        // Objects freed with deleteLater are only destroyed once DeferredDelete events are flushed
        // like this, because processEvents alone does not run them outside an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Builds the mouse event by hand so the toolbar's own press, move and release handlers run
    // with exact coordinates, independent of where the real cursor is.
    void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
    {
        // A move event reports no changed button and carries the held buttons in the buttons
        // argument. Press and release report LeftButton as the changed button. The global position
        // comes from mapToGlobal, which is what a drag uses to compute the offset.
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // The exact alert that selection commands show when nothing is selected; its text is defined
    // after the class.
    static const QString AlertText;

private slots:
    void initTestCase()
    {
        // Any warning about a missing Qt slot or signal, or from control() and openToolbar(),
        // fails the current test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)|no control")));
    }

    void init()
    {
        // Removing the settings file makes each test start like a first run, with no saved
        // position or dialect from an earlier test.
        QFile::remove(TestEnv::settingsFile());
        TestEnv::desktop().clear();
        m_form = std::make_unique<TForm1>();
        m_form->show();
        // Waits until the window is really exposed; focus, activation and tooltip checks depend on
        // a mapped window.
        QVERIFY(Await::exposed(m_form.get()));
        // The missing data files of a first start are not the toolbar's boxes.
        TestEnv::desktop().clear();
    }

    void cleanup()
    {
        // Destroying the main window must also take the toolbar with it. Without settle, a toolbar
        // deleted later would still be counted here.
        m_form.reset();
        settle();
        // The global pointer must not dangle into the next test, which would make openToolbar
        // return a stale toolbar.
        QCOMPARE(CodeMagique, nullptr);
    }

    void opensOnceAndReenablesOnClose_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("close button") << QStringLiteral("button");
        QTest::newRow("Escape released on a field") << QStringLiteral("escape");
        QTest::newRow("window closed") << QStringLiteral("close");
    }
    // Each of the three closing routes must free the toolbar, clear CodeMagique and re-enable both
    // the button and the menu item that open it.
    void opensOnceAndReenablesOnClose()
    {
        QFETCH(QString, how);
        QVERIFY(named<QToolButton>(m_form, "btnCodeMagic")->isEnabled());
        QVERIFY(named<QAction>(m_form, "mmMagicCode")->isEnabled());
        TCodeMagique *toolbar = openToolbar();
        QVERIFY(toolbar);
        QVERIFY(toolbar->isVisible());
        QCOMPARE(toolbar->objectName(), QStringLiteral("CodeMagique"));
        // The toolbar has a fixed size of 564x92, and its frameless, stay-on-top flags are checked
        // next.
        QCOMPARE(toolbar->size(), QSize(564, 92));
        QVERIFY(toolbar->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(toolbar->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(toolbar->toolTip(), QStringLiteral("Clic gauche maintenu pour déplacer cette fenêtre..."));
        // While the toolbar is open, both launchers are disabled, so the one-window rule holds
        // even for the menu.
        QVERIFY(!named<QToolButton>(m_form, "btnCodeMagic")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "mmMagicCode")->isEnabled());

        // The command refuses while the toolbar is open.
        m_form->btnCodeMagicClick();
        // Calling the command directly bypasses the disabled button. There must still be exactly
        // one toolbar child, and it must be the same object.
        QCOMPARE(m_form->findChildren<TCodeMagique *>().size(), 1);
        QCOMPARE(CodeMagique, toolbar);

        // QPointer becomes null when the object is destroyed, which shows that the toolbar is
        // freed and not just hidden.
        QPointer<TCodeMagique> guard(toolbar);
        if (how == QLatin1String("button")) {
            QVERIFY(click(QStringLiteral("btnClose")));
        } else if (how == QLatin1String("escape")) {
            // Only the release counts.
            QTest::keyPress(toolbar->EditFont, Qt::Key_Escape);
            QVERIFY(toolbar->isVisible());
            // The press alone must leave the toolbar visible; only the release closes it.
            QTest::keyRelease(toolbar->EditFont, Qt::Key_Escape);
        } else {
            toolbar->close();
        }
        // CodeMagique is cleared as soon as the toolbar closes, before settle runs the deferred
        // delete that the guard then confirms.
        QCOMPARE(CodeMagique, nullptr);
        settle();
        QVERIFY(guard.isNull());
        QVERIFY(named<QToolButton>(m_form, "btnCodeMagic")->isEnabled());
        QVERIFY(named<QAction>(m_form, "mmMagicCode")->isEnabled());

        // The menu item opens a new one.
        named<QAction>(m_form, "mmMagicCode")->trigger();
        // A new toolbar is created, not the old one brought back, so the old pointer differs.
        QVERIFY(CodeMagique);
        QVERIFY(CodeMagique != guard.data());
    }

    void showsTheDialectAndAppliesHintSettings()
    {
        chooseDialect(Dialect::SM);
        // Preset to values that differ from the expected ones, so the checks below prove that
        // opening the toolbar rewrote them to a pause of 0 and the colour (252, 218, 245).
        HintSettings::setHintPause(-1);
        HintSettings::setHintColor(Qt::white);
        openToolbar();
        QCOMPARE(CodeMagique->TypeForum->text(), QStringLiteral("Compatibilité BBCode en cours : Simple Machines F."));
        QCOMPARE(HintSettings::hintPause(), 0);
        QCOMPARE(HintSettings::hintColor(), QColor(252, 218, 245));
        // Changing the dialect while the toolbar is open updates its label at once.
        chooseDialect(Dialect::VRN);
        QCOMPARE(CodeMagique->TypeForum->text(), QStringLiteral("Compatibilité BBCode en cours : VRNews"));
        CodeMagique->close();
        // The settings stay after the toolbar is gone.
        QCOMPARE(HintSettings::hintPause(), 0);
        QCOMPARE(HintSettings::hintColor(), QColor(252, 218, 245));
    }

    void hintsShowAtOnce()
    {
        openToolbar();
        // Away from the toolbar, no hint is due.
        QCursor::setPos(CodeMagique->geometry().bottomRight() + QPoint(300, 300));
        QToolTip::hideText();
        PM_TRY_VERIFY(!QToolTip::isVisible());
        // A synthetic enter event on the size field must show its tooltip at once. Paired with the
        // pause of 0 set when the toolbar opens, there is no delay to wait for.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), CodeMagique->EditSize->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(CodeMagique->EditSize, &enter);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("Choisir la taille de police"));
        QToolTip::hideText();
    }

    void componentsAndTexts()
    {
        openToolbar();
        const char *indicators[] = {"TemoinTaillePolice", "TemoinColorPolice", "TemoinCaractPolice", "TemoinGras",
                                    "TemoinItalique",     "TemoinSouligne",    "TemoinBarre",        "TemoinCenter",
                                    "TemoinAlign_D",      "TemoinIndent_D",    "TemoinImage",        "TemoinPage",
                                    "TemoinQuote",        "TemoinCode"};
        // Every indicator strip starts hidden and is 3 pixels high. Each is then shown briefly to
        // check its rendered face.
        for (const char *name : indicators) {
            QWidget *w = control(QString::fromLatin1(name));
            QVERIFY(w);
            QVERIFY2(w->isHidden(), name);
            QCOMPARE(w->height(), 3);
            // Lit, the strip is magenta from end to end.
            auto *strip = qobject_cast<TRbPanel *>(w);
            QVERIFY(strip);
            strip->show();
            const QImage face = strip->face();
            QCOMPARE(face.size(), strip->size());
            // Samples left, middle and right on rows 0, 1 and 2, so a strip coloured only in part
            // would fail.
            for (const QPoint p : {QPoint(0, 0), QPoint(face.width() / 2, 1), QPoint(face.width() - 1, 2)})
                QCOMPARE(face.pixelColor(p), QColor(255, 0, 255));
            strip->hide();
        }
        QCOMPARE(CodeMagique->EditSize->text(), QStringLiteral("Taille de police"));
        QCOMPARE(CodeMagique->EditColor->text(), QStringLiteral("Couleur de police"));
        QCOMPARE(CodeMagique->EditFont->text(), QStringLiteral("Caractères de police"));
        // The font field only displays the chosen face; the user cannot type into it.
        QVERIFY(CodeMagique->EditFont->isReadOnly());
        QCOMPARE(CodeMagique->btnPreview->caption(), QStringLiteral("Preview zone"));
        QCOMPARE(CodeMagique->lblVGB->text(), QStringLiteral("V.G.B."));
        QVERIFY(!CodeMagique->cbVGB->isChecked());
        QCOMPARE(CodeMagique->btnClose->caption(), QStringLiteral("X"));
        QStringList sizes, faces;
        for (QAction *a : CodeMagique->ppmSize->actions())
            sizes << a->text();
        for (QAction *a : CodeMagique->ppmFont->actions())
            faces << a->text();
        // Menu entries are compared in order, so reordering the menu breaks this test as well as
        // changing a label.
        QCOMPARE(sizes, QStringList({"Minuscule", "Assez petite", "Petite", "Normale", "Assez grande", "Grande",
                                     "Très grande"}));
        QCOMPARE(faces, QStringList({"Caractères par défaut", "Arial", "Comic Sans MS", "Courier New", "MS Sans Serif",
                                     "Tahoma", "Times New Roman", "Verdana"}));
        // Every glyph button shows a picture of its own.
        for (const char *name : {"PucesNum", "Puces", "Retrait_No", "Center", "Align_Droite", "Indent_Gauche",
                                 "Indent_Droite", "Image", "Page", "Quote", "Code"}) {
            auto *b = qobject_cast<QToolButton *>(control(QString::fromLatin1(name)));
            QVERIFY(b);
            QVERIFY2(!b->icon().isNull(), name);
            // Every glyph button must be 20x20 and have a non-null icon.
            QCOMPARE(b->size(), QSize(20, 20));
        }
    }

    // clang-format off
    void tagButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<QString>("indicator");
        // Row names combine the button and the dialect label, e.g. "Bold phpBB". The dialect is
        // stored as an int because the test column type is int.
        auto row = [](const char *button, Dialect d, const char *open, const char *close, const char *indicator) {
            QTest::addRow("%s %s", button, qPrintable(dialectLabel(d)))
                << QString::fromLatin1(button) << dialectIndex(d) << QString::fromUtf8(open)
                << QString::fromUtf8(close) << QString::fromLatin1(indicator);
        };
        row("Bold", Dialect::phpBB, "[b]", "[/b]", "TemoinGras");
        row("Bold", Dialect::MD_N, "[g]", "[/g]", "TemoinGras");
        row("Italique", Dialect::AB, "[i]", "[/i]", "TemoinItalique");
        row("Souligne", Dialect::phpBB, "[u]", "[/u]", "TemoinSouligne");
        row("Souligne", Dialect::MD_N, "[s]", "[/s]", "TemoinSouligne");
        row("Barre", Dialect::VB, "[strike]", "[/strike]", "TemoinBarre");
        row("Barre", Dialect::IPB, "[s]", "[/s]", "TemoinBarre");
        row("Image", Dialect::SM, "[img]", "[/img]", "TemoinImage");
        row("Page", Dialect::DVP, "[url]", "[/url]", "TemoinPage");
        row("Quote", Dialect::X, "[quote]", "[/quote]", "TemoinQuote");
        row("Code", Dialect::phpBB, "[code]", "[/code]", "TemoinCode");
        row("Code", Dialect::MD_N, "[cpp]", "[/cpp]", "TemoinCode");
        // In IPB the code button inserts nothing, so the board stays "Salut " and the indicator
        // stays hidden.
        row("Code", Dialect::IPB, "", "", "TemoinCode");
        row("Center", Dialect::PHP_N, "[center]", "[/center]", "TemoinCenter");
        row("Center", Dialect::MyBBG, "[align=center]", "[/align]", "TemoinCenter");
        row("Align_Droite", Dialect::phpBB, "[right]", "[/right]", "TemoinAlign_D");
        row("Align_Droite", Dialect::MyBBG, "[align=right]", "[/align]", "TemoinAlign_D");
        row("Indent_Droite", Dialect::VRN, "[indent]", "[/indent]", "TemoinIndent_D");
    }
    // clang-format on
    void tagButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, dialect);
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(QString, indicator);
        chooseDialect(*dialectFromIndex(dialect));
        openToolbar();
        // An empty selection at the end of "Salut " means tags are inserted at position 6.
        setBoard(QStringLiteral("Salut "), 6, 6);
        // The first click inserts only the opening tag and lights the indicator, e.g. "Salut [b]"
        // for phpBB. The second click inserts the closing tag and hides it, giving "Salut
        // [b][/b]".
        QVERIFY(click(button));
        QCOMPARE(boardText(), QStringLiteral("Salut ") + open);
        QCOMPARE(control(indicator)->isVisible(), !open.isEmpty());
        QVERIFY(click(button));
        QCOMPARE(boardText(), QStringLiteral("Salut ") + open + close);
        QVERIFY(control(indicator)->isHidden());

        // With a selection the pair goes around it.
        setBoard(QStringLiteral("un mot ici"), 3, 6);
        QVERIFY(click(button));
        QCOMPARE(boardText(), QStringLiteral("un ") + open + QStringLiteral("mot") + close + QStringLiteral(" ici"));
        // A supported tag never raises a message box.
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void indentRefusedInMyBBG_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Indent_Droite") << QStringLiteral("Indent_Droite");
        QTest::newRow("Indent_Gauche") << QStringLiteral("Indent_Gauche");
    }
    // In MyBBG both indent buttons refuse with an information box, and the selected text is left
    // exactly as it was.
    void indentRefusedInMyBBG()
    {
        QFETCH(QString, button);
        chooseDialect(Dialect::MyBBG);
        openToolbar();
        selectAll(QStringLiteral("[indent]texte[/indent]"));
        QVERIFY(click(button));
        QCOMPARE(boardText(), QStringLiteral("[indent]texte[/indent]"));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const auto box = TestEnv::desktop().boxes.first();
        QCOMPARE(box.text, QStringLiteral("   Formatage non supporté par ce type de forums."));
        QCOMPARE(box.title, QStringLiteral("   Forums MyBB Group..."));
        QCOMPARE(box.icon, Desktop::Icon::Information);
    }

    void sizes_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("open");
        // The opening size tag differs by dialect, in unit and quoting, e.g. 14 for phpBB "Assez
        // grande" and 10pt for SM "Normale". AB gets nothing at all.
        auto row = [](Dialect d, const char *item, const char *open) {
            QTest::addRow("%s %s", item, qPrintable(dialectLabel(d)))
                << dialectIndex(d) << QString::fromLatin1(item) << QString::fromUtf8(open);
        };
        row(Dialect::phpBB, "itmAssezGrande", "[size=14]");
        row(Dialect::phpBB, "itmMinuscule", "[size=8]");
        row(Dialect::IPB, "itmTresGrande", "[size=20]");
        row(Dialect::DVP, "itmPetite", "[size=\"3\"]");
        row(Dialect::MyBBG, "itmGrande", "[size=x-large]");
        row(Dialect::SM, "itmNormale", "[size=10pt]");
        row(Dialect::VRN, "itmAssezPetite", "[size='11']");
        row(Dialect::AB, "itmGrande", "");
    }
    void sizes()
    {
        QFETCH(int, dialect);
        QFETCH(QString, item);
        QFETCH(QString, open);
        chooseDialect(*dialectFromIndex(dialect));
        openToolbar();
        setBoard(QString());
        // Before any size is chosen the field inserts nothing.
        QVERIFY(click(QStringLiteral("EditSize")));
        QCOMPARE(boardText(), QString());

        QVERIFY(click(QStringLiteral("btnSize")));
        // The popup menu opens asynchronously, so its visibility is polled instead of checked
        // once.
        PM_TRY_VERIFY(CodeMagique->ppmSize->isVisible());
        QAction *action = CodeMagique->findChild<QAction *>(item);
        QVERIFY(action);
        // Choosing a size already inserts the opening tag, e.g. "[size=14]" for phpBB, and shows
        // the size name in the field.
        action->trigger();
        CodeMagique->ppmSize->close();
        QCOMPARE(CodeMagique->EditSize->text(), action->text());
        QCOMPARE(boardText(), open);
        QCOMPARE(CodeMagique->TemoinTaillePolice->isVisible(), !open.isEmpty());
        // The field goes on with the same size: close, open, close.
        QVERIFY(click(QStringLiteral("EditSize")));
        QVERIFY(click(QStringLiteral("EditSize")));
        QVERIFY(click(QStringLiteral("EditSize")));
        const QString close = open.isEmpty() ? QString() : QStringLiteral("[/size]");
        QCOMPARE(boardText(), open + close + open + close);
    }

    // clang-format off
    void fonts_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("open");
        QTest::newRow("Comic phpBB") << dialectIndex(Dialect::phpBB) << "Comic" << "Comic Sans MS"
                                     << "[font=Comic Sans MS]";
        QTest::newRow("Times SM") << dialectIndex(Dialect::SM) << "TimesNewRoma" << "Times New Roman"
                                  << "[font=Times New Roman]";
        QTest::newRow("Verdana VRN") << dialectIndex(Dialect::VRN) << "Verdana" << "Verdana" << "[font='Verdana']";
    }
    // clang-format on
    void fonts()
    {
        QFETCH(int, dialect);
        QFETCH(QString, item);
        QFETCH(QString, face);
        QFETCH(QString, open);
        chooseDialect(*dialectFromIndex(dialect));
        openToolbar();
        setBoard(QString());
        // With no face chosen yet, clicking the font field writes nothing.
        QVERIFY(click(QStringLiteral("EditFont")));
        QCOMPARE(boardText(), QString());

        QVERIFY(click(QStringLiteral("btnFont")));
        PM_TRY_VERIFY(CodeMagique->ppmFont->isVisible());
        CodeMagique->findChild<QAction *>(item)->trigger();
        CodeMagique->ppmFont->close();
        QCOMPARE(CodeMagique->EditFont->text(), face);
        // The field shows the face by name and is also drawn in that face.
        QCOMPARE(CodeMagique->EditFont->font().family(), face);
        QCOMPARE(boardText(), open);
        QVERIFY(CodeMagique->TemoinCaractPolice->isVisible());
        QVERIFY(click(QStringLiteral("EditFont")));
        QCOMPARE(boardText(), open + QStringLiteral("[/font]"));

        // Back to the default face: the field inserts nothing any more.
        CodeMagique->findChild<QAction *>(QStringLiteral("Defaut"))->trigger();
        QCOMPARE(CodeMagique->EditFont->text(), QStringLiteral("Caractères de police"));
        QCOMPARE(CodeMagique->EditFont->font().family(), QStringLiteral("MS Sans Serif"));
        QVERIFY(click(QStringLiteral("EditFont")));
        QCOMPARE(boardText(), open + QStringLiteral("[/font]"));
    }

    // clang-format off
    void lists_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("expected");
        // Positions 0 to 7 cover all of "un\ndeux", so each line becomes one item.
        const QString twoLines = QStringLiteral("un\ndeux");
        QTest::newRow("bullets, two lines") << dialectIndex(Dialect::phpBB) << "Puces" << twoLines << 0 << 7
                                            << "[list]\n[*]un\n[*]deux\n[/list]\n";
        QTest::newRow("bullets, SM") << dialectIndex(Dialect::SM) << "Puces" << twoLines << 0 << 7
                                     << "[list]\n[li]un[/li]\n[li]deux[/li]\n[/list]\n";
        // Selecting 6 to 8 in "avant un après" takes only "un". The list is placed between the
        // untouched "avant " and " après" and gets line breaks on both sides.
        QTest::newRow("numbers, one line") << dialectIndex(Dialect::VB) << "PucesNum" << "avant un après" << 6
                                           << 8 << "avant [list=1]\n[*]un\n[/list]\n après";
        QTest::newRow("numbers, SM") << dialectIndex(Dialect::SM) << "PucesNum" << twoLines << 0 << 7
                                     << "[list=1]\n[li]un[/li]\n[li]deux[/li]\n[/list]\n";
        // The selection 0 to 8 ends just after the first line break, so "fin" stays outside and
        // the trailing break does not add an empty item.
        QTest::newRow("selection ending on a line break")
            << dialectIndex(Dialect::phpBB) << "Puces" << "un\ndeux\nfin" << 0 << 8
            << "[list]\n[*]un\n[*]deux\n[/list]\nfin";
        // The blank middle line becomes an empty "[*]" item instead of being dropped.
        QTest::newRow("empty line kept") << dialectIndex(Dialect::phpBB) << "Puces" << "un\n\ndeux" << 0 << 8
                                         << "[list]\n[*]un\n[*]\n[*]deux\n[/list]\n";
        // 120 repeats of "mot " make one 480-character line, which must stay a single item with no
        // wrapping.
        const QString longLine = QStringLiteral("mot ").repeated(120);
        QTest::newRow("long line is one item") << dialectIndex(Dialect::phpBB) << "Puces" << longLine << 0
                                               << int(longLine.size())
                                               << "[list]\n[*]" + longLine + "\n[/list]\n";
    }
    // clang-format on
    void lists()
    {
        QFETCH(int, dialect);
        QFETCH(QString, button);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, expected);
        chooseDialect(*dialectFromIndex(dialect));
        openToolbar();
        setBoard(text, start, end);
        QVERIFY(click(button));
        QCOMPARE(boardText(), expected);
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        // No red marking: the list is in the board's own colour.
        QTextCursor c(board()->document());
        // One character after start lies inside the inserted list tag, e.g. position 1 in "[list]"
        // or position 7 in "[list=1]". Its colour must not be pure red.
        c.setPosition(start + 1);
        QVERIFY(c.charFormat().foreground().color() != QColor(255, 0, 0));
    }

    void selectionCommandsNeedASelection_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *b : {"Puces", "PucesNum", "Retrait_No", "Indent_Gauche"})
            QTest::newRow(b) << QString::fromLatin1(b);
    }
    void selectionCommandsNeedASelection()
    {
        QFETCH(QString, button);
        TCodeMagique *toolbar = openToolbar();
        // The cursor sits at 3 with no selection, which is the case that must be refused.
        setBoard(QStringLiteral("[indent]texte[/indent]"), 3, 3);
        // Taking focus away from the board and activating the toolbar matches a real click on the
        // toolbar. The checks below then prove that the command itself gives focus back.
        board()->clearFocus();
        QVERIFY(m_form->focusWidget() != board());
        // The user's click on the toolbar makes it the active window.
        toolbar->windowHandle()->requestActivate();
        PM_TRY_COMPARE(QGuiApplication::focusWindow(), toolbar->windowHandle());
        QVERIFY(click(button));
        // Refused commands leave the board exactly as it was and show one information box with the
        // guiding text.
        QCOMPARE(boardText(), QStringLiteral("[indent]texte[/indent]"));
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        const auto box = TestEnv::desktop().boxes.first();
        QCOMPARE(box.title, QStringLiteral("Pastelmoirine et formatage texte en BBCode..."));
        QCOMPARE(box.text, AlertText);
        QCOMPARE(box.icon, Desktop::Icon::Information);
        // After the alert, the board has focus again and the main window is the focus window, so
        // the user can make a selection straight away.
        QCOMPARE(m_form->focusWidget(), static_cast<QWidget *>(board()));
        PM_TRY_COMPARE(QGuiApplication::focusWindow(), m_form->windowHandle());
    }

    // clang-format off
    void alignmentRemoval_data()
    {
        QTest::addColumn<int>("dialect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Tags are removed in any letter case, while phpBB keeps "[align=left]", as the expected
        // "a b c[align=left]" shows.
        QTest::newRow("phpBB, any letter case")
            << dialectIndex(Dialect::phpBB) << "[CENTER]a[/Center] [indent]b[/INDENT] [right]c[/right][align=left]"
            << "a b c[align=left]";
        // In MyBBG, [center] pairs stay and the [align=...] openings and [/align] closings go, in
        // any case.
        QTest::newRow("MyBBG keeps centre tags")
            << dialectIndex(Dialect::MyBBG) << "[center]a[/center][align=right]b[/ALIGN][Align=Left]c[/align]"
            << "[center]a[/center]bc";
        QTest::newRow("nothing to remove") << dialectIndex(Dialect::SM) << "rien\nici" << "rien\nici";
        QTest::newRow("over two lines") << dialectIndex(Dialect::X) << "[center]un\ndeux[/center]" << "un\ndeux";
    }
    // clang-format on
    void alignmentRemoval()
    {
        QFETCH(int, dialect);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        chooseDialect(*dialectFromIndex(dialect));
        openToolbar();
        // The text is wrapped in "<" and ">" and only the inside is selected (1 to size + 1). This
        // proves that nothing outside the selection is touched.
        setBoard(QStringLiteral("<") + text + QStringLiteral(">"), 1, int(text.size()) + 1);
        QVERIFY(click(QStringLiteral("Retrait_No")));
        QCOMPARE(boardText(), QStringLiteral("<") + expected + QStringLiteral(">"));
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    // clang-format off
    void indentRemoval_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // As these rows show, removal needs a lower-case [indent]...[/indent] pair. When one is
        // present, the first opening of any case and the first closing are removed, so
        // "[INDENT]x[indent]a[/indent]" becomes "x[indent]a".
        QTest::newRow("one pair") << "[indent]a[/indent]" << "a";
        QTest::newRow("nested pairs lose the first of each")
            << "[indent][indent]a[/indent][/indent]" << "[indent]a[/indent]";
        QTest::newRow("opening alone") << "[indent]a" << "[indent]a";
        QTest::newRow("closing alone") << "a[/indent]" << "a[/indent]";
        QTest::newRow("upper case is not a pair") << "[INDENT]a[/INDENT]" << "[INDENT]a[/INDENT]";
        QTest::newRow("the first of any case goes") << "[INDENT]x[indent]a[/indent]" << "x[indent]a";
    }
    // clang-format on
    void indentRemoval()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        openToolbar();
        selectAll(text);
        QVERIFY(click(QStringLiteral("Indent_Gauche")));
        QCOMPARE(boardText(), expected);
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
    }

    void helpOpensThePage()
    {
        openToolbar();
        QVERIFY(click(QStringLiteral("BtnAideCM")));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        // The help opens one https page whose path ends in "/pf_pstm.html".
        QVERIFY(TestEnv::desktop().openedUrls.first().toString().endsWith(QLatin1String("/pf_pstm.html")));
        QCOMPARE(TestEnv::desktop().openedUrls.first().scheme(), QStringLiteral("https"));
        // On the program's own site, as its other pages.
        QCOMPARE(TestEnv::desktop().openedUrls.first().host(), QUrl(WebAddresses::Site).host());
    }

    void launcherOpensTheHyperlinkBuilderOnce()
    {
        openToolbar();
        // The hyperlink builder has its own global pointer, which starts null here.
        QCOMPARE(HyperliensFaciles, nullptr);
        QVERIFY(click(QStringLiteral("btnHyperliensFaciles")));
        QVERIFY(HyperliensFaciles);
        THyperliensFaciles *builder = HyperliensFaciles;
        // While the builder is open, its main-window menu item is disabled.
        QVERIFY(!named<QAction>(m_form, "mmHyperliensF")->isEnabled());
        // A second click reuses the open builder, so both the pointer and the child count stay the
        // same.
        QVERIFY(click(QStringLiteral("btnHyperliensFaciles")));
        QCOMPARE(HyperliensFaciles, builder);
        QCOMPARE(m_form->findChildren<THyperliensFaciles *>().size(), 1);
    }

    void positionSavedAndRestored()
    {
        openToolbar();
        CodeMagique->move(123, 77);
        // An Escape release closes the toolbar, and closing writes the position to the settings
        // file. settle then lets the deferred delete run before the file is read.
        QTest::keyRelease(CodeMagique->Bold, Qt::Key_Escape);
        settle();
        const IniFile ini(TestEnv::settingsFile());
        // -1 as the default makes a missing key fail the comparison instead of matching by chance.
        QCOMPARE(ini.readInteger(QStringLiteral("CodeMagique"), QStringLiteral("Left"), -1), 123);
        QCOMPARE(ini.readInteger(QStringLiteral("CodeMagique"), QStringLiteral("Top"), -1), 77);
        // ShowPlace records the geometry at the moment the toolbar is first shown.
        ShowPlace<TCodeMagique> place;
        openToolbar();
        QCOMPARE(CodeMagique->pos(), QPoint(123, 77));
        // Created there, not moved there once shown.
        QVERIFY(place.geometry);
        // The geometry recorded at show time is already (123, 77), so the toolbar appears there
        // and does not jump after it is shown.
        QCOMPARE(place.geometry->topLeft(), QPoint(123, 77));
    }

    void draggedByTheMouse_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("window") << QString();
        QTest::newRow("dialect label") << QStringLiteral("TypeForum");
    }
    // The drag must work both on the toolbar itself and on its dialect label.
    void draggedByTheMouse()
    {
        QFETCH(QString, where);
        openToolbar();
        CodeMagique->move(200, 150);
        QWidget *w = where.isEmpty() ? static_cast<QWidget *>(CodeMagique) : control(where);
        // Press at (5, 5), then move to (25, 15) with the button held: an offset of (20, 10) takes
        // the toolbar from (200, 150) to (220, 160).
        sendMouse(w, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        sendMouse(w, QEvent::MouseMove, QPoint(25, 15), Qt::LeftButton);
        QCOMPARE(CodeMagique->pos(), QPoint(220, 160));
        // After the release, a move to (60, 60) with no button must leave the position at (220,
        // 160).
        sendMouse(w, QEvent::MouseButtonRelease, QPoint(25, 15), Qt::NoButton);
        // Once released, moving the mouse moves nothing.
        sendMouse(w, QEvent::MouseMove, QPoint(60, 60), Qt::NoButton);
        QCOMPARE(CodeMagique->pos(), QPoint(220, 160));
    }

    void showingHidesIndicatorsButTogglesPersist()
    {
        openToolbar();
        setBoard(QString());
        // Bold on an empty board writes "[b]" and lights its indicator.
        QVERIFY(click(QStringLiteral("Bold")));
        QVERIFY(CodeMagique->TemoinGras->isVisible());
        QVERIFY(click(QStringLiteral("btnClose")));
        settle();
        // A new toolbar starts with every indicator hidden. The bold toggle state still survives
        // it, so the next Bold click writes the closing tag and gives "[b][/b]".
        openToolbar();
        QVERIFY(CodeMagique->TemoinGras->isHidden());
        QVERIFY(click(QStringLiteral("Bold")));
        QCOMPARE(boardText(), QStringLiteral("[b][/b]"));
    }

    void previewFromTheToolbar_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("vgb");
        QTest::newRow("F9 released on a tag button") << QStringLiteral("F9") << false;
        QTest::newRow("preview button, V.G.B. on") << QStringLiteral("button") << true;
    }
    void previewFromTheToolbar()
    {
        QFETCH(QString, how);
        QFETCH(bool, vgb);
        // With waits off, the preview does not block, so the test continues as soon as the page is
        // written.
        setPreviewWaitsEnabled(false);
        openToolbar();
        CodeMagique->cbVGB->setChecked(vgb);
        // A bare image address, which the preview turns into an <img> tag only when V.G.B. is
        // checked.
        setBoard(QStringLiteral("http://site/img.png"));
        // A list left open by an earlier preview does not count.
        NumberedListOpen = true;
        if (how == QLatin1String("F9")) {
            // The keys go to the toolbar when it is the active window.
            CodeMagique->activateWindow();
            QVERIFY(Await::active(CodeMagique));
            // F9 acts on release: after the press alone, no page has been opened.
            QTest::keyPress(CodeMagique->Bold, Qt::Key_F9);
            QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
            QTest::keyRelease(CodeMagique->Bold, Qt::Key_F9);
        } else {
            QVERIFY(click(QStringLiteral("btnPreview")));
        }
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        const QString page = TestEnv::desktop().openedUrls.first().toLocalFile();
        // The preview page is written to temp.html in the user folder and opened as a local file.
        QCOMPARE(page, TestEnv::userFolder() + QStringLiteral("/temp.html"));
        QFile f(page);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().contains("<img src=\"http://site/img.png\""), vgb);
    }

    void f9OnTheMainWindowOpensTheToolbar()
    {
        setPreviewWaitsEnabled(false);
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        setBoard(QStringLiteral("texte"));
        m_form->board()->setFocus();
        // F9 on the board opens the toolbar and previews in the same step, so the launcher is
        // disabled and one page is opened.
        QTest::keyClick(m_form->board(), Qt::Key_F9);
        QVERIFY(CodeMagique);
        QVERIFY(!named<QToolButton>(m_form, "btnCodeMagic")->isEnabled());
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        // With the toolbar open, F9 previews again without a second toolbar.
        TCodeMagique *toolbar = CodeMagique;
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        // A second F9 previews again and keeps the same single toolbar; the page count goes from 1
        // to 2.
        QTest::keyClick(m_form->board(), Qt::Key_F9);
        QCOMPARE(CodeMagique, toolbar);
        QCOMPARE(m_form->findChildren<TCodeMagique *>().size(), 1);
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 2);
    }

    // The toolbar never takes the keyboard: Escape is pressed in the main
    // window, and while the toolbar is open it closes the toolbar, never the
    // program; typing still goes to the board.
    void escapeInTheMainWindowClosesTheToolbar_data()
    {
        QTest::addColumn<bool>("clickFirst");
        QTest::addColumn<bool>("modified");
        QTest::newRow("Ctrl+M, Escape") << false << false;
        QTest::newRow("Ctrl+M, click on the toolbar, Escape") << true << false;
        QTest::newRow("modified board") << true << true;
    }
    void escapeInTheMainWindowClosesTheToolbar()
    {
        QFETCH(bool, clickFirst);
        QFETCH(bool, modified);
        // The first start's tip would take an Escape of its own.
        if (TTipOfDay *tip = m_form->updateCheck().tipOfDay())
            tip->close();
        m_form->activateWindow();
        QVERIFY(Await::active(m_form.get()));
        board()->setFocus();
        if (modified)
            QTest::keyClicks(board(), QStringLiteral("texte"));
        QCOMPARE(board()->isModified(), modified);
        // Ctrl+M on the board opens the toolbar while the keyboard focus stays on the board.
        QTest::keyClick(board(), Qt::Key_M, Qt::ControlModifier);
        QVERIFY(CodeMagique);
        if (clickFirst) {
            // Clicking the label and Bold must not take focus from the board either, as the check
            // after this block requires.
            QTest::mouseClick(CodeMagique->TypeForum, Qt::LeftButton);
            QVERIFY(click(QStringLiteral("Bold")));
        }
        QCOMPARE(QApplication::focusWidget(), board());
        TestEnv::desktop().clear();
        // Should the main window take the key, its save question is cancelled.
        TestEnv::desktop().answer(Desktop::IdCancel);

        // The key closes the toolbar as it goes down; coming up, it does nothing more.
        QTest::keyPress(board(), Qt::Key_Escape);
        QCOMPARE(CodeMagique, nullptr);
        QTest::keyRelease(board(), Qt::Key_Escape);
        settle();
        QVERIFY(m_form->isVisible());
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        // Typing after the Escape still lands at the end of the board.
        QTest::keyClicks(board(), QStringLiteral("xy"));
        QVERIFY(boardText().endsWith(QStringLiteral("xy")));

        // With the toolbar gone, Escape is the main window's again.
        TestEnv::desktop().clear();
        // With the board unmodified and the toolbar gone, a plain Escape closes the main window.
        board()->setModified(false);
        named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
        QTest::keyClick(board(), Qt::Key_Escape);
        QVERIFY(!m_form->isVisible());
    }

    void staysOpenWhileAPreviewRuns()
    {
        // With waits on, the preview blocks inside the click, so the timer set below fires while
        // it is still running.
        setPreviewWaitsEnabled(true);
        openToolbar();
        setBoard(QStringLiteral("a\nb\nc"));
        bool closeRefused = false;
        // Fires 30 ms later during the running preview. There it tries an Escape release and
        // close(), and records whether the toolbar stayed open with its close button disabled.
        QTimer::singleShot(30, this, [&closeRefused] {
            if (!previewRunning() || !CodeMagique)
                return;
            const bool buttonEnabled = CodeMagique->btnClose->isEnabled();
            QTest::keyRelease(CodeMagique->EditSize, Qt::Key_Escape);
            CodeMagique->close();
            closeRefused = CodeMagique && CodeMagique->isVisible() && !buttonEnabled;
        });
        QVERIFY(click(QStringLiteral("btnPreview")));
        setPreviewWaitsEnabled(false);
        // True only if the timer fired while the preview ran and both close attempts were refused.
        QVERIFY(closeRefused);
        QVERIFY(CodeMagique);
        // Once the preview ends, the close button is enabled again and an Escape release closes
        // the toolbar as usual.
        QVERIFY(CodeMagique->btnClose->isEnabled());
        QTest::keyRelease(CodeMagique->EditSize, Qt::Key_Escape);
        QCOMPARE(CodeMagique, nullptr);
    }
};

// Compared verbatim with the alert's text, so the CRLF line breaks and the run of spaces must
// match character for character.
const QString TestCodeMagique::AlertText = QStringLiteral(
    "PASTELMOIRINE VOUS GUIDE\r\n\r\nCette option sollicite la sélection d'au moins UNE ligne !\r\n\r\n"
    "Comment effectuer une sélection ?\r\nSuffit de MAINTENIR le clic GAUCHE de votre souris en \"balayant\"    "
    "      \r\nla portion de ligne(s) que vous désirez ainsi mettre en forme...\r\n\r\nEnsuite, suffira d'un "
    "seul clic sur ce même bouton et ce formatage\r\nsera automatiquement effectué en une seule opération.");

PM_TEST_MAIN(TestCodeMagique)
#include "tst_codemagique.moc"
