/*
 * Drives the Tascii dialog over a shown TForm1 and checks what each click does to the board, the
 * undo ring, the beeps recorded by the test desktop and the clipboard. init builds a fresh main
 * window, waits until it is exposed, calls UndoInit(70) and clears the recorded desktop. cleanup
 * destroys the window and then requires the global ascii to be null. The data table gives every
 * button's caption, hint, Windows-1252 code and place, and characters checks each of them the same
 * way. Later slots cover undo of a selection, clipboard mode with its blinking LED, Escape and the
 * two menu entries.
 */
#include "named.h"
#include "testenv.h"

#include "controls/aled.h"
#include "markup/tascii.h"
#include "platform/textcodec.h"
#include "shell/tform1.h"
#include "shellkit/undoring.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <memory>

// The special-character table over the real main window: each click puts its
// character into the board, or onto the clipboard in clipboard mode.
class TestAscii : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    TRichEdit *board() const { return m_form->board(); }

    // Selects from selectFrom to selectTo with the anchor at selectFrom; equal values only place
    // the caret.
    void setBoard(const QString &text, int selectFrom, int selectTo)
    {
        board()->setPlainText(text);
        QTextCursor c = board()->textCursor();
        c.setPosition(selectFrom);
        c.setPosition(selectTo, QTextCursor::KeepAnchor);
        board()->setTextCursor(c);
    }

    // Finds a button by object name and returns null when there is none; only characters checks
    // for null before clicking.
    static QToolButton *button(Tascii &dialog, const QString &name) { return dialog.findChild<QToolButton *>(name); }

