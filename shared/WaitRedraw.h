#pragma once

// What the window system uncovers of the windows while a blocking wait holds the
// GUI thread. A window that closes takes its picture off the screen only once
// the window manager has taken its frame away, after the program has gone on;
// without a compositor the X server leaves the closed window's picture where
// it was, over the windows beneath, and asks their program to draw them again
// there. A program held in a wait would do so only once the wait is over: a
// question answered just before a start that waits half a minute stayed on the
// screen, its OK still there to be clicked, for that half minute. So a wait
// that lasts puts those parts back itself, as they come: it watches the
// windows' exposures on a connection of its own to the X server (reading them
// takes nothing from the program's own stream of events, where the user's
// input waits with the rest until the wait is over) and puts each exposed part
// of a window back on the screen at once, as the window last drew it. That
// connection is there only during such a wait: between waits nothing the
// server sends piles up unread however long the program runs, and a wait over
// within its first slice asks the server nothing. The X window system only
// (the platform the programs run on); elsewhere this does nothing.
namespace WaitRedraw {

// The GUI thread calls it between the slices of a blocking wait that has
// lasted its first slice: as it begins watching (the first call of the wait)
// it puts every window on the screen whole, since what the server uncovered
// before is not known; then the parts exposed since the last call, and any
// window shown meanwhile whole.
void Uncovered();

// The GUI thread calls it as every blocking wait ends, however it ends: the
// connection closes, with what the server sent it. Nothing when the wait did
// not watch.
void Over();

}
