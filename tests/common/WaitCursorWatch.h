#pragma once
#include "WaitSign.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>

#include <atomic>
#include <chrono>
#include <thread>

// Looks, from a thread of its own, at the pointer the program shows over its
// windows (the application's override cursor, which the window system is told
// of) while the test's GUI thread is held in a blocking wait (it cannot look
// itself): from its making until stop(), or until it is destroyed. It reads the
// cursor under the lock the program changes it under, so it never reads it
// half-changed.
class WaitCursorWatch
{
public:
    WaitCursorWatch()
    {
        m_clock.start();
        m_thread = std::thread([this] {
            bool was = false;
            while (!m_stop) {
                const bool now = waitCursorShown();
                if (now && !was) {
                    ++m_times;
                    if (m_firstShownMs < 0)
                        m_firstShownMs = m_clock.elapsed();
                }
                was = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~WaitCursorWatch() { stop(); }
    WaitCursorWatch(const WaitCursorWatch &) = delete;
    WaitCursorWatch &operator=(const WaitCursorWatch &) = delete;

    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Whether it showed, how long after the watch began it first did (-1:
    // never), and how many times it came up.
    bool seen() const { return m_firstShownMs >= 0; }
    qint64 firstShownMs() const { return m_firstShownMs; }
    int times() const { return m_times; }

    // Whether the windows show the wait cursor now (any thread).
    static bool waitCursorShown()
    {
        const QMutexLocker lock(&WaitSign::CursorLock());
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor && cursor->shape() == Qt::WaitCursor;
    }

    // Waits on the calling thread (one beside the GUI thread held in the wait)
    // until the windows show the wait cursor, at most `boundMs`: whether they did.
    static bool waitUntilShown(int boundMs = StepWaitMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (!waitCursorShown() && clock.elapsed() < boundMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return waitCursorShown();
    }

private:
    QElapsedTimer m_clock;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_firstShownMs{-1};
    std::atomic<int> m_times{0};
    std::thread m_thread;
};
