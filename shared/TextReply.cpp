/*
 * Collects one reply into the caller's buffer by alternating a bounded wait with a read, until one
 * of the ends in End is reached. The Source callbacks do the actual connection work, so the loop
 * knows nothing of sockets. Each pass either returns or adds at least one byte.
 */
#include "TextReply.h"

#include "Timings.h"

#include <QElapsedTimer>
#include <cstring>

namespace TextReply {

Outcome Read(const Source &source, char *buffer, int cap, int limitMs, bool nulEnds)
{
    Outcome o;
    if (cap <= 0) {
        o.end = End::Full;
        return o;
    }
    const int quiet = Timings::ms(Timings::ReplyQuiet);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Clamped at 0 so that an overrun limit never becomes a negative wait.
        const int left = int(qMax<qint64>(0, limitMs - clock.elapsed()));
        const bool begun = o.count > 0;
        if (begun && left == 0) {
            o.end = End::Unfinished;
            return o;
        }
        // Before the first byte the whole limit; after it, the quiet interval.
        const int wait = begun ? qMin(quiet, left) : left;
        const bool ready = source.wait(wait);
        // Asked before the result of the wait is used, so a stop wins even when bytes are ready.
        if (source.stopped && source.stopped()) {
            o.end = End::Stopped;
            return o;
        }
        // With a quiet interval of 50 and 30 ms left, the wait is only 30, and silence then means
        // Unfinished, not Quiet.
        if (!ready) {
            if (!begun)
                o.end = End::Silent;
            else
                // A wait cut short by the limit saw no whole quiet interval.
                o.end = wait < quiet ? End::Unfinished : End::Quiet;
            return o;
        }
        const int r = source.read(buffer + o.count, cap - o.count);
        if (r == 0) {
            o.end = End::Closed;
            return o;
        }
        if (r < 0) {
            // A connection reset after the reply ends it as a close would.
            o.end = begun ? End::Closed : End::Failed;
            return o;
        }
        if (nulEnds) {
            if (const void *nul = std::memchr(buffer + o.count, '\0', size_t(r))) {
                // Bytes that came after the NUL in the same read stay in the buffer uncounted.
                o.count = int(static_cast<const char *>(nul) - buffer);
                o.end = End::Nul;
                return o;
            }
        }
        o.count += r;
        // All cap bytes may be filled and no terminator is added.
        if (o.count >= cap) {
            o.end = End::Full;
            return o;
        }
    }
}

const char *Describe(End end)
{
    switch (end) {
    case End::Closed:
        return "closed by the peer";
    case End::Full:
        return "full";
    case End::Nul:
        return "ended by its NUL";
    case End::Quiet:
        return "ended by a quiet interval";
    case End::Silent:
        return "nothing arrived in time";
    case End::Unfinished:
        return "still arriving at the time limit";
    case End::Failed:
        return "connection failed";
    case End::Stopped:
        return "stopped";
    }
    return "";
}

}
