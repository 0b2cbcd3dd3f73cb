// Cost of building the hidden tuning screen at the manager's start: the form and
// the layout builder on a fresh window, each in a fresh process (the first build
// pays for the screen's styles, palettes, fonts and pictures, as the manager's
// start does; what any window pays first is paid before the clock starts).
// Prints the median of a few starts and fails when it misses the aim.
#include "TuningScreenUi.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace {

constexpr double AimMs = 300.0;
constexpr int Starts = 5;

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
    auto *window = new QDialog;
    auto *ui = new TuningScreenUi;
    ui->setupUi(window);
    const qint64 form = t.nsecsElapsed();
    ui->CreateTuningWidgets();
    const qint64 all = t.nsecsElapsed();
    std::printf("%.1f %.1f %d\n", form / 1e6, all / 1e6, int(window->findChildren<QWidget *>().size()));
    delete window;
    delete ui;
    return 0;
}

}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--once") == 0)
        return buildOnce(argc, argv);
    QCoreApplication app(argc, argv);
    QVector<double> forms, totals;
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
        forms << f[0].toDouble();
        totals << f[1].toDouble();
    }
    std::sort(forms.begin(), forms.end());
    std::sort(totals.begin(), totals.end());
    const double total = totals[Starts / 2];
    std::printf("tuning screen: form %.1f ms, form and builder %.1f ms (median of %d starts), %s widgets\n",
                forms[Starts / 2], total, Starts, last.split(' ').value(2).constData());
    if (total > AimMs) {
        std::printf("aim missed: %.0f ms\n", AimMs);
        return 1;
    }
    return 0;
}
