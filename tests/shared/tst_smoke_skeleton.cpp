/*
 * Answers a message box by script and expects a TCP client to fail when it connects to a local
 * port.
 */
#include <QtTest>
#include "CMsgBox.h"
#include "ScriptedDialogs.h"
#include "Server.h"
#include "TestEnv.h"

class TstSkeleton : public QObject
{
    Q_OBJECT
private slots:
    void scriptedBox()
    {
        ScriptedDialogs d;
        // Queued first, because the box has its result once constructed.
        d.answer(1);
        CMsgBox box("Yes_No", "Sure?");
        QCOMPARE(box.result, 1);
        QCOMPARE(d.lastText(), QString("Sure?"));
    }
    void refusedConnect()
    {
        Server s;
        s.Open(TestEnv::freePort(), "127.0.0.1", Server::TcpClient);
        QVERIFY(!s.Connect());
    }
};
QTEST_MAIN(TstSkeleton)
#include "tst_smoke_skeleton.moc"
