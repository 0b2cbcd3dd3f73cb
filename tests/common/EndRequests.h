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
// window hangs, or with none, as the end of a session sends them. A second
// signal 0 raises the first alone. Once both have gone and an immediate end has
// been recorded (or its bound has passed), `atEnd` runs there, then `then` (it
// lets the wait return: the immediate end was recorded, and the program goes
// on). A wait that has not shown itself by `bound` gets no requests, unless
// `unseenToo`: then they come at the bound all the same (for a test of what they
// bring from inside a wait whose sign may be what is missing). Joined with the
// object.
class TwoEndRequests
{
public:
    // A gap that makes the second request one of its own: half a second, as a
    // second kill typed after the first.
    static constexpr int Apart = 500;
    // How long an immediate end may take after the second request: about a
    // second, as the README promises.
    static constexpr int EndBound = 1500;

    TwoEndRequests(int first, int second, int gap, int bound, std::function<void()> then,
                   std::function<void()> atEnd = std::function<void()>(), bool unseenToo = false)
    {
        m_clock.start();
        m_thread = std::thread([=] {
            m_waitShown = WaitCursorWatch::waitUntilShown(bound);
            if (m_waitShown || unseenToo) {
                ::raise(first);
                const qint64 firstAt = m_clock.elapsed();
                while (second != 0 && m_clock.elapsed() - firstAt < gap)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                if (second != 0)
                    ::raise(second);
                m_secondAt = m_clock.elapsed();
                const qint64 secondAt = m_secondAt;
                while (second != 0 && RecordedImmediateEnd::code().load() == -1
                       && m_clock.elapsed() - secondAt < EndBound)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                m_codeAfterSecond = RecordedImmediateEnd::code().load();
                if (atEnd)
                    atEnd();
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
    // (-1: none went, the wait never showed).
    qint64 secondAt() const { return m_secondAt; }
    // The immediate end's code once it came after the second request, at most
    // EndBound later (-1: none came).
    int codeAfterSecond() const { return m_codeAfterSecond; }
    // Whether the wait showed itself before the requests came.
    bool waitShown() const { return m_waitShown; }

private:
    QElapsedTimer m_clock;
    std::atomic<bool> m_waitShown{false};
    std::atomic<qint64> m_secondAt{-1};
    std::atomic<int> m_codeAfterSecond{-1};
    std::thread m_thread;
};
