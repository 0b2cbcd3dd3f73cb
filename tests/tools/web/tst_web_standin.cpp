#include <QtTest>

#include "WebStandin.h"

#include <QTcpSocket>

namespace {
// The status stays 0 when no connection or no readable status line was had, so a comparison with
// an expected status fails.
struct Answer {
    QByteArray head;
    QByteArray body;
    int status = 0;
};

// One raw exchange, read until the server closes.
Answer get(quint16 port, const QByteArray &target, const QByteArray &headers = QByteArray())
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, port);
    if (!s.waitForConnected(StepWaitMs))
        return {};
    // Extra headers must each end in CRLF, because the last CRLF here is the blank line that
    // closes the request head.
    s.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers + "\r\n");
    QByteArray all;
    // Reading goes on to the close instead of stopping at Content-Length, so a body shorter than
    // promised shows up as such. A server that keeps the connection open costs one full
    // StepWaitMs.
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(StepWaitMs))
        all += s.readAll();
    // Bytes that arrived together with the close are still buffered when the state check ends the
    // loop.
    all += s.readAll();
    Answer a;
    const int end = all.indexOf("\r\n\r\n");
    a.head = all.left(end);
    // Without the check, a missing blank line (end = -1) would turn into mid(3) and pass part of
    // the head off as body.
    a.body = end < 0 ? QByteArray() : all.mid(end + 4);
    // "HTTP/1.1 " takes nine characters, so "HTTP/1.1 206 ..." yields 206.
    a.status = a.head.mid(9, 3).toInt();
    return a;
}
}

