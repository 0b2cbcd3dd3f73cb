// Cost of building the hidden tuning screen at the manager's start: the start-up
// step that makes the window and applies the form and the layout builder, each time
// in a fresh process (the first build pays for the screen's styles, palettes, fonts
// and pictures, as the manager's start does; what any window pays first is paid
// before the clock starts).
// Prints the fastest and the median of a few starts and fails when the fastest
// misses the aim.
#include "ManagerStart.h"
#include "MyDialog.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr double AimMs = 300.0;

// The processor time of this thread: on a machine shared with other work it does
// not grow with the waits for a processor, as the clock does.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
constexpr int Starts = 9;

int buildOnce(int argc, char **argv)
{
    QApplication app(argc, argv);
    // What any start of the manager has done before: a window with text polished and
    // its fonts resolved (the first font query loads the font configuration).
    {
        QDialog before;
        QLabel label(QStringLiteral("ORVI"), &before);
        before.ensurePolished();
        label.ensurePolished();
        (void)label.sizeHint();
    }
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuMs();
    // The start-up step itself: the window, the program's style, form and builder.
    MyDialog *screen = BuildTuningScreen();
    const qint64 all = t.nsecsElapsed();
    const double cpu = cpuMs() - cpu0;
    std::printf("%.1f %.1f %d\n", all / 1e6, cpu, int(screen->findChildren<QWidget *>().size()));
    delete screen;
    return 0;
}

}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--once") == 0)
        return buildOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QVector<double> totals, cpus;
    QByteArray last;
    for (int i = 0; i < Starts; ++i) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {"--once"});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return 2;
        last = p.readAllStandardOutput().trimmed();
        const QList<QByteArray> f = last.split(' ');
        if (f.size() != 3)
            return 2;
        totals << f[0].toDouble();
        cpus << f[1].toDouble();
    }
    std::sort(totals.begin(), totals.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("tuning screen, %s widgets, %d starts: %.1f ms, processor %.1f ms (fastest); %.1f ms, processor "
                "%.1f ms (medians)\n",
                last.split(' ').value(2).constData(), Starts, totals.first(), cpus.first(), totals[Starts / 2],
                cpus[Starts / 2]);
    // The fastest start decides: on a machine shared with other work the slower
    // ones also count the waits for a processor.
    if (totals.first() > AimMs) {
        std::printf("aim missed: %.0f ms\n", AimMs);
        return 1;
    }
    return 0;
}
