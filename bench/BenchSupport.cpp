#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

BenchReport::BenchReport(const QString &title)
{
    std::printf("%s\n", qPrintable(title));
}

void BenchReport::Note(const QString &text)
{
    std::printf("  %s\n", qPrintable(text));
}

bool BenchReport::Compare(const QString &figureName, double figure, const QString &floorName, double floor,
                          const QString &unit, double aimRatio)
{
    const double ratio = floor > 0 ? figure / floor : 0;
    const bool met = floor > 0 && ratio <= aimRatio;
    std::printf("  %-46s %10.3f %s\n", qPrintable(figureName), figure, qPrintable(unit));
    std::printf("  %-46s %10.3f %s\n", qPrintable(QStringLiteral("floor: ") + floorName), floor, qPrintable(unit));
    if (floor > 0)
        std::printf("  %-46s %10.2f    (aim <= %.2f: %s)\n", "ratio", ratio, aimRatio, met ? "met" : "missed");
    else
        std::printf("  %-46s %10s    (aim <= %.2f: missed, no floor)\n", "ratio", "-", aimRatio);
    m_met = m_met && met;
    ++m_compared;
    return met;
}

int BenchReport::Finish()
{
    std::printf("%s\n", m_met && m_compared > 0 ? "aim met" : "aim missed");
    std::fflush(stdout);
    return 0;
}

int CannotMeasure(const QString &why)
{
    std::printf("cannot measure: %s\n", qPrintable(why));
    std::fflush(stdout);
    return 2;
}

VirtualDisplay::VirtualDisplay()
{
    // Xvfb picks a free display itself and writes its number on the given descriptor.
    // Its root is black, so a window that has not been drawn yet reads black.
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                                           "-br", "-noreset"});
    if (!m_server.waitForStarted(5000))
        return;
    QByteArray number;
    QElapsedTimer t;
    t.start();
    while (!number.contains('\n') && t.elapsed() < 10000 && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(200);
        number += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    if (ok)
        m_name = QStringLiteral(":%1").arg(n);
}

VirtualDisplay::~VirtualDisplay()
{
    EndProgram(m_server);
}

struct FirstWindowClock::Private {
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t ping = 0;

    xcb_atom_t atom(const char *name)
    {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(strlen(name)), name);
        xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, cookie, nullptr);
        const xcb_atom_t a = r ? r->atom : 0;
        free(r);
        return a;
    }

    // Waits for the next event for at most ms milliseconds.
    xcb_generic_event_t *next(int ms)
    {
        if (xcb_generic_event_t *e = xcb_poll_for_event(c))
            return e;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, ms);
        return xcb_poll_for_event(c);
    }

    void sendPing(xcb_window_t window)
    {
        xcb_client_message_event_t ping{};
        ping.response_type = XCB_CLIENT_MESSAGE;
        ping.format = 32;
        ping.window = window;
        ping.type = protocols;
        ping.data.data32[0] = this->ping;
        ping.data.data32[1] = XCB_CURRENT_TIME;
        ping.data.data32[2] = window;
        xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ping));
        xcb_flush(c);
    }

    // True when some pixel on the window's middle row or column is not the black of
    // the root: the program has drawn its window.
    bool drawn(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        if (!g)
            return false;
        const uint16_t w = g->width, h = g->height;
        free(g);
        bool any = false;
        const xcb_get_image_cookie_t cookies[] = {
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, int16_t(h / 2), w, 1, ~0u),
            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(w / 2), 0, 1, h, ~0u)};
        for (const xcb_get_image_cookie_t &cookie : cookies) {
            xcb_get_image_reply_t *r = xcb_get_image_reply(c, cookie, nullptr);
            if (!r)
                continue;
            const uint8_t *data = xcb_get_image_data(r);
            const int n = xcb_get_image_data_length(r);
            // 32 bits per pixel: the colour bytes only.
            for (int i = 0; i + 3 < n && !any; i += 4)
                any = data[i] || data[i + 1] || data[i + 2];
            free(r);
        }
        return any;
    }
};

FirstWindowClock::FirstWindowClock(const QString &display) : d(new Private)
{
    int screenNumber = 0;
    d->c = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    if (xcb_connection_has_error(d->c)) {
        xcb_disconnect(d->c);
        d->c = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(d->c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    d->root = it.data->root;
    // Maps of the root's children, and the ping answers, which a client sends to the
    // root for whoever selects its structure events.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(d->c, d->root, XCB_CW_EVENT_MASK, &mask);
    d->protocols = d->atom("WM_PROTOCOLS");
    d->ping = d->atom("_NET_WM_PING");
    xcb_flush(d->c);
}

FirstWindowClock::~FirstWindowClock()
{
    if (d->c)
        xcb_disconnect(d->c);
}

bool FirstWindowClock::ok() const
{
    return d->c && d->protocols && d->ping;
}

double FirstWindowClock::Launch(QProcess &process, const QString &program, const QStringList &arguments, int limitMs)
{
    if (!ok())
        return -1;
    while (xcb_generic_event_t *e = xcb_poll_for_event(d->c))
        free(e);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    xcb_window_t window = 0;
    bool answered = false;
    while (clock.elapsed() < limitMs) {
        if (process.state() == QProcess::NotRunning && clock.elapsed() > 1000)
            return -1;
        xcb_generic_event_t *e = d->next(answered ? 1 : 5);
        if (e) {
            const int type = e->response_type & ~0x80;
            if (type == XCB_MAP_NOTIFY && !window) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(e);
                if (!map->override_redirect) {
                    window = map->window;
                    d->sendPing(window);
                }
            } else if (type == XCB_CLIENT_MESSAGE && window) {
                const auto *m = reinterpret_cast<xcb_client_message_event_t *>(e);
                if (m->type == d->protocols && m->data.data32[0] == d->ping && m->data.data32[2] == window)
                    answered = true;
            }
            free(e);
        }
        // The program answers once it has handled the window's first events; the
        // window counts as there once its pixels show the drawing.
        if (answered && d->drawn(window))
            return clock.nsecsElapsed() / 1e6;
    }
    return -1;
}

double ProcessCpuSeconds(qint64 pid)
{
    // The scheduler's own count of the time each thread ran, in nanoseconds: a
    // program that wakes briefly a few times a second runs mostly between the
    // clock ticks that utime and stime are sampled at, and a figure of a few
    // ticks in a run says little.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    double ranNs = 0;
    bool read = !threads.isEmpty();
    for (const QString &thread : threads) {
        QFile stat(tasks.filePath(thread + QStringLiteral("/schedstat")));
        bool ok = false;
        if (stat.open(QIODevice::ReadOnly))
            ranNs += stat.readAll().split(' ').value(0).toDouble(&ok);
        read = read && ok;
    }
    if (read)
        return ranNs / 1e9;

    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = f.readAll();
    // The fields after the command name (which may hold blanks) start after its ")".
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();   // utime, stime
    return ticks / double(sysconf(_SC_CLK_TCK));
}

double Median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

QString ProgramPath(const char *variable, const char *builtPath)
{
    const QString other = qEnvironmentVariable(variable);
    return other.isEmpty() ? QString::fromLocal8Bit(builtPath) : other;
}
