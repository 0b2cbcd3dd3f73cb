#pragma once
#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <functional>

struct MulticastSettings;

// The console's command line, written once by main() before any thread exists.
extern int InstanceNumber;
extern QString EngineAddress;
extern int EnginePort;
extern QString StartStatusText;

// Held by every engine exchange from before the connection opens until after it
// closes, so at most one engine connection exists at any time. Recursive, because
// a failure box is shown with the lock held and its event loop may run a timer
// slot that sends a command of its own.
extern QRecursiveMutex EngineCommandLock;

// One exchange of the engine command channel: connect (four attempts), send the
// text, read the two-digit acknowledgement (1 = accepted), read the reply where
// the command has one, close.
namespace EngineCommand {

extern const char *const ConnectFailureText; // "SendParameters: Unable to connect to the ORVI Engine!!!"

enum class Outcome { Accepted, Refused, NoConnection };

struct Result {
    Outcome outcome = Outcome::NoConnection;
    QByteArray reply;   // empty unless accepted and the command has a reply
    // Refused by silence: the engine took the connection and the command and
    // answered nothing within the limit, or acknowledged it and left its reply
    // unfinished at the limit. A stopped or busy engine reads it when it goes
    // on, and most likely carries it out then.
    bool unanswered = false;
    // The exchange's place among the connections the engine took, counted from 1
    // (0: no connection was made).
    quint64 exchange = 0;
    bool accepted() const { return outcome == Outcome::Accepted; }
};

// Joins a code and its arguments: "24" + {"2"} -> "24$2"; arguments are inserted
// as they are (callers refuse text holding "$" before building, where they must).
QByteArray Build(const QString &code, const QStringList &args = QStringList());

// Runs one exchange under EngineCommandLock. replySize 0: only the acknowledgement
// is read. A connection failure shows ConnectFailureText and a refusal shows
// refusalText (a silence too: a command sent so has no name), each in a CMsgBox
// "Information" while the lock is held; `silent` shows nothing (the status
// poll). On the GUI thread the socket work runs beside it
// (WaitSign::runBlocking), and the lock and the exchange show the wait cursor
// once they hold the windows more than a moment.
Result Send(const QByteArray &command, int replySize = 0, const QString &refusalText = QString(),
            bool silent = false);

// What the caller makes of the result before any failure message is shown. The
// message's event loop may run an end of the console, which must find a command
// the engine took and left unanswered already marked as such.
using BeforeMessage = std::function<void(const Result &)>;

// The place of the newest exchange the engine answered (an acknowledgement,
// accepted or not, or its close): every command it took on an earlier
// connection has been read by then. 0 before the first.
quint64 LastAnsweredExchange();

// The console's shutdown, once its own commands have gone, ends the link: code
// that returns afterwards from a wait the end came during (a question answered
// by its close, a form) sends nothing more, and is told NoConnection without a
// message. A main window made afterwards opens it again.
void EndLink();
void OpenLink();

// Once the system has asked for the end (QuitSignals::EndAsked), a command not yet
// sent is not sent, whatever wait it was in (the engine lock, the connect
// attempts, a pause before it): it is told NoConnection without a message. The
// status poll, which only asks, goes on until the end stops it. While one of
// these lives on the GUI thread, the commands it sends are the ones the end
// owes (its hang-up) and go all the same. Nests.
class OwedByEnd
{
public:
    OwedByEnd();
    ~OwedByEnd();
    OwedByEnd(const OwedByEnd &) = delete;
    OwedByEnd &operator=(const OwedByEnd &) = delete;
};

// An end nobody is there to answer (the system's request): a failure of its
// commands shows no message box, which would hold the end until someone closes
// it; it goes to the trace instead. Until OpenLink.
void ReportFailuresToTrace();

// The command whose exchange the GUI thread has under way (from the moment it
// holds EngineCommandLock until the exchange returns), empty when none. GUI
// thread only.
QByteArray UnderWay();

// A ready-to-send command: its text, the most reply bytes read after an
// acceptance (0: none), the text shown when the engine refuses it, and the
// name the operator knows it by. A named command the engine took and left
// unanswered is not said to have failed: the engine may still carry it out,
// and NotAnsweredText says so instead. Commands that only ask have no name.
struct Command {
    QByteArray text;
    int replySize = 0;
    QString refusal;
    QString name;
    bool silent = false;
};

// "The ORVI Engine has not answered the <name> command in time: it may still carry it out."
QString NotAnsweredText(const QString &name);

// The refusal text and reply cap of a command text, looked up by the whole text
// first ("24$2") and then by its code ("12"); an unknown code has neither.
Command Describe(const QByteArray &text);

Result Send(const Command &command, const BeforeMessage &beforeMessage = BeforeMessage());

// A question the console asks for itself, to learn what the engine holds: its
// failure is no news to the operator and shows nothing.
Result AskQuietly(const QByteArray &text);

// For an end at once: connects (within a short bound, without the lock), sends
// the command and closes, reading no answer: an engine that is only stopped reads
// it when it goes on. Nothing once the link has ended; no message. Any thread.
void SendWithoutAnswer(const Command &command);

// Tests only: `hold` runs on an exchange's own thread once its command may go
// (an owed one taken for it), right before the command is written: the moment
// an end at once may meet. Null: nothing. Any thread.
void SetBeforeWriteForTests(void (*hold)(const QByteArray &command));

// The hang-up of the console's end goes once, whichever thread gets to it: the
// end's own exchange ("31" under an OwedByEnd) or an end at once on either side
// of the window. True to the first that asks since the link opened. Any thread.
bool TakeEndHangUp();

// For an end at once, from a thread that needs nothing of the window's: what the
// end owes the engine that needs no window, each once, within a short bound as
// a whole. First the command the end owes that the window's thread has under way
// and not sent yet (a LogOut chosen before the end asked, the end's hang-up:
// whatever it waits for, the engine's turn or its connect; one the window's
// exchange is writing goes from there and is waited for), then the end's
// hang-up when the engine may have a call by what it reported last and the
// Calls sent since (see EngineCallMayBeUp). Nothing once the link has ended.
void SendOwedWithoutWindow();

// What the status poll read of the engine's call: `underWay` its state was one
// of a call (ringing, on call), `exchange` the poll's exchange. Status poll.
void NoteEngineCall(quint64 exchange, bool underWay);
// The engine's call as far as its own answers tell, read beside a window's
// thread that may be busy: a call it reported last, or a Call sent to it that no
// status poll it answered since has shown. A hang-up the engine accepted since
// does not count it over: a call may have come on air after it. Any thread.
bool EngineCallMayBeUp();
// A sign-out leaves the engine's call as the console's to forget, as the status
// display forgets it.
void ForgetEngineCall();

// Reply caps.
enum : int { ShortReplySize = 1000, CallStateReplySize = 5000, InterfaceReplySize = 5000, LongReplySize = 50000 };

// One builder per command the console sends. Texts go in as they are.
Command Login(const QString &user, const QString &password, const QString &server, const QString &interfaceIp);
Command PlaceCall(bool hostCall, const QString &identity);
Command LoadCallPage();
// "16$": the settings values, then the auto-dial list and the allowed callers,
// each list joined by "#".
Command SaveSettings(const QStringList &values, const QStringList &autoDialList, const QStringList &allowedCallers);
Command SaveCallSettings();
// The multicast settings are appended only when given (the multicast pseudo-device is chosen).
Command SetInputDevice(const QString &device, const MulticastSettings *multicast = nullptr);
Command SetOutputDevice(const QString &device, int index, const MulticastSettings *multicast = nullptr);
Command SetCodec(int codecIndex);
Command SetPresence(int presence);   // 0 Invisible, 1 Online, 2 Busy, 3 On Call
Command SaveAutoDialList(const QStringList &identities);
Command Disconnect();
Command SetInputVolume(int level);
Command SetOutputVolume(int level);
Command ToggleInputMute();
Command ToggleOutputMute();
Command SetMonitoringVolume(int level);
Command SetMonitoringSpeaker(bool on);
Command StatusPoll();
// Empty text (nothing to send) unless the start status is "Online" or "On Call".
Command GetLoginData(const QString &startStatus);
Command SetMonitoringDevice(const QString &device, int index, const MulticastSettings *multicast = nullptr);
Command SetNetworkLatency(int latencyIndex);   // "Least" 0, "Low" 1, "High" 2, "Higher" 3, "Highest" 4
Command SetInputAgc(int checkState);           // 0 off, 2 on
Command SetOutputAgc(int checkState);
Command ChangeIncomingCodec(const QString &sipId, int codecIndex, const QString &codecText);
Command LogOut();
Command GetNetworkInterfaces();
Command ToggleCallRecording();
Command AddFixedIpContact(const QString &name, const QString &address, const QString &port, const QString &interfaceName);
Command DeleteContact(int row);
Command AddServer(const QString &name, const QString &primaryIp, const QString &secondaryIp, int serverTypeIndex);

// "$BD$EN$interface$multicast IP$NC$port$SR$": what the device commands append
// for the multicast pseudo-devices.
QByteArray MulticastExtension(const MulticastSettings &settings);

// The engine's description of its current call ("14", also part 7 of the login
// data): exactly 41 "$"-fields; any other count gives an empty list.
enum : int { CallStateFieldCount = 41 };
QStringList CallStateFields(const QByteArray &reply);

// The login data ("43"): parts separated by "?*JUX*?", usable only when there
// are exactly eight. An empty reply gives no parts.
extern const char *const LoginDataSeparator;      // "?*JUX*?"
extern const char *const LoginDataIncompleteText; // "Get Login Data Command Failed.."
enum : int { LoginDataPartCount = 8 };
QStringList SplitLoginData(const QByteArray &reply);
inline bool IsCompleteLoginData(const QStringList &parts) { return parts.size() == LoginDataPartCount; }

}
