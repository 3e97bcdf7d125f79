/*
 * Each test builds a fresh main window over an emptied user folder, then drives the three link
 * buttons, the TLanceurLiens settings dialog and the TOeuf extras dialog with simulated clicks and
 * keys. Results are read from TestEnv::desktop(), which records message boxes, opened URLs and
 * beeps, and from the settings file through IniFile. Modal dialogs are reached through
 * whenDialogOpens, which must be armed before the click or action that opens the dialog. Its
 * callback runs inside the dialog's own event loop and must close the dialog, or the triggering
 * call never returns. init and cleanup keep each test free of settings stored by another.
 */
#include "named.h"
#include "pointer.h"
#include "testenv.h"

#include "controls/wktransparentbutton.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shell/tlanceurliens.h"
#include "shell/toeuf.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// The link launcher's three buttons and its settings dialog, and the extras
// dialog of the mascot's panel, driven from the real main window.
class TestLinkLauncher : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;

    void writeLink(int n, const QString &link)
    {
        // Writes LinkN under the same section and key that the launch buttons read, as the launch
        // test shows by clicking button 2 after writing link 2.
        IniFile(TForm1::settingsFileName())
            .writeString(QStringLiteral("LINKS LAUNCHER"), QStringLiteral("Link%1").arg(n), link);
    }

    // Acts on the next modal dialog as soon as it runs.
    template <class Dialog> static void whenDialogOpens(std::function<void(Dialog *)> act)
    {
        // A zero delay timer fires once an event loop runs, which here is the modal loop started
        // by the triggering call. If another modal widget is active it is closed so the test
        // cannot hang, and act is never called, leaving the caller's flag false.
        QTimer::singleShot(0, [act] {
            if (auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget()))
                act(d);
            else if (QWidget *other = QApplication::activeModalWidget())
                other->close();
        });
    }

    // The mouse moving over a control, as the window system reports it.
    static void moveOver(QWidget *widget, QPoint pos)
    {
        enter(widget, pos);
        QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the hint is already updated when this returns.
        QCoreApplication::sendEvent(widget, &move);
    }

    // A refused or missing link must show exactly this one box and must not also open anything.
    [[nodiscard]] bool oneBox(const QString &text, Desktop::Icon icon)
    {
        const auto &boxes = TestEnv::desktop().boxes;
        PM_COMPARE(boxes.size(), 1);
        PM_COMPARE(boxes.first().title, QStringLiteral("Pastelmoirine et son Lanceur de Liens..."));
        PM_COMPARE(boxes.first().text, text);
        PM_COMPARE(boxes.first().icon, icon);
        PM_VERIFY(TestEnv::desktop().openedUrls.isEmpty());
        return true;
    }

