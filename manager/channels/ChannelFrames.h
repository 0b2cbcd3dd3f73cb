#pragma once
#include "DeviceEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// The payloads of the channel requests and their replies. Integers are
// big-endian and the channel id least significant byte first, except inside
// device entries and the device counts, which are little-endian. Texts are copied
// up to their NUL into zero-filled fields: a text that fills its field has no
// terminator.
namespace ChannelFrames {

// One device as a station lists it (108 bytes):
//   0 flag, 1-3 reserved, 4-7 int32 (not used), 8-107 name, NUL-terminated
enum { DeviceEntrySize = 108, DeviceNameSize = 100 };
QByteArray EncodeDevice(const DeviceEntry &entry);
DeviceEntry DecodeDevice(const char *bytes);   // DeviceEntrySize bytes

// The reply to the device query (station message 2, header only):
//   0 uint32 input count a, 4 a entries, 4 + 108a uint32 output count b, b entries;
// bytes after the output entries are ignored.
struct DeviceLists {
    QList<DeviceEntry> inputs;
    QList<DeviceEntry> outputs;
};
QByteArray EncodeDeviceLists(const DeviceLists &lists);
// A count the reply ends before reads as the bytes that came followed by zeros
// (an empty reply gives two empty lists). Nothing when a count announces more
// entries than the reply holds (`error` says why).
std::optional<DeviceLists> DecodeDeviceLists(const QByteArray &reply, QString *error = nullptr);

// What starting or restarting a channel sends.
struct ChannelSettings {
    QByteArray name;
    QByteArray inputDevice;
    QByteArray outputDevice;
    quint8 sampleRateIndex = 0;
    float delay = 0;                 // start: "%f" text
    float prescale = 0;
    QByteArray delayText;            // restart: as typed
    QByteArray prescaleText;
    QByteArray profile;
    quint8 customProfile = 0;
    quint8 streamingOn = 0;
    qint32 codec = 0;
    qint32 bitRate = 0;
    qint32 streamPort = 8000;
    qint32 protocol = 0;
    quint8 backup = 0;
    QByteArray streamHost;
    QByteArray streamName;
    QByteArray organisationTag;
};

// Start payload of station message 4 (422 bytes; 444 with the header):
//   0 name[20]  20 input[100]  120 rate index  121 output[100]  221 delay "%f"[5]
//   226 prescale "%f"[6]  232 profile[64]  296 custom  297 streaming on  298 codec
//   299 bit rate  300 stream port (BE)  304 protocol  305 backup  306 host[16]
//   322 stream name[20]  342 tag[80]
enum { StartPayloadSize = 422, StartRequestSize = 444 };
// The start's stream name field: a name of this many bytes fills it without a
// terminator. The record and the restart carry 50 bytes, the HLS settings 50 on
// the wire and 49 in the record, so a stream name goes out whole everywhere only
// up to this.
enum { StartStreamNameSize = 20 };
QByteArray StartPayload(const ChannelSettings &s);

// Restart payload of processing request 0 (431 bytes; 461 with the header):
//   0 input[100]  100 rate index  101 output[100]  201 delay text[4]
//   205 prescale text[6]  211 profile[64]  275 custom  276 streaming on  277 codec
//   278 bit rate  279 stream port (BE)  283 protocol  284 backup  285 host[16]
//   301 stream name[50]  351 tag[80]
enum { RestartPayloadSize = 431, RestartRequestSize = 461 };
QByteArray RestartPayload(const ChannelSettings &s);

// Profile payload of processing request 1 (65 bytes; 95 with the header): the
// name cut to 63 characters, NUL-terminated in 64 bytes, then the custom flag.
enum { ProfilePayloadSize = 65, ProfileRequestSize = 95 };
QByteArray ProfilePayload(const QByteArray &name, quint8 custom);

// The start reply: 0-3 processing port (BE), 4-11 channel id as stored.
enum { StartReplySize = 12 };
struct StartReply {
    qint32 processingPort = 0;
    quint64 channelId = 0;
};
QByteArray EncodeStartReply(const StartReply &reply);
std::optional<StartReply> DecodeStartReply(const QByteArray &reply);

// "%f" of `value`, cut to `width` characters (2.5 -> "2.500" in 5).
QByteArray FormatCut(float value, int width);

}
