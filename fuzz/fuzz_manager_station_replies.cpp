// Replies of a station that the manager's channel jobs and network settings
// read: the interface query's count and records, the server information (device
// lists and channel count) and the channel list.

#include "FuzzSupport.h"

#include "ChannelJobFrames.h"
#include "NetworkSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);

    QString error;
    if (const auto reply = NetworkInterfaceReply::Decode(bytes, &error)) {
        FUZZ_EXPECT(reply->count >= 0 && reply->count <= 2);
        // One byte stands before the records, so a count of 2 needs 1 + 2 * Size bytes; a longer
        // reply passes too.
        FUZZ_EXPECT(bytes.size() >= 1 + NetworkInterfaceRecord::Size * reply->count);
        for (const QByteArray &r : reply->records) {
            const auto record = NetworkInterfaceRecord::Decode(r);
            FUZZ_EXPECT(record && record->name.size() < 261);
            for (const QByteArray &a : record->addresses)
                FUZZ_EXPECT(a.size() <= 16);
        }
    }

    ChannelJobFrames::ServerInformation info;
    // Each flag tells whether its list was decoded, so the input list is checked even when a later
    // part of the reply ends in an error.
    bool inputs = false, outputs = false;
    const auto e = ChannelJobFrames::DecodeInformation(bytes, &info, &inputs, &outputs, &error);
    // Four bytes come before the first device: three inputs need 4 + 3 * 108 = 328 bytes.
    if (inputs)
        FUZZ_EXPECT(info.inputs.size() <= ChannelJobFrames::MaxDevices && 4 + 108 * info.inputs.size() <= bytes.size());
    if (e == ChannelJobFrames::InfoError::None)
        FUZZ_EXPECT(inputs && outputs && info.outputs.size() <= ChannelJobFrames::MaxDevices);

    // Widened to 64 bits before multiplying, so a large count cannot wrap and pass.
    if (const auto channels = ChannelJobFrames::DecodeChannelList(bytes, &error))
        FUZZ_EXPECT(2 + qint64(channels->size()) * ChannelInfo::Size <= bytes.size());

    // Tested one way: a refused part may hold anything, an accepted one must not exceed 255.
    for (const QString &part : NetworkSettings::Parts(bytes.left(64)))
        FUZZ_EXPECT(!NetworkSettings::IsAddressPart(part) || part.toInt() <= 255);
    return 0;
}
