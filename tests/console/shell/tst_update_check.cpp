#include <QtTest>

#include "Config.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "Timings.h"
#include "UpdateCheck.h"
#include "WebStandin.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QProgressDialog>
#include <QPushButton>

namespace {

const char *const kLatest = "You have the latest version of ORVIProfessional.";
const char *const kError = "Update Error!!!";
const QString kVersionPath = "/ORVIUpgrade/version.ver";
const QString kSetupPath = "/ORVIUpgrade/OrviProfessionalSetup.exe";
const QString kDigestPath = "/ORVIUpgrade/OrviProfessionalSetup.exe.sha256";

// A setup program of about 50 kB: "MZ", filler, a version resource (when a
// version is given), more filler.
QByteArray setupProgram(const QString &version)
{
    QByteArray bytes = "MZ";
    for (int i = 0; bytes.size() < 20000; ++i)
        bytes += char('a' + i % 26);
    const QStringList parts = version.split('.');
    if (!version.isEmpty()) {
        QByteArray info(52, '\0');
        auto put = [&info](int at, quint32 v) { qToLittleEndian(v, reinterpret_cast<uchar *>(info.data() + at)); };
        put(0, 0xFEEF04BD);
        put(4, 0x00010000);
        put(8, (parts.value(0).toUInt() << 16) | parts.value(1).toUInt());
        put(12, (parts.value(2).toUInt() << 16) | parts.value(3).toUInt());
        bytes += info;
    }
    for (int i = 0; bytes.size() < 51234; ++i)
        bytes += char(i % 251);
    return bytes;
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
    bool Run(const QString &program, const QStringList &args) override
    {
        started << program;
        arguments << args;
        QFile f(program);
        if (f.open(QIODevice::ReadOnly))
            seenBytes = f.readAll();
        return accept;
    }
};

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

}

// The update check against the web stand-in, with a stub in place of starting the
// setup program.
class TstUpdateCheck : public QObject
{
    Q_OBJECT
    TestEnv env;
    WebStandin web;
    StubRunner runner;

    QString setupFile() const { return UpdatePaths::SetupFile(); }

private slots:
    void initTestCase()
    {
        QVERIFY(web.start());
        SetSetupRunner(&runner);
    }
    void cleanupTestCase() { SetSetupRunner(nullptr); }
    void init()
    {
        Config::setOverride("Web/UpdateHost", web.baseUrl());
        Timings::set(Timings::UpdateMessagePause, 0);
        Timings::set(Timings::UpdateRunPause, 0);
        Timings::set(Timings::WebTransfer, 3000);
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
                                                       // never answers: its wait ends at the transfer limit)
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
            web.serve(kDigestPath, digestOf(setup) + "  OrviProfessionalSetup.exe\n");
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
        // limit (3 s here), then ends as a failed one.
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
