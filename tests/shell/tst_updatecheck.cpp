#include "localserver.h"
#include "named.h"
#include "testenv.h"

#include "controls/richedit.h"
#include "platform/profile.h"
#include "shell/tform1.h"
#include "shell/tupdateversion.h"
#include "shell/updatecheck.h"
#include "shellkit/ttipofday.h"
#include "shellkit/versionfile.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

namespace {

// The path the check asks for under the service address; request counts are taken against it too.
const QString VersionPath = QStringLiteral("/version/v_pastmo.txt");
// The one notice text expected for every answer that is not a usable version file.
const QString FailureText = QStringLiteral("Le service de mise à jour n'a pas donné de réponse valable :\r\n"
                                           "la version de Pastelmoirine n'a pas pu être vérifiée.");

QByteArray versionFile(const QByteArray &dispo)
{
    return "[version]\r\ndispo=" + dispo +
           "\r\n\r\n[info]\r\nline1=Version 5.4.1 du 3 mars\r\nline2=Des aperçus plus rapides\r\n"
           "line3=Une nouvelle astuce\r\nline8=Fin des nouveautés\r\n";
}

// Matches the exact title of a visible top-level dialog; only meaningful under NoticePassThrough,
// where notices are real windows.
QDialog *shownNotice(const QString &caption)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && d->windowTitle() == caption)
            return d;
    return nullptr;
}

} // namespace

// The update check against a real server on 127.0.0.1, its notices and
// dialog, the tip of the day, and the caption that carries the version.
class TestUpdateCheck : public QObject
{
    Q_OBJECT

    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<LocalServer> m_server;

    // The settings of the next start: the service's address and whether the tip shows.
    [[nodiscard]] static bool settings(const QString &updateUrl, bool tip, bool seekUpdate = true)
    {
        // The folder is made first, since the settings file lives inside it.
        PM_VERIFY(QDir().mkpath(TestEnv::userFolder()));
        IniFile ini(TestEnv::settingsFile());
        PM_VERIFY(ini.writeString(QStringLiteral("CONFIG"), QStringLiteral("UpdateURL"), updateUrl));
        PM_VERIFY(ini.writeBool(QStringLiteral("CONFIG"), QStringLiteral("SeekUpdate"), seekUpdate));
        PM_VERIFY(ini.writeBool(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show"), tip));
        return true;
    }

    [[nodiscard]] bool start()
    {
        // The start-up check begins with the form, so settings and server answers must be in place
        // before this call.
        m_form = std::make_unique<TForm1>();
        m_form->show();
        PM_VERIFY(Await::exposed(m_form.get()));
        return true;
    }

    // The server knows the connection test's page.
    void serveIndex() { m_server->answer(QStringLiteral("/"), 200, "<html>Pastelmoirine</html>"); }

    TUpdateVersion *updateDialog() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TUpdateVersion *>(w); d && d->isVisible())
                return d;
        return nullptr;
    }

    // Requires exactly one recorded notice and compares its caption, text and duration in
    // milliseconds.
    [[nodiscard]] bool oneNotice(const QString &caption, const QString &text, int ms)
    {
        PM_COMPARE(TestEnv::desktop().notices.size(), 1);
        const auto &n = TestEnv::desktop().notices.first();
        PM_COMPARE(n.caption, caption);
        PM_COMPARE(n.text, text);
        PM_COMPARE(n.milliseconds, ms);
        return true;
    }

private slots:
    void initTestCase() { QTest::failOnWarning(QRegularExpression(QStringLiteral("No such (slot|signal)"))); }

    void init()
    {
        // Removes settings written by the previous test, so each test starts from only what it
        // writes itself.
        QDir(TestEnv::userFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(TestEnv::userFolder()));
        QVERIFY(TestEnv::provideDataFiles());
        TestEnv::desktop().clear();
        // A new server per test, so request counts start at zero.
        m_server = std::make_unique<LocalServer>();
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        // The form goes before the server it may still be talking to.
        m_form.reset();
        m_server.reset();
        // The busy cursor shown during a check must be gone once the form is destroyed; polled,
        // since it may be restored from the event loop.
        PM_TRY_VERIFY(!QApplication::overrideCursor());
    }

