/*
 * Exchanges small UDP datagrams over the loopback address: one thread keeps sending this
 * instance's login status, another waits for requests to bring the window back. Neither touches a
 * widget from its own thread; both queue the work to the window's thread, and the status comes
 * back as a payload guarded by m_lock. Two more threads use the same queue, one to prepare the SIP
 * and audio fields and one to wait until the phonebook timer has stopped. The loops end on a stop
 * request or when Pause returns false.
 */
#include "ManagerLinkThreads.h"
#include "ui_MainWindow.h"
#include "EngineCommand.h"
#include "LoggedInScreen.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "AudioObjects.h"
#include "PlainText.h"
#include "Ports.h"
#include "RegistryAccess.h"
#include "TraceLog.h"

#include <QComboBox>
#include <QDebug>
#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>

// Builds four comma-separated fields in either state, so a reader can rely on the positions.
// Instance 2 with user "studio" and one call gives "2,studio,<ip>:9142,On Call"; without a login
// it gives "2,--,--,Not Logged In".
QByteArray InstanceStatusPayload(int instanceNumber, bool loggedIn, const QString &userName,
                                 const QString &interfaceIp, int callCount)
{
    QStringList fields{QString::number(instanceNumber)};
    if (loggedIn)
        fields << userName << interfaceIp + ':' + QString::number(9140 + instanceNumber)
               << (callCount > 0 ? QStringLiteral("On Call") : QStringLiteral("Logged In"));
    else
        fields << QStringLiteral("--") << QStringLiteral("--") << QStringLiteral("Not Logged In");
    return fields.join(',').toLatin1();
}

// Only the first comma field before the first zero byte counts, and it must match exactly:
// "RestoreToFront,2" asks for the front. An empty datagram gives an empty field and so None.
RestoreRequest ParseRestoreRequest(const QByteArray &datagram)
{
    const int nul = datagram.indexOf('\0');
    const QByteArray text = nul < 0 ? datagram : datagram.left(nul);
    const QByteArray first = text.split(',').value(0);
    if (first == "RestoreToCenter")
        return RestoreRequest::ToCenter;
    if (first == "RestoreToFront")
        return RestoreRequest::ToFront;
    return RestoreRequest::None;
}

