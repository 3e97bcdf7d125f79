#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// How long a test waits for what it expects: a window shown or active, a
// condition, a child process. Every wait ends as soon as its condition holds,
// so the bound costs a passing run nothing; it only decides how long a failing
// run takes to say so. It is far above what any wait needs on a quiet machine,
// so that one ten times slower, or busy with other builds, passes as well:
// Qt's own bound (5 s for QTRY_* and the window waits) is not enough there.
namespace Await {

inline constexpr int bound = 60000; // ms

[[nodiscard]] inline bool exposed(QWidget *window)
{
    return QTest::qWaitForWindowExposed(window, bound);
}
[[nodiscard]] inline bool exposed(QWindow *window)
{
    return QTest::qWaitForWindowExposed(window, bound);
}
[[nodiscard]] inline bool active(QWidget *window)
{
    return QTest::qWaitForWindowActive(window, bound);
}
[[nodiscard]] inline bool active(QWindow *window)
{
    return QTest::qWaitForWindowActive(window, bound);
}
template <typename Predicate> [[nodiscard]] bool until(Predicate predicate)
{
    return QTest::qWaitFor(predicate, bound);
}

} // namespace Await

// QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE with the bound above. They end as
// soon as the condition holds and, unlike QTRY_*, do not wait twice the bound
// again after a failure.
#define PM_TRY_VERIFY2(expr, description) QVERIFY2(Await::until([&] { return static_cast<bool>(expr); }), description)

#define PM_TRY_VERIFY(expr) PM_TRY_VERIFY2(expr, "waited in vain for: " #expr)

#define PM_TRY_COMPARE(actual, expected)                                                                               \
    do {                                                                                                               \
        if (!Await::until([&] { return (actual) == (expected); }))                                                     \
            qWarning("waited in vain for %s to be %s", #actual, #expected);                                            \
        QCOMPARE(actual, expected);                                                                                    \
    } while (false)
