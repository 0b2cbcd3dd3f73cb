#pragma once

class QWidget;

// Every widget, as it is made, asks to be polished (to take its styles) on the
// next turn of the event loop. The windows a program makes hidden at its start
// (dialogs kept for later) would thus take their styles before its main window is
// first drawn, although a window takes them anyway when it is shown. Called once
// the start has made them, before the event loop first turns, this drops those
// requests of every window that is hidden then, other than `mainWindow`: such a
// window takes its styles when it is shown.
void LeaveHiddenWindowsUnpolished(const QWidget *mainWindow);
