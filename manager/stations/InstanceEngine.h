#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The engine commands the manager sends to instance n of a station, on TCP port
// engine base (36874) + n of the station's address: one connection per command,
// the text without terminator, a two-character acknowledgement ("01" accepted),
// the reply where the command has one (read as every text reply is, so an engine
// that keeps the connection open costs only the quiet interval), close. Every
// step has a time limit; each read waits as long as a station's reply
// (Timings::StationReceive), as the window waits for it.
namespace InstanceEngine {

enum Code { Disconnect = 31, Logout = 49, Tone = 50, Message = 51, ResetStatistics = 52, PhoneBook = 53, Call = 54 };

struct Result {
    bool connected = false;
    int ack = 0;            // the acknowledgement read (1 = accepted), 0 when none was read
    QByteArray reply;       // PhoneBook: at most 1000 bytes
    bool replyMissing = false;   // PhoneBook: accepted, but its reply did not come whole in time
    bool accepted() const { return connected && ack == 1; }
};

// The command text: the code, and for Call "$" and the contact identifier.
QByteArray Text(Code code, const QByteArray &argument = QByteArray());
// Runs one command; the acknowledgement of Call is not read. Instances outside
// 1..16 reach no engine. `whileOpen` runs with an accepted result before the
// connection closes (the phone book is shown while its connection stays open).
Result Send(const QString &address, int instance, Code code, const QByteArray &argument = QByteArray(),
            const std::function<void(const Result &)> &whileOpen = {});

// One entry of the phone book that command 53 returns.
struct Contact {
    QByteArray id;
    QString name;   // first and last name joined by a blank, or the one name
};
// Entries separated by "#" (the piece after the last "#" is dropped), each split
// at "$": identifier, then one name or first and last name. Entries without a
// name field are dropped with a trace.
QList<Contact> ParsePhoneBook(const QByteArray &reply);

}
