// What the manager reads from outside: the stations' discovery datagrams, the
// server list file "Servers.ini" and the stored administrator details (a text
// that fills its 100 bytes has no NUL and is read whole).

#include "FuzzSupport.h"

#include "AdminInfoRecord.h"
#include "DiscoveryDatagram.h"
#include "ServerInfo.h"
#include "ServerListFile.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);

    DiscoveryDatagram::Parse(bytes.left(DiscoveryDatagram::MaxSize));
    DiscoveryDatagram::LeadingNumber(bytes);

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
