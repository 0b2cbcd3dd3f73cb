#include "EngineCommand.h"

#include "CMsgBox.h"
#include "QuitSignals.h"
#include "Server.h"
#include "TcpConnect.h"
#include "ValueRecords.h"
#include "WaitSign.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>
#include <sys/socket.h>
#include <unistd.h>

int InstanceNumber = 0;
QString EngineAddress;
int EnginePort = 0;
QString StartStatusText;
QRecursiveMutex EngineCommandLock;

namespace EngineCommand {

const char *const ConnectFailureText = "SendParameters: Unable to connect to the ORVI Engine!!!";
const char *const LoginDataSeparator = "?*JUX*?";
const char *const LoginDataIncompleteText = "Get Login Data Command Failed..";

namespace {

// The connect of a command sent without waiting for its answer, and all that
// the thread beside the window sends: well inside the bound of an end at once.
constexpr int kSendWithoutAnswerConnectMs = 500;

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Read by the status poll's thread too.
std::atomic<bool> g_linkEnded{false};
// GUI thread only.
bool g_failuresToTrace = false;
QByteArray g_underWay;
int g_owedByEnd = 0;
// Written under EngineCommandLock, read anywhere.
std::atomic<quint64> g_exchanges{0};
std::atomic<quint64> g_lastAnswered{0};

// What an end at once owes the engine, shared with the thread that sends it
// beside the window's. Guarded by g_owedLock, which is held only to read or
// change them, and by an exchange from taking its owed command to writing it:
// never across a wait.
std::timed_mutex g_owedLock;
QByteArray g_owedUnsent;        // the owed command the GUI thread has under way, not sent yet
bool g_endHangUpSent = false;   // the end's hang-up has gone

// The engine's call by its own answers. The status poll writes the first two
// (the state first), the GUI thread's exchanges the third; read anywhere.
std::atomic<bool> g_engineReportsCall{false};
std::atomic<quint64> g_callReportedAt{0};   // the exchange of the poll that reported the state
std::atomic<quint64> g_callSent{0};         // the exchange of the last Call that may have gone
// Tests only (SetBeforeWriteForTests).
std::atomic<void (*)(const QByteArray &)> g_beforeWrite{nullptr};

struct Entry {
    const char *key;      // whole text or code
    int replySize;
    const char *refusal;
    // What the operator knows the command by; none for the commands that only
    // ask, whose silence leaves nothing the engine may still do.
    const char *name;
};

// Every command the console sends. "43" has two refusal texts, chosen by the
// start status (GetLoginData below); "42" fails silently.
const Entry kTable[] = {
    {"0", ShortReplySize, "Login Failed.", "Login"},
    {"12", ShortReplySize, "Call Command Failed!!!", "Call"},
    {"14", CallStateReplySize, "Load Call Page Command Failed.", nullptr},
    {"16", 0, "Save Settings Command Failed!!!", "Save Settings"},
    {"18", 0, "Save Call Settings Command Failed.", "Save Call Settings"},
    {"21", 0, "Set Input Device Command Failed.", "Set Input Device"},
    {"22", 0, "Set Output Device Command Failed.", "Set Output Device"},
    {"23", 0, "Set Codec Command Failed.", "Set Codec"},
    {"24$0", 0, "Invisible Status Command Failed.", "Invisible Status"},
    {"24$1", 0, "Online Status Command Failed.", "Online Status"},
    {"24$2", 0, "Busy Status Command Failed.", "Busy Status"},
    {"24$3", 0, "On Call Status Command Failed.", "On Call Status"},
    {"28", 0, "Auto Dial List Save Command Failed!!!", "Auto Dial List Save"},
    {"31", 0, "Disconnect Failed.", "Disconnect"},
    {"32", 0, "Input Device Volume Command Failed.", "Input Device Volume"},
    {"33", 0, "Output Device Volume Command Failed.", "Output Device Volume"},
    {"34", 0, "Input Device Mute Command Failed.", "Input Device Mute"},
    {"35", 0, "Output Device Mute Command Failed.", "Output Device Mute"},
    {"37", 0, "On Air Volume Command Failed!!!", "On Air Volume"},
    {"39", 0, "On Air Mute Command Failed!!!", "On Air Mute"},
    {"42", LongReplySize, "", nullptr},
    {"43", LongReplySize, "", nullptr},
    {"44", 0, "On Air Device Command Failed!!!", "On Air Device"},
    {"45", 0, "N/W Latency Command Failed!!!", "N/W Latency"},
    {"46", 0, "Input AGC Command Failed!!!", "Input AGC"},
    {"47", 0, "Output AGC Command Failed!!!", "Output AGC"},
    {"48", 0, "Change Incoming Codec for Participant Command Failed!!!", "Change Incoming Codec for Participant"},
    {"49", 0, "LogOut Command Failed!!!", "LogOut"},
    {"57", InterfaceReplySize, "Failed to get network interfaces.", nullptr},
    {"58", 0, "Call Recording command Failed!!!", "Call Recording"},
    {"59", 0, "Add Fix IP Contact command Failed!!!", "Add Fix IP Contact"},
    {"60", 0, "Delete command Failed!!!", "Delete"},
    {"61", 0, "Add Server command Failed!!!", "Add Server"},
};

const Entry *find(const QByteArray &key)
{
    for (const Entry &e : kTable) {
        if (key == e.key)
            return &e;
    }
    return nullptr;
}

Command make(const QByteArray &text)
{
    return Describe(text);
}

Command make(const char *code, const QStringList &args)
{
    return Describe(Build(QLatin1String(code), args));
}

QByteArray withMulticast(QByteArray text, const MulticastSettings *multicast)
{
    if (multicast)
        text += MulticastExtension(*multicast);
    return text;
}

}

QByteArray Build(const QString &code, const QStringList &args)
{
    QByteArray text = code.toLatin1();
    for (const QString &a : args)
        text += '$' + a.toLatin1();
    return text;
}

Command Describe(const QByteArray &text)
{
    Command c;
    c.text = text;
    const int dollar = text.indexOf('$');
    const Entry *e = find(text);
    if (!e)
        e = find(dollar < 0 ? text : text.left(dollar));
    if (e) {
        c.replySize = e->replySize;
        c.refusal = QString::fromLatin1(e->refusal);
        c.name = QString::fromLatin1(e->name);
    }
    c.silent = text == "42";
    return c;
}

QString NotAnsweredText(const QString &name)
{
    return QStringLiteral("The ORVI Engine has not answered the ") + name
           + QStringLiteral(" command in time: it may still carry it out.");
}

void EndLink() { g_linkEnded = true; }

void OpenLink()
{
    g_linkEnded = false;
    g_failuresToTrace = false;
    {
        const std::lock_guard<std::timed_mutex> lock(g_owedLock);
        g_owedUnsent.clear();
        g_endHangUpSent = false;
    }
    ForgetEngineCall();
}

void ReportFailuresToTrace() { g_failuresToTrace = true; }

OwedByEnd::OwedByEnd() { ++g_owedByEnd; }

OwedByEnd::~OwedByEnd() { --g_owedByEnd; }

namespace {

// Whether a command not yet sent may still go: not once the link has ended,
// nor once the system has asked for the end, whatever wait the command was in
// when the request came (the engine lock, the connect attempts, a pause before
// it), unless the end owes it. Any thread.
bool mayGo(bool owedByEnd)
{
    return !g_linkEnded && (owedByEnd || !QuitSignals::EndAsked());
}

// The owed command the GUI thread has under way, taken for its own exchange to
// send: false when the thread beside the window has sent it, or the end's
// hang-up has gone another way. The caller holds g_owedLock.
bool takeOwed(const QByteArray &command)
{
    if (g_owedUnsent != command)
        return false;
    g_owedUnsent.clear();
    if (command == Disconnect().text) {
        if (g_endHangUpSent)
            return false;
        g_endHangUpSent = true;
    }
    return true;
}

// The socket work of one exchange: no widget, no message, no lock (the caller
// holds it), so that it can run beside the GUI thread. `owed`: the command is
// the one the end owes, which an end at once may send beside the window
// instead (`*sentBeside` then, and this exchange sends nothing).
Result exchange(const QByteArray &command, int replySize, bool owedByEnd, bool owed, bool *sentBeside)
{
    Result result;
    Server server;
    server.Open(EnginePort, EngineAddress.toLatin1().constData(), Server::TcpClient);
    if (EnginePort <= 0 || EnginePort > 65535 || !server.Connect()) {
        server.Close();
        result.outcome = Outcome::NoConnection;
        return result;
    }
    const quint64 number = ++g_exchanges;
    // A Call is one the engine may place from before the last look at whether it
    // may go: an end at once whose request comes after that look finds it. One
    // that does not go, or that the engine refuses, is none.
    const bool call = command.startsWith("12$");
    const quint64 callBefore = call ? g_callSent.exchange(number) : 0;
    const auto noCall = [&] {
        quint64 mine = number;
        if (call)
            g_callSent.compare_exchange_strong(mine, callBefore);
    };
    // The connect attempts may have lasted: the end may have been asked for
    // meanwhile. The engine then reads a connection closed without a request.
    const bool mayStillGo = mayGo(owedByEnd);
    // An owed command is taken from the end at once only as it is written: one
    // that comes between finds it being written and waits for that.
    std::unique_lock<std::timed_mutex> owedWrite(g_owedLock, std::defer_lock);
    if (owed && mayStillGo)
        owedWrite.lock();
    if (!mayStillGo || (owed && !takeOwed(command))) {
        *sentBeside = mayStillGo;
        noCall();
        server.Close();
        result.outcome = Outcome::NoConnection;
        return result;
    }
    result.exchange = number;
    if (void (*hold)(const QByteArray &) = g_beforeWrite.load())
        hold(command);
    server.Send(command.constData(), command.size());
    if (owedWrite.owns_lock())
        owedWrite.unlock();
    const int ack = server.ReceiveAck();
    // Only a byte tells that the engine reads its requests again: a connection
    // cut without one is also what an engine that ended leaves.
    if (server.AckArrived())
        g_lastAnswered = result.exchange;
    if (ack != 1) {
        if (server.AckArrived())
            noCall();
        server.Close();
        result.outcome = Outcome::Refused;
        result.unanswered = server.AckTimedOut();
        return result;
    }
    result.outcome = Outcome::Accepted;
    if (replySize > 0) {
        // Only what arrived is kept, so the buffer need not be cleared first: the
        // status poll asks four times a second with room for 50 000 bytes.
        QByteArray buffer(replySize, Qt::Uninitialized);
        const int n = server.Receive(buffer.data(), replySize);
        if (n > 0)
            result.reply = buffer.left(n);
        // A reply that did not come whole in time is not an empty one: the
        // engine has the command and what it made of it is not known, as with
        // a silence before the acknowledgement (a Call it reports "Participant
        // Offline" for late is not a call placed).
        if (n < 0) {
            result.outcome = Outcome::Refused;
            result.unanswered = true;
            result.reply.clear();
        }
    }
    server.Close();
    return result;
}

// EngineCommandLock, taken as a wait (WaitSign::Lock) and released once.
class EngineLock
{
public:
    EngineLock() { WaitSign::Lock(EngineCommandLock); }
    ~EngineLock() { EngineCommandLock.unlock(); }
    EngineLock(const EngineLock &) = delete;
    EngineLock &operator=(const EngineLock &) = delete;
};

}

quint64 LastAnsweredExchange() { return g_lastAnswered; }

QByteArray UnderWay() { return g_underWay; }

namespace {

void sendWithoutAnswer(const QByteArray &text, int connectMs)
{
    if (g_linkEnded || text.isEmpty() || connectMs <= 0)
        return;
    // Linux takes a connect to 0.0.0.0 as one to this machine; an engine address
    // that was never given must not reach whatever listens locally.
    if (EngineAddress == QLatin1String("0.0.0.0"))
        return;
    int error = 0;
    const int fd = TcpConnect::Open(EngineAddress, EnginePort, connectMs, {}, &error);
    if (fd < 0)
        return;
    // A request of a few bytes fits the new connection's send buffer whole; the
    // system delivers it after the close, also once this process has ended.
    [[maybe_unused]] const ssize_t sent = ::send(fd, text.constData(), size_t(text.size()), MSG_NOSIGNAL);
    ::close(fd);
}

void setOwed(const QByteArray &command)
{
    const std::lock_guard<std::timed_mutex> lock(g_owedLock);
    g_owedUnsent = command;
}

void clearOwed(const QByteArray &command)
{
    const std::lock_guard<std::timed_mutex> lock(g_owedLock);
    if (g_owedUnsent == command)
        g_owedUnsent.clear();
}

}

void SetBeforeWriteForTests(void (*hold)(const QByteArray &command)) { g_beforeWrite = hold; }

void SendWithoutAnswer(const Command &command) { sendWithoutAnswer(command.text, kSendWithoutAnswerConnectMs); }

bool TakeEndHangUp()
{
    const std::lock_guard<std::timed_mutex> lock(g_owedLock);
    return !std::exchange(g_endHangUpSent, true);
}

void SendOwedWithoutWindow()
{
    if (g_linkEnded)
        return;
    const QDeadlineTimer within(kSendWithoutAnswerConnectMs);
    const QByteArray hangUp = Disconnect().text;
    QByteArray owed;
    bool hangUpToo = false;
    {
        // The window's exchange may be writing its owed command: that goes, and
        // is not sent a second time.
        std::unique_lock<std::timed_mutex> lock(g_owedLock, std::defer_lock);
        if (!lock.try_lock_for(std::chrono::milliseconds(within.remainingTime())))
            return;
        owed = std::exchange(g_owedUnsent, QByteArray());
        if (owed == hangUp && std::exchange(g_endHangUpSent, true))
            owed.clear();
        hangUpToo = EngineCallMayBeUp() && !std::exchange(g_endHangUpSent, true);
    }
    sendWithoutAnswer(owed, int(within.remainingTime()));
    if (hangUpToo)
        sendWithoutAnswer(hangUp, int(within.remainingTime()));
}

void NoteEngineCall(quint64 exchange, bool underWay)
{
    g_engineReportsCall = underWay;
    g_callReportedAt = exchange;
}

bool EngineCallMayBeUp()
{
    const quint64 reportedAt = g_callReportedAt;
    return g_engineReportsCall || g_callSent > reportedAt;
}

void ForgetEngineCall()
{
    g_engineReportsCall = false;
    g_callSent = 0;
}

namespace {

Result sendAndTell(const QByteArray &command, int replySize, const QString &refusalText, const QString &name,
                   bool silent, const BeforeMessage &beforeMessage)
{
    Result result;
    const bool gui = onGuiThread();
    // The status poll (the silent command) only asks: it goes on until the end
    // stops it, so that the end finds the engine's call as it stands.
    const bool owedByEnd = (gui && g_owedByEnd > 0) || silent;
    // The one the end owes that an end at once sends beside the window unless
    // this exchange has.
    const bool owed = gui && g_owedByEnd > 0 && !silent;
    // A command of a timer that runs in this one's failure message is not one
    // the end owes.
    const int owedDepth = gui ? std::exchange(g_owedByEnd, 0) : 0;
    const auto owedBack = qScopeGuard([&] {
        if (gui)
            g_owedByEnd = owedDepth;
    });
    // Neither sent nor told: an end stopped it.
    const auto notSent = [&] {
        if (beforeMessage)
            beforeMessage(result);
        return result;
    };
    if (!mayGo(owedByEnd))
        return notSent();
    if (owed)
        setOwed(command);
    const auto owedGone = qScopeGuard([&] {
        if (owed)
            clearOwed(command);
    });
    bool sentBeside = false;
    // The status poll may hold the lock through an exchange of its own with an
    // engine that does not answer: the wait for it and this exchange are one
    // wait of the windows.
    std::unique_ptr<WaitSign::Span> span = std::make_unique<WaitSign::Span>();
    EngineLock lock;
    // The end may have been asked for while the lock was waited for.
    if (!mayGo(owedByEnd))
        return notSent();
    {
        // A failure box shown under the lock may run a command of its own.
        const QByteArray outer = gui ? g_underWay : QByteArray();
        if (gui)
            g_underWay = command;
        WaitSign::runBlocking([&] { result = exchange(command, replySize, owedByEnd, owed, &sentBeside); });
        if (gui)
            g_underWay = outer;
    }
    span.reset();
    if (sentBeside)
        return notSent();
    // Dropped after its connect, the end having been asked for meanwhile.
    if (result.outcome == Outcome::NoConnection && !mayGo(owedByEnd))
        return notSent();
    if (beforeMessage)
        beforeMessage(result);
    if (silent)
        return result;
    QString failure;
    if (result.outcome == Outcome::NoConnection)
        failure = QLatin1String(ConnectFailureText);
    else if (result.outcome == Outcome::Refused && result.unanswered && !name.isEmpty())
        failure = NotAnsweredText(name);
    else if (result.outcome == Outcome::Refused)
        failure = refusalText;
    if (failure.isEmpty())
        return result;
    if (g_failuresToTrace)
        qWarning("Engine command %s during the end: %s", command.split('$').value(0).constData(),
                 qPrintable(failure));
    else
        CMsgBox box("Information", failure);
    return result;
}

}

Result Send(const QByteArray &command, int replySize, const QString &refusalText, bool silent)
{
    return sendAndTell(command, replySize, refusalText, QString(), silent, BeforeMessage());
}

Result Send(const Command &command, const BeforeMessage &beforeMessage)
{
    return sendAndTell(command.text, command.replySize, command.refusal, command.name, command.silent, beforeMessage);
}

Result AskQuietly(const QByteArray &text)
{
    Command ask = Describe(text);
    ask.silent = true;
    return Send(ask);
}

Command Login(const QString &user, const QString &password, const QString &server, const QString &interfaceIp)
{
    return make("0", {user, password, server, interfaceIp});
}

Command PlaceCall(bool hostCall, const QString &identity)
{
    return make("12", {hostCall ? "1" : "2", identity});
}

Command LoadCallPage() { return make("14"); }

Command SaveSettings(const QStringList &values, const QStringList &autoDialList, const QStringList &allowedCallers)
{
    return make("16", {values.join('$'), autoDialList.join('#'), allowedCallers.join('#')});
}

Command SaveCallSettings() { return make("18"); }

Command SetInputDevice(const QString &device, const MulticastSettings *multicast)
{
    return Describe(withMulticast(Build("21", {device}), multicast));
}

Command SetOutputDevice(const QString &device, int index, const MulticastSettings *multicast)
{
    return Describe(withMulticast(Build("22", {device, QString::number(index)}), multicast));
}

Command SetCodec(int codecIndex) { return make("23", {QString::number(codecIndex)}); }
Command SetPresence(int presence) { return make("24", {QString::number(presence)}); }

Command SaveAutoDialList(const QStringList &identities)
{
    // An empty list still carries its "$": "28$".
    return make(QByteArray("28$") + identities.join('$').toLatin1());
}

Command Disconnect() { return make("31"); }
Command SetInputVolume(int level) { return make("32", {QString::number(level)}); }
Command SetOutputVolume(int level) { return make("33", {QString::number(level)}); }
Command ToggleInputMute() { return make("34"); }
Command ToggleOutputMute() { return make("35"); }
Command SetMonitoringVolume(int level) { return make("37", {QString::number(level)}); }
Command SetMonitoringSpeaker(bool on) { return make("39", {on ? "1" : "0"}); }
Command StatusPoll() { return make("42"); }

Command GetLoginData(const QString &startStatus)
{
    Command c = make("43");
    if (startStatus == QLatin1String("Online"))
        c.refusal = QStringLiteral("Load Phonebook Command Failed.");
    else if (startStatus == QLatin1String("On Call"))
        c.refusal = QStringLiteral("Get Login Data Command Failed.");
    else
        c = Command();
    return c;
}

Command SetMonitoringDevice(const QString &device, int index, const MulticastSettings *multicast)
{
    return Describe(withMulticast(Build("44", {device, QString::number(index)}), multicast));
}

Command SetNetworkLatency(int latencyIndex) { return make("45", {QString::number(latencyIndex)}); }
Command SetInputAgc(int checkState) { return make("46", {QString::number(checkState)}); }
Command SetOutputAgc(int checkState) { return make("47", {QString::number(checkState)}); }

Command ChangeIncomingCodec(const QString &sipId, int codecIndex, const QString &codecText)
{
    return make("48", {sipId, QString::number(codecIndex), codecText});
}

Command LogOut() { return make("49"); }
Command GetNetworkInterfaces() { return make("57"); }
Command ToggleCallRecording() { return make("58"); }

Command AddFixedIpContact(const QString &name, const QString &address, const QString &port, const QString &interfaceName)
{
    return make("59", {name, address, port, interfaceName});
}

Command DeleteContact(int row) { return make("60", {QString::number(row)}); }

Command AddServer(const QString &name, const QString &primaryIp, const QString &secondaryIp, int serverTypeIndex)
{
    return make("61", {name, primaryIp, secondaryIp, QString::number(serverTypeIndex)});
}

QByteArray MulticastExtension(const MulticastSettings &s)
{
    QByteArray text;
    for (const QString *field : {&s.BD, &s.EN, &s.InterfaceIP, &s.MulticastIP, &s.NC, &s.Port, &s.SR})
        text += '$' + field->toLatin1();
    return text + '$';
}

QStringList CallStateFields(const QByteArray &reply)
{
    const QStringList fields = QString::fromLatin1(reply).split(QLatin1Char('$'));
    return fields.size() == CallStateFieldCount ? fields : QStringList();
}

QStringList SplitLoginData(const QByteArray &reply)
{
    if (reply.isEmpty())
        return QStringList();
    return QString::fromLatin1(reply).split(QLatin1String(LoginDataSeparator));
}

}
