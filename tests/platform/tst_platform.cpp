/*
 * Tests of the platform layer: colour values in both directions, digit grouping, folder lookups
 * and the protected-path check, link scheme filtering, the desktop calls through the test
 * recorder, the real notice closing itself, an exception thrown inside an event handler, and
 * French texts for Qt's own dialogs. Each data-driven check pairs a _data slot that fills rows
 * with a slot that fetches one row, and QtTest runs the slot once for each row. Folder and desktop
 * checks compare against TestEnv's folders and recorder rather than fixed paths.
 */
#include "testenv.h"

#include "platform/colorvalue.h"
#include "platform/desktop.h"
#include "platform/folders.h"
#include "platform/numbers.h"

#include <QDir>
#include <QTimer>

// Marks reached and then throws on a QEvent::User, so that once processEvents returns the test can
// see the handler really ran.
class Thrower : public QObject
{
public:
    bool reached = false;
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User) {
            reached = true;
            throw std::runtime_error("boom");
        }
        // Every other event type goes to QObject::event, so only the posted User event throws.
        return QObject::event(e);
    }
};

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void colours_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("color");
        // The integer holds red in its low byte and blue in its high byte: 0xEAF4FF gives red FF,
        // green F4 and blue EA.
        QTest::newRow("board default") << 0xEAF4FF << QColor(255, 244, 234);
        QTest::newRow("pure red") << 0x0000FF << QColor(255, 0, 0);
        QTest::newRow("pure blue") << 0xFF0000 << QColor(0, 0, 255);
        QTest::newRow("hint colour") << 0xF5DAFC << QColor(0xFC, 0xDA, 0xF5);
        QTest::newRow("black") << 0 << QColor(0, 0, 0);
    }
    void colours()
    {
        QFETCH(int, value);
        QFETCH(QColor, color);
        QCOMPARE(fromColorValue(value), color);
        // The reverse comparison makes each row a round trip, so toColorValue(fromColorValue(v))
        // must give v back.
        QCOMPARE(toColorValue(color), value);
    }

    void grouping_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        // Digits are grouped by three with a no-break space, U+00A0: 1234567 gets two of them, and
        // a minus sign stays before the first group.
        QTest::newRow("1000") << qint64(1000) << "1\u00a0000";
        QTest::newRow("1234567") << qint64(1234567) << "1\u00a0234\u00a0567";
        QTest::newRow("negative") << qint64(-12345) << "-12\u00a0345";
    }
    void grouping()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(groupDigits(value), text);
    }

    void folders()
    {
        QCOMPARE(Folders::appDataFolder(), TestEnv::dataHome());
        QCOMPARE(Folders::userDataFolder(), TestEnv::userFolder());
        const QString common = TestEnv::commonFolder();
        QCOMPARE(Folders::commonDataFolder(), common);
        // programFolder ends with a slash, which is why the protected path below appends
        // "Files/a.txt" with no separator.
        QVERIFY(Folders::programFolder().endsWith(QLatin1Char('/')));
        // Files under the common data folder and under the program folder are both protected,
        // while a file under the test root's home is not.
        QVERIFY(Folders::isProtectedPath(common + QStringLiteral("/Ogtr.cfg")));
        QVERIFY(Folders::isProtectedPath(Folders::programFolder() + QStringLiteral("Files/a.txt")));
        QVERIFY(!Folders::isProtectedPath(TestEnv::root() + QStringLiteral("/home/a.txt")));
        // A sibling whose name only starts like the protected folder is not inside it.
        QVERIFY(!Folders::isProtectedPath(common + QStringLiteral("2/a.txt")));
        // Stored paths use backslashes, and each becomes a forward slash.
        QCOMPARE(Folders::fromStoredPath(QStringLiteral("Data\\mxskin57.skn")), QStringLiteral("Data/mxskin57.skn"));
    }

    void linkSchemes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("http") << "http://example.org" << true;
        // The scheme is matched without regard to case, as this row shows, while file, javascript
        // and a URL with no scheme are refused.
        QTest::newRow("https") << "HTTPS://example.org" << true;
        QTest::newRow("ftp") << "ftp://example.org" << true;
        QTest::newRow("mailto") << "mailto:a@b.fr" << true;
        QTest::newRow("news") << "news:fr.comp" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("no scheme") << "www.example.org" << false;
    }
    void linkSchemes()
    {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        QCOMPARE(Desktop::isSafeLinkScheme(QUrl(url)), safe);
    }

    void seamReachesTheHandler()
    {
        DesktopRecorder &d = TestEnv::desktop();
        // The recorder keeps every box, beep and opened URL, so clear empties what earlier tests
        // left, and answer sets what the next box returns.
        d.clear();
        d.answer(Desktop::IdNo);
        QCOMPARE(Desktop::messageBox(nullptr, QStringLiteral("<b>texte</b>"), QStringLiteral("Titre"),
                                     Desktop::Buttons::YesNoCancel, Desktop::Icon::Warning),
                 int(Desktop::IdNo));
        // One box was recorded, and its text arrives unchanged, markup included.
        QCOMPARE(d.boxes.size(), 1);
        QCOMPARE(d.boxes.first().text, QStringLiteral("<b>texte</b>"));
        Desktop::beep(Desktop::Beep::Exclamation);
        QCOMPARE(d.beeps, QList<Desktop::Beep>{Desktop::Beep::Exclamation});
        QVERIFY(Desktop::openFile(QStringLiteral("/tmp/x.html")));
        // openFile hands on a file: URL built from the local path, as the recorded URL shows.
        QCOMPARE(d.openedUrls.first(), QUrl::fromLocalFile(QStringLiteral("/tmp/x.html")));
    }

    // The real notice closes by itself, with no nested event loop holding the caller.
    void systemNoticeClosesItself()
    {
        // This is the real handler, not the recorder; notice returns at once, and its window is
        // then found among the visible top-level widgets by its title.
        Desktop::systemHandler().notice(nullptr, QStringLiteral("Info"), QStringLiteral("Copié"), 50, {});
        QWidget *notice = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QLatin1String("Info") && w->isVisible())
                notice = w;
        QVERIFY(notice);
        QVERIFY(notice->windowFlags() & Qt::WindowStaysOnTopHint);
        // QPointer turns null only once the widget is deleted, so the check needs the notice to
        // destroy itself, not merely to hide.
        QPointer<QWidget> guard(notice);
        PM_TRY_VERIFY(guard.isNull());
    }

    void exceptionsDoNotCrossTheEventLoop()
    {
        Thrower t;
        // postEvent only queues the event, and processEvents delivers it on this thread, so the
        // throw happens inside event dispatch rather than in the test's own call.
        QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
        // The handler ran and threw; the program goes on.
        QVERIFY(t.reached);
    }

    void qtDialogsSpeakFrench()
    {
        // Checks the application setup: its name, the French text for QPlatformTheme's Cancel, and
        // native dialogs being turned off.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Pastelmoirine"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    }
};

PM_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
