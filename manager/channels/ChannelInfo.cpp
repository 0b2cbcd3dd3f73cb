/*
 * Translates a 3104-byte channel record into a ChannelInfo and back. Decode copies each field out
 * of its fixed offset through Reader and keeps the whole input in source; Encode starts from those
 * source bytes, or from zeros, and lays the current field values over them through Writer. Bytes
 * that no field covers therefore survive a round trip. The offsets appear once in each direction,
 * so a field moved or added in one must be changed alike in the other.
 */
#include "ChannelInfo.h"

#include "StationMessage.h"

#include <QtEndian>
#include <cstring>

namespace {

// Reads and writes the fields of one record in a fixed order, so decode and
// encode cannot drift apart.
struct Reader {
    // A reference, so the bytes must outlive the Reader. The offsets are not checked here; the
    // size test at the start of Decode is what keeps them inside the array.
    const QByteArray &b;
    const char *at(int offset) const { return b.constData() + offset; }
    qint32 i32(int offset) const { return qFromLittleEndian<qint32>(at(offset)); }
    quint64 u64(int offset) const { return qFromLittleEndian<quint64>(at(offset)); }
    float f32(int offset) const
    {
        // The four bytes pass through an integer so that their order is put right before they
        // count as a float; memcpy carries the bits over without breaking the aliasing rules.
        const quint32 bits = qFromLittleEndian<quint32>(at(offset));
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    QByteArray text(int offset, int size) const { return FixedText::Of(b.mid(offset, size)); }
};

struct Writer {
    QByteArray &b;
    // The non-const data() detaches the array first. In Encode, b begins as a shared copy of
    // source, and this keeps the writes out of source.
    char *at(int offset) { return b.data() + offset; }
    void i32(int offset, qint32 v) { qToLittleEndian<qint32>(v, at(offset)); }
    void u64(int offset, quint64 v) { qToLittleEndian<quint64>(v, at(offset)); }
    void f32(int offset, float f)
    {
        quint32 bits;
        std::memcpy(&bits, &f, 4);
        qToLittleEndian<quint32>(bits, at(offset));
    }
    // An unchanged text keeps the field's bytes as they came, whatever lies behind
    // its terminator; a changed one is written afresh.
    void text(int offset, int size, const QByteArray &t)
    {
        // Both sides are cut to the field: a 30-byte name for the 20-byte field is compared by its
        // first 20 bytes.
        if (FixedText::Of(b.mid(offset, size)) == t.left(size))
            return;
        // The replacement has to be exactly `size` bytes long, or every later offset in the record
        // would shift.
        b.replace(offset, size, FixedText::Field(t, size));
    }
};

// The first block follows the last of the hlsValuesD, 612 + 16 = 628. The second starts at 628 +
// 1236 = 1864 and ends at 3100, four bytes before the end of the record.
constexpr int HlsFirst = 628;

// Offsets count from `base`: long texts from 0, short texts at 1024 and 1124, numbers at 1224,
// 1228 and 1232, which ends the block at 1236.
void readHls(const Reader &r, int base, HlsSettingsBlock &h)
{
    for (int i = 0; i < 4; ++i)
        h.longTexts[size_t(i)] = r.text(base + 256 * i, 256);
    for (int i = 0; i < 2; ++i)
        h.shortTexts[size_t(i)] = r.text(base + 1024 + 100 * i, 100);
    for (int i = 0; i < 3; ++i)
        h.numbers[size_t(i)] = r.i32(base + 1224 + 4 * i);
}

void writeHls(Writer &w, int base, const HlsSettingsBlock &h)
{
    for (int i = 0; i < 4; ++i)
        w.text(base + 256 * i, 256, h.longTexts[size_t(i)]);
    for (int i = 0; i < 2; ++i)
        w.text(base + 1024 + 100 * i, 100, h.shortTexts[size_t(i)]);
    for (int i = 0; i < 3; ++i)
        w.i32(base + 1224 + 4 * i, h.numbers[size_t(i)]);
}

}

std::optional<ChannelInfo> ChannelInfo::Decode(const QByteArray &bytes)
{
    // One record exactly: a longer buffer is refused as well, so a run of records has to be cut up
    // before it comes here.
    if (bytes.size() != Size)
        return std::nullopt;
    const Reader r{bytes};
    ChannelInfo c;
    c.source = bytes;
    c.name = r.text(0, NameSize);
    c.state = r.i32(20);
    c.processingPort = r.i32(24);
    c.inputDevice = r.text(32, DeviceSize);
    c.outputDevice = r.text(132, DeviceSize);
    c.sampleRateIndex = r.i32(232);
    c.customProfile = r.i32(240);
    c.profile = r.text(244, ProfileSize);
    for (int i = 0; i < 4; ++i)
        c.levels[size_t(i)] = r.f32(308 + 4 * i);
    c.channelId = r.u64(328);
    c.delay = r.f32(336);
    c.streamingOn = r.i32(340);
    c.codec = r.i32(344);
    c.bitRate = r.i32(348);
    c.streamPort = r.i32(352);
    c.protocol = r.i32(356);
    c.streamHost = r.text(360, HostSize);
    c.streamName = r.text(376, StreamNameSize);
    c.backupStream = r.i32(428);
    c.furtherStreamValue = r.i32(432);
    c.organisationTag = r.text(436, TagSize);
    c.prescale = r.f32(516);
    c.streamingInterface = r.text(520, InterfaceSize);
    c.hlsValueA = r.i32(536);
    c.aacCodecType = r.i32(540);
    c.hlsValueB = r.i32(544);
    for (int i = 0; i < 3; ++i)
        c.aacBitRates[size_t(i)] = r.i32(548 + 4 * i);
    for (int i = 0; i < 6; ++i)
        c.hlsValuesC[size_t(i)] = r.i32(560 + 4 * i);
    for (int i = 0; i < 7; ++i)
        c.mp3BitRates[size_t(i)] = r.i32(584 + 4 * i);
    for (int i = 0; i < 4; ++i)
        c.hlsValuesD[size_t(i)] = r.i32(612 + 4 * i);
    readHls(r, HlsFirst, c.hls[0]);
    readHls(r, HlsFirst + HlsSettingsBlock::Size, c.hls[1]);
    return c;
}

QByteArray ChannelInfo::Encode() const
{
    // A source of any other length, such as the empty one of a record built in memory, is replaced
    // by zeros, so the writes below have their full 3104 bytes.
    QByteArray b = source.size() == Size ? source : QByteArray(Size, '\0');
    Writer w{b};
    w.text(0, NameSize, name);
    w.i32(20, state);
    w.i32(24, processingPort);
    w.text(32, DeviceSize, inputDevice);
    w.text(132, DeviceSize, outputDevice);
    w.i32(232, sampleRateIndex);
    w.i32(240, customProfile);
    w.text(244, ProfileSize, profile);
    for (int i = 0; i < 4; ++i)
        w.f32(308 + 4 * i, levels[size_t(i)]);
    w.u64(328, channelId);
    w.f32(336, delay);
    w.i32(340, streamingOn);
    w.i32(344, codec);
    w.i32(348, bitRate);
    w.i32(352, streamPort);
    w.i32(356, protocol);
    w.text(360, HostSize, streamHost);
    w.text(376, StreamNameSize, streamName);
    w.i32(428, backupStream);
    w.i32(432, furtherStreamValue);
    w.text(436, TagSize, organisationTag);
    w.f32(516, prescale);
    w.text(520, InterfaceSize, streamingInterface);
    w.i32(536, hlsValueA);
    w.i32(540, aacCodecType);
    w.i32(544, hlsValueB);
    for (int i = 0; i < 3; ++i)
        w.i32(548 + 4 * i, aacBitRates[size_t(i)]);
    for (int i = 0; i < 6; ++i)
        w.i32(560 + 4 * i, hlsValuesC[size_t(i)]);
    for (int i = 0; i < 7; ++i)
        w.i32(584 + 4 * i, mp3BitRates[size_t(i)]);
    for (int i = 0; i < 4; ++i)
        w.i32(612 + 4 * i, hlsValuesD[size_t(i)]);
    writeHls(w, HlsFirst, hls[0]);
    writeHls(w, HlsFirst + HlsSettingsBlock::Size, hls[1]);
    return b;
}
