#pragma once
#include <QtGlobal>

// A station's record of one channel. The station tiles read only its state so
// far; the channel table brings the rest of the record.
struct ChannelInfo {
    enum State { Stopped = 2, Dead = 3, Recovering = 4 };
    int state = 0;
};
