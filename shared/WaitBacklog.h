#pragma once

// What the user did to the windows while a blocking wait held them. The GUI
// thread reads nothing during such a wait, so the window system keeps the
// clicks, keys and close requests given meanwhile and hands them over once the
// wait is over, when they would act on a screen the user no longer saw: a
// button pressed again during its own exchange would start that exchange once
// more. So they are dropped: the end of a wait that showed the wait cursor
// leaves a mark in the window system's stream of events behind what the user
// did until then, and the presses, pointer moves, wheel turns, touches, close
// requests and what other programs drag over the windows and drop there that
// come before the mark do nothing (a file dropped on a contact would offer it).
// What comes after it acts as usual; a release always passes, so nothing stays
// pressed that was pressed before the wait, and a drop refused ends the drag.
// The X window system only (the platform the programs run on); elsewhere this
// does nothing.
namespace WaitBacklog {

// The GUI thread calls it as a wait that showed the wait cursor ends.
void WaitEnded();

}
