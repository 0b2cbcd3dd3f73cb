#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

// The settings list the console sends to the engine ("16$") and reads back from
// the login data: 64 values by position, then the auto-dial list and the allowed
// callers. Pure functions; they know nothing of the main window.
namespace SettingsList {

enum Position : int {
    IncomingCodec, IncomingCodecIndex, OutgoingCodec, OutgoingCodecIndex, CallType, CallTypeDialog,
    InputSource, InputSourceIndex, RingOutputSource, RingOutputSourceIndex,
    OnAirMixOutputSource, OnAirMixOutputSourceIndex, MonitoringOutputSource, MonitoringOutputSourceIndex,
    STLMode, STLTransmitter, MetadataInterface, MetadataInterfaceIndex, MetadataProtocol, MetadataProtocolIndex,
    MetadataDestination, ADSender, ADSenderPort, ADReceiver, ADReceiverPort,                            // 20..24
    AutoDial, AutoAns, AutoReconnect, AutoLaunchStatus, AllowAnonymousCalls, CurrentStatus,               // 25..30
    CallAutoReconnect, AutoCallMode, CallStatus, ChatColor, ChatFontText, SavedJitterTolerance,           // 31..36
    UseRandomPorts, RTPFixedPort, RTCPFixedPort, UseEstimatedSR, MuteRingtone, UseErrorConcealment,       // 37..42
    AutoLoginStatus, MetadataPTSUpdate, AudioDelay, AudioDelayIndex, JitterTolerance, JitterToleranceIndex, // 43..48
    InputMulticastBD, InputMulticastEN, InputInterfaceIP, InputMulticastIP, InputMulticastNC,             // 49..53
    InputMulticastPort, InputMulticastSR,                                                                 // 54..55
    OutputMulticastBD, OutputMulticastEN, OutputInterfaceIP, OutputMulticastIP, OutputMulticastNC,        // 56..60
    OutputMulticastPort, OutputMulticastSR, UseAudioStretching,                                           // 61..63
    Count
};
static_assert(Count == 64, "the engine keeps exactly 64 settings values");

// The key of each position ("Incoming Codec:", ...; "Jitter Tolerance:" stands twice).
QString Key(int position);

// Text that would shift the positions of what follows it, per part of the list:
// a value may not hold "$", "%&" or the login data's "?*JUX*?"; an identity of
// either contact list may not hold those nor "#".
const QStringList &ValueSeparators();
const QStringList &IdentitySeparators();

// The settings as the login data (sixth of its parts) brings them back: the
// values, the auto-dial list and the allowed callers, in three "%&" sections,
// each "$"-separated.
struct Stored {
    QStringList values;      // exactly Count
    QStringList autoDial;
    QStringList allowedCallers;
};
// Nothing unless there are exactly three sections and exactly Count values.
std::optional<Stored> ParseStored(const QString &part);

// Whether a Save takes the value at `position` from the Options dialog: all
// but the own presence, the first jitter tolerance and the multicast records,
// which other commands set.
bool SetByTheDialog(int position);

// Whether `held`, the settings an engine holds, are those a Save sent (`sent`):
// every value the Options dialog sets, and both contact lists, entry by entry
// in order (empty entries aside). The values the dialog does not set (the own
// presence, the first jitter tolerance, the multicast records) other commands
// may have changed since, and are not compared.
bool HoldsSaved(const Stored &held, const Stored &sent);

// A stored number: its decimal value, 0 when the text is no number.
int Number(const QString &text);

// Port fields: digits only (leading zeros allowed).
bool IsDigits(const QString &text);
// A port field's digits naming a port: at most 65535.
bool IsPort(const QString &text);
// The fixed RTP port's digits, whose RTCP port (one above) is a port too.
bool IsRtpPort(const QString &text);
// The PAD destination: four decimal numbers, the first and last 1 to 255, the
// middle two 0 to 255, without leading zeros, each joined to the one before it
// by any one character (a dot, or anything in its place).
bool IsDestinationAddress(const QString &text);

// The chat font as six "*"-fields: underline, strike-out, italic (1 or 0),
// family, point size, weight.
QString FontText(const QFont &font);
// Sets those six properties on `font`; false (font untouched) unless there are six fields.
bool ApplyFontText(const QString &text, QFont &font);

}
