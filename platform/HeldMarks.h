#pragma once
#include <QtGlobal>

// Which running process holds a program (the manager that started a console, or
// took it over): a process of this user takes a program's mark as it starts or
// takes over that program and keeps it while it holds it; another process sees
// the mark taken and leaves the program to it. The mark is a lock the system
// lets go as its process ends, however it ends (a crash, kill -9): a program
// whose mark nobody holds has no running holder. A mark names one program, by
// its process id and the moment it began, and none that takes the id later.
// The marks lie in one file of the user's runtime folder ($XDG_RUNTIME_DIR).
// GUI thread.
namespace HeldMarks {

enum class Taking {
    Taken,           // this process holds the program's mark from now on
    HeldElsewhere,   // a running process holds it, or it cannot be told
    Ended,           // the program has ended meanwhile
};

// Takes the mark of the program of `pid`, which `pidfd` (a process descriptor)
// names, or, with -1, a child of this process that has not been collected.
Taking Take(qint64 pid, int pidfd);

// Lets the mark of the program of `pid` go, when this process holds it.
void Drop(qint64 pid);

}
