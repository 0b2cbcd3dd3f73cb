// The Qt Multimedia back-end, built as a module of its own that the console loads
// the first time it needs an audio device (QtAudioBackend.h): Qt Multimedia and the
// sound libraries behind it stay out of the start of the program.
#include "AudioBackend.h"
#include "QtAudioBackend.h"

#include <QAudioDeviceInfo>
#include <QAudioInput>
#include <QAudioOutput>
#include <QDeadlineTimer>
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
#include <limits>
#include <memory>
#include <thread>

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

// How a stream's user waits for its device's start and stop: the program's
// one way to wait, with its bound (given as the module is made).
DeviceWait g_wait = nullptr;

bool AwaitDevice(const std::function<bool(int ms)> &tryFor)
{
    if (g_wait)
        return g_wait(tryFor);
    return tryFor(std::numeric_limits<int>::max());
}

// The buffer between a stream's audio object and the stream's user: `mutex`
// guards `buffer`, `head` and `failed`. The audio object's thread writes into it
// (a capture) or takes from it (a render).
struct Exchange {
    QMutex mutex;
    QWaitCondition ready;
    QVector<float> buffer;
    int head = 0;
    bool failed = false;   // a render whose device has gone

    int framesQueued(int channels) const { return (buffer.size() - head) / std::max(1, channels); }
    void dropFront(int samples)
    {
        head += std::min(samples, buffer.size() - head);
        if (head == buffer.size()) {
            buffer.clear();
            head = 0;
        } else if (head > 4096 && head * 2 > buffer.size()) {
            buffer.remove(0, head);
            head = 0;
        }
    }
};

// One run of a stream: the thread its Qt audio object lives on, with the
// object's context there and what it was started with. Held by the stream
// while it runs and by each piece of work handed to the thread, so that a
// stream whose start or stop the sound system holds beyond the wait goes on
// without it: the thread finishes that work on its own, releases the device
// and ends. Past the start, its fields are the thread's.
struct Session {
    std::shared_ptr<Exchange> exchange;
    QAudioDeviceInfo info;
    QAudioFormat device;
    MixFormat format;
    quint32 bufferFrames = 0;
    QThread *thread = nullptr;      // the stream's until its end is waited for, then its own
    QObject *context = nullptr;     // lives on thread; the parent of what lives there
    QAudioInput *input = nullptr;
    QAudioOutput *output = nullptr;
    QByteArray partial;             // captured bytes short of a whole frame

    // On the thread: the audio object stops and goes.
    template<class AudioObject>
    static bool drop(AudioObject *&object)
    {
        if (object)
            object->stop();
        delete object;
        object = nullptr;
        return true;
    }
    // On the thread: what lives there goes, and the thread ends.
    void end()
    {
        delete context;
        context = nullptr;
        QThread::currentThread()->quit();
    }
};

template<class Base>
class QtStream : public Base
{
public:
    explicit QtStream(QAudioDeviceInfo info) : m_info(std::move(info)), m_exchange(std::make_shared<Exchange>()) {}

    // Qt asks the device itself whether it takes a format, by opening it (ALSA
    // opens it in blocking mode: the open waits while another program holds a
    // device that takes one stream). The question runs on a thread of its own,
    // waited for as a start is; one the device does not answer in time is
    // left to that thread, which ends once the device lets it.
    bool Initialize(int bufferMs, int wantedRate) override
    {
        m_noAnswer = false;
        struct Check {
            QAudioFormat format;   // written before `done`
            bool picked = false;   // alike
            std::atomic<bool> done{false};
        };
        const auto check = std::make_shared<Check>();
        std::thread([check, info = m_info, wantedRate] {
            check->picked = PickFormat(info, wantedRate, &check->format);
            check->done = true;
        }).detach();
        if (!AwaitDevice([&check](int ms) {
                const QDeadlineTimer deadline(ms);
                while (!check->done && !deadline.hasExpired())
                    QThread::msleep(1);
                return check->done.load();
            })) {
            m_noAnswer = true;
            return false;
        }
        if (!check->picked)
            return false;
        m_device = check->format;
        m_format = {m_device.sampleRate(), m_device.channelCount()};
        m_bufferFrames = quint32(qint64(m_format.SampleRate) * bufferMs / 1000);
        return m_bufferFrames > 0;
    }
    MixFormat Format() const override { return m_format; }
    // Only the device tells which formats it takes.
    bool KnownFormat(int, MixFormat *) const override { return false; }
    bool NoAnswer() const override { return m_noAnswer; }
    quint32 BufferFrames() const override { return m_bufferFrames; }

protected:
    using Step = bool (*)(Session &);

