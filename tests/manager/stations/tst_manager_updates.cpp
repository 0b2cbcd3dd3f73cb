// "Check For Updates": the station service, then the manager, against the web
// stand-in, with a stub in place of running a setup program, and with real setup
// scripts.

#include "Config.h"
#include "ManagerWindow.h"
#include "Paths.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "SetupDownload.h"
#include "StartScreenUi.h"
#include "Timings.h"
#include "VersionInfo.h"
#include "WebStandin.h"

#include "ManagerStart.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QtEndian>

#include <csignal>

class TestManagerUpdates : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void setupsRunOneAfterTheOther();
    void waitsAreBounded_data();
    void waitsAreBounded();
    void endDuringTheCheck_data();
    void endDuringTheCheck();
};

namespace {

// A version resource's fixed file information.
QByteArray fixedInfo(const QString &version)
{
    const QStringList parts = version.split('.');
    QByteArray info(52, '\0');
    auto put = [&info](int at, quint32 v) { qToLittleEndian(v, reinterpret_cast<uchar *>(info.data() + at)); };
    put(0, 0xFEEF04BD);
    put(4, 0x00010000);
    put(8, (parts.value(0).toUInt() << 16) | parts.value(1).toUInt());
    put(12, (parts.value(2).toUInt() << 16) | parts.value(3).toUInt());
    return info;
}

// A setup program: "MZ", filler and a version resource.
QByteArray setupProgram(const QString &version)
{
    return "MZ" + QByteArray(3000, 'a') + fixedInfo(version) + QByteArray(3000, 'b');
}

// Notes each setup program started with the bytes it held at that moment.
struct StubRunner : SetupRunner {
    QStringList started;
    QHash<QString, QByteArray> bytes;
    SetupRun Run(const QString &program, const QStringList &) override
    {
        started << QFileInfo(program).fileName();
        QFile f(program);
        if (f.open(QIODevice::ReadOnly))
            bytes.insert(started.last(), f.readAll());
        return SetupRun::Finished;
    }
};

// Help > Check For Updates, chosen as the user does; the check runs to its end
// inside the click.
void chooseCheckForUpdates(ManagerWindow &m)
{
    QMenu *help = m.ui().helpMenu;
    help->popup(QPoint(10, 10));
    QTRY_VERIFY(help->isVisible());
    for (QAction *a : help->actions())
        if (a->text() == QLatin1String("Check For Updates"))
            QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(a).center());
}

QProgressDialog *shownProgressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One notch above `version` in its last part.
QString newer(const QString &version)
{
    QStringList parts = version.split('.');
    while (parts.size() < 4)
        parts << "0";
    parts[3] = QString::number(parts[3].toInt() + 1);
    return parts.join('.');
}

// What a test points the check at, undone also when a check fails half-way.
struct UpdateSettingsKept {
    ~UpdateSettingsKept()
    {
        SetSetupRunner(nullptr);
        Config::clearOverrides();
        Timings::reset();
    }
};

// The update host is `web`, the installed service is of version 5.7.2.0, and
// the check's messages and setups follow each other without a pause.
bool pointAtWeb(ManagerWindow &m, const WebStandin &web)
{
    Config::setOverride(QStringLiteral("Web/UpdateHost"), web.baseUrl());
    const QString installedService = m.env().root() + "/ORVIService.exe";
    Config::setOverride(QStringLiteral("Update/ServiceProgram"), installedService);
    QFile f(installedService);
    if (!f.open(QIODevice::WriteOnly) || f.write(setupProgram("5.7.2.0")) <= 0)
        return false;
    f.close();
    for (const auto &t : {Timings::UpdateMessagePause, Timings::UpdateRunPause})
        Timings::set(t, 0);
    return true;
}

}

