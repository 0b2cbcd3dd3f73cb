// "Check for Updates..." on a desktop with a window manager (Xvfb and openbox),
// against the web stand-in trickling the setup program: the operator clicks the
// held main window while the download runs, and the progress dialog still
// stands above it and ends the download by its "&Abort" button and by Escape.
// The stacking order and the active window are read from the X server; the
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
};

DESKTOP_TEST_MAIN(TstUpdateOnDesktop)

#include "tst_update_on_desktop.moc"