namespace {

// Runs `work` on the thread of `context`, the window's thread for the process-wide
// thread objects (they are made there, before main); the caller does not wait.
// Work still queued when the object goes is dropped with it.
template <typename Work>
void OnWindowThread(QObject *context, Work work)
{
    // The call is queued even from the window's own thread, so the work runs after the caller has
    // moved on and must not hold references to its locals.
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

}

void InstanceInitStatusThread::SetStatus(int instanceNumber, bool loggedIn, const QString &userName,
                                         const QString &interfaceIp, int callCount)
{
    const QByteArray payload = InstanceStatusPayload(instanceNumber, loggedIn, userName, interfaceIp, callCount);
    // The payload is built before the lock is taken, so the sending thread waits for no more than
    // the assignment.
    QMutexLocker lock(&m_lock);
    m_payload = payload;
}

void InstanceInitStatusThread::AskWindowForStatus()
{
    if (m_asked.exchange(true))
        return;   // the last question is still waiting for the window
    OnWindowThread(this, [this] {
        // Cleared before the checks below: if it stayed set after an early return, no further
        // question would be asked.
        m_asked = false;
        const MainScreen *w = MainScreen::existingInstance();
        // Without a window or its boxes the last payload stays and goes on being sent.
        if (!w || !g_MainForm.qUserNameCB || !g_MainForm.qInterfaceIpCB)
            return;
        SetStatus(InstanceNumber, LoginState == 1, g_MainForm.qUserNameCB->currentText(),
                  g_MainForm.qInterfaceIpCB->currentText(), w->Calls.CallLineCount);
    });
}

// The answer to a question arrives later through the window's queue, so a datagram may carry the
// status of an earlier pass, and the first pass often has nothing to send.
void InstanceInitStatusThread::run()
{
    QUdpSocket socket;
    while (!StopRequested()) {
        AskWindowForStatus();
        QByteArray payload;
        {
            // Copied under the lock and sent outside it, so that SetStatus never waits for the
            // socket.
            QMutexLocker lock(&m_lock);
            payload = m_payload;
        }
        // Nothing goes out before the window has said who is logged in.
        if (!payload.isEmpty())
            socket.writeDatagram(payload, QHostAddress::LocalHost, Ports::instanceStatus());
        if (!Pause(10))
            return;
    }
}

int OrviManagerReceiverThread::Port() const
{
    // Each instance number gets its own port, which lets several consoles listen on one machine.
    return Ports::restoreBase() + InstanceNumber;
}

void OrviManagerReceiverThread::run()
{
    const int port = Port();
    QUdpSocket socket;
    // The range is tested before the cast, because 65536 would wrap to 0 and bind to whatever port
    // the system picks. If the port cannot be bound, the thread ends without having reported
    // itself as listening.
    if (port <= 0 || port > 65535 || !socket.bind(QHostAddress::LocalHost, quint16(port)))
        return;
    // The thread waits in its event loop for the next datagram; a stop request
    // ends the loop.
    connect(&socket, &QUdpSocket::readyRead, &socket, [this, &socket] {
        // One readyRead may stand for several datagrams, so the queue is emptied each time.
        while (socket.hasPendingDatagrams()) {
            // Longer datagrams are cut to 256 bytes; the rest is discarded by the read.
            QByteArray buffer(256, '\0');
            const qint64 n = socket.readDatagram(buffer.data(), buffer.size());
            if (n <= 0)
                continue;
            buffer.truncate(int(n));
            const int nul = buffer.indexOf('\0');
            const QString text = QString::fromLatin1(nul < 0 ? buffer : buffer.left(nul));
            qDebug().noquote() << '"' + text + '"';
            for (const QString &field : text.split(QLatin1Char(',')))
                qDebug().noquote() << field;
            switch (ParseRestoreRequest(buffer)) {
            case RestoreRequest::ToCenter:
                // The window is looked up when the queued work runs and not here, since it may be
                // gone by then.
                OnWindowThread(this, [] {
                    if (MainScreen *w = MainScreen::existingInstance())
                        w->RestoreDefault();
                });
                break;
            case RestoreRequest::ToFront:
                OnWindowThread(this, [] {
                    if (MainScreen *w = MainScreen::existingInstance())
                        w->RestoreToFront();
                });
                break;
            case RestoreRequest::None:
                break;
            }
        }
    });
    m_listening = true;
    // A stop asked for before this point skips the event loop altogether.
    if (!StopRequested())
        exec();
    m_listening = false;
}

void SipInitializeThread::run()
{
    // The thread ends as soon as the work is queued, so its end does not mean that Initialize has
    // run.
    OnWindowThread(this, [] { Initialize(); });
}

// Runs on the window's thread and takes one of two paths. Before an automatic login is done it
// reads the sample rate and sets the SIP port; afterwards it resets the device boxes instead.
void SipInitializeThread::Initialize()
{
    MainScreen *w = MainScreen::existingInstance();
    if (!w)
        return;
    try {
        if (!AutoLoginDone) {
            const QByteArray sp = ReadConsoleRegistryValue(QStringLiteral("SP"));
            const QByteArray sr = ReadConsoleRegistryValue(QStringLiteral("SR"));
            if (!sp.isEmpty())
                (void)sp.toInt(nullptr, 10);   // read and not used
            if (!sr.isEmpty()) {
                // A rate that is no positive number would leave the audio objects
                // dividing by it; it leaves the rate as it was.
                bool ok = false;
                // "44100" is taken as the rate, while "44k" fails the conversion and "0" fails the
                // test; both leave SampleRate alone.
                const int rate = sr.toInt(&ok, 10);
                if (ok && rate > 0)
                    SampleRate = rate;
            }
            w->SipPort = LoginSipPort;
            return;
        }
        TraceCritical(4190, QStringLiteral(" -> in SipInitializeThread::run()"),
                      QStringLiteral(" SIP Registration is initiated at port: ") + QString::number(0) + '\n');
        // The lists this start would fill the boxes from hold nothing here.
        const QStringList inputs, outputs;
        // With an empty list only the clearing takes effect and "Current_Device" keeps its former
        // value.
        auto refill = [](QComboBox *box, const QStringList &names) {
            box->clear();
            for (const QString &name : names) {
                box->addItem(name);
                box->setItemData(box->count() - 1, PlainText::Shown(name), Qt::ToolTipRole);
            }
            if (!names.isEmpty())
                box->setProperty("Current_Device", QStringLiteral("0"));
        };
        refill(g_MainForm.audioDeviceCb, inputs);
        g_MainForm.TalkbackDeviceCb->setFixedSize(170, 15);
        g_MainForm.TalkbackDeviceCb->setFocusPolicy(Qt::NoFocus);
        g_MainForm.TalkbackDeviceCb->clear();
        // "Off" takes entry 0, so the first device would sit at entry 1. Without devices the box
        // stays empty, with no "Off" either.
        if (!inputs.isEmpty()) {
            g_MainForm.TalkbackDeviceCb->addItem(QStringLiteral("Off"));
            g_MainForm.TalkbackDeviceCb->setCurrentIndex(0);
            for (const QString &name : inputs) {
                g_MainForm.TalkbackDeviceCb->addItem(name);
                g_MainForm.TalkbackDeviceCb->setItemData(g_MainForm.TalkbackDeviceCb->count() - 1,
                                                         PlainText::Shown(name), Qt::ToolTipRole);
            }
            g_MainForm.TalkbackDeviceCb->setProperty("Current_Device", QStringLiteral("0"));
        }
        refill(g_MainForm.outputDeviceCb, outputs);
    } catch (...) {
        // Whatever went wrong ends this start; the console goes on.
    }
}

// Waits until the phonebook timer is no longer active. m_timerActive is -1 before the first
// answer, 1 while the timer runs and 0 once it does not, so the thread cannot end before the
// window has answered.
void LoginStatusThread::run()
{
    m_timerActive = -1;
    m_asked = false;
    while (!StopRequested()) {
        if (!m_asked.exchange(true)) {
            OnWindowThread(this, [this] {
                const MainScreen *w = MainScreen::existingInstance();
                // A missing window or timer counts as stopped, so the thread does not wait for
                // something that is not there.
                m_timerActive = w && w->m_pPhonebookUpdateTimer && w->m_pPhonebookUpdateTimer->isActive() ? 1 : 0;
                // Released only after the answer is stored, which keeps at most one question in
                // the window's queue.
                m_asked = false;
            });
        }
        if (m_timerActive == 0)
            return;
        if (!Pause(10))
            return;
    }
}

// Looks only at the local interfaces and contacts no host: true means that an interface which is
// up, running and not loopback holds a global address, not that anything answers.
bool IsConnectedToInternet()
{
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &e : i.addressEntries())
            if (e.ip().isGlobal())
                return true;
    }
    return false;
}
