// What the manager reads from outside: the stations' discovery datagrams (whose
// identifiers the server list file and file names must hold), the server list
// file "Servers.ini" and the stored administrator details (a text that fills its
// 100 bytes has no NUL and is read whole).

#include "FuzzSupport.h"

#include "AdminInfoRecord.h"
#include "ChannelConfigFile.h"
#include "DiscoveryDatagram.h"
#include "InstanceStatusText.h"
#include "ServerInfo.h"
#include "ServerListFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);

    // The datagram read in place says what reading it by splitting says.
    const QByteArray datagram = bytes.left(DiscoveryDatagram::MaxSize);
    const std::optional<StationAnnouncement> a = DiscoveryDatagram::Parse(datagram);
    QList<QByteArray> fields = datagram.split('$');
    fields.removeAll(QByteArray());
    if (fields.size() != DiscoveryDatagram::FieldCount) {
        FUZZ_EXPECT(!a);
    } else if (a) {
        FUZZ_EXPECT(a->stationId == fields.at(0));
        // An accepted identifier is one record of "Servers.ini" among others, read
        // back as it was written, and names a file inside the channel
        // configurations' folder.
        const QList<ServerListFile::Entry> written{{a->stationId, QStringLiteral("10.0.0.5")},
                                                   {"next", QStringLiteral("10.0.0.6")}};
        FUZZ_EXPECT(ServerListFile::Parse(ServerListFile::Format(written, true)) == written);
        FUZZ_EXPECT(ServerListFile::Parse(ServerListFile::Format(written, false)) == written);
        const QString folder = QStringLiteral("/data/ORVIManager");
        const QString name = ChannelConfigFile::DefaultFileName(a->stationId);
        const QFileInfo file(QDir::cleanPath(folder + '/' + name));
        FUZZ_EXPECT(file.path() == folder && file.fileName() == name && !name.contains(QChar(0)));
        for (int n = 0; n < ServerInfo::InstanceCount; ++n) {
            const QByteArray &field = fields.at(1 + n);
            FUZZ_EXPECT(a->instanceStatus[size_t(n)] == (field == "EmptyStatus" ? QByteArray() : field));
        }
        FUZZ_EXPECT(a->firstCount == DiscoveryDatagram::LeadingNumber(fields.at(17)));
        FUZZ_EXPECT(a->secondCount == DiscoveryDatagram::LeadingNumber(fields.at(18)));
        FUZZ_EXPECT(a->thirdCount == DiscoveryDatagram::LeadingNumber(fields.at(19)));
    }

    // So does an instance's status text, field by field.
    const QByteArray status = bytes.left(ServerInfo::MaxStatusLength);
    const InstanceStatusText text(status);
    const QList<QByteArray> parts = status.split(',');
    for (int n = 0; n <= parts.size() + 1; ++n) {
        FUZZ_EXPECT(text.field(n) == QString::fromLatin1(parts.value(n)));
        FUZZ_EXPECT(text.number(n) == DiscoveryDatagram::LeadingNumber(parts.value(n)));
    }

    // Addresses are four decimal numbers up to 255; leading zeros stay decimal.
    for (const ServerListFile::Entry &e : ServerListFile::Parse(bytes)) {
        FUZZ_EXPECT(e.stationId.size() <= ServerInfo::MaxIdentifierLength);
        const QStringList parts = e.address.split('.');
        FUZZ_EXPECT(parts.size() == 4);
        for (const QString &part : parts) {
            bool number = false;
            FUZZ_EXPECT(part.toInt(&number) <= 255 && number);
        }
    }

    AdminInfoRecord record;
    if (AdminInfoRecord::fromBytes(bytes, &record)) {
        FUZZ_EXPECT(bytes.size() >= AdminInfoRecord::Size);
        FUZZ_EXPECT(record.id.size() <= AdminInfoRecord::TextSize && record.password.size() <= AdminInfoRecord::TextSize);
    }
    return 0;
}
