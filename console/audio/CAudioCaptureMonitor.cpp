#include "CAudioCaptureMonitor.h"

#include "AudioObjects.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>

namespace {
CAudioCaptureMonitor *g_monitor = nullptr;
}

CAudioCaptureMonitor::CAudioCaptureMonitor() : m_ring(RingSamples, 0) {}

CAudioCaptureMonitor::~CAudioCaptureMonitor()
{
    Stop();
}

CAudioCaptureMonitor *CAudioCaptureMonitor::instance()
{
    if (!g_monitor)
        g_monitor = new CAudioCaptureMonitor;
    return g_monitor;
}

CAudioCaptureMonitor *CAudioCaptureMonitor::existingInstance()
{
    return g_monitor;
}

void CAudioCaptureMonitor::DestroyInstance()
{
    delete g_monitor;
    g_monitor = nullptr;
}

int CAudioCaptureMonitor::Queued() const
{
    QMutexLocker lock(&m_lock);
    return m_queued;
}

void CAudioCaptureMonitor::ClearRing()
{
    QMutexLocker lock(&m_lock);
    std::fill(m_ring.begin(), m_ring.end(), 0);
    m_queued = m_write = m_read = 0;
}

void CAudioCaptureMonitor::Start(int deviceIndex, int backendIndex, bool hosting)
{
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
    m_mix = m_stream->Format();
    m_rateDiffers = m_mix.SampleRate != SampleRate;
    m_stop = false;
    m_thread = QThread::create([this] { CaptureThread(); });
    m_thread->start(QThread::TimeCriticalPriority);
    m_stream->Start();
}

void CAudioCaptureMonitor::Stop()
{
    if (m_thread) {
        m_stop = true;
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    if (m_stream)
        m_stream->Stop();
    m_stream.reset();
}

void CAudioCaptureMonitor::CaptureThread()
{
    while (!m_stop) {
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
        if (!m_rateDiffers && (m_mix.Channels == 1 || m_mix.Channels == 2)) {
            pcm.resize(size_t(count));
            FloatToPcm16(data, count, pcm.data());
            if (m_mix.Channels == 1) {
                stereo.resize(size_t(count) * 2);
                MonoToStereo(pcm.data(), count, stereo.data());
            } else {
                stereo = pcm;
            }
            QMutexLocker lock(&m_lock);
            WriteRing(stereo.data(), int(stereo.size()));
        }
        {
            QMutexLocker lock(&m_lock);
            ReadRing(block);
        }
        m_stream->ReleaseBuffer(frames);
    }
}

void CAudioCaptureMonitor::WriteRing(const qint16 *samples, int count)
{
    if (m_queued + count >= RingSamples)
        return;
    const int first = std::min(count, RingSamples - m_write);
    std::copy(samples, samples + first, m_ring.begin() + m_write);
    std::copy(samples + first, samples + count, m_ring.begin());
    m_write = (m_write + count) % RingSamples;
    m_queued += count;
}

bool CAudioCaptureMonitor::ReadRing(qint16 *out)
{
    if (m_queued < 2 * BlockSamples)
        return false;
    const int first = std::min(BlockSamples, RingSamples - m_read);
    std::copy(m_ring.begin() + m_read, m_ring.begin() + m_read + first, out);
    std::copy(m_ring.begin(), m_ring.begin() + (BlockSamples - first), out + first);
    m_read = (m_read + BlockSamples) % RingSamples;
    m_queued -= BlockSamples;
    return true;
}
