#pragma once
#include <QImage>
#include <QRect>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

// Looks at a part of the screen while the program's GUI thread is held in a
// blocking wait and the test, on that thread, cannot: on a thread of its own,
// once the windows show the wait cursor and `waiting()` says the wait is the
// one meant (any thread; empty: any wait), it reads what the screen shows in
// `area` until that is `expected` (what the window beneath draws there, taken
// before the wait) while both still hold, at most a desktop step's bound; then
// it lets the wait end through `release`.
class ScreenDuringWait
{
public:
    ScreenDuringWait(const QRect &area, const QImage &expected, std::function<bool()> waiting,
                     std::function<void()> release);
    ~ScreenDuringWait();
    ScreenDuringWait(const ScreenDuringWait &) = delete;
    ScreenDuringWait &operator=(const ScreenDuringWait &) = delete;

    // Waits for the thread: empty once the screen showed `expected` during the
    // wait, otherwise what it showed instead.
    QString result();

private:
    QString look(const QRect &area, const QImage &expected, const std::function<bool()> &waiting);
    QString m_result;
    std::thread m_thread;
};
