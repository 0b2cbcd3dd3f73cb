#pragma once
#include "QuitSignals.h"
#include "WaitCursorWatch.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

// The immediate end of QuitSignals recorded instead of carried out while one
// lives: the code it was asked for with, -1 for none.
class RecordedImmediateEnd
{
public:
    RecordedImmediateEnd()
    {
        code() = -1;
        QuitSignals::SetImmediateEnd([](int c) { code() = c; });
    }
    ~RecordedImmediateEnd() { QuitSignals::SetImmediateEnd(nullptr); }
    RecordedImmediateEnd(const RecordedImmediateEnd &) = delete;
    RecordedImmediateEnd &operator=(const RecordedImmediateEnd &) = delete;

    static std::atomic<int> &code()
    {
        static std::atomic<int> c{-1};
        return c;
    }
};

// Two requests of the system to end the program, raised from beside the GUI
// thread once that thread shows it is held in a blocking wait (the wait cursor):
// the second `gap` milliseconds after the first, as from a terminal while the
// window hangs (a gap longer than QuitSignals::SameRequestMs), or with none, as
// the end of a session sends them. A second signal 0 raises the first alone.
// Once both have gone, `then` runs there (it lets the wait return: an immediate
// end was recorded, and the program goes on).
// Joined with the object.
class TwoEndRequests
{
public:
    // A gap that makes the second request one of its own.
    static constexpr int Apart = QuitSignals::SameRequestMs + 100;

    TwoEndRequests(int first, int second, int gap, int bound, std::function<void()> then)
    {
        m_clock.start();
        m_thread = std::thread([=] {
            while (!WaitCursorWatch::waitCursorShown() && m_clock.elapsed() < bound)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (WaitCursorWatch::waitCursorShown()) {
                ::raise(first);
                const qint64 firstAt = m_clock.elapsed();
                while (second != 0 && m_clock.elapsed() - firstAt < gap)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (second != 0)
                    ::raise(second);
                m_secondAt = m_clock.elapsed();
                // Inside the signal itself: read before anything else can run.
                m_codeAfterSecond = RecordedImmediateEnd::code().load();
            }
            if (then)
                then();
        });
    }
    ~TwoEndRequests() { join(); }
    TwoEndRequests(const TwoEndRequests &) = delete;
    TwoEndRequests &operator=(const TwoEndRequests &) = delete;

    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    // When the second request (or the first alone) had gone, from the making
    // (-1: the wait never showed), and the immediate end's code as it stood then
    // (-1: none).
    qint64 secondAt() const { return m_secondAt; }
    int codeAfterSecond() const { return m_codeAfterSecond; }

private:
    QElapsedTimer m_clock;
    std::atomic<qint64> m_secondAt{-1};
    std::atomic<int> m_codeAfterSecond{-1};
    std::thread m_thread;
};