void TestManagerUpdates::check_data()
{
    QTest::addColumn<QString>("service");   // version of the served service setup; "-": none served;
                                            // "silent": its host takes the request and never answers
    QTest::addColumn<QString>("manager");   // the same for the manager's setup; "+": newer than this one
    QTest::addColumn<QString>("digests");   // "published", "none" (the host has no ".sha256" files),
                                            // "wrong" (the manager's is not its setup's), "forbidden"
                                            // (the host answers 403 for them), "silent" (the host takes
                                            // the request for them and never answers)
    QTest::addColumn<bool>("cutShort");     // the manager's setup stops arriving half-way
    QTest::addColumn<bool>("moved");        // the host redirects every request for a setup or its digest
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("started");
    QTest::newRow("both up to date") << "5.7.2.0" << "=" << "published" << false << false
                                     << QStringList{"CurrentVersion is Latest.", "CurrentVersion is Latest."}
                                     << QStringList();
    QTest::newRow("service missing, manager newer") << "-" << "+" << "published" << false << false
                                                    << QStringList{"Download Error!"}
                                                    << QStringList{"ORVIManagerSetup.exe"};
    QTest::newRow("service newer, manager older") << "5.8.0.0" << "0.0.0.1" << "published" << false << false
                                                  << QStringList()
                                                  << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    QTest::newRow("manager newer, digest wrong") << "5.7.2.0" << "+" << "wrong" << false << false
                                                 << QStringList{"CurrentVersion is Latest.", "Download Error!"}
                                                 << QStringList();
    QTest::newRow("no digests, installed older") << "5.8.0.0" << "+" << "none" << false << false << QStringList()
                                                 << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    QTest::newRow("no digests, installed newer") << "5.6.0.0" << "0.0.0.1" << "none" << false << false << QStringList()
                                                 << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    QTest::newRow("no digests, up to date") << "5.7.2.0" << "=" << "none" << false << false
                                            << QStringList{"CurrentVersion is Latest.", "CurrentVersion is Latest."}
                                            << QStringList();
    QTest::newRow("no digests, manager cut short") << "5.7.2.0" << "+" << "none" << true << false
                                                   << QStringList{"CurrentVersion is Latest.", "Download Error!"}
                                                   << QStringList();
    QTest::newRow("digests forbidden, both newer") << "5.8.0.0" << "+" << "forbidden" << false << false << QStringList()
                                                   << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    // A host that says nothing fails the download once the transfer limit has passed.
    QTest::newRow("service host silent") << "silent" << "=" << "published" << false << false
                                         << QStringList{"Download Error!", "CurrentVersion is Latest."}
                                         << QStringList();
    QTest::newRow("digest host silent, both newer") << "5.8.0.0" << "+" << "silent" << false << false << QStringList()
                                                    << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    // Redirects are followed, and what they lead to is judged as ever.
    QTest::newRow("moved, both newer") << "5.8.0.0" << "+" << "published" << false << true << QStringList()
                                       << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    QTest::newRow("moved, manager newer, digest wrong") << "5.7.2.0" << "+" << "wrong" << false << true
                                                        << QStringList{"CurrentVersion is Latest.", "Download Error!"}
                                                        << QStringList();
}

