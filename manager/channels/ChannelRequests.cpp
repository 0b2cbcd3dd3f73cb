/*
 * Runs the channel requests over a ServiceClient, one frame out and its answer read back before
 * the call returns. Station messages go through stationExchange, which reads an acknowledgement
 * and then as many reply bytes as it announces; ReadChannels does the same steps itself because it
 * must also acknowledge the list. Restart, stop and profile requests go through
 * processingExchange, which reads an acknowledgement only. Connect has to succeed first. The
 * functions report through a Result, and their output arguments are filled only after the reply
 * has been decoded.
 */
#include "ChannelRequests.h"

#include "ChannelJobFrames.h"

#include "ServiceClient.h"
#include "StationMessage.h"

namespace ChannelRequests {

namespace {

// A value no 16-bit refusal code can leave behind.
constexpr quint32 Untouched = 0xffffffffu;
// The buffers the replies are read into.
constexpr quint32 DeviceReplyLimit = 300000;
constexpr quint32 StartReplyLimit = 400;

// Replies longer than `maxReply` are refused unread.
Result stationExchange(ServiceClient &client, const QByteArray &frame, quint32 maxReply)
{
    // A fresh Result says NoAcknowledgement, so a frame that could not be sent is reported like
    // one that was never answered.
    Result r;
    if (!client.Send(frame))
        return r;
    // One number with two meanings: the reply length after an acceptance, the refusal code
    // otherwise.
    quint32 value = 0;
    if (!client.RecvAck(&value)) {
        // The client reports a missing acknowledgement as a refusal with 99.
        r.outcome = value == 99 ? Outcome::NoAcknowledgement : Outcome::Refused;
        r.value = value;
        return r;
    }
    r.value = value;
    // Besides bounding the memory a reply can take, this keeps the later conversion to int in
    // range.
    if (value > maxReply) {
        r.outcome = Outcome::BadReply;
        r.error = QStringLiteral("a reply of %1 bytes announced, at most %2 expected").arg(value).arg(maxReply);
        return r;
    }
    if (value > 0) {
        r.reply = client.Receive(int(value));
        // Whatever did arrive stays in r.reply, but the outcome keeps callers from decoding it.
        if (quint32(r.reply.size()) != value) {
            r.outcome = Outcome::IncompleteReply;
            return r;
        }
    }
    r.outcome = Outcome::Accepted;
    return r;
}

Result processingExchange(ServiceClient &client, const QByteArray &frame)
{
    Result r;
    if (!client.Send(frame))
        return r;
    // Tells a refusal from silence: if the call fails and the value is still Untouched, no code
    // came and the outcome stays NoAcknowledgement; if it fails with 5 in it, the outcome is
    // Refused with 5.
    quint32 value = Untouched;
    const bool ok = client.RecvChannelAck(&value);
    if (!ok && value == Untouched)
        return r;
    r.outcome = ok ? Outcome::Accepted : Outcome::Refused;
    // An acceptance that left the value alone is reported as 0, not as 4294967295.
    r.value = value == Untouched ? 0 : value;
    return r;
}

}

bool Connect(ServiceClient &client, const QString &address, int port, const QByteArray &stationId)
{
    // Init has to come first; if it fails, no connection is attempted.
    return client.Init(port, address, stationId) && client.Connect();
}

Result QueryDevices(ServiceClient &client, const QByteArray &stationId, ChannelFrames::DeviceLists *lists)
{
    Result r = stationExchange(client, StationMessage::Build(StationMessage::DeviceQuery, stationId),
                               DeviceReplyLimit);
    if (!r.accepted())
        return r;
    // The exchange only proves that the length was right. A reply that does not decode turns the
    // acceptance into BadReply, with the decoder's reason in r.error and `lists` unchanged.
    const auto decoded = ChannelFrames::DecodeDeviceLists(r.reply, &r.error);
    if (!decoded) {
        r.outcome = Outcome::BadReply;
        return r;
    }
    *lists = *decoded;
    return r;
}

Result StartChannel(ServiceClient &client, const QByteArray &stationId, const ChannelFrames::ChannelSettings &s,
                    ChannelFrames::StartReply *reply)
{
    Result r = stationExchange(client, StationMessage::Build(StationMessage::StartChannel, stationId,
                                                             ChannelFrames::StartPayload(s)),
                               StartReplyLimit);
    // An accepted 0 brings no reply and leaves *reply as it was, so a caller must look at r.value
    // before using it.
    if (!r.accepted() || r.value == 0)
        return r;
    const auto decoded = ChannelFrames::DecodeStartReply(r.reply);
    if (!decoded) {
        r.outcome = Outcome::BadReply;
        r.error = QStringLiteral("the start reply holds %1 bytes, not 12").arg(r.reply.size());
        return r;
    }
    *reply = *decoded;
    return r;
}

Result ReadChannels(ServiceClient &client, const QByteArray &stationId, QList<ChannelInfo> *channels)
{
    Result r;
    if (!client.Send(StationMessage::Build(StationMessage::ChannelList, stationId)))
        return r;
    quint32 value = 0;
    if (!client.RecvAck(&value)) {
        r.outcome = value == 99 ? Outcome::NoAcknowledgement : Outcome::Refused;
        r.value = value;
        return r;
    }
    r.value = value;
    r.outcome = Outcome::Accepted;
    // Cleared only once the station has accepted: a refusal leaves the caller's list alone, while
    // a failure further down leaves it empty.
    channels->clear();
    // A count the station sends as negative announces nothing to read.
    if (qint32(value) <= 0)
        return r;
    if (value > quint32(ChannelJobFrames::ListReplyLimit)) {
        r.outcome = Outcome::BadReply;
        r.error = QStringLiteral("%1 bytes announced, at most %2 read").arg(value).arg(int(ChannelJobFrames::ListReplyLimit));
        return r;
    }
    r.reply = client.Receive(int(value));
    if (r.reply.size() != int(value)) {
        r.outcome = Outcome::IncompleteReply;
        return r;
    }
    const auto decoded = ChannelJobFrames::DecodeChannelList(r.reply, &r.error);
    if (!decoded) {
        r.outcome = Outcome::BadReply;
        return r;
    }
    *channels = *decoded;
    // Sent only for a list that arrived whole and decoded; the failures above return without it.
    client.SendAck(0);
    return r;
}

Result RestartChannel(ServiceClient &client, const QByteArray &stationId, quint64 channelId,
                      const ChannelFrames::ChannelSettings &s)
{
    return processingExchange(client, PreprocRequest::Build(PreprocRequest::UpdateChannel, stationId, channelId,
                                                            ChannelFrames::RestartPayload(s)));
}

Result StopChannel(ServiceClient &client, const QByteArray &stationId, quint64 channelId)
{
    return processingExchange(client, PreprocRequest::BuildStop(stationId, channelId));
}

Result SelectProfile(ServiceClient &client, const QByteArray &stationId, quint64 channelId, const QByteArray &name,
                     quint8 custom)
{
    return processingExchange(client, PreprocRequest::Build(PreprocRequest::SelectProfile, stationId, channelId,
                                                            ChannelFrames::ProfilePayload(name, custom)));
}

}
