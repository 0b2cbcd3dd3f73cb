// The Qt Multimedia back-end, built as a module of its own that the console loads
// the first time it needs an audio device (QtAudioBackend.h): Qt Multimedia and the
// sound libraries behind it stay out of the start of the program.
#include "AudioBackend.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioOutput>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>

namespace Audio {

namespace {

QList<QAudioDeviceInfo> Devices(Flow flow)
{
    QList<QAudioDeviceInfo> out;
    const auto mode = flow == Flow::Capture ? QAudio::AudioInput : QAudio::AudioOutput;
    for (const QAudioDeviceInfo &d : QAudioDeviceInfo::availableDevices(mode))
        if (!d.isNull() && !d.deviceName().isEmpty())
            out.append(d);
    return out;
}

bool IsFloat32(const QAudioFormat &f)
{
    return f.sampleType() == QAudioFormat::Float && f.sampleSize() == 32;
}

bool IsInt16(const QAudioFormat &f)
{
    return f.sampleType() == QAudioFormat::SignedInt && f.sampleSize() == 16;
}

// The device format closest to what the stream wants that the boundary can convert.
bool PickFormat(const QAudioDeviceInfo &info, int wantedRate, QAudioFormat *out)
{
    QAudioFormat f = info.preferredFormat();
    if (wantedRate > 0)
        f.setSampleRate(wantedRate);
    if (f.sampleRate() < 1)
        f.setSampleRate(44100);
    if (f.channelCount() < 1)
        f.setChannelCount(2);
    f.setCodec(QStringLiteral("audio/pcm"));
    f.setByteOrder(QAudioFormat::LittleEndian);
    for (auto kind : {QAudioFormat::Float, QAudioFormat::SignedInt}) {
        f.setSampleType(kind);
        f.setSampleSize(kind == QAudioFormat::Float ? 32 : 16);
        if (info.isFormatSupported(f)) {
            *out = f;
            return true;
        }
    }
    // A device that cannot be opened supports no format at all; Qt still names
    // one (its own default for the kind of device), which no stream would get.
    const QAudioFormat n = info.nearestFormat(f);
    if (n.sampleRate() < 1 || n.channelCount() < 1 || n.byteOrder() != QAudioFormat::LittleEndian
        || !(IsFloat32(n) || IsInt16(n)) || !info.isFormatSupported(n))
        return false;
    *out = n;
    return true;
}

QVector<float> ToFloat(const QByteArray &bytes, const QAudioFormat &f)
{
    QVector<float> out;
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData());
    if (IsFloat32(f)) {
        out.resize(bytes.size() / 4);
        for (int i = 0; i < out.size(); ++i) {
            const quint32 bits = qFromLittleEndian<quint32>(p + 4 * i);
            std::memcpy(&out[i], &bits, 4);
        }
    } else {
        out.resize(bytes.size() / 2);
        for (int i = 0; i < out.size(); ++i)
            out[i] = float(qFromLittleEndian<qint16>(p + 2 * i)) * (1.0f / 32768.0f);
    }
    return out;
}

QByteArray FromFloat(const float *samples, int count, const QAudioFormat &f)
{
    QByteArray out(count * (IsFloat32(f) ? 4 : 2), Qt::Uninitialized);
    uchar *p = reinterpret_cast<uchar *>(out.data());
    for (int i = 0; i < count; ++i) {
        if (IsFloat32(f)) {
            quint32 bits;
            std::memcpy(&bits, &samples[i], 4);
            qToLittleEndian<quint32>(bits, p + 4 * i);
        } else {
            const float x = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
            qToLittleEndian<qint16>(qint16(x >= 0 ? x * 32767.0f + 0.5f : x * 32768.0f - 0.5f), p + 2 * i);
        }
    }
    return out;
}

// The Qt audio object's thread and the buffer between it and the stream's user.
// `mutex` guards `buffer` and `head`.
template<class Base>
class QtStream : public Base
{
public:
    explicit QtStream(QAudioDeviceInfo info) : m_info(std::move(info))
    {
        const QAudioFormat f = m_info.preferredFormat();
        m_format = {f.sampleRate(), f.channelCount()};
    }

