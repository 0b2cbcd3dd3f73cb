#pragma once
#include "WaitSign.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>

// Looks, from a thread of its own, at whether the wait cursor shows while the
// test's GUI thread is held in a blocking wait (it cannot look itself): from its
// making until stop(), or until it is destroyed.
class WaitCursorWatch
{
public:
    WaitCursorWatch()
    {
        m_clock.start();
        m_thread = std::thread([this] {
            while (!m_stop) {
                if (WaitSign::BlockingShown() && m_firstShownMs < 0)
                    m_firstShownMs = m_clock.elapsed();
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
    // Whether it showed, and how long after the watch began it first did (-1: never).
    bool seen() const { return m_firstShownMs >= 0; }
    qint64 firstShownMs() const { return m_firstShownMs; }

private:
    QElapsedTimer m_clock;
    std::atomic<bool> m_stop{false};
    std::atomic<qint64> m_firstShownMs{-1};
    std::thread m_thread;
};
