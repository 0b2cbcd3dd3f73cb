#pragma once
#include <QString>

// The checks of the multicast stream panels. The address is a dotted multicast
// group address, four decimal numbers without leading zeros: 224 to 239, then
// 0 to 255 twice, then 1 to 254. The port is a decimal number 1 to 65535.
extern const char *const MulticastAddressPattern;
bool IsMulticastGroupAddress(const QString &text);
bool IsStreamPort(const QString &text);
