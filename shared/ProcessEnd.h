#pragma once

// A running QThread cannot be destroyed: the process aborts. A thread object
// that lives to the process's end (a process-wide one) and whose thread outlasts
// its bounded stop there (one held by a peer that does not answer, or behind a
// lock the GUI thread kept when the toolkit ended the program because the X
// server had gone) ends the process at once instead, with the status it was
// ending with.
namespace ProcessEnd {

// main() at its start: makes the process's end known to the thread objects
// made before it (at exit the watch runs before they go, not before those made
// after it: see Kept).
void Watch();
// main() as it returns its own status; any other end (an exit of the toolkit's
// once the X server has gone) is a failure.
void Returning(int status);
// For a thread object's destructor, when its thread still runs after its stop:
// ends the process as above while it ends; does nothing before.
void ThreadOutlastedStop();
// True once the process ends through exit() (main() returned, or the toolkit
// ended it when the X server had gone): its windows may be gone with their
// display.
bool Ending();

}

namespace ProcessEnd {

// A process-wide object made on its first use, with the watch registered after
// it is made, so that the watch runs before the object goes.
template <typename T>
T &Kept()
{
    static T object;
    static const bool watched = (Watch(), true);
    (void)watched;
    return object;
}

}
