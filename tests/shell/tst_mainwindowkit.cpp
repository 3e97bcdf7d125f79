#include "testenv.h"

#include "controls/wkled.h"
#include "shell/tform1.h"

#include <memory>

// The widget kit's controls where the main window names them.
class TestMainWindowKit : public QObject
{
    Q_OBJECT

private slots:
    void noteStripLed()
    {
        auto form = std::make_unique<TForm1>();
        form->show();
        QVERIFY(Await::exposed(form.get()));
        auto *led = form->findChild<TWkLED *>(QStringLiteral("WkLED1"));
        QVERIFY(led);
        QVERIFY(!led->isVisible());
        QVERIFY(!led->active());
        QVERIFY(led->status());
        QCOMPARE(led->colorOn(), QColor(0xBF, 0x71, 0x60));
        QCOMPARE(led->colorOff(), QColor(Qt::yellow));
        QCOMPARE(led->toolTip(), QStringLiteral("Clignote si un texte existe dans la Ligne Jaune"));

        // Shown among the path labels, it is a lamp of its own size in its colour.
        led->show();
        PM_TRY_COMPARE(led->size(), QSize(17, 17));
        led->setStatus(false);
        const QImage shown = form->grab(QRect(led->mapTo(form.get(), QPoint(0, 0)), led->size()))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.pixel(8, 8), QColor(Qt::yellow).rgb());
    }
};

PM_TEST_MAIN(TestMainWindowKit)
#include "tst_mainwindowkit.moc"
