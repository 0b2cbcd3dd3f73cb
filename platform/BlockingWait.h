#pragma once
#include <functional>
#include <memory>

class QProcess;
class QThread;

// The one way the programs' GUI thread waits where no event loop runs: a pause
// the program makes, a thread's end, a started program's start, a lock, a
// peer's answer (WaitSign runs those on a thread beside it). Such a wait holds
// every window. It waits in slices of a few milliseconds and between them
// takes an end at once that began meanwhile (QuitSignals::EndAtOnceIfAsked:
// nothing else on this thread would look before the wait returns), carrying
// out the GUI thread's part of it and returning no more; once it has held the
// windows for more than a moment it shows that they wait, with the sign the
// windows' layer gives (the wait cursor, which leaves behind what the user did
// meanwhile); what the window system uncovers of the windows during it (a
// question that closed as it began) it puts back on the screen all the same.
// Off the GUI thread the same waits simply wait.
namespace BlockingWait {

// Waits until `tryFor(ms)`, which waits at most ms, says that what is waited for
// has come, or until `boundMs` has passed: true when it came. A negative bound:
// what is waited for ends by a bound of its own (an exchange with its limits,
// a loop whose every pass is bounded).
bool Until(const std::function<bool(int ms)> &tryFor, int boundMs);

// A pause of `ms` milliseconds.
void Pause(int ms);

// The end of `thread`, at most `boundMs` (negative: as above): true when it is
// not running afterwards.
bool ThreadEnd(QThread &thread, int boundMs);

// The start of `process` after its QProcess::start, at most `boundMs`: true when
// it runs (QProcess::waitForStarted); false when it could not start or had not
// started by then.
bool ProcessStart(QProcess &process, int boundMs);

// How a wait of the GUI thread shows itself, given by the windows' layer:
// `moment` says how long a wait that begins now may hold the windows unseen;
// `show` makes the sign for the rest of the wait (it goes with what it
// returns, which may be null when an enclosing stretch of waits keeps its own).
// `redraw`, called between the slices of a wait that has lasted its first,
// puts back on the screen what the window system has uncovered of the windows
// (a question closed just before the wait), reading nothing of what the user
// does; `redrawOver`, called as every wait ends, however it ends, lets go of
// what it watched for that.
class Shown
{
public:
    virtual ~Shown() = default;
};
struct Sign {
    int (*moment)() = nullptr;
    std::unique_ptr<Shown> (*show)() = nullptr;
    void (*redraw)() = nullptr;
    void (*redrawOver)() = nullptr;
};
void SetSign(Sign sign);

}