    // Starts a session's thread and runs `open` on it; false when it failed,
    // or did not come within the wait: the thread then runs `close` after it
    // and ends.
    bool startIo(Step open, Step close)
    {
        m_noAnswer = false;
        if (m_bufferFrames == 0 || m_session)
            return false;
        const auto session = std::make_shared<Session>();
        session->exchange = m_exchange;
        session->info = m_info;
        session->device = m_device;
        session->format = m_format;
        session->bufferFrames = m_bufferFrames;
        session->thread = new QThread;
        QObject::connect(session->thread, &QThread::finished, session->thread, &QObject::deleteLater);
        session->context = new QObject;
        session->context->moveToThread(session->thread);
        session->thread->start();
        enum : int { Pending, Opened, Refused, Abandoned };
        const auto outcome = std::make_shared<std::atomic<int>>(Pending);
        QMetaObject::invokeMethod(
            session->context,
            [session, outcome, open, close] {
                const bool opened = open(*session);
                int pending = Pending;
                if (outcome->compare_exchange_strong(pending, opened ? Opened : Refused) && opened)
                    return;
                if (opened)
                    close(*session);
                session->end();
            },
            Qt::QueuedConnection);
        AwaitDevice([&outcome](int ms) {
            const QDeadlineTimer deadline(ms);
            while (outcome->load() == Pending && !deadline.hasExpired())
                QThread::msleep(1);
            return outcome->load() != Pending;
        });
        int pending = Pending;
        m_noAnswer = outcome->compare_exchange_strong(pending, Abandoned);
        if (outcome->load() == Opened) {
            m_session = session;
            return true;
        }
        if (outcome->load() == Refused)
            release(*session);
        return false;
    }
    // Runs `close` on the session's thread and ends it, waited for as a start is.
    void stopIo(Step close)
    {
        if (!m_session)
            return;
        const std::shared_ptr<Session> session = std::move(m_session);
        QMetaObject::invokeMethod(
            session->context,
            [session, close] {
                close(*session);
                session->end();
            },
            Qt::QueuedConnection);
        release(*session);
    }
    int framesQueued() const { return m_exchange->framesQueued(m_format.Channels); }

    QAudioDeviceInfo m_info;
    QAudioFormat m_device;
    MixFormat m_format;
    quint32 m_bufferFrames = 0;
    bool m_noAnswer = false;
    const std::shared_ptr<Exchange> m_exchange;
    QVector<float> m_scratch;

private:
    // Waits for the end of a session's thread, which has been told to end, and
    // deletes it; one that outlasts the wait deletes itself once it has ended.
    static void release(const Session &session)
    {
        QThread *const thread = session.thread;
        if (AwaitDevice([thread](int ms) { return thread->wait(QDeadlineTimer(ms)); }))
            delete thread;
    }

    std::shared_ptr<Session> m_session;   // while started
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

// Its format before Initialize is none: Qt finds an input's own by opening it.
class QtCapture : public QtStream<CaptureStream>
{
public:
    using QtStream::QtStream;
    ~QtCapture() override { Stop(); }

