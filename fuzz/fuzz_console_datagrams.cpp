// What the console takes in from the network beside its engine and its peer
// port: the UDP beacon of a console offering itself as a local SIP server, and
// what a receive of the second message channel hands on as text.

#include "FuzzSupport.h"

#include "ServerFinder.h"
#include "TcpMessageChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);

    if (const auto name = CServerFinder::AnnouncedName(bytes))
        FUZZ_EXPECT(!name->contains(QLatin1Char('#')));
    FUZZ_EXPECT(CServerFinder::AnnouncedName(CServerFinder::Beacon()).has_value());

    const QString text = CTcpMessageChannel::TextOf(bytes);
    FUZZ_EXPECT(text.size() <= CTcpMessageChannel::MaxText && !text.contains(QChar(0)));
    FUZZ_EXPECT(text.toLatin1() == bytes.left(text.size()));
    return 0;
}
