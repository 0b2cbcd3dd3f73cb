#pragma once
#include <QString>

// Small records the console passes by value between the main window, its lists,
// dialogs and threads. Each one copies member by member and owns its texts.

// One contact of the phonebook, a call page or a chat page.
struct friendsProfile {
    QString Picture;              // resource path or file of the contact's picture
    QString Name;                 // display name
    QString Identity;             // user ID, or the IPv4 address of a fixed-IP contact
    QString Port = "9141";        // SIP port as text
    QString Interface;            // local interface that reaches a fixed-IP contact
};

// One entry of the call selection or the chat selection.
struct ChatSessionInfo {
    int ContactIndex = -1;        // position in the phonebook list; -1 when not taken from it
    bool Chat = false;
    bool Call = false;
    QString Identity;             // with the server's domain unless a fixed-IP contact
};

// One multicast audio stream; the device commands append these texts.
struct MulticastSettings {
    QString InterfaceIP;
    QString MulticastIP;
    QString Port;
    QString SR;                   // sample rate
    QString BD;                   // bit depth
    QString NC;                   // "1" mono, "2" stereo
    QString EN;                   // "0" little-endian, "1" big-endian
};

// What a conference participant tile shows, kept while the tiles are rebuilt.
struct ParticipantState {
    QString SipId;
    QString Status;
    bool SpeakerOn = false;
    int Volume = 0;               // 0 to 10
    int IncomingCodec = 0;        // index in the tile's incoming codec box
    int TalkbackStatus = 1;
};

// One entry of the server list: display name and host name.
struct ServerHostEntry {
    QString DisplayName;
    QString HostName;
};

// Parts of the station's audio settings record. Volumes run 0 to 10. The input
// parts keep mute before volume, the output parts volume before mute.
struct InputDeviceSettings {
    QString DeviceText;
    int DeviceIndex = 0;
    int Mute = 1;
    int Volume = 10;
};

struct MixInputDeviceSettings {
    QString DeviceText;
    int DeviceIndex = 0;
    int Mute = 1;
    int Volume = 10;
};

struct TalkbackSettings {
    bool Status = false;
    int DeviceIndex = 0;
    int PanDirection = 1;
    int PanLevel = 0;
    QString DeviceText;
};

struct AudioSettingsStringPair {
    QString First;
    QString Second;
};

// The text is filled only while the switch is on.
struct AudioSettingsIndexedText {
    bool On = false;
    QString Text;
};

struct OnAirDeviceSettings {
    QString DeviceText;
    int DeviceIndex = 0;
    int Volume = 10;
    int Mute = 0;
    int DelayValue = 0;
    bool DelayOn = false;
    bool MicMix = false;
    bool CallLineFlag = false;    // set only in the call-line copy
};

struct MonitoringDeviceSettings {
    QString DeviceText = "Off";
    int DeviceIndex = 0;
    int Volume = 10;
    int Mute = 0;
    bool MicMix = false;
};
