#include <QtTest>

#include "Config.h"
#include "ConsoleStart.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "MainScreen.h"
#include "MenuChoice.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "UpdateCheck.h"
#include "WebStandin.h"
#include "WindowWiring.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include <csignal>

namespace {

const char *const kLatest = "You have the latest version of ORVIProfessional.";
const char *const kError = "Update Error!!!";
const QString kVersionPath = "/ORVIUpgrade/version.ver";
const QString kSetupPath = "/ORVIUpgrade/OrviProfessionalSetup.exe";
const QString kDigestPath = "/ORVIUpgrade/OrviProfessionalSetup.exe.sha256";

// A version resource's fixed file information.
QByteArray versionBlock(const QString &version)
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

// A setup program of about 50 kB: "MZ", filler, a version resource (when a
// version is given), more filler.
QByteArray setupProgram(const QString &version)
{
    QByteArray bytes = "MZ";
    for (int i = 0; bytes.size() < 20000; ++i)
        bytes += char('a' + i % 26);
    if (!version.isEmpty())
        bytes += versionBlock(version);
    for (int i = 0; bytes.size() < 51234; ++i)
        bytes += char(i % 251);
    return bytes;
}

// A setup script of the given version: it notes its start in `log`, runs until the
// file `go` is there (20 s at most), then notes its end. Its version block follows
// its last line.
QByteArray setupScript(const QString &log, const QString &go, const QString &version)
{
    const QByteArray info = versionBlock(version);
    return "#!/bin/sh\necho started >> '" + log.toUtf8() + "'\nfor i in $(seq 400); do [ -e '" + go.toUtf8()
           + "' ] && break; sleep 0.05; done\necho ended >> '" + log.toUtf8() + "'\nexit 0\n" + info;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

struct StubRunner : SetupRunner {
    bool accept = true;
    QStringList started;
    QList<QStringList> arguments;
    QByteArray seenBytes;
    SetupRun Run(const QString &program, const QStringList &args) override
    {
        started << program;
        arguments << args;
        QFile f(program);
        if (f.open(QIODevice::ReadOnly))
            seenBytes = f.readAll();
        return accept ? SetupRun::Finished : SetupRun::NotStarted;
    }
};

QProgressDialog *shownProgressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QProgressDialog *>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

int clickAbort()
{
    int clicked = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QProgressDialog *>(w);
        if (!dialog)
            continue;
        for (QPushButton *b : dialog->findChildren<QPushButton *>())
            if (b->text() == "&Abort") {
                // As the user does: the dialog takes input while the rest of the
                // program waits for the download.
                QTest::mouseClick(b, Qt::LeftButton);
                ++clicked;
            }
    }
    return clicked;
}

// A certificate and key for 127.0.0.1, made in `folder`, as a server's TLS
// configuration; the process's connections trust it from now on. Null when
// they cannot be made.
QSslConfiguration trustedTls(const QString &folder)
{
    const QString cert = folder + "/web-cert.pem", key = folder + "/web-key.pem";
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return QSslConfiguration();
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(cert);
    QFile keyFile(key);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
        return QSslConfiguration();
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(trusting);
    QSslConfiguration server;
    server.setLocalCertificate(certificates.first());
    server.setPrivateKey(QSslKey(&keyFile, QSsl::Rsa));
    server.setPeerVerifyMode(QSslSocket::VerifyNone);
    return server;
}

}

// The update check against the web stand-in, with a stub in place of starting the
// setup program.
class TstUpdateCheck : public QObject
{
    Q_OBJECT
    TestEnv env;
    WebStandin web;
    WebStandin secure;   // the same over TLS, with a certificate the test trusts
    StubRunner runner;

    QString setupFile() const { return UpdatePaths::SetupFile(); }

private slots:
    void initTestCase()
    {
        QVERIFY(web.start());
        QVERIFY(QSslSocket::supportsSsl());
        QSslConfiguration tls = trustedTls(env.root());
        QVERIFY(!tls.isNull());
        secure.setTls(tls);
        QVERIFY(secure.start());
        SetSetupRunner(&runner);
    }
    void cleanupTestCase() { SetSetupRunner(nullptr); }
    void init()
    {
        // A host afresh for each row: a request an earlier row left at once (its
        // &Abort or Escape) may reach a busy host only later, and it is no
        // request of this row's.
        web.stop();
        QVERIFY(web.start());
        Config::setOverride("Web/UpdateHost", web.baseUrl());
        Timings::set(Timings::UpdateMessagePause, 0);
        Timings::set(Timings::UpdateRunPause, 0);
        // A host that says nothing is given up on after this long; a host on
        // loopback that answers sends its next piece far sooner, also on a busy
        // machine.
        Timings::set(Timings::WebTransfer, 1500);
        web.clearResources();
        web.clearRequests();
        runner = StubRunner();
        QFile::remove(setupFile());
    }

