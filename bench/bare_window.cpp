// The floor of the start and idle benches: a Qt program that shows one window and
// does nothing else, drawing as both programs draw: raster widgets, without the
// OpenGL set-up Qt otherwise makes for a widget window, and through X requests
// rather than shared images (the same switch the programs use).
//
//   bench_bare_window              the floor of the start bench
//   bench_bare_window --gl         keeps Qt's OpenGL set-up, for a comparison by hand
//   bench_bare_window --poll PORT  the floor of the idle bench: also asks the engine
//                                  on 127.0.0.1:PORT for its status ("42") as the
//                                  console's status poll does, in plain C on a
//                                  thread of its own with the same pause, and
//                                  repaints a meter-sized box with each answer
#include "BareExchange.h"
#include "Timings.h"
#include "XDrawing.h"

#include <QApplication>
#include <QMetaObject>
#include <QPainter>
#include <QWidget>

#include <atomic>
#include <thread>

namespace {

class Meter : public QWidget
{
public:
    using QWidget::QWidget;
    std::atomic<int> level{0};

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.fillRect(0, 0, width() * (level % 101) / 100, height(), Qt::green);
    }
};

void poll(int port, Meter *meter, const std::atomic<bool> &running)
{
    static char reply[50000];
    const int pause = Timings::ms(Timings::StatusPoll);
    while (running) {
        const int n = BareExchange("127.0.0.1", port, "42", reply, sizeof reply, 5000);
        if (n > 2) {
            meter->level = reply[2];
            QMetaObject::invokeMethod(meter, [meter] { meter->update(); }, Qt::QueuedConnection);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
}

}

int main(int argc, char **argv)
{
    const QStringList arguments = [argc, argv] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (!arguments.contains(QStringLiteral("--gl")))
        QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    const bool drawingChosen = DrawThroughRequests();
    QApplication app(argc, argv);
    DrawThroughRequestsDone(drawingChosen);
    QWidget window;
    window.resize(400, 800);
    Meter meter(&window);
    meter.setGeometry(10, 10, 65, 10);
    window.show();

    const int at = arguments.indexOf(QStringLiteral("--poll"));
    if (at < 0)
        return app.exec();
    std::atomic<bool> running{true};
    std::thread poller(poll, arguments.value(at + 1).toInt(), &meter, std::cref(running));
    const int result = app.exec();
    running = false;
    poller.join();
    return result;
}
