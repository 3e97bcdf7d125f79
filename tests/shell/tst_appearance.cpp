/*
 * Drives the main window through its theme menu items, its two word-wrap items, and its font and
 * colour toolbar buttons. After each command it checks the board's colours, font, modified flag
 * and the MagicBouton mark, the ini settings file, and what a restarted window reads back. init
 * wipes the user folder and the desktop's queued answers, so every test begins as a first start.
 * startAndShow and restart build the window. whenDialogOpens must be called before the click that
 * opens a modal dialog, because its zero-delay timer only fires inside that dialog's own event
 * loop.
 */
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/colorvalue.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shellkit/boardfontdialog.h"

#include <QAction>
#include <QColorDialog>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

// The board's look: eight themes, word wrap, the font and colour commands,
// and how the choices come back at the next start.
class TestAppearance : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    // Builds a fresh window and waits until it is exposed; the bool result lets callers wrap the
    // helper in QVERIFY.
    [[nodiscard]] bool startAndShow()
    {
        m_form = std::make_unique<TForm1>();
        m_form->show();
        PM_VERIFY(Await::exposed(m_form.get()));
        return true;
    }

    [[nodiscard]] bool restart()
    {
        // The window is closed before it is destroyed, because the close writes settings such as
        // word wrap to the file the next window reads at start.
        PM_VERIFY(m_form->close());
        m_form.reset();
        PM_VERIFY(startAndShow());
        return true;
    }

    void typeInBoard(const QString &text)
    {
        // Gives the board focus first, as a user's click would, so the typed keys reach it as
        // typing.
        m_form->board()->setFocus();
        QTest::keyClicks(m_form->board(), text);
    }

    // Acts on the next modal dialog as soon as it runs.
    template <class Dialog> static void whenDialogOpens(std::function<void(Dialog *)> act)
    {
        // A zero timer set before the click fires once click() enters the dialog's modal loop, so
        // the dialog is then the active modal widget. Closing any other modal widget keeps the
        // test from hanging.
        QTimer::singleShot(0, [act] {
            if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
                act(d);
            else if (QWidget *other = QApplication::activeModalWidget())
                other->close(); // the test then fails on what the command did
        });
    }

    // Opens the font dialog from its toolbar button, asks for another size
    // and cancels: what the dialog showed when it opened comes back.
    struct FontShown
    {
        int size = 0;
        QColor color;
    };
    // shown is captured by reference and filled before click() returns, since the dialog runs its
    // whole modal loop inside the click. The size changed to 40 must not survive the Cancel.
    FontShown cancelFontDialog()
    {
        FontShown shown;
        whenDialogOpens<BoardFontDialog>([&](BoardFontDialog *d) {
            shown.size = d->edtFontSize->value();
            shown.color = d->color();
            d->edtFontSize->setValue(40);
            d->reject();
        });
        named<QToolButton>(m_form, "btnConfigFont")->click();
        return shown;
    }

