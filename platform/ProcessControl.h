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
// (the reason in `error` when given). Its output becomes info messages of this
// program, one a line.
qint64 Launch(const QString &program, const QStringList &arguments, QString *error = nullptr);

// True while the program of `pid` was started by Launch and has not ended.
bool IsLaunchedAndRunning(qint64 pid);

// Asks the program of `pid` to end (SIGTERM), when it was started by Launch and
// still runs: a console then ends as its own end does, its calls hung up.
// False for any other id.
bool AskToEnd(qint64 pid);

// Ends the program of `pid` when it was started by Launch and still runs: asked
// first (unless it was already), and killed once it has not ended within a few
// seconds of that; false for any other id.
bool EndLaunched(qint64 pid);

// For an end at once of this process: asks every program started by Launch that
// still runs to end, and a moment later asks again those that have not ended
// yet (a console asked twice ends at once, its calls still hung up); waits for
// no end.
void EndAllLaunched();

}
