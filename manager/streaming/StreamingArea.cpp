/*
 * One streaming state for the whole process, built on first use.
 */
#include "StreamingArea.h"

StreamingArea &Streaming()
{
    static StreamingArea area;
    return area;
}

void ResetStreamingArea()
{
    Streaming() = StreamingArea();
}
