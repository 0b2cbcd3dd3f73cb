/*
 * Points standard output and error at a temporary file, keeping duplicates of the old descriptors
 * to put back.
 */
#include "TerminalCapture.h"

#include <cstdio>
#include <unistd.h>

TerminalCapture::TerminalCapture()
{
    if (!m_file.open())
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    m_savedOut = ::dup(STDOUT_FILENO);
    m_savedErr = ::dup(STDERR_FILENO);
    ::dup2(m_file.handle(), STDOUT_FILENO);
    ::dup2(m_file.handle(), STDERR_FILENO);
}

TerminalCapture::~TerminalCapture()
{
    restore();
}

void TerminalCapture::restore()
{
    // Text still buffered must reach the file before the descriptors turn back.
    std::fflush(stdout);
    std::fflush(stderr);
    if (m_savedOut >= 0) {
        ::dup2(m_savedOut, STDOUT_FILENO);
        ::close(m_savedOut);
        // Keeps a second call, from the destructor after take(), from closing it again.
        m_savedOut = -1;
    }
    if (m_savedErr >= 0) {
        ::dup2(m_savedErr, STDERR_FILENO);
        ::close(m_savedErr);
        m_savedErr = -1;
    }
}

QByteArray TerminalCapture::take()
{
    restore();
    if (!m_file.isOpen())
        return QByteArray("(the terminal could not be captured)");
    // The redirected descriptors share this file's offset, which their writes moved on.
    m_file.seek(0);
    return m_file.readAll();
}
