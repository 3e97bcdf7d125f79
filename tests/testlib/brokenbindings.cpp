#include "testenv.h"

#include <QTimer>

// Handlers bound to the children of a form by their names, as a form's
// set-up binds them; this one names a child no form has.
class NamedHandlers : public QObject
{
    Q_OBJECT
public slots:
    void on_btnAbsent_clicked() {}
};

// Never run as a test by itself: tests/testlib/tst_testmain.cpp runs it and
// expects the shared test main to fail it, its bindings being broken on purpose.
class BrokenBindings : public QObject
{
    Q_OBJECT
    QTimer m_timer;

public:
    BrokenBindings()
    {
        if (qEnvironmentVariableIsSet("PM_BREAK_BEFORE_TESTS"))
            QObject::connect(&m_timer, SIGNAL(timeout()), this, SLOT(absentHandler()));
    }

private slots:
    void soundBinding() { QVERIFY(QObject::connect(&m_timer, SIGNAL(timeout()), &m_timer, SLOT(stop()))); }
    void missingSlot() { QObject::connect(&m_timer, SIGNAL(timeout()), this, SLOT(absentHandler())); }
    void missingSignal() { QObject::connect(&m_timer, SIGNAL(absentSignal()), &m_timer, SLOT(stop())); }
    void handlerWithoutItsControl()
    {
        NamedHandlers handlers;
        QMetaObject::connectSlotsByName(&handlers);
    }
};

PM_TEST_MAIN(BrokenBindings)
#include "brokenbindings.moc"
