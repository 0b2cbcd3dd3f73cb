#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// An ALSA configuration of the test's own: the system's, plus the given PCM
// definitions. Install it before the process first asks Qt for audio devices.
class AlsaTestConfig
{
public:
    bool install(const QByteArray &pcms)
    {
        QFile config(m_dir.filePath("asound.conf"));
        if (!QFile::exists("/usr/share/alsa/alsa.conf") || !config.open(QIODevice::WriteOnly))
            return false;
        config.write("</usr/share/alsa/alsa.conf>\n" + pcms);
        config.close();
        qputenv("ALSA_CONFIG_PATH", config.fileName().toLocal8Bit());
        return true;
    }

private:
    QTemporaryDir m_dir;
};

// ALSA's null device under the name "orvi_null": a real device for the Qt
// Multimedia back-end on any machine, sound card or not. `more` adds PCM
// definitions of the test's own.
class AlsaNullDevice
{
public:
    bool install(const QByteArray &more = QByteArray())
    {
        return m_config.install("pcm.orvi_null { type null hint { show on description \"ORVI null device\" } }\n"
                                + more);
    }
    static constexpr const char *Name = "orvi_null";
    // Its position (or that of the device named `name`) in a list of endpoints
    // (anything with a FriendlyName); -1 when absent.
    template<class Endpoints>
    static int IndexIn(const Endpoints &endpoints, const char *name = Name)
    {
        for (int i = 0; i < endpoints.size(); ++i)
            if (endpoints[i].FriendlyName == QLatin1String(name))
                return i;
        return -1;
    }

private:
    AlsaTestConfig m_config;
};

// ALSA's null device that also writes what it plays or captures into a pipe
// (ALSA's file plug-in), under the name "orvi_held": while nobody reads the
// pipe, a stream's writes there wait once it is full, and so does its stop,
// which writes what is left. Its definition goes into a configuration (see
// AlsaNullDevice::install); its pipe is read through a PipeReader.
class AlsaHeldDevice
{
public:
    static constexpr const char *Name = "orvi_held";
    bool make() { return m_dir.isValid() && ::mkfifo(QFile::encodeName(pipe()).constData(), 0600) == 0; }
    QString pipe() const { return m_dir.filePath("held"); }
    QByteArray definition() const
    {
        return "pcm.orvi_held { type file slave.pcm \"null\" file \"" + QFile::encodeName(pipe())
               + "\" format \"raw\" hint { show on description \"ORVI held device\" } }\n";
    }

private:
    QTemporaryDir m_dir;
};

// The reading end of a pipe, read by a thread of its own only once told (or
// once `laterMs` has passed), then to its end: the close of every writer.
// Opened from the start (a writer's open does not wait; until the reading, a
// writer that has filled the pipe waits in its write), or only as the reading
// begins (OpenWhenRead: until then a writer's open waits, as the open of a
// device another program holds does).
class PipeReader
{
public:
    enum Opening { OpenNow, OpenWhenRead };
    PipeReader(const QString &path, int laterMs, Opening opening = OpenNow)
        : m_path(path),
          m_fd(opening == OpenNow ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK) : -1),
          m_thread([this, laterMs] {
              {
                  std::unique_lock<std::mutex> lock(m_lock);
                  m_wake.wait_for(lock, std::chrono::milliseconds(laterMs), [this] { return m_read; });
              }
              if (m_fd < 0)
                  m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
              // Reads wait for what a writer sends.
              if (m_fd >= 0)
                  ::fcntl(m_fd, F_SETFL, 0);
              char bytes[4096];
              while (m_fd >= 0 && ::read(m_fd, bytes, sizeof bytes) > 0) {
              }
              m_ended = true;
          })
    {
    }
    ~PipeReader()
    {
        readNow();
        m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Whether a thread of this process waits in a write to the pipe.
    bool writerWaits() const
    {
        const QString pipe = QFileInfo(m_path).canonicalFilePath();
        for (const QString &task : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile call("/proc/self/task/" + task + "/syscall");
            if (!call.open(QIODevice::ReadOnly))
                continue;
            const QList<QByteArray> fields = call.readAll().split(' ');
            bool number = false, descriptor = false;
            const long syscall = fields.value(0).toLong(&number);
            const int fd = fields.value(1).toInt(&descriptor, 16);
            if (number && descriptor && syscall == SYS_write
                && QFileInfo(QString("/proc/self/fd/%1").arg(fd)).canonicalFilePath() == pipe)
                return true;
        }
        return false;
    }
    void readNow()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_read = true;
        }
        m_wake.notify_all();
    }
    bool ended() const { return m_ended; }

private:
    const QString m_path;
    int m_fd;   // the thread's until it has been joined
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_read = false;   // guarded by m_lock
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};
