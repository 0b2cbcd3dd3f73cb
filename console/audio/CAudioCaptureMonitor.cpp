/*
 * Runs one capture stream on a thread of its own. Start opens the endpoint, notes its format and
 * starts the thread; CaptureThread waits for packets and Drain converts and queues them. The
 * stream and format are used without the lock, so they may change only while no thread runs.
 */
#include "CAudioCaptureMonitor.h"

#include "AudioObjects.h"

#include <QMutexLocker>
#include <QThread>


CAudioCaptureMonitor::CAudioCaptureMonitor() = default;

CAudioCaptureMonitor::~CAudioCaptureMonitor()
{
    Stop();
}

int CAudioCaptureMonitor::Queued() const
{
    QMutexLocker lock(&m_lock);
    return m_ring.Queued();
}

void CAudioCaptureMonitor::ClearRing()
{
    QMutexLocker lock(&m_lock);
    m_ring.Clear();
}

void CAudioCaptureMonitor::Start(int deviceIndex, int backendIndex, bool hosting)
{
    // Returns before Stop, so a monitor already running goes on untouched.
    if (deviceIndex == -1)
        return;
    m_deviceIndex = deviceIndex;
    ClearRing();
    m_backendIndex = backendIndex;
    m_hosting = hosting;
    Stop();

    m_stream = OpenCaptureEndpoint(deviceIndex, SampleRate, QStringLiteral("This Input Device Cannot Be Used!!"));
    if (!m_stream)
        return;
    // Set before the thread starts, because Drain reads both without a lock.
    m_mix = m_stream->Format();
    m_rateDiffers = m_mix.SampleRate != SampleRate;
    // Stop left the flag raised; a thread started before this line could end at once.
    m_stop = false;
    m_thread = StartAudioThread([this] { CaptureThread(); });
    m_stream->Start();
}

void CAudioCaptureMonitor::Stop()
{
    m_stop = true;
    // The thread must be gone before the stream is stopped and released, since its loop calls into
    // the stream until it ends.
    JoinAudioThread(m_thread);
    if (m_stream)
        m_stream->Stop();
    m_stream.reset();
}

void CAudioCaptureMonitor::CaptureThread()
{
    while (!m_stop) {
        // A timeout only leads back to the stop flag, so a silent device cannot hold up Stop.
        if (!m_stream->WaitForPacket(10))
            continue;
        Drain();
        QThread::msleep(1);
    }
    QThread::msleep(1);
}

void CAudioCaptureMonitor::Drain()
{
    quint32 frames = 0;
    std::vector<qint16> pcm, stereo;
    qint16 block[BlockSamples];
    while ((frames = m_stream->NextPacketFrames()) > 0) {
        const float *data = nullptr;
        if (!m_stream->GetBuffer(&data, &frames))
            break;
        const int count = int(frames) * m_mix.Channels;
        // Packets at another rate or with more than two channels are not queued, but are still
        // released below.
        if (!m_rateDiffers && (m_mix.Channels == 1 || m_mix.Channels == 2)) {
            pcm.resize(size_t(count));
            FloatToPcm16(data, count, pcm.data());
            if (m_mix.Channels == 1) {
                stereo.resize(size_t(count) * 2);
                MonoToStereo(pcm.data(), count, stereo.data());
            } else {
                stereo = pcm;
            }
            // This lock ends with the branch; the next block locks the same non-recursive mutex
            // again.
            QMutexLocker lock(&m_lock);
            m_ring.Write(stereo.data(), int(stereo.size()));
        }
        {
            // Once two blocks are queued one is taken out; nothing reads it.
            QMutexLocker lock(&m_lock);
            m_ring.Read(block, BlockSamples, 2 * BlockSamples);
        }
        // Comes after the conversion, because data points into the stream's buffer.
        m_stream->ReleaseBuffer(frames);
    }
}
