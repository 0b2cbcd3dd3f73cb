#pragma once

#include <QtGlobal>

class QProcess;

// Ends a started program and waits for it: asked first, killed if it has not
// ended within 5 s.
void EndProgram(QProcess &process);

// The state letter of the process `pid` as ps shows it (R, S, T, Z...); 0 when
// there is no such process, neither running nor waiting to be collected.
char ProcessState(qint64 pid);

// Whether the process `pid` takes `signal` with a handler of its own, as the
// system shows its disposition: until its start-up has come that far, the
// system's default handling ends it outright.
bool CatchesSignal(qint64 pid, int signal);
