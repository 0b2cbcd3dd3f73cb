// The login data ("43"): eight parts separated by "?*JUX*?", each read by its own
// parser, and the check that decides whether the reply is applied at all.

#include "FuzzSupport.h"

#include "EngineCommand.h"
#include "LoginData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QStringList parts = EngineCommand::SplitLoginData(FuzzBytes(data, size));
    const LoginData::Check check = LoginData::CheckParts(parts);
    FUZZ_EXPECT(check != LoginData::Check::Complete || EngineCommand::IsCompleteLoginData(parts));

    if (const auto identity = LoginData::ParseIdentityPart(parts.value(0))) {
        FUZZ_EXPECT(identity->identity.SipPort >= 0 && identity->identity.SipPort <= 65535);
        LoginData::ParseFixedIpItems(identity->fixedIpItems);
    }
    FUZZ_EXPECT(LoginData::ParseContactsPart(parts.value(1)).size() % 4 == 0);
    for (int part : {2, 3})
        for (const QString &device : LoginData::ParseDeviceListPart(parts.value(part)))
            FUZZ_EXPECT(!device.isEmpty());
    LoginData::ParseCodecPart(parts.value(4));
    if (const auto sections = LoginData::ParseSettingsSections(parts.value(5)))
        FUZZ_EXPECT(sections->size() == 3);
    EngineCommand::CallStateFields(parts.value(6).toLatin1());
    LoginData::ParseDeviceStatePart(parts.value(7));
    return 0;
}
