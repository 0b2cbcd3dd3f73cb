#pragma once
#include "ChannelInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>

// The HLS stream values of the channel whose streaming is being edited. Every
// number travels as its low byte unless said otherwise.
struct HlsStreamValues {
    enum { NameSize = 256, InterfaceSize = 256, TagSize = 256, HostSize = 100 };
    QByteArray streamName;
    QByteArray streamingInterface;
    QByteArray organisationTag;
    QByteArray streamHost;
    qint32 valueA = 0;
    qint32 valueB = 0;
    // Row = AAC codec type: row 1 (AAC-HE) 32, 64, 96 kbit/s; row 0 (AAC-LC) 128,
    // 192, 256 kbit/s. Non-zero: chosen.
    std::array<std::array<qint32, 3>, 2> aacBitrateFlags{};
    std::array<qint32, 6> valuesC{};   // C1..C6
    qint32 aacCodecType = 0;           // 1 AAC-HE, 0 AAC-LC
    // 32, 64, 96, 128, 192, 256, 320 kbit/s; non-zero: chosen.
    std::array<qint32, 7> mp3BitrateFlags{};
    std::array<qint32, 4> valuesD{};   // D1..D4
    qint32 streamingOn = 0;
    qint32 codec = 0;
    qint32 bitRate = 0;
    qint32 protocol = 0;
    qint32 streamPort = 0;             // travels as 32 bits
    qint32 backupStream = 0;
    qint32 furtherStreamValue = 0;

    // Bit-rate indexes of the chosen flags: AAC 0-2 for AAC-HE and 3-5 for AAC-LC
    // (32 .. 256 kbit/s), of the codec type's row only; MP3 0-6 (32 .. 320 kbit/s).
    QList<int> AacIndexes() const;
    QList<int> Mp3Indexes() const;
};

// The HLS requests: station messages 29 (settings blocks) and 12 (stream values)
// to the station's service, processing requests 26 and 10 to the channel's
// processing program. Integers are big-endian and the channel id least
// significant byte first, except the two 16-bit numbers of a settings block,
// which are little-endian. Texts are fixed-width and zero-filled.
namespace HlsFrames {

// A settings block on the wire (1232 bytes):
//   0 text 1[256]  256 text 2[256]  512 text 3[256]  768 text 4[256]
//   1024 text 5[100]  1124 text 6[100]  1224 number 1 (BE32)
//   1228 number 2, low 16 bits, low byte first  1230 number 3, the same
enum { BlockWireSize = 1232, SettingsRequestSize = 2494, StreamValuesBaseSize = 245, PasswordSize = 30 };
QByteArray EncodeBlock(const HlsSettingsBlock &block);

// A block the manager can send and store as it is: every text fits its field
// with its terminator, numbers 2 and 3 fit 16 bits unsigned. False with the reason.
bool CheckBlock(const HlsSettingsBlock &block, QString *error);

// Stream values the manager can send and store as they are: the stream name goes
// out whole only up to what a channel's start carries (one name for the stream),
// which the record holds with its terminator too. False with the reason.
bool CheckStreamValues(const HlsStreamValues &v, QString *error);

// Station message 29: header, channel id, both blocks (2494 bytes).
QByteArray ServiceSettings(const QByteArray &stationId, quint64 channelId, const std::array<HlsSettingsBlock, 2> &b);
// Processing request 26: header with the channel id, both blocks (2494 bytes).
QByteArray PreprocSettings(const QByteArray &stationId, quint64 channelId, const std::array<HlsSettingsBlock, 2> &b);

// What 12 and 10 carry from byte 30 on (215 bytes plus one per chosen bit rate):
// A, AAC codec type, B, the AAC list, C1-C6, the MP3 list, D1-D4, streaming on,
// codec, bit rate, stream port (BE32), protocol, backup, further value, host[16],
// name[50], password[30], tag[80], interface[16].
QByteArray StreamValuesBody(const HlsStreamValues &v, const QByteArray &password);
// Station message 12: header (length = total - 22), channel id, body.
QByteArray ServiceStreamValues(const QByteArray &stationId, quint64 channelId, const HlsStreamValues &v,
                               const QByteArray &password);
// Processing request 10: header with the channel id (length = total - 30), body.
QByteArray PreprocStreamValues(const QByteArray &stationId, quint64 channelId, const HlsStreamValues &v,
                               const QByteArray &password);

// The HLS fields of `record` from the values and blocks: host at most 15
// characters, name 49, tag 79, interface 15; the first AAC and MP3 bit-rate
// entries take the chosen indexes, the others keep theirs.
void Store(ChannelInfo &record, const HlsStreamValues &v, const std::array<HlsSettingsBlock, 2> &blocks);

}