    void captionCarriesTheVersion()
    {
        QVERIFY(start());
        // The caption keeps its leading space.
        QCOMPARE(m_form->windowTitle(), QStringLiteral(" Pastelmoirine v 5.4.0"));
        // 5.4.0 gives 5 × 1,000,000 + 4 × 1,000 + 0 = 5004000.
        QCOMPARE(VersionFile::runningNumber(), 5004000);
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("number");
        QTest::newRow("5.4.0") << "5.4.0" << 5004000;
        // 12 × 1,000,000 + 0 × 1,000 + 7 = 12000007; fewer than three parts, letters or an empty
        // string give -1.
        QTest::newRow("12.0.7") << "12.0.7" << 12000007;
        QTest::newRow("two parts") << "5.4" << -1;
        QTest::newRow("letters") << "5.4.0b" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void versionNumbers()
    {
        QFETCH(QString, version);
        QFETCH(int, number);
        QCOMPARE(VersionFile::number(version), number);
    }

    // Without a service address nothing is asked of the network; the menu's
    // check says there is no service.
    void noServiceNoCheck_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        // Neither a file URL nor an http address without a host counts as a service.
        QTest::newRow("not a web address") << "file:///etc/passwd";
        QTest::newRow("no host") << "http://";
    }
    void noServiceNoCheck()
    {
        QFETCH(QString, address);
        QVERIFY(settings(address, false));
        serveIndex();
        QVERIFY(start());
        // Gives a check time to start, if one wrongly did.
        QTest::qWait(300);
        QVERIFY(!m_form->updateCheck().running());
        QVERIFY(TestEnv::desktop().notices.isEmpty());
        m_form->findChild<QAction *>(QStringLiteral("btnVerifMiseAJour"))->trigger();
        QCOMPARE(TestEnv::desktop().boxes.size(), 1);
        QVERIFY(TestEnv::desktop().boxes.first().text.startsWith(
            QStringLiteral("Aucun service de mise à jour n'est configuré.")));
        // Two paragraphs, each one sentence that the box lays out itself.
        QCOMPARE(TestEnv::desktop().boxes.first().text.count(QStringLiteral("\r\n")), 2);
        QTest::qWait(300);
        // Not even the connection test may reach the server.
        QCOMPARE(m_server->requests(), 0);
        QVERIFY(TestEnv::desktop().notices.isEmpty());
    }

