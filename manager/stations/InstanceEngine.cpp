#include "InstanceEngine.h"

#include "Ports.h"
#include "QuitSignals.h"
#include "Server.h"
#include "Timings.h"
#include "WaitSign.h"

#include <QtDebug>

namespace InstanceEngine {

namespace {
constexpr int PhoneBookSize = 1000;
}

QByteArray Text(Code code, const QByteArray &argument)
{
    QByteArray text = QByteArray::number(int(code));
    if (code == Call)
        text += '$' + argument;
    return text;
}

Result Send(const QString &address, int instance, Code code, const QByteArray &argument,
            const std::function<void(const Result &)> &whileOpen)
{
    Result result;
    if (instance < 1 || instance > 16)
        return result;
    const QByteArray text = Text(code, argument);
    Server server;
    // The window waits for the exchange: an engine answers at once, so one that
    // is silent costs the station reply's short wait, not the long one.
    server.SetReceiveLimit(Timings::StationReceive);
    // The socket work runs beside the window, which shows that it waits; what
    // is shown while the connection stays open is the window's own work.
    WaitSign::runBlocking([&] {
        server.Open(Ports::engineBase() + instance, address.toLatin1().constData(), Server::TcpClient);
        if (!server.Connect()) {
            server.Close();
            qInfo("Engine of instance %d on %s: no connection", instance, qPrintable(address));
            return;
        }
        // Once the end has been asked for (also while the connect attempts
        // lasted), no command goes: the manager's end owes the engines none.
        if (QuitSignals::EndAsked()) {
            server.Close();
            qInfo("Engine of instance %d on %s: command %d not sent, the manager ends", instance,
                  qPrintable(address), int(code));
            return;
        }
        result.connected = true;
        if (!server.Send(text.constData(), text.size()) || code == Call) {
            server.Close();
            return;
        }
        result.ack = server.ReceiveAck();
        if (code == PhoneBook && result.ack == 1) {
            QByteArray buffer(PhoneBookSize, '\0');
            const int n = server.Receive(buffer.data(), PhoneBookSize);
            result.reply = buffer.left(qMax(0, n));
            result.replyMissing = n < 0;
        }
    });
    // A reply that did not come whole in time tells nothing (an empty book
    // would say nobody is online): as an unanswered command, nothing is shown.
    if (whileOpen && result.accepted() && !result.replyMissing)
        whileOpen(result);
    server.Close();
    return result;
}

QList<Contact> ParsePhoneBook(const QByteArray &reply)
{
    QList<QByteArray> entries = reply.split('#');
    entries.removeLast();
    QList<Contact> contacts;
    for (const QByteArray &entry : qAsConst(entries)) {
        const QList<QByteArray> fields = entry.split('$');
        if (fields.size() < 2) {
            qInfo("Phone book: entry \"%s\" without a name dropped", entry.constData());
            continue;
        }
        Contact c;
        c.id = fields.at(0);
        c.name = QString::fromLatin1(fields.size() == 3 ? fields.at(1) + ' ' + fields.at(2) : fields.at(1));
        contacts.append(c);
    }
    return contacts;
}

}