// A setup program that arrived whole and carries another version than the
// installed program is started, older or newer, unless the digest the host
// publishes beside it says otherwise; each check ends with its own message
// otherwise.
void TestManagerUpdates::check()
{
    QFETCH(QString, service);
    QFETCH(QString, manager);
    QFETCH(QString, digests);
    QFETCH(bool, cutShort);
    QFETCH(bool, moved);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, started);
    ManagerWindow m;
    WebStandin web;
    QVERIFY(web.start());
    UpdateSettingsKept kept;
    StubRunner runner;
    SetSetupRunner(&runner);
    QVERIFY(pointAtWeb(m, web));
    // A host that says nothing is given up on after this long; a host on
    // loopback that answers sends its next piece far sooner, also on a busy
    // machine.
    Timings::set(Timings::WebTransfer, 1500);

    QHash<QString, QByteArray> served;
    // A 302 for a setup, a 307 for its digest, to where it now is.
    auto serve = [&](const QString &path, const WebStandin::Resource &r) {
        if (!moved) {
            web.serve(path, r);
            return;
        }
        WebStandin::Resource redirect;
        redirect.status = path.endsWith(".sha256") ? 307 : 302;
        redirect.location = "/mirror" + path.toLatin1();
        web.serve(path, redirect);
        web.serve("/mirror" + path, r);
    };
    auto publish = [&](const QString &name, const QByteArray &bytes, bool wrongDigest, bool cut) {
        served.insert(name, bytes);
        WebStandin::Resource setup;
        setup.body = bytes;
        if (cut)
            setup.failAfter = bytes.size() / 2;
        serve("/OrviUpgradeSetup/" + name, setup);
        if (digests == QLatin1String("none"))
            return;
        if (digests == QLatin1String("silent")) {
            WebStandin::Resource silent;
            silent.silent = true;
            web.serve("/OrviUpgradeSetup/" + name + ".sha256", silent);
            return;
        }
        if (digests == QLatin1String("forbidden")) {
            WebStandin::Resource forbidden;
            forbidden.status = 403;
            forbidden.body = "Forbidden";
            web.serve("/OrviUpgradeSetup/" + name + ".sha256", forbidden);
            return;
        }
        WebStandin::Resource digest;
        digest.body = wrongDigest ? QByteArray(64, '0') : sha256(bytes);
        serve("/OrviUpgradeSetup/" + name + ".sha256", digest);
    };
    if (service == QLatin1String("silent")) {
        WebStandin::Resource silent;
        silent.silent = true;
        web.serve("/OrviUpgradeSetup/ORVISetup.exe", silent);
    } else if (service != "-") {
        publish("ORVISetup.exe", setupProgram(service), false, false);
    }
    const QString managerVersion = manager == "=" ? VersionInfo::installed()
                                   : manager == "+" ? newer(VersionInfo::installed())
                                                    : manager;
    publish("ORVIManagerSetup.exe", setupProgram(managerVersion), digests == QLatin1String("wrong"), cutShort);

    ScriptedDialogs dialogs;
    QMenu *help = m.ui().helpMenu;
    help->popup(QPoint(10, 10));
    QTRY_VERIFY(help->isVisible());
    for (QAction *a : help->actions())
        if (a->text() == QLatin1String("Check For Updates"))
            QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(a).center());
    QTRY_COMPARE(runner.started, started);
    QTRY_COMPARE(dialogs.texts(), texts);
    for (const QString &name : started)
        QVERIFY2(runner.bytes.value(name) == served.value(name), qPrintable(name));
    const QString folder = Paths::commonData() + "/JUXLabs/ORVIManager/";
    QCOMPARE(QFile::exists(folder + "ORVISetup.exe"), started.contains("ORVISetup.exe"));
    // A manager setup that stopped arriving stays as far as it came.
    QCOMPARE(QFile::exists(folder + "ORVIManagerSetup.exe"), started.contains("ORVIManagerSetup.exe") || cutShort);
    if (cutShort) {
        QFile partial(folder + "ORVIManagerSetup.exe");
        QVERIFY(partial.open(QIODevice::ReadOnly));
        QCOMPARE(partial.readAll(), served.value("ORVIManagerSetup.exe").left(int(partial.size())));
        QVERIFY(partial.size() < served.value("ORVIManagerSetup.exe").size());
    }
}

// Each setup runs to its end before the check goes on: the service's setup, which
// takes 2 s (far longer than the pause and the manager's download after it), has
// ended before the manager's starts, and both have ended when the check is over.
void TestManagerUpdates::setupsRunOneAfterTheOther()
{
    ManagerWindow m;
    WebStandin web;
    QVERIFY(web.start());
    UpdateSettingsKept kept;
    Config::setOverride(QStringLiteral("Web/UpdateHost"), web.baseUrl());
    Config::setOverride(QStringLiteral("Update/ServiceProgram"), m.env().root() + "/ORVIService.exe");
    Timings::set(Timings::UpdateRunPause, 300);
    Timings::set(Timings::UpdateMessagePause, 0);
    const QString log = m.env().root() + "/setups.log";
    for (const char *name : {"ORVISetup.exe", "ORVIManagerSetup.exe"}) {
        const QByteArray script = QByteArray("#!/bin/sh\necho \"") + name + " started $(date +%s%N)\" >> '"
                                  + log.toUtf8() + "'\nsleep 2\necho \"" + name + " ended $(date +%s%N)\" >> '"
                                  + log.toUtf8() + "'\nexit 0\n";
        web.serve(QStringLiteral("/OrviUpgradeSetup/") + name, script + fixedInfo(newer(VersionInfo::installed())));
    }
    ScriptedDialogs dialogs;
    chooseCheckForUpdates(m);
    QFile f(log);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList steps;
    QList<qint64> nanoseconds;
    for (const QString &line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
        steps << line.section(' ', 0, 1);
        nanoseconds << line.section(' ', 2).toLongLong();
    }
    QCOMPARE(steps, (QStringList{"ORVISetup.exe started", "ORVISetup.exe ended", "ORVIManagerSetup.exe started",
                                 "ORVIManagerSetup.exe ended"}));
    // The pause after a setup is a floor: the next setup never starts sooner.
    QVERIFY2(nanoseconds[2] - nanoseconds[1] >= 300 * 1000000LL,
             qPrintable(QString::number((nanoseconds[2] - nanoseconds[1]) / 1000000) + " ms between the setups"));
    QCOMPARE(dialogs.texts(), QStringList());
}

