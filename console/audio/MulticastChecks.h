#pragma once
#include <QString>

// The checks of the multicast stream panels. The address is four decimal numbers
// without leading zeros, joined by dots (the engine reads nothing else): 1 to
// 255, then 0 to 255 twice, then 1 to 254. The port is a decimal number 1 to 65535.
extern const char *const MulticastAddressPattern;
bool IsStreamAddress(const QString &text);
bool IsStreamPort(const QString &text);
