#pragma once
#include <QByteArray>
#include <QtGlobal>

// The frames the manager exchanges with a station's service program and with the
// processing program of a channel. Integers are big-endian, except the 8-byte
// channel identifier, which travels least significant byte first. Fixed-width
// texts carry their bytes followed by zero bytes; a text that fills its field has
// no terminator.

namespace FixedText {
// `text` in a field of `width` bytes: cut to the width, zero-filled behind it.
QByteArray Field(const QByteArray &text, int width);
// The text of a field: its bytes up to the first zero byte, or all of them.
QByteArray Of(const QByteArray &field);
}

// Manager to station service (TCP, the station's message port):
//   0      flags, 0 in every request
//   1      message type
//   2-17   station identifier, zero-filled
//   18-21  payload length (bytes after byte 21)
//   22-    payload
namespace StationMessage {
enum { HeaderSize = 22, IdSize = 16 };
// Message types the manager sends; each payload is defined with its sender.
enum Type : quint8 {
    DeviceQuery = 2,
    StartChannel = 4,
    ServerInformation = 6,
    DeleteAllChannels = 9,
    HlsStreamValues = 12,
    StatusProbe = 15,
    ChannelList = 16,
    InterfaceQuery = 27,
    NetworkSettings = 28,
    HlsSettings = 29,
};
QByteArray Build(quint8 type, const QByteArray &stationId, const QByteArray &payload = QByteArray());
}

// Manager to a channel's processing program (TCP, the channel's processing port):
//   0      flags, 0
//   1      request code
//   2-17   station identifier, zero-filled
//   18-25  channel identifier, least significant byte first
//   26-29  payload length
//   30-    payload
// The stop request is bytes 0-25 alone: 26 bytes, no length field.
namespace PreprocRequest {
enum { HeaderSize = 30, StopSize = 26 };
enum Code : quint8 { UpdateChannel = 0, SelectProfile = 1, StopChannel = 3, HlsStreamValues = 10, NetworkFollowUp = 19, HlsSettings = 26 };
QByteArray Build(quint8 code, const QByteArray &stationId, quint64 channelId,
                 const QByteArray &payload = QByteArray());
QByteArray BuildStop(const QByteArray &stationId, quint64 channelId);
}

// An acknowledgement. The station's (24 bytes):
//   0      kind in bits 7-6: 01 accepted, 10 refused, 11 short accepted, 00 invalid
//   1      not examined
//   2-17   identifier of the answering station
//   18-21  value (accepted); the short form carries a 16-bit value in 18-19
//   22-23  code (refused)
// A processing program's (32 bytes): the request header with the kind in byte 0,
// the value in 26-29 and the code in 30-31; kinds other than 01 and 10 are invalid,
// and the manager takes them as accepted with no value (TakenByProcessing).
// The value of an accepted acknowledgement is the length of the reply that follows
// on the same connection (0: none).
struct AckFrame {
    enum { StationSize = 24, ProcessingSize = 32 };
    enum Kind { Invalid = 0, Accepted = 1, Refused = 2, ShortAccepted = 3 };

    Kind kind = Invalid;
    QByteArray stationId;   // text of bytes 2-17 (station form only)
    quint32 value = 0;      // accepted: 32-bit, short accepted: 16-bit
    quint16 code = 0;       // refused

    // `frame` must hold exactly StationSize or ProcessingSize bytes.
    static AckFrame FromStation(const QByteArray &frame);
    static AckFrame FromProcessing(const QByteArray &frame);

    // How every reader of a processing program's acknowledgement takes it: all
    // but a refusal count as accepted. An invalid kind (00, 11) carries no value,
    // so the reader's own value stands (no reply follows).
    bool TakenByProcessing() const { return kind != Refused; }

    // The manager's own 24-byte acknowledgement, built on top of `last` (the
    // frame last received; bytes it lacks count as zero): bit 0x40 of byte 0 set,
    // bit 0x80 as well for a non-zero code, the other bits of byte 0 and byte 1
    // kept, bytes 2-17 `stationId`, bytes 18-21 zero, bytes 22-23 the code.
    static QByteArray Reply(const QByteArray &last, const QByteArray &stationId, quint16 code);
    // With a value as well: value 0 gives bit 0x40 and the code; code 0 gives bit
    // 0x40 and the value; both non-zero give bit 0x80, the value and the code.
    static QByteArray ValueReply(const QByteArray &last, const QByteArray &stationId, quint32 value, quint16 code);
};
