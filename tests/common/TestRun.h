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

// What the environment the process `pid` was started with says of the entry
// `mark` ("NAME=value"): 1 it holds it whole, 0 it does not, -1 nothing can be
// read (the process has ended, or waits to be collected, or is in the middle
// of an exec, between its old program and its new one; a kernel thread has
// none). Plain system calls only: the watch uses it in a copy of the test
// forked before anything else ran.
inline int MarkOf(long pid, const std::string &mark)
{
    if (pid <= 0 || mark.empty())
        return -1;
    const std::string path = "/proc/" + std::to_string(pid) + "/environ";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::string environment;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        environment.append(chunk, size_t(got));
    }
    ::close(fd);
    if (environment.empty())
        return -1;
    for (size_t at = 0; at < environment.size();) {
        const size_t end = environment.find('\0', at);
        const size_t length = (end == std::string::npos ? environment.size() : end) - at;
        if (length == mark.size() && environment.compare(at, length, mark) == 0)
            return 1;
        at += length + 1;
    }
    return 0;
}
