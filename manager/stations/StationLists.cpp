/*
 * Holds the manager's station lists and finds stations in them by address. A single lookup scans
 * the server list; a pass with many lookups uses StationsByAddress, which sorts hashes of the
 * addresses once and then searches them by halves. The clock that stamps lastSeen and the check
 * for IPv4 text stand beside them.
 */
#include "StationLists.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>

// The lists refer to each other by position and address, so they are emptied together. A
// StationsByAddress made earlier still holds the old indexes and needs Invalidate().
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

// By the hash of each address: one look at each address to make the table, where
// ordering by the addresses themselves compared them again and again, and with a
// hundred stations announcing each second the passes are frequent.
void StationsByAddress::make()
{
    if (m_made)
        return;
    m_records.resize(size_t(m_lists.serverList.size()));
    for (int i = 0; i < m_lists.serverList.size(); ++i)
        m_records[size_t(i)] = {qHash(m_lists.serverList.at(i).address), i};
    std::sort(m_records.begin(), m_records.end());
    m_addresses.resize(size_t(m_lists.addressList.size()));
    for (int i = 0; i < m_lists.addressList.size(); ++i)
        m_addresses[size_t(i)] = {qHash(m_lists.addressList.at(i)), i};
    std::sort(m_addresses.begin(), m_addresses.end());
    m_made = true;
}

bool StationsByAddress::Known(const QString &address)
{
    make();
    const uint hash = qHash(address);
    // No index is below 0, so {hash, 0} sorts before or equal to every entry of that hash and the
    // search lands on the first one. Different addresses can share a hash, hence the comparison of
    // the text itself.
    for (auto e = std::lower_bound(m_addresses.cbegin(), m_addresses.cend(), Entry{hash, 0});
         e != m_addresses.cend() && e->hash == hash; ++e)
        if (m_lists.addressList.at(e->index) == address)
            return true;
    return false;
}

QVarLengthArray<int, 4> StationsByAddress::Records(const QString &address)
{
    make();
    QVarLengthArray<int, 4> found;
    const uint hash = qHash(address);
    // Entries of equal hash are sorted by index, which makes the result ascending.
    for (auto e = std::lower_bound(m_records.cbegin(), m_records.cend(), Entry{hash, 0});
         e != m_records.cend() && e->hash == hash; ++e)
        if (m_lists.serverList.at(e->index).address == address)
            found.append(e->index);
    return found;
}

StationLists &Stations()
{
    static StationLists lists;
    return lists;
}

qint64 StationClockMs()
{
    // Starts at the first call, so the values compare only with each other and only within one
    // run.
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
