#pragma once
#include <functional>

class QObject;

// Code that waits in a nested event loop (a question, a file chooser, a modal
// form, a web request, a download) reads on through its windows and objects
// when the wait returns. Whatever ends the program or a window meanwhile (a
// quit from the tray, a termination signal, a logout, a station closed under
// its forms) hands the destruction of those objects here: it runs at once when
// no wait is open, otherwise once every wait has returned to its caller and
// control is back in the outermost event loop. Used on the GUI thread only.
namespace AfterWaits {

// True while a wait is open: an event loop runs inside the outermost one, or a
// wait marked by a Scope is under way (every modal interaction of the dialog
// seam, a test's answerer too, and the event loops our own code runs).
bool Open();

// Runs `step` now when no wait is open, otherwise once none is. Held steps run
// in the order they were handed in; one handed in while held steps run (by one
// of them) runs after all of those, in a later pass. A step whose `context` has
// been deleted meanwhile is dropped; a null context ties the step to nothing.
void Run(QObject *context, std::function<void()> step);

// Deletes `object` now when no wait is open, otherwise once none is (an object
// deleted by someone else meanwhile is left alone).
void Delete(QObject *object);

// True while steps are held back.
bool Pending();

// Runs the steps still held back, open waits or not: the program's end, once its
// main event loop has returned and nothing waits any more.
void Flush();

// Marks a wait for as long as it lives. Every event loop our code runs itself
// holds one: counted by the loop levels alone, a wait begun before the outermost
// loop runs (at start-up, or in a test, which runs none) would not count.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

}
