/*
 * Converts sample buffers between formats, runs the audio objects' worker threads and opens device
 * streams through the audio back-end. Both open functions pass through one template, which
 * initialises the stream and reports a failure, so their callers need only test the result for
 * null. The conversions check no buffer sizes, which makes the caller answerable for the room in
 * the output.
 */
#include "AudioObjects.h"

#include "BlockingWait.h"
#include "DialogSeam.h"
#include "Timings.h"

#include <QThread>

#include <algorithm>
#include <cmath>

std::atomic<int> SampleRate{44100};

namespace {
// A device's answer, start or stop is waited for as long as a worker thread's end.
const bool deviceWaitBound = [] {
    Audio::SetDeviceWaitBound([] { return Timings::ms(Timings::ThreadStop); });
    return true;
}();
}

void FloatToPcm16(const float *in, int count, qint16 *out)
{
    for (int i = 0; i < count; ++i) {
        const float x = std::isnan(in[i]) ? 0.0f : std::clamp(in[i], -1.0f, 1.0f);
        // Full scale gives 32767.5 and -32767.5, which truncate to 32767 and -32767, so both ends
        // fit a qint16.
        const float scaled = (x >= 0.0f ? x * 32767.0f : x * 32768.0f) + 0.5f;
        out[i] = qint16(std::trunc(scaled));
    }
}

void Pcm16ToFloat(const qint16 *in, int count, float *out)
{
    for (int i = 0; i < count; ++i)
        out[i] = float(in[i]) * 0.000030517578125f;
}

int MonoToStereo(const qint16 *in, int count, qint16 *out)
{
    // The buffers must not overlap: the first pass already writes out[1], which in place would
    // destroy in[1] before it is read.
    for (int i = 0; i < count; ++i)
        out[2 * i] = out[2 * i + 1] = in[i];
    // This counts input samples, unlike FirstTwoChannels, which returns the number of values
    // written.
    return count;
}

int FirstTwoChannels(const qint16 *in, int frames, int channels, qint16 *out)
{
    for (int f = 0; f < frames; ++f) {
        out[2 * f] = in[f * channels];
        out[2 * f + 1] = in[f * channels + 1];
    }
    return 2 * frames;
}

QThread *StartAudioThread(std::function<void()> body)
{
    QThread *thread = QThread::create(std::move(body));
    thread->start(QThread::TimeCriticalPriority);
    return thread;
}

void JoinAudioThread(QThread *&thread)
{
    if (!thread)
        return;
    // Every pass of an audio worker is bounded, so is its end.
    BlockingWait::ThreadEnd(*thread, -1);
    // Only a finished QThread may be deleted, hence the wait first; the owner must have raised its
    // stop flag before that.
    delete thread;
    thread = nullptr;
}

void ShowAudioDeviceFailure(const QString &text)
{
    DialogSeam::messageBox(QMessageBox::NoIcon, nullptr, QStringLiteral("ORVIProfessional"), text);
}

QString DeviceFailureText(const QString &text, const Audio::AudioStream &stream)
{
    if (!stream.NoAnswer())
        return text;
    // Dividing by 1000.0 keeps fractions, so 2500 ms reads as 2.5 s.
    return text + QStringLiteral(" It did not answer within %1 s: another program may be holding it.")
                      .arg(QString::number(Audio::DeviceWaitBoundMs() / 1000.0));
}

namespace {
constexpr int kBufferMs = 10;

template<class Stream>
std::unique_ptr<Stream> Initialized(std::unique_ptr<Stream> stream, int wantedRate, const QString &failure)
{
    if (!stream)
        return nullptr;
    if (!stream->Initialize(kBufferMs, wantedRate)) {
        // The text is made while the stream still exists, because it asks the stream whether the
        // device answered.
        ShowAudioDeviceFailure(DeviceFailureText(failure, *stream));
        return nullptr;
    }
    return stream;
}
}

std::unique_ptr<Audio::CaptureStream> OpenCaptureEndpoint(int index, int wantedRate, const QString &initializeFailure)
{
    return Initialized(Audio::Backend()->OpenCapture(index), wantedRate, initializeFailure);
}

std::unique_ptr<Audio::RenderStream> OpenRenderEndpoint(int index, int wantedRate, const QString &initializeFailure)
{
    return Initialized(Audio::Backend()->OpenRender(index), wantedRate, initializeFailure);
}
