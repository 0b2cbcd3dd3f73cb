#pragma once
#include <QString>

class QLabel;

// Names and texts from outside (other users' names, what the engine, a station
// or a peer sends, names from the database, file names and paths) are shown as
// written. Labels, message boxes and tool tips guess the format of a text and
// would render one that starts with a tag as rich text: a name could hide
// itself or the text around it. Menu entries and buttons take "&" for the mark
// of a shortcut. A trace line ends where a line feed is, and a terminal showing
// the trace takes other control characters as orders (a line of its own, a
// cursor moved back over what was written).
namespace PlainText {
// `text` unchanged when no widget would take it for rich text; otherwise its
// rich-text form, which shows the same characters (line breaks and runs of
// blanks kept). For tool tips and other texts whose format is guessed.
QString Shown(const QString &text);
// For a text that is rich by design: the outside part with its HTML characters
// escaped.
QString Escaped(const QString &text);
// A label that only ever shows outside text: its text is never read as rich text.
QLabel *AsWritten(QLabel *label);
// For the text of a menu entry, a button or a tab: every "&" doubled, so that
// none marks a shortcut and each shows.
QString NoShortcut(const QString &text);
// For an outside text inside a line of a trace: every control character (C0,
// DEL, C1) and the line and paragraph separators written as an escape, so that
// the text can neither end the line, add one of its own nor steer the terminal
// that shows it. Line feed, carriage return, tab, vertical tab and form feed are
// written "\n", "\r", "\t", "\v" and "\f"; any other as "\x1b", "\x85" or
// "\u2028".
QString OneLine(const QString &text);
}
