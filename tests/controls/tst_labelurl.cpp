/*
 * Tests TLabelURL, a label that opens its URL on a left click. It checks the default pointing-hand
 * cursor and the swap to an active font and colour while the mouse is over the label. It also
 * checks which URLs are opened, counting the ones TestEnv's desktop records. init() clears those
 * records before every test so each test counts only its own openings.
 */
#include "pointer.h"
#include "testenv.h"

#include "controls/labelurl.h"
#include "platform/colorvalue.h"

#include <QEnterEvent>
#include <QSignalSpy>

class TestLabelURL : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function, so openedUrls starts empty every time.
    void init() { TestEnv::desktop().clear(); }

    void defaults()
    {
        TLabelURL label;
        QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(label.property("URL").toString(), QString());
        QVERIFY(label.property("ActiveFont").value<QFont>().underline());
        // The active colour default is the colour value 0xFF0000. The active font is underlined
        // while the normal font is not.
        QCOMPARE(label.property("ActiveFontColor").value<QColor>(), fromColorValue(0xFF0000));
        QVERIFY(!label.font().underline());
    }

    void activeFontUnderTheMouse()
    {
        QWidget form;
        auto *label = new TLabelURL(&form);
        label->setCaption(QStringLiteral("Site web"));
        QFont active(QStringLiteral("Arial"), 11);
        active.setBold(true);
        active.setUnderline(true);
        label->setActiveFont(active);
        label->setActiveFontColor(Qt::magenta);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::darkGreen);
        label->setPalette(p);
        const QFont normal = label->font();

        enter(label);
        // While the mouse is over the label, both the whole font and the WindowText colour are
        // replaced. Leaving brings back the font and colour held before entering.
        QCOMPARE(label->font(), active);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::magenta));
        leave(label);
        QCOMPARE(label->font(), normal);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::darkGreen));
    }

    // The form may change the font while the mouse is over the label: the
    // font saved on entering still comes back.
    void savedFontWins()
    {
        QWidget form;
        auto *label = new TLabelURL(&form);
        const QFont normal = label->font();
        enter(label);
        QFont other = label->font();
        other.setPixelSize(40);
        // This font is set while the mouse is over the label, so the leave that follows must
        // discard it in favour of the one saved on entering.
        label->setFont(other);
        leave(label);
        QCOMPARE(label->font(), normal);
        // A stray leave without an enter changes nothing.
        label->setFont(other);
        leave(label);
        QCOMPARE(label->font(), other);
    }

    void opens_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::newRow("https") << "https://pastelmoirine.example/"
                               << "https://pastelmoirine.example/";
        QTest::newRow("no scheme") << "www.pastelmoirine.example"
                                   << "http://www.pastelmoirine.example";
        QTest::newRow("mail") << "mailto:auteur@pastelmoirine.example"
                              << "mailto:auteur@pastelmoirine.example";
        QTest::newRow("blanks around") << "  https://pastelmoirine.example/  "
                                       << "https://pastelmoirine.example/";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("program") << "/usr/bin/xterm"
                                 << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
    }

    void opens()
    {
        QFETCH(QString, url);
        QFETCH(QString, opened);
        QWidget form;
        auto *label = new TLabelURL(&form);
        label->resize(100, 20);
        label->setURL(url);
        QSignalSpy clicked(label, &TLabelURL::clicked);
        // clicked is emitted even for rows whose URL is refused.
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        if (opened.isEmpty())
            QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
        else
            QCOMPARE(TestEnv::desktop().openedUrls, QList<QUrl>{QUrl(opened)});
    }

    void opensOncePerClick()
    {
        QWidget form;
        auto *label = new TLabelURL(&form);
        label->resize(100, 20);
        label->setURL(QStringLiteral("https://pastelmoirine.example/"));
        QSignalSpy clicked(label, &TLabelURL::clicked);
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 1);
        // A double click after a single click adds exactly one more opening, so each
        // click-and-release pair opens once.
        doubleClick(label, QPoint(5, 5));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 2);
        QCOMPARE(clicked.count(), 2);
        // Released outside: no click.
        QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(500, 5));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 2);
        // Another button: no click.
        QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(TestEnv::desktop().openedUrls.size(), 2);
    }

    // Without a parent widget, the label still emits clicked but opens nothing.
    void noParentNoOpening()
    {
        TLabelURL label;
        label.resize(100, 20);
        label.setURL(QStringLiteral("https://pastelmoirine.example/"));
        QSignalSpy clicked(&label, &TLabelURL::clicked);
        QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(TestEnv::desktop().openedUrls.isEmpty());
    }
};

PM_TEST_MAIN(TestLabelURL)
#include "tst_labelurl.moc"
