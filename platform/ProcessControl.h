#pragma once
#include <QString>
#include <QStringList>

// Programs this process starts and may end again (the manager's consoles).
//
// A started program stays a child of this process, so its id cannot be handed to
// another program while we still hold it. Ending works only on ids this process
// started and whose program still runs: a stored id that has since been reused by
// another program is never touched. Used from the GUI thread only.
namespace ProcessControl {

// Starts `program` with `arguments`; its process id, or 0 when it could not start
// (the reason in `error` when given). The program runs in a session of its own,
// with no terminal and nothing to read: a signal to this program's terminal
// reaches this program alone. Its output becomes info messages of this program,
// one a line. It is this program's to end from its fork on: an end at once that
// comes while it starts (the wait for its start carries it out) ends it too,
// and a start that fails or does not come in time leaves nothing running.
qint64 Launch(const QString &program, const QStringList &arguments, QString *error = nullptr);

// True while the program of `pid` was started by Launch and has not ended.
bool IsLaunchedAndRunning(qint64 pid);

// Ends the program of `pid` at once (SIGKILL: also one that is stopped or takes
// no request), when it was started by Launch and still runs or starts, and waits for
// nothing: the event loop collects it a moment later. What the program had
// under way stays as it is (a console's calls stay with its engine). False for
// any other id.
bool EndLaunched(qint64 pid);

// For an end at once of this process: ends every program started by Launch that
// still runs, as EndLaunched does.
void EndAllLaunched();

}
