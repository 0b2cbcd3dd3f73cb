#include "CReportRecorder.h"

#include "AudioObjects.h"
#include "BlockingWait.h"
#include "Timings.h"
#include "WavFormat.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
constexpr int kMp3FrameSamples = 2304;
// A power cut loses at most about this much of a recording.
constexpr int kDurableEveryMs = 1000;
}

// Makes what was written to a file durable (fdatasync) every kDurableEveryMs
// on a thread of its own, and once more as it is destroyed, for what was
// written since. It holds a descriptor of its own for the file, so the file may
// be closed before it goes. Its end is waited for as a blocking wait with the
// worker threads' bound: a sync the disk holds longer finishes on its own, the
// thread then closes its descriptor and goes.
class DurableWrites
{
public:
    explicit DurableWrites(int descriptor) : m_state(std::make_shared<State>())
    {
        m_state->descriptor = ::dup(descriptor);
        if (m_state->descriptor < 0)
            return;
        m_ended = m_state->ended.get_future();
        std::thread([state = m_state] {
            run(*state);
            ::close(state->descriptor);
            state->ended.set_value();
        }).detach();
    }
    ~DurableWrites()
    {
        {
            std::lock_guard<std::mutex> lock(m_state->lock);
            m_state->ending = true;
        }
        m_state->wake.notify_all();
        if (m_ended.valid())
            BlockingWait::Until(
                [this](int ms) { return m_ended.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready; },
                Timings::ms(Timings::ThreadStop));
    }
    DurableWrites(const DurableWrites &) = delete;
    DurableWrites &operator=(const DurableWrites &) = delete;

private:
    // Shared with the thread, which may outlast its owner.
    struct State {
        int descriptor = -1;
        std::mutex lock;
        std::condition_variable wake;
        bool ending = false;   // guarded by lock
        std::promise<void> ended;
    };
    static void run(State &state)
    {
        std::unique_lock<std::mutex> lock(state.lock);
        while (!state.wake.wait_for(lock, std::chrono::milliseconds(kDurableEveryMs), [&state] { return state.ending; })) {
            lock.unlock();
            ::fdatasync(state.descriptor);
            lock.lock();
        }
        lock.unlock();
        ::fdatasync(state.descriptor);
    }

    std::shared_ptr<State> m_state;
    std::future<void> m_ended;
};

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

namespace {
// Whether this thread may override the owners of files (CAP_FOWNER), as the
// superuser may: it removes any entry of a folder it may write.
bool MayOverrideOwners()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return ::syscall(SYS_capget, &header, data) == 0
           && (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
}

// Why the recording's file cannot be made, empty when it can. The file is made
// anew by the recording, never written through a link nor over another file: an
// older entry of its name (a file, a link, wherever it points) is removed first,
// which its folder must allow. In a folder with the sticky bit (a shared one,
// such as /tmp) only the entry's owner, the folder's owner and a user who may
// override owners remove an entry. Nothing here changes the older entry.
QString FileRefusal(const QString &path, const struct stat *older)
{
    if (older) {
        if (S_ISDIR(older->st_mode))
            return qt_error_string(EISDIR);
        // As the console's own rights stand (not those of the user it was started by).
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        struct stat shared;
        if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0
            || ::stat(folder.constData(), &shared) != 0)
            return qt_error_string(errno);
        const uid_t self = ::geteuid();
        if ((shared.st_mode & S_ISVTX) && older->st_uid != self && shared.st_uid != self && !MayOverrideOwners())
            return QStringLiteral("it is another user's, in a folder where only its owner may replace it");
        return QString();
    }
    // A new one is made where no entry of that name exists, and goes again.
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return probe.errorString();
    probe.close();
    QFile::remove(path);
    return QString();
}
}

