/*
 * Turns a "$"-separated list of settings into field values through a table that pairs each key
 * with a function storing its value. The parser cuts an item at its first colon, looks the key up
 * and lets the entry's function convert and assign the text. Items are applied in list order
 * straight to the caller's record, so a skipped item does not undo those before it. No lock is
 * taken here; the caller has to hold the one that guards the record.
 */
#include "AudioSettings.h"

#include "BlockingWait.h"

#include <functional>
#include <vector>

namespace {

int DecimalOrZero(const QString &value)
{
    // toInt refuses the whole text when any part is unfit, so "12x" and a number too large for an
    // int both give 0, not a partial value.
    bool ok = false;
    const int n = value.toInt(&ok, 10);
    return ok ? n : 0;
}

using Apply = std::function<void(AudioSettings &, const QString &)>;

template <typename Field> Apply AsInt(Field field)
{
    return [field](AudioSettings &s, const QString &v) { field(s) = DecimalOrZero(v); };
}
template <typename Field> Apply AsFlag(Field field)
{
    // The number is compared, not the text: "01" sets the flag, while "2" and "true" clear it.
    return [field](AudioSettings &s, const QString &v) { field(s) = DecimalOrZero(v) == 1; };
}
template <typename Field> Apply AsText(Field field)
{
    return [field](AudioSettings &s, const QString &v) { field(s) = v; };
}

// The accessor returns a reference, so that an assignment through it reaches the caller's settings
// and not a copy.
#define FIELD(type, member) [](AudioSettings &s) -> type & { return s.member; }
// Text keys carry device names, which hold colons of their own on this system.
#define TEXT_KEY(name, member) {name, AsText(FIELD(QString, member)), true}

struct Key {
    const char *name;
    Apply apply;
    bool text = false;   // a text value runs to the end of the item
};

// The keys of the list with the field each fills.
const std::vector<Key> &Keys()
{
    // Built on the first call and shared afterwards. The names are all different, so the order of
    // the entries does not affect which one matches.
    static const std::vector<Key> keys = {
        {"Input Device Index", AsInt(FIELD(int, Input.DeviceIndex))},
        TEXT_KEY("Input Device Text", Input.DeviceText),
        {"Input Device Mute", AsInt(FIELD(int, Input.Mute))},
        {"Input Device Volume", AsInt(FIELD(int, Input.Volume))},
        {"Talkback Status", AsFlag(FIELD(bool, Talkback.Status))},
        {"Talkback Device Index", AsInt(FIELD(int, Talkback.DeviceIndex))},
        TEXT_KEY("Talkback Device Text", Talkback.DeviceText),
        {"Talkback PAN Direction", AsInt(FIELD(int, Talkback.PanDirection))},
        {"Talkback PAN Level", AsInt(FIELD(int, Talkback.PanLevel))},
        {"Mix Input Device Index", AsInt(FIELD(int, MixInput.DeviceIndex))},
        TEXT_KEY("Mix Input Device Text", MixInput.DeviceText),
        {"Mix Input Device Mute", AsInt(FIELD(int, MixInput.Mute))},
        {"Mix Input Device Volume", AsInt(FIELD(int, MixInput.Volume))},
        {"Outgoing Codec Index", AsInt(FIELD(int, OutgoingCodecIndex))},
        TEXT_KEY("Outgoing Codec Text", OutgoingCodecText),
        {"Incoming Codec Index", AsInt(FIELD(int, IncomingCodecIndex))},
        TEXT_KEY("Incoming Codec Text", IncomingCodecText),
        {"On Air Device Index", AsInt(FIELD(int, OnAir.DeviceIndex))},
        TEXT_KEY("On Air Device Text", OnAir.DeviceText),
        {"On Air Device Mute", AsInt(FIELD(int, OnAir.Mute))},
        {"On Air Device Volume", AsInt(FIELD(int, OnAir.Volume))},
        {"On Air Device Mic Mix", AsFlag(FIELD(bool, OnAir.MicMix))},
        {"On Air Delay Value", AsInt(FIELD(int, OnAir.DelayValue))},
        {"Delay Check State", AsFlag(FIELD(bool, OnAir.DelayOn))},
        {"Monitoring Device Index", AsInt(FIELD(int, Monitoring.DeviceIndex))},
        TEXT_KEY("Monitoring Device Text", Monitoring.DeviceText),
        {"Monitoring Device Mute", AsInt(FIELD(int, Monitoring.Mute))},
        {"Monitoring Device Volume", AsInt(FIELD(int, Monitoring.Volume))},
        {"Monitoring Device Mic Mix", AsFlag(FIELD(bool, Monitoring.MicMix))},
        TEXT_KEY("Network Latency Text", NetworkLatencyText),
        {"Input AGC", AsFlag(FIELD(bool, InputAgc))},
        {"On Air AGC", AsFlag(FIELD(bool, OnAirAgc))},
        {"Monitoring AGC", AsFlag(FIELD(bool, MonitoringAgc))},
    };
    return keys;
}

#undef TEXT_KEY
#undef FIELD

}

void ApplyAudioSettingsList(AudioSettings &settings, const QString &list)
{
    // Empty items are kept by split, so an empty list or a trailing "$" yields an item without a
    // colon, which takes the pause below.
    for (const QString &item : list.split(QLatin1Char('$'))) {
        const int colon = item.indexOf(QLatin1Char(':'));
        bool applied = false;
        if (colon >= 0) {
            const QString key = item.left(colon);
            for (const Key &k : Keys()) {
                if (key != QLatin1String(k.name))
                    continue;
                if (k.text) {
                    // For "Input Device Text:hw:0,0" the first colon is at 17, and everything from
                    // 18 on, "hw:0,0", is stored.
                    k.apply(settings, item.mid(colon + 1));
                    applied = true;
                } else {
                    // key, value and at most one piece more, which is ignored
                    const QStringList pieces = item.split(QLatin1Char(':'));
                    // "Input Device Volume:80:5" has three pieces and stores 80; a fourth piece
                    // leaves the field unchanged. The index 1 is valid because a colon was found.
                    if (pieces.size() <= 3) {
                        k.apply(settings, pieces.at(1));
                        applied = true;
                    }
                }
                // Reached for a matched key even when its item was refused; applied is then still
                // false and the pause follows.
                break;
            }
        }
        // A skipped item costs the parse a millisecond.
        if (!applied)
            BlockingWait::Pause(1);
    }
}
