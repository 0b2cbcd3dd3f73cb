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
// scroll bar shows, any other widget reaching past the edge of its window,
// and the letters of a text reaching past any widget it is drawn in. Every page of stacked and tab widgets is looked at in turn. Each
// entry reads "<window> / <view> cell <row>,<column> ..." or "<window> /
// <object name> (<class>) \"<text>\" in <widget>", then ": <drawn> outside
// <room>"; a widget without a name is "unnamed" and what it reads.
QStringList ClippedWidgets(QWidget *window);

// Texts of one parent drawn over each other: labels, buttons, check boxes,
// radio buttons and group box titles whose letters share pixels with a
// sibling's, and group box titles under a widget the box holds. Each entry
// reads "<window> / <object name> \"<text>\" over <object name> \"<text>\""
// or "<window> / <widget> over <group box> title \"<title>\"".
QStringList OverlappingTexts(QWidget *window);

// All three of the above.
QStringList LookAt(QWidget *window);

// What the window shows, each page of its stacks and tabs included: one entry
// "<window> / <object name> \"<text>\"" per named label, button and box title
// (a label's rich text as plain text, a button's or title's mnemonic "&" left
// out).
QStringList ShownTexts(QWidget *window);

// Empty when the widget `name` of the window `window` is among the texts
// `shown` (as ShownTexts gives them) with `text`, and no finding names it;
// otherwise what was shown or found instead.
QString NotSeenWhole(const QStringList &shown, const QStringList &findings, const QString &window, const QString &name,
                     const QString &text);

// The findings that no known cut names. A key reads "<object name> <detail>": it
// names a finding that names that object after " / " and holds the detail.
QStringList UnknownCuts(const QStringList &findings, const QStringList &knownCuts);
