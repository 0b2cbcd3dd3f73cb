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
constexpr const char *PresencePoll = "presencePoll";       // the presence thread's pass over the status poll
constexpr const char *PresenceRepaint = "presenceRepaint"; // repaint of the contacts' status icons

// Console-to-console texts
constexpr const char *PeerConnect = "peerConnect";         // connect of one text's sender
constexpr const char *PeerRead = "peerRead";               // reading one received text
constexpr const char *PeerBindRetryMax = "peerBindRetryMax"; // longest pause between bind attempts

// Console calls
constexpr const char *LineWatch = "lineWatch";             // a call page's check of its line
constexpr const char *Reconnect = "reconnect";             // the reconnect timer after a dropped call
constexpr const char *CallMeter = "callMeter";             // the call page's level meters
constexpr const char *CallLineSwitchPause = "callLineSwitchPause"; // between leaving one call line and showing another
constexpr const char *ConferenceJoinWait = "conferenceJoinWait";   // before a hosted conference's record is kept
constexpr const char *SipAccountRestorePause = "sipAccountRestorePause"; // before the server account returns

// Web service and update check
constexpr const char *WebTransfer = "webTransfer";         // a web answer that stops arriving
constexpr const char *WebRequestWait = "webRequestWait";   // account form request before its confirmation
constexpr const char *UpdateMessagePause = "updateMessagePause"; // before the update check's final message
constexpr const char *UpdateRunPause = "updateRunPause";   // after starting the setup program

// Manager tuning screen
constexpr const char *DialResetPause = "dialResetPause";   // before the parameter-list worker resets its dial

int ms(const char *name);
void set(const char *name, int ms);
void reset();

}
