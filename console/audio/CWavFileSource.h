#pragma once
#include "AudioSingleton.h"
#include "SampleRing.h"
#include "WavFormat.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>

class QFile;

// The reader behind the playout of a report or playlist into a call line. The
// report and playlist code names the file (and, for a playlist entry, its start
// and end offsets); the send thread opens it through Open, reads the samples
// itself from File and uses the ring. No endpoint, no thread of its own.
//
// Threads: SetFileName, SetResume and the callers' field writes run on the GUI
// or playlist thread; Open, WriteSamples, ReadBlock and Clear on the send
// thread. The ring is guarded by Lock; the name, the playlist item's range and
// the hand-over of File by the name lock, so that Open takes a name with its own
// range and a file named while another is opened wins. The flags are atomics,
// each written by one side and read by the other. Whoever closes File from
// outside stops the send thread first and uses CloseFile, so that Open never
// closes it again.
class CWavFileSource : public AudioSingleton<CWavFileSource>
{
public:
    static constexpr int RingSamples = 1761280;   // 40 blocks
    static constexpr int BlockSamples = 44032;    // 22,016 stereo frames, about 0.5 s at 44.1 kHz

    // Names the next file: Open opens it. An open File is let go, not closed, as
    // the send thread may still read it; Open closes it before opening the next.
    void SetFileName(const QString &path);
    // The same for a playlist item, with its byte range (StartOffset, EndOffset).
    void SetFileName(const QString &path, int startOffset, int endOffset);
    void SetResume(int resume) { Resume = resume; }
    // 0 when the file is ready or nothing was to be done, 1 on failure; `mono`
    // tells whether the file declares at most one channel.
    int Open(bool *mono);
    // The walk of the open file: fills the format fields, the data size and
    // FileRate. Returns the result code.
    int ParseWavHeader(bool *mono);

    // Ring; the caller holds Lock. A block that does not fit whole is dropped.
    void WriteSamples(const qint16 *samples, int count);
    // 1 and BlockSamples samples into `out` when that many are queued, else 0.
    int ReadBlock(qint16 *out, int *count);
    // Empties the ring (takes Lock itself).
    void Clear();
    int Queued() const { return m_ring.Queued(); }

    // A rate converter's place; the system converts nothing, so it returns 0.
    int Resample(const qint16 *in, qint16 *out, int count, float fromRate, float toRate);

    // Closes File and clears it (callers ending a playout, logout).
    void CloseFile();

    QString Path;                           // the report; written by SetFileName under the name lock
    std::atomic<int> StartOffset{0};        // byte offset at which a resumed file starts
    std::atomic<int> EndOffset{0};          // byte offset at which a resumed file ends
    std::atomic<int> NewFile{0};            // 1 after SetFileName; Open acts only then
    std::atomic<qint64> EndPosition{0};     // where the consumer ends: the file length, or EndOffset when resumed
    std::atomic<int> Done{0};               // 1 once the consumer has finished the file
    std::atomic<int> Resume{0};             // 1: StartOffset to EndOffset; 0: the whole file
    quint32 DataSize = 0;
    WavWalk Walk;                           // what the last walk found
    PCMWAVEFORMAT Format;
    QMutex Lock;                            // guards the ring
    std::atomic<int> FileRate{44100};
    std::atomic<QFile *> File{nullptr};     // the open report; null when none

private:
    friend class AudioSingleton<CWavFileSource>;
    CWavFileSource();
    // Open's work for the name last handed over; 0 also when a newer name came
    // meanwhile (File then stays null for it).
    int OpenNamed(bool *mono);
    // SetFileName's work; the caller holds the name lock.
    void Name(const QString &path);
    // Closes File when open.
    ~CWavFileSource();

    QMutex m_nameLock;                      // Path, the range, NewFile's hand-over, File's changes, m_retired
    QList<QFile *> m_retired;               // let go by SetFileName; closed by Open or the destructor
    SampleRing<qint16> m_ring{RingSamples};
};