private slots:
    void init()
    {
        // Removing the user folder deletes the settings file, so each test starts with no stored
        // theme, font or wrap.
        QDir(TestEnv::userFolder()).removeRecursively();
        TestEnv::desktop().clear();
    }

    // Drops the window even when a test fails partway, so the next test builds its own.
    void cleanup() { m_form.reset(); }

    void themeOnEmptyBoard_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QColor>("board");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<int>("stored");
        const QColor navy(0, 0, 128);
        // The stored column is the value written under OPTIONSKIN/Checked. It runs from 1 to 8 in
        // row order, and only Amazonie and Ventorelle change the text colour.
        QTest::newRow("Par défaut") << "Dfaut" << QColor(255, 255, 255) << navy << 1;
        QTest::newRow("Free Gaïa") << "Freegaia" << QColor(215, 219, 239) << navy << 2;
        QTest::newRow("PC Astuces") << "PCAstuces" << QColor(245, 245, 245) << navy << 3;
        QTest::newRow("Zébulon") << "Zebulon" << QColor(225, 234, 205) << navy << 4;
        QTest::newRow("Gold") << "Gold" << QColor(252, 244, 137) << navy << 5;
        QTest::newRow("Alaska") << "Alaska" << QColor(255, 238, 255) << navy << 6;
        QTest::newRow("Amazonie") << "Amazonie" << QColor(0, 244, 61) << QColor(0, 128, 0) << 7;
        QTest::newRow("Ventorelle") << "Ventorelle" << QColor(228, 234, 242) << QColor(0, 0, 0) << 8;
    }
    void themeOnEmptyBoard()
    {
        QFETCH(QString, item);
        QFETCH(QColor, board);
        QFETCH(QColor, text);
        QFETCH(int, stored);
        QVERIFY(startAndShow());
        // Start from another theme so that each item has something to change.
        (item == "Gold" ? named<QAction>(m_form, "Alaska") : named<QAction>(m_form, "Gold"))->trigger();
        // On an empty board the theme must clear the modified flag, so the flag is set here to be
        // seen going back.
        m_form->board()->setModified(true);
        QAction *a = m_form->findChild<QAction *>(item);
        if (a->isChecked()) // "Par défaut" checks itself on the click
            a->setChecked(false);
        a->trigger();
        QCOMPARE(m_form->board()->color(), board);
        QCOMPARE(m_form->board()->fontColor(), text);
        QVERIFY(!m_form->board()->isModified());
        // Exactly one theme item may be checked after the command.
        QStringList checked;
        for (QAction *t : m_form->themeItems())
            if (t->isChecked())
                checked << t->objectName();
        QCOMPARE(checked, QStringList{item});

        // The stored index is read after the restart, since the close writes it and the new window
        // must check the same item.
        QVERIFY(restart());
        QCOMPARE(IniFile(TestEnv::settingsFile()).readInteger("OPTIONSKIN", "Checked", -1), stored);
        QVERIFY(m_form->findChild<QAction *>(item)->isChecked());
    }

    void themeOnTextChangesOnlyTheBackground()
    {
        QVERIFY(startAndShow());
        typeInBoard(QStringLiteral("Du texte"));
        const QColor before = m_form->board()->fontColor();
        // With text on the board only the background changes: the text colour stays, and the board
        // stays modified with its MagicBouton mark shown.
        named<QAction>(m_form, "Amazonie")->trigger();
        QCOMPARE(m_form->board()->color(), QColor(0, 244, 61));
        QCOMPARE(m_form->board()->fontColor(), before);
        QVERIFY(m_form->board()->isModified());
        QVERIFY(!named<QPushButton>(m_form, "MagicBouton")->isHidden());
    }

    void defaultThemeUnchecksItselfAndStillAppliesWhite()
    {
        QVERIFY(startAndShow());
        // At first start the default item is checked. Triggering a checked action unchecks it, yet
        // the white background is still applied.
        QVERIFY(named<QAction>(m_form, "Dfaut")->isChecked());
        named<QAction>(m_form, "Dfaut")->trigger();
        QVERIFY(!named<QAction>(m_form, "Dfaut")->isChecked());
        QCOMPARE(m_form->board()->color(), QColor(255, 255, 255));
    }

    void themeRestoredFromFile_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("checked");
        // Indexes outside 1 to 8, such as 0 and 9, fall back to the default item.
        QTest::newRow("0") << 0 << "Dfaut";
        QTest::newRow("1") << 1 << "Dfaut";
        QTest::newRow("2") << 2 << "Freegaia";
        QTest::newRow("5") << 5 << "Gold";
        QTest::newRow("8") << 8 << "Ventorelle";
        QTest::newRow("9") << 9 << "Dfaut";
    }
    void themeRestoredFromFile()
    {
        QFETCH(int, stored);
        QFETCH(QString, checked);
        QDir().mkpath(TestEnv::userFolder());
        IniFile ini(TestEnv::settingsFile());
        ini.writeInteger("OPTIONSKIN", "Checked", stored);
        // This ST value differs from every theme colour, so the check below can tell that the
        // board colour comes from ST.
        ini.writeInteger("OPTIONSKIN", "ST", 0x123456);
        QVERIFY(startAndShow());
        QStringList found;
        for (QAction *t : m_form->themeItems())
            if (t->isChecked())
                found << t->objectName();
        QCOMPARE(found, QStringList{checked});
        // The colour comes from ST, not from the theme.
        QCOMPARE(m_form->board()->color(), fromColorValue(0x123456));
    }

    void wordWrapRestoredFromFile_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<Qt::ScrollBarPolicy>("horizontal");
        // Only 1 and 2 are read as on and off. Any other value keeps the form's defaults: wrap on,
        // with both scroll bars as needed.
        QTest::newRow("1: on, vertical bar only") << 1 << true << Qt::ScrollBarAlwaysOff;
        QTest::newRow("2: off, both bars") << 2 << false << Qt::ScrollBarAsNeeded;
        QTest::newRow("0: the form's wrap and bars") << 0 << true << Qt::ScrollBarAsNeeded;
        QTest::newRow("7: the form's wrap and bars") << 7 << true << Qt::ScrollBarAsNeeded;
    }
    void wordWrapRestoredFromFile()
    {
        QFETCH(int, stored);
        QFETCH(bool, wrap);
        QFETCH(Qt::ScrollBarPolicy, horizontal);
        QDir().mkpath(TestEnv::userFolder());
        IniFile(TestEnv::settingsFile()).writeInteger("OPTIONS", "Word Wrap", stored);
        QVERIFY(startAndShow());
        QCOMPARE(m_form->board()->wordWrap(), wrap);
        QCOMPARE(m_form->board()->horizontalScrollBarPolicy(), horizontal);
        QCOMPARE(named<QAction>(m_form, "MMWWActive")->isChecked(), wrap);
        QCOMPARE(named<QAction>(m_form, "MMWWDesactive")->isChecked(), !wrap);
        // The close writes 1 or 2 back, so a stored 0 or 7 comes back as 1.
        QVERIFY(m_form->close());
        QCOMPARE(IniFile(TestEnv::settingsFile()).readInteger("OPTIONS", "Word Wrap", -1), wrap ? 1 : 2);
    }

    void wordWrapCommands()
    {
        QVERIFY(startAndShow());
        // The two wrap items act as a pair. Turning wrap off lets a horizontal bar appear, and
        // turning it on forbids that bar.
        named<QAction>(m_form, "MMWWDesactive")->trigger();
        QVERIFY(!m_form->board()->wordWrap());
        QVERIFY(!named<QAction>(m_form, "MMWWActive")->isChecked());
        QVERIFY(named<QAction>(m_form, "MMWWDesactive")->isChecked());
        QCOMPARE(m_form->board()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        // A click on the checked item leaves it checked.
        named<QAction>(m_form, "MMWWDesactive")->trigger();
        QVERIFY(named<QAction>(m_form, "MMWWDesactive")->isChecked());
        typeInBoard(QStringLiteral("texte"));
        named<QAction>(m_form, "MMWWActive")->trigger();
        QVERIFY(m_form->board()->wordWrap());
        QCOMPARE(m_form->board()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Unsaved text keeps its mark.
        QVERIFY(!named<QPushButton>(m_form, "MagicBouton")->isHidden());
        // The desktop answers No to any question the close of the modified board raises, so
        // restart does not wait on a dialog.
        TestEnv::desktop().answer(Desktop::IdNo);
        QVERIFY(restart());
        QVERIFY(named<QAction>(m_form, "MMWWActive")->isChecked());
    }

    void fontCommandStoresAndRestoresTheFont()
    {
        QVERIFY(startAndShow());
        typeInBoard(QStringLiteral("texte"));
        const QString family = m_form->board()->font().family();
        whenDialogOpens<BoardFontDialog>([](BoardFontDialog *d) {
            d->edtFontSize->setValue(17);
            d->cbBold->setChecked(true);
            d->cbUnderline->setChecked(true);
            d->setColor(QColor(10, 20, 30));
            d->accept();
        });
        named<QToolButton>(m_form, "btnConfigFont")->click();
        QFont f = m_form->board()->font();
        QCOMPARE(f.pointSize(), 17);
        QVERIFY(f.bold());
        QVERIFY(f.underline());
        QVERIFY(!f.italic());
        QCOMPARE(m_form->board()->fontColor(), QColor(10, 20, 30));
        // The font alone changes nothing of the document's state.
        QVERIFY(m_form->board()->isModified());
        QVERIFY(!named<QPushButton>(m_form, "MagicBouton")->isHidden());
        const IniFile ini(TestEnv::settingsFile());
        // Bold and underline are stored as the bits 1 and 4; italic adds no bit.
        QCOMPARE(ini.readInteger("POLICE", "Style", -1), 1 | 4);
        QCOMPARE(ini.readInteger("POLICE", "Size", -1), 17);
        QCOMPARE(ini.readInteger("POLICE", "Color", -1), toColorValue(QColor(10, 20, 30)));
        // The family is stored unchanged, since the dialog was not asked to change it.
        QCOMPARE(ini.readString("POLICE", "Font", "?"), family);

        TestEnv::desktop().answer(Desktop::IdNo);
        QVERIFY(restart());
        f = m_form->board()->font();
        QCOMPARE(f.pointSize(), 17);
        QVERIFY(f.bold());
        QVERIFY(f.underline());
        QCOMPARE(m_form->board()->fontColor(), QColor(10, 20, 30));
    }

    void fontCancelGoesBackToTheStoredFont()
    {
        QDir().mkpath(TestEnv::userFolder());
        IniFile ini(TestEnv::settingsFile());
        // The colour value holds red in its low byte, so 0x0000FF reads back as pure red.
        ini.writeInteger("POLICE", "Size", 15);
        ini.writeInteger("POLICE", "Color", 0x0000FF);
        QVERIFY(startAndShow());
        QFont f = m_form->board()->font();
        // The board is moved away from the stored 15 points, so the Cancel's effect can be seen.
        f.setPointSize(30);
        m_form->board()->setFont(f);
        const FontShown shown = cancelFontDialog();
        QCOMPARE(shown.size, 15);
        QCOMPARE(shown.color, QColor(255, 0, 0));
        QCOMPARE(m_form->board()->font().pointSize(), 15);
        QCOMPARE(m_form->board()->fontColor(), QColor(255, 0, 0));
        // Going back to the stored font also clears the modified flag and hides the MagicBouton
        // mark.
        QVERIFY(!m_form->board()->isModified());
        QVERIFY(named<QPushButton>(m_form, "MagicBouton")->isHidden());
    }

    void fontCancelOnFirstStartSetsSize12()
    {
        QVERIFY(startAndShow());
        QFont f = m_form->board()->font();
        f.setPointSize(30);
        m_form->board()->setFont(f);
        whenDialogOpens<BoardFontDialog>([](BoardFontDialog *d) { d->reject(); });
        named<QToolButton>(m_form, "btnConfigFont")->click();
        // With no stored font, Cancel falls back to 12 points and still writes no settings file.
        QCOMPARE(m_form->board()->font().pointSize(), 12);
        QVERIFY(!QFile::exists(TestEnv::settingsFile()));
    }

    // A settings file written by another command before the first exit holds
    // no font, or only part of it: what it lacks is the board's present font,
    // so the dialog opens on it and Cancel leaves it.
    void fontCancelWithoutStoredFontKeepsTheBoards_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("size");
        QTest::addColumn<QColor>("color");
        // A stored size or colour wins over the board's; what is missing, or an empty family,
        // leaves the board's 23 points and green.
        QTest::newRow("no font section") << QByteArray("[ORTHO]\r\nbActif=1\r\n") << 23 << QColor(0, 128, 0);
        QTest::newRow("size only") << QByteArray("[POLICE]\r\nSize=15\r\n") << 15 << QColor(0, 128, 0);
        QTest::newRow("colour only") << QByteArray("[POLICE]\r\nColor=255\r\n") << 23 << QColor(255, 0, 0);
        QTest::newRow("empty family") << QByteArray("[POLICE]\r\nFont=\r\n") << 23 << QColor(0, 128, 0);
    }
    void fontCancelWithoutStoredFontKeepsTheBoards()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, size);
        QFETCH(QColor, color);
        QVERIFY(startAndShow());
        QFont f = m_form->board()->font();
        f.setPointSize(23);
        m_form->board()->setFont(f);
        m_form->board()->setFontColor(QColor(0, 128, 0));
        // The board's 23 must differ from the window's own font, or a fallback to that font would
        // pass unseen.
        QVERIFY(m_form->font().pointSize() != 23);
        // The file is written after start, so only the font command reads it.
        QVERIFY(TestEnv::writeFile(TestEnv::settingsFile(), settings));
        const FontShown shown = cancelFontDialog();
        QCOMPARE(shown.size, size);
        QCOMPARE(shown.color, color);
        QCOMPARE(m_form->board()->font().pointSize(), size);
        // Cancel keeps the board's family, even when a size or colour comes from the file.
        QCOMPARE(m_form->board()->font().family(), f.family());
        QCOMPARE(m_form->board()->fontColor(), color);
    }

    void colourCommand()
    {
        QVERIFY(startAndShow());
        whenDialogOpens<QColorDialog>([](QColorDialog *d) {
            d->setCurrentColor(QColor(1, 2, 3));
            d->accept();
        });
        named<QToolButton>(m_form, "btnColorST")->click();
        QCOMPARE(m_form->board()->color(), QColor(1, 2, 3));
        // An accepted colour is applied to the board at once and stored under OPTIONSKIN/ST.
        QCOMPARE(IniFile(TestEnv::settingsFile()).readInteger("OPTIONSKIN", "ST", -1), toColorValue(QColor(1, 2, 3)));

        // Cancel puts back the stored colour.
        m_form->board()->setColor(QColor(200, 0, 0));
        whenDialogOpens<QColorDialog>([](QColorDialog *d) {
            d->setCurrentColor(QColor(9, 9, 9));
            d->reject();
        });
        named<QToolButton>(m_form, "btnColorST")->click();
        QCOMPARE(m_form->board()->color(), QColor(1, 2, 3));

        // A restarted window reads ST and shows the same colour.
        QVERIFY(restart());
        QCOMPARE(m_form->board()->color(), QColor(1, 2, 3));
    }
};

PM_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
