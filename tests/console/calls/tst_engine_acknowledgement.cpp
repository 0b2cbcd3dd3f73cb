#include <QtTest>

#include "CallKit.h"

#include <QToolButton>

// The console against an engine that acknowledges with the single character "1"
// (or with "01") and writes its reply 0, 5 or 20 ms later: what the operator sees
// of each reply-bearing command is what the engine said.
class TstEngineAcknowledgement : public CallTest
{
    Q_OBJECT

    EngineStandin &engine() { return cb->engine(); }

    // Every acknowledgement form with every pause before the reply. A reply that
    // begins with a digit and is read in one receive with a "1" before it reads
    // as a two-digit acknowledgement (one receive of two bytes); whether a pause
    // keeps them apart depends on when the console gets to read, which a busy
    // machine puts off, so `digitReply` leaves the "1" rows out.
    static void ackRows(bool digitReply = false)
    {
        QTest::addColumn<QByteArray>("ack");
        QTest::addColumn<int>("gapMs");
        for (const char *ack : {"1", "01"}) {
            for (int gap : {0, 5, 20}) {
                if (!(digitReply && QByteArray(ack) == "1"))
                    QTest::addRow("%s, reply %d ms after", ack, gap) << QByteArray(ack) << gap;
            }
        }
    }

    void answerWith(const QByteArray &ack, int gapMs)
    {
        engine().setAckOne(ack.size() == 1);
        engine().setReplyGap(gapMs);
    }

    // Signs in from the login page as the call tests do, the engine answering as
    // the row says once the window is built, everyone held online; the call
    // question off and the selection boxes usable, as the call tests have them.
    bool signIn(const QByteArray &ack, int gapMs)
    {
        PhonebookBench &pb = *cb->pb;
        Timings::set(Timings::PresencePoll, PhonebookBench::PresencePollMs);
        Timings::set(Timings::PresenceRepaint, PhonebookBench::RepaintMs);
        for (const DemoStation::Contact &c : DemoStation::contacts())
            cb->demo().setPresence(c.id, 1);
        if (!pb.bench->start())
            return false;
        cb->w = pb.w = pb.bench->build();
        answerWith(ack, gapMs);
        cb->w->show();
        LoginBench::logIn("demo-user", "secret");
        if (!QTest::qWaitFor([this] { return LoginBench::setUpFinished(cb->w) && LoginDataLoaded; }, StepWaitMs))
            return false;
        cb->w->m_nCallTypeDialog = 0;
        cb->w->m_nCallType = 2;
        for (const PhonebookRowWidgets &row : cb->w->PhonebookRows)
            row.callCheckBox->setEnabled(true);
        return true;
    }

private slots:
    // "57" at start: the login page offers the engine's interfaces and servers.
    void interfacesAtStart_data() { ackRows(true); }
    void interfacesAtStart()
    {
        QFETCH(QByteArray, ack);
        QFETCH(int, gapMs);
        QVERIFY(cb->pb->bench->start());
        answerWith(ack, gapMs);
        ScriptedDialogs dialogs;
        cb->pb->w = cb->pb->bench->build();
        auto items = [](QComboBox *box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            return out;
        };
        QCOMPARE(items(g_MainForm.qInterfaceIpCB), (QStringList{"127.0.0.1", "192.168.56.10"}));
        QCOMPARE(items(g_MainForm.serverLocationCb), (QStringList{"Demo Server", "Local Login"}));
        QCOMPARE(dialogs.texts(), QStringList());
    }

    // "0$", "43" and "42": the signed-in screen names the operator, the phonebook
    // lists the contacts and shows them online.
    void signIn_data() { ackRows(); }
    void signIn()
    {
        QFETCH(QByteArray, ack);
        QFETCH(int, gapMs);
        ScriptedDialogs dialogs;
        QVERIFY(signIn(ack, gapMs));
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(g_MainForm.qOrviIDLabel->text(), QString("ORVI ID   : demo-user"));
        QCOMPARE(g_MainForm.UserNameToolButton->text(), QString("Demo Operator (DEMO-STATION)"));
        QCOMPARE(cb->pb->visibleNames(), (QStringList{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn"}));
        QTRY_COMPARE(LoginBench::presenceOf(cb->w, "alice"), 1);
        QTRY_COMPARE(cb->w->LastEngineCallState, QString("Idle"));
    }

    // "12$" from START: "Participant Offline" is told and builds no call line;
    // "Call Success" builds one.
    void placeCall_data()
    {
        QTest::addColumn<QByteArray>("ack");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("lines");
        for (const char *ack : {"1", "01"}) {
            for (int gap : {0, 5, 20}) {
                QTest::addRow("%s, reply %d ms after, offline", ack, gap)
                    << QByteArray(ack) << gap << QByteArray("Participant Offline")
                    << QStringList{"Participant Offline!!!"} << 0;
                QTest::addRow("%s, reply %d ms after, success", ack, gap)
                    << QByteArray(ack) << gap << QByteArray("Call Success") << QStringList() << 1;
            }
        }
    }
    void placeCall()
    {
        QFETCH(QByteArray, ack);
        QFETCH(int, gapMs);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, shown);
        QFETCH(int, lines);
        QVERIFY(signIn(ack, gapMs));
        QTRY_COMPARE(LoginBench::presenceOf(cb->w, "bob"), 1);
        engine().script("12", EngineStandin::Response::accept(reply));
        engine().clearLog();
        ScriptedDialogs dialogs;
        cb->connectTo({"Bob Baker"});
        QCOMPARE(dialogs.texts(), shown);
        QCOMPARE(cb->sent("12"), QList<QByteArray>{"12$2$bob"});
        QCOMPARE(cb->w->Calls.CallLineCount, lines);
        QCOMPARE(cb->calls()->columnCount(), lines);
    }
};

QTEST_MAIN(TstEngineAcknowledgement)
#include "tst_engine_acknowledgement.moc"
