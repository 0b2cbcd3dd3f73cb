#include "CWavFilePlayer.h"

#include "AudioObjects.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <vector>

CWavFilePlayer::CWavFilePlayer() = default;

CWavFilePlayer::~CWavFilePlayer()
{
    Stop();
}

void CWavFilePlayer::SetFileName(const QString &path)
{
    Name = path.left(261);
    NewFileName = 1;
}

bool CWavFilePlayer::Play(int deviceIndex, const QString &path, int fileRate, bool mono)
{
    // No output device chosen: nothing plays, and nothing is said.
    if (deviceIndex == -1)
        return false;
    // Said the way the recorder says it of its input device.
    const QString unavailable = QStringLiteral("The report cannot be played: the output device is not available.");
    Stop();
    m_deviceIndex = deviceIndex;
    m_mono = mono;
    FileRate = fileRate;
    m_path = path;
    m_parsed = false;
    EndOfFile = false;

    std::unique_ptr<Audio::RenderStream> stream = Audio::Backend()->OpenRender(deviceIndex);
    if (!stream) {
        ShowAudioDeviceFailure(unavailable);
        return false;
    }
    if (!stream->Initialize(10, fileRate)) {
        ShowAudioDeviceFailure(
            DeviceFailureText(QStringLiteral("This Output Device Cannot Be Used. As it failed to open !"), *stream));
        return false;
    }
    m_stream = std::move(stream);
    m_mix = m_stream->Format();
    m_bufferFrames = m_stream->BufferFrames();
    // One full buffer of silence before the first pass.
    if (m_stream->GetBuffer(m_bufferFrames))
        m_stream->ReleaseBuffer(m_bufferFrames, true);
    m_running = true;
    m_paused = false;
    m_thread = StartAudioThread([this] { RenderThread(); });
    if (!m_stream->Start()) {
        const QString text = DeviceFailureText(
            QStringLiteral("The report cannot be played: the output device could not be started."), *m_stream);
        Stop();
        ShowAudioDeviceFailure(text);
        return false;
    }
    return true;
}

void CWavFilePlayer::Pause()
{
    if (m_thread)
        m_paused = true;
}

void CWavFilePlayer::Resume()
{
    m_paused = false;
}

void CWavFilePlayer::Stop()
{
    m_running = false;
    m_paused = false;
    JoinAudioThread(m_thread);
    if (m_stream)
        m_stream->Stop();
    m_stream.reset();
    delete File;
    File = nullptr;
    m_parsed = false;
}

int CWavFilePlayer::ParseWavHeader()
{
    const int result = WalkWavChunks(File, &Walk, true);
    Format = Walk.Format;
    if (result == WavOk)
        DataSize = Walk.DataSize;
    return result;
}

void CWavFilePlayer::RenderThread()
{
    while (m_running) {
        if (!m_paused && !RenderPass()) {
            m_exitCode = -1;
            return;
        }
        QThread::msleep(1);
    }
    QThread::msleep(1);
    m_exitCode = 0;
}

// A seek lands on a whole sample frame of the file's data, never inside the
// header, so the channels cannot swap and the header is not played as audio.
void CWavFilePlayer::Seek()
{
    const qint64 target = qint64(quint32(StartOffset.load()));
    qint64 aligned = target;
    if (Walk.DataFound) {
        const qint64 frameBytes = m_mono ? 2 : 4;
        aligned = std::max(target, Walk.DataStart);
        aligned = Walk.DataStart + (aligned - Walk.DataStart) / frameBytes * frameBytes;
    }
    File->seek(aligned);
    PlayPosition = aligned;
    EndOfFile = false;
}

bool CWavFilePlayer::RenderPass()
{
    quint32 padding = 0;
    if (!m_stream->CurrentPadding(&padding))
        return false;
    const quint32 frames = m_bufferFrames - std::min(padding, m_bufferFrames);
    if (frames == 0)
        return true;
    float *buffer = m_stream->GetBuffer(frames);
    if (!buffer)
        return false;

    if (!File) {
        auto *file = new QFile(m_path);
        if (!file->open(QIODevice::ReadOnly)) {
            delete file;
            m_stream->ReleaseBuffer(frames, true);
            return true;
        }
        File = file;
    }
    if (!m_parsed) {
        ParseWavHeader();
        m_parsed = true;
    }
    if (SeekPending) {
        SeekPending = 0;
        Seek();
    }

    // The file's frames (one or two 16-bit samples each) become stereo pairs,
    // then the endpoint's channels: one takes their mean, more than two the pair
    // and silence.
    const int fileChannels = m_mono ? 1 : 2;
    const qint64 requested = qint64(frames) * fileChannels * 2;
    std::vector<qint16> samples(size_t(frames) * fileChannels, 0);
    const qint64 got = File->read(reinterpret_cast<char *>(samples.data()), requested);
    if (FileRate == m_mix.SampleRate && got > 0) {
        std::vector<qint16> stereo(size_t(frames) * 2);
        for (quint32 f = 0; f < frames; ++f) {
            const qint16 l = qFromLittleEndian(samples[f * fileChannels]);
            const qint16 r = qFromLittleEndian(samples[f * fileChannels + fileChannels - 1]);
            stereo[2 * f] = l;
            stereo[2 * f + 1] = r;
        }
        std::vector<float> pairs(stereo.size());
        Pcm16ToFloat(stereo.data(), int(stereo.size()), pairs.data());
        const int channels = m_mix.Channels;
        for (quint32 f = 0; f < frames; ++f) {
            if (channels == 1) {
                buffer[f] = (pairs[2 * f] + pairs[2 * f + 1]) * 0.5f;
            } else {
                buffer[f * channels] = pairs[2 * f];
                buffer[f * channels + 1] = pairs[2 * f + 1];
            }
        }
    }
    PlayPosition += requested;
    // Raised only once the position holds this pass: whoever sees the end reads
    // the position it came at, not the one before.
    if (got < requested)
        EndOfFile = true;
    m_stream->ReleaseBuffer(frames, false);
    return true;
}
