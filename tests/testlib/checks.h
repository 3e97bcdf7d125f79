#pragma once

#include <QTest>

// QVERIFY, QVERIFY2, QCOMPARE and QFAIL for helper functions. The QtTest
// macros end only the function they are in, so in a helper returning void a
// failed check lets the test run on. A helper checks with these instead,
// returns true at its end, and its caller checks the result:
//     [[nodiscard]] bool start() { ...; PM_VERIFY(window); return true; }
//     QVERIFY(start());
#define PM_VERIFY(statement)                                                                                           \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))                         \
            return false;                                                                                              \
    } while (false)

#define PM_VERIFY2(statement, description)                                                                             \
    do {                                                                                                               \
        const bool pm_ok = static_cast<bool>(statement);                                                               \
        if (!QTest::qVerify(pm_ok, #statement, static_cast<const char *>(description), __FILE__, __LINE__))            \
            return false;                                                                                              \
    } while (false)

#define PM_COMPARE(actual, expected)                                                                                   \
    do {                                                                                                               \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))                                \
            return false;                                                                                              \
    } while (false)

#define PM_FAIL(message)                                                                                               \
    do {                                                                                                               \
        QTest::qFail(static_cast<const char *>(message), __FILE__, __LINE__);                                          \
        return false;                                                                                                  \
    } while (false)
