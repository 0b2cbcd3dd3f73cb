#pragma once
#include "AudioBackend.h"

namespace Audio {

// Real devices through Qt Multimedia (PulseAudio or ALSA plug-in).
//
// The active endpoints are the devices Qt lists for the direction, in Qt's
// order, without the unnamed placeholder Qt reports when no sound server or card
// is there: such a machine has no endpoints and every open fails cleanly.
// A stream asks the device for float32 (else 16-bit) samples, at the wanted rate
// when one is given (the sound server converts), and converts at the boundary.
// The Qt audio object lives on a small thread of its own with an event loop; a
// lock-guarded buffer of the stream's buffer size stands between it and the
// audio object's worker thread.
//
// The work is done by a module of its own (liborvi_audio_qt.so) that is loaded
// the first time a device is listed or opened, so that Qt Multimedia and the sound
// libraries behind it cost the program's start nothing. Without the module there
// are no endpoints, as on a machine without sound.
class QtAudioBackend : public AudioBackend
{
public:
    QVector<Endpoint> Endpoints(Flow flow) override;
    std::unique_ptr<CaptureStream> OpenCapture(int index) override;
    std::unique_ptr<RenderStream> OpenRender(int index) override;
};

}
