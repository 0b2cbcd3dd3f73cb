#pragma once
#include <QCoreApplication>
#include <exception>

// An exception that escapes a slot of the tuning screen is logged and ends the
// program with a failure code: the screen's state can no longer be trusted.
template <typename F>
void TuningGuarded(const char *where, F &&body)
{
    try {
        body();
    } catch (const std::exception &e) {
        qCritical("Tuning screen: %s failed: %s", where, e.what());
        QCoreApplication::exit(1);
    } catch (...) {
        qCritical("Tuning screen: %s failed", where);
        QCoreApplication::exit(1);
    }
}

// The same for a body with a result: the fallback when the body failed.
template <typename R, typename F>
R TuningGuardedResult(const char *where, R fallback, F &&body)
{
    R result = fallback;
    TuningGuarded(where, [&] { result = body(); });
    return result;
}
