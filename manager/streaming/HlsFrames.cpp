/*
 * Packs HLS settings and stream values into the bytes sent to the station's service and to a
 * channel's processing program, and copies the same data into the channel record. Both receivers
 * get an identical body, and only the framing around it differs. The encoders call neither of the
 * Check functions, so a caller that wants unsuitable texts or numbers refused has to run the
 * checks before building a request or calling Store.
 */
#include "HlsFrames.h"

#include "ChannelFrames.h"
#include "StationMessage.h"

#include <QtEndian>

QList<int> HlsStreamValues::AacIndexes() const
{
    QList<int> out;
    // Any codec type other than 0 is AAC-HE, as the index rule reads it.
    const bool he = aacCodecType != 0;
    // Flags set in the other codec type's row are ignored. With type 0 and row 0 holding 0, 1, 0
    // the result is the single index 4.
    const auto &row = aacBitrateFlags[he ? 1 : 0];
    for (int i = 0; i < 3; ++i)
        if (row[size_t(i)] != 0)
            out << (he ? i : i + 3);
    return out;
}

QList<int> HlsStreamValues::Mp3Indexes() const
{
    QList<int> out;
    // The index is the flag's own position: flags 1, 0, 0, 1, 0, 0, 0 give 0 and 3.
    for (int j = 0; j < 7; ++j)
        if (mp3BitrateFlags[size_t(j)] != 0)
            out << j;
    return out;
}

