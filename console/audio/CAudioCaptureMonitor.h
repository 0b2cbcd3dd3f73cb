#pragma once
#include "AudioBackend.h"
#include "AudioSingleton.h"
#include "SampleRing.h"

#include <QMutex>

#include <atomic>
#include <memory>

class QThread;

// Keeps a call line's local capture device open while the line uses it as its
// second input source: a capture stream whose thread wakes for each packet,
// converts it to 16-bit stereo, queues it in a ring and takes it out again in
// blocks of 1024 samples, which nothing reads.
//
// Threads: the GUI thread calls Start, Stop and DestroyInstance; the capture
// thread runs the loop and ends when Stop raises its stop flag (it waits for a
// packet at most 10 ms at a time). The lock guards the ring.
class CAudioCaptureMonitor : public AudioSingleton<CAudioCaptureMonitor>
{
public:
    static constexpr int RingSamples = 81920;
    static constexpr int BlockSamples = 1024;

    // (Re)starts monitoring the capture endpoint at `deviceIndex` (-1: nothing).
    // The backend index and the hosting flag are kept for the line, not used.
    void Start(int deviceIndex, int backendIndex, bool hosting);
    // Ends monitoring and releases the endpoint; harmless when idle.
    void Stop();
    bool IsMonitoring() const { return m_thread != nullptr; }

    int Queued() const;
    bool RateDiffers() const { return m_rateDiffers; }
    int DeviceIndex() const { return m_deviceIndex; }
    int BackendIndex() const { return m_backendIndex; }
    bool Hosting() const { return m_hosting; }

private:
    friend class AudioSingleton<CAudioCaptureMonitor>;
    CAudioCaptureMonitor();
    ~CAudioCaptureMonitor();

    void ClearRing();
    void CaptureThread();
    void Drain();

    QThread *m_thread = nullptr;
    std::atomic<bool> m_stop{false};
    std::unique_ptr<Audio::CaptureStream> m_stream;
    Audio::MixFormat m_mix;
    int m_backendIndex = 0;
    bool m_hosting = false;
    bool m_rateDiffers = false;
    SampleRing<qint16> m_ring{RingSamples};   // guarded by m_lock
    int m_deviceIndex = -1;
    mutable QMutex m_lock;
};
