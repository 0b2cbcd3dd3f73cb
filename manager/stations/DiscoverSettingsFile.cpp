/*
 * Converts the discovery settings to and from a record of fixed length and keeps that record on
 * disk. Load reads the file through Decode and turns to Defaults when that gives nothing; Save
 * runs Encode and replaces the file as a whole. Both take the name from Path, which asks for the
 * folder first, so no set-up call has to come before them.
 */
#include "DiscoverSettingsFile.h"

#include "Paths.h"
#include "Ports.h"
#include "StationMessage.h"

#include <QFile>
#include <QSaveFile>
#include <QtDebug>
#include <QtEndian>

namespace DiscoverSettingsFile {

QString Path()
{
    const QString folder = Paths::commonData() + "/JUXLabs/ORVIManager";
    Paths::ensureFolder(folder);
    return folder + "/DiscoverSettings.txt";
}

DiscoverySettings Defaults()
{
    DiscoverySettings s;
    s.mode = "Broadcast/UDP";
    s.group = "NULL";
    s.port = Ports::discovery();
    return s;
}

QByteArray Encode(const DiscoverySettings &settings)
{
    // Each text keeps a terminating zero byte.
    QByteArray out = FixedText::Field(settings.mode.left(ModeSize - 1), ModeSize);
    // The group lands at byte 20 because the mode field before it has its full length.
    out += FixedText::Field(settings.group.left(GroupSize - 1), GroupSize);
    char port[4];
    qToLittleEndian<qint32>(settings.port, port);
    out.append(port, 4);
    return out;
}

std::optional<DiscoverySettings> Decode(const QByteArray &bytes, QString *error)
{
    // This test comes first because the port is read through a bare pointer: bytes 36 to 39 must
    // exist.
    if (bytes.size() != Size) {
        if (error)
            *error = QStringLiteral("%1 bytes instead of %2").arg(bytes.size()).arg(int(Size));
        return std::nullopt;
    }
    DiscoverySettings s;
    s.mode = FixedText::Of(bytes.left(ModeSize));
    s.group = FixedText::Of(bytes.mid(ModeSize, GroupSize));
    s.port = qFromLittleEndian<qint32>(bytes.constData() + ModeSize + GroupSize);
    return s;
}

DiscoverySettings Load()
{
    QFile file(Path());
    if (!file.open(QIODevice::ReadOnly)) {
        // Returned even when the Save below fails; Save writes its own warning.
        const DiscoverySettings defaults = Defaults();
        if (!file.exists())
            Save(defaults);
        else
            qWarning("Discovery settings: %s cannot be read; the defaults are used", qPrintable(file.fileName()));
        return defaults;
    }
    // One byte more than the record shows a file that is too long.
    QString error;
    const std::optional<DiscoverySettings> s = Decode(file.read(Size + 1), &error);
    if (!s) {
        qWarning("Discovery settings: %s is damaged (%s); the defaults are used", qPrintable(file.fileName()),
                 qPrintable(error));
        return Defaults();
    }
    return *s;
}

bool Save(const DiscoverySettings &settings, bool *opened)
{
    QSaveFile file(Path());
    const bool open = file.open(QIODevice::WriteOnly);
    if (opened)
        *opened = open;
    // QSaveFile writes to a temporary file until commit(), so a failed or short write leaves the
    // previous settings in place.
    if (!open || file.write(Encode(settings)) != Size || !file.commit()) {
        qWarning("Discovery settings: %s cannot be written", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

}
