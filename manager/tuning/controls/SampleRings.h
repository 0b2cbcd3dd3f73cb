#pragma once
#include <QMutex>
#include <QtGlobal>

#include <array>

// Rings of audio samples and analysis values for the tuning screen's displays.
//
// LockedSampleRing: 409,600 elements with a consuming read; Write and Read each
// hold the ring's lock for the whole operation, so any number of writer and reader
// threads may share one ring. A write that would overfill the ring empties it (the
// samples just written go with the rest). A write of more than the capacity at
// once, or of less than one whole element, is refused and changes nothing.
template <typename T>
class LockedSampleRing
{
public:
    static constexpr int Capacity = 409600;

    LockedSampleRing() = default;
    virtual ~LockedSampleRing() = default;
    LockedSampleRing(const LockedSampleRing &) = delete;
    LockedSampleRing &operator=(const LockedSampleRing &) = delete;

    // Empties the ring.
    void Init();
    // Appends byteCount / sizeof(T) whole elements; false when refused.
    bool Write(const T *src, quint32 byteCount);
    // Takes exactly count elements out, oldest first, or none (false).
    bool Read(T *dst, int count);

    int Count() const;
    int WriteIndex() const;
    int ReadIndex() const;

private:
    mutable QMutex lock;
    int count = 0;
    std::array<T, Capacity> storage;   // not cleared: only written elements are read
    int writeIndex = 0;
    int readIndex = 0;
};

using FloatCircularBuffer = LockedSampleRing<float>;
using ShortCircularBuffer = LockedSampleRing<qint16>;

// WindowRing: keeps the newest N values and hands out the whole window oldest
// first; no lock, one thread. An Append that would run past the end of the
// storage is refused.
template <int N>
class WindowRing
{
public:
    static constexpr int Capacity = N;

    WindowRing() = default;
    virtual ~WindowRing() = default;

    void Reset();   // write index 0, every value 0
    bool Append(const float *src, int count);
    bool Snapshot(float *dst) const;   // N values, oldest first
    int WriteIndex() const { return writeIndex; }

private:
    std::array<float, N> storage{};
    int writeIndex = 0;
};

using FloatCircularBufferForWaveform = WindowRing<1280>;
using FloatCircularBufferForSpectrogram = WindowRing<20480>;

// The screen's sample rings, present for the whole run; nothing fills them yet.
extern FloatCircularBuffer FloatSampleRings[4];
extern ShortCircularBuffer ShortSampleRings[4];
