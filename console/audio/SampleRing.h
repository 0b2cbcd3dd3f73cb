#pragma once
#include <algorithm>
#include <vector>

// A fixed ring of samples that takes a block whole or not at all and gives out
// blocks that wrap around its end. Not locked: its owner guards it.
template<class T>
class SampleRing
{
public:
    explicit SampleRing(int capacity) : m_data(size_t(capacity), T()) {}

    int Queued() const { return m_queued; }
    // Appends `count` samples unless the ring would then be full; false: dropped.
    bool Write(const T *samples, int count)
    {
        const int capacity = int(m_data.size());
        if (count <= 0 || m_queued + count >= capacity)
            return false;
        const int first = std::min(count, capacity - m_write);
        std::copy(samples, samples + first, m_data.begin() + m_write);
        std::copy(samples + first, samples + count, m_data.begin());
        m_write = (m_write + count) % capacity;
        m_queued += count;
        return true;
    }
    // Takes `count` samples when at least `needed` are queued.
    bool Read(T *out, int count, int needed)
    {
        if (count <= 0 || m_queued < std::max(count, needed))
            return false;
        const int capacity = int(m_data.size());
        const int first = std::min(count, capacity - m_read);
        std::copy(m_data.begin() + m_read, m_data.begin() + m_read + first, out);
        std::copy(m_data.begin(), m_data.begin() + (count - first), out + first);
        m_read = (m_read + count) % capacity;
        m_queued -= count;
        return true;
    }
    void Clear()
    {
        std::fill(m_data.begin(), m_data.end(), T());
        m_queued = m_write = m_read = 0;
    }

private:
    std::vector<T> m_data;
    int m_queued = 0;
    int m_write = 0;
    int m_read = 0;
};
