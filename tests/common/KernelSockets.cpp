/*
 * Answers questions about ports from the kernel's text tables, reading the table afresh at each
 * call. UdpBound() goes through rows() and portField(), while Any() walks the TCP table itself and
 * stops at the first match. A table that cannot be opened gives false, just as no match does.
 */
#include "KernelSockets.h"

#include <QFile>
#include <QList>

namespace KernelSockets {

namespace {

// The rows of one of the kernel's socket tables, split into their fields.
QList<QList<QByteArray>> rows(const QString &path)
{
    QList<QList<QByteArray>> out;
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly))
        return out;
    table.readLine();
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine())
        out << line.simplified().split(' ');
    return out;
}

QByteArray portField(quint16 port)
{
    // Ports stand after the address as four upper-case hex digits: 80 becomes ":0050".
    return ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
}

}

bool UdpBound(quint16 port)
{
    const QByteArray wanted = portField(port);
    for (const QList<QByteArray> &f : rows(QStringLiteral("/proc/net/udp")))
        if (f.size() > 1 && f[1].endsWith(wanted))
            return true;
    return false;
}

bool Any(quint16 port, bool remote, std::initializer_list<State> states)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    table.readLine();
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // Field 1 is the local address, 2 the peer's, 3 the state in hex; shorter rows are
        // skipped.
        if (f.size() <= 3 || !f[remote ? 2 : 1].endsWith(wanted))
            continue;
        bool ok = false;
        const int state = f[3].toInt(&ok, 16);
        for (State s : states)
            if (ok && state == s)
                return true;
    }
    return false;
}

}