private slots:
    // Any warning about a missing slot or signal fails the test, so a connection made by name that
    // does not resolve is caught.
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)"))); }

    void init()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::exposed(m_form.get()));
        UndoInit(70);
        TestEnv::desktop().clear();
    }

    void cleanup()
    {
        m_form.reset();
        // The dialogs are locals gone before cleanup, and once the form is destroyed ascii must be
        // null.
        QVERIFY(!ascii);
    }

    // clang-format off
    void characters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<int>("windows1252");
        QTest::addColumn<QPoint>("position");
        struct Row { const char *name, *caption, *hint; int code; };
        // Two rows of 13 buttons; code is the Windows-1252 byte each caption is checked against.
        const Row rows[2][13] = {
            {{"SpeedButton2", "â", "ALT 0226", 0xE2}, {"SpeedButton1", "ê", "ALT 0234", 0xEA},
             {"SpeedButton22", "ë", "ALT 0235", 0xEB}, {"SpeedButton26", "œ", "ALT 0156", 0x9C},
             {"SpeedButton3", "î", "ALT 0238", 0xEE}, {"SpeedButton6", "ï", "ALT 0239", 0xEF},
             {"SpeedButton4", "ô", "ALT 0244", 0xF4}, {"SpeedButton5", "û", "ALT 0251", 0xFB},
             {"SpeedButton7", "ú", "ALT 0250", 0xFA}, {"SpeedButton9", "#", "ALT 035", 0x23},
             {"SpeedButton10", "$", "ALT 036", 0x24}, {"SpeedButton11", "\\", "ALT 092", 0x5C},
             {"SpeedButton12", "@", "ALT 064", 0x40}},
            {{"SpeedButton13", "€", "ALT 0128", 0x80}, {"SpeedButton14", "Ø", "ALT 0248", 0xF8},
             {"SpeedButton16", "½", "ALT 0189", 0xBD}, {"SpeedButton15", "¼", "ALT 0188", 0xBC},
             {"SpeedButton8", "©", "ALT 0169", 0xA9}, {"SpeedButton18", "Ç", "ALT 0199", 0xC7},
             {"SpeedButton20", "É", "ALT 0201", 0xC9}, {"SpeedButton19", "È", "ALT 0200", 0xC8},
             {"SpeedButton21", "Ê", "ALT 0202", 0xCA}, {"SpeedButton25", "Ô", "ALT 0212", 0xD4},
             {"SpeedButton17", "~", "ALT 0126", 0x7E}, {"SpeedButton23", "«", "ALT 0171", 0xAB},
             {"SpeedButton24", "»", "ALT 0187", 0xBB}},
        };
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < 13; ++i) {
                const Row &row = rows[r][i];
                const int position = i + 1;
                // Top-row buttons sit 30 pixels apart from x = 8. The bottom row starts at 10 and
                // 38, then takes 68 + 30 per step from the third button, so the fourth is at 98.
                const int left = r == 0 ? 8 + 30 * (position - 1)
                                        : (position == 1 ? 10 : position == 2 ? 38 : 68 + 30 * (position - 3));
                const QString caption = QString::fromUtf8(row.caption);
                // Ø shows the capital but types the small letter, as its code says.
                const QString inserted = row.code == 0xF8 ? QStringLiteral("ø") : caption;
                QTest::newRow(row.name) << QString::fromLatin1(row.name) << caption << QString::fromLatin1(row.hint)
                                        << inserted << row.code << QPoint(left, r == 0 ? 8 : 38);
            }
    }
    // clang-format on
    void characters()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QFETCH(QString, inserted);
        QFETCH(int, windows1252);
        QFETCH(QPoint, position);
        Tascii dialog(m_form.get());
        dialog.show();
        QVERIFY(Await::exposed(&dialog));
        QToolButton *b = button(dialog, name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->toolTip(), hint);
        QCOMPARE(b->geometry(), QRect(position, QSize(25, 25)));
        QCOMPARE(b->parentWidget()->objectName(), QStringLiteral("Panel3"));
        // Ties caption, code and insertion together: the inserted text must be exactly what the
        // row's byte decodes to.
        QCOMPARE(inserted, TextCodec::fromWindows1252(QByteArray(1, char(windows1252))));

        // A selection is replaced; with none the character goes in at the caret.
        setBoard(QStringLiteral("un mot choisi"), 3, 6);
        // A click that inserts adds exactly one snapshot to the undo ring.
        const int snapshots = undoRing().count();
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(board()->toPlainText(), QStringLiteral("un ") + inserted + QStringLiteral(" choisi"));
        // The caret lands just after the one inserted character, at 3 + 1 = 4.
        QCOMPARE(board()->textCursor().position(), 4);
        QCOMPARE(undoRing().count(), snapshots + 1);
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>({Desktop::Beep::Asterisk}));
        QVERIFY(dialog.isVisible());
        // Focus goes back to the board, not to the button that was clicked.
        QCOMPARE(m_form->focusWidget(), board());
        // With no selection left, the second click inserts at caret 4, so the character appears
        // twice.
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(board()->toPlainText(), QStringLiteral("un ") + inserted + inserted + QStringLiteral(" choisi"));

        // One undo per click.
        QVERIFY(UndoRedoStep(board(), true));
        QCOMPARE(board()->toPlainText(), QStringLiteral("un ") + inserted + QStringLiteral(" choisi"));
        QVERIFY(UndoRedoStep(board(), true));
        QCOMPARE(board()->toPlainText(), QStringLiteral("un mot choisi"));
    }

    void undoRestoresTheSelection()
    {
        Tascii dialog(m_form.get());
        dialog.show();
        setBoard(QStringLiteral("Ecole et Etat"), 0, 13);
        // É replaces the whole selection, the 13 characters of the board.
        QTest::mouseClick(button(dialog, QStringLiteral("SpeedButton20")), Qt::LeftButton);
        QCOMPARE(board()->toPlainText(), QStringLiteral("É"));
        QVERIFY(UndoRedoStep(board(), true));
        QCOMPARE(board()->toPlainText(), QStringLiteral("Ecole et Etat"));
        // Undo restores the selection as well as the text.
        QCOMPARE(board()->textCursor().selectedText(), QStringLiteral("Ecole et Etat"));
    }

    void clipboardMode()
    {
        Tascii dialog(m_form.get());
        dialog.show();
        QVERIFY(Await::exposed(&dialog));
        auto *led = dialog.findChild<TALed *>(QStringLiteral("ALed2"));
        auto *option = dialog.findChild<QCheckBox *>(QStringLiteral("CheckBox2"));
        QVERIFY(led && option);
        QCOMPARE(option->text(), QStringLiteral(" Le code du caractère cliqué ira dans le presse-papiers "));
        QVERIFY(!option->isChecked());
        QVERIFY(!dialog.clipboardMode());
        QVERIFY(!led->isVisible());
        QVERIFY(!led->isBlinking());
        // The LED's settings as the dialog opens; it stays hidden and still until clipboard mode
        // is on.
        QCOMPARE(led->interval(), 200);
        QCOMPARE(led->ledStyle(), TALed::LEDHorizontal);
        QCOMPARE(led->trueColor(), QColor(255, 0, 255));

        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QVERIFY(option->isChecked());
        QVERIFY(dialog.clipboardMode());
        QVERIFY(led->isVisible());
        QVERIFY(led->isBlinking());
        // In clipboard mode the LED's unlit colour is yellow.
        QCOMPARE(led->falseColor(), QColor(255, 255, 0));
        // It blinks: the lit and unlit pictures alternate.
        const bool first = led->isLitShown();
        PM_TRY_VERIFY(led->isLitShown() != first);
        PM_TRY_VERIFY(led->isLitShown() == first);

        setBoard(QStringLiteral("inchangé"), 2, 4);
        QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
        const int snapshots = undoRing().count();
        QToolButton *euro = button(dialog, QStringLiteral("SpeedButton13"));
        QTest::mouseClick(euro, Qt::LeftButton);
        QTest::mouseClick(euro, Qt::LeftButton);
        // Two clicks leave one € on the clipboard: each click replaces its text, and "avant" is
        // gone.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("€"));
        QCOMPARE(board()->toPlainText(), QStringLiteral("inchangé"));
        // The board and its selection, "ch" at positions 2 to 4 of "inchangé", are untouched.
        QCOMPARE(board()->textCursor().selectedText(), QStringLiteral("ch"));
        // Each click still adds an undo snapshot and a beep, as in board mode.
        QCOMPARE(undoRing().count(), snapshots + 2);
        QCOMPARE(TestEnv::desktop().beeps.size(), 2);

        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QVERIFY(!option->isChecked());
        QVERIFY(!dialog.clipboardMode());
        QVERIFY(!led->isVisible());
        QVERIFY(!led->isBlinking());
        QTest::mouseClick(euro, Qt::LeftButton);
        // Back in board mode, € replaces the selection "ch" that was still there.
        QCOMPARE(board()->toPlainText(), QStringLiteral("in€angé"));
    }

    void escapeCloses()
    {
        Tascii dialog(m_form.get());
        dialog.show();
        QVERIFY(Await::exposed(&dialog));
        QTest::mouseClick(button(dialog, QStringLiteral("SpeedButton2")), Qt::LeftButton);
        // Escape hides the dialog even right after a character click.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // Opened from either menu, modal, and fresh each time.
    void openedFromTheMenus_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("main menu") << "mmASCII";
        QTest::newRow("context menu") << "ppmASCII";
    }
    void openedFromTheMenus()
    {
        QFETCH(QString, item);
        QAction *action = m_form->findChild<QAction *>(item);
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        setBoard(QString(), 0, 0);
        bool seen = false;
        for (int opening = 0; opening < 2; ++opening) {
            // trigger() returns only after the modal dialog closes, so the checks run from a
            // zero-delay timer that fires inside the dialog's loop. The scope guard rejects the
            // dialog whenever a check returns early.
            QTimer::singleShot(0, this, [&] {
                // A failed check must not leave the modal loop running.
                const auto closeAnyway = qScopeGuard([] {
                    if (ascii)
                        ascii->reject();
                });
                QVERIFY(ascii);
                seen = true;
                QVERIFY(ascii->isModal());
                QVERIFY(ascii->isVisible());
                QCOMPARE(ascii->windowTitle(), QStringLiteral("ASCII : quelques caractères accentués et spéciaux"));
                QCOMPARE(ascii->parentWidget(), m_form.get());
                auto *option = ascii->findChild<QCheckBox *>(QStringLiteral("CheckBox2"));
                // Board mode at every opening, whatever the last one left.
                QVERIFY(!option->isChecked());
                QVERIFY(!ascii->clipboardMode());
                QVERIFY(!ascii->findChild<TALed *>(QStringLiteral("ALed2"))->isVisible());
                // Leaves the dialog with an @ typed and clipboard mode ticked, so the second
                // opening shows that both resets happen.
                QTest::mouseClick(button(*ascii, QStringLiteral("SpeedButton12")), Qt::LeftButton);
                QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
                QTest::keyClick(ascii, Qt::Key_Escape);
            });
            // seen is cleared before each opening, so each must set it again for itself.
            seen = false;
            action->trigger();
            QVERIFY(seen);
            // ascii is null again once the dialog closes.
            QVERIFY(!ascii);
        }
        // One @ per opening, both typed in board mode.
        QCOMPARE(board()->toPlainText(), QStringLiteral("@@"));
    }
};

PM_TEST_MAIN(TestAscii)
#include "tst_ascii.moc"
