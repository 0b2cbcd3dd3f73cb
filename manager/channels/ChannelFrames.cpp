/*
 * Converts channel settings, device lists and replies between structs and the fixed byte layouts a
 * station exchanges. The payload builders append fields in wire order, so each offset follows from
 * the widths before it, and a changed width or order shifts everything after it. Start and restart
 * requests share one helper for their stream values and differ there only in the width of the
 * stream name. The decoders check the length before they read and return nothing when a reply is
 * too short for what it must hold.
 */
#include "ChannelFrames.h"

#include "NumberText.h"
#include "StationMessage.h"

#include <QtEndian>
#include <cstring>


namespace ChannelFrames {

namespace {

// A text up to its NUL, in a zero-filled field.
QByteArray field(const QByteArray &text, int width)
{
    return FixedText::Field(FixedText::Of(text), width);
}

QByteArray bigEndian32(qint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian<qint32>(v, b.data());
    return b;
}

QByteArray littleEndian32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// The stream values both requests carry after the custom-profile flag.
QByteArray streamValues(const ChannelSettings &s, int streamNameWidth)
{
    // Adds 105 bytes plus the name width: 125 in a start, which fills 297 to 421, and 155 in a
    // restart, which fills 276 to 430.
    QByteArray out;
    out.append(char(s.streamingOn));
    out.append(char(s.codec & 0xff));
    out.append(char(s.bitRate & 0xff));
    out.append(bigEndian32(s.streamPort));
    out.append(char(s.protocol & 0xff));
    out.append(char(s.backup));
    // The station reads the host up to its terminating zero, which the field keeps.
    out.append(field(s.streamHost.left(15), 16));
    out.append(field(s.streamName, streamNameWidth));
    out.append(field(s.organisationTag, 80));
    return out;
}

}

QByteArray EncodeDevice(const DeviceEntry &entry)
{
    QByteArray b(DeviceEntrySize, '\0');
    b[0] = char(entry.flag);
    qToLittleEndian<qint32>(entry.unused, b.data() + 4);
    // The replacement must be exactly as long as the range it replaces, or the entry would no
    // longer be 108 bytes.
    b.replace(8, DeviceNameSize, FixedText::Field(entry.name, DeviceNameSize));
    return b;
}

// Reads 108 bytes unchecked, so the caller must have made sure they are there.
DeviceEntry DecodeDevice(const char *bytes)
{
    DeviceEntry e;
    e.flag = quint8(bytes[0]);
    e.unused = qFromLittleEndian<qint32>(bytes + 4);
    // Takes all 100 bytes first and then cuts at the NUL, because a name that fills its field has
    // no terminator.
    e.name = FixedText::Of(QByteArray(bytes + 8, DeviceNameSize));
    return e;
}

QByteArray EncodeDeviceLists(const DeviceLists &lists)
{
    QByteArray out = littleEndian32(quint32(lists.inputs.size()));
    for (const DeviceEntry &e : lists.inputs)
        out += EncodeDevice(e);
    out += littleEndian32(quint32(lists.outputs.size()));
    for (const DeviceEntry &e : lists.outputs)
        out += EncodeDevice(e);
    return out;
}

std::optional<DeviceLists> DecodeDeviceLists(const QByteArray &reply, QString *error)
{
    DeviceLists lists;
    qint64 at = 0;
    auto list = [&](QList<DeviceEntry> &into, const char *what) {
        // The station's reply lands in a zero-filled buffer: a count the reply
        // ends before (an empty reply, one holding only the input count) reads
        // the bytes that came followed by zeros.
        char countBytes[4] = {0, 0, 0, 0};
        const qint64 present = qBound<qint64>(0, reply.size() - at, 4);
        if (present > 0)
            memcpy(countBytes, reply.constData() + at, size_t(present));
        const quint32 count = qFromLittleEndian<quint32>(countBytes);
        at += 4;
        const qint64 left = qMax<qint64>(0, reply.size() - at);
        // Multiplied in 64 bits so that a huge count cannot wrap round and pass. With a count of
        // 2, 216 bytes must be left.
        if (qint64(count) * DeviceEntrySize > left) {
            if (error)
                *error = QStringLiteral("%1 %2 devices announced, the reply holds %3 bytes for them")
                             .arg(count)
                             .arg(QLatin1String(what))
                             .arg(left);
            return false;
        }
        for (quint32 i = 0; i < count; ++i, at += DeviceEntrySize)
            into.append(DecodeDevice(reply.constData() + at));
        return true;
    };
    // Inputs must be read first: both calls advance the same offset, and the output count starts
    // where the input entries end.
    if (!list(lists.inputs, "input") || !list(lists.outputs, "output"))
        return std::nullopt;
    return lists;
}

// Digits are cut off, not rounded: 2.9999 in 5 characters gives "2.999".
QByteArray FormatCut(float value, int width)
{
    // "%f" with a point, whatever the desktop's language: the station reads it so.
    return NumberText::Printf("%f", double(value)).left(width);
}

QByteArray StartPayload(const ChannelSettings &s)
{
    QByteArray out;
    out.append(field(s.name, 20));
    out.append(field(s.inputDevice, 100));
    out.append(char(s.sampleRateIndex));
    out.append(field(s.outputDevice, 100));
    // The text takes all 5 bytes, leaving no terminator; the prescale does the same with its 6.
    out.append(field(FormatCut(s.delay, 5), 5));
    out.append(field(FormatCut(s.prescale, 6), 6));
    out.append(field(s.profile, 64));
    out.append(char(s.customProfile));
    out.append(streamValues(s, StartStreamNameSize));
    return out;
}

QByteArray RestartPayload(const ChannelSettings &s)
{
    QByteArray out;
    out.append(field(s.inputDevice, 100));
    out.append(char(s.sampleRateIndex));
    out.append(field(s.outputDevice, 100));
    out.append(field(s.delayText.left(4), 4));
    // Five characters in six bytes keep a terminating zero, while the delay before it may fill its
    // four.
    out.append(field(s.prescaleText.left(5), 6));
    out.append(field(s.profile, 64));
    out.append(char(s.customProfile));
    out.append(streamValues(s, 50));
    return out;
}

QByteArray ProfilePayload(const QByteArray &name, quint8 custom)
{
    return field(FixedText::Of(name).left(63), 64) + char(custom);
}

QByteArray EncodeStartReply(const StartReply &reply)
{
    QByteArray b(StartReplySize, '\0');
    qToBigEndian<qint32>(reply.processingPort, b.data());
    qToLittleEndian<quint64>(reply.channelId, b.data() + 4);
    return b;
}

std::optional<StartReply> DecodeStartReply(const QByteArray &reply)
{
    // Bytes beyond the twelfth are accepted and ignored.
    if (reply.size() < StartReplySize)
        return std::nullopt;
    StartReply r;
    // The two fields differ in byte order: port bytes 00 00 1F 40 read as 8000, while the id
    // starts with its lowest byte.
    r.processingPort = qFromBigEndian<qint32>(reply.constData());
    r.channelId = qFromLittleEndian<quint64>(reply.constData() + 4);
    return r;
}

}
