#pragma once
#include "ChannelInfo.h"
#include "DeviceEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The payloads of the station-wide channel jobs and the replies they read.
namespace ChannelJobFrames {

// Station message 4 as the loading job sends a stored channel (490 bytes):
//   22 name[20]  42 input[100]  142 rate index (0, 1, 2; 0 for others)
//   143 output[100]  243 delay "%f"[5]  248 prescale "%f"[6]  254 profile[64]
//   318 custom  319 streaming on  320 codec  321 bit rate  322 stream port (BE32)
//   326 protocol  327 backup  328 host[16]  344 stream name[50]  394 tag[80]
//   474 interface[16]
enum { LoadRequestSize = 490, LoadPayloadSize = 468 };
QByteArray LoadRequest(const QByteArray &stationId, const ChannelInfo &record);

// Station message 6 (38 bytes): the manager computer's name, at most 15
// characters, NUL-terminated in 16 bytes.
enum { InfoRequestSize = 38, MaxDevices = 2000 };
QByteArray InfoRequest(const QByteArray &stationId, const QString &computerName);

// The reply to 6: input count (LE32), entries of 108 bytes, output count (LE32),
// entries, channel count (BE16).
struct ServerInformation {
    QList<DeviceEntry> inputs;
    QList<DeviceEntry> outputs;
    int channelCount = 0;
};
enum class InfoError { None, TooManyDevices, Short };
// Reads as far as it can: `inputsRead`/`outputsRead` say which lists came whole
// before an error, so a caller can apply exactly what a station sent.
InfoError DecodeInformation(const QByteArray &reply, ServerInformation *info, bool *inputsRead, bool *outputsRead,
                            QString *error);

// The reply to 16: channel count (BE16), then that many 3104-byte records. The
// manager reads at most ListReplyLimit bytes (16 records).
enum { ListReplyLimit = 50000 };
std::optional<QList<ChannelInfo>> DecodeChannelList(const QByteArray &reply, QString *error = nullptr);

}
