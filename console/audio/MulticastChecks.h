#pragma once
#include <QString>

// The checks of the multicast stream panels. The address is four decimal numbers
// without leading zeros, each joined to the one before it by any one character
// but a line break, a character of the engine commands' separators ("$", "#",
// "+", ",", ":", "%", "&", "?", "*") or one beyond Latin-1: 1 to 255, then 0 to
// 255 twice, then 1 to 254. The port, read as a decimal number (0 when it is
// none), is at most 65535.
extern const char *const MulticastAddressPattern;
bool IsStreamAddress(const QString &text);
bool IsStreamPort(const QString &text);
