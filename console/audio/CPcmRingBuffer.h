#pragma once
#include <QtGlobal>

// A ring of 16-bit samples that the recorder's MP3 mode passes its audio
// through, in frames of 2304 samples.
class CPcmRingBuffer
{
public:
    static constexpr int Capacity = 18432;   // samples (36,864 bytes)

    CPcmRingBuffer();
    // Zeroes the data; bytes / 2 silent samples count as queued.
    void Reset(unsigned bytes);
    // Appends bytes / 2 samples, as many as fit; 1 when they did not all fit.
    int Write(const qint16 *samples, unsigned bytes);
    // Takes exactly `count` samples, or nothing (false).
    bool Read(qint16 *out, int count);
    // Zeroes the data only.
    void ZeroData();

    int Queued() const { return m_queued; }
    int WriteIndex() const { return m_write; }
    int ReadIndex() const { return m_read; }

private:
    int m_queued = 0;
    qint16 m_data[Capacity];
    int m_write = 0;
    int m_read = 0;
    int m_lastWriteCount = 0;
    int m_capacity = Capacity;
    int m_capacityBytes = Capacity * 2;
    int m_room = 0;
    int m_lastReadRoom = 0;
};
