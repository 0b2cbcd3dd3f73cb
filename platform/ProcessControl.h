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

// Ends the program of `pid` when it was started by Launch and still runs, and
// waits briefly for it to go; false for any other id.
bool EndLaunched(qint64 pid);

// Ends every program started by Launch that still runs, waiting for none: for
// an end at once of this process.
void EndAllLaunched();

}
