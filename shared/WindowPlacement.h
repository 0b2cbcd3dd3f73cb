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

// A frameless window that the program does not place is placed by the window
// manager, and Qt is never told where: its window does not move within the frame
// the manager keeps around it, and openbox sends no word of the place it chose.
// Qt then believes the window stands at 0,0, and a selector's list opens at the
// top left of the screen, away from its selector. Where Qt places a dialog
// itself (centred over the window it belongs to, else on the screen), nothing is
// left to the window manager; on the X window system the programs place their
// frameless windows so, as each is shown, unless the program has placed it, and
// confirm the place of every frameless window once it is on the screen
// (ConfirmPlacementOnceShown): a window manager that takes the window into its
// frame may leave Qt believing it at 0,0 all the same. Both programs call it
// once, after their application object exists.
void PlaceFramelessWindowsOnShow();