    // The host as the update check meets it: with or without a digest beside the
    // setup program, installed versions older and newer than the one offered.
    void check_data()
    {
        QTest::addColumn<QByteArray>("versionFile");   // "-" : not served
        QTest::addColumn<QString>("setupVersion");     // of the served setup program
        QTest::addColumn<int>("fault");                // 0 none, 1 cut short, 2 wrong digest, 3 no digest,
                                                       // 4 aborted, 5 does not start, 6 server error,
                                                       // 7 cut short and no digest, 8 digest answer fails,
                                                       // 9 no digest and the host answers without ranges,
                                                       // 10 digest forbidden, 11 an error page for the digest,
                                                       // 12 version host silent, 13 setup host silent,
                                                       // 14 digest host silent (each takes the request and
                                                       // never answers: its wait ends at the transfer limit),
                                                       // 15 the host compresses what it may
        QTest::addColumn<bool>("downloaded");          // the setup program was asked for
        QTest::addColumn<QString>("message");          // empty: none
        QTest::addColumn<bool>("started");

        const QByteArray installed = ORVI_VERSION;
        QTest::newRow("same version") << installed << "" << 0 << false << kLatest << false;
        QTest::newRow("older on the host") << QByteArray("0.9") << "0.9.0.0" << 3 << true << "" << true;
        QTest::newRow("newer") << QByteArray("99.0.0.1") << "99.0.0.1" << 0 << true << "" << true;
        QTest::newRow("newer, line end") << QByteArray("99.0.0.1\r\n") << "99.0.0.1" << 0 << true << "" << true;
        QTest::newRow("same version, line end")
            << installed + "\r\n" << QString(ORVI_VERSION) << 3 << true << kLatest << false;
        QTest::newRow("no version file") << QByteArray("-") << "" << 0 << false << kError << false;
        QTest::newRow("empty version file") << QByteArray("") << "99.0.0.1" << 3 << true << "" << true;
        QTest::newRow("empty version file, no ranges") << QByteArray("") << "99.0.0.1" << 9 << true << "" << true;
        QTest::newRow("not a version") << QByteArray("<html>busy</html>") << "" << 0 << false << kError << false;
        QTest::newRow("version file error") << QByteArray("99.0.0.1") << "" << 6 << false << kError << false;
        QTest::newRow("download cut short") << QByteArray("99.0.0.1") << "99.0.0.1" << 1 << true << kError << false;
        QTest::newRow("cut short, no digest") << QByteArray("99.0.0.1") << "99.0.0.1" << 7 << true << kError
                                              << false;
        QTest::newRow("wrong digest") << QByteArray("99.0.0.1") << "99.0.0.1" << 2 << true << kError << false;
        // A host that brings no digest publishes none, whatever it answers.
        QTest::newRow("digest answer fails") << QByteArray("99.0.0.1") << "99.0.0.1" << 8 << true << "" << true;
        QTest::newRow("digest forbidden") << QByteArray("99.0.0.1") << "99.0.0.1" << 10 << true << "" << true;
        QTest::newRow("error page for the digest") << QByteArray("99.0.0.1") << "99.0.0.1" << 11 << true << ""
                                                   << true;
        QTest::newRow("no digest, installed older") << QByteArray("99.0.0.1") << "99.0.0.1" << 3 << true << ""
                                                    << true;
        QTest::newRow("no digest, installed newer") << QByteArray("99.0.0.1") << "1.0.0.0" << 3 << true << ""
                                                    << true;
        QTest::newRow("aborted") << QByteArray("99.0.0.1") << "99.0.0.1" << 4 << true << kError << false;
        QTest::newRow("setup of the installed version")
            << QByteArray("99.0.0.1") << QString(ORVI_VERSION) << 0 << true << kLatest << false;
        QTest::newRow("setup older, digest matches") << QByteArray("99.0.0.1") << "1.0.0.0" << 0 << true << ""
                                                     << true;
        QTest::newRow("setup without version") << QByteArray("99.0.0.1") << "" << 0 << true << kError << false;
        QTest::newRow("setup does not start") << QByteArray("99.0.0.1") << "99.0.0.1" << 5 << true << kError
                                              << true;
        QTest::newRow("version host silent") << QByteArray("99.0.0.1") << "" << 12 << false << kError << false;
        QTest::newRow("setup host silent") << QByteArray("99.0.0.1") << "99.0.0.1" << 13 << true << kError << false;
        QTest::newRow("digest host silent") << QByteArray("99.0.0.1") << "99.0.0.1" << 14 << true << "" << true;
        QTest::newRow("host compresses") << QByteArray("99.0.0.1") << "99.0.0.1" << 15 << true << "" << true;
    }
    void check()
    {
        QFETCH(QByteArray, versionFile);
        QFETCH(QString, setupVersion);
        QFETCH(int, fault);
        QFETCH(bool, downloaded);
        QFETCH(QString, message);
        QFETCH(bool, started);

        if (fault == 6) {
            WebStandin::Resource r;
            r.status = 500;
            r.body = versionFile;
            web.serve(kVersionPath, r);
        } else if (versionFile != "-") {
            WebStandin::Resource version;
            version.body = versionFile;
            version.honourRange = fault != 9;
            version.silent = fault == 12;
            version.compresses = fault == 15;
            web.serve(kVersionPath, version);
        }
        const QByteArray setup = setupProgram(setupVersion);
        WebStandin::Resource r;
        r.body = setup;
        if (fault == 1 || fault == 7)
            r.failAfter = 30000;
        if (fault == 4) {
            r.chunkSize = 10240;
            r.chunkDelayMs = 30;
        }
        r.silent = fault == 13;
        r.compresses = fault == 15;
        web.serve(kSetupPath, r);
        if (fault == 2) {
            web.serve(kDigestPath, digestOf("something else") + "  OrviProfessionalSetup.exe\n");
        } else if (fault == 8 || fault == 10) {
            WebStandin::Resource failing;
            failing.status = fault == 8 ? 500 : 403;
            failing.body = digestOf(setup);
            web.serve(kDigestPath, failing);
        } else if (fault == 11) {
            WebStandin::Resource page;
            page.body = "<html><body>Service busy</body></html>";
            page.contentType = "text/html";
            web.serve(kDigestPath, page);
        } else if (fault == 14) {
            WebStandin::Resource silent;
            silent.silent = true;
            web.serve(kDigestPath, silent);
        } else if (fault != 3 && fault != 7 && fault != 9) {
            WebStandin::Resource digest;
            digest.body = digestOf(setup) + "  OrviProfessionalSetup.exe\n";
            digest.compresses = fault == 15;
            web.serve(kDigestPath, digest);
        }
        runner.accept = fault != 5;

        ScriptedDialogs dialogs;
        int chunks = 0, aborts = 0;
        QElapsedTimer checking;
        checking.start();
        CheckForUpdates([&](quint32, quint32) {
            ++chunks;
            if (fault == 4)
                aborts += clickAbort();
        });
        // Each request waits for a host that says nothing at most the transfer
        // limit (1.5 s here), then ends as a failed one.
        QVERIFY2(checking.elapsed() < 12000, qPrintable(QString::number(checking.elapsed())));
        if (fault == 4) {   // stopped at the first chunk, by the dialog's own button
            QCOMPARE(aborts, 1);
            QCOMPARE(chunks, 1);
        }

        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(!runner.started.isEmpty(), started);
        QCOMPARE(!web.requestsFor(kSetupPath).isEmpty(), downloaded);
        if (started && message.isEmpty()) {
            QCOMPARE(runner.started, QStringList{setupFile()});
            QCOMPARE(runner.arguments.value(0), QStringList());
            QCOMPARE(runner.seenBytes, setup);
            QVERIFY(QFile::exists(setupFile()));
        } else {
            QVERIFY(!QFile::exists(setupFile()));
        }
        const auto versionRequests = web.requestsFor(kVersionPath);
        QCOMPARE(versionRequests.size(), 1);
        QCOMPARE(versionRequests[0].headers.value("range"), QByteArray("bytes=0-"));
    }

