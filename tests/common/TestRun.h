#pragma once

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// The mark of a test's run: every program a test starts, directly or through
// other programs (a script's server in the background, a program started
// detached or in a session of its own), inherits it in its environment, as
// "ORVI_TEST_RUN=<the run's token>". Whatever carries it ends with the test,
// also when the test is killed outright (watch/TestWatch.cpp); a program the
// test started is told from any other by it.
constexpr char TestRunVariable[] = "ORVI_TEST_RUN";

// Whether the environment the process `pid` was started with holds the entry
// `mark` ("NAME=value"), whole. False for one that has ended (a process waiting
// to be collected has none left) or cannot be read. Plain system calls only:
// the watch uses it in a copy of the test forked before anything else ran.
inline bool CarriesMark(long pid, const std::string &mark)
{
    if (pid <= 0 || mark.empty())
        return false;
    const std::string path = "/proc/" + std::to_string(pid) + "/environ";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string environment;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        environment.append(chunk, size_t(got));
    }
    ::close(fd);
    for (size_t at = 0; at < environment.size();) {
        const size_t end = environment.find('\0', at);
        const size_t length = (end == std::string::npos ? environment.size() : end) - at;
        if (length == mark.size() && environment.compare(at, length, mark) == 0)
            return true;
        at += length + 1;
    }
    return false;
}
