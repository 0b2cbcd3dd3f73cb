#pragma once

class QProcess;

// Ends a started program and waits for it: asked first, killed if it has not
// ended within 5 s.
void EndProgram(QProcess &process);
