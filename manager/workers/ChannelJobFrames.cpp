/*
 * Builds the requests that load a channel and ask a station for its information, and decodes the
 * replies that list devices and channels. Requests are put together field by field at fixed
 * widths, so the order of the appends is the wire layout. The decoders compare each announced
 * count with the bytes present before they read entries, and report a mismatch as an error text
 * instead of reading past the end.
 */
#include "ChannelJobFrames.h"

#include "ChannelFrames.h"
#include "StationMessage.h"

#include <QtEndian>

namespace ChannelJobFrames {

namespace {
// Each call has to yield exactly width bytes, as whatever follows in the payload is found by its
// offset.
QByteArray field(const QByteArray &text, int width)
{
    return FixedText::Field(FixedText::Of(text), width);
}
}

QByteArray LoadRequest(const QByteArray &stationId, const ChannelInfo &r)
{
    QByteArray p;
    p += field(r.name, 20);
    p += field(r.inputDevice, 100);
    p += char(r.sampleRateIndex >= 0 && r.sampleRateIndex <= 2 ? r.sampleRateIndex : 0);
    p += field(r.outputDevice, 100);
    p += field(ChannelFrames::FormatCut(r.delay, 5), 5);
    p += field(ChannelFrames::FormatCut(r.prescale, 6), 6);
    p += field(r.profile, 64);
    p += char(r.customProfile & 0xff);
    p += char(r.streamingOn & 0xff);
    p += char(r.codec & 0xff);
    p += char(r.bitRate & 0xff);
    // The port is the only multi-byte binary number in this payload; 8080 goes out as 00 00 1F 90.
    char port[4];
    qToBigEndian<qint32>(r.streamPort, port);
    p.append(port, 4);
    p += char(r.protocol & 0xff);
    p += char(r.backupStream & 0xff);
    p += field(r.streamHost, 16);
    p += field(r.streamName, 50);
    p += field(r.organisationTag, 80);
    p += field(r.streamingInterface, 16);
    return StationMessage::Build(StationMessage::StartChannel, stationId.left(16), p);
}

QByteArray InfoRequest(const QByteArray &stationId, const QString &computerName)
{
    return StationMessage::Build(StationMessage::ServerInformation, stationId,
                                 FixedText::Field(computerName.toLatin1().left(15), 16));
}

InfoError DecodeInformation(const QByteArray &reply, ServerInformation *info, bool *inputsRead, bool *outputsRead,
                            QString *error)
{
    *inputsRead = *outputsRead = false;
    // The read position is shared: each list call moves it past its count and entries. One input
    // and no outputs put the output count at 112 and the channel count at 116.
    qint64 at = 0;
    auto list = [&](QList<DeviceEntry> &into, const char *what) {
        if (reply.size() - at < 4) {
            *error = QStringLiteral("the %1 count is missing").arg(QLatin1String(what));
            return InfoError::Short;
        }
        const quint32 count = qFromLittleEndian<quint32>(reply.constData() + at);
        at += 4;
        if (count > MaxDevices) {
            *error = QStringLiteral("%1 %2 devices announced, at most %3").arg(count).arg(QLatin1String(what)).arg(int(MaxDevices));
            return InfoError::TooManyDevices;
        }
        // Two entries need 216 bytes after the count; with fewer left, no entry is decoded and the
        // list keeps its former contents.
        if (qint64(count) * ChannelFrames::DeviceEntrySize > reply.size() - at) {
            *error = QStringLiteral("%1 %2 devices announced, the reply holds %3 bytes for them")
                         .arg(count)
                         .arg(QLatin1String(what))
                         .arg(reply.size() - at);
            return InfoError::Short;
        }
        into.clear();
        for (quint32 i = 0; i < count; ++i, at += ChannelFrames::DeviceEntrySize)
            into.append(ChannelFrames::DecodeDevice(reply.constData() + at));
        return InfoError::None;
    };
    InfoError e = list(info->inputs, "input");
    if (e != InfoError::None)
        return e;
    *inputsRead = true;
    if ((e = list(info->outputs, "output")) != InfoError::None)
        return e;
    *outputsRead = true;
    if (reply.size() - at < 2) {
        *error = QStringLiteral("the channel count is missing");
        return InfoError::Short;
    }
    // This count is big-endian, while the two device counts are little-endian.
    info->channelCount = qFromBigEndian<quint16>(reply.constData() + at);
    return InfoError::None;
}

std::optional<QList<ChannelInfo>> DecodeChannelList(const QByteArray &reply, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (reply.size() < 2)
        return fail(QStringLiteral("the channel list holds no count"));
    const int count = qFromBigEndian<quint16>(reply.constData());
    // Two channels need 2 + 2 * 3104 = 6210 bytes; surplus bytes are ignored. The check also makes
    // each slice below a whole record, which dereferencing Decode's result relies on.
    if (qint64(count) * ChannelInfo::Size > reply.size() - 2)
        return fail(QStringLiteral("%1 channels announced, the list holds %2 bytes for them").arg(count).arg(reply.size() - 2));
    QList<ChannelInfo> out;
    for (int n = 0; n < count; ++n)
        out.append(*ChannelInfo::Decode(reply.mid(2 + n * ChannelInfo::Size, ChannelInfo::Size)));
    return out;
}

}
