// The engine's replies as the console reads them: the acknowledgement, the status
// poll, the call state, the network interfaces and the sign-in reply.

#include "FuzzSupport.h"

#include "EngineCommand.h"
#include "EngineStatusReply.h"
#include "LoginData.h"
#include "NetworkInterfaces.h"
#include "Server.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QByteArray reply = FuzzBytes(data, size);

    const int ack = Server::ParseAck(reply.constData(), reply.size());
    FUZZ_EXPECT(ack >= 0 && ack <= 99);

    EngineStatusReply status;
    if (ParseEngineStatusReply(reply, status))
        FUZZ_EXPECT(status.presence.size() % 3 == 0);

    const QStringList call = EngineCommand::CallStateFields(reply);
    FUZZ_EXPECT(call.isEmpty() || call.size() == EngineCommand::CallStateFieldCount);

    const NetworkInterfaceReply interfaces = ParseNetworkInterfaceReply(reply);
    FUZZ_EXPECT(interfaces.ip.size() == interfaces.broadcast.size() && interfaces.ip.size() == interfaces.name.size());

    // A sign-in reply of five fields or more is taken whatever its port holds: the
    // names and the address stay as they came, and the port is one (0..65535) or 0.
    const QStringList fields = QString::fromLatin1(reply).split(QLatin1Char('$'));
    const auto signIn = LoginData::ParseSignInReply(reply);
    FUZZ_EXPECT(signIn.has_value() == (!reply.isEmpty() && fields.size() >= 5));
    if (signIn) {
        FUZZ_EXPECT(signIn->firstName == fields[0] && signIn->lastName == fields[1] && signIn->stationId == fields[2]
                    && signIn->localIp == fields[3]);
        FUZZ_EXPECT(signIn->sipPort >= 0 && signIn->sipPort <= 65535);
        FUZZ_EXPECT(LoginData::ParseFixedIpItems(signIn->fixedIpItems).size() <= signIn->fixedIpItems.size());
    }
    return 0;
}
