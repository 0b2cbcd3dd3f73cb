#pragma once
// What the benches share: the report every bench prints, a private X server, the
// moment a program's first window is on the screen, the processor time of a
// process, and the median of a few runs.
#include "ProgramEnd.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

// Every bench reports in the same way: each figure beside its floor, measured in
// the same run, and the ratio of the two with its aim; the last line is "aim met"
// or "aim missed", for a script to read. A missed aim is no failure: benches run
// on demand and a loaded machine makes them slower, so a bench that could measure
// ends with 0, and one that could not (a program did not start) with 2.
class BenchReport
{
public:
    explicit BenchReport(const QString &title);
    // A line of its own (a detail of the run, a figure that has no floor).
    void Note(const QString &text);
    // Prints the figure, the floor and their ratio against `aimRatio` (the figure
    // may be at most that many times the floor); returns whether it is met.
    bool Compare(const QString &figureName, double figure, const QString &floorName, double floor,
                 const QString &unit, double aimRatio);
    // Prints the last line and returns the bench's exit code.
    int Finish();

private:
    bool m_met = true;
    int m_compared = 0;
};
// The exit code of a bench that could not measure, after saying why.
int CannotMeasure(const QString &why);

// An Xvfb of the bench's own; its display is given to the programs the bench
// starts, so a bench never draws on the user's screen.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();
    bool ok() const { return !m_name.isEmpty(); }
    QString name() const { return m_name; }   // ":N"

private:
    QProcess m_server;
    QString m_name;
};

// Watches one display for the first top-level window a program maps, and asks
// that window for an answer (the window manager's ping): the answer comes once
// the program has handled the window's first exposure, that is, drawn it.
class FirstWindowClock
{
public:
    explicit FirstWindowClock(const QString &display);
    ~FirstWindowClock();
    bool ok() const;
    // Starts `program` and returns the milliseconds from its start until its first
    // window answered; -1 when no window answered within `limitMs`. The process is
    // left running.
    double Launch(QProcess &process, const QString &program, const QStringList &arguments, int limitMs = 30000);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Processor time of a process so far, in seconds: the time its running threads
// were on a processor as the scheduler counts it (utime and stime where that
// count cannot be read); -1 when neither can be read.
double ProcessCpuSeconds(qint64 pid);

double Median(QVector<double> values);

// The built program `builtPath`, or the one an environment variable names (to
// measure another build of it with the same bench).
QString ProgramPath(const char *variable, const char *builtPath);

