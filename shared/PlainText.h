#pragma once
#include <QString>

class QLabel;

// Names and texts from outside (other users' names, what the engine or a peer
// sends) are shown as written. Labels, message boxes and tool tips guess the
// format of a text and would render one that starts with a tag as rich text:
// a name could hide itself or the text around it.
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
}