bool CReportRecorder::Record(int deviceIndex, const QString &path, bool mp3)
{
    if (deviceIndex == -1)
        return false;
    // What can be known without opening the device is checked while a
    // recording still running goes on: a report that cannot start for it
    // costs that recording nothing.
    // A symbolic link (its target there or not) is an older entry of that name
    // all the same: it is replaced as an older file is, and nothing is written
    // where it points.
    const QByteArray name = QFile::encodeName(path);
    struct stat older;
    const bool fileExisted = ::lstat(name.constData(), &older) == 0;
    if (const QString why = FileRefusal(path, fileExisted ? &older : nullptr); !why.isEmpty()) {
        Fail(QStringLiteral("The report cannot be recorded: the file %1 cannot be written (%2).").arg(path, why));
        return false;
    }
    std::unique_ptr<Audio::CaptureStream> stream = Audio::Backend()->OpenCapture(deviceIndex);
    if (!stream) {
        Fail(QStringLiteral("The report cannot be recorded: the input device is not available."));
        return false;
    }
    const auto delivers = [](const Audio::MixFormat &mix) {
        return QStringLiteral("The report cannot be recorded: the input device delivers %1 Hz, reports are %2 Hz.")
            .arg(mix.SampleRate)
            .arg(SampleRate.load());
    };
    const auto fits = [](const Audio::MixFormat &mix) { return mix.SampleRate == SampleRate && mix.Channels >= 1; };
    if (Audio::MixFormat known; stream->KnownFormat(SampleRate, &known) && !fits(known)) {
        Fail(delivers(known));
        return false;
    }

    // The device itself is opened only once a recording still running has been
    // completed like any other: a device may take one stream at a time, and
    // asking it for a format opens it.
    const QString stopped = m_thread ? m_path : QString();
    Stop();
    m_deviceIndex = deviceIndex;
    m_mp3 = mp3;
    m_path = path;
    std::memset(m_header, 0, sizeof m_header);
    m_headerWritten = false;
    m_ended = false;
    m_stalled = false;
    // Nothing of this report is recorded yet: an earlier report's count would
    // take a file that cannot be made at first for one that cannot be set back.
    m_dataBytes = 0;
    {
        QMutexLocker lock(&m_failureLock);
        m_failure.clear();
    }
    const auto fail = [this, &stopped](const QString &text) {
        Fail(stopped.isEmpty()
                 ? text
                 : text + QStringLiteral(" The report %1 was stopped for it; what was recorded is kept in it.").arg(stopped));
        return false;
    };
    if (!stream->Initialize(10, SampleRate))
        return fail(DeviceFailureText(QStringLiteral("This Input Device Cannot Be Used. As it failed to open !"), *stream));
    m_mix = stream->Format();
    if (!fits(m_mix))
        return fail(delivers(m_mix));
    if (!stream->Start())
        return fail(DeviceFailureText(
            QStringLiteral("The report cannot be recorded: the input device could not be started."), *stream));
    // An older file of that name goes only now that the report records: one
    // that could not start leaves it as it was. One that cannot go after all
    // (another user's, put there meanwhile) is never written over: the report
    // does not record.
    if (fileExisted && ::unlink(name.constData()) != 0 && errno != ENOENT) {
        const QString why = qt_error_string(errno);
        stream->Stop();
        return fail(QStringLiteral("The report cannot be recorded: the file %1 cannot be written (%2).").arg(path, why));
    }
    m_stream = std::move(stream);
    m_running = true;
    m_thread = StartAudioThread([this] { RecordingThread(); });
    return true;
}

void CReportRecorder::EndThread()
{
    m_running = false;
    JoinAudioThread(m_thread);
}

void CReportRecorder::Stop()
{
    // Nothing records: no file of a report that did not start is touched.
    if (!m_thread)
        return;
    EndThread();
    if (m_stream)
        m_stream->Stop();
    m_stream.reset();
    // Patched while the file is still open: the sync that closes it takes the
    // sizes along with the last packets. Only in the file the recording made:
    // its name may lead elsewhere by now (a link put there before the first
    // packet), and a file closed after a failure keeps what its header counts.
    if (!m_mp3 && m_file)
        PatchWavSizes(*m_file);
    CloseFile();
    if (!m_mp3)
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
            const Appended appended = writing ? AppendPacket(data, frames) : Appended::Packet;
            if (appended == Appended::Packet) {
                if (writing)
                    m_stalled = false;
            } else {
                QString text;
                if (appended == Appended::Full) {
                    // The header can count no more: the report ends here, whole.
                    writing = false;
                    m_ended = true;
                    text = QStringLiteral("The report recording stopped: the report %1 has reached 4 GB, the largest "
                                          "size of a WAV file. What was recorded is kept in it.")
                               .arg(m_path);
                } else if (m_dataBytes == 0) {
                    // Nothing recorded yet: no file is left behind meanwhile (only
                    // one the recording made goes), and the next packet tries again
                    // from the header on. Told once for each such stretch, as below.
                    if (m_file) {
                        CloseFile();
                        QFile::remove(m_path);
                    }
                    m_headerWritten = false;
                    if (!m_stalled)
                        text = QStringLiteral("The report %1 is not being recorded: its file cannot be written (%2). "
                                              "The recording begins as soon as the file takes audio.")
                                   .arg(m_path, m_writeError);
                    m_stalled = true;
                } else if (DropUnwrittenPacket()) {
                    // What was recorded stays; that packet's audio is lost and the
                    // next one tries again. The report does not grow meanwhile,
                    // which the operator is told once for each such stretch.
                    if (!m_stalled)
                        text = QStringLiteral("The report %1 is not growing: its file cannot be written (%2). The "
                                              "audio from now on is missing from it until the file takes audio "
                                              "again; what was recorded is kept in it.")
                                   .arg(m_path, m_writeError);
                    m_stalled = true;
                } else {
                    // The file cannot even be set back: it keeps what its header
                    // counts, and the recording into it ends.
                    writing = false;
                    m_ended = true;
                    text = QStringLiteral("The report recording stopped: the file %1 cannot be written (%2). What "
                                          "was recorded is kept in it.")
                               .arg(m_path, m_writeError);
                }
                if (!text.isEmpty()) {
                    {
                        QMutexLocker lock(&m_failureLock);
                        m_failure = text;
                    }
                    if (QCoreApplication *app = QCoreApplication::instance())
                        QMetaObject::invokeMethod(app, [text] { ShowAudioDeviceFailure(text); }, Qt::QueuedConnection);
                }
            }
            m_stream->ReleaseBuffer(frames);
        }
        QThread::msleep(1);
    }
    QThread::msleep(1);
}

