/*
 * Tests the browser widget against a local TCP server that notes request lines, so no outside site
 * is needed. Navigation goes through dynamicCall and is judged by the first line the server
 * catches. The other cases check which control is refused and which message numbers are passed on.
 */
#include <QtTest>
#include <QTcpServer>
#include <QTcpSocket>

#include "WebBrowser.h"

namespace {

// Collects the request line of every HTTP request that reaches it; answers none.
class RequestCatcher : public QTcpServer
{
public:
    RequestCatcher()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // readyRead can fire again as headers arrive, so the mark keeps one line per
                    // connection; a partial line stays buffered until its end comes.
                    if (s->canReadLine() && !s->property("seen").toBool()) {
                        s->setProperty("seen", true);
                        requestLines << QString::fromLatin1(s->readLine()).trimmed();
                    }
                });
            }
        });
    }
    QString base() const { return QString("http://127.0.0.1:%1").arg(serverPort()); }
    QStringList requestLines;
};

}

class TstWebBrowser : public QObject
{
    Q_OBJECT
private slots:
    void navigateSendsTheGet_data()
    {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::newRow("user ID request")
            << "/phpnew/use/OrviNewUser/process.php?Name=Ann%20from%20Desktop&Email=ann@example.org&Phone=123"
               "&HostID=H1&RepID=R2";
        // The empty parameters between doubled ampersands must arrive unchanged.
        QTest::newRow("doubled separators") << "/alert.php?MsgID=0&&AdminID=(admin)&&StationID=S1&&OrviID=u1";
    }
    void navigateSendsTheGet()
    {
        QFETCH(QString, pathAndQuery);
        RequestCatcher web;
        // Port 0 lets the system pick a free port, so base() is right only after this call.
        QVERIFY(web.listen(QHostAddress::LocalHost, 0));
        QWidget window;
        auto *view = new WebBrowser(&window);
        window.show();
        QVERIFY(!view->isVisible());
        QCOMPARE(view->styleSheet(), QString("border:20px solid black"));

        // Before the control is set, nothing is sent.
        view->dynamicCall("Navigate(const QString&)", web.base() + "/before-control");
        QVERIFY(view->setControl("{8856F961-340A-11D0-A96B-00C04FD705A2}"));
        view->dynamicCall("Navigate(const QString&)", web.base() + pathAndQuery);
        QTRY_VERIFY(!web.requestLines.isEmpty());
        // Being first also shows that the earlier /before-control call sent nothing.
        QCOMPARE(web.requestLines.first(), "GET " + pathAndQuery + " HTTP/1.1");
        delete view;   // the request is never answered; deleting the view ends it quietly
    }

    void otherControlsAreUnavailable()
    {
        WebBrowser view(nullptr);
        QVERIFY(!view.setControl("{00000000-0000-0000-0000-000000000000}"));
        QVERIFY(view.control().isEmpty());
    }

    void keyMessages_data()
    {
        QTest::addColumn<int>("message");
        QTest::addColumn<bool>("toControl");
        // The rows sit on both sides of each edge: 255 and 266 are refused, 256 and 265 accepted.
        QTest::newRow("below the keyboard range") << 255 << false;
        QTest::newRow("key down") << 256 << true;
        QTest::newRow("unicode character") << 265 << true;
        QTest::newRow("above the keyboard range") << 266 << false;
    }
    void keyMessages()
    {
        QFETCH(int, message);
        QFETCH(bool, toControl);
        WebBrowser view(nullptr);
        // No control is set and 0x41 stays the same, so only the message number varies between
        // rows.
        QCOMPARE(view.translateKeyEvent(message, 0x41), toControl);
    }
};

QTEST_MAIN(TstWebBrowser)
#include "tst_web_browser.moc"
