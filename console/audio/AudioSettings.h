#pragma once
#include "ValueRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The console's copy of the station's audio and call settings. The main window
// owns one, created with it and guarded by its audio-settings lock; the fields
// marked "call-line copy" are used only in the second record of a call line.
struct AudioSettings {
    bool ConferenceLine = false;          // call-line copy
    bool InputAgc = false;
    bool OnAirAgc = false;
    bool MonitoringAgc = false;
    bool ReportManagerShown = false;      // call-line copy
    int HostFlag = 0;                     // call-line copy
    int OutgoingCodecIndex = 0;
    int IncomingCodecIndex = 0;
    int PacketCount = 0;                  // call-line copy
    QString OutgoingCodecText = "AAC32";
    QString IncomingCodecText = "AAC32";
    QString NetworkLatencyText = "Least";
    QString IncomingCodecLabel = "AAC32";
    InputDeviceSettings Input;
    MixInputDeviceSettings MixInput;
    TalkbackSettings Talkback;
    AudioSettingsStringPair PlaylistFiles;   // call-line copy
    QString ReportFile;                      // call-line copy
    AudioSettingsIndexedText Recording;      // call-line copy
    OnAirDeviceSettings OnAir;
    MonitoringDeviceSettings Monitoring;
    QList<ParticipantState> Participants;    // call-line copy
    QStringList ParticipantIds;              // call-line copy
};

// Applies the audio-settings part of the login data to `settings`: items
// separated by "$", each a key, ":" and a value. The key runs to the first ":".
// A text key's value is the rest of the item as it stands: device names hold
// colons of their own ("hw:0,0"). A number or flag key's value runs to the next
// ":"; one piece more after it is ignored, an item of more pieces is skipped.
// Keys are compared whole and case-sensitively; an item without ":" or with an
// unknown key is skipped. An int field takes the value read as a decimal number
// (0 when it is not one); a flag is set by exactly the number 1. A key given
// twice applies twice. Fields whose key is absent keep their values.
void ApplyAudioSettingsList(AudioSettings &settings, const QString &list);
