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

#include <QCryptographicHash>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QtEndian>

class TestManagerUpdates : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
    void setupsRunOneAfterTheOther();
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
    bool Run(const QString &program, const QStringList &) override
    {
        started << QFileInfo(program).fileName();
        QFile f(program);
        if (f.open(QIODevice::ReadOnly))
            bytes.insert(started.last(), f.readAll());
        return true;
    }
};

// One notch above `version` in its last part.
QString newer(const QString &version)
{
    QStringList parts = version.split('.');
    while (parts.size() < 4)
        parts << "0";
    parts[3] = QString::number(parts[3].toInt() + 1);
    return parts.join('.');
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
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("started");
    QTest::newRow("both up to date") << "5.7.2.0" << "=" << "published" << false
                                     << QStringList{"CurrentVersion is Latest.", "CurrentVersion is Latest."}
                                     << QStringList();
    QTest::newRow("service missing, manager newer") << "-" << "+" << "published" << false
                                                    << QStringList{"Download Error!"}
                                                    << QStringList{"ORVIManagerSetup.exe"};
    QTest::newRow("service newer, manager older") << "5.8.0.0" << "0.0.0.1" << "published" << false
                                                  << QStringList()
                                                  << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    QTest::newRow("manager newer, digest wrong") << "5.7.2.0" << "+" << "wrong" << false
                                                 << QStringList{"CurrentVersion is Latest.", "Download Error!"}
                                                 << QStringList();
    QTest::newRow("no digests, installed older") << "5.8.0.0" << "+" << "none" << false << QStringList()
                                                 << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    QTest::newRow("no digests, installed newer") << "5.6.0.0" << "0.0.0.1" << "none" << false << QStringList()
                                                 << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    QTest::newRow("no digests, up to date") << "5.7.2.0" << "=" << "none" << false
                                            << QStringList{"CurrentVersion is Latest.", "CurrentVersion is Latest."}
                                            << QStringList();
    QTest::newRow("no digests, manager cut short") << "5.7.2.0" << "+" << "none" << true
                                                   << QStringList{"CurrentVersion is Latest.", "Download Error!"}
                                                   << QStringList();
    QTest::newRow("digests forbidden, both newer") << "5.8.0.0" << "+" << "forbidden" << false << QStringList()
                                                   << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
    // A host that says nothing fails the download once the transfer limit has passed.
    QTest::newRow("service host silent") << "silent" << "=" << "published" << false
                                         << QStringList{"Download Error!", "CurrentVersion is Latest."}
                                         << QStringList();
    QTest::newRow("digest host silent, both newer") << "5.8.0.0" << "+" << "silent" << false << QStringList()
                                                    << QStringList{"ORVISetup.exe", "ORVIManagerSetup.exe"};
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
    QFETCH(QStringList, texts);
    QFETCH(QStringList, started);
    ManagerWindow m;
    WebStandin web;
    QVERIFY(web.start());
    StubRunner runner;
    SetSetupRunner(&runner);
    struct Restore {   // also when a check fails half-way
        ~Restore() { SetSetupRunner(nullptr); }
    } restore;
    Config::setOverride(QStringLiteral("Web/UpdateHost"), web.baseUrl());
    const QString installedService = m.env().root() + "/ORVIService.exe";
    Config::setOverride(QStringLiteral("Update/ServiceProgram"), installedService);
    QFile f(installedService);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(setupProgram("5.7.2.0"));
    f.close();
    for (const auto &t : {Timings::UpdateMessagePause, Timings::UpdateRunPause})
        Timings::set(t, 0);
    Timings::set(Timings::WebTransfer, 3000);

    QHash<QString, QByteArray> served;
    auto publish = [&](const QString &name, const QByteArray &bytes, bool wrongDigest, bool cut) {
        served.insert(name, bytes);
        WebStandin::Resource setup;
        setup.body = bytes;
        if (cut)
            setup.failAfter = bytes.size() / 2;
        web.serve("/OrviUpgradeSetup/" + name, setup);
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
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        web.serve("/OrviUpgradeSetup/" + name + ".sha256", wrongDigest ? QByteArray(64, '0') : digest);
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
    Config::clearOverrides();
}

// Each setup runs to its end before the check goes on: the service's setup, which
// takes 4 s, has ended before the manager's starts, and both have ended when the
// check is over.
void TestManagerUpdates::setupsRunOneAfterTheOther()
{
    ManagerWindow m;
    WebStandin web;
    QVERIFY(web.start());
    Config::setOverride(QStringLiteral("Web/UpdateHost"), web.baseUrl());
    Config::setOverride(QStringLiteral("Update/ServiceProgram"), m.env().root() + "/ORVIService.exe");
    Timings::set(Timings::UpdateRunPause, 300);
    Timings::set(Timings::UpdateMessagePause, 0);
    const QString log = m.env().root() + "/setups.log";
    for (const char *name : {"ORVISetup.exe", "ORVIManagerSetup.exe"}) {
        const QByteArray script = QByteArray("#!/bin/sh\necho \"") + name + " started $(date +%s%N)\" >> '"
                                  + log.toUtf8() + "'\nsleep 4\necho \"" + name + " ended $(date +%s%N)\" >> '"
                                  + log.toUtf8() + "'\nexit 0\n";
        web.serve(QStringLiteral("/OrviUpgradeSetup/") + name, script + fixedInfo(newer(VersionInfo::installed())));
    }
    ScriptedDialogs dialogs;
    QMenu *help = m.ui().helpMenu;
    help->popup(QPoint(10, 10));
    QTRY_VERIFY(help->isVisible());
    for (QAction *a : help->actions())
        if (a->text() == QLatin1String("Check For Updates"))
            QTest::mouseClick(help, Qt::LeftButton, {}, help->actionGeometry(a).center());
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
    Config::clearOverrides();
    Timings::reset();
}

QTEST_MAIN(TestManagerUpdates)
#include "tst_manager_updates.moc"
