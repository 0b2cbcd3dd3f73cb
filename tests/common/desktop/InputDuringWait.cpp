#include "InputDuringWait.h"

#include "DesktopSteps.h"
#include "WaitCursorWatch.h"
#include "XKeyboard.h"
#include "XPointer.h"
#include "XWindows.h"

#include <QElapsedTimer>
#include <QTest>

#include <chrono>

namespace {

// Waits until the windows show the wait cursor (or no longer do), at most a
// desktop step's bound.
bool cursorComes(bool shown)
{
    QElapsedTimer clock;
    clock.start();
    while (WaitCursorWatch::waitCursorShown() != shown) {
        if (clock.elapsed() > DesktopStepMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}

InputDuringWait::InputDuringWait(Steps steps)
{
    m_thread = std::thread([this, steps] { run(steps); });
}

InputDuringWait::~InputDuringWait()
{
    if (m_thread.joinable())
        m_thread.join();
}

QString InputDuringWait::failure() const
{
    const char *f = m_failure;
    return f ? QString::fromLatin1(f) : QString();
}

void InputDuringWait::run(const Steps &steps)
{
    m_failure = play(steps);
    // A wait that never came, or that the test gave up on, is ended all the
    // same, so the test is not held.
    if (m_failure && steps.release)
        steps.release();
}

const char *InputDuringWait::play(const Steps &steps)
{
    XPointer pointer;
    XKeyboard keys;
    XWindows windowManager;
    if (!pointer.ok() || !keys.ok() || !windowManager.ok())
        return "the X server's pointer, keyboard and windows";
    if (!cursorComes(true))
        return "wait cursor over the held windows";
    if (steps.during)
        steps.during(pointer, keys);
    pointer.sync();
    keys.sync();
    // What the window manager makes of the input (a close for Alt+F4) it makes
    // long before a wait of the user's length ends.
    if (!windowManager.windowManagerSettled(DesktopStepMs))
        return "answer of the window manager to the input";
    if (steps.release)
        steps.release();
    if (!cursorComes(false))
        return "end of the wait (the wait cursor gone)";
    pointer.click(steps.after);
    pointer.sync();
    return nullptr;
}

AfterTheWait::AfterTheWait() : QPushButton(QStringLiteral("After the wait"))
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setGeometry(1350, 880, 200, 80);
    QObject::connect(this, &QPushButton::clicked, [this] { ++clicks; });
    show();
}

QString ClickCameAfter(const InputDuringWait &input, const AfterTheWait &after)
{
    (void)QTest::qWaitFor([&] { return after.clicks > 0 || !input.failure().isEmpty(); }, DesktopStepMs);
    if (!input.failure().isEmpty())
        return QStringLiteral("no ") + input.failure();
    if (after.clicks != 1)
        return QStringLiteral("the click after the wait came %1 times").arg(after.clicks);
    return QString();
}
