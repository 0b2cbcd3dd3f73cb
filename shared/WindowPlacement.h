#pragma once

class QWidget;

// A top-level window moved while hidden and then shown again: a window manager
// that frames its windows (openbox) maps it where it was placed, but Qt may go on
// believing it stands at 0,0. Everything Qt places by screen position then goes
// astray: a selector's list opens away from its selector, or under the pointer
// so that the click that opened it chooses at once and closes it, and menus and
// tool tips open elsewhere; a list left open that way takes the next press and
// wheel turn meant for a control. Called right after show(): once the window is
// on the screen, its place is given once more, which the window manager answers
// by telling Qt where the window stands. A window already on the screen, or a
// place Qt already knows, changes nothing.
void ConfirmPlacementOnceShown(QWidget *window);
