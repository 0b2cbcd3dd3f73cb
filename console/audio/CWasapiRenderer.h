#pragma once
#include "AudioSingleton.h"
#include "AudioBackend.h"
#include "SampleRing.h"

#include <QMutex>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

// Plays a sound stored in the program on a render endpoint in shared mode: a
// feeder thread turns the stored 16-bit samples into floats and queues them in a
// byte ring; a render thread moves queued audio into the endpoint's buffer.
// Nothing in the console obtains the instance; logout and shutdown release it.
//
// Threads: the GUI thread calls everything public; the feeder and render threads
// end when their run flags are cleared and are joined. The ring has a lock of its own.
class CWasapiRenderer : public AudioSingleton<CWasapiRenderer>
{
public:
    static constexpr int RingBytes = 141120;
    static constexpr int BlockSamples = 1024;    // one feeder block: 512 stereo frames
    static constexpr int StoredBlocks = 410;
    static constexpr int ConfiguredChannels = 2;

    // -1 returns -1; otherwise opens render endpoint `index` and starts
    // rendering. Returns 0 on success, else a failure code.
    int SelectDevice(int index);
    int Start();
    int Restart();
    void StartFeeder();
    void StopFeeder();
    bool ChannelMismatch() const { return m_channelMismatch; }
    int QueuedBytes() const;

    // Endpoint queries.
    static int EndpointCount(Audio::Flow flow);
    static int CaptureEndpointByName(const QString &name);
    static QStringList EndpointNames(Audio::Flow flow);
    static int DefaultDevicePeriodFrames();

    // The stored sound: StoredBlocks blocks of interleaved stereo, left = right.
    static const std::vector<qint16> &StoredSound();

private:
    friend class AudioSingleton<CWasapiRenderer>;
    CWasapiRenderer();
    ~CWasapiRenderer();

    void StopRender();
    void RenderThread();
    void FeederThread();
    void ClearRing();

    int m_deviceIndex = -1;
    std::unique_ptr<Audio::RenderStream> m_stream;
    QThread *m_renderThread = nullptr;
    QThread *m_feederThread = nullptr;
    std::atomic<bool> m_renderRun{true};
    std::atomic<bool> m_feederRun{true};
    Audio::MixFormat m_mix;
    quint32 m_bufferFrames = 0;
    SampleRing<float> m_ring{RingBytes / int(sizeof(float))};   // guarded by m_ringLock
    int m_block = 0;                // feeder thread
    mutable QMutex m_ringLock;
    bool m_channelMismatch = false;
};
