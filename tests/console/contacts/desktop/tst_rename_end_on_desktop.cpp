// The console program itself (ORVIProfessional) on a desktop with a window
// manager (Xvfb and openbox), signed in to the stand-in engine's demo station:
// the operator clicks a contact, presses F2 and types a new name, and the
// program is ended while the rename editor is still open. Every way out ends it
// in order with exit code 0. The program's windows are found through the X
// server by its process id; where a contact's name and the title bar's close
// button stand in its window is read from the same window built here, signed
// in to the same demo station; the clicks and keys are the X server's own.

#include "../PhonebookKit.h"

#include "DesktopSession.h"
#include "ProgramEnd.h"
#include "TraceLog.h"
#include "XDevices.h"

#include <QFile>
#include <QProcess>
#include <QToolButton>

#include <csignal>
#include <sys/types.h>

namespace {

constexpr unsigned kAlt = 0xffe9, kControl = 0xffe3, kF2 = 0xffbf, kF4 = 0xffc1, kUp = 0xff52, kReturn = 0xff0d;

}

class TstRenameEndOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstRenameEndOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    EngineStandin engine;
    DemoStation demo;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;
    // Points of the signed-in main window, in its own coordinates.
    QPoint m_contactName;
    QPoint m_closeButton;

    // A window of the program that is not among `known` once the window
    // manager has made it the active one; 0 when none comes.
    WId newActiveWindow(qint64 pid, const QList<WId> &known) const
    {
        WId found = 0;
        (void)QTest::qWaitFor(
            [&] {
                found = 0;
                for (WId w : m_x->windowsOf(pid)) {
                    if (!known.contains(w))
                        found = w;
                }
                return found != 0 && m_x->active() == found;
            },
            DesktopStepMs);
        return found != 0 && m_x->active() == found ? found : 0;
    }

    static QString trace()
    {
        QFile log(FrontendLogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        QVERIFY(engine.start());
        engine.setResponder([this](const QByteArray &c) { return demo.respond(c); });

        // The window as the program lays it out once signed in to the demo station.
        PhonebookBench pb;
        QVERIFY(pb.signIn());
        QVERIFY(QTest::qWaitForWindowExposed(pb.w, DesktopStepMs));
        const int bob = pb.row("Bob Baker");
        QVERIFY(bob >= 0);
        QWidget *name = pb.w->PhonebookRows.at(bob).nameLabel;
        m_contactName = name->mapTo(pb.w, QPoint(name->width() / 2, name->height() / 2));
        m_closeButton = g_MainForm.closeAppTb->mapTo(pb.w, g_MainForm.closeAppTb->rect().center());
    }

    // The way out taken while the rename editor holds a new name.
    void endWhileRenaming_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"title bar's close button", "Alt+F4", "ORVI > Exit, Yes", "SIGTERM", "SIGINT",
                                "SIGHUP", "SIGTERM and SIGHUP at once", "second SIGTERM while the end waits",
                                "ORVI > LogOut, then SIGTERM"})
            QTest::newRow(way) << QString(way);
    }
    void endWhileRenaming()
    {
        QFETCH(QString, way);
        QFile::remove(FrontendLogPath());
        engine.clearLog();
        QProcess console;
        console.start(ORVI_CONSOLE_BINARY, {"-i", "2", "-ip", "127.0.0.1", "-port", QString::number(engine.port()),
                                            "-status", "Online"});
        QVERIFY(console.waitForStarted(DesktopStepMs));
        const qint64 pid = console.processId();
        const auto end = qScopeGuard([this, &console] {
            engine.setPaused(false);
            EndProgram(console);
        });

        // Signed in: the login data fetched, the phonebook built (the status
        // poll runs after it), the main window made active by the window manager.
        QTRY_VERIFY_WITH_TIMEOUT(engine.count("43") == 1 && engine.count("42") >= 2, DesktopStepMs);
        const WId main = newActiveWindow(pid, {});
        QVERIFY(main);
        QVERIFY(m_x->windowManagerSettled(DesktopStepMs));

        // The contact clicked, F2 pressed: the editor opens on its name, which
        // the operator replaces.
        DESKTOP_VERIFY(ClickWindow(*m_pointer, *m_x, main, m_contactName));
        QVERIFY(m_keys->tap(kF2));
        QTRY_VERIFY2_WITH_TIMEOUT(trace().contains(" renaming of contact Bob Baker requested"),
                                  "F2 opened no rename editor", DesktopStepMs);
        QVERIFY(m_keys->chord(kControl, 'a'));
        for (const char c : QByteArray("robert"))
            QVERIFY(m_keys->tap(uchar(c)));
        m_keys->sync();

        const HeldProgram process(console);
        QVERIFY2(process.isHeld(), qPrintable(process.whyNotHeld()));
        if (way == "title bar's close button") {
            DESKTOP_VERIFY(ClickWindow(*m_pointer, *m_x, main, m_closeButton));
        } else if (way == "Alt+F4") {
            QVERIFY(m_keys->chord(kAlt, kF4));
        } else if (way == "ORVI > Exit, Yes") {
            // The menu's last entry, then the question's YES.
            QVERIFY(m_keys->chord(kAlt, 'o'));
            QVERIFY(m_keys->tap(kUp));
            QVERIFY(m_keys->tap(kReturn));
            QVERIFY2(newActiveWindow(pid, {main}), "no question came");
            QVERIFY(m_keys->tap(' '));
        } else if (way == "ORVI > LogOut, then SIGTERM") {
            QVERIFY(m_keys->chord(kAlt, 'o'));
            for (int i = 0; i < 3; ++i)
                QVERIFY(m_keys->tap(kUp));
            QVERIFY(m_keys->tap(kReturn));
            QTRY_VERIFY2_WITH_TIMEOUT(engine.count("49") == 1, "the program did not log out", DesktopStepMs);
            QCOMPARE(process.signal(SIGTERM), QString());
        } else if (way == "second SIGTERM while the end waits") {
            // The engine stopped: the end waits for the status poll's exchange.
            engine.setPaused(true);
            QTRY_VERIFY_WITH_TIMEOUT(!engine.heldCommands().isEmpty(), DesktopStepMs);
            QCOMPARE(process.signal(SIGTERM), QString());
            QTest::qWait(500);   // typed again half a second later
            const QString refused = process.signal(SIGTERM);
            QVERIFY2(refused.isEmpty(), qPrintable("the end did not wait for the engine: the program no longer ran at "
                                                   "the second request: " + refused));
        } else if (way == "SIGTERM and SIGHUP at once") {
            QCOMPARE(process.signal(SIGTERM), QString());
            QCOMPARE(process.signal(SIGHUP), QString());
        } else {
            QCOMPARE(process.signal(way == "SIGINT" ? SIGINT : way == "SIGHUP" ? SIGHUP : SIGTERM), QString());
        }

        QVERIFY2(console.waitForFinished(DesktopStepMs), "the program did not end");
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QCOMPARE(console.exitCode(), 0);
    }
};

DESKTOP_TEST_MAIN(TstRenameEndOnDesktop)

#include "tst_rename_end_on_desktop.moc"