CReportRecorder::Appended CReportRecorder::AppendPacket(const float *data, quint32 frames)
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
        // The file is made here, anew: nothing is written through a link, nor
        // into an entry put at the name since the older one went (another
        // user's, in a folder others may write).
        const int descriptor = ::open(QFile::encodeName(m_path).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor < 0) {
            m_writeError = qt_error_string(errno);
            return Appended::Refused;
        }
        auto *file = new QFile;
        // Unbuffered: a write the disk refuses leaves nothing behind to be
        // written later, over what comes after it.
        if (!file->open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            m_writeError = file->errorString();
            ::close(descriptor);
            delete file;
            QFile::remove(m_path);
            return Appended::Refused;
        }
        m_file = file;
        m_dataBytes = 0;
        if (!m_mp3)
            m_durable = std::make_unique<DurableWrites>(m_file->handle());
    }
    if (m_mp3) {
        m_mp3Ring.Write(stereo.data(), unsigned(stereo.size() * 2));
        qint16 frame[kMp3FrameSamples];
        m_mp3Ring.Read(frame, kMp3FrameSamples);
        return Appended::Packet;
    }
    if (!m_headerWritten) {
        WriteWavHeader(m_mix.SampleRate);
        if (m_file->write(reinterpret_cast<const char *>(m_header), 44) != 44) {
            m_writeError = qt_error_string(errno);
            return Appended::Refused;
        }
        m_headerWritten = true;
        if (const qint64 before = RecordedBeforeForTests.exchange(0); before > 0) {
            if (!m_file->resize(44 + before) || !m_file->seek(44 + before)) {
                m_writeError = qt_error_string(errno);
                return Appended::Refused;
            }
            m_dataBytes = before;
        }
    }
    for (qint16 &s : stereo)
        s = qToLittleEndian(s);
    // The report takes what fits below the largest size its header can count.
    const qint64 room = WavMaxDataBytes - m_dataBytes;
    const qint64 bytes = std::min<qint64>(qint64(stereo.size()) * 2, room);
    // A write cut short leaves its reason in errno (QFile names only a write
    // that took nothing).
    if (m_file->write(reinterpret_cast<const char *>(stereo.data()), bytes) != bytes || !m_file->flush()) {
        m_writeError = qt_error_string(errno);
        return Appended::Refused;
    }
    m_dataBytes += bytes;
    if (!WriteCurrentSizes()) {
        m_writeError = qt_error_string(errno);
        return Appended::Refused;
    }
    return m_dataBytes == WavMaxDataBytes ? Appended::Full : Appended::Packet;
}

bool CReportRecorder::WriteCurrentSizes()
{
    // Written after the samples they count: the header never claims more than
    // the file holds. In place, without moving the file's position.
    uchar riff[4], data[4];
    qToLittleEndian<quint32>(quint32(36 + m_dataBytes), riff);
    qToLittleEndian<quint32>(quint32(m_dataBytes), data);
    const int descriptor = m_file->handle();
    return ::pwrite(descriptor, riff, 4, 4) == 4 && ::pwrite(descriptor, data, 4, 40) == 4;
}

bool CReportRecorder::DropUnwrittenPacket()
{
    // Whatever part of the packet reached the file goes again: the samples
    // stay whole frames, and the header counts what the file holds.
    if (!m_file)
        return false;
    const qint64 kept = 44 + m_dataBytes;
    if (::ftruncate(m_file->handle(), kept) != 0 || !m_file->seek(kept) || !WriteCurrentSizes()) {
        CloseFile();
        return false;
    }
    return true;
}

void CReportRecorder::CloseFile()
{
    m_durable.reset();
    delete m_file;
    m_file = nullptr;
}
