#pragma once
#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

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
    bool accepted() const { return outcome == Outcome::Accepted; }
};

// Joins a code and its arguments: "24" + {"2"} -> "24$2"; arguments are inserted
// as they are (callers refuse text holding "$" before building, where they must).
QByteArray Build(const QString &code, const QStringList &args = QStringList());

// Runs one exchange under EngineCommandLock. replySize 0: only the acknowledgement
// is read. A connection failure shows ConnectFailureText and a refusal shows
// refusalText, each in a CMsgBox "Information" while the lock is held; `silent`
// shows nothing (the status poll).
Result Send(const QByteArray &command, int replySize = 0, const QString &refusalText = QString(),
            bool silent = false);

}