// The service's setup or its digest silent or trickling: each wait ends at its
// own bound on the whole request, says so as a failure is said (a digest that did
// not come counts as none published), and the manager's own check follows. The
// manager's window shows the wait cursor meanwhile, and the download its progress
// dialog with "&Abort" as the request goes out. The user's "&Abort" or Escape
// there is said as a failed download is, and ends the whole check: the
// manager's own setup is not asked for.
void TestManagerUpdates::waitsAreBounded_data()
{
    QTest::addColumn<QString>("slow");     // "setup" or "digest" of the service
    QTest::addColumn<QString>("mode");     // "silent", "trickle"
    QTest::addColumn<QString>("wayOut");   // "&Abort" or "Escape" as soon as the progress dialog shows
    QTest::addColumn<int>("bound");        // when the service's check ends, in ms; 0: at once
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("started");
    const QString latest = QStringLiteral("CurrentVersion is Latest.");
    // The two bounds lie further apart than the slack the check allows, so that
    // each row tells which one ended its wait.
    QTest::newRow("service setup trickles") << "setup" << "trickle" << "" << 5500
                                            << QStringList{"Download Error!", latest} << QStringList();
    QTest::newRow("service setup host silent, aborted") << "setup" << "silent" << "&Abort" << 0 << QStringList{"Download Error!"}
                                                        << QStringList();
    QTest::newRow("service setup host silent, Escape") << "setup" << "silent" << "Escape" << 0 << QStringList{"Download Error!"}
                                                       << QStringList();
    QTest::newRow("service setup trickles, aborted") << "setup" << "trickle" << "&Abort" << 0 << QStringList{"Download Error!"}
                                                     << QStringList();
    QTest::newRow("service digest trickles") << "digest" << "trickle" << "" << 2000 << QStringList{latest}
                                             << QStringList{"ORVISetup.exe"};
}

