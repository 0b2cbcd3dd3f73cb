#pragma once
#include <functional>

// The requests of the system to end the program (SIGTERM, SIGINT, SIGHUP), handed
// to the GUI thread: the handler runs from the event loop, never inside the
// signal. A second request that comes before the GUI thread has taken the first
// (it waits where no event loop runs), or while an AtOnce lives, ends the process
// at once: without waiting for anything, but with what the end owes that needs
// no answer (`owedAtOnce`) done first.
// Install once a QCoreApplication exists; one handler at a time.
namespace QuitSignals {

// A request begins a moment of this many milliseconds, and the requests that
// come within it are that one request, never a second, whenever the GUI thread
// takes them: the end of a session sends SIGTERM and SIGHUP together, and that
// end must still be an orderly one. A request after the moment is one of its
// own and begins the next, so a key held or pressed again and again keeps
// asking.
constexpr int SameRequestMs = 200;

// The longest an end at once takes: past it the process ends, whatever of what
// it owes is still under way.
constexpr int AtOnceMs = 1000;

// `handler` is the orderly end. `owedAtOnce` is what an end at once still does
// before the process ends: on the GUI thread, from inside whatever wait it was
// held in (see EndAtOnceIfAsked) or from its event loop; it must ask nothing and
// wait for no answer.
void Install(std::function<void()> handler, std::function<void()> owedAtOnce = std::function<void()>());
// Back to the system's default handling.
void Remove();

// The orderly end has left the event loop and finishes its last bounded steps:
// a request of the same moment as the one that began it adds nothing, and one
// of its own ends the process at once (what the end owed it has done by then).
// To the end of the process, unless Remove comes first: a program calls it as
// its event loop returns and never Remove, so no request finds the system's own
// handling, which would kill it.
void Ending();

// While one lives, a request (but one of the moment of an earlier one)
// ends the process at once: an end already under way whose GUI thread waits
// where no event loop runs (an exchange with a peer that does not answer) would
// take the request only once that wait has returned. Nests; any thread.
class AtOnce
{
public:
    AtOnce();
    ~AtOnce();
    AtOnce(const AtOnce &) = delete;
    AtOnce &operator=(const AtOnce &) = delete;
};

// For the GUI thread's waits that let no event loop run (a peer's answer, a
// lock, a thread's end): called every few milliseconds while they wait, and as
// they return. When an end at once has been asked for, carries it out here:
// what the end owes, then the end itself. Does nothing elsewhere, or when none
// was asked for.
void EndAtOnceIfAsked();

// Whether the system has asked the program to end since Install: true from the
// moment the first request comes, whether the GUI thread has taken it yet or
// not (it may be held in a wait where no event loop runs), until EndDeclined,
// Remove or the next Install, and from BeginEnd on. The programs send their
// engines no command after it that the end does not owe, whatever the command
// waited for meanwhile. Any thread.
bool EndAsked();

// The program has taken the requests so far and does not end: its question
// about what the user changed was left without an answer. It runs on as before
// and its commands go again (EndAsked is false); a request within the moment of
// those adds nothing. GUI thread.
void EndDeclined();

// The program's end has begun its steps (whichever way out began them): from
// here on EndAsked and EndBegun are true, and any further request (but one of
// the moment of an earlier one) ends the process at once, wherever its GUI
// thread waits, with what the end owes done first. Until Remove or the next
// Install.
void BeginEnd();
// Whether BeginEnd came. The programs send their peers no command after it
// that they had not sent, whatever the command waited for. Any thread.
bool EndBegun();

// A request the program takes itself as one to end at once (the system asks
// again while the end's own question waits in its event loop): what the end
// owes, then the end. GUI thread.
void EndAtOnceNow();

// How the process ends at once: _exit unless replaced (tests record it instead;
// the program then goes on, and a later request counts anew). Null restores
// _exit.
void SetImmediateEnd(void (*end)(int code));

}
