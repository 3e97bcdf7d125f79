#include "testenv.h"

#include "platform/windowplace.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Two screens side by side, 800 by 600 each.
QString twoScreens()
{
    const QString config =
        QDir::temp().filePath(QStringLiteral("pm-two-screens-%1.json").arg(QCoreApplication::applicationPid()));
    QFile file(config);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(R"({"screens": [
            {"name": "gauche", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96},
            {"name": "droite", "x": 800, "y": 0, "width": 800, "height": 600, "logicalDpi": 96}]})");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    return config;
}

} // namespace

// A window kept whole on the screen, as the colour palette is, when there
// are two screens: it stays whole on the screen it is moved to.
class TestWindowPlaceScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    // Where the window is moved, by its frame's corner, and whether its foot
    // would leave the screen there.
    void movedToTheOtherScreen_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("pastTheFoot");
        QTest::newRow("whole on the other screen") << QPoint(1000, 100) << false;
        QTest::newRow("past the other screen's foot") << QPoint(1000, 500) << true;
        QTest::newRow("past the first screen's foot") << QPoint(100, 500) << true;
    }
    void movedToTheOtherScreen()
    {
        QFETCH(QPoint, to);
        QFETCH(bool, pastTheFoot);
        QWidget window;
        window.setGeometry(100, 100, 300, 200);
        window.show();
        QVERIFY(Await::exposed(&window));
        WindowPlace::keepInsideScreen(&window);
        window.move(to);
        const int height = window.frameGeometry().height();
        const QPoint kept(to.x(), pastTheFoot ? 600 - height : to.y());
        PM_TRY_COMPARE(window.frameGeometry().topLeft(), kept);
    }
};

PM_TEST_MAIN_AROUND(TestWindowPlaceScreens, const QString config = twoScreens(), QFile::remove(config))
#include "tst_windowplacescreens.moc"
