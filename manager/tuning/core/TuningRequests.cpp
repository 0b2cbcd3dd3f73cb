/*
 * Builds request payloads, carries out one request to a channel's processing program and decodes
 * its input-settings replies. Exchange runs the inner exchange under the wait sign, on a client
 * made for that one request: connect, send, read the acknowledgement, then read reply data if
 * there is some. The Outcome's kind moves on with these steps, so an early return tells how far
 * the request got, and FailureText words it for the operator.
 */
#include "TuningRequests.h"

#include "ServiceClient.h"
#include "WaitSign.h"
#include "StationMessage.h"

#include <QDateTime>
#include <QFileInfo>
#include <QtEndian>

namespace TuningRequests {

namespace {

// High half first, each half big-endian: 0x0000000100000002 gives the bytes 00 00 00 01 00 00 00
// 02.
QByteArray timeHalves(quint64 fileTime)
{
    QByteArray out(8, '\0');
    qToBigEndian<quint32>(quint32(fileTime >> 32), out.data());
    qToBigEndian<quint32>(quint32(fileTime & 0xffffffffu), out.data() + 4);
    return out;
}

QByteArray nameField(const QByteArray &name)
{
    return FixedText::Field(name, NameSize);
}

}

QByteArray SelectPayload(const QByteArray &name, bool custom)
{
    return nameField(name) + char(custom ? 1 : 0);
}

// Byte order is mixed: the time is big-endian, the floats after the name little-endian. The
// pointer must give 1024 readable floats.
QByteArray SavedPayload(quint64 fileTime, const QByteArray &name, const float *values1024)
{
    QByteArray out = timeHalves(fileTime) + nameField(name);
    QByteArray values(4096, '\0');
    for (int k = 0; k < 1024; ++k)
        qToLittleEndian<float>(values1024[k], values.data() + 4 * k);
    return out + values;
}

QByteArray RemovedPayload(quint64 fileTime, const QByteArray &name)
{
    return timeHalves(fileTime) + nameField(name);
}

quint64 FileTimeOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    // 100 ns units between 1601-01-01 and 1970-01-01.
    constexpr quint64 EpochOffset = 116444736000000000ull;
    const qint64 ms = info.lastModified().toMSecsSinceEpoch();
    // One millisecond is 10000 units, so 1000 ms after 1970 gives 116444736010000000. A time
    // before 1970 yields 0, the same as a missing file.
    return ms < 0 ? 0 : EpochOffset + quint64(ms) * 10000ull;
}

std::optional<InputSettingsReply> DecodeInputSettings(const QByteArray &reply)
{
    if (reply.isEmpty())
        return std::nullopt;
    // A short reply is padded with zeros, so the reads below stay inside the buffer: four bytes
    // give the pre-emphasis and 0 for the other two.
    QByteArray b = reply.left(InputSettingsSize);
    b.append(QByteArray(InputSettingsSize - b.size(), '\0'));
    InputSettingsReply r;
    r.preEmphasis = qFromLittleEndian<float>(b.constData());
    r.volume = qFromLittleEndian<float>(b.constData() + 4);
    r.prescaleCode = qFromLittleEndian<float>(b.constData() + 8);
    return r;
}

std::optional<InputSettingsReply> DecodeShortInputSettings(const QByteArray &reply)
{
    if (reply.isEmpty())
        return std::nullopt;
    // The short form has no volume: the prescale code comes second, at offset 4, and the volume
    // field is not assigned here.
    QByteArray b = reply.left(8);
    b.append(QByteArray(8 - b.size(), '\0'));
    InputSettingsReply r;
    r.preEmphasis = qFromLittleEndian<float>(b.constData());
    r.prescaleCode = qFromLittleEndian<float>(b.constData() + 4);
    return r;
}

namespace {

Outcome exchange(const QString &address, int port, const QByteArray &stationId, quint64 channelId, Code code,
                 const QByteArray &payload)
{
    Outcome o;
    ServiceClient client;
    if (!client.Init(port, address, stationId) || !client.Connect()) {
        o.socketError = client.LastError();
        return o;
    }
    // Set before sending, so a failed send and an incomplete acknowledgement both report this
    // kind.
    o.kind = Outcome::NoAcknowledgement;
    if (!client.Send(PreprocRequest::Build(code, stationId, channelId, payload)))
        return o;
    const QByteArray frame = client.Receive(AckFrame::ProcessingSize);
    if (frame.size() != AckFrame::ProcessingSize)
        return o;
    const AckFrame ack = AckFrame::FromProcessing(frame);
    if (!ack.TakenByProcessing()) {
        o.kind = Outcome::Refused;
        o.code = ack.code;
    } else {
        // Set before the reply is read: a reply that fails to arrive still counts as accepted, and
        // only the empty data shows it.
        o.kind = Outcome::Accepted;
        // Only the input settings have reply data, and no more than their 12 bytes
        // are read, whatever length is announced. An acknowledgement of neither
        // kind announces nothing: its value bytes are not a length.
        if (code == InputSettings && ack.kind == AckFrame::Accepted && ack.value > 0)
            o.reply = client.Receive(int(qMin<quint32>(ack.value, InputSettingsSize)));
    }
    client.Close();
    return o;
}

}

Outcome Exchange(const QString &address, int port, const QByteArray &stationId, quint64 channelId, Code code,
                 const QByteArray &payload)
{
    // The request runs beside the tuning screen, which shows that it waits.
    Outcome o;
    // The lambda fills o by reference, so o must not be read until runBlocking has returned.
    WaitSign::runBlocking([&] { o = exchange(address, port, stationId, channelId, code, payload); });
    return o;
}

// An empty text does not prove success: a refusal with a code other than NotFoundCode gives one
// too, so callers need the kind to tell them apart.
QString FailureText(const Outcome &o)
{
    switch (o.kind) {
    case Outcome::NotConnected:
        return QStringLiteral("Unable to connect to preproc") + QString::number(o.socketError);
    case Outcome::NoAcknowledgement:
        return QStringLiteral("The processing program did not acknowledge the request.");
    case Outcome::Refused:
        return o.code == NotFoundCode ? QStringLiteral("Profile not found") : QString();
    case Outcome::Accepted:
        break;
    }
    return QString();
}

}