    // The check at start-up: up to date, or a failure notice for any answer
    // that is no version file; never "à jour" for those.
    void startUpCheck_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("upToDate");
        // Wraps a body in a 200 answer with its exact Content-Length and Connection: close.
        auto ok = [](const QByteArray &body) {
            return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: ") + QByteArray::number(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body;
        };
        // A dispo equal to or below the running 5004000 counts as up to date; 4009009 is 4.9.9.
        QTest::newRow("same version") << ok(versionFile("5004000")) << true;
        QTest::newRow("older version") << ok(versionFile("4009009")) << true;
        // The body looks like a version file and its length of 22 matches it exactly, yet the 404
        // status alone must make the check fail.
        QTest::newRow("not found") << QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 22\r\n\r\n"
                                                 "[version]\ndispo=999999")
                                   << false;
        QTest::newRow("server error") << QByteArray("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n") << false;
        QTest::newRow("no dispo") << ok("[version]\r\nautre=5004001\r\n") << false;
        QTest::newRow("dispo with letters") << ok(versionFile("5004a01")) << false;
        QTest::newRow("dispo empty") << ok(versionFile("")) << false;
        // Eleven digits, beyond the range of a 32-bit int.
        QTest::newRow("dispo too big") << ok(versionFile("99999999999")) << false;
        QTest::newRow("an HTML page") << ok("<html><body>Bienvenue</body></html>") << false;
        QByteArray binary = versionFile("5004000");
        // Puts a NUL and other bytes that are not valid text at offset 3, inside the section
        // header.
        binary.insert(3, QByteArray("\0\x01\xff\xfe", 4));
        QTest::newRow("binary") << ok(binary) << false;
        // Bytes that do not start an HTTP status line.
        QTest::newRow("garbled") << QByteArray("\x16\x03\x01 not an HTTP answer at all\r\n\r\n") << false;
        // A correct length and a body that begins with a valid version file, followed by 10 MB of
        // filler: the answer must still fail.
        QTest::newRow("10 MB") << ok(versionFile("5004000") + QByteArray(10 * 1024 * 1024, 'x')) << false;
        // No Content-Length, so the body runs until the server closes the connection.
        QTest::newRow("10 MB, no length")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") + QByteArray(10 * 1024 * 1024, 'y') << false;
        // A redirect back to the same path, so following it never reaches a file.
        QTest::newRow("redirect loop") << QByteArray("HTTP/1.1 302 Found\r\nLocation: /version/v_pastmo.txt\r\n"
                                                     "Content-Length: 0\r\n\r\n")
                                       << false;
    }
    void startUpCheck()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, upToDate);
        QVERIFY(settings(m_server->base(), false));
        serveIndex();
        // raw sends the reply bytes exactly as given, status line included.
        m_server->raw(VersionPath, reply);
        QVERIFY(start());
        PM_TRY_COMPARE(TestEnv::desktop().notices.size(), 1);
        // At least once: the test does not fix how often the file is asked for.
        QVERIFY(m_server->requests(VersionPath) >= 1);
        // The up-to-date notice lasts 2020 ms; the failure notice 10020 ms.
        if (upToDate)
            QVERIFY(oneNotice(QStringLiteral("Service de mise à jour de Pastelmoirine"),
                              QStringLiteral("Cette version  5.4.0 de Pastelmoirine est à jour"), 2020));
        else
            QVERIFY(oneNotice(QStringLiteral("Service de mise à jour de Pastelmoirine"), FailureText, 10020));
        // After any outcome, no dialog, no running check and no busy cursor may remain.
        QVERIFY(!updateDialog());
        QVERIFY(!m_form->updateCheck().running());
        QVERIFY(!QApplication::overrideCursor());
    }

    void serverDown()
    {
        // The address is taken before closing, so the settings point at a port where nothing
        // listens.
        const QString address = m_server->base();
        m_server->close();
        QVERIFY(settings(address, false));
        QVERIFY(start());
        PM_TRY_COMPARE(TestEnv::desktop().notices.size(), 1);
        QVERIFY(oneNotice(QStringLiteral("Service de mise à jour de pastelmoirine"),
                          QStringLiteral("Cette machine n'est pas connectée à Internet"), 10020));
    }

    // A server that accepts and never answers ends the check after ten
    // seconds; the window works all along.
    void serverNeverAnswers_data()
    {
        QTest::addColumn<bool>("atConnectionTest");
        QTest::newRow("connection test") << true;
        QTest::newRow("version file") << false;
    }
    void serverNeverAnswers()
    {
        QFETCH(bool, atConnectionTest);
        QVERIFY(settings(m_server->base(), false));
        if (!atConnectionTest)
            serveIndex();
        QVERIFY(start());
        // Without serveIndex the unanswered request is the connection test on "/"; with it, the
        // version file.
        PM_TRY_VERIFY(m_server->requests(atConnectionTest ? QStringLiteral("/") : VersionPath) == 1);
        QVERIFY(m_form->updateCheck().running());
        QVERIFY(QApplication::overrideCursor());
        // While the check waits, keys still reach the board, so the wait does not block the
        // window.
        QTest::keyClicks(m_form->board(), QStringLiteral("abc"));
        QCOMPARE(m_form->board()->toPlainText(), QStringLiteral("abc"));
        QVERIFY(TestEnv::desktop().notices.isEmpty());
        // Polled until the check gives up, after about ten seconds.
        PM_TRY_VERIFY(!m_form->updateCheck().running());
        if (atConnectionTest)
            QVERIFY(oneNotice(QStringLiteral("Service de mise à jour de pastelmoirine"),
                              QStringLiteral("Cette machine n'est pas connectée à Internet"), 10020));
        else
            QVERIFY(oneNotice(QStringLiteral("Service de mise à jour de Pastelmoirine"), FailureText, 10020));
    }

    // The notices look as they always did: the information icon, the text
    // in navy where it says the version is up to date, the window at least
    // the size it always had and wide enough for its whole caption, OK at
    // its place.
    void noticesLook_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QSize>("size");
        QTest::newRow("up to date") << true << QStringLiteral("Service de mise à jour de Pastelmoirine")
                                    << QStringLiteral("Cette version  5.4.0 de Pastelmoirine est à jour")
                                    << QColor(0, 0, 128) << QSize(370, 127);
        QTest::newRow("no connection") << false << QStringLiteral("Service de mise à jour de pastelmoirine")
                                       << QStringLiteral("Cette machine n'est pas connectée à Internet") << QColor()
                                       << QSize(350, 127);
    }
    void noticesLook()
    {
        QFETCH(bool, connected);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(QSize, size);
        // NoticePassThrough lets notices open as real windows, which the scope guard hands back to
        // the recording desktop even if a check fails.
        NoticePassThrough desktop;
        Desktop::setHandler(&desktop);
        const auto restore = qScopeGuard([] { Desktop::setHandler(&TestEnv::desktop()); });
        const QString address = m_server->base();
        if (connected) {
            serveIndex();
            m_server->answer(VersionPath, 200, versionFile("5004000"));
        } else {
            m_server->close();
        }
        QVERIFY(settings(address, false));
        QVERIFY(start());
        PM_TRY_VERIFY(shownNotice(caption));
        QDialog *notice = shownNotice(caption);
        // Closes the notice at exit, so it does not outlive the test.
        const auto done = qScopeGuard([notice] { notice->close(); });
        QVERIFY(Await::exposed(notice));
        QLabel *words = nullptr;
        bool icon = false;
        for (QLabel *label : notice->findChildren<QLabel *>()) {
            if (label->text() == text)
                words = label;
            // Any label with a pixmap counts as the icon.
            icon = icon || !label->pixmap().isNull();
        }
        QVERIFY(words);
        // An invalid colour in the row means the label keeps the application's default text
        // colour.
        QCOMPARE(words->palette().color(QPalette::WindowText),
                 colour.isValid() ? colour : QApplication::palette(words).color(QPalette::WindowText));
        QVERIFY(icon);
        QVERIFY2(notice->width() >= size.width() && notice->height() >= size.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(notice->width()).arg(notice->height())));
        // The window must be at least as wide as the caption measured in its own font.
        QVERIFY2(notice->width() >= Desktop::captionWidth(notice->font(), caption), qPrintable(caption));
        auto *ok = notice->findChild<QPushButton *>();
        QVERIFY(ok);
        // The OK button's top edge sits at y = 60 in the notice, and its centre lies within 2
        // pixels of the window's centre.
        QCOMPARE(ok->mapTo(notice, QPoint(0, 0)).y(), 60);
        QVERIFY(qAbs(ok->mapTo(notice, ok->rect().center()).x() - notice->width() / 2) <= 2);
    }

    // The menu's check, with the start-up check switched off.
    void manualCheck()
    {
        // SeekUpdate is false, so no request may arrive until the menu item is triggered.
        QVERIFY(settings(m_server->base(), false, false));
        serveIndex();
        m_server->answer(VersionPath, 200, versionFile("5004000"));
        QVERIFY(start());
        QTest::qWait(200);
        QCOMPARE(m_server->requests(), 0);
        m_form->findChild<QAction *>(QStringLiteral("btnVerifMiseAJour"))->trigger();
        PM_TRY_COMPARE(TestEnv::desktop().notices.size(), 1);
        QCOMPARE(TestEnv::desktop().notices.first().text,
                 QStringLiteral("Cette version  5.4.0 de Pastelmoirine est à jour"));
    }

    // A newer version: the dialog and its texts; the browser gets the
    // download page only when the board holds nothing unsaved.
    void newerVersion_data()
    {
        QTest::addColumn<bool>("modified");
        QTest::newRow("saved board") << false;
        QTest::newRow("unsaved text") << true;
    }
    void newerVersion()
    {
        QFETCH(bool, modified);
        // The address ends in a slash; the memo repeats it as given, while the download URL below
        // has no doubled slash.
        QVERIFY(settings(m_server->base() + QStringLiteral("/"), false));
        serveIndex();
        m_server->answer(VersionPath, 200, versionFile("5004001"));
        QVERIFY(start());
        PM_TRY_VERIFY(updateDialog());
        TUpdateVersion *dialog = updateDialog();
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        QVERIFY(TestEnv::desktop().notices.isEmpty());
        // The caption carries only the host of the service address.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Service de mises à jour de 127.0.0.1"));
        QCOMPARE(dialog->size(), QSize(571, 317));
        QCOMPARE(dialog->Label1->text(), QStringLiteral("Une nouvelle version de Pastelmoirine est disponible"));
        QCOMPARE(dialog->lblVersion->text(), QStringLiteral("Version 5.4.1 du 3 mars"));
        // After line3 come four empty lines for the absent line4 to line7, then line8, a fixed
        // closing text and the service address.
        QCOMPARE(dialog->memoUpdate->toPlainText(),
                 QStringLiteral("Des aperçus plus rapides\nUne nouvelle astuce\n\n\n\n\nFin des nouveautés\n\n"
                                "La procédure d'installation est automatisée.\n\n"
                                "L'auteur vous souhaite un agréable usage de Pastelmoirine,\n"
                                "L'équipe de Pastelmoirine\n") +
                     m_server->base() + QStringLiteral("/"));
        QCOMPARE(dialog->memoUpdate->palette().color(QPalette::Base), QColor(225, 234, 205));
        QVERIFY(dialog->memoUpdate->isReadOnly());
        PM_TRY_COMPARE(QApplication::focusWidget(), dialog->pnlFocus);

        // With unsaved text, Update shows a warning box, opens nothing and leaves the dialog up
        // until Cancel.
        if (modified) {
            m_form->board()->setModified(true);
            QTest::mouseClick(dialog->btnUpdate, Qt::LeftButton);
            QCOMPARE(TestEnv::desktop().boxes.size(), 1);
            QCOMPARE(TestEnv::desktop().boxes.first().title, QStringLiteral("Texte non enregistré..."));
            QVERIFY(TestEnv::desktop().boxes.first().text.contains(
                QStringLiteral("Un texte non enregistré empêche toute mise à jour.")));
            QCOMPARE(TestEnv::desktop().boxes.first().icon, Desktop::Icon::Warning);
            QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->btnCancelDownload, Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->btnUpdate, Qt::LeftButton);
            QVERIFY(TestEnv::desktop().boxes.isEmpty());
            QCOMPARE(TestEnv::desktop().openedUrls,
                     QList<QUrl>{QUrl(m_server->base() + QStringLiteral("/download.php?fichier=pastelmoirine.exe"))});
        }
        PM_TRY_VERIFY(!updateDialog());
        QVERIFY(!QApplication::overrideCursor());
        // Nothing was fetched beyond the version file.
        QCOMPARE(m_server->requests(QStringLiteral("/download.php?fichier=pastelmoirine.exe")), 0);
    }

    // The start-up tip waits for the check and its dialog: Escape closes the
    // dialog, and the tip shows then.
    void tipAfterTheUpdateDialog()
    {
        QVERIFY(settings(m_server->base(), true));
        serveIndex();
        // 6000000 is newer than the running version, so the update dialog opens instead of a
        // notice.
        m_server->answer(VersionPath, 200, versionFile("6000000"));
        QVERIFY(start());
        PM_TRY_VERIFY(updateDialog());
        QTest::qWait(100);
        // While the dialog is open the tip has not been created yet.
        QVERIFY(!m_form->updateCheck().tipOfDay());
        QTest::keyClick(updateDialog(), Qt::Key_Escape);
        PM_TRY_VERIFY(!updateDialog());
        PM_TRY_VERIFY(m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible());
        // Once the tip shows, nothing is left pending.
        QVERIFY(!m_form->updateCheck().tipPending());
    }

    // "Je mets à jour" cancels the pending tip.
    void updateCancelsTheTip()
    {
        QVERIFY(settings(m_server->base(), true));
        serveIndex();
        m_server->answer(VersionPath, 200, versionFile("6000000"));
        QVERIFY(start());
        PM_TRY_VERIFY(updateDialog());
        // Choosing to update closes the dialog, and the tip never appears afterwards.
        QTest::mouseClick(updateDialog()->btnUpdate, Qt::LeftButton);
        PM_TRY_VERIFY(!updateDialog());
        QTest::qWait(100);
        QVERIFY(!m_form->updateCheck().tipOfDay());
    }

    // Without a check, the tip shows at the first paint; with a failed check,
    // once it ended.
    void tipAtFirstPaint_data()
    {
        QTest::addColumn<bool>("service");
        QTest::newRow("no service") << false;
        QTest::newRow("service down") << true;
    }
    void tipAtFirstPaint()
    {
        QFETCH(bool, service);
        const QString address = m_server->base();
        // The server is closed in both rows: with no address the tip shows at the first paint;
        // with an unreachable one it shows after the failure notice.
        m_server->close();
        QVERIFY(settings(service ? address : QString(), true));
        QVERIFY(start());
        PM_TRY_VERIFY(m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible());
        QCOMPARE(TestEnv::desktop().notices.size(), service ? 1 : 0);
    }

    void noTipWhenSwitchedOff()
    {
        QVERIFY(settings(QString(), false));
        QVERIFY(start());
        QTest::qWait(200);
        QVERIFY(!m_form->updateCheck().tipOfDay());
        // The popup menu's item shows it all the same.
        QAction *item = m_form->findChild<QAction *>(QStringLiteral("ppmAstuceDuJour"));
        QCOMPARE(item->text(), QStringLiteral("Astuce du Jour"));
        // Opened from the menu, the tip's box reflects the setting, here off.
        item->trigger();
        QVERIFY(m_form->updateCheck().tipOfDay() && m_form->updateCheck().tipOfDay()->isVisible());
        QVERIFY(!m_form->updateCheck().tipOfDay()->cbRevoirLancement->isChecked());
    }

    // 55 tips, a number in range that matches the text shown, justified.
    void tipWindow()
    {
        TTipOfDay tip;
        QCOMPARE(tip.windowTitle(), QStringLiteral("Astuce du jour"));
        QCOMPARE(tip.width(), 422);
        const QStringList tips = tip.tips();
        // The 55 tips are all distinct.
        QCOMPARE(tips.size(), 55);
        QCOMPARE(QSet<QString>(tips.begin(), tips.end()).size(), 55);
        QVERIFY(!tip.mmTipStrings->isVisible());
        QCOMPARE(tip.lblSavezVous->text(), QStringLiteral("Savez-vous que..."));
        QVERIFY(tip.cbRevoirLancement->isChecked());
        tip.show();
        QVERIFY(Await::exposed(&tip));
        QSet<int> seen;
        // Each of 200 draws must give an index in range whose label counts from 1 and whose text
        // matches the list.
        for (int i = 0; i < 200; ++i) {
            const int n = tip.currentTip();
            QVERIFY(n >= 0 && n < 55);
            seen << n;
            QCOMPARE(tip.lblNumberAstuce->text(), QStringLiteral("Astuce numéro %1 sur 55 :").arg(n + 1));
            QCOMPARE(tip.reTips->toPlainText(), tips.at(n));
            QCOMPARE(tip.reTips->document()->firstBlock().blockFormat().alignment(), Qt::AlignJustify);
            QTest::mouseClick(tip.bntNext, Qt::LeftButton);
        }
        // The draw reaches well beyond a few tips.
        QVERIFY(seen.size() > 30);
        QTest::mouseClick(tip.btnClose, Qt::LeftButton);
        QVERIFY(!tip.isVisible());
    }

    // Whether it shows at the next start is written when it goes.
    void tipSettingWritten_data()
    {
        QTest::addColumn<bool>("again");
        QTest::newRow("again") << true;
        QTest::newRow("not again") << false;
    }
    void tipSettingWritten()
    {
        QFETCH(bool, again);
        {
            TTipOfDay tip;
            tip.show();
            if (tip.cbRevoirLancement->isChecked() != again)
                QTest::mouseClick(tip.cbRevoirLancement, Qt::LeftButton, {},
                                  QPoint(5, tip.cbRevoirLancement->height() / 2));
            QCOMPARE(tip.cbRevoirLancement->isChecked(), again);
        }
        const IniFile ini(TestEnv::settingsFile());
        QVERIFY(ini.valueExists(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show")));
        // The default is the opposite of the expected value, so only a value actually written can
        // pass.
        QCOMPARE(ini.readBool(QStringLiteral("SHOW"), QStringLiteral("TipOfDay_Show"), !again), again);
        // And the next start follows it.
        QVERIFY(start());
        // At the next start the tip is either waiting or already shown exactly when the box was
        // left checked.
        QCOMPARE(m_form->updateCheck().tipPending() || m_form->updateCheck().tipOfDay() != nullptr, again);
    }
};

PM_TEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
