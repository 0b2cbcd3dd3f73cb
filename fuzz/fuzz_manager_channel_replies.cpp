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
        // Counts the reply ends before read as zeros (the station's zero-filled
        // buffer); every entry taken lies whole inside the reply, behind its count.
        const qint64 inputs = lists->inputs.size();
        const qint64 outputs = lists->outputs.size();
        FUZZ_EXPECT(inputs == 0 || 4 + inputs * ChannelFrames::DeviceEntrySize <= bytes.size());
        FUZZ_EXPECT(outputs == 0 || 8 + (inputs + outputs) * ChannelFrames::DeviceEntrySize <= bytes.size());
        FUZZ_EXPECT(!bytes.isEmpty() || inputs + outputs == 0);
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
