#pragma once
#include "AudioSingleton.h"
#include "AudioBackend.h"
#include "WavFormat.h"

#include <QString>

#include <atomic>
#include <memory>

class QFile;
class QThread;

// Plays a WAV report on a local output device for the operator's previews: a
// render endpoint chosen by position, a 10 ms shared-mode buffer and a render
// thread that polls every millisecond and fills the free part of the buffer
// from the file. Callers follow playback through PlayPosition, move it through
// StartOffset and SeekPending, and pause it.
//
// Threads: the GUI thread calls Play, Pause, Resume, Stop, SetFileName and
// writes PlayPosition, StartOffset, EndOffset and SeekPending; the render thread
// reads and advances them. All of them are atomics; File belongs to the render
// thread while one runs (callers test EndOfFile instead).
class CWavFilePlayer : public AudioSingleton<CWavFilePlayer>
{
public:
    // Stops any playback and plays `path` on the active render endpoint at
    // `deviceIndex`. The file's rate is asked of the device. False when nothing
    // plays: silently for -1 (no device chosen), with the reason shown when the
    // device at that position cannot play.
    bool Play(int deviceIndex, const QString &path, int fileRate, bool mono);
    // Holds the render thread between passes; the stream keeps running, so the
    // device plays silence and PlayPosition stands still.
    void Pause();
    void Resume();
    // Ends playback, releases the endpoint and closes the file.
    void Stop();
    // Keeps a copy of the path (at most 261 characters); Play plays its own argument.
    void SetFileName(const QString &path);
    bool IsPlaying() const { return m_thread != nullptr; }

    std::atomic<quint32> DataSize{0};      // data chunk size from the player's own walk
    std::atomic<int> SeekPending{0};       // 1: seek to StartOffset before the next read
    std::atomic<qint64> PlayPosition{0};   // bytes of the file consumed by the render thread
    std::atomic<qint64> StartOffset{0};    // seek target: absolute file offset (low 32 bits used)
    std::atomic<qint64> EndOffset{0};      // end of the caller's range; the player does not use it
    std::atomic<bool> EndOfFile{false};    // a read of the file came up short (set after PlayPosition counts it)
    std::atomic<int> FileRate{44100};
    PCMWAVEFORMAT Format;                  // "fmt " values of the last walk (render thread)
    WavWalk Walk;
    QString Name;                          // copy kept by SetFileName
    int NewFileName = 0;
    QFile *File = nullptr;                 // render thread while playing

private:
    friend class AudioSingleton<CWavFilePlayer>;
    CWavFilePlayer();
    ~CWavFilePlayer();

    int ParseWavHeader();
    void RenderThread();
    // One pass: false when the stream failed and the thread must end.
    bool RenderPass();
    void Seek();

    std::unique_ptr<Audio::RenderStream> m_stream;
    Audio::MixFormat m_mix;
    quint32 m_bufferFrames = 0;
    QThread *m_thread = nullptr;
    int m_deviceIndex = -1;
    QString m_path;
    bool m_parsed = false;
    bool m_mono = false;
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_exitCode{0};
};