void TestManagerUpdates::waitsAreBounded()
{
    QFETCH(QString, slow);
    QFETCH(QString, mode);
    QFETCH(QString, wayOut);
    QFETCH(int, bound);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, started);
    ManagerWindow m;
    WebStandin web;
    QVERIFY(web.start());
    UpdateSettingsKept kept;
    StubRunner runner;
    SetSetupRunner(&runner);
    QVERIFY(pointAtWeb(m, web));
    // Silence alone never ends a request here: the bounds on the whole do.
    Timings::set(Timings::WebTransfer, 60000);
    Timings::set(Timings::SmallFetchLimit, 2000);
    Timings::set(Timings::SetupDownloadLimit, wayOut.isEmpty() ? 5500 : 60000);
    // The pause before the service check's message after a way out, short
    // beside the bound of a way out.
    if (!wayOut.isEmpty())
        Timings::set(Timings::UpdateMessagePause, 500);

    const QByteArray service = setupProgram("5.8.0.0");
    const QByteArray manager = setupProgram(VersionInfo::installed());
    WebStandin::Resource setup;
    setup.body = service;
    WebStandin::Resource digest;
    digest.body = sha256(service);
    WebStandin::Resource &slowOne = slow == "setup" ? setup : digest;
    slowOne.silent = mode == "silent";
    // Pieces that would take far longer than the bound to come whole.
    slowOne.chunkSize = slow == "setup" ? 64 : 1;
    slowOne.chunkDelayMs = 300;
    web.serve("/OrviUpgradeSetup/ORVISetup.exe", setup);
    web.serve("/OrviUpgradeSetup/ORVISetup.exe.sha256", digest);
    web.serve("/OrviUpgradeSetup/ORVIManagerSetup.exe", manager);
    web.serve("/OrviUpgradeSetup/ORVIManagerSetup.exe.sha256", sha256(manager));

    bool waitCursor = false, dialogShown = false;
    qint64 shownAt = -1, asked = -1;
    QElapsedTimer checking;
    connect(&web, &WebStandin::requested, m.window(), [&](const QString &path) {
        if (path == QLatin1String("/OrviUpgradeSetup/ORVISetup.exe") && asked < 0)
            asked = checking.elapsed();
    });
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        waitCursor |= m.window()->cursor().shape() == Qt::WaitCursor;
        if (QProgressDialog *dialog = shownProgressDialog()) {
            if (!dialogShown)
                shownAt = checking.elapsed();
            dialogShown = true;
            if (dialog->wasCanceled())
                return;
            if (wayOut == QLatin1String("&Abort")) {
                for (QPushButton *b : dialog->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("&Abort"))
                        QTest::mouseClick(b, Qt::LeftButton);
            } else if (wayOut == QLatin1String("Escape") && QApplication::activeWindow() == dialog) {
                QTest::keyClick(dialog, Qt::Key_Escape);   // where keys go
            }
        }
    });
    watch.start(20);
    ScriptedDialogs dialogs;
    checking.start();
    chooseCheckForUpdates(m);
    const qint64 elapsed = checking.elapsed();
    watch.stop();
    disconnect(&web, &WebStandin::requested, m.window(), nullptr);
    if (bound == 0) {
        QVERIFY2(elapsed < 3000, qPrintable(QString::number(elapsed)));
    } else {
        // The manager's own check, quick, comes on top; a coarse timer may fire up
        // to 5 % early.
        QVERIFY2(elapsed >= bound * 95 / 100 && elapsed < bound + 3000, qPrintable(QString::number(elapsed)));
        QVERIFY(waitCursor);
    }
    // A quick download (the setup of the digest rows) shows its dialog only for
    // a moment, which the watch may miss.
    if (slow == "setup") {
        QVERIFY2(dialogShown, "the progress dialog never showed");
        // On screen as the request goes out, not seconds later.
        // A way out taken at once may end the request before the host has read
        // it; the dialog was on screen first then, which is what counts.
        QVERIFY2(asked >= 0 || !wayOut.isEmpty(), "the setup was never asked for");
        if (asked >= 0)
            QVERIFY2(shownAt - asked < 500, qPrintable(QString("asked at %1 ms, shown at %2 ms").arg(asked).arg(shownAt)));
    }
    QCOMPARE(dialogs.texts(), texts);
    QCOMPARE(runner.started, started);
    // An abort ends the whole check: the manager's own setup is not asked for.
    QCOMPARE(web.requestsFor("/OrviUpgradeSetup/ORVIManagerSetup.exe").size(), wayOut.isEmpty() ? 1 : 0);
    // The service's partial download is removed.
    QVERIFY(!QFile::exists(Paths::commonData() + "/JUXLabs/ORVIManager/ORVISetup.exe") || !started.isEmpty());
    QVERIFY(!shownProgressDialog());
    QVERIFY(m.window()->cursor().shape() != Qt::WaitCursor);
}

// A termination signal during a step of the check (as the manager takes it): the
// manager ends, nothing more is fetched, said or run, and a setup program that
// runs neither holds the end nor is cut off: it goes on by itself and ends on
// its own.
void TestManagerUpdates::endDuringTheCheck_data()
{
    QTest::addColumn<QString>("step");   // the step the end comes during
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM during the service's digest fetch") << "service digest" << SIGTERM;
    QTest::newRow("SIGTERM while the service's setup runs") << "service setup runs" << SIGTERM;
    QTest::newRow("SIGINT while the service's setup runs") << "service setup runs" << SIGINT;
    QTest::newRow("SIGTERM during the manager's download") << "manager download" << SIGTERM;
}

