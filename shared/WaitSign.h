#pragma once
#include <functional>

class QString;
class QHostInfo;
class QMutex;
class QRecursiveMutex;
class QWidget;

// Shows the user that the program waits: once a wait has held the windows for
// more than a moment (Timings::WaitSignDelay), the pointer over them is the wait
// cursor until the wait ends. A quick exchange shows nothing, so a slider that
// sends a command at every step does not make the pointer flicker. The same
// sign shows for every blocking wait of the GUI thread (BlockingWait: a pause,
// a thread's end, a program's start), which this file gives as the program
// starts.
namespace WaitSign {

// Runs `work`, a wait that lets no event loop run (a socket exchange, a database
// statement), on a thread of its own while the calling GUI thread waits for it;
// from the moment on, every window of the program shows the wait cursor until it
// has returned. `work` must touch no widget and no object of the GUI thread: it
// runs beside it. Off the GUI thread, or in a program without windows, it simply
// runs `work`. An exception `work` throws comes out here.
void runBlocking(const std::function<void()> &work);

// The name service's lookup of a host name (or, for an address, its name) as
// such a wait, bounded by Timings::HostLookup: a name not found by then counts
// as unknown (QHostInfo::HostNotFound); the windows show that they wait.
QHostInfo lookUpHost(const QString &name);

// The wait cursor over every window for as long as it lives, shown at once: for
// a blocking wait on the GUI thread already known to last (runBlocking makes one
// from the moment on). Nests.
class BlockingCursor
{
public:
    BlockingCursor();
    ~BlockingCursor();
    BlockingCursor(const BlockingCursor &) = delete;
    BlockingCursor &operator=(const BlockingCursor &) = delete;

private:
    bool m_shown = false;
};

// A stretch of blocking waits on the GUI thread between which no event loop
// runs (a lock, then the exchange it guards): the moment counts from its start,
// not from each wait's, and once the cursor shows it stays until the stretch
// ends, so consecutive short waits that hold the windows together more than a
// moment show it too, without a flicker between them. No event loop (a question,
// a message) may run inside one. Nests; does nothing off the GUI thread.
class Span
{
public:
    Span();
    ~Span();
    Span(const Span &) = delete;
    Span &operator=(const Span &) = delete;

private:
    bool m_active = false;
};

// Takes `mutex` as a blocking wait: on the GUI thread it is tried for the moment,
// and then waited for under the wait cursor (a worker thread holds it through an
// exchange of its own); elsewhere simply taken.
void Lock(QMutex &mutex);
void Lock(QRecursiveMutex &mutex);

// The wait cursor over `window` (and its children that set no cursor of their
// own) until Unmark has been called as often as Mark; then its own cursor again.
// For the windows an event-loop wait holds (UserInputHold).
void Mark(QWidget *window);
void Unmark(QWidget *window);

// Held while a blocking wait changes the pointer over the program's windows (the
// application's override cursor), so that a thread beside a GUI thread held in
// the wait can look at what the windows show.
QMutex &CursorLock();

}
