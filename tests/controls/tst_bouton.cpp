/*
 * Checks that TSpeedBouton and TBouton each emit mouseover once on an enter event and mouseOut
 * once on a leave event, and still emit clicked on a left click. One template runs the same steps
 * for both types, placing the button in a parent form and counting signals with spies.
 */
#include "testenv.h"

#include "controls/bouton.h"

#include <QEnterEvent>
#include <QSignalSpy>

class TestBouton : public QObject
{
    Q_OBJECT

    template <typename Button> static void checkHoverSignals()
    {
        QWidget form;
        auto *button = new Button(&form);
        button->setText(QStringLiteral("G"));
        button->resize(40, 20);
        QSignalSpy over(button, &Button::mouseover);
        QSignalSpy out(button, &Button::mouseOut);
        QSignalSpy clicked(button, &Button::clicked);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        // The leave event must not fire mouseover again, so over stays at 1 while out reaches 1.
        QCoreApplication::sendEvent(button, &enter);
        QCOMPARE(over.count(), 1);
        QCOMPARE(out.count(), 0);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QCOMPARE(over.count(), 1);
        QCOMPARE(out.count(), 1);
        // Still the stock button otherwise.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(clicked.count(), 1);
    }

private slots:
    void speedBouton() { checkHoverSignals<TSpeedBouton>(); }
    void bouton() { checkHoverSignals<TBouton>(); }
};

PM_TEST_MAIN(TestBouton)
#include "tst_bouton.moc"
