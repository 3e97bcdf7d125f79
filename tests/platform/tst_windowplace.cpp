#include "testenv.h"

#include "platform/windowplace.h"

#include <QWidget>
#include <QWindow>

// A window just shown keeps the place its geometry held, even when the
// window system reports another one while framing it.
class TestWindowPlace : public QObject
{
    Q_OBJECT

private slots:
    void placeAskedAgainOnFirstExposure()
    {
        QWidget window;
        window.setGeometry(130, 144, 300, 200);
        window.show();
        WindowPlace::keepAfterShowing(&window);
        // What a window manager framing the window makes Qt believe.
        window.windowHandle()->setPosition(0, 0);
        QVERIFY(Await::exposed(&window));
        PM_TRY_COMPARE(window.windowHandle()->position(), QPoint(130, 144));
        QCOMPARE(window.geometry().topLeft(), QPoint(130, 144));
        QCOMPARE(window.mapToGlobal(QPoint(5, 5)), QPoint(135, 149));
    }

    // Only the first exposure: later moves are the user's.
    void laterMovesKept()
    {
        QWidget window;
        window.setGeometry(130, 144, 300, 200);
        window.show();
        WindowPlace::keepAfterShowing(&window);
        QVERIFY(Await::exposed(&window));
        window.move(60, 70);
        window.hide();
        window.show();
        QVERIFY(Await::exposed(&window));
        QCoreApplication::processEvents();
        QCOMPARE(window.pos(), QPoint(60, 70));
    }
};

PM_TEST_MAIN(TestWindowPlace)
#include "tst_windowplace.moc"
