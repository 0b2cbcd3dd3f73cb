#pragma once

// Every long wait and poll interval of both programs, in milliseconds, in one place.
// A test shortens one with Timings::set(); a program started by a test reads
// overrides from ORVI_TIMINGS ("name=ms,name=ms").
namespace Timings {

// Socket exchanges
constexpr const char *ConnectAttempt = "connectAttempt";   // one TCP connect attempt
constexpr const char *ReceiveLimit = "receiveLimit";       // one acknowledgement or reply read
constexpr const char *ReplyQuiet = "replyQuiet";           // a text reply has ended when no byte follows for this long
constexpr const char *UdpReceive = "udpReceive";           // datagram wait of the UDP modes

// Console worker threads
constexpr const char *StatusPoll = "statusPoll";           // pause between two engine status polls
constexpr const char *ThreadStop = "threadStop";           // longest wait for a worker thread to end
constexpr const char *PresencePoll = "presencePoll";       // the presence thread's pass over the status poll
constexpr const char *PresenceRepaint = "presenceRepaint"; // repaint of the contacts' status icons
constexpr const char *ReportTick = "reportTick";           // one block of a report played into a call
constexpr const char *ReportDisplay = "reportDisplay";     // the call line's report display and end check
constexpr const char *DecodingTick = "decodingTick";       // one step of the report decoding indicator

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
constexpr const char *SmallFetchLimit = "smallFetchLimit"; // the whole of a version file's or digest's request
constexpr const char *SetupDownloadLimit = "setupDownloadLimit"; // the whole of a setup program's download
constexpr const char *WebRequestWait = "webRequestWait";   // account form request before its confirmation
constexpr const char *UpdateMessagePause = "updateMessagePause"; // before the update check's final message
constexpr const char *UpdateRunPause = "updateRunPause";   // after the setup program has ended

// Every wait
constexpr const char *WaitSignDelay = "waitSignDelay";     // a wait longer than this shows the wait cursor
constexpr const char *HostLookup = "hostLookup";           // one host name look-up by the name service

// Central database and the station administration's web requests
constexpr const char *DatabaseConnect = "databaseConnect"; // one connect to the central database
constexpr const char *DatabaseReply = "databaseReply";     // one answer of the central database
constexpr const char *AccountDeleteWait = "accountDeleteWait"; // the account service's deletion request
// Manager start-up and main window
constexpr const char *TuningScreenSettle = "tuningScreenSettle"; // after building the hidden tuning screen
constexpr const char *StartScreenSettle = "startScreenSettle";   // before laying out the main window
constexpr const char *StatusFirst = "statusFirst";               // first liveness check after start
constexpr const char *StatusInterval = "statusInterval";         // liveness check from then on
constexpr const char *ServerListCheck = "serverListCheck";       // tile rebuild after a new station
constexpr const char *FirstScreenRefresh = "firstScreenRefresh"; // tile counts
constexpr const char *InstanceTableRefresh = "instanceTableRefresh"; // rows of the open station
constexpr const char *HideEmptyCheck = "hideEmptyCheck";         // collapse of an empty channel area
constexpr const char *StationQuiet = "stationQuiet";             // a station not heard this long is probed
constexpr const char *ProbeAck = "probeAck";                     // acknowledgement of the status probe
constexpr const char *DiscoveryRetry = "discoveryRetry";         // next try to open the discovery socket
constexpr const char *DiscoveryBatch = "discoveryBatch";         // announcements handed to the GUI thread together
constexpr const char *DiscoveryTaken = "discoveryTaken";         // the window took them this recently: no hand-over
constexpr const char *StationAck = "stationAck";                 // acknowledgement of a station message
constexpr const char *StationReceive = "stationReceive";         // one reply or processing acknowledgement read
constexpr const char *ChannelSettle = "channelSettle";           // after a channel was restarted or stopped
constexpr const char *LoadingStatusPause = "loadingStatusPause"; // after a progress text of the channel jobs
constexpr const char *ChannelJobPause = "channelJobPause";       // a channel job's pause before the channel list or after loading

// Manager tuning screen
constexpr const char *DialResetPause = "dialResetPause";   // before the parameter-list worker resets its dial

int ms(const char *name);
void set(const char *name, int ms);
void reset();

}
