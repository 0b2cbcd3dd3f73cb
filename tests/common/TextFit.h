#pragma once
#include <QStringList>

class QWidget;

// The texts of a window that do not fit the room their widget gives them, as
// the operator sees them: labels, buttons, check boxes, radio buttons, group
// box titles, combo boxes and the sections of table headers, each measured
// with the font it is drawn with. Only widgets shown on the window count;
// every page of its stacked widgets and tab widgets is looked at in turn. Each
// entry reads "<window> / <object name> (<class>) \"<text>\": <needed> > <room>".
QStringList ClippedTexts(QWidget *window);

// Widgets of a window drawn partly outside the room they are shown in: a
// widget set into a cell of a table or list (and each widget it holds)
// reaching past that cell or past the viewport's width where no horizontal
// scroll bar shows, and the letters of a text reaching past any widget it is
// drawn in. Every page of stacked and tab widgets is looked at in turn. Each
// entry reads "<window> / <view> cell <row>,<column> ..." or "<window> /
// <object name> (<class>) \"<text>\" in <widget>", then ": <drawn> outside
// <room>".
QStringList ClippedWidgets(QWidget *window);

// Texts of one parent drawn over each other: labels, buttons, check boxes,
// radio buttons and group box titles whose letters share pixels with a
// sibling's. Each entry reads "<window> / <object name> \"<text>\" over
// <object name> \"<text>\"".
QStringList OverlappingTexts(QWidget *window);
