#pragma once
#include <QString>
#include <QStringList>

// Programs this process starts, or takes over, and may end again (the manager's
// consoles).
//
// Each started program is held by a process descriptor (pidfd) from before it
// runs any of its own code until this process has seen it end: the descriptor
// names that program and no other, also once the program has ended and been
// collected (Qt collects it in its signal handler, before the event loop tells)
// and its id has gone to another program. Ending goes through that descriptor,
// and works only on programs this process started that have not been seen to
// end: an id that has since been reused by another program is never touched.
// Where the system gives no process descriptors (an older kernel, a sandbox),
// a started program is a child that only this process collects, whose id is
// its own until then (OwnChildren); a program not started here cannot be
// taken over then.
//
// Every program held here is marked so (HeldMarks) until it ends or is ended:
// another process leaves a program that a running process holds to that
// process, and may take over one whose holder has gone.
namespace ProcessControl {

// Starts `program` with `arguments`; its process id, or 0 when it could not start
// (the reason in `error` when given). The program runs in a session of its own,
// with no terminal and nothing to read: a signal to this program's terminal
// reaches this program alone. Its output becomes info messages of this program,
// one a line. It is this program's to end from its fork on: an end at once that
// comes while it starts ends it too, whatever moment of its start it meets, and
// a start that fails or does not come in time leaves nothing running. GUI
// thread.
qint64 Launch(const QString &program, const QStringList &arguments, QString *error = nullptr);

// Tests only: `hold` runs in this process right after the fork of each start,
// before the copy forked is let go on towards the program (the moment an end
// at once may meet); null: nothing. GUI thread.
void SetAfterForkForTests(void (*hold)());

// Takes over the running program of `pid` that this process did not start (a
// console another manager started, and left running as it went), held by
// `pidfd`, a process descriptor of that very program, which it now owns (and
// closes when the program is not taken): from then on it is this process's to
// end as a started one is (EndLaunched, EndAllLaunched), and an end at once
// under way as it is taken over ends it. A program that another running
// process holds (the manager that started it, or took it over) stays that
// process's. GUI thread.
enum class Adoption {
    Adopted,         // this process's now (or already)
    HeldElsewhere,   // a running process holds it, or whether one does cannot be told
    Ended,           // it has ended meanwhile
};
Adoption Adopt(qint64 pid, int pidfd);

// True while the program of `pid` was started by Launch, or taken over by
// Adopt, and has not ended. GUI thread.
bool IsLaunchedAndRunning(qint64 pid);

// Ends the program of `pid` at once (SIGKILL: also one that is stopped or takes
// no request), when it was started by Launch (or taken over by Adopt) and still
// runs or starts, and waits for nothing: the event loop collects one it started
// a moment later. What the program had
// under way stays as it is (a console's calls stay with its engine). False for
// any other id. GUI thread.
bool EndLaunched(qint64 pid);

// For an end at once of this process: ends every program started by Launch (or
// taken over by Adopt) that has not been seen to end, as EndLaunched does (one whose start is under way
// ends as it is held, while the end at once is under way). Any thread: it takes
// only a lock that nothing holds across a wait.
void EndAllLaunched();

}
