// "Check For Updates" with a station open, on a desktop with a window manager
// (Xvfb and openbox), against the web stand-in trickling a setup program: the
// user clicks the held main window while the station service's or the
// manager's setup program downloads, and the progress dialog still stands above
// it and ends the download by its "&Abort" button and by Escape. The stacking
// order and the active window are read from the X server; the clicks and the
// key are the X server's own.

#include "Config.h"
#include "DesktopSession.h"
#include "ManagerWindow.h"
#include "MenuChoice.h"
#include "Paths.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "Timings.h"
#include "UserInputHold.h"
#include "VersionInfo.h"
#include "WayOut.h"
#include "WebStandin.h"
#include "XDevices.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>

namespace {

constexpr unsigned kEscape = 0xff1b;

// A setup program carrying `version`: "MZ", its version resource's fixed file
// information, filler.
QByteArray setupProgram(const QString &version, int size)
{
    const QStringList parts = version.split('.');
    QByteArray info(52, '\0');
    auto put = [&info](int at, quint32 v) { qToLittleEndian(v, reinterpret_cast<uchar *>(info.data() + at)); };
    put(0, 0xFEEF04BD);
    put(4, 0x00010000);
    put(8, (parts.value(0).toUInt() << 16) | parts.value(1).toUInt());
    put(12, (parts.value(2).toUInt() << 16) | parts.value(3).toUInt());
    QByteArray bytes = "MZ" + info;
    bytes += QByteArray(size - bytes.size(), 'x');
    return bytes;
}

}

class TstManagerUpdateOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstManagerUpdateOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
    }

    // The main window clicked during either download: the dialog stays above it
    // and has the focus, the click does nothing to the main window, and the
    // dialog's way out ends the download long before the host would have sent
    // it all. The user's way out is said as a failed download is, and ends the
    // whole check: the manager's own setup is not asked for after the service's.
    void abortStaysWithinReach_data()
    {
        QTest::addColumn<QString>("setup");          // the one the host trickles
        QTest::addColumn<QString>("title");          // of its progress dialog
        QTest::addColumn<bool>("escape");            // false: "&Abort" clicked
        QTest::addColumn<QStringList>("texts");
        const QStringList serviceAborted{"Download Error!"};
        // The service's setup is missing, then the manager's is aborted.
        const QStringList managerAborted{"Download Error!", "Download Error!"};
        QTest::newRow("service, Abort clicked") << "ORVISetup.exe" << "Update ORVI" << false << serviceAborted;
        QTest::newRow("service, Escape") << "ORVISetup.exe" << "Update ORVI" << true << serviceAborted;
        QTest::newRow("manager, Abort clicked") << "ORVIManagerSetup.exe" << "Update ORVI Manager" << false
                                                << managerAborted;
        QTest::newRow("manager, Escape") << "ORVIManagerSetup.exe" << "Update ORVI Manager" << true
                                         << managerAborted;
    }
    void abortStaysWithinReach()
    {
        QFETCH(QString, setup);
        QFETCH(QString, title);
        QFETCH(bool, escape);
        QFETCH(QStringList, texts);
        ManagerWindow m;
        std::unique_ptr<StationStandin> station = m.openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY_WITH_TIMEOUT(m.window()->m_selectedIndex >= 0, DesktopStepMs);
        ServerDialog *w = m.window();
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));
        QVERIFY(HasKeyboard(*m_x, w));

        WebStandin web;
        QVERIFY(web.start());
        Config::setOverride(QStringLiteral("Web/UpdateHost"), web.baseUrl());
        const QString installedService = m.env().root() + "/ORVIService.exe";
        Config::setOverride(QStringLiteral("Update/ServiceProgram"), installedService);
        QFile f(installedService);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(setupProgram("5.7.2.0", 4096));
        f.close();
        Timings::set(Timings::UpdateMessagePause, 0);
        // The setup that is not trickled is whole and up to date (the manager's),
        // or missing (the service's).
        WebStandin::Resource trickled;
        trickled.body = setupProgram("99.0.0.1", 4 * 1024 * 1024);
        trickled.chunkSize = 1024;
        trickled.chunkDelayMs = 20;
        web.serve("/OrviUpgradeSetup/" + setup, trickled);
        if (setup == "ORVISetup.exe")
            web.serve("/OrviUpgradeSetup/ORVIManagerSetup.exe", setupProgram(VersionInfo::installed(), 4096));
        ScriptedDialogs dialogs;

        QPointer<QProgressDialog> dialog;
        // The dialog of the trickled download (the other one's shows while its
        // request is answered).
        InsideWait download([&] { return (dialog = ShownProgressDialog()) && dialog->windowTitle() == title; }, [&] {
            // Whatever fails here, the download ends: the test waits for no host.
            struct End {
                QPointer<QProgressDialog> &d;
                ~End()
                {
                    if (d && d->isVisible())
                        d->close();   // as its "&Abort" does, it reports a cancellation
                }
            } end{dialog};
            QCOMPARE(dialog->windowTitle(), title);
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
        QVERIFY(ChooseMenuEntry(m.ui().helpMenu, "Check For Updates"));
        QVERIFY2(download.started(), "no progress dialog was shown");
        QVERIFY(download.finished());
        QCOMPARE(dialogs.texts(), texts);
        QCOMPARE(web.requestsFor("/OrviUpgradeSetup/" + setup).size(), 1);
        QVERIFY2(web.wholeAnswers("/OrviUpgradeSetup/" + setup) == 0, "the host sent the whole setup program");
        const int managerAsked = setup == "ORVIManagerSetup.exe" ? 1 : 0;
        QCOMPARE(web.requestsFor("/OrviUpgradeSetup/ORVIManagerSetup.exe").size(), managerAsked);
        // The service's partial download is removed; the manager's stays as far
        // as it came.
        const QString partial = Paths::commonData() + "/JUXLabs/ORVIManager/" + setup;
        QCOMPARE(QFile::exists(partial), setup == "ORVIManagerSetup.exe");
        Config::clearOverrides();
        Timings::reset();
    }

    // A click on a button of the held instance table while the check holds the
    // window (its request for the manager setup's digest, which shows no dialog)
    // changes nothing there: the keyboard focus stays where it was, so the table
    // does not scroll to the clicked cell, and no console starts.
    void heldTableKeepsFocusAndPlace()
    {
        ManagerWindow m;
        std::unique_ptr<StationStandin> station = m.openStation("127.0.0.2", 1);
        QVERIFY(station);
        ServerDialog *w = m.window();
        QTRY_COMPARE_WITH_TIMEOUT(m.ui().channelsDetailsTable->rowCount(), 1, DesktopStepMs);
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));
        QVERIFY(HasKeyboard(*m_x, w));
        QTableWidget *table = m.ui().channelsDetailsTable;
        QPushButton *config = w->m_instanceRows[0].config;
        QVERIFY(config);

        WebStandin web;
        QVERIFY(web.start());
        Config::setOverride(QStringLiteral("Web/UpdateHost"), web.baseUrl());
        Config::setOverride(QStringLiteral("Update/ServiceProgram"), m.env().root() + "/ORVIService.exe");
        Timings::set(Timings::UpdateMessagePause, 0);
        // The manager's setup is up to date; its digest is answered once the click
        // was made.
        web.serve("/OrviUpgradeSetup/ORVIManagerSetup.exe", setupProgram(VersionInfo::installed(), 4096));
        WebStandin::Resource digest;
        digest.body = "none";
        digest.held = true;
        const QString held = QStringLiteral("/OrviUpgradeSetup/ORVIManagerSetup.exe.sha256");
        web.serve(held, digest);
        ScriptedDialogs dialogs;

        InsideWait wait(
            [&] { return !web.requestsFor(held).isEmpty() && UserInputHold::active(); },
            [&] {
                // Whatever fails here, the wait ends: the test waits for no host.
                struct End {
                    WebStandin &web;
                    const QString &held;
                    ~End() { web.release(held); }
                } end{web, held};
                DESKTOP_VERIFY(ClickHeldWidget(*m_pointer, config, config->rect().center()));
                QVERIFY(!config->hasFocus());
                QCOMPARE(table->horizontalScrollBar()->value(), 0);
            });
        QVERIFY(ChooseMenuEntry(m.ui().helpMenu, "Check For Updates"));
        QVERIFY2(wait.started(), "the manager setup's digest was not asked for");
        QVERIFY(wait.finished());
        QCOMPARE(dialogs.texts(), (QStringList{"Download Error!", "CurrentVersion is Latest."}));
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        QVERIFY(Stations().serverList.at(w->m_selectedIndex).consoleSlots[1].isEmpty());
        Config::clearOverrides();
        Timings::reset();
    }
};

DESKTOP_TEST_MAIN(TstManagerUpdateOnDesktop)

#include "tst_manager_update_on_desktop.moc"
