#pragma once

// Every long wait and poll interval of both programs, in milliseconds, in one place.
// A test shortens one with Timings::set(); a program started by a test reads
// overrides from ORVI_TIMINGS ("name=ms,name=ms").
namespace Timings {

// Socket exchanges
constexpr const char *ConnectAttempt = "connectAttempt";   // one TCP connect attempt
constexpr const char *ReceiveLimit = "receiveLimit";       // one acknowledgement or reply read
constexpr const char *UdpReceive = "udpReceive";           // datagram wait of the UDP modes

// Console worker threads
constexpr const char *StatusPoll = "statusPoll";           // pause between two engine status polls
constexpr const char *ThreadStop = "threadStop";           // longest wait for a worker thread to end

int ms(const char *name);
void set(const char *name, int ms);
void reset();

}
