/*
 * Wraps the shared table's parameter setter for the watch's lifetime, noting each written index
 * before passing the call on; values are read back from the global block.
 */
#include "BlockWatch.h"

#include "ProcessingParameters.h"
#include "TuningServices.h"

#include <algorithm>

BlockWatch::BlockWatch()
{
    TuningServices::Table &t = TuningServices::table();
    m_screenEntry = t.SetProcessingParameter;
    t.SetProcessingParameter = [this](int index, float value) {
        m_written.insert(index);
        if (m_screenEntry)
            m_screenEntry(index, value);
    };
}

BlockWatch::~BlockWatch()
{
    // Nested watches must end in reverse order, or a dead watch's lambda is put back.
    TuningServices::table().SetProcessingParameter = m_screenEntry;
}

void BlockWatch::clear()
{
    std::fill(std::begin(ProcessingParameters), std::end(ProcessingParameters), 0.0f);
    m_written.clear();
}

float BlockWatch::value(int index, float otherwise) const
{
    // A recorded index of 1024 still yields `otherwise`.
    return m_written.contains(index) && index >= 0 && index < 1024 ? ProcessingParameters[index] : otherwise;
}

QList<int> BlockWatch::keys() const
{
    QList<int> out = m_written.values();
    // QSet has no defined order.
    std::sort(out.begin(), out.end());
    return out;
}

float &BlockWatch::operator[](int index)
{
    // Even a plain read through here marks the entry written.
    m_written.insert(index);
    return ProcessingParameters[index];
}
