/*
 * Turns the text of the station list into entries and back, and moves it between memory and disk.
 * Read takes the file's bytes through Parse; content built by Format goes to disk through Write.
 * Nothing is kept between calls: Read and Write each ask path() anew, which also makes sure that
 * the folder exists before the file is opened.
 */
#include "ServerListFile.h"

#include "Paths.h"
#include "ServerInfo.h"
#include "StationLists.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtDebug>

namespace ServerListFile {

QString folder()
{
    const QString f = Paths::commonData() + "/JUXLabs/ORVIManager";
    Paths::ensureFolder(f);
    return f;
}

QString path()
{
    return folder() + "/Servers.ini";
}

QList<Entry> Parse(const QByteArray &content)
{
    QList<Entry> entries;
    // Runs of white space, line feeds included, become one space and the ends are trimmed, so the
    // split yields no empty tokens that would shift the pairs.
    const QByteArray text = content.simplified();
    if (text.isEmpty())
        return entries;
    const QList<QByteArray> tokens = text.split(' ');
    for (int i = 0; i < tokens.size(); i += 2) {
        if (i + 1 >= tokens.size()) {
            qWarning("Servers.ini: identifier \"%s\" without an address skipped", tokens.at(i).constData());
            break;
        }
        const QByteArray &id = tokens.at(i);
        const QString address = QString::fromLatin1(tokens.at(i + 1));
        if (id.size() > ServerInfo::MaxIdentifierLength) {
            qWarning("Servers.ini: identifier \"%s\" longer than %d characters skipped", id.constData(),
                     int(ServerInfo::MaxIdentifierLength));
            // The step of two still passes over the address, so the next pair stays aligned.
            continue;
        }
        if (!IsIPv4Text(address)) {
            qWarning("Servers.ini: station \"%s\" with address \"%s\" that is not IPv4 skipped", id.constData(),
                     tokens.at(i + 1).constData());
            continue;
        }
        entries.append({id, address});
    }
    return entries;
}

bool Read(QList<Entry> *entries)
{
    entries->clear();
    QFile file(path());
    // ReadWrite creates a missing file, so a first run gets an empty list and true.
    if (!file.open(QIODevice::ReadWrite)) {
        qWarning("Servers.ini: cannot open %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return false;
    }
    *entries = Parse(file.readAll());
    return true;
}

QByteArray Format(const QList<Entry> &entries, bool lineAfterLast)
{
    QByteArray out;
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0 && !lineAfterLast)
            out += '\n';
        out += entries.at(i).stationId + ' ' + entries.at(i).address.toLatin1();
        if (lineAfterLast)
            out += '\n';
    }
    return out;
}

bool Write(const QByteArray &content)
{
    // QSaveFile writes beside the target and replaces it at commit; a failure before that leaves
    // the old list intact.
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        qWarning("Servers.ini: cannot write %s: %s", qPrintable(file.fileName()), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

}
