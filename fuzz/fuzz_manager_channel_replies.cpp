// Replies of a station's service and of a channel's processing program that the
// manager reads: the device query, the start reply, the two numbers of code 19
// and the input settings (pre-emphasis, volume, prescale) the tuning screen shows.

#include "FuzzSupport.h"

#include "ChannelFrames.h"
#include "NetworkSettings.h"
#include "TuningRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray bytes = FuzzBytes(data, size);

    QString error;
    if (const auto lists = ChannelFrames::DecodeDeviceLists(bytes, &error)) {
        const qint64 entries = qint64(lists->inputs.size()) + lists->outputs.size();
        FUZZ_EXPECT(8 + entries * ChannelFrames::DeviceEntrySize <= bytes.size());
        for (const QList<DeviceEntry> *side : {&lists->inputs, &lists->outputs})
            for (const DeviceEntry &e : *side)
                FUZZ_EXPECT(ChannelFrames::EncodeDevice(e).size() == ChannelFrames::DeviceEntrySize);
    }

    if (const auto start = ChannelFrames::DecodeStartReply(bytes))
        FUZZ_EXPECT(ChannelFrames::EncodeStartReply(*start) == bytes.left(ChannelFrames::StartReplySize));

    NetworkSettings::Reply19Numbers(bytes);

    for (const auto &reply : {TuningRequests::DecodeInputSettings(bytes), TuningRequests::DecodeShortInputSettings(bytes)}) {
        FUZZ_EXPECT(reply.has_value() == !bytes.isEmpty());
        if (!reply)
            continue;
        const int item = reply->PreEmphasisItem();
        FUZZ_EXPECT(item >= -1 && item <= 2);
        reply->PrescaleDb();
    }
    return 0;
}
