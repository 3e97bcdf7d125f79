/*
 * Drives the image-link chest through the real main window as a user would: each test writes a
 * chest file, builds and shows a fresh TForm1, opens the chest from its toolbar button, then
 * checks the board, the settings file and what the test desktop recorded. init and cleanup bracket
 * every test. init removes the settings file, writes the default chest file and clears the desktop
 * record. cleanup closes the chest, flushes deferred deletes, drops the form and restores the
 * open-dialog hook that some tests replace. CoffreImages is the single chest instance: the tests
 * read it after opening and expect it to be null once the chest has closed and deferred deletes
 * have run.
 */
#include "named.h"
#include "showplace.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "markup/tcoffreimages.h"
#include "platform/folders.h"
#include "platform/hintsettings.h"
#include "platform/profile.h"
#include "shell/tform1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>

#include <memory>

// The image-link chest on the real main window: opened from its button, its
// links clicked with the mouse, its menu and keys used as a user does.
class TestCoffreImages : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    // Holds the TCoffreImages::runOpenDialog value saved once in initTestCase. cleanup puts it
    // back, so a lambda installed by pathRoundTrip or protectedAndCancelled, which captures that
    // test's locals by reference, never runs in a later test.
    std::function<QString(QWidget *, const QString &)> m_realDialog;

    // This is the file init fills with six blocks: block 0 "Mes images", 1 a.png, 2 "La page", 3
    // page.html, 4 photo.jpeg, 5 scan.tiff. The line numbers in insertion_data index these blocks.
    QString chestFile() const { return TCoffreImages::defaultChestFile(); }

    TCoffreImages *open()
    {
        // The button is disabled while a chest is open (see oneWindow), so a second open() without
        // closing returns nullptr. Every caller QVERIFYs the result.
        auto *button = m_form->findChild<QToolButton *>(QStringLiteral("BtnCoffre_Images"));
        if (!button || !button->isEnabled())
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        // A chest that was created but never exposed also yields nullptr. If the click created no
        // chest, CoffreImages itself is returned, which is null.
        if (CoffreImages && !Await::exposed(CoffreImages))
            return nullptr;
        return CoffreImages;
    }
    // Clicks the link that begins at the line's start in the chest's list.
    void clickLink(TCoffreImages *chest, int line)
    {
        TRichEditURL *list = chest->RichEditURL;
        const QTextBlock block = list->document()->findBlockByNumber(line);
        QTextCursor c(block);
        // Two characters in puts the cursor inside the link's text rather than on the block's left
        // edge, so the centre of its narrow rectangle lands on the link itself.
        c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
        const QRect r = list->cursorRect(c);
        // The click is sent to the viewport because a scroll-area text edit receives its mouse
        // events there, in viewport coordinates like cursorRect.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    void closeChest()
    {
        if (CoffreImages)
            CoffreImages->close();
        // Closing can leave the chest waiting for deferred deletion. Flushing DeferredDelete here
        // lets callers compare CoffreImages with nullptr, or reopen, right away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        // Any warning Qt prints for a failed string-based connection or invocation now fails the
        // test instead of passing silently.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal|method)")));
        m_realDialog = TCoffreImages::runOpenDialog;
    }

    void init()
    {
        // Dropping the settings file keeps stored bounds and [PATH CI] from one test out of the
        // next.
        QFile::remove(TestEnv::settingsFile());
        QVERIFY(TestEnv::writeFile(chestFile(), "Mes images\nhttp://site.fr/a.png\nLa page\nhttp://site.fr/page.html\n"
                                                "http://site.fr/photo.jpeg\nhttp://site.fr/scan.tiff\n"));
        m_form = std::make_unique<TForm1>();
        m_form->show();
        QVERIFY(Await::active(m_form.get()));
        // Cleared after the form is shown, so boxes and openedUrls hold only what the test's own
        // actions caused.
        TestEnv::desktop().clear();
    }
    void cleanup()
    {
        closeChest();
        if (m_form) {
            m_form->board()->setModified(false);
            named<QPushButton>(m_form, "MagicBouton")->setVisible(false);
            m_form.reset();
        }
        // Undoes any lambda a test assigned to the static hook.
        TCoffreImages::runOpenDialog = m_realDialog;
    }

    // One window at a time; its commands come back when it closes, and its
    // bounds are kept under [CoffreImages].
    void oneWindow()
    {
        TCoffreImages *chest = open();
        QVERIFY(chest);
        // While the chest is open, both the toolbar button and the menu item are disabled. They
        // come back only after Escape and the deferred delete.
        QVERIFY(chest->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(chest->windowTitle(), QStringLiteral("Coffre aux Images"));
        QVERIFY(!named<QToolButton>(m_form, "BtnCoffre_Images")->isEnabled());
        QVERIFY(!named<QAction>(m_form, "mmCoffreImages")->isEnabled());
        QVERIFY(chest->RichEditURL->toPlainText().startsWith(QStringLiteral("Mes images\nhttp://site.fr/a.png")));
        QTest::keyClick(chest->RichEditURL, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(CoffreImages, nullptr);
        QVERIFY(named<QToolButton>(m_form, "BtnCoffre_Images")->isEnabled());
        QVERIFY(named<QAction>(m_form, "mmCoffreImages")->isEnabled());
        // Reopened for each read, so the values checked are the ones on disk after close, not
        // cached ones.
        QVERIFY(IniFile(TestEnv::settingsFile()).sectionExists(QStringLiteral("CoffreImages")));
        // The default file was taken at the first opening: it is written at close.
        QCOMPARE(
            IniFile(TestEnv::settingsFile()).readString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QString()),
            chestFile());
    }

    // A click inserts into the board, in the chest's colour, with the space
    // the key would type; an image between tags when asked, on its own line.
    void insertion_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("tags");
        QTest::addColumn<bool>("lineBreak");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("bold");
        // Tags only wrap images: page.html with tags asked stays bare, photo.jpeg gets [img],
        // scan.tiff does not. The bold column is true exactly for the non-wrapped, non-image rows.
        // Expected strings are compared exactly, for example "image, line break only" ends with a
        // newline and two spaces, while "image, tags and line break" ends with one.
        QTest::newRow("page, no option") << 3 << false << false << "http://site.fr/page.html " << true;
        QTest::newRow("page, line break") << 3 << false << true << "http://site.fr/page.html\n " << true;
        QTest::newRow("page, tags asked") << 3 << true << false << "http://site.fr/page.html " << true;
        QTest::newRow("image, tags and line break")
            << 1 << true << true << "[img]http://site.fr/a.png[/img]\n " << false;
        QTest::newRow("image, tags") << 1 << true << false << "[img]http://site.fr/a.png[/img] " << false;
        QTest::newRow("image, no option") << 1 << false << false << "http://site.fr/a.png " << false;
        QTest::newRow("image, line break only") << 1 << false << true << "http://site.fr/a.png\n  " << false;
        QTest::newRow("jpeg is an image") << 4 << true << false << "[img]http://site.fr/photo.jpeg[/img] " << false;
        QTest::newRow("tiff is not") << 5 << true << false << "http://site.fr/scan.tiff " << true;
    }
    void insertion()
    {
        QFETCH(int, line);
        QFETCH(bool, tags);
        QFETCH(bool, lineBreak);
        QFETCH(QString, expected);
        QFETCH(bool, bold);
        TCoffreImages *chest = open();
        QVERIFY(chest);
        chest->rbBalises->setChecked(tags);
        chest->rbSautLigne->setChecked(lineBreak);
        clickLink(chest, line);
        // toRawText keeps block breaks as U+2029 paragraph separators. They are turned into '\n'
        // so the expected strings can be written plainly.
        QString board = m_form->board()->document()->toRawText();
        board.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QCOMPARE(board, expected);
        QTextCursor probe(m_form->board()->document());
        // Position 3 falls inside the inserted text in every row, since each starts with "htt" or
        // "[im", so the format read is the insertion's own.
        probe.setPosition(3);
        QCOMPARE(probe.charFormat().foreground().color(), QColor(164, 11, 181));
        QCOMPARE(probe.charFormat().fontWeight() == QFont::Bold, bold);
        // The strip shows the address last chosen.
        QCOMPARE(chest->RichEditExTransit->toPlainText(), expected.trimmed().remove("[img]").remove("[/img]"));
        // Inserting never opens a browser. Only direct viewing does (openInsteadOfInsert).
        QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
    }

    // Hints show as soon as the mouse rests on a control of the chest.
    void hintsShowAtOnce()
    {
        // Set to -1 first, so reading 0 after opening can only come from the chest.
        HintSettings::setHintPause(-1);
        TCoffreImages *chest = open();
        QVERIFY(chest);
        QCOMPARE(HintSettings::hintPause(), 0);
    }

    // With direct viewing the address opens in the browser and nothing is
    // inserted; an address that is not a web one does not open.
    void openInsteadOfInsert()
    {
        // Overwrites the init file before opening, so the chest loads just these two blocks: block
        // 0 a web address, block 1 a file: address.
        QVERIFY(TestEnv::writeFile(chestFile(), "http://site.fr/page.html\nfile:///etc/passwd\n"));
        TCoffreImages *chest = open();
        QVERIFY(chest);
        chest->rbDirectVisu->setChecked(true);
        clickLink(chest, 0);
        QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl(QStringLiteral("http://site.fr/page.html"))});
        QVERIFY(m_form->board()->document()->isEmpty());
        clickLink(chest, 1);
        // Still exactly one URL: the file: address produced no open call.
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
    }

    // Typing in the list is refused and explained.
    void typingRefused()
    {
        TCoffreImages *chest = open();
        QVERIFY(chest);
        const QString before = chest->RichEditURL->toPlainText();
        // The key is swallowed, so the text is unchanged, and exactly one explaining box is
        // recorded.
        QTest::keyClick(chest->RichEditURL, Qt::Key_A);
        QCOMPARE(chest->RichEditURL->toPlainText(), before);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(QStringLiteral("  MODE ÉDITION COFFRE AUX IMAGES")));
        QCOMPARE(TestEnv::desktop().boxes.first().title, QStringLiteral("Pastelmoirine et son Coffre aux Images..."));
    }

    // Another chest file chosen with "Ouvrir...", its path kept literally in
    // [PATH CI] and read back at the next opening; the origin button brings the
    // default file back.
    void pathRoundTrip()
    {
        // The name holds a space, a semicolon, an accented letter and '=', characters an ini value
        // could mangle. The later comparisons require the path to be kept byte for byte.
        const QString other = TestEnv::root() + QStringLiteral("/mes liens; été=1.txt");
        QVERIFY(TestEnv::writeFile(other, "http://autre.fr/b.gif\n"));
        TCoffreImages *chest = open();
        QVERIFY(chest);
        // The origin button is hidden while the default file is in use and shown once another file
        // is loaded.
        QVERIFY(!chest->btnPathCIOrigine->isVisible());
        TCoffreImages::runOpenDialog = [&](QWidget *, const QString &) { return other; };
        chest->Ouvrir->trigger();
        QCOMPARE(chest->RichEditURL->toPlainText(), QStringLiteral("http://autre.fr/b.gif\n"));
        QVERIFY(chest->btnPathCIOrigine->isVisible());
        // The chosen path reaches the settings file when the chest closes.
        closeChest();
        QCOMPARE(
            IniFile(TestEnv::settingsFile()).readString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QString()),
            other);
        chest = open();
        QVERIFY(chest);
        QCOMPARE(chest->chestPath(), other);
        QCOMPARE(chest->RichEditURL->toPlainText(), QStringLiteral("http://autre.fr/b.gif\n"));
        // Unlike the choice of another file, going back to the default is written at once: the
        // check below runs while the chest is still open.
        QTest::mouseClick(chest->btnPathCIOrigine, Qt::LeftButton);
        QVERIFY(chest->RichEditURL->toPlainText().startsWith(QStringLiteral("Mes images")));
        QCOMPARE(
            IniFile(TestEnv::settingsFile()).readString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QString()),
            chestFile());
    }

    // A file in the program's own data folder is refused; cancelling the
    // dialog while the default file is in use empties the path.
    void protectedAndCancelled()
    {
        // A file placed in the program's common data folder, which the chest refuses to open.
        const QString shipped = TestEnv::commonFolder() + QStringLiteral("/Coffre_Images.txt");
        QVERIFY(TestEnv::writeFile(shipped, "http://origine.fr/x.png\n"));
        TCoffreImages *chest = open();
        QVERIFY(chest);
        TCoffreImages::runOpenDialog = [&](QWidget *, const QString &) { return shipped; };
        chest->Ouvrir->trigger();
        // Refusal shows one box and leaves the default list loaded.
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(
            QStringLiteral("   OUVERTURE ET RESTRICTION DU DOSSIER PROGRAM FILES")));
        QVERIFY(chest->RichEditURL->toPlainText().startsWith(QStringLiteral("Mes images")));
        // An empty string is how the hook reports a cancelled dialog.
        TCoffreImages::runOpenDialog = [](QWidget *, const QString &) { return QString(); };
        chest->Ouvrir->trigger();
        QCOMPARE(chest->chestPath(), QString());
        QVERIFY(chest->btnPathCIOrigine->isVisible());
        closeChest();
        // The fallback "none" comes back, so closing with an empty path stored no CI value at all.
        QCOMPARE(IniFile(TestEnv::settingsFile())
                     .readString(QStringLiteral("PATH CI"), QStringLiteral("CI"), QStringLiteral("none")),
                 QStringLiteral("none"));
    }

    // The chest keeps its size with its place under "CoffreImages", and it
    // comes back exactly, opening after opening.
    void keepsItsSize()
    {
        // Only the place is preset. Width and height come from the resize below and must be
        // written at close.
        IniFile(TestEnv::settingsFile()).writeInteger(QStringLiteral("CoffreImages"), QStringLiteral("Left"), 130);
        IniFile(TestEnv::settingsFile()).writeInteger(QStringLiteral("CoffreImages"), QStringLiteral("Top"), 144);
        TCoffreImages *chest = open();
        QVERIFY(chest);
        chest->resize(720, 480);
        // Three close/open cycles prove the bounds do not drift. Each cycle reads the four stored
        // integers and expects the reopened geometry to be exactly 130,144,720,480.
        for (int opening = 0; opening < 3; ++opening) {
            closeChest();
            const IniFile ini(TestEnv::settingsFile());
            QCOMPARE(ini.readInteger(QStringLiteral("CoffreImages"), QStringLiteral("Left"), 0), 130);
            QCOMPARE(ini.readInteger(QStringLiteral("CoffreImages"), QStringLiteral("Top"), 0), 144);
            QCOMPARE(ini.readInteger(QStringLiteral("CoffreImages"), QStringLiteral("Width"), 0), 720);
            QCOMPARE(ini.readInteger(QStringLiteral("CoffreImages"), QStringLiteral("Height"), 0), 480);
            chest = open();
            QVERIFY(chest);
            QCOMPARE(chest->geometry(), QRect(130, 144, 720, 480));
        }
    }

    // The chest is created at its stored place, not moved there once shown:
    // its menu and its find dialog are placed from where it stands.
    void shownAtItsPlace()
    {
        IniFile(TestEnv::settingsFile()).writeInteger(QStringLiteral("CoffreImages"), QStringLiteral("Left"), 130);
        IniFile(TestEnv::settingsFile()).writeInteger(QStringLiteral("CoffreImages"), QStringLiteral("Top"), 144);
        // Declared before open() so it is already watching when the chest is shown. The test then
        // requires the geometry it recorded to start at the stored 130,144.
        ShowPlace<TCoffreImages> place;
        TCoffreImages *chest = open();
        QVERIFY(chest);
        QVERIFY(place.geometry);
        QCOMPARE(place.geometry->topLeft(), QPoint(130, 144));
        QCOMPARE(chest->geometry().topLeft(), QPoint(130, 144));
        QCOMPARE(chest->windowHandle()->position(), QPoint(130, 144));

        QWidget *list = chest->RichEditURL->viewport();
        // The point is in list-viewport coordinates. The menu's top-left must equal it mapped to
        // global and lie inside the chest, which holds only if the chest really stands at its
        // stored place.
        chest->ppmCoffreImagesPopup(QPoint(20, 10));
        auto *menu = chest->findChild<QMenu *>(QStringLiteral("ppmCoffreImages"));
        QVERIFY(Await::exposed(menu));
        QCOMPARE(menu->pos(), list->mapToGlobal(QPoint(20, 10)));
        QVERIFY(chest->geometry().contains(menu->pos()));
        menu->hide();

        chest->Recherche->trigger();
        FindReplaceDialog *find = chest->findDialog();
        QVERIFY(find && find->isVisible());
        // The find dialog's top is aligned with the list's top in global coordinates, so it also
        // sits no higher than the chest.
        QCOMPARE(find->y(), chest->RichEditURL->mapToGlobal(QPoint(0, 0)).y());
        QVERIFY(find->y() >= chest->geometry().top());
        find->close();
    }

    // The chest's own search: down, again with F3, the question at the end.
    void search()
    {
        TCoffreImages *chest = open();
        QVERIFY(chest);
        chest->RichEditURL->setFocus();
        // The menu is popped up and hidden first. Recherche is checked as enabled right after that
        // popup, before it is triggered.
        chest->ppmCoffreImagesPopup(QPoint(5, 5));
        QVERIFY(chest->Recherche->isEnabled());
        chest->findChild<QMenu *>(QStringLiteral("ppmCoffreImages"))->hide();
        chest->Recherche->trigger();
        FindReplaceDialog *find = chest->findDialog();
        QVERIFY(find && find->isVisible());
        QVERIFY(chest->mmFindNext->isEnabled());
        // Typed in upper case yet it selects "site.fr", so this search ignores case.
        QTest::keyClicks(find->editFind, QStringLiteral("SITE.FR"));
        QTest::mouseClick(find->btnFindNext, Qt::LeftButton);
        QCOMPARE(chest->RichEditURL->textCursor().selectedText(), QStringLiteral("site.fr"));
        const int first = chest->RichEditURL->textCursor().selectionStart();
        QTest::keyClick(chest->RichEditURL, Qt::Key_F3);
        QVERIFY(chest->RichEditURL->textCursor().selectionStart() > first);
        // The third and fourth occurrences, then the end of the text.
        for (int k = 0; k < 3; ++k)
            QTest::keyClick(chest->RichEditURL, Qt::Key_F3);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(
            QStringLiteral("Fin du texte atteinte à la recherche de l'occurrence  \"SITE.FR\"")));
        // Yes (the recorder's default) selects from the start.
        QCOMPARE(chest->RichEditURL->textCursor().selectionStart(), 0);
        find->close();
        // Find Next is enabled only while the find dialog is open.
        QVERIFY(!chest->mmFindNext->isEnabled());
    }

    // With the key preview, F3 searches again and Escape closes the chest
    // whichever of its controls has the keyboard; F3 is the shortcut of the
    // menu's "Rechercher le suivant" while that item is enabled.
    void keysFromEveryControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("findOpen");
        // Only the first row closes the find dialog, so it alone tests F3 reaching the search
        // without the menu shortcut.
        QTest::newRow("ticked check box, find dialog open") << QStringLiteral("rbBalises") << true;
        QTest::newRow("ticked check box, find dialog closed") << QStringLiteral("rbBalises") << false;
        QTest::newRow("help button") << QStringLiteral("btnAideCI") << true;
        QTest::newRow("list") << QStringLiteral("RichEditURL") << true;
    }
    void keysFromEveryControl()
    {
        QFETCH(QString, control);
        QFETCH(bool, findOpen);
        TCoffreImages *chest = open();
        QVERIFY(chest);
        chest->RichEditURL->setFocus();
        chest->ppmCoffreImagesPopup(QPoint(5, 5));
        chest->findChild<QMenu *>(QStringLiteral("ppmCoffreImages"))->hide();
        chest->Recherche->trigger();
        FindReplaceDialog *find = chest->findDialog();
        QVERIFY(find && find->isVisible());
        QTest::keyClicks(find->editFind, QStringLiteral("site.fr"));
        QTest::mouseClick(find->btnFindNext, Qt::LeftButton);
        const int first = chest->RichEditURL->textCursor().selectionStart();
        QVERIFY(first > 0);
        if (!findOpen)
            find->close();
        QCOMPARE(chest->mmFindNext->isEnabled(), findOpen);

        auto *focused = chest->findChild<QWidget *>(control);
        QVERIFY(focused);
        // Clicking ticks the box, giving the row its "ticked" state. The click also pulls
        // activation, which is why the chest is activated again below.
        if (auto *box = qobject_cast<QCheckBox *>(focused)) {
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(box->isChecked());
        }
        chest->activateWindow();
        QVERIFY(Await::active(chest));
        // Focus is set only once the chest is active, so focusWidget reports this control.
        focused->setFocus();
        QCOMPARE(QApplication::focusWidget(), focused);
        QSignalSpy menuItem(chest->mmFindNext, &QAction::triggered);
        TestEnv::desktop().clear();

        QTest::keyClick(focused, Qt::Key_F3);
        QVERIFY2(chest->RichEditURL->textCursor().selectionStart() > first, "F3 did not search again");
        QCOMPARE(chest->RichEditURL->textCursor().selectedText(), QStringLiteral("site.fr"));
        // The menu item fires only while the dialog is open. With it closed the count is 0, yet
        // the selection still advances, so the key preview handles F3 in both cases.
        QCOMPARE(menuItem.size(), findOpen ? 1 : 0);
        // The second match is found, so no end-of-text box appears.
        QVERIFY(TestEnv::desktop().boxes.isEmpty());
        QVERIFY(CoffreImages);

        focused->setFocus();
        // Escape from any of these controls closes only the chest, not the main form.
        QTest::keyClick(focused, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(CoffreImages, nullptr);
        QVERIFY(m_form->isVisible());
    }

    // Files that are not there, not text, or big.
    void unusualChestFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << QByteArray() << false;
        // The explicit length 12 keeps the leading zero byte and the bytes after it, which a plain
        // C-string length would cut off.
        QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n", 12) << true;
        // 31 bytes a line times 340000 lines gives 10,540,000 bytes.
        QTest::newRow("ten megabytes") << QByteArray("http://site.fr/a.png une image\n").repeated(340000) << true;
    }
    void unusualChestFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, present);
        // Removed first so the "missing" row really has no file. The other rows rewrite it.
        QFile::remove(chestFile());
        if (present)
            QVERIFY(TestEnv::writeFile(chestFile(), bytes));
        TCoffreImages *chest = open();
        QVERIFY(chest);
        if (!present) {
            QVERIFY(chest->RichEditURL->document()->isEmpty());
            chest->EditerFichier->trigger();
            QCOMPARE(TestEnv::desktop().boxes.size(), 1);
            QCOMPARE(TestEnv::desktop().boxes.first().text,
                     QStringLiteral("Votre fichier texte du Coffre à Images est introuvable !"));
            return;
        }
        // Both present rows are non-empty, so the list must show something.
        QCOMPARE(chest->RichEditURL->document()->isEmpty(), bytes.isEmpty());
        // No NUL character from the binary row reaches the list.
        QVERIFY(!chest->RichEditURL->toPlainText().contains(QChar(0)));
        // Editing opens the file in its own application and closes the chest.
        chest->EditerFichier->trigger();
        QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl::fromLocalFile(chestFile())});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(CoffreImages, nullptr);
        // Loading and editing leave the file on disk byte for byte as written.
        QCOMPARE(TestEnv::readFile(chestFile()), bytes);
    }

    void help()
    {
        TCoffreImages *chest = open();
        QVERIFY(chest);
        // The help button reports through one box whose text starts with the heading checked.
        QTest::mouseClick(chest->btnAideCI, Qt::LeftButton);
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(QStringLiteral("   PERMETTRE DE :")));
    }
};

PM_TEST_MAIN(TestCoffreImages)
#include "tst_coffreimages.moc"
