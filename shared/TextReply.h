#pragma once
#include <functional>

// How both programs read a peer's text reply. The peers are not ours: one closes
// its connection after replying, another keeps it open until we close, a third
// sends its reply in several segments. A reply therefore ends
//   - when the peer closes the connection,
//   - when `cap` bytes have arrived,
//   - at its NUL, for the replies that end with one,
//   - once it has begun, when no further byte arrives for Timings::ReplyQuiet,
// and reading it never takes longer than the caller's limit. A reply still
// arriving when the limit passes is unfinished; callers refuse it.
namespace TextReply {

enum class End {
    Closed,      // the peer closed the connection (possibly before any byte)
    Full,        // the cap was reached
    Nul,         // the reply's NUL arrived
    Quiet,       // the reply had begun and then nothing followed for the quiet interval
    Silent,      // nothing arrived within the limit
    Unfinished,  // bytes kept arriving until the limit passed
    Failed,      // the connection failed before any byte arrived
    Stopped      // the reader was asked to stop
};

struct Outcome {
    int count = 0;           // bytes of the reply in the buffer (before the NUL where one ended it)
    End end = End::Silent;
    bool complete() const { return end == End::Closed || end == End::Full || end == End::Nul || end == End::Quiet; }
};

// The connection a reply is read from.
struct Source {
    // Waits at most `ms` for something to read. True when bytes are there or the
    // peer has closed (the next read tells which); false when nothing came in time.
    std::function<bool(int ms)> wait;
    // Reads at most `max` bytes into `to`: the count, 0 when the peer has closed,
    // -1 when the connection failed.
    std::function<int(char *to, int max)> read;
    // Optional: asked after every wait; true abandons the reply.
    std::function<bool()> stopped;
};

// Reads one reply of at most `cap` bytes into `buffer` within `limitMs`.
Outcome Read(const Source &source, char *buffer, int cap, int limitMs, bool nulEnds = false);

// The text of an outcome for traces ("closed", "quiet", ...).
const char *Describe(End end);

}
