#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// "Servers.ini", the stations known between runs, in the manager's own folder:
// white-space separated pairs of a station identifier and its IPv4 address. Line
// breaks carry no meaning for the reader; the writers put one pair per line.
namespace ServerListFile {

struct Entry {
    QByteArray stationId;
    QString address;
    bool operator==(const Entry &o) const { return stationId == o.stationId && address == o.address; }
};

// <common application data>/JUXLabs/ORVIManager, created when missing.
QString folder();
QString path();

// The pairs of `content`, in order. A pair whose identifier is longer than a
// station identifier may be or whose address is not IPv4, and a last identifier
// without an address, are skipped with a trace.
QList<Entry> Parse(const QByteArray &content);

// Reads the file, creating it empty when it does not exist. False when it can be
// neither read nor created.
bool Read(QList<Entry> *entries);

// "%s %s" per entry, each followed by a line feed (`lineAfterLast`) or the lines
// joined by line feeds with none after the last.
QByteArray Format(const QList<Entry> &entries, bool lineAfterLast);

// Replaces the file with `content` in one step; false (traced) when it cannot.
bool Write(const QByteArray &content);

}
