#pragma once
#include "ChannelInfo.h"
#include "HlsFrames.h"

#include <QByteArray>
#include <array>

class IPSettingDialog;
class StreamSettingHLSForm;

// The HLS and network settings state beside the main window, one set for the
// channel whose streaming is being edited. GUI thread only.
struct StreamingArea {
    std::array<HlsSettingsBlock, 2> hlsBlocks;
    HlsStreamValues hlsValues;
    // Replaced by each read of "serverpwd.jux"; never logged or shown.
    QByteArray StreamingPassword;
    // The form holders; nothing in the manager makes them.
    StreamSettingHLSForm *hlsForm = nullptr;
    IPSettingDialog *ipPanel = nullptr;
    // Bytes 0-3 and 4-7 of the last answer to processing request 19.
    std::array<qint32, 2> preproc19Numbers{};
};

StreamingArea &Streaming();
// Back to the values at start (tests); the holders are not deleted.
void ResetStreamingArea();
