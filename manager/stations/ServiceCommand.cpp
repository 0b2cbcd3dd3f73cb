/*
 * Builds the text commands of the station service and carries each over a TCP connection of its
 * own. Exchange and SendOnly both go through the local exchange(), which connects, sends and, when
 * a reply cap is given, reads; ExchangeAck uses a Server endpoint instead, because its answer is
 * an acknowledgement and not text. All three do their work inside WaitSign::runBlocking and hand
 * the result back through a captured local. CSocketUtil sends its text through SendOnly, while its
 * other transfers open a socket that lives for one call.
 */
#include "ServiceCommand.h"

#include "Ports.h"
#include "QuitSignals.h"
#include "Server.h"
#include "ServiceClient.h"
#include "Timings.h"
#include "WaitSign.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QtDebug>

namespace ServiceCommand {

const char *const LaunchOrvi = "SERVICE_LAUNCH_ORVI";
const char *const LoadConfigList = "SERVICE_LOAD_ORVI_CONFIG";
const char *const SaveConfig = "SERVICE_SAVE_ORVI_CONFIG";
const char *const DeleteAllInstances = "SERVICE_DELETE_ALL_ORVI_INSTANCES";

QByteArray LoadSelectedConfig(const QString &name)
{
    // The name goes out one byte per character, so characters outside Latin-1 do not survive. The
    // name "Desk" gives "SERVICE_LOAD_SELECTED_ORVI_CONFIG$Desk".
    return "SERVICE_LOAD_SELECTED_ORVI_CONFIG$" + name.toLatin1();
}

QByteArray DeleteSelectedConfig(const QString &name)
{
    return "SERVICE_DELETE_SELECTED_ORVI_CONFIG$" + name.toLatin1();
}

QByteArray RestartOrvi(int instance)
{
    return "SERVICE_RESTART_ORVI," + QByteArray::number(instance);
}

QByteArray DeleteOrvi(int instance)
{
    return "SERVICE_DELETE_ORVI," + QByteArray::number(instance);
}

QByteArray FtpSettings(const QStringList &fields)
{
    return "SERVICE_FTP_SETTINGS," + fields.join(',').toLatin1();
}

QByteArray ShowDirPath()
{
    // The length is given so that the literal's own NUL is sent: 21 characters and the NUL make
    // 22. Without a length the constructor would stop before the NUL.
    return QByteArray("SERVICE_SHOW_DIR_PATH", 22);
}

QByteArray StationVersion()
{
    return QByteArray("STATION_VERSION", 16);
}

namespace {

// Fills the Reply stage by stage: connected, then complete, then bytes. A failure returns at once
// and leaves the later members at their defaults, so a caller can tell from the flags how far the
// exchange came.
Reply exchange(int port, const QString &address, const QByteArray &command, int replyCap, bool nulEnds,
               int connectAttempts, const char *timing)
{
    Reply r;
    ServiceClient client;
    if (!client.Init(port, address) || !client.Connect(connectAttempts)) {
        qInfo("Service of %s: no connection for %s", qPrintable(address), command.left(40).constData());
        return r;
    }
    r.connected = true;
    if (!client.Send(command)) {
        qInfo("Service of %s: %s could not be sent", qPrintable(address), command.left(40).constData());
        return r;
    }
    // With no reply expected, the exchange counts as complete once the command is sent; nothing
    // confirms that the station acted on it.
    if (replyCap <= 0) {
        r.complete = true;
        return r;
    }
    const QByteArray bytes = client.ReceiveText(replyCap, nulEnds, timing, &r.complete);
    if (!r.complete) {
        qInfo("Service of %s: reply to %s refused", qPrintable(address), command.left(40).constData());
        return r;
    }
    // Set only for a complete reply. Text that came in before a refusal is dropped, so bytes stays
    // empty whenever complete is false.
    r.bytes = bytes;
    return r;
}

}

// Every exchange runs beside the window that asks for it, which shows that it
// waits (WaitSign::runBlocking).

// The one-shot sender's exchange: one connect attempt, nothing read.
Reply SendOnly(int port, const QString &address, const QByteArray &command)
{
    Reply r;
    // The cap of 0 makes exchange() return before it reads, so the timing passed here is not used.
    // The lambda writes to the local r, which is why runBlocking must not return before the lambda
    // has ended.
    WaitSign::runBlocking([&] { r = exchange(port, address, command, 0, false, 1, Timings::ReceiveLimit); });
    return r;
}

Reply Exchange(const QString &address, const QByteArray &command, int replyCap, bool nulEnds, const char *timing)
{
    Reply r;
    WaitSign::runBlocking([&] {
        // Up to 4 connect attempts here, against the single one of SendOnly.
        r = exchange(Ports::service(), address, command, replyCap, nulEnds, 4,
                     timing ? timing : Timings::ReceiveLimit);
    });
    return r;
}

int ExchangeAck(const QString &address, const QByteArray &command)
{
    // Stays -1 on both early returns, so a command held back because the manager is ending looks
    // to the caller like an unreachable station. Only the trace tells the two apart.
    int ack = -1;
    WaitSign::runBlocking([&] {
        // The acknowledgement is read as an engine's is, by the socket endpoint.
        Server server;
        server.Open(Ports::service(), address.toLatin1().constData(), Server::TcpClient);
        if (!server.Connect()) {
            server.Close();
            qInfo("Service of %s: no connection for %s", qPrintable(address), command.left(40).constData());
            return;
        }
        // Not once the manager's end has begun, also while the connect lasted.
        if (QuitSignals::EndBegun()) {
            server.Close();
            qInfo("Service of %s: %s not sent, the manager ends", qPrintable(address), command.left(40).constData());
            return;
        }
        server.Send(command.constData(), command.size());
        ack = server.ReceiveAck();
        server.Close();
    });
    return ack;
}

QStringList ConfigNames(const QByteArray &reply)
{
    // The station ends each name with "$": "A$B$" splits into "A", "B" and an empty piece, which
    // is dropped. An empty reply splits into one empty piece, so there is something to remove and
    // the result is an empty list.
    QStringList names = QString::fromLatin1(reply).split('$');
    names.removeLast();
    return names;
}

QString DirectoryInfoText(const QString &base)
{
    // The separator is added here, so base comes without a trailing backslash.
    const QString root = base + "\\JUXLabs";
    return QStringList({"Logs: " + root + "\\ORVI\\Temp", "Archived Logs: " + root + "\\ORVIArchivedLogs",
                        "Saved Configs: " + root + "\\ORVIConfig", "Call Recordings: " + root + "\\ORVIRecordings"})
        .join(QStringLiteral("\n\n"));
}

}