    bool Initialize(int bufferMs, int wantedRate) override
    {
        if (!PickFormat(m_info, wantedRate, &m_device))
            return false;
        m_format = {m_device.sampleRate(), m_device.channelCount()};
        m_bufferFrames = quint32(qint64(m_format.SampleRate) * bufferMs / 1000);
        return m_bufferFrames > 0;
    }
    MixFormat Format() const override { return m_format; }
    quint32 BufferFrames() const override { return m_bufferFrames; }

protected:
    // Starts the I/O thread and runs `open` on it; false when it failed.
    bool startIo(const std::function<bool()> &open)
    {
        if (m_bufferFrames == 0 || m_context)
            return false;
        m_thread.start();
        m_context = new QObject;
        m_context->moveToThread(&m_thread);
        bool ok = false;
        QMetaObject::invokeMethod(m_context, [&] { ok = open(); }, Qt::BlockingQueuedConnection);
        if (!ok)
            stopIo(nullptr);
        return ok;
    }
    // Runs `close` on the I/O thread and ends the thread.
    void stopIo(const std::function<void()> &close)
    {
        if (!m_context)
            return;
        // The audio object and the context's timers go on the thread they live on.
        QMetaObject::invokeMethod(
            m_context,
            [this, &close] {
                if (close)
                    close();
                qDeleteAll(m_context->children());
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
        delete m_context;
        m_context = nullptr;
    }
    int framesQueued() const { return (m_buffer.size() - m_head) / std::max(1, m_format.Channels); }
    void dropFront(int samples)
    {
        m_head += std::min(samples, m_buffer.size() - m_head);
        if (m_head == m_buffer.size()) {
            m_buffer.clear();
            m_head = 0;
        } else if (m_head > 4096 && m_head * 2 > m_buffer.size()) {
            m_buffer.remove(0, m_head);
            m_head = 0;
        }
    }

    QAudioDeviceInfo m_info;
    QAudioFormat m_device;
    MixFormat m_format;
    quint32 m_bufferFrames = 0;
    QThread m_thread;
    QObject *m_context = nullptr;   // lives on m_thread
    QMutex m_mutex;
    QVector<float> m_buffer;
    int m_head = 0;
    QVector<float> m_scratch;
    std::atomic<bool> m_failed{false};
};

// Takes what a Qt audio input captured; Qt writes into it on the I/O thread.
class CaptureSink : public QIODevice
{
public:
    explicit CaptureSink(std::function<void(const char *, qint64)> take, QObject *parent)
        : QIODevice(parent), m_take(std::move(take))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return 0; }
    qint64 writeData(const char *data, qint64 length) override
    {
        m_take(data, length);
        return length;
    }

private:
    std::function<void(const char *, qint64)> m_take;
};

class QtCapture : public QtStream<CaptureStream>
{
public:
    using QtStream::QtStream;
    ~QtCapture() override { Stop(); }

    // The input writes into a device of ours ("pull mode"): the device Qt would
    // hand out instead outlives the input and can be read past its data.
    bool Start() override
    {
        return startIo([this] {
            m_partial.clear();
            auto *sink = new CaptureSink([this](const char *data, qint64 length) { take(data, length); }, m_context);
            m_input = new QAudioInput(m_info, m_device);
            m_input->setBufferSize(int(m_bufferFrames) * 4 * m_device.bytesPerFrame());
            m_input->start(sink);
            if (m_input->error() != QAudio::NoError || m_input->state() == QAudio::StoppedState) {
                delete m_input;
                m_input = nullptr;
                return false;
            }
            return true;
        });
    }
    void Stop() override
    {
        stopIo([this] {
            if (m_input)
                m_input->stop();
            delete m_input;
            m_input = nullptr;
        });
        m_ready.wakeAll();
    }
    bool WaitForPacket(int timeoutMs) override
    {
        QMutexLocker lock(&m_mutex);
        if (framesQueued() == 0)
            m_ready.wait(&m_mutex, ulong(timeoutMs));
        return framesQueued() > 0;
    }
    quint32 NextPacketFrames() override
    {
        QMutexLocker lock(&m_mutex);
        return std::min<quint32>(m_bufferFrames, quint32(framesQueued()));
    }
    bool GetBuffer(const float **data, quint32 *frames) override
    {
        QMutexLocker lock(&m_mutex);
        const quint32 n = std::min<quint32>(m_bufferFrames, quint32(framesQueued()));
        if (n == 0)
            return false;
        m_scratch = m_buffer.mid(m_head, int(n) * m_format.Channels);
        *data = m_scratch.constData();
        *frames = n;
        return true;
    }
    void ReleaseBuffer(quint32 frames) override
    {
        QMutexLocker lock(&m_mutex);
        dropFront(int(frames) * m_format.Channels);
    }

private:
    // I/O thread: whole frames of what the device captured join the buffer, a
    // second of audio at most; what does not fit is dropped, as a full device
    // buffer would drop it.
    void take(const char *data, qint64 length)
    {
        m_partial.append(data, int(length));
        const int frameBytes = m_device.bytesPerFrame();
        const int whole = m_partial.size() / frameBytes * frameBytes;
        const QVector<float> samples = ToFloat(m_partial.left(whole), m_device);
        m_partial.remove(0, whole);
        QMutexLocker lock(&m_mutex);
        if (samples.size() <= m_format.SampleRate * m_format.Channels - (m_buffer.size() - m_head))
            m_buffer.append(samples);
        m_ready.wakeAll();
    }

