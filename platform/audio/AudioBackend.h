#pragma once
#include <QString>
#include <QVector>

#include <memory>

// The console's own audio devices: capture and render endpoints in shared mode.
//
// The console's audio objects (recorder, player, capture monitor, render engine)
// choose an endpoint by its position among the active endpoints of one direction
// and exchange interleaved float32 samples with it; whatever the device speaks
// is converted inside the back-end. Two back-ends exist: the Qt Multimedia one
// for real devices (the default) and a deterministic fake for tests
// (FakeAudioBackend.h).
//
// Threads: Endpoints, Open*, Initialize, Start and Stop run on the GUI thread;
// the packet calls of an open stream run on the one worker thread that owns the
// stream while it runs. A stream is destroyed on the GUI thread after its
// worker has been joined.
//
// Listing the endpoints and Open* leave the device itself alone; Initialize
// (which asks the device whether it takes a format) and Start open it. A device
// may take one stream at a time, and its open may then wait while another
// stream holds it: a back-end bounds that wait and says so (NoAnswer).
namespace Audio {

enum class Flow { Render, Capture };

struct Endpoint {
    QString Id;             // stable identifier of the device
    QString FriendlyName;   // what the operator sees
};

// The stream's shared-mode format. Samples cross the boundary as float32.
struct MixFormat {
    int SampleRate = 0;
    int Channels = 0;
    int BytesPerFrame() const { return Channels * int(sizeof(float)); }
};

class AudioStream
{
public:
    virtual ~AudioStream() = default;
    // Prepares the stream with a buffer of bufferMs milliseconds. A wanted rate
    // above 0 asks the device for that rate; a back-end that can convert grants
    // it, the others keep the device's own. False: the device refused.
    virtual bool Initialize(int bufferMs, int wantedRate) = 0;
    // The format granted by Initialize (before it, the device's own where the
    // back-end knows it without opening the device, else none: 0 Hz).
    virtual MixFormat Format() const = 0;
    // The format Initialize would grant for `wantedRate`, where the back-end
    // knows it without opening the device; false when only the device can tell.
    virtual bool KnownFormat(int wantedRate, MixFormat *format) const = 0;
    // The last Initialize or Start failed because the device did not answer
    // within the back-end's wait: another program may be holding it.
    virtual bool NoAnswer() const = 0;
    virtual quint32 BufferFrames() const = 0;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

class CaptureStream : public AudioStream
{
public:
    // Waits up to timeoutMs for captured audio; true when a packet is ready.
    virtual bool WaitForPacket(int timeoutMs) = 0;
    // Frames in the next packet; 0 when none is waiting.
    virtual quint32 NextPacketFrames() = 0;
    // The next packet: *frames frames of Format().Channels floats each. The data
    // stays valid until ReleaseBuffer.
    virtual bool GetBuffer(const float **data, quint32 *frames) = 0;
    virtual void ReleaseBuffer(quint32 frames) = 0;
};

class RenderStream : public AudioStream
{
public:
    // Frames written and not yet played; false when the device is gone.
    virtual bool CurrentPadding(quint32 *frames) = 0;
    // Room for `frames` frames of Format().Channels floats; null on failure.
    virtual float *GetBuffer(quint32 frames) = 0;
    // Hands the frames to the device; `silent` plays silence in their place.
    virtual void ReleaseBuffer(quint32 frames, bool silent) = 0;
};

class AudioBackend
{
public:
    virtual ~AudioBackend() = default;
    // The active endpoints of one direction in a stable order.
    virtual QVector<Endpoint> Endpoints(Flow flow) = 0;
    // A stream on the endpoint at `index` of Endpoints(flow), not initialised
    // (the device is not opened yet); null when there is no such endpoint or it
    // cannot be activated.
    virtual std::unique_ptr<CaptureStream> OpenCapture(int index) = 0;
    virtual std::unique_ptr<RenderStream> OpenRender(int index) = 0;
};

// The back-end every audio object uses: the Qt Multimedia one unless another is
// installed. The installer keeps ownership; null restores the default.
AudioBackend *Backend();
void SetBackend(AudioBackend *backend);

// The longest a stream waits for its device's answer, start or stop, read at
// each wait; 5 s until the program gives its own.
void SetDeviceWaitBound(int (*boundMs)());
int DeviceWaitBoundMs();

}
