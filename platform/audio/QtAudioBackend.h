#pragma once
#include "AudioBackend.h"

#include <functional>

namespace Audio {

// How a stream waits for its device to start or stop: `tryFor(ms)` waits at
// most ms and says whether it has; true when it did within the wait's bound.
using DeviceWait = bool (*)(const std::function<bool(int ms)> &tryFor);

// Real devices through Qt Multimedia (PulseAudio or ALSA plug-in).
//
// The active endpoints are the devices Qt lists for the direction, in Qt's
// order, without the unnamed placeholder Qt reports when no sound server or card
// is there: such a machine has no endpoints and every open fails cleanly.
// A stream asks the device for float32 (else 16-bit) samples, at the wanted rate
// when one is given (the sound server converts), and converts at the boundary.
// The Qt audio object lives on a small thread of its own with an event loop; a
// lock-guarded buffer of the stream's buffer size stands between it and the
// audio object's worker thread. Start and Stop hand the device's start and stop
// to that thread and wait for them as the GUI thread waits for anything
// (BlockingWait), at most the bound the program gives (SetDeviceWaitBound): a
// start the sound system holds longer fails, a stop goes on without it, and the
// thread then finishes on its own, releases the device and ends. Choosing a
// stream's format (Initialize) opens the device to ask it, on a thread of its
// own waited for alike: a device that does not answer in time (one that takes
// one stream, held by another program) fails the stream (NoAnswer), and that
// thread ends once the device answers. Listing the devices asks the sound
// system on the caller's thread and opens none.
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