CSocketUtil::CSocketUtil() = default;
CSocketUtil::~CSocketUtil() = default;

void CSocketUtil::Startup() {}
void CSocketUtil::Cleanup() {}

bool CSocketUtil::SendText(int port, const QString &address, const QByteArray &text)
{
    // Reports the connection alone: a send that fails after the connect still gives true and
    // leaves a trace.
    return ServiceCommand::SendOnly(port, address, text).connected;
}

// Waits up to twice the UdpReceive time, once for the connection and once for its first bytes.
// Returns -1, with the buffer untouched, when listening fails or nobody connects, and 0 when the
// connection brings no data.
int CSocketUtil::ReceiveTcpOnce(int port, QByteArray *buffer)
{
    QTcpServer server;
    if (!server.listen(QHostAddress::AnyIPv4, quint16(port)) || !server.waitForNewConnection(Timings::ms(Timings::UdpReceive)))
        return -1;
    QTcpSocket *s = server.nextPendingConnection();
    // Bytes may have arrived with the connection; waiting then would be for further ones.
    if (!s->bytesAvailable())
        s->waitForReadyRead(Timings::ms(Timings::UdpReceive));
    *buffer = s->read(256);
    // The socket is a child of the local server, so it has to go before the server does; its
    // destructor also takes it off the server's list.
    delete s;
    return buffer->size();
}

bool CSocketUtil::SendUdpText(int port, const QString &address, const QByteArray &text)
{
    QUdpSocket s;
    // QHostAddress parses numeric addresses and resolves no host names. An empty text writes 0
    // bytes and so gives false.
    return s.writeDatagram(text, QHostAddress(address), quint16(port)) > 0;
}

namespace {
int receiveOne(QUdpSocket &s, QByteArray *buffer, QString *sender)
{
    // A datagram already queued is taken without waiting.
    if (!s.hasPendingDatagrams() && !s.waitForReadyRead(Timings::ms(Timings::UdpReceive)))
        return -1;
    const QNetworkDatagram d = s.receiveDatagram(1000);
    *buffer = d.data();
    if (sender)
        *sender = d.senderAddress().toString();
    // An empty but valid datagram gives 0, which keeps it apart from the -1 of a timeout or a
    // failed read.
    return d.isValid() ? buffer->size() : -1;
}
}

int CSocketUtil::PeekLocalUdp(int port, QByteArray *buffer)
{
    QUdpSocket s;
    if (!s.bind(QHostAddress::LocalHost, quint16(port)))
        return -1;
    return receiveOne(s, buffer, nullptr);
}

bool CSocketUtil::BroadcastText(int port, const QString &address, const QByteArray &text)
{
    QUdpSocket s;
    // The added NUL counts as payload, so even an empty text sends one byte and can succeed.
    return s.writeDatagram(text + '\0', QHostAddress(address), quint16(port)) > 0;
}

int CSocketUtil::ReceiveBroadcast(int port, QByteArray *buffer)
{
    QUdpSocket s;
    // The sharing flags let other sockets bind the same port at the same time.
    if (!s.bind(QHostAddress::AnyIPv4, quint16(port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return -1;
    // On a timeout receiveOne returns before it sets the sender, so m_peer keeps the address of
    // the previous datagram.
    return receiveOne(s, buffer, &m_peer);
}
