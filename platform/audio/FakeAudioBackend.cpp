/*
 * Simulates audio endpoints in memory. Each endpoint is one Device, shared by the back-end and the
 * streams opened on it, and its mutex orders the test's calls against a stream's worker. Feed
 * fills a capture queue that a started stream drains; a render stream's writes wait in the queue
 * until Play moves them to the played samples. A stream needs a successful Initialize before
 * Start, because that sets its buffer size. Both open the device through the same bounded wait,
 * which ends early when a stream stops or a test setter frees the device.
 */
#include "FakeAudioBackend.h"

#include "BlockingWait.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <algorithm>

namespace Audio {

namespace {
// Interleaved samples taken from the front; the storage is compacted now and then.
class SampleQueue
{
public:
    int size() const { return m_data.size() - m_head; }
    bool isEmpty() const { return size() == 0; }
    void clear() { m_data.clear(); m_head = 0; }
    void append(const QVector<float> &samples) { m_data.append(samples); }
    QVector<float> front(int n) const { return m_data.mid(m_head, std::min(n, size())); }
    // Dropping only moves the head. The storage is compacted once more than 65536 samples are
    // spent and they fill over half of it: with 70000 of 100000 spent, 30000 stay and the head
    // returns to 0.
    void drop(int n)
    {
        m_head += std::min(n, size());
        if (m_head > 65536 && m_head * 2 > m_data.size()) {
            m_data.remove(0, m_head);
            m_head = 0;
        }
    }

private:
    QVector<float> m_data;
    int m_head = 0;
};
}

// One endpoint. `mutex` guards everything below it.
struct FakeAudioBackend::Device {
    Endpoint endpoint;
    MixFormat format;
    mutable QMutex mutex;
    // Woken by Feed and by a stream's start, since a packet needs both samples and a started
    // stream.
    QWaitCondition fed;
    QWaitCondition freed;    // a stream let go of the device
    bool initializeFails = false;
    bool startFails = false;
    bool grantsWantedRate = false;
    bool takesOneStream = false;
    bool heldElsewhere = false;
    std::function<void()> onStart;
    int openStreams = 0;
    int startedStreams = 0;   // the streams holding the device
    // Opens now inside openLocked, including those that find the device free.
    int waitingOpens = 0;
    int mostOpensAtOnce = 0;
    SampleQueue queue;       // capture: fed, not yet taken; render: written, not yet played
    QVector<float> played;   // render only
};

namespace {

using Device = FakeAudioBackend::Device;

// What both stream kinds share: the endpoint, the granted buffer and the start state.
template<class Base>
class FakeStream : public Base
{
public:
    explicit FakeStream(std::shared_ptr<Device> device) : m_device(std::move(device))
    {
        QMutexLocker lock(&m_device->mutex);
        ++m_device->openStreams;
        m_format = m_device->format;
    }
    ~FakeStream() override
    {
        // The locker is destroyed before the members are, so the mutex is unlocked before the last
        // reference to the device can go.
        QMutexLocker lock(&m_device->mutex);
        --m_device->openStreams;
        stopLocked();
    }
    bool Initialize(int bufferMs, int wantedRate) override
    {
        QMutexLocker lock(&m_device->mutex);
        // The check of the format opens the device for a moment.
        if (!openLocked(lock) || m_device->initializeFails)
            return false;
        // Begins from the device's own format each time, so a rate granted earlier does not carry
        // over.
        m_format = m_device->format;
        if (m_device->grantsWantedRate && wantedRate > 0)
            m_format.SampleRate = wantedRate;
        // 48000 Hz and 20 ms give 960 frames. The product is taken in 64 bits so that it cannot
        // overflow, and a buffer of 0 frames counts as failure.
        m_bufferFrames = quint32(qint64(m_format.SampleRate) * bufferMs / 1000);
        return m_bufferFrames > 0;
    }
    MixFormat Format() const override { return m_format; }
    bool KnownFormat(int wantedRate, MixFormat *format) const override
    {
        QMutexLocker lock(&m_device->mutex);
        *format = m_device->format;
        if (m_device->grantsWantedRate && wantedRate > 0)
            format->SampleRate = wantedRate;
        return true;
    }
    bool NoAnswer() const override { return m_noAnswer; }
    quint32 BufferFrames() const override { return m_bufferFrames; }
    bool Start() override
    {
        QMutexLocker lock(&m_device->mutex);
        if (m_bufferFrames == 0)
            return false;
        // Has to come before the open: on a device that takes one stream, this stream would
        // otherwise wait for itself.
        if (m_started)
            return true;
        if (!openLocked(lock) || m_device->startFails)
            return false;
        ++m_device->startedStreams;
        m_started = true;
        m_device->fed.wakeAll();
        // Copied under the lock and called after the unlock, so the function may itself call the
        // back-end for this device without a deadlock.
        const std::function<void()> started = m_device->onStart;
        lock.unlock();
        if (started)
            started();
        return true;
    }
    void Stop() override
    {
        QMutexLocker lock(&m_device->mutex);
        stopLocked();
    }

protected:
    // A stream that goes stops only itself: another one of the endpoint runs on.
    void stopLocked()
    {
        // The check keeps a Stop followed by the destructor from lowering the count twice.
        if (m_started) {
            --m_device->startedStreams;
            m_device->freed.wakeAll();
        }
        m_started = false;
    }
    bool busyLocked() const
    {
        return m_device->heldElsewhere || (m_device->takesOneStream && m_device->startedStreams > 0);
    }
    // Opens the device (its mutex held by `lock`): one held waits until it is
    // free, at most the device wait's bound; false when it did not come.
    bool openLocked(QMutexLocker &lock)
    {
        m_noAnswer = false;
        ++m_device->waitingOpens;
        // This open is already in waitingOpens, so one started stream and one new open give 2,
        // whether or not the new one has to wait.
        m_device->mostOpensAtOnce = std::max(m_device->mostOpensAtOnce, m_device->startedStreams
                                                                            + (m_device->heldElsewhere ? 1 : 0)
                                                                            + m_device->waitingOpens);
        if (busyLocked()) {
            // The function below takes the mutex itself, and whoever frees the device needs it
            // too, so it cannot stay locked during the wait.
            lock.unlock();
            BlockingWait::Until(
                [this](int ms) {
                    QMutexLocker held(&m_device->mutex);
                    // Checking and waiting under one lock means that no wake is missed in between.
                    // The state is read again afterwards, as another open may have taken the
                    // device first.
                    if (busyLocked())
                        m_device->freed.wait(&m_device->mutex, QDeadlineTimer(ms));
                    return !busyLocked();
                },
                DeviceWaitBoundMs());
            lock.relock();
        }
        --m_device->waitingOpens;
        // Judged afresh under the lock, because the device may have changed hands between the end
        // of the wait and the relock.
        m_noAnswer = busyLocked();
        return !m_noAnswer;
    }
    int channels() const { return m_device->format.Channels; }
    std::shared_ptr<Device> m_device;
    MixFormat m_format;   // written before the stream's worker starts
    quint32 m_bufferFrames = 0;
    bool m_started = false;   // guarded by the device's mutex
    bool m_noAnswer = false;
    // Backs the pointer that GetBuffer hands out, so the next GetBuffer call replaces what it
    // pointed to.
    QVector<float> m_scratch;
};

// Reading a packet and removing it are separate steps: GetBuffer copies the front of the queue and
// ReleaseBuffer drops it, so a packet that is not released is delivered again.
class FakeCapture : public FakeStream<CaptureStream>
{
public:
    using FakeStream::FakeStream;

