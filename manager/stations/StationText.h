#pragma once
#include <QString>

// Text a station sends (names, versions, folders, status) is shown literally:
// labels, message boxes and tool tips that guess the text format would otherwise
// render a text starting with a tag as rich text.
namespace StationText {
// `text` unchanged when no widget would take it for rich text; otherwise its
// escaped HTML form, which shows the same characters.
QString Plain(const QString &text);
// For a message that is rich text by design: `text` with its HTML characters escaped.
QString Escaped(const QString &text);
}
