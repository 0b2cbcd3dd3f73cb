#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

// The tuning screen's requests to a channel's processing program, each a
// processing request (PreprocRequest) on a connection of its own, answered by a
// 32-byte acknowledgement:
//   code 1  select a profile   payload 65: name char[64] NUL-padded, custom flag
//                              (or no payload at all: the empty select)
//   code 7  profile saved      payload 4168: file time high half, low half (both
//                              big-endian), name char[64], 1024 float32 little-endian
//   code 8  profile removed    payload 72: file time high, low, name char[64]
//   code 9  input settings     no payload; an accepted answer announces up to 12
//                              bytes: float32 pre-emphasis, volume, prescale code
namespace TuningRequests {

enum Code : quint8 { Select = 1, ProfileSaved = 7, ProfileRemoved = 8, InputSettings = 9 };
enum { NameSize = 64, InputSettingsSize = 12, NotFoundCode = 6 };

QByteArray SelectPayload(const QByteArray &name, bool custom);
QByteArray SavedPayload(quint64 fileTime, const QByteArray &name, const float *values1024);
QByteArray RemovedPayload(quint64 fileTime, const QByteArray &name);

// A file's last-write time as 100 ns units since 1601-01-01 UTC; 0 when it has none.
quint64 FileTimeOf(const QString &path);

struct InputSettingsReply {
    float preEmphasis = 0;
    float volume = 0;
    float prescaleCode = 0;
    float PrescaleDb() const { return prescaleCode / 3 - 10; }
    // The pre-emphasis as the selector's item: 0, 1 or 2 as the whole part of the
    // value, -1 for anything else (a NaN, an infinity or a value far out of range
    // included, which no integer conversion may see).
    int PreEmphasisItem() const { return preEmphasis > -1 && preEmphasis < 3 ? int(preEmphasis) : -1; }
};
// Up to 12 bytes; bytes that did not arrive read as 0; nothing for no byte.
std::optional<InputSettingsReply> DecodeInputSettings(const QByteArray &reply);
// The older 8-byte layout: float32 pre-emphasis, prescale code (no volume).
std::optional<InputSettingsReply> DecodeShortInputSettings(const QByteArray &reply);

struct Outcome {
    enum Kind { NotConnected, NoAcknowledgement, Accepted, Refused };
    Kind kind = NotConnected;
    quint16 code = 0;        // refused: the reason
    QByteArray reply;        // accepted input-settings query: the reply data
    int socketError = 0;     // not connected: the system's error number of the failed connect
    bool accepted() const { return kind == Accepted; }
};

// One exchange with the processing program at address:port. An acknowledgement
// that never came whole is NoAcknowledgement; one whose kind is neither accepted
// nor refused is Accepted with no reply.
Outcome Exchange(const QString &address, int port, const QByteArray &stationId, quint64 channelId, Code code,
                 const QByteArray &payload = QByteArray());

// The operator's text of a failed exchange; empty for an accepted one and for a
// refusal other than "not found" (the caller decides what those mean).
QString FailureText(const Outcome &o);

}
