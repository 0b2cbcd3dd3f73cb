#pragma once
// The build puts this header in front of every test source (tests/CMakeLists.txt).
#include <QtTest>

// The bound of a test's wait for a step whose time depends on how busy the
// machine is: a sign-in, a stand-in's reply, a thread's or a program's start, the
// window a click opens. A wait for a condition ends as soon as the condition
// holds, so the bound costs a quiet machine nothing, while a machine with every
// core busy, or a sanitizer build, still takes the step within it. A wait whose
// shortness is what a test checks (a time limit of the program under test, a
// silence) names its own bound.
constexpr int StepWaitMs = 60000;

// QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE wait StepWaitMs rather than Qt's
// 5 s, and a failed one fails at that bound, without Qt's second round (which
// only measures how much a short bound fell short). The _WITH_TIMEOUT forms keep
// the bound a test names.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr)                                                                                              \
    do {                                                                                                               \
        QTRY_LOOP_IMPL((expr), StepWaitMs, 50);                                                                        \
        QVERIFY(expr);                                                                                                 \
    } while (false)
#define QTRY_VERIFY2(expr, messageExpression)                                                                          \
    do {                                                                                                               \
        QTRY_LOOP_IMPL((expr), StepWaitMs, 50);                                                                        \
        QVERIFY2(expr, messageExpression);                                                                             \
    } while (false)
#define QTRY_COMPARE(expr, expected)                                                                                   \
    do {                                                                                                               \
        QTRY_LOOP_IMPL(((expr) == (expected)), StepWaitMs, 50);                                                        \
        QCOMPARE((expr), expected);                                                                                    \
    } while (false)

// QTest::qWaitFor with the bound of a step whose time depends on the machine's load.
template <typename Condition>
bool WaitForStep(Condition condition)
{
    return QTest::qWaitFor(condition, StepWaitMs);
}
