#pragma once
#include <QByteArray>
#include <QtGlobal>
#include <array>
#include <optional>

// One HLS settings block of a channel (1236 bytes): four 256-byte texts, two
// 100-byte texts and three int32, little-endian like the record around it.
struct HlsSettingsBlock {
    enum { Size = 1236 };
    std::array<QByteArray, 4> longTexts;    // 256 bytes each
    std::array<QByteArray, 2> shortTexts;   // 100 bytes each
    std::array<qint32, 3> numbers{};
};

// A station's record of one channel, 3104 bytes on the wire, in channel
// configuration files and in the station's channel list alike:
//
//   0     char[20]  name               20  int32 state         24  int32 processing port
//   28    reserved                     32  char[100] input     132 char[100] output
//   232   int32 sample-rate index      236 reserved            240 int32 custom-profile flag
//   244   char[64] profile             308 float32 level 1..4 (308, 312, 316, 320)
//   324   reserved                     328 int64 channel id    336 float32 delay (s)
//   340   int32 streaming on           344 int32 codec         348 int32 bit rate
//   352   int32 stream port            356 int32 protocol      360 char[16] stream host
//   376   char[50] stream name         426 reserved            428 int32 backup stream
//   432   int32 further stream value   436 char[80] organisation tag
//   516   float32 prescale (dB)        520 char[16] streaming interface
//   536   int32 HLS value A            540 int32 AAC codec type 544 int32 HLS value B
//   548   int32[3] AAC bit-rate indexes 560 int32[6] HLS values C1-C6
//   584   int32[7] MP3 bit-rate indexes 612 int32[4] HLS values D1-D4
//   628   first HLS settings block     1864 second HLS settings block
//   3100  reserved
//
// Every number is little-endian. A text is its bytes followed by zeros; a text
// that fills its field has no terminator. A decoded record keeps its source bytes,
// so reserved areas and the bytes behind a text's terminator go out again as they
// came; a record built from scratch is zero wherever no field was set.
struct ChannelInfo {
    enum { Size = 3104, NameSize = 20, DeviceSize = 100, ProfileSize = 64, HostSize = 16, StreamNameSize = 50,
           TagSize = 80, InterfaceSize = 16 };
    enum State { Running = 1, Stopped = 2, Dead = 3, Recovering = 4 };

    QByteArray name;
    qint32 state = 0;
    qint32 processingPort = 0;
    QByteArray inputDevice;
    QByteArray outputDevice;
    qint32 sampleRateIndex = 0;        // 0 32000 Hz, 1 44100 Hz, 2 48000 Hz
    qint32 customProfile = 0;          // 1 custom profile, 0 factory preset
    QByteArray profile;
    std::array<float, 4> levels{};     // levels 3 and 4 feed the row's meters
    quint64 channelId = 0;             // 0: not configured
    float delay = 0;
    qint32 streamingOn = 0;
    qint32 codec = 0;                  // 0 "AAC", 1 "AAC+"
    qint32 bitRate = 0;                // 0 "32" .. 5 "256"
    qint32 streamPort = 0;
    qint32 protocol = 0;               // 0 "UDP", 1 "TCP", 2 "IceCast"
    QByteArray streamHost;
    QByteArray streamName;
    qint32 backupStream = 0;
    qint32 furtherStreamValue = 0;
    QByteArray organisationTag;
    float prescale = 0;
    QByteArray streamingInterface;
    qint32 hlsValueA = 0;
    qint32 aacCodecType = 0;           // 1 AAC-HE, 0 AAC-LC
    qint32 hlsValueB = 0;
    std::array<qint32, 3> aacBitRates{};
    std::array<qint32, 6> hlsValuesC{};
    std::array<qint32, 7> mp3BitRates{};
    std::array<qint32, 4> hlsValuesD{};
    std::array<HlsSettingsBlock, 2> hls;

    // The name the station was started with, kept here once the channel is
    // renamed: a restart carries no name. Not part of the record's bytes.
    QByteArray nameAtStation;

    // The bytes the record was decoded from (empty for a record built here).
    QByteArray source;

    // Exactly Size bytes, or nothing.
    static std::optional<ChannelInfo> Decode(const QByteArray &bytes);
    QByteArray Encode() const;
};
