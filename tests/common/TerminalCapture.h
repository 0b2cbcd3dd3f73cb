#pragma once
#include <QByteArray>
#include <QTemporaryFile>

// What the process writes to the terminal (its standard output and error) while
// the object lives, taken from the two descriptors themselves, so that writes
// around Qt's stream classes are caught too. The descriptors are given back by
// take() or the destructor.
class TerminalCapture
{
public:
    TerminalCapture();
    ~TerminalCapture();
    TerminalCapture(const TerminalCapture &) = delete;
    TerminalCapture &operator=(const TerminalCapture &) = delete;

    // Ends the capture and returns what was written meanwhile.
    QByteArray take();

private:
    void restore();
    QTemporaryFile m_file;
    int m_savedOut = -1;
    int m_savedErr = -1;
};
