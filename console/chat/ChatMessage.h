#pragma once
#include <QFont>
#include <QString>

// How a chat message is shown: the texts below are the conversation view's HTML.
// Pure functions; the window's IM() puts them together.
namespace ChatMessage {

// The typed text as it is shown: trailing white space removed, "<" and ">" written
// as entities (typed tags show as text), then each smiley code (":)", ":(", ":D",
// ":P", ":|", ":O") replaced by its picture. Empty when nothing is left to show.
QString ShownText(const QString &typed);

// The chat font from its settings text: underline, strike-out and italic (1 or
// 0), family, point size and weight, joined by "*". Any other text gives the
// default "0*0*0*MS Shell Dlg 2*8*50".
QFont FontOf(const QString &fontText);

// The opening font tag of a message in the chat font and colour, e.g.
// <FONT  style="font-family:Arial;font-size:8pt;font-weight:50;font-style: normal;color:#000000;">
QString FontTag(const QFont &font, const QString &color);

// The name shown over the operator's messages: the user-name button's text up to
// its first "(" (all of it without one).
QString SenderName(const QString &userButtonText);

// The block one message adds to the conversation: a grey header with the sender
// (as written) and the time at the right, then the text in the chat font and the
// marker.
QString Block(const QString &sender, const QString &time, const QString &fontTag, const QString &text,
              const QString &privateMarker);

// The marker after the text of a message to one participant.
extern const char *const PrivateMarker;   // "<FONT COLOR=red> [Private Message] </FONT>"

// The input box's look in the chat colour.
QString InputBoxLook(const QString &color);

}