private slots:
    void init()
    {
        // Removing the user folder means no link settings exist until a test writes them.
        QDir(TestEnv::userFolder()).removeRecursively();
        m_form = std::make_unique<TForm1>();
        m_form->show();
        // Clicks sent before the window is exposed could be lost.
        QVERIFY(Await::exposed(m_form.get()));
        // What the first start says is not this test's business.
        TestEnv::desktop().clear();
    }
    // Each test gets its own window, built in init from an empty folder.
    void cleanup() { m_form.reset(); }

    // Before the settings were ever stored, every button says its link is
    // missing.
    void missingLink_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void missingLink()
    {
        QFETCH(int, n);
        TWkTransparentButton *button = m_form->launchButton(n);
        QVERIFY(button->isEnabled());
        // The click lands at (8, 8), inside the button; the expected text repeats the button
        // number in two places through arg.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, 8));
        QVERIFY(
            oneBox(QStringLiteral("  LIEN N°%1 ABSENT\r\n\r\n  Le paramètre de ce lien à lancer est absent.\r\n\r\n  "
                                  "Veuillez saisir le lien numéro %1, suivant ce chemin :\r\n  \"Options > "
                                  "Paramètres du lanceur de liens\".")
                       .arg(n),
                   Desktop::Icon::Information));
    }

    void launch_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        // The first two rows place a length floor between 11 and 12 characters: adding one letter
        // turns a refused http link into one that opens. Further rows refuse other schemes, an
        // upper case scheme and a link with no host.
        QTest::newRow("12 characters") << "http://ab.fr" << true;
        QTest::newRow("11 characters") << "http://a.fr" << false;
        QTest::newRow("https") << "https://images.example.net/album" << true;
        QTest::newRow("ftp") << "ftp://files.example.net/" << false;
        QTest::newRow("file") << "file:///etc/passwd/x" << false;
        QTest::newRow("capital scheme") << "HTTP://images.example.net/" << false;
        QTest::newRow("no host") << "http:///etc/passwd" << false;
    }
    void launch()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        writeLink(2, link);
        QTest::mouseClick(named<TWkTransparentButton>(m_form, "btnLanceURL2"), Qt::LeftButton, {}, QPoint(8, 8));
        // An accepted link opens exactly once and shows no box; a refused one shows an error box
        // instead.
        if (opens) {
            QCOMPARE(TestEnv::desktop().boxes.size(), 0);
            QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl(link)});
        } else {
            QVERIFY(
                oneBox(QStringLiteral("  LIEN N°2 NON VALIDE\r\n\r\n  Le paramètre de ce lien à lancer n'est pas "
                                      "valide.\r\n\r\n  Veuillez le ressaisir correctement suivant ce chemin :\r\n  "
                                      "\"Options > Paramètres du lanceur de liens\"."),
                       Desktop::Icon::Error));
        }
    }

    // The hint follows the label beside the button at every move.
    void hints()
    {
        TWkTransparentButton *button = named<TWkTransparentButton>(m_form, "btnLanceURL3");
        named<QLabel>(m_form, "lblNameLien3")->setText(QStringLiteral("Mes photos"));
        // The second move uses another point, so it is a separate move and the hint is computed
        // again from the now empty label.
        moveOver(button, QPoint(5, 5));
        QCOMPARE(button->toolTip(), QStringLiteral("Lanceur lien 3 : Mes photos"));
        named<QLabel>(m_form, "lblNameLien3")->clear();
        moveOver(button, QPoint(6, 6));
        QCOMPARE(button->toolTip(), QStringLiteral("Lanceur lien 3       (site d'hébergement d'images par exemple)"));
    }

    // The dialog shows the names and the addresses (ours by default), and
    // stores what is typed when it closes.
    // What the settings dialog shows, and what the user types in it.
    [[nodiscard]] bool fillSettings(TLanceurLiens *d)
    {
        // Returns bool so the check survives the timer callback: the caller verifies the flag
        // after the dialog closes. The menu action stays disabled while the dialog is open.
        PM_VERIFY(!named<QAction>(m_form, "mmLanceurLiens")->isEnabled());
        PM_COMPARE(d->windowTitle(), QStringLiteral("Lanceur de liens"));
        PM_COMPARE(d->edtNameLien1->text(), QStringLiteral("Image Hotel"));
        PM_COMPARE(d->edtLien1->text(), TLanceurLiens::defaultLink(1));
        // The default second link is checked by its host only.
        PM_VERIFY(QUrl(d->edtLien2->text()).host().endsWith(QLatin1String(".example.net")));
        // The eraser's hint names what it would erase.
        moveOver(d->btnGommeLien3, QPoint(3, 3));
        PM_COMPARE(d->btnGommeLien3->toolTip(), "Effacer cette ligne de saisie : " + d->edtLien3->text());
        QTest::mouseClick(d->btnGommeLien3, Qt::LeftButton);
        PM_COMPARE(d->edtLien3->text(), QString());
        // After erasing, the eraser's hint changes to say the line is empty.
        moveOver(d->btnGommeLien3, QPoint(4, 4));
        PM_COMPARE(d->btnGommeLien3->toolTip(), QStringLiteral("Ligne vide..."));
        // Link 1 gets a new address, name 2 is erased, and name 1 becomes Photos; settingsDialog
        // then checks each of these.
        d->edtLien1->setText(QStringLiteral("https://photos.example.com/moi"));
        QTest::mouseClick(d->btnGommeNameLien2, Qt::LeftButton);
        d->edtNameLien1->setText(QStringLiteral("Photos"));
        return true;
    }

    // The dialog shows the names and the addresses (ours by default), and
    // stores what is typed when it closes.
    void settingsDialog()
    {
        bool filled = false;
        whenDialogOpens<TLanceurLiens>([&](TLanceurLiens *d) {
            filled = fillSettings(d);
            // Escape closes the dialog, and the checks below show that what was typed is still
            // stored.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        named<QAction>(m_form, "mmLanceurLiens")->trigger();
        QVERIFY(filled);
        QVERIFY(named<QAction>(m_form, "mmLanceurLiens")->isEnabled());
        QCOMPARE(named<QLabel>(m_form, "lblNameLien1")->text(), QStringLiteral("Photos"));
        QCOMPARE(named<QLabel>(m_form, "lblNameLien2")->text(), QString());
        const IniFile ini(TForm1::settingsFileName());
        const QString section = QStringLiteral("LINKS LAUNCHER");
        QCOMPARE(ini.readString(section, "Link1", "?"), QStringLiteral("https://photos.example.com/moi"));
        QCOMPARE(ini.readString(section, "Link2", "?"), TLanceurLiens::defaultLink(2));
        // Link 3 was erased, so it is stored as an empty string rather than being absent, which
        // would read back as "?".
        QCOMPARE(ini.readString(section, "Link3", "?"), QString());
        // And the buttons use them.
        QTest::mouseClick(named<TWkTransparentButton>(m_form, "btnLanceURL1"), Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl("https://photos.example.com/moi")});
        QTest::mouseClick(named<TWkTransparentButton>(m_form, "btnLanceURL3"), Qt::LeftButton, {}, QPoint(8, 8));
        // The erased third link shows one box instead of opening.
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
    }

    // An eraser hands the field it cleared the keyboard: the address typed
    // next goes there, not after the text of the field that had it.
    void eraserGivesTheFieldTheKeyboard_data()
    {
        QTest::addColumn<QString>("eraser");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("key");
        QTest::newRow("link 2") << "btnGommeLien2"
                                << "edtLien2"
                                << "Link2";
        QTest::newRow("link 3") << "btnGommeLien3"
                                << "edtLien3"
                                << "Link3";
    }
    void eraserGivesTheFieldTheKeyboard()
    {
        QFETCH(QString, eraser);
        QFETCH(QString, field);
        QFETCH(QString, key);
        bool typed = false;
        whenDialogOpens<TLanceurLiens>([&](TLanceurLiens *d) {
            // Focus starts on link 1, so typing that lands after its text would show up as a
            // changed Link1.
            d->edtLien1->setFocus();
            auto *button = d->findChild<QToolButton *>(eraser);
            if (button) {
                QTest::mouseClick(button, Qt::LeftButton);
                // The flag is set only when the eraser moved focus to the field it cleared.
                if (d->focusWidget() == d->findChild<QLineEdit *>(field)) {
                    QTest::keyClicks(d->focusWidget(), QStringLiteral("https://neuf.example.com"));
                    typed = true;
                }
            }
            QTest::mouseClick(d->btnClose, Qt::LeftButton);
        });
        named<QAction>(m_form, "mmLanceurLiens")->trigger();
        QVERIFY(typed);
        const IniFile ini(TForm1::settingsFileName());
        const QString section = QStringLiteral("LINKS LAUNCHER");
        QCOMPARE(ini.readString(section, key, "?"), QStringLiteral("https://neuf.example.com"));
        // Link 1 keeping its default proves the typed address did not go into the field that first
        // had focus.
        QCOMPARE(ini.readString(section, "Link1", "?"), TLanceurLiens::defaultLink(1));
    }

    // A click on the mascot's panel opens the extras, in the board's colour,
    // with the date field ready.
    void extrasFromThePanel()
    {
        bool seen = false;
        QColor colour;
        // Escape frees the dialog: only what is read before it is kept.
        QString focused;
        // The starting values differ from what is expected, so each comparison fails if the
        // callback never read it.
        int caret = -1;
        bool eraser = true;
        whenDialogOpens<TOeuf>([&](TOeuf *d) {
            seen = true;
            colour = d->palette().color(QPalette::Window);
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            caret = d->MaskEdit->cursorPosition();
            eraser = d->btnGomme->isVisible();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // The dialog opens from a click on the mascot's panel, not from a menu action.
        QTest::mouseClick(named<TRbPanel>(m_form, "PanelPstm"), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(seen);
        QCOMPARE(colour, m_form->board()->color());
        QCOMPARE(focused, QStringLiteral("MaskEdit"));
        QCOMPARE(caret, 0);
        QVERIFY(!eraser);
    }

    // The search prompts are read from their start, even where the field is
    // narrower than the text.
    void searchPromptsShowTheirStart()
    {
        QStringList cut;
        bool seen = false;
        whenDialogOpens<TOeuf>([&](TOeuf *d) {
            seen = true;
            for (QLineEdit *edit : {d->EditCherche, d->EditOption}) {
                // Painting places the text in the field.
                edit->grab();
                // Where the text's first letter stands now, without scrolling
                // the field (that happens only when it paints again).
                edit->setCursorPosition(0);
                // This is the centre of the caret rectangle at position 0. It must lie within the
                // first quarter of the field, for example between 0 and 50 for a 200 pixel wide
                // field; a negative value means the start has scrolled out on the left.
                const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                if (start < 0 || start > edit->width() / 4)
                    cut << QStringLiteral("%1 starts at %2").arg(edit->objectName()).arg(start);
            }
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(named<TRbPanel>(m_form, "PanelPstm"), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(seen);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    void age_data()
    {
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("years");
        QTest::newRow("day before") << QDate(1987, 5, 7) << QDate(2026, 5, 6) << 38;
        QTest::newRow("birthday") << QDate(1987, 5, 7) << QDate(2026, 5, 7) << 39;
        QTest::newRow("29 Feb, 28 Feb of a common year") << QDate(2000, 2, 29) << QDate(2025, 2, 28) << 24;
        QTest::newRow("29 Feb, 1 Mar of a common year") << QDate(2000, 2, 29) << QDate(2025, 3, 1) << 25;
        QTest::newRow("29 Feb, in a leap year") << QDate(2000, 2, 29) << QDate(2024, 2, 29) << 24;
        QTest::newRow("born today") << QDate(2026, 1, 1) << QDate(2026, 1, 1) << 0;
    }
    void age()
    {
        QFETCH(QDate, birth);
        QFETCH(QDate, today);
        QFETCH(int, years);
        // ageOn counts whole years reached. The day before the birthday gives one year fewer than
        // the birthday itself, and a leap day birthday is reached in a common year on the first of
        // March, not on the last day of February.
        QCOMPARE(TOeuf::ageOn(birth, today), years);
    }

    void ageInTheDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("beeps");
        // Computed from the current date, so the valid row always expects 30 years.
        const QDate birth = QDate::currentDate().addYears(-30);
        QTest::newRow("valid") << birth.toString("ddMMyyyy") << "30 ans"
                               << "" << 0;
        QTest::newRow("29 Feb of a common year") << "29022001"
                                                 << ""
                                                 << "Saisie incorrecte !" << 1;
        QTest::newRow("month 13") << "01131990"
                                  << ""
                                  << "Saisie incorrecte !" << 1;
        // A date left unfinished beeps but writes no error text.
        QTest::newRow("unfinished") << "0705"
                                    << ""
                                    << "" << 1;
    }
    void ageInTheDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, age);
        QFETCH(QString, error);
        QFETCH(int, beeps);
        TOeuf dialog(m_form.get(), Qt::white);
        dialog.show();
        QVERIFY(Await::exposed(&dialog));
        QTest::keyClicks(dialog.MaskEdit, typed);
        // Typing makes the eraser appear.
        QVERIFY(dialog.btnGomme->isVisible());
        QTest::mouseClick(dialog.btnDonneAge, Qt::LeftButton);
        QCOMPARE(dialog.lblAge->text(), age);
        QCOMPARE(dialog.lblErreur->text(), error);
        QCOMPARE(TestEnv::desktop().beeps.size(), beeps);
        QTest::mouseClick(dialog.btnGomme, Qt::LeftButton);
        // Erasing leaves only the mask's separators and hides the eraser again.
        QCOMPARE(dialog.MaskEdit->text(), QStringLiteral("//"));
        QCOMPARE(dialog.lblAge->text(), QString());
        QVERIFY(!dialog.btnGomme->isVisible());
    }

    void search_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("excluded");
        QTest::addColumn<QString>("query");
        // Words are joined by %20 and UTF-8 percent encoded. An excluded word is appended after a
        // space with a leading dash, so "-x" becomes "--x". The option's own prompt text is
        // ignored.
        QTest::newRow("spaces") << "chat noir"
                                << ""
                                << "chat%20noir";
        QTest::newRow("excluded word") << "chat noir"
                                       << "chien"
                                       << "chat%20noir%20-chien";
        QTest::newRow("prompt left in the option") << "chat"
                                                   << "Mot à exclure"
                                                   << "chat";
        QTest::newRow("ampersand and hash") << "R&D #1"
                                            << ""
                                            << "R%26D%20%231";
        QTest::newRow("accents") << "crème brûlée"
                                 << ""
                                 << "cr%C3%A8me%20br%C3%BBl%C3%A9e";
        QTest::newRow("dash") << "porte-clé"
                              << "-x"
                              << "porte-cl%C3%A9%20--x";
        QTest::newRow("plus and equals") << "a+b=c"
                                         << ""
                                         << "a%2Bb%3Dc";
    }
    void search()
    {
        QFETCH(QString, words);
        QFETCH(QString, excluded);
        QFETCH(QString, query);
        TOeuf dialog(m_form.get(), Qt::white);
        dialog.show();
        dialog.EditCherche->setText(words);
        dialog.EditOption->setText(excluded);
        QTest::mouseClick(dialog.BtnLanceSearch, Qt::LeftButton);
        const auto &opened = TestEnv::desktop().openedUrls;
        QCOMPARE(opened.size(), 1);
        const QByteArray address = opened.first().toEncoded();
        // Only the https scheme and the query ending are checked; the search host is not.
        QVERIFY2(address.endsWith("/search?q=" + query.toLatin1()), address.constData());
        QVERIFY(address.startsWith("https://"));
    }

    void searchRefused_data()
    {
        QTest::addColumn<QString>("words");
        QTest::newRow("empty") << "";
        QTest::newRow("one letter") << "a";
        // Fewer than two letters, or the field's own prompt left in place, is refused.
        QTest::newRow("prompt") << "Mot(s) de recherche, avec simplement un espace, sans aucun signe";
    }
    void searchRefused()
    {
        QFETCH(QString, words);
        TOeuf dialog(m_form.get(), Qt::white);
        dialog.show();
        QVERIFY(Await::exposed(&dialog));
        dialog.EditCherche->setText(words);
        QTest::mouseClick(dialog.BtnLanceSearch, Qt::LeftButton);
        QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
        // A refusal beeps once, shows one box, empties the field and gives it the keyboard.
        QCOMPARE(TestEnv::desktop().beeps, QList<Desktop::Beep>{Desktop::Beep::Asterisk});
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QCOMPARE(TestEnv::desktop().boxes.first().text,
                 QStringLiteral("Recherche impossible sans au moins deux lettres saisies dans le premier champ"));
        QCOMPARE(dialog.EditCherche->text(), QString());
        QCOMPARE(QApplication::focusWidget(), dialog.EditCherche);
    }

    void folders_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Keywords match in any letter case. The user folder is shown with a trailing slash, the
        // program folder as Folders returns it. A trailing blank counts as partly correct, and
        // anything else, including both keywords run together, is refused.
        QTest::newRow("pathuser") << "pathuser"
                                  << "Dossier et fichiers Utilisateur Personnel..." << Folders::userDataFolder() + "/";
        QTest::newRow("PATHUSER") << "PATHUSER"
                                  << "Dossier et fichiers Utilisateur Personnel..." << Folders::userDataFolder() + "/";
        QTest::newRow("PathInstall") << "PathInstall"
                                     << "Dossier d'installation de Pastelmoirine..." << Folders::programFolder();
        QTest::newRow("trailing blank") << "PathUser "
                                        << "Pastelmoirine"
                                        << "Saisie partiellement correcte...";
        QTest::newRow("both words") << "PathUserPathInstall"
                                    << "Pastelmoirine"
                                    << "Mauvaise saisie !";
        QTest::newRow("other") << "Dossier"
                               << "Pastelmoirine"
                               << "Mauvaise saisie !";
    }
    void folders()
    {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TOeuf dialog(m_form.get(), Qt::white);
        dialog.show();
        // The run button stays disabled until something is typed.
        QVERIFY(!dialog.btnExec->isEnabled());
        QTest::keyClicks(dialog.edtExec, typed);
        QVERIFY(dialog.btnExec->isEnabled());
        QTest::mouseClick(dialog.btnExec, Qt::LeftButton);
        const auto &boxes = TestEnv::desktop().boxes;
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, title);
        QCOMPARE(boxes.first().text, text);
    }
};

PM_TEST_MAIN(TestLinkLauncher)
#include "tst_linklauncher.moc"
