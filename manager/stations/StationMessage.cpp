/*
 * Builds the binary requests to stations and processing programs, and reads and writes their
 * acknowledgements. Every request starts with the 18 bytes of prefix(); the Build functions add
 * the channel identifier where there is one, then the payload length and the payload. AckFrame
 * decodes by fixed offsets once the size has been checked, and its reply functions write a new
 * acknowledgement over the last frame.
 */
#include "StationMessage.h"

#include <QtEndian>

namespace FixedText {

QByteArray Field(const QByteArray &text, int width)
{
    QByteArray field = text.left(width);
    // The cut comes first, so the count of zero bytes is never negative: "AB" in a width of 4 gets
    // two, "ABCDE" becomes "ABCD" with none.
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}

QByteArray Of(const QByteArray &field)
{
    const int end = field.indexOf('\0');
    return end < 0 ? field : field.left(end);
}

}

namespace {

void putBigEndian32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

QByteArray prefix(quint8 type, const QByteArray &stationId)
{
    QByteArray out;
    out.append('\0');
    out.append(char(type));
    out.append(FixedText::Field(stationId, StationMessage::IdSize));
    return out;
}

void putChannelId(QByteArray &out, quint64 channelId)
{
    char bytes[8];
    // Channel 1 travels as 01 followed by seven zero bytes, the reverse of the other integers.
    qToLittleEndian<quint64>(channelId, bytes);
    out.append(bytes, 8);
}

}

namespace StationMessage {

QByteArray Build(quint8 type, const QByteArray &stationId, const QByteArray &payload)
{
    // 18 bytes of prefix and 4 of length make the 22 of HeaderSize; the length counts the payload
    // alone.
    QByteArray out = prefix(type, stationId);
    putBigEndian32(out, quint32(payload.size()));
    return out + payload;
}

}

namespace PreprocRequest {

QByteArray Build(quint8 code, const QByteArray &stationId, quint64 channelId, const QByteArray &payload)
{
    QByteArray out = prefix(code, stationId);
    putChannelId(out, channelId);
    putBigEndian32(out, quint32(payload.size()));
    return out + payload;
}

QByteArray BuildStop(const QByteArray &stationId, quint64 channelId)
{
    QByteArray out = prefix(StopChannel, stationId);
    putChannelId(out, channelId);
    return out;
}

}

AckFrame AckFrame::FromStation(const QByteArray &frame)
{
    AckFrame a;
    // A frame of the wrong size stays Invalid, and the reads at fixed offsets below never pass its
    // end.
    if (frame.size() != StationSize)
        return a;
    const auto *b = reinterpret_cast<const uchar *>(frame.constData());
    // The top two bits give the kind: 0x40 is Accepted, 0x80 Refused, 0xC0 ShortAccepted.
    a.kind = Kind((b[0] >> 6) & 3);
    a.stationId = FixedText::Of(frame.mid(2, 16));
    if (a.kind == Accepted)
        a.value = qFromBigEndian<quint32>(b + 18);
    else if (a.kind == ShortAccepted)
        a.value = qFromBigEndian<quint16>(b + 18);
    else if (a.kind == Refused)
        a.code = qFromBigEndian<quint16>(b + 22);
    return a;
}

AckFrame AckFrame::FromProcessing(const QByteArray &frame)
{
    AckFrame a;
    if (frame.size() != ProcessingSize)
        return a;
    const auto *b = reinterpret_cast<const uchar *>(frame.constData());
    // Kept as a plain number because 3 is no valid kind in this form; it leaves the frame Invalid.
    const int kind = (b[0] >> 6) & 3;
    if (kind == Accepted) {
        a.kind = Accepted;
        a.value = qFromBigEndian<quint32>(b + 26);
    } else if (kind == Refused) {
        a.kind = Refused;
        a.code = qFromBigEndian<quint16>(b + 30);
    }
    return a;
}

QByteArray AckFrame::Reply(const QByteArray &last, const QByteArray &stationId, quint16 code)
{
    QByteArray out = FixedText::Field(last.left(StationSize), StationSize);
    // Replaces 16 bytes by 16, so the offsets 18 and 22 below stay right.
    out.replace(2, 16, FixedText::Field(stationId, 16));
    // Bits are only added, so those set in the last frame remain. From a zero byte, code 0 gives
    // 0x40 and code 5 gives 0xC0.
    out[0] = char(quint8(out.at(0)) | 0x40 | (code != 0 ? 0x80 : 0));
    qToBigEndian<quint32>(0, out.data() + 18);
    qToBigEndian<quint16>(code, out.data() + 22);
    return out;
}

QByteArray AckFrame::ValueReply(const QByteArray &last, const QByteArray &stationId, quint32 value, quint16 code)
{
    QByteArray out = FixedText::Field(last.left(StationSize), StationSize);
    out.replace(2, 16, FixedText::Field(stationId, 16));
    // Here 0x80 takes the place of 0x40. From a zero byte, value 7 with code 3 gives 0x80, while
    // value 7 with code 0, or value 0 with code 3, gives 0x40.
    out[0] = char(quint8(out.at(0)) | (value != 0 && code != 0 ? 0x80 : 0x40));
    qToBigEndian<quint32>(value, out.data() + 18);
    qToBigEndian<quint16>(code, out.data() + 22);
    return out;
}
