/*
 * Plays a stored test tone on a render endpoint through two polling threads that share one float
 * ring. The feeder converts one block of 16-bit samples per pass and queues it; the render thread
 * measures the free part of the endpoint's buffer and fills it from the ring, or with silence.
 * SelectDevice opens the stream and starts rendering but also stops the feeder, so StartFeeder has
 * to follow it for the tone to be heard. The ring is touched only under its lock, while the stream
 * has none and is replaced only after the render thread has been joined.
 */
#include "CWasapiRenderer.h"

#include "AudioObjects.h"
#include "CMixerLineWatcher.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>

CWasapiRenderer::CWasapiRenderer()
{
    ClearRing();
}

CWasapiRenderer::~CWasapiRenderer()
{
    // Both threads run on this object's members, so they must be joined before those are
    // destroyed.
    StopFeeder();
    StopRender();
}

const std::vector<qint16> &CWasapiRenderer::StoredSound()
{
    // A one-kilohertz tone at 44.1 kHz, as long as the feeder reads.
    static const std::vector<qint16> sound = [] {
        // 410 blocks of 1024 samples are 419840 values, or 209920 stereo frames: about 4.76
        // seconds at 44.1 kHz.
        std::vector<qint16> s(size_t(StoredBlocks) * BlockSamples);
        for (size_t frame = 0; frame < s.size() / 2; ++frame)
            s[2 * frame] = s[2 * frame + 1] = qint16(std::lround(8192.0 * std::sin(2 * M_PI * 1000.0 * frame / 44100.0)));
        return s;
    }();
    return sound;
}

int CWasapiRenderer::QueuedBytes() const
{
    QMutexLocker lock(&m_ringLock);
    // The ring counts floats, so one queued block of 1024 samples reports 4096 bytes.
    return m_ring.Queued() * int(sizeof(float));
}

void CWasapiRenderer::ClearRing()
{
    QMutexLocker lock(&m_ringLock);
    m_ring.Clear();
}

int CWasapiRenderer::SelectDevice(int index)
{
    if (index == -1)
        return -1;
    m_deviceIndex = index;
    ClearRing();
    StopFeeder();
    // The render thread must be gone before the assignment below destroys the stream it uses.
    StopRender();
    m_stream = Audio::Backend()->OpenRender(index);
    if (!m_stream)
        return 1;
    // A mismatch is only recorded; rendering still starts, and RenderThread adapts to the channel
    // count.
    m_channelMismatch = m_stream->Format().Channels != ConfiguredChannels;
    return Start();
}

int CWasapiRenderer::Start()
{
    if (!m_stream)
        return 1;
    // A rate of 0 is passed here, where CWavFilePlayer passes its file's rate.
    if (!m_stream->Initialize(10, 0)) {
        ShowAudioDeviceFailure(DeviceFailureText(QStringLiteral("This Output Device Cannot Be Used!!"), *m_stream));
        return 2;
    }
    m_mix = m_stream->Format();
    m_bufferFrames = m_stream->BufferFrames();
    // The buffer is filled with silence while no render thread competes for it, so the stream does
    // not start on an empty buffer.
    if (m_stream->GetBuffer(m_bufferFrames))
        m_stream->ReleaseBuffer(m_bufferFrames, true);
    m_renderRun = true;
    if (!m_renderThread) {
        m_renderThread = StartAudioThread([this] { RenderThread(); });
    }
    return m_stream->Start() ? 0 : 3;
}

int CWasapiRenderer::Restart()
{
    StopRender();
    if (m_stream)
        m_stream->Stop();
    return Start();
}

void CWasapiRenderer::StopRender()
{
    m_renderRun = false;
    JoinAudioThread(m_renderThread);
    if (m_stream)
        m_stream->Stop();
}

void CWasapiRenderer::StartFeeder()
{
    if (m_feederThread)
        return;
    m_feederRun = true;
    m_feederThread = StartAudioThread([this] { FeederThread(); });
}

void CWasapiRenderer::StopFeeder()
{
    if (!m_feederThread)
        return;
    // The flag is cleared before the join, as the feeder's loop ends only when it sees it false.
    m_feederRun = false;
    ClearRing();
    JoinAudioThread(m_feederThread);
}

void CWasapiRenderer::FeederThread()
{
    const std::vector<qint16> &sound = StoredSound();
    float block[BlockSamples];
    while (m_feederRun) {
        Pcm16ToFloat(sound.data() + size_t(m_block) * BlockSamples, BlockSamples, block);
        {
            QMutexLocker lock(&m_ringLock);
            m_ring.Write(block, BlockSamples);
        }
        // The block after 409 is 0. The position is a member, so a feeder started again continues
        // where the last one stopped.
        m_block = (m_block + 1) % StoredBlocks;
        QThread::msleep(1);
    }
}

void CWasapiRenderer::RenderThread()
{
    std::vector<float> stereo;
    while (m_renderRun) {
        quint32 padding = 0;
        if (!m_stream->CurrentPadding(&padding))
            return;
        // Capping the padding keeps the unsigned subtraction from wrapping: with a 480-frame
        // buffer, a padding of 100 leaves 380 frames, and 500 leaves 0.
        const quint32 frames = m_bufferFrames - std::min(padding, m_bufferFrames);
        if (frames > 0) {
            float *buffer = m_stream->GetBuffer(frames);
            if (!buffer)
                return;
            // Silence wherever the ring cannot give audio.
            std::fill(buffer, buffer + size_t(frames) * size_t(std::max(1, int(m_mix.Channels))), 0.0f);
            {
                // The ring gives audio only while it holds twice what is asked.
                QMutexLocker lock(&m_ringLock);
                if (m_mix.Channels == 2) {
                    // For 480 free frames this asks for 960 floats and needs 1920 queued;
                    // otherwise the silence written above stays.
                    m_ring.Read(buffer, int(frames) * 2, int(frames) * 4);
                } else if (m_mix.Channels == 1) {
                    // A mono endpoint gets the mean of each stereo pair.
                    stereo.resize(size_t(frames) * 2);
                    if (m_ring.Read(stereo.data(), int(stereo.size()), int(stereo.size()) * 2))
                        for (quint32 f = 0; f < frames; ++f)
                            buffer[f] = (stereo[2 * f] + stereo[2 * f + 1]) * 0.5f;
                }
            }
            m_stream->ReleaseBuffer(frames, false);
        }
        QThread::msleep(1);
    }
}

int CWasapiRenderer::EndpointCount(Audio::Flow flow)
{
    return Audio::Backend()->Endpoints(flow).size();
}

int CWasapiRenderer::CaptureEndpointByName(const QString &name)
{
    return FindEndpointByName(Audio::Backend()->Endpoints(Audio::Flow::Capture), name);
}

QStringList CWasapiRenderer::EndpointNames(Audio::Flow flow)
{
    QStringList names;
    for (const Audio::Endpoint &e : Audio::Backend()->Endpoints(flow))
        names << e.FriendlyName;
    return names;
}

int CWasapiRenderer::DefaultDevicePeriodFrames()
{
    std::unique_ptr<Audio::RenderStream> stream = Audio::Backend()->OpenRender(0);
    if (!stream)
        return 0;
    // Ten milliseconds of frames at the endpoint's rate: 48000 gives 480, 44100 gives 441.
    return int(std::lround(0.01 * stream->Format().SampleRate));
}
