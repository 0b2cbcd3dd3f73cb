#pragma once
#include <functional>

// The requests of the system to end the program (SIGTERM, SIGINT, SIGHUP), handed
// to the GUI thread: the handler runs from the event loop, never inside the
// signal. A second request that comes before the GUI thread has taken the first
// (it waits where no event loop runs), or while an AtOnce lives, ends the process
// at once: without waiting for anything, but with what the end owes that needs
// no answer (`Owed`) done first, within AtOnceMs whatever either part of it
// does. A further request while it is under way adds nothing: the bound holds.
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

// What an end at once still does before the process ends. Each part runs once
// for each end at once, the two side by side.
struct Owed {
    // What needs nothing of the GUI thread (a command sent to a peer, a started
    // program killed): run by a thread of the signal layer's own as the end at
    // once begins, whether the GUI thread is busy, waits where nobody looks or
    // takes its part at once. It must be safe beside the GUI thread, take no lock
    // that thread may hold across a wait, and end well within AtOnceMs: one that
    // has not ended by then is not waited for, the process ends at the bound.
    std::function<void()> withoutWindow;
    // What needs the GUI thread's objects (files of what it holds): run there,
    // from inside whatever wait it was held in (see EndAtOnceIfAsked) or from its
    // event loop, within what is left of the bound; it must ask nothing and wait
    // for no answer. A GUI thread that does not look in time ends without it.
    std::function<void()> onWindow;
};

// `handler` is the orderly end.
void Install(std::function<void()> handler, Owed owed = Owed());
// Back to the system's default handling.
void Remove();

// The orderly end has left the event loop and finishes its last bounded steps:
// a request of the same moment as the one that began it adds nothing, and one
// of its own ends the process at once (what the end owed the GUI thread's part
// it has done by then; the part without the window still runs). To the end of
// the process, unless Remove comes first: a program calls it as its event loop
// returns and never Remove, so no request finds the system's own handling,
// which would kill it.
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
// they return. While an end at once is under way, carries out the GUI thread's
// part of what it owes here, once, and then holds the thread until the process
// ends (nothing the program would do next is done). Does nothing elsewhere, or
// when no end at once is under way.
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

// Whether an end at once is under way (recorded instead in tests: until the GUI
// thread has looked, as the program goes on from there). What the program
// would start now it does not let run. Any thread.
bool AtOnceUnderWay();

// A request the program takes itself as one to end at once (the system asks
// again while the end's own question waits in its event loop): the same end at
// once as a signal's, with the same bound, the GUI thread's part carried out
// here. GUI thread.
void EndAtOnceNow();

// How the process ends at once: _exit unless replaced (tests record it instead;
// the program then goes on where its GUI thread looks next, and a later request
// counts anew). Null restores _exit. The end at once calls it from its own
// thread, or from the signal handler when that thread cannot be woken.
void SetImmediateEnd(void (*end)(int code));

}
