#pragma once
#include "AudioBackend.h"

#include <QList>

#include <functional>

#include <memory>

namespace Audio {

// A deterministic back-end for tests: nothing runs in real time.
// - A capture endpoint delivers what the test fed it (Feed), in packets of at
//   most its buffer size, as fast as a started stream drains it.
// - A render endpoint plays only when the test lets it (Play): the device takes
//   frames from its buffer and keeps them (Played), so the padding a renderer
//   sees falls only then.
// - A stream opens its device in Initialize (for a moment, as a check of the
//   format does) and in Start (until it stops). A device that takes one stream
//   at a time (SetTakesOneStream), or that another program holds
//   (SetHeldElsewhere), makes an open wait until it is free, at most the
//   program's device wait (DeviceWaitBoundMs, shown as the program's waits
//   are); the open then fails as a device that does not answer (NoAnswer).
// Every call may come from the test thread while a worker thread uses a stream.
class FakeAudioBackend : public AudioBackend
{
public:
    FakeAudioBackend();
    ~FakeAudioBackend() override;

    // Adds an active endpoint at the end of its direction's list; its position.
    int AddEndpoint(Flow flow, const QString &name, int sampleRate, int channels);
    // Initialize of a stream on that endpoint fails.
    void SetInitializeFails(Flow flow, int index, bool fails);
    // Start of a stream on that endpoint fails (a device taken meanwhile).
    void SetStartFails(Flow flow, int index, bool fails);
    // Initialize grants the rate a stream asks for, as a back-end that converts
    // does; what the test feeds or plays is then taken at that rate.
    void SetGrantsWantedRate(Flow flow, int index, bool grants);
    // The device takes one stream at a time: an open waits while another
    // stream is started on it.
    void SetTakesOneStream(Flow flow, int index, bool one);
    // Another program holds the device: every open of a stream waits.
    void SetHeldElsewhere(Flow flow, int index, bool held);
    // Runs `started` on the starting thread each time a stream of that endpoint
    // has started: what happens elsewhere just then (a file changed meanwhile).
    void SetOnStart(Flow flow, int index, std::function<void()> started);

    // Capture: appends interleaved samples (the endpoint's channel count each frame).
    void Feed(int index, const QVector<float> &samples);
    // Frames fed and not yet taken by a stream.
    qint64 PendingFrames(int index) const;

    // Render: the device plays up to `frames` frames of what was written to it.
    void Play(int index, quint32 frames);
    // Everything the endpoint played, interleaved.
    QVector<float> Played(int index) const;
    qint64 PlayedFrames(int index) const;

    // Whether a stream of the endpoint is started; how many streams are open.
    // Each stream starts and stops on its own.
    bool IsStarted(Flow flow, int index) const;
    int OpenStreams(Flow flow, int index) const;
    // The most opens of the device at one time: the streams holding it
    // (another program's counts as one) and those that waited for it.
    int MostOpensAtOnce(Flow flow, int index) const;

    QVector<Endpoint> Endpoints(Flow flow) override;
    std::unique_ptr<CaptureStream> OpenCapture(int index) override;
    std::unique_ptr<RenderStream> OpenRender(int index) override;

    struct Device;

private:
    std::shared_ptr<Device> device(Flow flow, int index) const;

    QList<std::shared_ptr<Device>> m_capture;
    QList<std::shared_ptr<Device>> m_render;
};

}
