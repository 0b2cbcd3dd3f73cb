#pragma once
#include <QPoint>
#include <QPushButton>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

class XKeyboard;
class XPointer;

// Plays the user's part while the program's GUI thread is held in a blocking
// wait and the test, on that thread, cannot: on a thread of its own, once the
// windows show the wait cursor, it gives the input `during` through an X
// pointer and keyboard of its own (real input, which the X server queues for the
// program), makes sure the server has taken it, lets the wait end through
// `release` (a stopped peer goes on), and once the cursor is gone clicks
// `after`, a point of a window of the test's own: the first input given after
// the wait. Since the server hands the program its input in the order it was
// given, that click reaching the test's window tells that everything given
// during the wait has reached the program too, and been acted on or not.
class InputDuringWait
{
public:
    struct Steps {
        std::function<void(XPointer &, XKeyboard &)> during;
        std::function<void()> release;
        QPoint after;
    };
    explicit InputDuringWait(Steps steps);
    ~InputDuringWait();
    InputDuringWait(const InputDuringWait &) = delete;
    InputDuringWait &operator=(const InputDuringWait &) = delete;

    // Set once the thread has given up on a step, with the step it waited for;
    // empty while all goes well.
    QString failure() const;

private:
    void run(const Steps &steps);
    // The steps in turn; what did not come, or null.
    const char *play(const Steps &steps);
    std::atomic<const char *> m_failure{nullptr};
    std::thread m_thread;
};

// The window of the test's own that takes the click after the wait: above the
// program's windows, near the lower right corner of the desktop's screen. It
// counts the clicks it gets.
class AfterTheWait : public QPushButton
{
public:
    AfterTheWait();
    int clicks = 0;
};

// Waits until the click after the wait has reached `after`, or the thread has
// given up on a step; empty once the click came, otherwise what did not.
QString ClickCameAfter(const InputDuringWait &input, const AfterTheWait &after);
