// A question answered just before a blocking wait, on a desktop with a window
// manager and no compositor (Xvfb and openbox): during the wait the screen where
// the question stood shows the window beneath it again, not the question,
// whether the GUI thread waits for an exchange beside it or in a wait of its
// own. The answer is the X server's click; the screen is read from the server.
// Once the wait is over, what the X server sends meanwhile (windows moved over
// the program's, a new keyboard map) piles up unread on no connection of the
// program's, however long it runs without a wait.

#include "BlockingWait.h"
#include "CMsgBox.h"
#include "DesktopSession.h"
#include "ScreenDuringWait.h"
#include "Timings.h"
#include "WaitSign.h"
#include "WayOut.h"
#include "XDevices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <xcb/xcb.h>

#include <dirent.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

// A window with something to see everywhere a question may cover it.
class Beneath : public QWidget
{
public:
    Beneath()
    {
        setWindowTitle("Beneath");
        auto *grid = new QGridLayout(this);
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 6; ++column)
                grid->addWidget(new QLabel(QStringLiteral("Row %1 · %2").arg(row).arg(column), this), row, column);
    }
};

// The process's connections to the X server, each with what the server has sent
// on it and the process has not read (what `ss -x` shows as their receive
// queue). Empty when the process's open files could not be read.
QHash<int, int> XConnections()
{
    QHash<int, int> connections;
    DIR *fds = opendir("/proc/self/fd");
    if (!fds)
        return connections;
    while (const dirent *entry = readdir(fds)) {
        const int fd = atoi(entry->d_name);
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (fd <= 0 || getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &length) != 0
            || peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path))
            continue;
        // The server's name, in the abstract namespace (after a leading zero) or
        // as a file.
        const QByteArray name(peer.sun_path + 1, int(length - offsetof(sockaddr_un, sun_path)) - 1);
        int unread = 0;
        if (name.contains("/.X11-unix/X") && ioctl(fd, FIONREAD, &unread) == 0)
            connections.insert(fd, unread);
    }
    closedir(fds);
    return connections;
}

// What the desktop sends every client unasked when its keyboard map changes (a
// switch of the keyboard's layout): here the map of one key set anew as it is.
bool NewKeyboardMap()
{
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    const auto closed = qScopeGuard([c] { xcb_disconnect(c); });
    if (xcb_connection_has_error(c))
        return false;
    const xcb_keycode_t key = xcb_get_setup(c)->max_keycode;
    xcb_get_keyboard_mapping_reply_t *map
        = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, key, 1), nullptr);
    if (!map)
        return false;
    xcb_change_keyboard_mapping(c, 1, key, map->keysyms_per_keycode, xcb_get_keyboard_mapping_keysyms(map));
    free(map);
    // Answered once the server has taken the change and told every client.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return !xcb_connection_has_error(c);
}

}

class TstWaitRedrawOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstWaitRedrawOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;
    // The connections to the X server the toolkit and the test's devices hold:
    // the toolkit reads what comes on its own, the devices are the test's.
    QSet<int> m_notProgramsOwn;

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        const QHash<int, int> connections = XConnections();
        QVERIFY2(!connections.isEmpty(), "the process's connections to the X server could not be read");
        m_notProgramsOwn = QSet<int>(connections.keyBegin(), connections.keyEnd());
    }

    void answeredQuestionLeavesNothingDuringTheWait_data()
    {
        QTest::addColumn<bool>("ownWait");
        QTest::newRow("an exchange beside the window") << false;
        QTest::newRow("a wait of the window's own") << true;
    }
    void answeredQuestionLeavesNothingDuringTheWait()
    {
        QFETCH(bool, ownWait);
        Beneath window;
        window.setGeometry(40, 60, 900, 600);
        window.show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, &window));

        std::atomic<bool> goOn{false};
        std::unique_ptr<ScreenDuringWait> look;
        InsideWait answer([] { return qobject_cast<CMsgBox *>(QApplication::activeModalWidget()) != nullptr; },
                          [&] {
                              auto *box = qobject_cast<CMsgBox *>(QApplication::activeModalWidget());
                              // A step that fails closes the question unanswered.
                              auto unanswered = qScopeGuard([box] { box->done(0); });
                              box->move(window.geometry().center() - box->rect().center());
                              // The window manager may place it after the move, as
                              // it maps it: the click goes where it stays.
                              QVERIFY(WindowManagerSettled(*m_x));
                              DESKTOP_VERIFY(ShownAsPlaced(*m_x, box));
                              const QRect client = m_x->onScreen(window.winId());
                              const QRect area = m_x->withFrame(box->winId()) & client;
                              QVERIFY(!area.isEmpty());
                              const QImage expected = window.grab(area.translated(-client.topLeft())).toImage();
                              look = std::make_unique<ScreenDuringWait>(area, expected, nullptr, [&goOn] { goOn = true; });
                              DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, box->firstButton()));
                              unanswered.dismiss();
                          });
        CMsgBox question("Yes_No", "Go on?");
        QVERIFY(answer.finished());
        QCOMPARE(question.result, 1);
        // Bounded: a look that never ends does not hold the test.
        if (ownWait) {
            BlockingWait::Until(
                [&goOn](int ms) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                    return bool(goOn);
                },
                2 * DesktopStepMs);
        } else {
            WaitSign::runBlocking([&goOn] {
                for (int i = 0; i < 2 * DesktopStepMs && !goOn; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
        const QString seen = look->result();
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
    }

    void nothingPilesUpUnreadAfterTheWait_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("windows moved over the program's") << false;
        QTest::newRow("a new keyboard map") << true;
    }
    void nothingPilesUpUnreadAfterTheWait()
    {
        QFETCH(bool, keyboard);
        Beneath window;
        window.setGeometry(40, 60, 900, 600);
        window.show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, &window));
        // Long enough to put back what is uncovered meanwhile, and to show the
        // wait cursor, whose end leaves what the user did behind.
        BlockingWait::Pause(Timings::ms(Timings::WaitSignDelay) + 200);
        // What hours at the desk bring without a wait of the program's.
        if (keyboard) {
            for (int i = 0; i < 3; ++i)
                QVERIFY2(NewKeyboardMap(), "the keyboard map could not be set");
        } else {
            QWidget over(nullptr, Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
            over.setStyleSheet("background: black");
            for (const QPoint at : {QPoint(100, 100), QPoint(400, 200), QPoint(200, 350)}) {
                over.setGeometry(QRect(at, QSize(300, 200)));
                over.show();
                QTRY_VERIFY_WITH_TIMEOUT(m_x->placement(over.winId()).viewable, DesktopStepMs);
                over.hide();
                QTRY_VERIFY_WITH_TIMEOUT(!m_x->placement(over.winId()).viewable, DesktopStepMs);
            }
        }
        // What the server sent for it has come by now; the program reads what it
        // reads from its event loop, and what it does not read stays.
        QTest::qWait(200);
        const auto unreadOnProgramsOwn = [this] {
            const QHash<int, int> connections = XConnections();
            if (connections.isEmpty())
                return -1;
            int unread = 0;
            for (auto it = connections.cbegin(); it != connections.cend(); ++it)
                if (!m_notProgramsOwn.contains(it.key()))
                    unread += it.value();
            return unread;
        };
        QElapsedTimer clock;
        clock.start();
        int unread = unreadOnProgramsOwn();
        while (unread > 0 && clock.elapsed() < DesktopStepMs) {
            QTest::qWait(20);
            unread = unreadOnProgramsOwn();
        }
        QVERIFY2(unread >= 0, "the process's connections to the X server could not be read");
        QVERIFY2(unread == 0, qPrintable(QStringLiteral("%1 bytes the X server sent stay unread on the program's own "
                                                        "connections to it after the wait")
                                             .arg(unread)));
    }
};

DESKTOP_TEST_MAIN(TstWaitRedrawOnDesktop)
#include "tst_wait_redraw_on_desktop.moc"
