/*
 * Stores the auto-dial and allowed-caller lists, tells the server's time of day, names the chosen
 * audio devices, resolves host names and collects server announcements from the network. Both list
 * savers read the open settings dialog and update the console's own copy only once the command has
 * reached the engine or the file is written. The time is a server reply plus the seconds elapsed
 * locally since it was read. The search runs in its own thread and shares its findings through a
 * list guarded by a mutex.
 */
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "SettingsExtras.h"

#include "EngineCommand.h"
#include "LocalFiles.h"
#include "LoggedInScreen.h"
#include "LoginData.h"
#include "ServerFinder.h"
#include "Separators.h"
#include "SettingsDialog.h"
#include "SettingsList.h"
#include "TraceLog.h"
#include "WaitSign.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutexLocker>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <cstring>

QStringList ServerTimeReplies;
// Seconds since midnight UTC, 0 to 86399, so the count drops back to 0 at midnight.
std::function<int()> ServerTimeClock = [] {
    return QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay() / 1000;
};
QStringList FoundServerList;
QMutex FoundServerListLock;

void SaveAutoDialList()
{
    MainScreen *w = MainScreen::existingInstance();
    if (!w || !CurrentSettingsDialog)
        return;
    QStringList ids;
    w->CollectDialList(ids);
    for (const QString &id : ids)
        if (!Separators::checkField(id, QStringLiteral("Auto Dial List entry"), SettingsList::IdentitySeparators()))
            return;
    // The list is the engine's as soon as the command reached it, refused or not.
    if (EngineCommand::Send(EngineCommand::SaveAutoDialList(ids)).outcome != EngineCommand::Outcome::NoConnection)
        w->AutoDialList = ids;
}

void MainScreen::SaveAllowCallFile()
{
    // The user id becomes part of the file name, so one that fails the stem check stops the save
    // before a path is built.
    if (!CurrentSettingsDialog || !LocalFiles::IsSafeFileStem(LoginIdentity.UserId))
        return;
    QStringList ids;
    CollectAllowCallList(ids);
    QList<QByteArray> lines;
    for (const QString &id : ids)
        lines << id.toLatin1();
    if (LocalFiles::WriteLines(GetTempFolderPath() + LoginIdentity.UserId + QStringLiteral("_allowCall.orvi"), lines,
                               false))
        AllowedCallerList = ids;
}

QString MainScreen::GetServerTimeText()
{
    // Without a usable reference the clock starts over once and then gives up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (ServerTimeSynced == 0) {
            const QStringList hms = ServerTimeReplies.value(0).split(QLatin1Char(':'));
            if (hms.size() == 3) {
                ServerTimeReference = hms[0].toInt() * 3600 + hms[1].toInt() * 60 + hms[2].toInt();
                ServerTimeLocalReference = ServerTimeClock();
            }
            ServerTimeSynced = 1;
        }
        if (ServerTimeSynced != 1)
            return QString();
        const int now = ServerTimeClock();
        ServerTimeElapsed = now - ServerTimeLocalReference;
        // A reference serves for differences of 0 to 19 seconds; a negative one arises when the
        // clock passes midnight. Outside that range all four values return to zero and the next
        // pass reads the reply again.
        if (ServerTimeElapsed < 0 || ServerTimeElapsed >= 20) {
            ServerTimeSynced = ServerTimeElapsed = ServerTimeReference = ServerTimeLocalReference = 0;
            continue;
        }
        if (ServerTimeElapsed == 0)
            return QStringLiteral("%1:%2:%3").arg(now / 3600).arg(now / 60 % 60).arg(now % 60);
        // Reply 23:59:58 gives 86398; five seconds later t is 86403, and % 24 turns hour 24 into
        // 0, so the text is 00:00:03.
        const int t = ServerTimeReference + ServerTimeElapsed;
        return QStringLiteral("%1:%2:%3")
            .arg(t / 3600 % 24, 2, 10, QLatin1Char('0'))
            .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(t % 60, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

void MainScreen::ApplyLoginSipPort(int)
{
    SipPort = LoginSipPort;
}

QString MainScreen::CurrentInputDeviceText() const
{
    return g_MainForm.audioDeviceCb->count() > 0 ? g_MainForm.audioDeviceCb->currentText() : QString();
}

QString MainScreen::CurrentOutputDeviceText() const
{
    return g_MainForm.outputDeviceCb->count() > 0 ? g_MainForm.outputDeviceCb->currentText() : QString();
}

// Writes only on success: on every early return the buffer keeps what the caller put there.
void LookUpHostName(const QString &address, char *buffer, int size)
{
    if (!buffer || size <= 0 || QHostAddress(address).protocol() != QAbstractSocket::IPv4Protocol)
        return;
    const QHostInfo info = WaitSign::lookUpHost(address);
    const QByteArray name = info.hostName().toLatin1();
    // A reverse lookup that finds no name hands back the address itself, which counts as a failure
    // here.
    if (info.error() != QHostInfo::NoError || name.isEmpty() || name == address.toLatin1())
        return;
    const int n = qMin(name.size(), size - 1);
    std::memcpy(buffer, name.constData(), size_t(n));
    buffer[n] = '\0';
}

void FindSIPServerThread::run()
{
    // One socket for the whole search; the thread waits in its event loop for the
    // next beacon, and a stop request ends the loop.
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, CServerFinder::Port(),
                     QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint))
        return;
    connect(&socket, &QUdpSocket::readyRead, &socket, [&socket] {
        // readyRead is not emitted again while a datagram waits unread, so each signal has to
        // drain the queue.
        while (socket.hasPendingDatagrams()) {
            const QString announcement = CServerFinder::ServerOf(socket.receiveDatagram(256));
            if (announcement.isEmpty())
                continue;
            QMutexLocker lock(&FoundServerListLock);
            if (FoundServerList.lastIndexOf(announcement) < 0)
                FoundServerList << announcement;
        }
    });
    if (!StopRequested())
        exec();
}
