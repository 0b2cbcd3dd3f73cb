#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The text commands of a station's service program on TCP port 34851: one
// connection per command, ASCII text, at most one reply, then the manager closes.
// A keyword is followed by one argument after "$" or by arguments after ",".
//
// A text reply is read by the rule of TextReply (the station's close, the cap, a
// quiet interval once the reply has begun, and for the two commands sent with
// their NUL the reply's NUL); a reply that is silent or still arriving at the
// deadline is refused with a trace.
namespace ServiceCommand {

// Keywords and texts.
extern const char *const LaunchOrvi;            // "SERVICE_LAUNCH_ORVI"
extern const char *const LoadConfigList;        // "SERVICE_LOAD_ORVI_CONFIG"
extern const char *const SaveConfig;            // "SERVICE_SAVE_ORVI_CONFIG"
extern const char *const DeleteAllInstances;    // "SERVICE_DELETE_ALL_ORVI_INSTANCES"
QByteArray LoadSelectedConfig(const QString &name);     // "SERVICE_LOAD_SELECTED_ORVI_CONFIG$" + name
QByteArray DeleteSelectedConfig(const QString &name);   // "SERVICE_DELETE_SELECTED_ORVI_CONFIG$" + name
QByteArray RestartOrvi(int instance);                   // "SERVICE_RESTART_ORVI," + instance
QByteArray DeleteOrvi(int instance);                    // "SERVICE_DELETE_ORVI," + instance
QByteArray FtpSettings(const QStringList &fields);      // "SERVICE_FTP_SETTINGS," + fields joined by ","
// Sent with their terminating NUL (22 and 16 bytes).
QByteArray ShowDirPath();                               // "SERVICE_SHOW_DIR_PATH\0"
QByteArray StationVersion();                            // "STATION_VERSION\0"

// Reply caps.
enum { ListReplySize = 50000, DirPathReplySize = 260, VersionReplySize = 50 };

struct Reply {
    bool connected = false;
    bool complete = false;   // the reply ended as it should (see above)
    QByteArray bytes;        // what arrived, at most the cap
};

// Sends `command` to the station's service port. With `replyCap` 0 nothing is
// read; otherwise the reply is read up to the cap within the deadline of `timing`
// (null: Timings::ReceiveLimit; `nulEnds`: a NUL also ends it, and the reply is
// taken up to it).
Reply Exchange(const QString &address, const QByteArray &command, int replyCap = 0, bool nulEnds = false,
               const char *timing = nullptr);
// One connect attempt to address:port, `command` sent, nothing read.
Reply SendOnly(int port, const QString &address, const QByteArray &command);
// Sends `command` and reads the acknowledgement of at most two characters with
// Server::ReceiveAck; -1 when the station could not be reached, 0 when no
// acknowledgement came.
int ExchangeAck(const QString &address, const QByteArray &command);

// The saved configuration names of a list reply: split at "$", the piece after
// the last "$" dropped.
QStringList ConfigNames(const QByteArray &reply);
// The four station folders of a base-folder reply.
QString DirectoryInfoText(const QString &base);

}

// The one-shot sender of the service commands that have no reply. Startup and
// Cleanup bracket its use; on this system they have nothing to do.
class CSocketUtil
{
public:
    CSocketUtil();
    ~CSocketUtil();

    void Startup();
    void Cleanup();
    // Connects once (within Timings::ConnectAttempt), sends `text` without a
    // terminator and closes; true when the connection was made.
    bool SendText(int port, const QString &address, const QByteArray &text);

    // Complete, though no exchange of the manager uses them.
    // Accepts one connection on `port` and reads at most 256 bytes of it.
    int ReceiveTcpOnce(int port, QByteArray *buffer);
    // One datagram of `text` (no terminator) to address:port.
    bool SendUdpText(int port, const QString &address, const QByteArray &text);
    // Looks at the next datagram on 127.0.0.1:port (at most 1000 bytes) without taking it.
    int PeekLocalUdp(int port, QByteArray *buffer);
    // One broadcast datagram of `text` with its NUL to address:port.
    bool BroadcastText(int port, const QString &address, const QByteArray &text);
    // One datagram received on any address at `port` (at most 1000 bytes); the
    // sender becomes the peer address. -1 when none arrives in time.
    int ReceiveBroadcast(int port, QByteArray *buffer);
    QString PeerAddressText() const { return m_peer; }

private:
    QString m_peer;
};
