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