    QAudioInput *m_input = nullptr;   // I/O thread only
    QByteArray m_partial;             // I/O thread: bytes short of a whole frame
    QWaitCondition m_ready;
};

class QtRender : public QtStream<RenderStream>
{
public:
    using QtStream::QtStream;
    ~QtRender() override { Stop(); }

    bool Start() override
    {
        return startIo([this] {
            m_output = new QAudioOutput(m_info, m_device);
            m_output->setBufferSize(int(m_bufferFrames) * 4 * m_device.bytesPerFrame());
            QIODevice *io = m_output->start();
            if (!io || m_output->error() != QAudio::NoError) {
                delete m_output;
                m_output = nullptr;
                return false;
            }
            QObject::connect(m_output, &QAudioOutput::stateChanged, m_context, [this] {
                if (m_output->error() == QAudio::OpenError || m_output->error() == QAudio::FatalError)
                    m_failed = true;
            });
            auto *timer = new QTimer(m_context);
            QObject::connect(timer, &QTimer::timeout, m_context, [this, io] { push(io); });
            timer->start(2);
            return true;
        });
    }
    void Stop() override
    {
        stopIo([this] {
            if (m_output)
                m_output->stop();
            delete m_output;
            m_output = nullptr;
        });
    }
    bool CurrentPadding(quint32 *frames) override
    {
        QMutexLocker lock(&m_mutex);
        *frames = quint32(framesQueued());
        return !m_failed;
    }
    float *GetBuffer(quint32 frames) override
    {
        QMutexLocker lock(&m_mutex);
        const quint32 padding = std::min(quint32(framesQueued()), m_bufferFrames);
        if (frames > m_bufferFrames - padding)
            return nullptr;
        m_scratch.fill(0.0f, int(frames) * m_format.Channels);
        return m_scratch.data();
    }
    void ReleaseBuffer(quint32 frames, bool silent) override
    {
        QMutexLocker lock(&m_mutex);
        const int n = std::min(int(frames) * m_format.Channels, m_scratch.size());
        if (silent)
            m_buffer.append(QVector<float>(n, 0.0f));
        else
            m_buffer.append(m_scratch.mid(0, n));
    }

private:
    // I/O thread: moves what the device has room for from the buffer to it.
    void push(QIODevice *io)
    {
        const int room = m_output->bytesFree() / std::max(1, m_device.bytesPerFrame());
        QVector<float> samples;
        {
            QMutexLocker lock(&m_mutex);
            const int n = std::min(room, framesQueued()) * m_format.Channels;
            samples = m_buffer.mid(m_head, n);
            dropFront(n);
        }
        if (!samples.isEmpty())
            io->write(FromFloat(samples.constData(), samples.size(), m_device));
    }

    QAudioOutput *m_output = nullptr;   // I/O thread only
};

}

// Real devices through Qt Multimedia; see QtAudioBackend.h.
class QtMultimediaBackend : public AudioBackend
{
public:
    QVector<Endpoint> Endpoints(Flow flow) override
    {
        QVector<Endpoint> out;
        for (const QAudioDeviceInfo &d : Devices(flow))
            out.append({d.deviceName(), d.deviceName()});
        return out;
    }

    std::unique_ptr<CaptureStream> OpenCapture(int index) override
    {
        const QList<QAudioDeviceInfo> devices = Devices(Flow::Capture);
        if (index < 0 || index >= devices.size())
            return nullptr;
        return std::make_unique<QtCapture>(devices.at(index));
    }

    std::unique_ptr<RenderStream> OpenRender(int index) override
    {
        const QList<QAudioDeviceInfo> devices = Devices(Flow::Render);
        if (index < 0 || index >= devices.size())
            return nullptr;
        return std::make_unique<QtRender>(devices.at(index));
    }
};

}

// The module's one entry: a new back-end, owned by the caller.
extern "C" Q_DECL_EXPORT Audio::AudioBackend *OrviCreateQtAudioBackend()
{
    return new Audio::QtMultimediaBackend;
}