namespace HlsFrames {

namespace {

constexpr int LongText = 256;
constexpr int ShortText = 100;

QByteArray channelIdBytes(quint64 id)
{
    // Id 258 becomes the bytes 2 and 1 followed by six zeros, whatever the host's byte order.
    QByteArray b(8, '\0');
    qToLittleEndian<quint64>(id, b.data());
    return b;
}

QByteArray bothBlocks(const std::array<HlsSettingsBlock, 2> &b)
{
    return EncodeBlock(b[0]) + EncodeBlock(b[1]);
}

}

QByteArray EncodeBlock(const HlsSettingsBlock &block)
{
    QByteArray out;
    out.reserve(BlockWireSize);
    for (const QByteArray &t : block.longTexts)
        out += FixedText::Field(t, LongText);
    for (const QByteArray &t : block.shortTexts)
        out += FixedText::Field(t, ShortText);
    // These 8 bytes complete 4 * 256 + 2 * 100 + 8 = 1232. The masks drop everything above 16
    // bits, so 65537 would go out as 1; CheckBlock refuses such a number.
    char n[8];
    qToBigEndian<qint32>(block.numbers[0], n);
    qToLittleEndian<quint16>(quint16(block.numbers[1] & 0xffff), n + 4);
    qToLittleEndian<quint16>(quint16(block.numbers[2] & 0xffff), n + 6);
    out.append(n, 8);
    return out;
}

bool CheckBlock(const HlsSettingsBlock &block, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Indexes 0 to 3 are the long texts, 4 and 5 the short ones. An embedded zero byte would look
    // like the terminator, and a text must stay shorter than its field: 255 bytes pass in a long
    // one, 256 do not.
    for (int i = 0; i < 6; ++i) {
        const QByteArray &t = i < 4 ? block.longTexts[size_t(i)] : block.shortTexts[size_t(i - 4)];
        const int width = i < 4 ? LongText : ShortText;
        if (t.contains('\0') || t.size() >= width)
            return fail(QStringLiteral("text %1 of an HLS settings block has no room for its terminator (%2 bytes, "
                                       "at most %3)").arg(i + 1).arg(t.size()).arg(width - 1));
    }
    // The first number is not checked because it travels with all its 32 bits.
    for (int i = 1; i < 3; ++i)
        if (block.numbers[size_t(i)] < 0 || block.numbers[size_t(i)] > 0xffff)
            return fail(QStringLiteral("number %1 of an HLS settings block is %2, outside 0 to 65535")
                            .arg(i + 1)
                            .arg(block.numbers[size_t(i)]));
    return true;
}

bool CheckStreamValues(const HlsStreamValues &v, QString *error)
{
    if (v.streamName.size() <= ChannelFrames::StartStreamNameSize)
        return true;
    if (error)
        *error = QStringLiteral("the stream name has %1 characters, at most %2")
                     .arg(v.streamName.size())
                     .arg(int(ChannelFrames::StartStreamNameSize));
    return false;
}

QByteArray ServiceSettings(const QByteArray &stationId, quint64 channelId, const std::array<HlsSettingsBlock, 2> &b)
{
    // Build gets no channel id here, so the id leads the payload: 22 + 8 + 2 * 1232 = 2494 bytes.
    return StationMessage::Build(StationMessage::HlsSettings, stationId, channelIdBytes(channelId) + bothBlocks(b));
}

QByteArray PreprocSettings(const QByteArray &stationId, quint64 channelId, const std::array<HlsSettingsBlock, 2> &b)
{
    // The 30-byte header already holds the channel id, so the payload is the blocks alone and the
    // total is again 2494.
    return PreprocRequest::Build(PreprocRequest::HlsSettings, stationId, channelId, bothBlocks(b));
}

QByteArray StreamValuesBody(const HlsStreamValues &v, const QByteArray &password)
{
    QByteArray out;
    // Keeps the low byte only: 300 goes out as 44 and -1 as 255.
    auto byte = [&out](qint32 value) { out.append(char(value & 0xff)); };
    byte(v.valueA);
    byte(v.aacCodecType);
    byte(v.valueB);
    // No count precedes either index list, so each chosen rate moves all later fields by one byte.
    // Two AAC rates and one MP3 rate make the body 218 bytes instead of 215.
    for (int i : v.AacIndexes())
        byte(i);
    for (qint32 c : v.valuesC)
        byte(c);
    for (int j : v.Mp3Indexes())
        byte(j);
    for (qint32 d : v.valuesD)
        byte(d);
    byte(v.streamingOn);
    byte(v.codec);
    byte(v.bitRate);
    char port[4];
    qToBigEndian<qint32>(v.streamPort, port);
    out.append(port, 4);
    byte(v.protocol);
    byte(v.backupStream);
    byte(v.furtherStreamValue);
    out += FixedText::Field(v.streamHost, 16);
    out += FixedText::Field(v.streamName, 50);
    out += FixedText::Field(password, PasswordSize);
    out += FixedText::Field(v.organisationTag, 80);
    out += FixedText::Field(v.streamingInterface, 16);
    return out;
}

QByteArray ServiceStreamValues(const QByteArray &stationId, quint64 channelId, const HlsStreamValues &v,
                               const QByteArray &password)
{
    return StationMessage::Build(StationMessage::HlsStreamValues, stationId,
                                 channelIdBytes(channelId) + StreamValuesBody(v, password));
}

QByteArray PreprocStreamValues(const QByteArray &stationId, quint64 channelId, const HlsStreamValues &v,
                               const QByteArray &password)
{
    return PreprocRequest::Build(PreprocRequest::HlsStreamValues, stationId, channelId, StreamValuesBody(v, password));
}

void Store(ChannelInfo &r, const HlsStreamValues &v, const std::array<HlsSettingsBlock, 2> &blocks)
{
    // Callers pass the record's field size less one, which leaves room for the terminator.
    auto upTo = [](const QByteArray &t, int n) { return FixedText::Of(t).left(n); };
    r.streamingOn = v.streamingOn;
    r.codec = v.codec;
    r.bitRate = v.bitRate;
    r.streamPort = v.streamPort;
    r.protocol = v.protocol;
    r.streamHost = upTo(v.streamHost, ChannelInfo::HostSize - 1);
    r.streamName = upTo(v.streamName, ChannelInfo::StreamNameSize - 1);
    r.backupStream = v.backupStream;
    r.furtherStreamValue = v.furtherStreamValue;
    r.organisationTag = upTo(v.organisationTag, ChannelInfo::TagSize - 1);
    r.streamingInterface = upTo(v.streamingInterface, ChannelInfo::InterfaceSize - 1);
    r.hlsValueA = v.valueA;
    r.aacCodecType = v.aacCodecType;
    r.hlsValueB = v.valueB;
    const QList<int> aac = v.AacIndexes();
    // Chosen indexes are packed to the front: for 3 and 5, entry 0 becomes 3 and entry 1 becomes
    // 5.
    for (int i = 0; i < aac.size(); ++i)
        r.aacBitRates[size_t(i)] = aac.at(i);
    r.hlsValuesC = v.valuesC;
    const QList<int> mp3 = v.Mp3Indexes();
    for (int j = 0; j < mp3.size(); ++j)
        r.mp3BitRates[size_t(j)] = mp3.at(j);
    r.hlsValuesD = v.valuesD;
    r.hls = blocks;
}

}
