/*
 * Keeps samples in a fixed array with wrapping read and write positions. Equal positions mean
 * either empty or full, and m_queued tells which. There is no lock, so callers must not use it
 * from two threads at once.
 */
#include "CPcmRingBuffer.h"

#include <algorithm>
#include <cstring>

CPcmRingBuffer::CPcmRingBuffer()
{
    ZeroData();
}

void CPcmRingBuffer::ZeroData()
{
    std::memset(m_data, 0, sizeof m_data);
}

void CPcmRingBuffer::Reset(unsigned bytes)
{
    ZeroData();
    m_read = 0;
    m_lastWriteCount = 0;
    m_queued = m_write = int(std::min<unsigned>(bytes / 2, Capacity)) % Capacity;
    // A full ring wraps the write position to 0, and the modulo did the same to the count.
    if (bytes / 2 >= unsigned(Capacity))
        m_queued = Capacity;
    m_capacity = Capacity;
    m_capacityBytes = Capacity * 2;
}

int CPcmRingBuffer::Write(const qint16 *samples, unsigned bytes)
{
    m_room = (m_capacity - m_write) * 2;
    const int offered = int(std::min<unsigned>(bytes / 2, unsigned(m_capacity)));
    m_lastWriteCount = offered;
    int taken = offered;
    int result = 0;
    if (qint64(offered) + m_queued > m_capacity || bytes / 2 > unsigned(m_capacity)) {
        // Keeps the oldest audio and drops the end of the new: with 17000 queued, 2304 offered
        // samples leave 1432 taken.
        taken = m_capacity - m_queued;
        result = 1;
    }
    // Copies up to the array's end, then the rest from its start: 1000 samples at position 18000
    // split into 432 and 568.
    const int first = std::min(taken, m_capacity - m_write);
    std::memcpy(m_data + m_write, samples, size_t(first) * 2);
    std::memcpy(m_data, samples + first, size_t(taken - first) * 2);
    m_write = (m_write + taken) % m_capacity;
    m_queued += taken;
    if (m_queued > m_capacity)
        m_queued = m_write = m_read = 0;
    return result;
}

bool CPcmRingBuffer::Read(qint16 *out, int count)
{
    if (m_queued == 0 || m_queued < count || count <= 0)
        return false;
    m_lastReadRoom = m_capacity - m_read;
    m_room = m_lastReadRoom * 2;
    const int first = std::min(count, m_lastReadRoom);
    std::memcpy(out, m_data + m_read, size_t(first) * 2);
    std::memcpy(out + first, m_data, size_t(count - first) * 2);
    m_read = (m_read + count) % m_capacity;
    m_queued -= count;
    return true;
}