class TstWebStandin : public QObject
{
    Q_OBJECT
    WebStandin web;
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(web.start()); }
    void init()
    {
        web.clearResources();
        web.clearRequests();
        web.setDirectory(QString());
        web.serve("/file", QByteArray("0123456789"));
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("headLine");
        QTest::newRow("whole") << QByteArray("/file") << QByteArray() << 200 << QByteArray("0123456789")
                               << QByteArray("Content-Length: 10");
        // Both ends of a range are inclusive: 4-9 of ten bytes are the six bytes "456789".
        QTest::newRow("from offset") << QByteArray("/file") << QByteArray("Range: bytes=4-\r\n") << 206
                                     << QByteArray("456789") << QByteArray("Content-Range: bytes 4-9/10");
        QTest::newRow("closed range") << QByteArray("/file") << QByteArray("Range: bytes=2-3\r\n") << 206
                                      << QByteArray("23") << QByteArray("Content-Length: 2");
        QTest::newRow("from zero") << QByteArray("/file") << QByteArray("Range:bytes=0-\r\n") << 206
                                   << QByteArray("0123456789") << QByteArray("Content-Range: bytes 0-9/10");
        // Offset 10 is the first position after a ten-byte body, so nothing can be sent and the
        // answer names just the size.
        QTest::newRow("past the end") << QByteArray("/file") << QByteArray("Range: bytes=10-\r\n") << 416
                                      << QByteArray() << QByteArray("Content-Range: bytes */10");
        QTest::newRow("backwards range: whole") << QByteArray("/file") << QByteArray("Range: bytes=5-2\r\n") << 200
                                                << QByteArray("0123456789") << QByteArray("Content-Length: 10");
        // Twenty nines exceed even the unsigned 64-bit maximum of about 1.8e19; the header must
        // then be ignored, not wrapped to some other offset.
        QTest::newRow("range beyond 64 bits: whole")
            << QByteArray("/file") << QByteArray("Range: bytes=99999999999999999999-\r\n") << 200
            << QByteArray("0123456789") << QByteArray("Content-Length: 10");
        QTest::newRow("unknown") << QByteArray("/none") << QByteArray() << 404 << QByteArray("Not Found")
                                 << QByteArray("Connection: close");
        QTest::newRow("web form") << QByteArray("/phpnew/use/OrviNewUser/process.php?Name=a%26b") << QByteArray()
                                  << 200 << QByteArray("OK") << QByteArray("Content-Length: 2");
    }
    void answers()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, headers);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, headLine);
        const Answer a = get(web.port(), target, headers);
        QCOMPARE(a.status, status);
        QCOMPARE(a.body, body);
        QVERIFY2(a.head.contains(headLine), a.head.constData());
    }

    void redirectsCarryTheirLocation()
    {
        WebStandin::Resource r;
        r.status = 303;
        r.location = "/thanks.html";
        web.serve("/form.php", r);
        // The resource was served without a query, so this also checks that the query is left out
        // of the lookup.
        const Answer a = get(web.port(), "/form.php?x=1");
        QCOMPARE(a.status, 303);
        QVERIFY2(a.head.startsWith("HTTP/1.1 303 See Other\r\n"), a.head.constData());
        QVERIFY2(a.head.contains("\r\nLocation: /thanks.html\r\n"), a.head.constData());
        QVERIFY(!get(web.port(), "/file").head.contains("Location:"));
    }

    // Scripted head lines come before the answer's own, a header named twice too.
    void scriptedHeadLinesComeFirst()
    {
        WebStandin::Resource r;
        r.headers = {"Content-Range: bytes */5", "X-Mirror: two"};
        web.serve("/empty", r);
        const Answer a = get(web.port(), "/empty", "Range: bytes=0-\r\n");
        QCOMPARE(a.status, 416);
        QVERIFY2(a.head.contains("\r\nContent-Range: bytes */5\r\nX-Mirror: two\r\nContent-Range: bytes */0\r\n"),
                 a.head.constData());
    }

    void silentPathLogsAndNeverAnswers()
    {
        WebStandin::Resource r;
        r.silent = true;
        web.serve("/quiet.php", r);
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, web.port());
        QVERIFY(s.waitForConnected(StepWaitMs));
        s.write("GET /quiet.php?a=1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // The request is logged on another thread, hence the polling. Only once it is logged does
        // the silence checked next mean anything.
        QTRY_COMPARE(web.requestsFor("/quiet.php").size(), 1);
        // A closed connection would end this wait with false as well, so the state is checked
        // afterwards.
        QVERIFY(!s.waitForReadyRead(300));
        QCOMPARE(s.state(), QAbstractSocket::ConnectedState);
    }

    void logsPathQueryAndHeaders()
    {
        get(web.port(), "/phpnew/use/OrviNewUser/process.php?Name=a%20b&Email=x", "Range: bytes=0-\r\n");
        const auto log = web.requestsFor("/phpnew/use/OrviNewUser/process.php");
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0].method, QByteArray("GET"));
        // The query is logged as sent, with %20 still encoded, while header names are looked up in
        // lower case.
        QCOMPARE(log[0].query, QString("Name=a%20b&Email=x"));
        QCOMPARE(log[0].headers.value("range"), QByteArray("bytes=0-"));
    }

    void modes_data()
    {
        QTest::addColumn<int>("mode");   // 0 range ignored, 1 status, 2 dropped, 3 slow
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("range ignored") << 0 << 200 << QByteArray("0123456789");
        QTest::newRow("server error") << 1 << 500 << QByteArray("broken");
        QTest::newRow("dropped midway") << 2 << 206 << QByteArray("0123");
        QTest::newRow("slow pieces") << 3 << 206 << QByteArray("0123456789");
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        WebStandin::Resource r;
        r.body = "0123456789";
        r.honourRange = mode != 0;
        if (mode == 1) {
            r.status = 500;
            r.body = "broken";
        }
        if (mode == 2)
            r.failAfter = 4;
        if (mode == 3) {
            r.chunkSize = 3;
            r.chunkDelayMs = 30;
        }
        web.serve("/mode", r);
        QElapsedTimer clock;
        clock.start();
        // Each mode sends the same Range header, so 200 instead of 206 in mode 0 shows that the
        // range was ignored.
        const Answer a = get(web.port(), "/mode", "Range: bytes=0-\r\n");
        QCOMPARE(a.status, status);
        QCOMPARE(a.body, body);
        if (mode == 2)
            QVERIFY(a.head.contains("Content-Length: 10"));   // promised more than it sent
        // Ten bytes in pieces of three go out as 3+3+3+1, so four delays of 30 ms are expected,
        // less 10 ms of timer tolerance: 110 ms.
        if (mode == 3)
            QVERIFY(clock.elapsed() >= 4 * 30 - 10);
    }

    void servesADirectoryButNothingAboveIt()
    {
        QDir(dir.path()).mkpath("ORVIUpgrade");
        QFile f(dir.path() + "/ORVIUpgrade/version.ver");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("18.1.1.3");
        f.close();
        // The root is spelled with ".." on purpose: it must be resolved before requested paths are
        // compared with it.
        web.setDirectory(dir.path() + "/ORVIUpgrade/..");
        QCOMPARE(get(web.port(), "/ORVIUpgrade/version.ver").body, QByteArray("18.1.1.3"));
        // This path would lead back to an existing file inside the root, yet ".." in a request is
        // expected to be refused.
        QCOMPARE(get(web.port(), "/ORVIUpgrade/../ORVIUpgrade/version.ver").status, 404);
        QCOMPARE(get(web.port(), "/ORVIUpgrade").status, 404);
        // Paths that spell a file outside the served folder.
        web.setDirectory(dir.path() + "/ORVIUpgrade");
        QFile outside(dir.path() + "/secret");
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.write("secret");
        outside.close();
        const QString absolute = QFileInfo(outside).absoluteFilePath();
        // The absolute path is tried plainly and with an encoded slash, then "..", partly encoded.
        // The "%00" case would find version.ver if the name were cut at the null.
        for (const QString &path : {"/" + absolute, "/%2F" + absolute.mid(1), QString("/%2e%2e/secret"),
                                    QString("/..%2Fsecret"), QString("/version.ver%00")})
            QCOMPARE(get(web.port(), path.toLatin1()).status, 404);
        // The link itself lies inside the served folder, so only a check of its resolved target
        // can refuse it.
        QVERIFY(QFile::link(absolute, dir.path() + "/ORVIUpgrade/link"));
        QCOMPARE(get(web.port(), "/link").status, 404);
        // Shows that the folder is really being served, so the 404s above do not come from a wrong
        // root.
        QCOMPARE(get(web.port(), "/version.ver").body, QByteArray("18.1.1.3"));
    }
};

QTEST_GUILESS_MAIN(TstWebStandin)
#include "tst_web_standin.moc"
