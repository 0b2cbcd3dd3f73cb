#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QProcess;

// Ends a started program and waits for it: asked first, killed if it has not
// ended within 5 s.
void EndProgram(QProcess &process);

// The state letter of the process `pid` as ps shows it (R, S, T, Z...); 0 when
// there is no such process, neither running nor waiting to be collected.
char ProcessState(qint64 pid);

// The time the main thread of the process `pid` (its window's thread) has
// spent on the processor, in milliseconds; -1 when there is no such process.
// Growing while the thread neither sleeps nor waits: it is busy.
qint64 MainThreadCpuMs(qint64 pid);

// Whether the process `pid` takes `signal` with a handler of its own, as the
// system shows its disposition: until its start-up has come that far, the
// system's default handling ends it outright.
bool CatchesSignal(qint64 pid, int signal);

// A program the test started (or one that such a program started), held by a
// process descriptor from a moment it was known to run and to be that program:
// a signal goes to that program and to no other, also once it has ended and its
// id has gone to another program (Qt collects a program that ended in its signal
// handler, before the event loop tells), and never to the id 0 or below (kill()
// would take those for a whole process group: the test's own, and under ctest
// ctest's and every test's beside it). Where the system gives no process
// descriptors, only a child of this process is held, by its id, while it runs.
class HeldProgram
{
public:
    HeldProgram() = default;
    // The program `process` runs, held while it runs (its id that of a child of
    // this process); nothing is held when it has not started or has ended.
    explicit HeldProgram(const QProcess &process);
    // The process `pid`, held while it runs and carries `mark` (by default this
    // test's run: a process started from this test, however far down).
    explicit HeldProgram(qint64 pid, const QByteArray &mark = RunMark());
    ~HeldProgram();
    HeldProgram(HeldProgram &&other) noexcept;
    HeldProgram &operator=(HeldProgram &&other) noexcept;
    HeldProgram(const HeldProgram &) = delete;
    HeldProgram &operator=(const HeldProgram &) = delete;

    bool isHeld() const { return m_pidfd >= 0 || m_childById; }
    // Why nothing is held; empty when a program is.
    QString whyNotHeld() const { return m_why; }
    qint64 pid() const { return m_pid; }
    // Whether the held program has ended (true when none is held).
    bool hasEnded() const;
    // Sends `signal` to the held program: empty once sent, otherwise why it
    // was not (none held, it has ended).
    QString signal(int signal) const;

    // This test's mark ("ORVI_TEST_RUN=<token>").
    static QByteArray RunMark();

private:
    int m_pidfd = -1;
    // Where the system gives no process descriptors: a child of this process,
    // held by its id while it runs uncollected.
    bool m_childById = false;
    qint64 m_pid = 0;
    QString m_why;
};

// Sends `signal` to the program `process` runs, held as it is sent: empty
// once sent, otherwise why not (it has not started, it has ended).
QString SignalProgram(const QProcess &process, int signal);