void TestManagerUpdates::endDuringTheCheck()
{
    QFETCH(QString, step);
    QFETCH(int, signal);
    ManagerWindow m;
    ServerDialog *w = m.window();
    InstallWaysOut(w);
    WebStandin web;
    QVERIFY(web.start());
    UpdateSettingsKept kept;
    QVERIFY(pointAtWeb(m, web));

    // Each setup notes its start, runs until it is let go (20 s at most) and notes
    // its end.
    const QString log = m.env().root() + "/setups.log", go = m.env().root() + "/go";
    auto script = [&](const char *name, const QString &version) {
        return QByteArray("#!/bin/sh\necho \"") + name + " started\" >> '" + log.toUtf8()
               + "'\nfor i in $(seq 400); do [ -e '" + go.toUtf8() + "' ] && break; sleep 0.05; done\necho \"" + name
               + " ended\" >> '" + log.toUtf8() + "'\nexit 0\n" + fixedInfo(version);
    };
    // The service is up to date where the end comes during the manager's check.
    const QByteArray service = script("ORVISetup.exe", step == "manager download" ? "5.7.2.0" : "5.8.0.0");
    const QByteArray manager = script("ORVIManagerSetup.exe", newer(VersionInfo::installed()));
    const QString silentPath = step == "service digest"     ? "/OrviUpgradeSetup/ORVISetup.exe.sha256"
                               : step == "manager download" ? "/OrviUpgradeSetup/ORVIManagerSetup.exe"
                                                            : QString();
    const QList<QPair<QString, QByteArray>> served{{"/OrviUpgradeSetup/ORVISetup.exe", service},
                                                   {"/OrviUpgradeSetup/ORVISetup.exe.sha256", sha256(service)},
                                                   {"/OrviUpgradeSetup/ORVIManagerSetup.exe", manager},
                                                   {"/OrviUpgradeSetup/ORVIManagerSetup.exe.sha256", sha256(manager)}};
    for (const auto &item : served) {
        WebStandin::Resource r;
        r.body = item.second;
        r.silent = item.first == silentPath;
        web.serve(item.first, r);
    }

    ScriptedDialogs dialogs;
    bool sent = false;
    auto endNow = [&] {
        if (!sent) {
            sent = true;
            ::raise(signal);
        }
    };
    connect(&web, &WebStandin::requested, w, [&](const QString &path) {
        if (path == silentPath)
            QTimer::singleShot(0, w, endNow);
    });
    QTimer running;
    connect(&running, &QTimer::timeout, w, [&] {
        if (step == "service setup runs" && readAll(log) == "ORVISetup.exe started\n")
            endNow();
    });
    running.start(20);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    guard.start(60000);
    QTimer::singleShot(0, w, [&] { chooseCheckForUpdates(m); });
    QCOMPARE(QApplication::exec(), 0);
    guard.stop();
    running.stop();
    disconnect(&web, &WebStandin::requested, w, nullptr);
    QVERIFY(sent);
    QVERIFY(w->m_closing);

    // Nothing was asked for, said or run after the step the end came during.
    QStringList asked;
    for (const WebStandin::Request &r : web.requests())
        asked << r.path;
    const int steps = step == "service digest" ? 2 : step == "service setup runs" ? 2 : 3;
    QCOMPARE(asked, QStringList(QStringList{served[0].first, served[1].first, served[2].first}.mid(0, steps)));
    QCOMPARE(dialogs.texts(), step == "manager download" ? QStringList{"CurrentVersion is Latest."} : QStringList());
    // The files as a failed download leaves them, but a running setup's own.
    const QString folder = Paths::commonData() + "/JUXLabs/ORVIManager/";
    QCOMPARE(QFile::exists(folder + "ORVISetup.exe"), step == "service setup runs");
    QCOMPARE(QFile::exists(folder + "ORVIManagerSetup.exe"), step == "manager download");
    if (step == "service setup runs") {
        // The manager has ended while the setup runs on; let go, it ends by itself.
        QCOMPARE(readAll(log), QByteArray("ORVISetup.exe started\n"));
        QVERIFY(QFile(go).open(QIODevice::WriteOnly));
        QTRY_COMPARE(readAll(log), QByteArray("ORVISetup.exe started\nORVISetup.exe ended\n"));
    } else {
        QCOMPARE(readAll(log), QByteArray());
    }
    // What start-up does once the event loop is left.
    w->EndOfRun();
}

QTEST_MAIN(TestManagerUpdates)
#include "tst_manager_updates.moc"
