#pragma once
#include "ChannelFrames.h"

#include "ChannelInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ServiceClient;

// The channel exchanges, each over a connected ServiceClient: the station
// message, its acknowledgement and the reply it announces; or a processing
// request and its 32-byte acknowledgement. A reply shorter than announced, an
// acknowledgement that never came and a refusal are all failures.
namespace ChannelRequests {

enum class Outcome { Accepted, Refused, NoAcknowledgement, IncompleteReply, BadReply };

struct Result {
    Outcome outcome = Outcome::NoAcknowledgement;
    quint32 value = 0;          // accepted: the announced reply length; refused: the code
    QByteArray reply;
    QString error;              // BadReply: why
    bool accepted() const { return outcome == Outcome::Accepted; }
};

// Init and Connect (up to four attempts) of `client` towards address:port.
bool Connect(ServiceClient &client, const QString &address, int port, const QByteArray &stationId);

// Station message 2; `lists` filled when accepted and the reply is whole.
Result QueryDevices(ServiceClient &client, const QByteArray &stationId, ChannelFrames::DeviceLists *lists);
// Station message 4; `reply` filled when accepted with a whole reply.
Result StartChannel(ServiceClient &client, const QByteArray &stationId, const ChannelFrames::ChannelSettings &s,
                    ChannelFrames::StartReply *reply);
// Station message 16 and the manager's acknowledgement of its reply: the
// station's channels as it holds them now (none for an accepted 0). A reply
// beyond the list's limit or not decodable is BadReply, one not whole in time
// IncompleteReply.
Result ReadChannels(ServiceClient &client, const QByteArray &stationId, QList<ChannelInfo> *channels);
// Processing requests 0 (restart), 3 (stop) and 1 (profile).
Result RestartChannel(ServiceClient &client, const QByteArray &stationId, quint64 channelId,
                      const ChannelFrames::ChannelSettings &s);
Result StopChannel(ServiceClient &client, const QByteArray &stationId, quint64 channelId);
Result SelectProfile(ServiceClient &client, const QByteArray &stationId, quint64 channelId, const QByteArray &name,
                     quint8 custom);

}
