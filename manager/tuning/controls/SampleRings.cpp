/*
 * Moves blocks of audio samples and analysis values through fixed arrays used as rings, splitting
 * a copy in two when a block crosses the end of the storage. In the locked ring a write advances
 * the write index and the count, a read takes elements out from the read index, and the three stay
 * consistent because they change under one mutex. The window ring keeps no count: its write index
 * marks both the next slot to fill and the oldest value.
 */
#include "SampleRings.h"

#include <cstring>

FloatCircularBuffer FloatSampleRings[4];
ShortCircularBuffer ShortSampleRings[4];

template <typename T>
void LockedSampleRing<T>::Init()
{
    QMutexLocker guard(&lock);
    count = writeIndex = readIndex = 0;
}

template <typename T>
bool LockedSampleRing<T>::Write(const T *src, quint32 byteCount)
{
    const quint32 n = byteCount / sizeof(T);
    // The division drops a trailing partial element, so 3 bytes of float give n = 0. Checking
    // against Capacity here also keeps the cast to int in range.
    if (n == 0 || n > quint32(Capacity))
        return false;
    QMutexLocker guard(&lock);
    const int elements = int(n);
    const int toEnd = Capacity - writeIndex;
    if (elements <= toEnd) {
        std::memcpy(storage.data() + writeIndex, src, size_t(elements) * sizeof(T));
        writeIndex += elements;
    } else {
        // With writeIndex at 409,000 and 1,000 elements to store, 600 go to the end, 400 to the
        // front, and writeIndex becomes 400.
        std::memcpy(storage.data() + writeIndex, src, size_t(toEnd) * sizeof(T));
        std::memcpy(storage.data(), src + toEnd, size_t(elements - toEnd) * sizeof(T));
        writeIndex = elements - toEnd;
    }
    count += elements;
    if (writeIndex == Capacity)
        writeIndex = 0;
    if (count > Capacity)
        count = writeIndex = readIndex = 0;
    return true;
}

template <typename T>
bool LockedSampleRing<T>::Read(T *dst, int wanted)
{
    QMutexLocker guard(&lock);
    // A request for 0 elements succeeds on a filled ring but fails on an empty one.
    if (count == 0 || wanted < 0 || count < wanted)
        return false;
    const int toEnd = Capacity - readIndex;
    if (wanted <= toEnd) {
        std::memcpy(dst, storage.data() + readIndex, size_t(wanted) * sizeof(T));
        readIndex += wanted;
    } else {
        std::memcpy(dst, storage.data() + readIndex, size_t(toEnd) * sizeof(T));
        std::memcpy(dst + toEnd, storage.data(), size_t(wanted - toEnd) * sizeof(T));
        readIndex = wanted - toEnd;
    }
    count -= wanted;
    if (readIndex == Capacity)
        readIndex = 0;
    return true;
}

template <typename T>
int LockedSampleRing<T>::Count() const
{
    QMutexLocker guard(&lock);
    return count;
}

template <typename T>
int LockedSampleRing<T>::WriteIndex() const
{
    QMutexLocker guard(&lock);
    return writeIndex;
}

template <typename T>
int LockedSampleRing<T>::ReadIndex() const
{
    QMutexLocker guard(&lock);
    return readIndex;
}

// The member bodies are defined here and not in the header, so other units can link only with the
// element types instantiated here.
template class LockedSampleRing<float>;
template class LockedSampleRing<qint16>;

template <int N>
void WindowRing<N>::Reset()
{
    writeIndex = 0;
    storage.fill(0.0f);
}

template <int N>
bool WindowRing<N>::Append(const float *src, int count)
{
    // An accepted block never wraps: with N = 1280 and writeIndex 1200, 80 values fit and bring
    // the index back to 0, while 81 are refused.
    if (count < 0 || count > N - writeIndex)
        return false;
    std::memcpy(storage.data() + writeIndex, src, size_t(count) * sizeof(float));
    writeIndex += count;
    if (writeIndex >= N)
        writeIndex = 0;
    return true;
}

template <int N>
bool WindowRing<N>::Snapshot(float *dst) const
{
    std::memcpy(dst, storage.data() + writeIndex, size_t(N - writeIndex) * sizeof(float));
    if (writeIndex != 0)
        std::memcpy(dst + (N - writeIndex), storage.data(), size_t(writeIndex) * sizeof(float));
    return true;
}

template class WindowRing<1280>;
template class WindowRing<20480>;