    bool WaitForPacket(int timeoutMs) override
    {
        QMutexLocker lock(&m_device->mutex);
        // Waits at most once. A wake without samples, as from a start, returns false before the
        // timeout has passed.
        if (!ready())
            m_device->fed.wait(&m_device->mutex, ulong(timeoutMs));
        return ready();
    }
    quint32 NextPacketFrames() override
    {
        QMutexLocker lock(&m_device->mutex);
        return ready() ? packetFrames() : 0;
    }
    bool GetBuffer(const float **data, quint32 *frames) override
    {
        QMutexLocker lock(&m_device->mutex);
        if (!ready())
            return false;
        const quint32 n = packetFrames();
        m_scratch = m_device->queue.front(int(n) * channels());
        *data = m_scratch.constData();
        *frames = n;
        return true;
    }
    void ReleaseBuffer(quint32 frames) override
    {
        QMutexLocker lock(&m_device->mutex);
        m_device->queue.drop(int(frames) * channels());
    }

private:
    bool ready() const { return m_started && !m_device->queue.isEmpty(); }
    // With a buffer of 480 frames and 1000 stereo samples queued (500 frames), the packets hold
    // 480 and then 20 frames.
    quint32 packetFrames() const
    {
        return std::min<quint32>(m_bufferFrames, quint32(m_device->queue.size() / channels()));
    }
};

// Uses the device's queue as the playback buffer, so streams on one endpoint see a common padding.
class FakeRender : public FakeStream<RenderStream>
{
public:
    using FakeStream::FakeStream;

