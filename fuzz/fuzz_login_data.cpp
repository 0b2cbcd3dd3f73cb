// The login data ("43"): eight parts separated by "?*JUX*?", each read by its own
// parser, and the check that decides whether the reply is applied at all.

#include "FuzzSupport.h"

#include "EngineCommand.h"
#include "LoginData.h"
#include "SettingsList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzQuiet();
    const QStringList parts = EngineCommand::SplitLoginData(FuzzBytes(data, size));
    const LoginData::Check check = LoginData::CheckParts(parts);
    FUZZ_EXPECT(check != LoginData::Check::Complete || EngineCommand::IsCompleteLoginData(parts));

    // An identity of eight fields or more is taken whatever its port holds: the
    // texts stay as they came, and the port is one (0..65535) or 0.
    const QStringList fields = parts.value(0).split(QLatin1Char('$'));
    const auto identity = LoginData::ParseIdentityPart(parts.value(0));
    FUZZ_EXPECT(identity.has_value() == (fields.size() >= 8));
    if (identity) {
        const LoginIdentityRecord &i = identity->identity;
        FUZZ_EXPECT((QStringList{i.UserId, i.UserPassword, i.FirstName, i.LastName, i.StationId, i.LocalIp,
                                 i.ServerName} == fields.mid(0, 7)));
        FUZZ_EXPECT(i.SipPort >= 0 && i.SipPort <= 65535);
        FUZZ_EXPECT(LoginData::ParseFixedIpItems(identity->fixedIpItems).size() <= identity->fixedIpItems.size());
    }
    FUZZ_EXPECT(LoginData::ParseContactsPart(parts.value(1)).size() % 4 == 0);
    for (int part : {2, 3})
        for (const QString &device : LoginData::ParseDeviceListPart(parts.value(part)))
            FUZZ_EXPECT(!device.isEmpty());
    LoginData::ParseCodecPart(parts.value(4));
    if (const auto sections = LoginData::ParseSettingsSections(parts.value(5)))
        FUZZ_EXPECT(sections->size() == 3);
    // The settings an engine holds, as read back after a Save it left
    // unanswered: held settings are those they are, and never those of a Save
    // that sent other lists.
    if (const auto held = SettingsList::ParseStored(parts.value(5))) {
        FUZZ_EXPECT(held->values.size() == SettingsList::Count);
        FUZZ_EXPECT(SettingsList::HoldsSaved(*held, *held));
        SettingsList::Stored other = *held;
        other.autoDial << QStringLiteral("someone.else");
        FUZZ_EXPECT(!SettingsList::HoldsSaved(*held, other));
    }
    EngineCommand::CallStateFields(parts.value(6).toLatin1());
    LoginData::ParseDeviceStatePart(parts.value(7));
    return 0;
}
