#include "CReportRecorder.h"

#include "AudioObjects.h"
#include "WavFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutexLocker>
#include <QThread>
#include <QtEndian>

#include <cstring>
#include <vector>

namespace {
constexpr int kMp3FrameSamples = 2304;
}

CReportRecorder::CReportRecorder()
{
    m_mp3Ring.Reset(0);
}

CReportRecorder::~CReportRecorder()
{
    if (m_thread)
        Stop();
    m_mp3Ring.ZeroData();
}

QString CReportRecorder::LastFailure() const
{
    QMutexLocker lock(&m_failureLock);
    return m_failure;
}

void CReportRecorder::Fail(const QString &text)
{
    {
        QMutexLocker lock(&m_failureLock);
        m_failure = text;
    }
    ShowAudioDeviceFailure(text);
}

void CReportRecorder::WriteWavHeader(int samplesPerSecond)
{
    FillWavHeader(m_header, samplesPerSecond);
}

void CReportRecorder::CopyWavHeader(unsigned char out[44]) const
{
    std::memcpy(out, m_header, 44);
}

bool CReportRecorder::Record(int deviceIndex, const QString &path, bool mp3)
{
    if (deviceIndex == -1)
        return false;
    // A recording still running is completed like any other before the next starts.
    if (m_thread)
        Stop();
    m_stream.reset();
    m_deviceIndex = deviceIndex;
    m_mp3 = mp3;
    m_path = path;
    std::memset(m_header, 0, sizeof m_header);
    m_headerWritten = false;
    {
        QMutexLocker lock(&m_failureLock);
        m_failure.clear();
    }

    // The file is created by the first packet; whether it can be is known now.
    m_fileExisted = QFile::exists(path);
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            Fail(QStringLiteral("The report cannot be recorded: the file %1 cannot be written.").arg(path));
            return false;
        }
    }
    if (!m_fileExisted)
        QFile::remove(path);

    std::unique_ptr<Audio::CaptureStream> stream = Audio::Backend()->OpenCapture(deviceIndex);
    if (!stream) {
        Fail(QStringLiteral("The report cannot be recorded: the input device is not available."));
        return false;
    }
    if (!stream->Initialize(10, SampleRate)) {
        Fail(QStringLiteral("This Input Device Cannot Be Used. As it failed to open !"));
        return false;
    }
    m_mix = stream->Format();
    if (m_mix.SampleRate != SampleRate || m_mix.Channels < 1) {
        Fail(QStringLiteral("The report cannot be recorded: the input device delivers %1 Hz, reports are %2 Hz.")
                 .arg(m_mix.SampleRate)
                 .arg(SampleRate.load()));
        return false;
    }
    m_stream = std::move(stream);
    m_running = true;
    m_thread = StartAudioThread([this] { RecordingThread(); });
    if (!m_stream->Start()) {
        EndThread();
        m_stream.reset();
        Fail(QStringLiteral("The report cannot be recorded: the input device could not be started."));
        return false;
    }
    return true;
}

void CReportRecorder::EndThread()
{
    m_running = false;
    JoinAudioThread(m_thread);
}

void CReportRecorder::Stop()
{
    EndThread();
    if (m_stream)
        m_stream->Stop();
    m_stream.reset();
    delete m_file;
    m_file = nullptr;
    if (m_mp3)
        return;
    if (!m_path.isEmpty())
        PatchWavSizes(m_path);
    m_headerWritten = false;
}

void CReportRecorder::RecordingThread()
{
    bool writing = true;
    while (m_running) {
        quint32 frames = 0;
        while ((frames = m_stream->NextPacketFrames()) > 0) {
            const float *data = nullptr;
            if (!m_stream->GetBuffer(&data, &frames))
                break;
            if (writing && !AppendPacket(data, frames)) {
                writing = false;
                // What was written is no report: the file goes, the operator is told.
                delete m_file;
                m_file = nullptr;
                QFile::remove(m_path);
                const QString text = QStringLiteral("The report recording stopped: the file %1 cannot be written.")
                                         .arg(m_path);
                {
                    QMutexLocker lock(&m_failureLock);
                    m_failure = text;
                }
                if (QCoreApplication *app = QCoreApplication::instance())
                    QMetaObject::invokeMethod(app, [text] { ShowAudioDeviceFailure(text); }, Qt::QueuedConnection);
            }
            m_stream->ReleaseBuffer(frames);
        }
        QThread::msleep(1);
    }
    QThread::msleep(1);
}

bool CReportRecorder::AppendPacket(const float *data, quint32 frames)
{
    const int channels = m_mix.Channels;
    const int count = int(frames) * channels;
    std::vector<qint16> pcm(static_cast<size_t>(count));
    FloatToPcm16(data, count, pcm.data());
    std::vector<qint16> stereo(size_t(frames) * 2);
    if (channels == 1)
        MonoToStereo(pcm.data(), int(frames), stereo.data());
    else if (channels == 2)
        stereo = pcm;
    else
        FirstTwoChannels(pcm.data(), int(frames), channels, stereo.data());

    if (!m_file) {
        auto *file = new QFile(m_path);
        const auto mode = m_mp3 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
        if (!file->open(mode)) {
            delete file;
            return false;
        }
        m_file = file;
    }
    if (m_mp3) {
        m_mp3Ring.Write(stereo.data(), unsigned(stereo.size() * 2));
        qint16 frame[kMp3FrameSamples];
        m_mp3Ring.Read(frame, kMp3FrameSamples);
        return true;
    }
    if (!m_headerWritten) {
        WriteWavHeader(m_mix.SampleRate);
        if (m_file->write(reinterpret_cast<const char *>(m_header), 44) != 44)
            return false;
        m_headerWritten = true;
    }
    for (qint16 &s : stereo)
        s = qToLittleEndian(s);
    const qint64 bytes = qint64(stereo.size()) * 2;
    return m_file->write(reinterpret_cast<const char *>(stereo.data()), bytes) == bytes && m_file->flush();
}