    bool Initialize(int bufferMs, int wantedRate) override
    {
        if (!FakeStream::Initialize(bufferMs, wantedRate))
            return false;
        // The base call has released the mutex by now, so it can be taken again.
        QMutexLocker lock(&m_device->mutex);
        // Samples left over from before would otherwise count as padding.
        m_device->queue.clear();
        return true;
    }
    bool CurrentPadding(quint32 *frames) override
    {
        QMutexLocker lock(&m_device->mutex);
        *frames = quint32(m_device->queue.size() / channels());
        return true;
    }
    float *GetBuffer(quint32 frames) override
    {
        QMutexLocker lock(&m_device->mutex);
        const quint32 padding = quint32(m_device->queue.size() / channels());
        // A buffer of 480 frames with 300 queued has room for 180. The inner minimum stops the
        // unsigned subtraction from wrapping when the queue holds more than this stream's buffer.
        if (frames > m_bufferFrames - std::min(padding, m_bufferFrames))
            return nullptr;
        // Zeroed first, so frames the caller leaves unwritten play as silence.
        m_scratch.fill(0.0f, int(frames) * channels());
        return m_scratch.data();
    }
    void ReleaseBuffer(quint32 frames, bool silent) override
    {
        QMutexLocker lock(&m_device->mutex);
        // Bounded by what the last GetBuffer handed out.
        const int n = std::min(int(frames) * channels(), m_scratch.size());
        if (silent)
            m_device->queue.append(QVector<float>(n, 0.0f));
        else
            m_device->queue.append(m_scratch.mid(0, n));
    }
};

}

FakeAudioBackend::FakeAudioBackend() = default;
FakeAudioBackend::~FakeAudioBackend() = default;

int FakeAudioBackend::AddEndpoint(Flow flow, const QString &name, int sampleRate, int channels)
{
    auto d = std::make_shared<Device>();
    QList<std::shared_ptr<Device>> &list = flow == Flow::Capture ? m_capture : m_render;
    // The second capture endpoint gets the identifier "fake:in:1".
    d->endpoint = {QStringLiteral("fake:%1:%2").arg(flow == Flow::Capture ? "in" : "out").arg(list.size()), name};
    d->format = {sampleRate, channels};
    list.append(d);
    return list.size() - 1;
}

// Null for an index outside the list; the setters then do nothing, and the queries return 0, false
// or an empty result.
std::shared_ptr<FakeAudioBackend::Device> FakeAudioBackend::device(Flow flow, int index) const
{
    const QList<std::shared_ptr<Device>> &list = flow == Flow::Capture ? m_capture : m_render;
    return index >= 0 && index < list.size() ? list.at(index) : nullptr;
}

void FakeAudioBackend::SetInitializeFails(Flow flow, int index, bool fails)
{
    if (auto d = device(flow, index)) {
        QMutexLocker lock(&d->mutex);
        d->initializeFails = fails;
    }
}

void FakeAudioBackend::SetStartFails(Flow flow, int index, bool fails)
{
    if (auto d = device(flow, index)) {
        QMutexLocker lock(&d->mutex);
        d->startFails = fails;
    }
}

void FakeAudioBackend::SetOnStart(Flow flow, int index, std::function<void()> started)
{
    if (auto d = device(flow, index)) {
        QMutexLocker lock(&d->mutex);
        d->onStart = std::move(started);
    }
}

void FakeAudioBackend::SetGrantsWantedRate(Flow flow, int index, bool grants)
{
    if (auto d = device(flow, index)) {
        QMutexLocker lock(&d->mutex);
        d->grantsWantedRate = grants;
    }
}

void FakeAudioBackend::SetTakesOneStream(Flow flow, int index, bool one)
{
    if (auto d = device(flow, index)) {
        QMutexLocker lock(&d->mutex);
        d->takesOneStream = one;
        // Wakes the waiting opens for either value; those that still find the device busy wait on.
        d->freed.wakeAll();
    }
}

void FakeAudioBackend::SetHeldElsewhere(Flow flow, int index, bool held)
{
    if (auto d = device(flow, index)) {
        QMutexLocker lock(&d->mutex);
        d->heldElsewhere = held;
        d->freed.wakeAll();
    }
}

// Samples are queued even while no stream is started, and wait for one.
void FakeAudioBackend::Feed(int index, const QVector<float> &samples)
{
    if (auto d = device(Flow::Capture, index)) {
        QMutexLocker lock(&d->mutex);
        d->queue.append(samples);
        d->fed.wakeAll();
    }
}

qint64 FakeAudioBackend::PendingFrames(int index) const
{
    auto d = device(Flow::Capture, index);
    if (!d)
        return 0;
    QMutexLocker lock(&d->mutex);
    // Includes a packet that a stream has read but not yet released.
    return d->queue.size() / d->format.Channels;
}

void FakeAudioBackend::Play(int index, quint32 frames)
{
    if (auto d = device(Flow::Render, index)) {
        QMutexLocker lock(&d->mutex);
        // Asking for 500 frames with 300 queued plays 300; the shortfall is not filled with
        // silence.
        const int n = std::min(int(frames) * d->format.Channels, d->queue.size());
        d->played.append(d->queue.front(n));
        d->queue.drop(n);
    }
}

QVector<float> FakeAudioBackend::Played(int index) const
{
    auto d = device(Flow::Render, index);
    if (!d)
        return {};
    QMutexLocker lock(&d->mutex);
    return d->played;
}

qint64 FakeAudioBackend::PlayedFrames(int index) const
{
    auto d = device(Flow::Render, index);
    if (!d)
        return 0;
    QMutexLocker lock(&d->mutex);
    return d->played.size() / d->format.Channels;
}

bool FakeAudioBackend::IsStarted(Flow flow, int index) const
{
    auto d = device(flow, index);
    if (!d)
        return false;
    QMutexLocker lock(&d->mutex);
    return d->startedStreams > 0;
}

int FakeAudioBackend::OpenStreams(Flow flow, int index) const
{
    auto d = device(flow, index);
    if (!d)
        return 0;
    QMutexLocker lock(&d->mutex);
    return d->openStreams;
}

int FakeAudioBackend::MostOpensAtOnce(Flow flow, int index) const
{
    auto d = device(flow, index);
    if (!d)
        return 0;
    QMutexLocker lock(&d->mutex);
    return d->mostOpensAtOnce;
}

QVector<Endpoint> FakeAudioBackend::Endpoints(Flow flow)
{
    QVector<Endpoint> out;
    for (const auto &d : flow == Flow::Capture ? m_capture : m_render)
        out.append(d->endpoint);
    return out;
}

std::unique_ptr<CaptureStream> FakeAudioBackend::OpenCapture(int index)
{
    auto d = device(Flow::Capture, index);
    if (!d)
        return nullptr;
    // The stream shares ownership of the device and does not refer back to the back-end.
    return std::make_unique<FakeCapture>(d);
}

std::unique_ptr<RenderStream> FakeAudioBackend::OpenRender(int index)
{
    auto d = device(Flow::Render, index);
    if (!d)
        return nullptr;
    return std::make_unique<FakeRender>(d);
}

}