    // A resource of the update host moved elsewhere on it: the check follows the
    // redirects as a browser does, asking for the same range, and reads what they
    // lead to under the same rules (a digest that differs refuses the setup, a
    // body beyond its cap fails its request). A loop, too many hops, or a
    // redirect to nothing fails the request, as a failure of that resource does.
    void redirects_data()
    {
        QTest::addColumn<QString>("moved");      // "version", "setup" or "digest"
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("hops");           // redirects before the resource; 0: a loop
        QTest::addColumn<bool>("fullAddress");   // Location names scheme and host
        QTest::addColumn<QString>("behind");     // "resource", "wrong digest", "beyond the cap", "nothing",
                                                 // "empty" (its answer's range after one of the redirect's)
        QTest::addColumn<QString>("message");    // empty: none
        QTest::addColumn<bool>("started");
        QTest::newRow("version 302") << "version" << 302 << 1 << false << "resource" << "" << true;
        QTest::newRow("version 303 to a full address") << "version" << 303 << 1 << true << "resource" << "" << true;
        QTest::newRow("setup 301") << "setup" << 301 << 1 << false << "resource" << "" << true;
        QTest::newRow("setup 302") << "setup" << 302 << 1 << false << "resource" << "" << true;
        QTest::newRow("setup 303") << "setup" << 303 << 1 << true << "resource" << "" << true;
        QTest::newRow("setup 307") << "setup" << 307 << 1 << false << "resource" << "" << true;
        QTest::newRow("setup 308") << "setup" << 308 << 1 << false << "resource" << "" << true;
        QTest::newRow("setup, 5 hops") << "setup" << 302 << 5 << false << "resource" << "" << true;
        QTest::newRow("digest 307, right digest") << "digest" << 307 << 1 << false << "resource" << "" << true;
        QTest::newRow("digest 302, wrong digest") << "digest" << 302 << 1 << false << "wrong digest" << kError
                                                  << false;
        // An empty version file sends the check on to the download, also when the
        // reply holds a range of the redirect's head before the answer's own.
        QTest::newRow("version 302, empty") << "version" << 302 << 1 << false << "empty" << "" << true;
        QTest::newRow("version 302, beyond its cap") << "version" << 302 << 1 << false << "beyond the cap" << kError
                                                     << false;
        // A wrong digest that comes beyond the cap was never read: none published.
        QTest::newRow("digest 302, beyond its cap") << "digest" << 302 << 1 << false << "beyond the cap" << ""
                                                    << true;
        QTest::newRow("version loop") << "version" << 302 << 0 << false << "resource" << kError << false;
        QTest::newRow("setup loop") << "setup" << 307 << 0 << false << "resource" << kError << false;
        QTest::newRow("setup, 21 hops") << "setup" << 302 << 21 << false << "resource" << kError << false;
        QTest::newRow("setup 302 to nothing") << "setup" << 302 << 1 << false << "nothing" << kError << false;
    }
    void redirects()
    {
        QFETCH(QString, moved);
        QFETCH(int, status);
        QFETCH(int, hops);
        QFETCH(bool, fullAddress);
        QFETCH(QString, behind);
        QFETCH(QString, message);
        QFETCH(bool, started);

        const QByteArray setup = setupProgram("99.0.0.1");
        QHash<QString, QByteArray> bodies{{kVersionPath, "99.0.0.1"},
                                          {kSetupPath, setup},
                                          {kDigestPath, digestOf(setup) + "  OrviProfessionalSetup.exe\n"}};
        const QString path = moved == "version" ? kVersionPath : moved == "setup" ? kSetupPath : kDigestPath;
        const QString name = path.section('/', -1);
        const QString mirror = "/mirror/" + name;
        QByteArray body = bodies.take(path);
        if (behind == "wrong digest")
            body = digestOf("something else");
        else if (behind == "beyond the cap")   // the version file's cap is 10240 bytes, the digest's 4096
            body = (moved == "digest" ? digestOf("something else") : body) + QByteArray(10240, ' ');
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it)
            web.serve(it.key(), it.value());
        if (behind == "empty") {
            WebStandin::Resource empty;
            empty.headers = {"Content-Range: bytes */5"};
            web.serve(mirror, empty);
        } else if (behind != "nothing") {
            web.serve(mirror, body);
        }
        auto redirect = [&](const QString &from, const QString &to) {
            WebStandin::Resource r;
            r.status = status;
            r.body = "Moved";
            r.location = ((fullAddress ? web.baseUrl() : QString()) + to).toLatin1();
            web.serve(from, r);
        };
        if (hops == 0) {
            redirect(path, "/elsewhere/" + name);
            redirect("/elsewhere/" + name, path);
        }
        QString at = path;
        for (int hop = 1; hop <= hops; ++hop) {
            const QString next = hop == hops ? mirror : QString("/hop%1/%2").arg(hop).arg(name);
            redirect(at, next);
            at = next;
        }

