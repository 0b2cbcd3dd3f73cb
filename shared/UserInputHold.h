#pragma once
#include <QtGlobal>

class QEventLoop;

// Holds the user's hands off the program while a wait lets the event loop run
// (a web request, a download, a setup program, a pause). Timers, sockets and
// repaints go on, but what the user does to the windows that existed when the
// hold began (mouse buttons, wheel, keys, shortcuts, drops, closing a window) is
// dropped until it ends; a hidden one too, as it may be shown meanwhile (from the
// tray). It is dropped where the window system hands it to the window, before
// the toolkit acts on it: a click on a held window moves no keyboard focus (which
// would scroll a table to the clicked cell) and closes no list. So nothing the user
// does can start the waiting action again, or close or delete the window whose
// code waits, or change what it shows. Windows opened during the hold (a
// progress dialog, a message box) take input as usual, and so does a window that
// waits for an answer (a modal one) shown during the hold though it was made
// before (a form kept for reuse). The tray's windows are never held: its icon's
// own window and the menu it opens stay within reach, as a quit chosen there ends
// the program whatever it waits for.
// A window manager raises the window the user clicks, and a click on a held
// window would bury the window that waits for an answer. Such a window is made
// transient for the window that was active when it was shown (it stays above it)
// and, whenever a held window is activated, raised and activated again, so that
// its buttons and keys (Escape) stay within reach. Holds nest; each keeps the
// windows it found.
class UserInputHold
{
public:
    UserInputHold();
    ~UserInputHold();
    UserInputHold(const UserInputHold &) = delete;
    UserInputHold &operator=(const UserInputHold &) = delete;

    // Runs `loop` under a hold of its own until it quits.
    static int exec(QEventLoop &loop);

    // True while any hold is in place.
    static bool active();
};
