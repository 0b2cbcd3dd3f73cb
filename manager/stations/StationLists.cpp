#include "StationLists.h"

#include <QElapsedTimer>
#include <QRegularExpression>

void StationLists::clear()
{
    serverList.clear();
    addressList.clear();
    indexList.clear();
    lastSeen.clear();
}

int StationLists::indexOfAddress(const QString &address) const
{
    for (int i = 0; i < serverList.size(); ++i)
        if (serverList.at(i).address == address)
            return i;
    return -1;
}

StationLists &Stations()
{
    static StationLists lists;
    return lists;
}

qint64 StationClockMs()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

bool IsIPv4Text(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i)
        if (m.captured(i).toInt() > 255)
            return false;
    return true;
}
