#pragma once
#include <functional>

// The requests of the system to end the program (SIGTERM, SIGINT, SIGHUP), handed
// to the GUI thread: the handler runs from the event loop, never inside the
// signal. A second request that comes before the GUI thread has taken the first
// (it waits where no event loop runs) ends the process at once, as under AtOnce.
// Install once a QCoreApplication exists; one handler at a time.
namespace QuitSignals {

// Requests that come within this many milliseconds of the one before are one
// request, never a second: the end of a session sends SIGTERM and SIGHUP
// together, and that end must still be an orderly one.
constexpr int SameRequestMs = 200;

void Install(std::function<void()> handler);
// Back to the system's default handling.
void Remove();

// While one lives, a request (but one of the same moment as the one before)
// ends the process at once, from the signal itself, with exit code 0: an end
// already under way whose thread waits where no event loop runs (an exchange
// with a peer that does not answer) would take the request only once that wait
// has returned. Nests; any thread.
class AtOnce
{
public:
    AtOnce();
    ~AtOnce();
    AtOnce(const AtOnce &) = delete;
    AtOnce &operator=(const AtOnce &) = delete;
};

// How AtOnce ends the process: _exit unless replaced (tests record it instead;
// it runs inside the signal handler and must be async-signal-safe). Null
// restores _exit.
void SetImmediateEnd(void (*end)(int code));

}
