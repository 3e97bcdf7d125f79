/*
 * Runs the separate test program named by PM_BROKEN_BINDINGS as a child process and judges it by
 * its exit code and output. runBroken starts the child, waits for it and packs the exit code and
 * both output streams into a Run; each test slot only reads that Run. With PM_BREAK_BEFORE_TESTS
 * set in its environment, the child is asked to make a broken binding before its first test
 * function runs.
 */
#include "testenv.h"

#include <QProcess>

// What every test program gets from the shared test main: a binding that
// names a missing slot or signal fails the function that makes it, and the
// program, though the connection only warns.
class TestTestMain : public QObject
{
    Q_OBJECT

    struct Run
    {
        // Stays -1 when the child times out or crashes, which the tests tell apart with the check
        // exitCode >= 0.
        int exitCode = -1;
        QString output;
        QString errors;
    };
    static Run runBroken(const QStringList &arguments, bool breakBeforeTests)
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (breakBeforeTests)
            env.insert(QStringLiteral("PM_BREAK_BEFORE_TESTS"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(PM_BROKEN_BINDINGS), arguments);
        // A crash is treated like a timeout: the default Run comes back with its exit code of -1.
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
            return {};
        return {child.exitCode(), QString::fromUtf8(child.readAllStandardOutput()),
                QString::fromUtf8(child.readAllStandardError())};
    }

private slots:
    void brokenBindingsFailTheirFunctions_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("fails");
        QTest::newRow("sound") << "soundBinding" << false;
        QTest::newRow("missing slot") << "missingSlot" << true;
        QTest::newRow("missing signal") << "missingSignal" << true;
        QTest::newRow("handler without its control") << "handlerWithoutItsControl" << true;
    }
    void brokenBindingsFailTheirFunctions()
    {
        QFETCH(QString, function);
        QFETCH(bool, fails);
        const Run run = runBroken({function}, false);
        QVERIFY2(run.exitCode >= 0, "the program did not finish");
        // A failing function must make the whole program exit nonzero, and a sound one must leave
        // it at zero.
        QCOMPARE(run.exitCode != 0, fails);
        // The padding matches the test log's columns, for example "FAIL!  :
        // BrokenBindings::missingSlot()".
        const QString verdict = fails ? QStringLiteral("FAIL!  : ") : QStringLiteral("PASS   : ");
        QVERIFY2(run.output.contains(verdict + QStringLiteral("BrokenBindings::") + function + QStringLiteral("()")),
                 qPrintable(run.output));
    }

    // Made before the first test function: every function passes, the program fails.
    void brokenBindingOutsideTheFunctions()
    {
        const Run run = runBroken({QStringLiteral("soundBinding")}, true);
        QVERIFY2(run.exitCode >= 0, "the program did not finish");
        QVERIFY(run.exitCode != 0);
        QVERIFY2(run.output.contains(QStringLiteral("PASS   : BrokenBindings::soundBinding()")),
                 qPrintable(run.output));
        // With no function failing, the nonzero exit can only come from the binding made outside
        // the functions, which stderr must name.
        QVERIFY(!run.output.contains(QStringLiteral("FAIL!")));
        QVERIFY2(run.errors.contains(QStringLiteral("broken binding")), qPrintable(run.errors));
    }
};

PM_TEST_MAIN(TestTestMain)
#include "tst_testmain.moc"
