#pragma once
#include <functional>

// The requests of the system to end the program (SIGTERM, SIGINT, SIGHUP), handed
// to the GUI thread: the handler runs from the event loop, never inside the
// signal. Install once a QCoreApplication exists; one handler at a time.
namespace QuitSignals {

void Install(std::function<void()> handler);
// Back to the system's default handling.
void Remove();

}
