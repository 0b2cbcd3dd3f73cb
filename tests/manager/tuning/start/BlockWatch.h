#pragma once
#include <QList>
#include <QSet>

#include <functional>

// The manager's processing parameter block as the tuning tests read it: the real
// vector, and which of its entries the screen's controls wrote through the
// screen's services since the last clear(). The screen's own writing entry keeps
// working underneath; it is put back when the watch goes.
class BlockWatch
{
public:
    BlockWatch();
    ~BlockWatch();
    BlockWatch(const BlockWatch &) = delete;
    BlockWatch &operator=(const BlockWatch &) = delete;

    // Every entry 0 and nothing written, as a fresh block.
    void clear();
    // The entry when it was written (or set by the test), otherwise `otherwise`.
    float value(int index, float otherwise = 0) const;
    bool contains(int index) const { return m_written.contains(index); }
    QList<int> keys() const;
    bool isEmpty() const { return m_written.isEmpty(); }
    // The entry itself, for a value the test puts there as a profile would.
    float &operator[](int index);

private:
    QSet<int> m_written;
    std::function<void(int, float)> m_screenEntry;
};
