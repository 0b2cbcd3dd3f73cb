// "Check for Updates..." on a desktop with a window manager (Xvfb and openbox),
// against the web stand-in trickling the setup program: the operator clicks the
// held main window while the download runs, and the progress dialog still
// stands above it and ends the download by its "&Abort" button and by Escape;
// the tray's menu, on a tray the test serves, opens and its Quit ends the
// console during the download and over "Update Error!!!". The stacking order and the active window are read from the X server; the
// clicks and the key are the X server's own.

#include "../../login/LoginTestKit.h"

#include "Config.h"
#include "DesktopSession.h"
#include "MenuChoice.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "UpdateCheck.h"
#include "WayOut.h"
#include "WebStandin.h"
#include "XDevices.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace {

const QString kSetupPath = "/ORVIUpgrade/OrviProfessionalSetup.exe";
constexpr unsigned kEscape = 0xff1b;

// A setup program of 4 MB that the host sends 1 kB at a time, 50 kB a second:
// the download would run well over a minute, longer than the test's steps.
WebStandin::Resource tricklingSetup()
{
    WebStandin::Resource r;
    r.body = "MZ" + QByteArray(4 * 1024 * 1024, 'x');
    r.chunkSize = 1024;
    r.chunkDelayMs = 20;
    return r;
}

// The tray icon's own window, once it is on the screen: the one top-level window
// the window manager is not asked to manage.
QWidget *shownTrayIcon()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->windowType() == Qt::Window && (window->windowFlags() & Qt::X11BypassWindowManagerHint)
            && window->isVisible() && window->windowHandle())
            return window;
    }
    return nullptr;
}

}

class TstUpdateOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstUpdateOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    TestEnv env;
    LoginBench bench;
    WebStandin web;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
        QVERIFY(bench.start());
        QVERIFY(web.start());
        Config::setOverride("Web/UpdateHost", web.baseUrl());
        Timings::set(Timings::UpdateMessagePause, 0);
    }
    void cleanup() { LoginBench::reset(); }

    // The main window clicked during the download: the dialog stays above it and
    // has the focus, the click does nothing to the main window, and the dialog's
    // way out ends the download long before the host would have sent it all.
    void abortStaysWithinReach_data()
    {
        QTest::addColumn<bool>("escape");   // false: "&Abort" clicked
        QTest::newRow("Abort clicked") << false;
        QTest::newRow("Escape pressed") << true;
    }
    void abortStaysWithinReach()
    {
        QFETCH(bool, escape);
        MainScreen *w = bench.build();
        w->show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));
        QVERIFY(HasKeyboard(*m_x, w));
        web.clearRequests();
        web.serve("/ORVIUpgrade/version.ver", QByteArray("99.0.0.1"));
        web.serve(kSetupPath, tricklingSetup());
        QFile::remove(UpdatePaths::SetupFile());
        ScriptedDialogs dialogs;

        QPointer<QProgressDialog> dialog;
        InsideWait download([&dialog] { return (dialog = ShownProgressDialog()); }, [&] {
            // Whatever fails here, the download ends: the test waits for no host.
            struct End {
                QPointer<QProgressDialog> &d;
                ~End()
                {
                    if (d && d->isVisible())
                        d->close();   // as its "&Abort" does, it reports a cancellation
                }
            } end{dialog};
            // The window manager has shown it in front, with the focus.
            QTRY_VERIFY_WITH_TIMEOUT(m_x->above(dialog, w), DesktopStepMs);
            QVERIFY(HasKeyboard(*m_x, dialog));
            DESKTOP_VERIFY(ShownAsPlaced(*m_x, dialog));
            DESKTOP_VERIFY(ClickHeldWindowKeepsShownInFront(*m_x, *m_pointer, w, dialog));
            if (escape) {
                QVERIFY(m_keys->tap(kEscape));
            } else {
                QPushButton *abort = dialog->findChild<QPushButton *>();
                QVERIFY(abort && abort->text() == "&Abort");
                DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, abort));
            }
            QTRY_VERIFY_WITH_TIMEOUT(!dialog || !dialog->isVisible(), DesktopStepMs);
        });
        QVERIFY(ChooseMenuEntry(w->qMenuHelp, "Check for Updates..."));
        QVERIFY2(download.started(), "no progress dialog was shown");
        QVERIFY(download.finished());
        QCOMPARE(dialogs.texts(), QStringList{"Update Error!!!"});
        QVERIFY(!QFile::exists(UpdatePaths::SetupFile()));
        QCOMPARE(web.requestsFor(kSetupPath).size(), 1);
        QVERIFY2(web.wholeAnswers(kSetupPath) == 0, "the host sent the whole setup program");
    }

    // The tray's Quit during the check, as the operator reaches it: a right
    // click on the tray icon opens its menu, a click on Quit asks "Would you like
    // to quit ORVI?", and YES ends the console there: while the download waits
    // for a host that says nothing, in the pause before "Update Error!!!" and
    // while that message is on the screen.
    // A tray that starts again (a desktop's panel restarted) announces itself
    // anew, and Qt then makes the icon's window anew: before the check, or
    // while the message waits for its answer.
    void trayQuitEndsTheCheck_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("trayAgain");   // "before", "during" the step, or empty
        QTest::newRow("during the download from a silent host") << "download" << "";
        QTest::newRow("in the pause before Update Error!!!") << "pause" << "";
        QTest::newRow("while Update Error!!! shows") << "error" << "";
        QTest::newRow("while Update Error!!! shows, the tray started again before the check") << "error" << "before";
        QTest::newRow("while Update Error!!! shows, the tray started again meanwhile") << "error" << "during";
    }
    void trayQuitEndsTheCheck()
    {
        QFETCH(QString, step);
        QFETCH(QString, trayAgain);
        const auto hadTray = MainScreen::SystemTrayAvailable;
        auto restoreTray = qScopeGuard([hadTray] { MainScreen::SystemTrayAvailable = hadTray; });
        MainScreen::SystemTrayAvailable = +[] { return true; };
        QVERIFY(m_x->serveSystemTray(true));
        auto endTray = qScopeGuard([this] { m_x->serveSystemTray(false); });
        auto shortPause = qScopeGuard([] { Timings::set(Timings::UpdateMessagePause, 0); });
        if (step == "pause")
            Timings::set(Timings::UpdateMessagePause, DesktopStepMs);
        MainScreen *w = bench.build();
        w->show();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));

        // The icon comes as the window goes to the tray, and stays once its
        // menu's Restore has brought the window back (a click on the icon
        // itself shows or hides the window by turns: one a busy machine
        // repeats would hide it again).
        // The icon of an earlier row's console has gone: the one found next is this one's.
        QTRY_VERIFY2_WITH_TIMEOUT(!shownTrayIcon(), "an earlier console's tray icon stays", DesktopStepMs);
        QVERIFY(ChooseMenuEntry(w->qMenuORVI, "Close"));
        // The icon's window as it shows on the screen, taken in by the tray: Qt
        // makes it anew whenever a tray announces itself, so it is looked up
        // again for every click.
        QWidget *icon = nullptr;
        const auto reachIcon = [&] {
            return QTest::qWaitFor(
                [&] {
                    icon = shownTrayIcon();
                    return icon && m_x->embedTrayIcon(icon->winId()) && m_x->placement(icon).viewable
                           && shownTrayIcon() == icon;
                },
                DesktopStepMs);
        };
        QVERIFY2(reachIcon(), "no tray icon shows");
        QMenu *menu = w->m_pTrayMenu;
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, icon, QPoint(4, 4), Button::Right));
        QTRY_VERIFY2_WITH_TIMEOUT(menu->isVisible(), "the tray's menu stays shut", DesktopStepMs);
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, menu, menu->actionGeometry(w->m_pRestoreAction).center()));
        QTRY_VERIFY_WITH_TIMEOUT(w->isVisible() && !w->isMinimized(), DesktopStepMs);
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));
        const auto trayStartsAgain = [&] {
            const QPointer<QWidget> shown = shownTrayIcon();
            QVERIFY(shown);
            QVERIFY(m_x->serveSystemTray(true));
            QTRY_VERIFY2_WITH_TIMEOUT(!shown, "the icon's window was not made anew", DesktopStepMs);
        };
        if (trayAgain == "before")
            trayStartsAgain();

        web.clearRequests();
        web.serve("/ORVIUpgrade/version.ver", QByteArray("99.0.0.1"));
        WebStandin::Resource setup;
        if (step == "download")
            setup.silent = true;
        else
            setup.status = 404;
        web.serve(kSetupPath, setup);
        QFile::remove(UpdatePaths::SetupFile());
        ScriptedDialogs dialogs;
        dialogs.answer(1);   // "Would you like to quit ORVI?"

        QAction *quit = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == "&Quit")
                quit = a;
        QVERIFY(quit);
        const auto quitFromTheTray = [&] {
            QVERIFY2(reachIcon(), "the tray icon went");
            DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, icon, QPoint(4, 4), Button::Right));
            QTRY_VERIFY2_WITH_TIMEOUT(menu->isVisible(), "the tray's menu stays shut", DesktopStepMs);
            DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, menu, menu->actionGeometry(quit).center()));
            QTRY_VERIFY2_WITH_TIMEOUT(dialogs.texts().contains("Would you like to quit ORVI?"),
                                      "the tray's Quit asked nothing", DesktopStepMs);
        };
        bool stepsRan = false;
        // The download waits with its progress dialog on the screen; the pause
        // after it, once the download is over, with the wait cursor alone.
        InsideWait waiting(
            [&] {
                if (step == "download")
                    return ShownProgressDialog() != nullptr;
                return step == "pause" && web.requestsFor(kSetupPath).size() == 1 && !ShownProgressDialog()
                       && w->cursor().shape() == Qt::WaitCursor;
            },
            [&] {
                stepsRan = true;
                quitFromTheTray();
                if (QTest::currentTestFailed())
                    QCoreApplication::exit(98);   // the check is not waited for
            });
        dialogs.onExec([&](QDialog *box) {
            if (step != "error" || dialogs.lastText() != "Update Error!!!")
                return;
            stepsRan = true;
            box->show();
            auto hideBox = qScopeGuard([box] { box->hide(); });
            DESKTOP_VERIFY(ShownAsPlaced(*m_x, box));
            if (trayAgain == "during")
                trayStartsAgain();
            quitFromTheTray();
            if (QTest::currentTestFailed())
                QCoreApplication::exit(98);
        });
        // The console's end ends the event loop the check was chosen from.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(2 * DesktopStepMs);
        QTimer::singleShot(0, w, [w] { QVERIFY(ChooseMenuEntry(w->qMenuHelp, "Check for Updates...")); });
        QCOMPARE(QApplication::exec(), 0);
        guard.stop();

        QVERIFY2(stepsRan, "the check never came to the step the tray's Quit was for");
        const QStringList asked = step == "error" ? QStringList{"Update Error!!!", "Would you like to quit ORVI?"}
                                                  : QStringList{"Would you like to quit ORVI?"};
        QCOMPARE(dialogs.texts(), asked);
        QVERIFY(!w->isVisible());
        QVERIFY(!QFile::exists(UpdatePaths::SetupFile()));
        QCOMPARE(web.requestsFor(kSetupPath).size(), 1);
        QCOMPARE(web.requestsFor(kSetupPath + ".sha256").size(), 0);
    }
};

DESKTOP_TEST_MAIN(TstUpdateOnDesktop)

#include "tst_update_on_desktop.moc"
