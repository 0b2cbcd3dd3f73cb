#include <QtTest>

#include "ChatKit.h"

#include "PeerMessageReceipt.h"
#include "WorkerThreads.h"

#include <QElapsedTimer>
#include <QTcpSocket>

// Texts from other consoles on the peer port: kept under "Local Login", never
// listened for under a server sign-in; a receipt is capped in size and time, the
// kept texts are bounded, and logout ends the receiver at once.
class TstPeerReceipt : public QObject
{
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<ChatBench> cb;

    static quint16 port() { return quint16(qEnvironmentVariableIntValue("ORVI_PEER_PORT")); }
    static bool listening() { return CLanMessageChannel::instance()->GetSocket() >= 0; }

    // A peer: connects, writes, and closes unless told to stay.
    static bool send(const QByteArray &bytes, QTcpSocket *stay = nullptr)
    {
        QTcpSocket own;
        QTcpSocket &s = stay ? *stay : own;
        s.connectToHost(QHostAddress::LocalHost, port());
        if (!s.waitForConnected(StepWaitMs))
            return false;
        s.write(bytes);
        if (!bytes.isEmpty() && !s.waitForBytesWritten(StepWaitMs))
            return false;
        if (!stay) {
            s.disconnectFromHost();
            if (s.state() != QAbstractSocket::UnconnectedState)
                s.waitForDisconnected(StepWaitMs);
        }
        return true;
    }
    static QString lastText() { return LanMessageQueue.Texts().value(LanMessageQueue.Texts().size() - 1); }

private slots:
    void cleanup() { cb.reset(); }

    void localLoginKeepsEachText_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("kept");
        QTest::newRow("status probe") << QByteArray("J?U?X?LSA") << "J?U?X?LSA";
        QTest::newRow("longer than the cap") << QByteArray(1500, 'x') << QString(1000, 'x');
    }
    void localLoginKeepsEachText()
    {
        QFETCH(QByteArray, sent);
        QFETCH(QString, kept);
        cb = std::make_unique<ChatBench>();
        QVERIFY(cb->signInWith({}, "Local Login"));
        QTRY_VERIFY(g_RecvIMThread.isRunning() && listening());
        const int before = LanMessageQueue.Texts().size();
        QVERIFY(send(sent));
        QTRY_COMPARE(LanMessageQueue.Texts().size(), before + 1);
        QCOMPARE(lastText(), kept);
        QVERIFY(ChatBench::tabCount() == 0 && OutgoingTransferDialogs.isEmpty());   // nothing acts on it
    }

    // A peer that sends nothing, or holds its connection open without a word,
    // leaves nothing behind, and the next peer is heard.
    void silentPeers()
    {
        Timings::set(Timings::PeerRead, 300);
        cb = std::make_unique<ChatBench>();
        QVERIFY(cb->signInWith({}, "Local Login"));
        QTRY_VERIFY(listening());
        const int before = LanMessageQueue.Texts().size();
        QTcpSocket holder;
        QVERIFY(send(QByteArray(), &holder));
        // Given up on after the read time limit, not waited for.
        QVERIFY(holder.waitForDisconnected(StepWaitMs));
        send(QByteArray());   // may find the receiver between two peers
        // A text sent while the receiver is between two peers is lost, so the
        // next peer tries until it is heard.
        const auto heard = [] {
            if (LanMessageQueue.Texts().contains("after"))
                return true;
            send("after");
            return false;
        };
        QTRY_VERIFY(heard());
        QVERIFY(LanMessageQueue.Texts().size() > before);
        for (const QString &t : LanMessageQueue.Texts().mid(before))
            QCOMPARE(t, QString("after"));
        QCOMPARE(lastText(), QString("after"));
    }

    void serverSignInListensNot()
    {
        cb = std::make_unique<ChatBench>();
        QVERIFY(cb->signInWith({}, "Demo Server"));
        QVERIFY(!g_RecvIMThread.isRunning());
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(!peer.waitForConnected(1000));
    }

    // Logout ends a receiver waiting for a peer at once and keeps the texts;
    // the next "Local Login" listens again.
    void logoutEndsTheReceiver()
    {
        cb = std::make_unique<ChatBench>();
        QVERIFY(cb->signInWith({}, "Local Login"));
        QTRY_VERIFY(listening());
        QVERIFY(send("kept"));
        QTRY_COMPARE(lastText(), QString("kept"));
        // A receiver left waiting would hold the logout for the wait for a thread
        // to end, a minute here, far above a busy machine's delays.
        const auto threadStopKept = qScopeGuard([was = Timings::ms(Timings::ThreadStop)] {
            Timings::set(Timings::ThreadStop, was);
        });
        Timings::set(Timings::ThreadStop, 60000);
        QElapsedTimer clock;
        clock.start();
        cb->w->LogOut();   // what the menu's "LogOut" runs
        QVERIFY(!g_RecvIMThread.isRunning());
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port());
        QVERIFY(!peer.waitForConnected(500));
        QCOMPARE(lastText(), QString("kept"));

        LoginBench::logIn("demo-user", "secret", "Local Login");
        QTRY_VERIFY(g_RecvIMThread.isRunning() && listening());
    }

    void keptTextsAreBounded()
    {
        CLanMessageQueue queue;
        for (int i = 0; i < CLanMessageQueue::Limit + 5; ++i)
            queue.Append(QString::number(i));
        const QStringList texts = queue.Texts();
        QCOMPARE(texts.size(), int(CLanMessageQueue::Limit));
        QCOMPARE(texts.first(), QString("5"));
        QCOMPARE(texts.last(), QString::number(CLanMessageQueue::Limit + 4));
    }
};

QTEST_MAIN(TstPeerReceipt)
#include "tst_peer_receipt.moc"