    // The input writes into a device of ours ("pull mode"): the device Qt would
    // hand out instead outlives the input and can be read past its data.
    bool Start() override { return startIo(&open, &close); }
    void Stop() override
    {
        stopIo(&close);
        m_exchange->ready.wakeAll();
    }
    bool WaitForPacket(int timeoutMs) override
    {
        QMutexLocker lock(&m_exchange->mutex);
        if (framesQueued() == 0)
            m_exchange->ready.wait(&m_exchange->mutex, ulong(timeoutMs));
        return framesQueued() > 0;
    }
    quint32 NextPacketFrames() override
    {
        QMutexLocker lock(&m_exchange->mutex);
        return std::min<quint32>(m_bufferFrames, quint32(framesQueued()));
    }
    bool GetBuffer(const float **data, quint32 *frames) override
    {
        QMutexLocker lock(&m_exchange->mutex);
        const quint32 n = std::min<quint32>(m_bufferFrames, quint32(framesQueued()));
        if (n == 0)
            return false;
        m_scratch = m_exchange->buffer.mid(m_exchange->head, int(n) * m_format.Channels);
        *data = m_scratch.constData();
        *frames = n;
        return true;
    }
    void ReleaseBuffer(quint32 frames) override
    {
        QMutexLocker lock(&m_exchange->mutex);
        m_exchange->dropFront(int(frames) * m_format.Channels);
    }

private:
    static bool open(Session &s)
    {
        s.partial.clear();
        // The sink goes with the context, before the session it writes into.
        auto *sink = new CaptureSink([session = &s](const char *data, qint64 length) { take(*session, data, length); },
                                     s.context);
        s.input = new QAudioInput(s.info, s.device);
        s.input->setBufferSize(int(s.bufferFrames) * 4 * s.device.bytesPerFrame());
        s.input->start(sink);
        if (s.input->error() != QAudio::NoError || s.input->state() == QAudio::StoppedState) {
            delete s.input;
            s.input = nullptr;
            return false;
        }
        return true;
    }
    static bool close(Session &s) { return Session::drop(s.input); }
    // Session thread: whole frames of what the device captured join the buffer,
    // a second of audio at most; what does not fit is dropped, as a full device
    // buffer would drop it.
    static void take(Session &s, const char *data, qint64 length)
    {
        s.partial.append(data, int(length));
        const int frameBytes = s.device.bytesPerFrame();
        const int whole = s.partial.size() / frameBytes * frameBytes;
        const QVector<float> samples = ToFloat(s.partial.left(whole), s.device);
        s.partial.remove(0, whole);
        Exchange &x = *s.exchange;
        QMutexLocker lock(&x.mutex);
        if (samples.size() <= s.format.SampleRate * s.format.Channels - (x.buffer.size() - x.head))
            x.buffer.append(samples);
        x.ready.wakeAll();
    }
};

class QtRender : public QtStream<RenderStream>
{
public:
    // An output's own format Qt names without opening it.
    explicit QtRender(QAudioDeviceInfo info) : QtStream(std::move(info))
    {
        const QAudioFormat f = m_info.preferredFormat();
        m_format = {f.sampleRate(), f.channelCount()};
    }
    ~QtRender() override { Stop(); }

    bool Start() override { return startIo(&open, &close); }
    void Stop() override { stopIo(&close); }
    bool CurrentPadding(quint32 *frames) override
    {
        QMutexLocker lock(&m_exchange->mutex);
        *frames = quint32(framesQueued());
        return !m_exchange->failed;
    }
    float *GetBuffer(quint32 frames) override
    {
        QMutexLocker lock(&m_exchange->mutex);
        const quint32 padding = std::min(quint32(framesQueued()), m_bufferFrames);
        if (frames > m_bufferFrames - padding)
            return nullptr;
        m_scratch.fill(0.0f, int(frames) * m_format.Channels);
        return m_scratch.data();
    }
    void ReleaseBuffer(quint32 frames, bool silent) override
    {
        QMutexLocker lock(&m_exchange->mutex);
        const int n = std::min(int(frames) * m_format.Channels, m_scratch.size());
        if (silent)
            m_exchange->buffer.append(QVector<float>(n, 0.0f));
        else
            m_exchange->buffer.append(m_scratch.mid(0, n));
    }

private:
    static bool open(Session &s)
    {
        s.output = new QAudioOutput(s.info, s.device);
        s.output->setBufferSize(int(s.bufferFrames) * 4 * s.device.bytesPerFrame());
        QIODevice *io = s.output->start();
        if (!io || s.output->error() != QAudio::NoError) {
            delete s.output;
            s.output = nullptr;
            return false;
        }
        QObject::connect(s.output, &QAudioOutput::stateChanged, s.context, [session = &s] {
            if (session->output->error() == QAudio::OpenError || session->output->error() == QAudio::FatalError) {
                QMutexLocker lock(&session->exchange->mutex);
                session->exchange->failed = true;
            }
        });
        auto *timer = new QTimer(s.context);
        QObject::connect(timer, &QTimer::timeout, s.context, [session = &s, io] { push(*session, io); });
        timer->start(2);
        return true;
    }
    static bool close(Session &s) { return Session::drop(s.output); }
    // Session thread: moves what the device has room for from the buffer to it.
    static void push(Session &s, QIODevice *io)
    {
        const int room = s.output->bytesFree() / std::max(1, s.device.bytesPerFrame());
        QVector<float> samples;
        {
            Exchange &x = *s.exchange;
            QMutexLocker lock(&x.mutex);
            const int n = std::min(room, x.framesQueued(s.format.Channels)) * s.format.Channels;
            samples = x.buffer.mid(x.head, n);
            x.dropFront(n);
        }
        if (!samples.isEmpty())
            io->write(FromFloat(samples.constData(), samples.size(), s.device));
    }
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

// The module's one entry: a new back-end, owned by the caller, whose streams
// wait for their device's start and stop through `wait`.
extern "C" Q_DECL_EXPORT Audio::AudioBackend *OrviCreateQtAudioBackend(Audio::DeviceWait wait)
{
    Audio::g_wait = wait;
    return new Audio::QtMultimediaBackend;
}