        ScriptedDialogs dialogs;
        QElapsedTimer checking;
        checking.start();
        CheckForUpdates();
        QVERIFY2(checking.elapsed() < 6000, qPrintable(QString::number(checking.elapsed())));
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(!runner.started.isEmpty(), started);
        if (started)
            QCOMPARE(runner.seenBytes, setup);
        if (hops == 0) {   // followed until the bound on hops, no further
            QVERIFY(web.requestsFor(path).size() > 5);
            QVERIFY(web.requestsFor(path).size() <= 21);
        } else if (hops <= 20) {
            const auto reached = web.requestsFor(mirror);
            QCOMPARE(reached.size(), 1);
            QCOMPARE(reached[0].headers.value("range"), QByteArray("bytes=0-"));
        } else {
            QVERIFY(web.requestsFor(mirror).isEmpty());
        }
        // A version file that was not read goes no further.
        QCOMPARE(web.requestsFor(kSetupPath).isEmpty(), moved == "version" && !message.isEmpty());
    }

    // A redirect from https to plain http is never followed: the request fails as
    // any other, and the plain host is never asked. One that stays on https, or
    // goes from http up to https, is followed.
    void redirectsNeverToPlainHttp_data()
    {
        QTest::addColumn<QString>("moved");   // "version" or "setup"
        QTest::addColumn<bool>("fromSecure");
        QTest::addColumn<bool>("toSecure");
        QTest::addColumn<bool>("followed");
        QTest::newRow("version, https to https") << "version" << true << true << true;
        QTest::newRow("version, https to http") << "version" << true << false << false;
        QTest::newRow("setup, https to https") << "setup" << true << true << true;
        QTest::newRow("setup, https to http") << "setup" << true << false << false;
        QTest::newRow("setup, http to https") << "setup" << false << true << true;
    }
    void redirectsNeverToPlainHttp()
    {
        QFETCH(QString, moved);
        QFETCH(bool, fromSecure);
        QFETCH(bool, toSecure);
        QFETCH(bool, followed);
        secure.clearResources();
        secure.clearRequests();
        WebStandin &from = fromSecure ? secure : web;
        WebStandin &to = toSecure ? secure : web;
        Config::setOverride("Web/UpdateHost", from.baseUrl());
        const QByteArray setup = setupProgram("99.0.0.1");
        const QString path = moved == "version" ? kVersionPath : kSetupPath;
        const QString mirror = "/mirror" + path;
        from.serve(kVersionPath, QByteArray("99.0.0.1"));
        from.serve(kSetupPath, setup);
        from.serve(kDigestPath, digestOf(setup));
        WebStandin::Resource redirect;
        redirect.status = 302;
        redirect.location = (to.baseUrl() + mirror).toLatin1();
        from.serve(path, redirect);
        to.serve(mirror, moved == "version" ? QByteArray("99.0.0.1") : setup);

        ScriptedDialogs dialogs;
        CheckForUpdates();
        QCOMPARE(dialogs.texts(), followed ? QStringList() : QStringList{kError});
        QCOMPARE(runner.started.isEmpty(), !followed);
        QCOMPARE(from.requestsFor(path).size(), 1);
        QCOMPARE(to.requestsFor(mirror).size(), followed ? 1 : 0);
    }

    // One resource of the update host silent, trickling (a piece every few
    // hundred milliseconds) or without end: each wait ends at its own bound on
    // the whole request, whatever keeps arriving, also when the host redirects
    // to it, and the check says so as it says any failure (a digest that did not
    // come counts as none published). A body beyond its cap ends the request at
    // once. Meanwhile the open windows show the wait cursor, and the download its
    // progress dialog with "&Abort" from the request on: the user leaves a silent
    // host at once, by the button or Escape.
    void waitsAreBounded_data()
    {
        QTest::addColumn<QString>("slow");       // "version", "digest" or "setup": the resource that is slow
        QTest::addColumn<QString>("mode");       // "silent", "trickle", "endless"
        QTest::addColumn<bool>("redirected");    // the host sends the request for it elsewhere first
        QTest::addColumn<QString>("wayOut");     // "&Abort" or "Escape" as soon as the progress dialog shows
        QTest::addColumn<int>("bound");          // when the check ends, in ms; 0: at once
        QTest::addColumn<QString>("message");    // empty: none
        QTest::addColumn<bool>("started");
        // As set below: the two bounds lie further apart than a busy machine's
        // delays (1.5 s), so that each row tells which one ended its wait.
        const int small = 1500, setup = 3500;
        QTest::newRow("version host silent") << "version" << "silent" << false << "" << small << kError << false;
        QTest::newRow("version trickles") << "version" << "trickle" << false << "" << small << kError << false;
        QTest::newRow("version redirected, trickles") << "version" << "trickle" << true << "" << small << kError
                                                      << false;
        QTest::newRow("version without end") << "version" << "endless" << false << "" << 0 << kError << false;
        QTest::newRow("digest host silent") << "digest" << "silent" << false << "" << small << "" << true;
        QTest::newRow("digest trickles") << "digest" << "trickle" << false << "" << small << "" << true;
        QTest::newRow("digest without end") << "digest" << "endless" << false << "" << 0 << "" << true;
        QTest::newRow("digest redirected, without end") << "digest" << "endless" << true << "" << 0 << "" << true;
        QTest::newRow("setup host silent") << "setup" << "silent" << false << "" << setup << kError << false;
        QTest::newRow("setup trickles") << "setup" << "trickle" << false << "" << setup << kError << false;
        QTest::newRow("setup redirected, trickles") << "setup" << "trickle" << true << "" << setup << kError << false;
        QTest::newRow("setup host silent, aborted") << "setup" << "silent" << false << "&Abort" << 0 << kError
                                                    << false;
        QTest::newRow("setup host silent, Escape") << "setup" << "silent" << false << "Escape" << 0 << kError
                                                   << false;
    }
    void waitsAreBounded()
    {
        QFETCH(QString, slow);
        QFETCH(QString, mode);
        QFETCH(bool, redirected);
        QFETCH(QString, wayOut);
        QFETCH(int, bound);
        QFETCH(QString, message);
        QFETCH(bool, started);
        // Silence alone never ends a request here: the bounds on the whole do.
        Timings::set(Timings::WebTransfer, 60000);
        Timings::set(Timings::SmallFetchLimit, 1500);
        Timings::set(Timings::SetupDownloadLimit, wayOut.isEmpty() ? 3500 : 60000);

        const QByteArray setup = setupProgram("99.0.0.1");
        const QByteArray digest = digestOf(setup) + "  OrviProfessionalSetup.exe\n";
        const QHash<QString, QPair<QString, QByteArray>> resources{{"version", {kVersionPath, "99.0.0.1"}},
                                                                     {"digest", {kDigestPath, digest}},
                                                                     {"setup", {kSetupPath, setup}}};
        for (auto it = resources.cbegin(); it != resources.cend(); ++it) {
            WebStandin::Resource r;
            r.body = it.value().second;
            QString path = it.value().first;
            if (it.key() == slow) {
                r.silent = mode == "silent";
                r.endless = mode == "endless";
                // Pieces, several within the bound, that would take far longer
                // than it to come whole (the version file is padded with blanks
                // for it).
                if (mode == "trickle" && slow == "version")
                    r.body += QByteArray(32, ' ');
                if (mode == "endless")   // pieces of 4 kB, one every 5 ms
                    r.body = r.body.repeated(4096 / r.body.size() + 1).left(4096);
                r.chunkSize = mode == "endless" ? 4096 : slow == "setup" ? 1024 : 1;
                r.chunkDelayMs = mode == "endless" ? 5 : 150;
                if (redirected) {
                    WebStandin::Resource moved;
                    moved.status = 302;
                    moved.location = "/mirror" + path.toLatin1();
                    web.serve(path, moved);
                    path = "/mirror" + path;
                }
            }
            web.serve(path, r);
        }

        QWidget window;
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool waitCursor = false, dialogShown = false;
        qint64 shownAt = -1, asked = -1;
        QElapsedTimer checking;
        connect(&web, &WebStandin::requested, &window, [&](const QString &path) {
            if (path == kSetupPath && asked < 0)
                asked = checking.elapsed();
        });
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&] {
            waitCursor |= window.cursor().shape() == Qt::WaitCursor;
            if (QProgressDialog *dialog = shownProgressDialog()) {
                if (!dialogShown)
                    shownAt = checking.elapsed();
                dialogShown = true;
                if (dialog->wasCanceled())
                    return;
                if (wayOut == "&Abort")
                    clickAbort();
                else if (wayOut == "Escape" && QApplication::activeWindow() == dialog)   // where keys go
                    QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        watch.start(20);
        // A host that would never end its answer is stopped at last, so that a
        // check that does not end by itself fails rather than hangs.
        bool stopped = false;
        QTimer hostGoes;
        hostGoes.setSingleShot(true);
        connect(&hostGoes, &QTimer::timeout, [&] {
            stopped = true;
            web.stop();
        });
        hostGoes.start(20000);

        ScriptedDialogs dialogs;
        checking.start();
        CheckForUpdates();
        const qint64 elapsed = checking.elapsed();
        watch.stop();
        hostGoes.stop();
        disconnect(&web, &WebStandin::requested, &window, nullptr);
        if (stopped)
            QVERIFY(web.start());
        QVERIFY2(!stopped, "the check ended only once the host went away");

        if (bound == 0) {
            // A body without end is stopped by its cap, before the bound on its
            // request could stop it.
            const qint64 atOnce = mode == "endless" ? 1400 : 3000;
            QVERIFY2(elapsed < atOnce, qPrintable(QString::number(elapsed)));
        } else {
            // A coarse timer may fire up to 5 % early.
            QVERIFY2(elapsed >= bound * 95 / 100 && elapsed < bound + 1500, qPrintable(QString::number(elapsed)));
            QVERIFY(waitCursor);
        }
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(!runner.started.isEmpty(), started);
        if (slow == "setup") {
            QVERIFY2(dialogShown, "the progress dialog never showed");
            // On screen as the request goes out, not seconds later.
            // A way out taken at once may end the request before the host has read
            // it; the dialog was on screen first then, which is what counts.
            QVERIFY2(asked >= 0 || !wayOut.isEmpty(), "the setup was never asked for");
            if (asked >= 0)
                QVERIFY2(shownAt - asked < 500,
                         qPrintable(QString("asked at %1 ms, shown at %2 ms").arg(asked).arg(shownAt)));
        }
        QVERIFY(!shownProgressDialog());
        QVERIFY(window.cursor().shape() != Qt::WaitCursor);
    }

    // The console's own end (the tray's Quit, a termination signal as the console
    // takes it) during a step of the check: nothing more is fetched, said or run
    // afterwards, and a setup program already running neither holds the end nor
    // is cut off: it goes on by itself and ends on its own.
    void endDuringTheCheck_data()
    {
        QTest::addColumn<QString>("step");   // "version", "download", "digest": its host is silent; "setup": it runs
        QTest::addColumn<QString>("end");
        QTest::newRow("SIGTERM during the version fetch") << "version" << "SIGTERM";
        QTest::newRow("tray Quit during the download") << "download" << "tray Quit";
        QTest::newRow("SIGTERM during the digest fetch") << "digest" << "SIGTERM";
        QTest::newRow("tray Quit during the digest fetch") << "digest" << "tray Quit";
        QTest::newRow("SIGTERM while the setup runs") << "setup" << "SIGTERM";
        QTest::newRow("tray Quit while the setup runs") << "setup" << "tray Quit";
    }
    void endDuringTheCheck()
    {
        QFETCH(QString, step);
        QFETCH(QString, end);
        // The real runner: the setup is a script that runs until it is let go.
        SetSetupRunner(nullptr);
        const auto stubAgain = qScopeGuard([this] { SetSetupRunner(&runner); });
        const QString log = env.root() + "/setup.log", go = env.root() + "/go";
        QFile::remove(log);
        QFile::remove(go);
        const QByteArray setup = setupScript(log, go, "99.0.0.1");
        const QHash<QString, QString> paths{
            {"version", kVersionPath}, {"download", kSetupPath}, {"digest", kDigestPath}};
        const QHash<QString, QByteArray> bodies{
            {kVersionPath, "99.0.0.1"}, {kSetupPath, setup}, {kDigestPath, digestOf(setup)}};
        for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
            WebStandin::Resource r;
            r.body = it.value();
            r.silent = paths.value(step) == it.key();
            web.serve(it.key(), r);
        }

        // The console's main window as it starts, its ends as the console installs them.
        EngineStandin engine;
        QVERIFY(engine.start());
        engine.script("57", EngineStandin::Response::accept("10.0.0.2:10.0.0.255:LAN#@Demo Server$Local Login"));
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        InstanceNumber = 3;
        StartStatusText = "Offline";
        WindowWiring::ClearRecord();
        MainScreen *w = BuildMainWindow();
        const auto release = qScopeGuard([] {
            StopEndingOnSystemRequests();
            MainScreen::ReleaseInstance();
        });
        ShowMainWindow(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        EndOnSystemRequests(w);
        MainScreen::EndProcess = nullptr;
        QMenu *help = nullptr;
        for (QAction *a : w->menuHelpBar->actions())
            if (a->text() == "&Help")
                help = a->menu();
        QVERIFY(help);

        ScriptedDialogs dialogs;
        dialogs.answer(1);   // "Would you like to quit ORVI?"
        bool sent = false;
        auto endNow = [&] {
            if (sent)
                return;
            sent = true;
            if (end == "SIGTERM")
                ::raise(SIGTERM);
            else   // chosen in the desktop's tray, which holds a menu of its own
                w->m_pQuitAction->trigger();
        };
        connect(&web, &WebStandin::requested, w, [&](const QString &path) {
            if (path == paths.value(step))
                QTimer::singleShot(0, w, endNow);
        });
        QTimer running;
        connect(&running, &QTimer::timeout, w, [&] {
            if (step == "setup" && readAll(log) == "started\n")
                endNow();
        });
        running.start(20);
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
        guard.start(60000);
        QTimer::singleShot(0, w, [&] { QVERIFY(ChooseMenuEntry(help, "Check for Updates...")); });
        QCOMPARE(QApplication::exec(), 0);
        guard.stop();
        running.stop();
        disconnect(&web, &WebStandin::requested, w, nullptr);

        QVERIFY(sent);
        QCOMPARE(dialogs.texts(), end == "tray Quit" ? QStringList{"Would you like to quit ORVI?"} : QStringList());
        // Nothing was asked for after the step the end came during.
        const QStringList order{kVersionPath, kSetupPath, kDigestPath};
        const int at = step == "setup" ? order.size() - 1 : order.indexOf(paths.value(step));
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(web.requestsFor(order[i]).size(), i <= at ? 1 : 0);
        if (step != "setup") {
            QCOMPARE(readAll(log), QByteArray());
            QVERIFY(!QFile::exists(setupFile()));   // as after a failed download
            return;
        }
        QVERIFY(QFile::exists(setupFile()));   // the running setup's own
        // The console has ended while its setup runs on; let go, it ends by itself.
        QCOMPARE(readAll(log), QByteArray("started\n"));
        QVERIFY(QFile(go).open(QIODevice::WriteOnly));
        QTRY_COMPARE(readAll(log), QByteArray("started\nended\n"));
    }

    void resumedDownload_data()
    {
        QTest::addColumn<int>("present");     // bytes of the setup file already there
        QTest::addColumn<bool>("honourRange");
        QTest::addColumn<QByteArray>("range");
        QTest::newRow("resumes") << 20480 << true << QByteArray("bytes=20480-");
        QTest::newRow("host ignores the range") << 20480 << false << QByteArray("bytes=20480-");
        QTest::newRow("already whole") << 51234 << true << QByteArray("bytes=51234-");
        QTest::newRow("nothing there yet") << 0 << true << QByteArray("bytes=0-");
    }
    void resumedDownload()
    {
        QFETCH(int, present);
        QFETCH(bool, honourRange);
        QFETCH(QByteArray, range);
        const QByteArray setup = setupProgram("99.0.0.1");
        QCOMPARE(setup.size(), 51234);
        WebStandin::Resource r;
        r.body = setup;
        r.honourRange = honourRange;
        web.serve(kSetupPath, r);
        {
            QFile f(setupFile());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(setup.left(present));
        }
        QList<QPair<quint32, quint32>> calls;
        ScriptedDialogs dialogs;
        QVERIFY(DownloadSetup(UpdatePaths::SetupUrl(), false,
                              [&calls](quint32 total, quint32 done) { calls << qMakePair(total, done); }));
        QVERIFY(dialogs.texts().isEmpty());
        QFile f(setupFile());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), setup);
        QCOMPARE(web.requestsFor(kSetupPath).value(0).headers.value("range"), range);
        QVERIFY(!calls.isEmpty());
        QCOMPARE(calls.last(), qMakePair(quint32(setup.size()), quint32(setup.size())));
        if (present > 0 && present < setup.size() && honourRange)   // the bytes already there count as done
            QCOMPARE(calls.first(), qMakePair(quint32(setup.size()), quint32(present + 10240)));
    }

    void unwritableSetupFileIsOneError()
    {
        web.serve(kVersionPath, QByteArray("99.0.0.1"));
        web.serve(kSetupPath, setupProgram("99.0.0.1"));
        QVERIFY(QDir().mkpath(setupFile()));   // a folder where the file would go
        ScriptedDialogs dialogs;
        CheckForUpdates();
        QDir(setupFile()).removeRecursively();
        QCOMPARE(dialogs.texts(), QStringList{kError});
        QVERIFY(runner.started.isEmpty());
        QVERIFY(web.requestsFor(kSetupPath).isEmpty());
    }

    // An error page, small or large, is refused, and the reply reports its error
    // once: a second report is a warning of Qt's own in the trace.
    void errorPageReportedOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("size");
        QTest::newRow("404, short page") << 404 << 9;
        QTest::newRow("404, long page") << 404 << 20000;
        QTest::newRow("500, long page") << 500 << 30000;
    }
    void errorPageReportedOnce()
    {
        QFETCH(int, status);
        QFETCH(int, size);
        WebStandin::Resource page;
        page.status = status;
        page.body = QByteArray(size, 'x');
        web.serve(kSetupPath, page);
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            warnings << m;
        });
        bool downloaded = false;
        for (int i = 0; i < 5; ++i)
            downloaded |= DownloadSetup(UpdatePaths::SetupUrl(), true, [](quint32, quint32) {});
        qInstallMessageHandler(previous);
        QVERIFY(!downloaded);
        QVERIFY2(warnings.filter("only be called once").isEmpty(), qPrintable(warnings.join('\n')));
        QCOMPARE(web.requestsFor(kSetupPath).size(), 5);
    }

    void progressDialogLooks()
    {
        WebStandin::Resource r;
        r.body = setupProgram("99.0.0.1");
        r.chunkSize = 10240;
        r.chunkDelayMs = 10;
        web.serve(kSetupPath, r);
        QString title, cancel, label;
        int value = -1;
        QVERIFY(DownloadSetup(UpdatePaths::SetupUrl(), true, [&](quint32, quint32) {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QProgressDialog *>(w)) {
                    title = d->windowTitle();
                    value = d->value();
                    label = d->labelText();
                    for (QPushButton *b : d->findChildren<QPushButton *>())
                        cancel = b->text();
                }
        }));
        QCOMPARE(title, QString("Update ORVI Professional"));
        QCOMPARE(cancel, QString("&Abort"));
        QVERIFY(label.startsWith("Downloading"));
        QVERIFY(value >= 0 && value <= 100);
    }

    // The head of a download answer, including what a broken or hostile host sends.
    void downloadHead_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("length");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<qint64>("resume");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<qint64>("total");
        QTest::newRow("whole resource") << 200 << QByteArray("51234") << QByteArray() << qint64(0) << true << false
                                        << false << qint64(51234);
        QTest::newRow("the rest") << 206 << QByteArray("31234") << QByteArray("bytes 20000-51233/51234")
                                  << qint64(20000) << true << false << false << qint64(51234);
        QTest::newRow("range ignored: start over") << 200 << QByteArray("51234") << QByteArray() << qint64(20000)
                                                   << true << false << true << qint64(51234);
        QTest::newRow("already whole") << 416 << QByteArray("0") << QByteArray("bytes */51234") << qint64(51234)
                                       << false << true << false << qint64(0);
        QTest::newRow("empty resource") << 200 << QByteArray("0") << QByteArray() << qint64(0) << true << true << false
                                        << qint64(0);
        QTest::newRow("length 2^32") << 200 << QByteArray("4294967296") << QByteArray() << qint64(0) << true << false
                                     << false << qint64(4294967296LL);
        QTest::newRow("negative length") << 200 << QByteArray("-5") << QByteArray() << qint64(0) << false << false
                                         << false << qint64(0);
        QTest::newRow("length beyond 64 bits") << 200 << QByteArray("9223372036854775807") << QByteArray()
                                               << qint64(0) << false << false << false << qint64(0);
        QTest::newRow("resume plus length overflows") << 206 << QByteArray("9223372036854775807")
                                                      << QByteArray("bytes 1-1/2") << qint64(1) << false << false
                                                      << false << qint64(0);
        QTest::newRow("range that is not the rest") << 206 << QByteArray("10") << QByteArray("bytes 5-14/15")
                                                    << qint64(4) << false << false << false << qint64(0);
        QTest::newRow("range backwards") << 206 << QByteArray("1") << QByteArray("bytes 9-1/10") << qint64(9)
                                         << false << false << false << qint64(0);
        QTest::newRow("no length") << 200 << QByteArray() << QByteArray() << qint64(0) << false << false << false
                                   << qint64(0);
        QTest::newRow("length with junk") << 200 << QByteArray("12x") << QByteArray() << qint64(0) << false << false
                                          << false << qint64(0);
        QTest::newRow("error status") << 500 << QByteArray("10") << QByteArray() << qint64(0) << false << false
                                      << false << qint64(0);
        // A redirect's head that came after the redirect was followed leaves its
        // values before the answer's own in the headers both carry.
        QTest::newRow("whole resource, a redirect's length before it") << 200 << QByteArray("5, 51234") << QByteArray()
                                                                       << qint64(0) << true << false << false
                                                                       << qint64(51234);
        QTest::newRow("the rest, a redirect's length and range before them")
            << 206 << QByteArray("5, 31234") << QByteArray("bytes 0-4/5, bytes 20000-51233/51234") << qint64(20000)
            << true << false << false << qint64(51234);
        QTest::newRow("length with junk after a redirect's") << 200 << QByteArray("5, 12x") << QByteArray()
                                                             << qint64(0) << false << false << false << qint64(0);
    }
    void downloadHead()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, length);
        QFETCH(QByteArray, range);
        QFETCH(qint64, resume);
        QFETCH(bool, ok);
        QFETCH(bool, complete);
        QFETCH(bool, restart);
        QFETCH(qint64, total);
        const DownloadHead head = ReadDownloadHead(status, length, range, resume);
        QCOMPARE(head.ok, ok);
        QCOMPARE(head.complete, complete);
        QCOMPARE(head.restart, restart);
        if (ok)
            QCOMPARE(head.total, total);
    }

    void progressPercent_data()
    {
        QTest::addColumn<qint64>("done");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("half") << qint64(5) << qint64(10) << 50;
        QTest::newRow("total 0") << qint64(0) << qint64(0) << 0;
        QTest::newRow("past 4 GiB") << qint64(4294967296LL) << qint64(8589934592LL) << 50;
        QTest::newRow("more than promised") << qint64(20) << qint64(10) << 100;
        QTest::newRow("negative total") << qint64(5) << qint64(-1) << 0;
    }
    void progressPercent()
    {
        QFETCH(qint64, done);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(ProgressPercent(done, total), percent);
    }

    void urlsAndHelpers()
    {
        QVERIFY(IsHttpUrl("HTTP://x"));
        QVERIFY(IsHttpUrl("https://x"));
        QVERIFY(!IsHttpUrl("ftp://x"));
        QVERIFY(!IsHttpUrl("htt"));
        QCOMPARE(UpdatePaths::VersionUrl(), web.baseUrl().toUtf8() + "/ORVIUpgrade/version.ver");
        QVERIFY(!DownloadSetup("ftp://host/setup.exe", true, DownloadProgress()));
        QCOMPARE(FileNameOfUrl("http://h/ORVIUpgrade/OrviProfessionalSetup.exe"), QString("OrviProfessionalSetup.exe"));
        QCOMPARE(FileNameOfUrl("http://h/" + QByteArray(600, 'a')).size(), 511);
        QVERIFY(IsHttpVersionAboveOneZero("HTTP/1.1 200 OK"));
        QVERIFY(!IsHttpVersionAboveOneZero("HTTP/1.0 200 OK"));
        QCOMPARE(QString(DLExc(QByteArray(100, 'x').constData()).what()).size(), 80);
        const QByteArray digest(64, 'a');
        QCOMPARE(PublishedDigest(digest.toUpper() + "  OrviProfessionalSetup.exe\n"), digest);
        QCOMPARE(PublishedDigest(digest.left(63)), QByteArray());
        QCOMPARE(PublishedDigest(digest.left(63) + 'g'), QByteArray());
    }
};

QTEST_MAIN(TstUpdateCheck)
#include "tst_update_check.moc"
