#include "KernelSockets.h"

#include <QFile>
#include <QList>

namespace KernelSockets {

bool Any(quint16 port, bool remote, std::initializer_list<State> states)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    table.readLine();
    for (QByteArray line = table.readLine(); !line.isEmpty(); line = table.readLine()) {
        const QList<QByteArray> f = line.simplified().split(' ');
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
