#pragma once
#include "AudioSingleton.h"
#include "AudioBackend.h"
#include "CPcmRingBuffer.h"

#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>

class QFile;
class QThread;
class DurableWrites;

// Records a report: captures the input endpoint chosen by position and appends
// its audio to a 16-bit stereo WAV file at the report rate (WavFormat.h). In MP3
// mode the audio passes through a PCM ring in 2304-sample frames and the file
// stays empty (no encoder is part of the system).
//
// A recording that cannot start is reported to the operator. What can be known
// of it without opening its device (its file, whether the device is listed,
// the device's format where the back-end knows it) is checked while a
// recording still running goes on; the device is opened only once that
// recording has been completed, as a device may take one stream at a time. An
// older entry of its name (a file, a link) goes only once it records, and one
// the console may not remove (another user's, in a folder with the sticky bit)
// is refused with the rest. The file is made by the recording itself, never
// written through a link nor over a file it did not make. A packet the file
// does not take (a full disk, a folder gone) is lost and the next one tries
// again: the file keeps what was recorded, whole (none is left behind while
// nothing is); while its writes are refused the report is stalled (IsStalled:
// the recording page's picture stands still), and the operator is told at the
// start of each such stretch. The report reaching
// the largest size its header can count (WavMaxDataBytes), or a file that cannot
// even be set back after a refused packet, ends the recording there: the file
// keeps what was recorded, whole, the operator is told, and HasEnded tells the
// recording page, which then ends as "Stop Recording" does. The file on
// disk is a complete report all the time it is recorded: the header's sizes are
// rewritten after each packet's samples, and what was written is made durable
// at least once a second (on a thread of its own, so that a slow disk never
// holds the capture), so an abrupt end (a crash, a kill, a power cut) leaves
// what was recorded playable. Stop, and DestroyInstance during a recording,
// patch the sizes once more and make the file durable as it closes.
//
// Threads: the GUI thread runs Record, Stop and DestroyInstance; the recording
// thread runs the loop. Path, file, header and ring are touched by the GUI thread
// only while no recording thread exists; `running` and the failure are atomics.
class CReportRecorder : public AudioSingleton<CReportRecorder>
{
public:
    // Starts recording the capture endpoint at `deviceIndex` into `path`
    // (-1: nothing changes), after the recording still running, if any, has
    // been completed. False when it did not start (already reported): the
    // recording running goes on, unless the device failed only once it had
    // been stopped for it (the text then says so).
    bool Record(int deviceIndex, const QString &path, bool mp3);
    // Ends the recording, releases the endpoint and, in WAV mode, patches the
    // sizes; nothing when no recording runs.
    void Stop();
    bool IsRecording() const { return m_thread != nullptr; }
    // The file of the recording under way (or of the last one).
    QString RecordingPath() const { return m_path; }
    // The text of the last failure the operator was shown; empty when none.
    QString LastFailure() const;
    // The recording ended by itself: its file takes nothing more (the reason is
    // LastFailure). Stop still releases the device and completes the file.
    bool HasEnded() const { return m_ended; }
    // The file refuses the recording's audio (a full disk): the report does not
    // grow until a packet is written again.
    bool IsStalled() const { return m_stalled; }

    // Test seam: the next recording's file starts with this many bytes of
    // silence (sparse, whole frames), counted as recorded, so that a test reaches
    // the largest size of a report without writing it. Taken by that recording.
    static inline std::atomic<qint64> RecordedBeforeForTests{0};

    // The 44-byte header of a recording at `samplesPerSecond` (RIFF 36, data 0).
    void WriteWavHeader(int samplesPerSecond);
    void CopyWavHeader(unsigned char out[44]) const;

private:
    friend class AudioSingleton<CReportRecorder>;
    CReportRecorder();
    // A recording still running ends and its file is completed.
    ~CReportRecorder();

    void EndThread();
    void RecordingThread();
    enum class Appended { Packet, Refused, Full };
    // Appends one packet's samples: Refused when the file cannot be written
    // (m_writeError says why), Full when the report has reached its largest size
    // (what fitted of the packet is in it).
    Appended AppendPacket(const float *data, quint32 frames);
    // Writes the RIFF and data sizes of what the file holds into its header.
    bool WriteCurrentSizes();
    // Closes the recording's file (recording thread, or the GUI thread once it has gone).
    void CloseFile();
    // After a packet the file did not take: the file back to what was recorded
    // before it; false (the file closed) when it cannot be set back.
    bool DropUnwrittenPacket();
    void Fail(const QString &text);

    QThread *m_thread = nullptr;
    std::unique_ptr<Audio::CaptureStream> m_stream;
    Audio::MixFormat m_mix;
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_stalled{false};
    bool m_mp3 = false;
    bool m_headerWritten = false;
    int m_deviceIndex = -1;
    QString m_path;
    unsigned char m_header[44] = {};
    QFile *m_file = nullptr;              // recording thread while it runs
    qint64 m_dataBytes = 0;               // sample bytes in m_file, alike
    QString m_writeError;                 // alike: why the file refused the last write
    std::unique_ptr<DurableWrites> m_durable;   // alike: makes m_file's writes durable
    CPcmRingBuffer m_mp3Ring;
    mutable QMutex m_failureLock;
    QString m_failure;
};
