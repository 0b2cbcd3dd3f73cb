#include <QtTest>

#include "AudioSettings.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "MainScreen.h"
#include "TestEnv.h"
#include "Timings.h"
#include "ValueRecords.h"

#include <QFrame>
#include <QTimer>

// The main window object, its value records and its worker threads.
class TstMainScreen : public QObject
{
    Q_OBJECT
    TestEnv env;

    // The poll's pause and the wait for a thread to end are a minute long, so
    // that a stop that cuts the pause short is told from one that sits either out,
    // however busy the machine.
    static void longPauses()
    {
        // The tests that call this allow a stop 30000 ms, half of either value, so sitting out one
        // pause of 60000 ms already fails them.
        Timings::set(Timings::StatusPoll, 60000);
        Timings::set(Timings::ThreadStop, 60000);
    }

private slots:
    void cleanup()
    {
        // QtTest calls this after each test and data row, also after a failed check, so
        // singletonWithDefaults can demand that no instance exists yet.
        MainScreen::ReleaseInstance();
        Timings::reset();
    }

    void singletonWithDefaults()
    {
        // existingInstance() only looks and gives null here; instance() creates the object on its
        // first call and returns the same one afterwards.
        QVERIFY(!MainScreen::existingInstance());
        MainScreen *w = MainScreen::instance();
        QCOMPARE(MainScreen::instance(), w);
        QCOMPARE(MainScreen::existingInstance(), w);
        QCOMPARE(w->m_nCurrentStatus, 1);
        QCOMPARE(w->m_nCallStatus, 3);
        QCOMPARE(w->m_nAllowAnonymousCalls, 1);
        QCOMPARE(w->m_nCallTypeDialog, 1);
        QCOMPARE(w->SipPort, 9141);
        QCOMPARE(w->m_nLocalSipPort, 9141);
        QCOMPARE(w->m_strJitterTolerance, QString("Least"));
        QCOMPARE(w->m_strJitterTolerance2, QString("Least"));
        QCOMPARE(w->m_strAudioDelay, QString("Off"));
        QCOMPARE(w->m_strChatFont, QString("0*0*0*MS Shell Dlg 2*8*50"));
        QCOMPARE(w->m_strChatColor, QString("#000000"));
        QCOMPARE(w->m_strMetadataProtocol, QString("Broadcast"));
        QCOMPARE(w->m_nMetadataProtocolIndex, 1);
        QCOMPARE(w->m_strMetadataDestination, QString("255.255.255.255"));
        QCOMPARE(w->m_nMetadataPtsUpdate, 2);
        QCOMPARE(w->m_nMuteRingtone, 2);
        QCOMPARE(w->m_nAdSenderPort, 32284);
        QCOMPARE(w->m_nAdReceiverPort, 32285);
        QVERIFY(!w->LocalLoginMode);
        QVERIFY(w->m_pAudioSettings);
        QVERIFY(!w->m_pSavedAudioSettings);
        QVERIFY(w->m_pInputMulticast && w->m_pOutputMulticast);
        QCOMPARE(w->m_pAudioSettings->Monitoring.DeviceText, QString("Off"));
        QCOMPARE(w->m_pAudioSettings->OutgoingCodecText, QString("AAC32"));
        QCOMPARE(w->m_pProcessingInfoFrame->geometry(), QRect(0, 0, 250, 100));
        // The lock must be the window's own member, by address: a caller locking another object
        // would exclude nobody.
        QCOMPARE(w->GetPresenceLock(), &w->m_csContacts);

        // A window that never built a tray, page or dialog goes without trouble,
        // and the next one is new.
        MainScreen::ReleaseInstance();
        // After the release the lookup must give null, not the address of the deleted window.
        QVERIFY(!MainScreen::existingInstance());
        MainScreen *again = MainScreen::instance();
        QCOMPARE(again->m_nCurrentStatus, 1);
    }

    void recordDefaultsAndCopies()
    {
        const friendsProfile contact;
        QCOMPARE(contact.Port, QString("9141"));
        QVERIFY(contact.Picture.isEmpty() && contact.Name.isEmpty() && contact.Identity.isEmpty() &&
                contact.Interface.isEmpty());
        const ParticipantState tile;
        QCOMPARE(tile.TalkbackStatus, 1);
        QVERIFY(!tile.SpeakerOn);
        const AudioSettings audio;
        QCOMPARE(audio.Monitoring.DeviceText, QString("Off"));
        QVERIFY(audio.Input.DeviceText.isEmpty() && audio.MixInput.DeviceText.isEmpty() &&
                audio.OnAir.DeviceText.isEmpty() && audio.Talkback.DeviceText.isEmpty());
        QCOMPARE(audio.Input.Mute, 1);
        QCOMPARE(audio.OnAir.Mute, 0);
        QCOMPARE(audio.Talkback.PanDirection, 1);

        // Changing a copy must leave the source as it was, so the records hold values and share no
        // state. The multicast settings get the same check below.
        friendsProfile copy = contact;
        copy.Port = "9150";
        copy.Name = "x";
        QCOMPARE(contact.Port, QString("9141"));
        QVERIFY(contact.Name.isEmpty());
        MulticastSettings m;
        m.Port = "5004";
        MulticastSettings n = m;
        n.Port = "6000";
        QCOMPARE(m.Port, QString("5004"));
    }

    void escapeStatement_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("plain") << QByteArray("abc") << QByteArray("abc");
        QTest::newRow("quotes and backslash") << QByteArray("a'b\"c\\") << QByteArray("a\\'b\\\"c\\\\");
        // The length 4 is needed because the first byte is zero, where a plain C string would end.
        // The four bytes become eight characters, with 0x1a written as \Z.
        QTest::newRow("controls") << QByteArray("\0\n\r\x1a", 4) << QByteArray("\\0\\n\\r\\Z");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void escapeStatement()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(MainScreen::EscapeStatement(in), out);
    }

    // The phonebook wait runs while the GUI thread reports a post-login timer
    // running, and ends once it reports none.
    void phonebookWaitEndsWithTheTimers()
    {
        // Set before the start, since a thread that finds no timer reported has no reason to keep
        // waiting.
        g_WaitForPhoneBookLoadThread.SetLoading(true);
        g_WaitForPhoneBookLoadThread.start();
        QTest::qWait(100);
        QVERIFY(g_WaitForPhoneBookLoadThread.isRunning());
        g_WaitForPhoneBookLoadThread.SetLoading(false);
        QVERIFY(g_WaitForPhoneBookLoadThread.wait(2000));
    }

    // Before main() returns every thread still running is stopped, so none
    // outlives the objects it uses.
    void exitStopsEveryThread()
    {
        EngineStandin engine;
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        g_bStatusPollRunning = true;
        g_nLocalInitStatus = 0;
        g_WaitForPhoneBookLoadThread.SetLoading(true);
        longPauses();
        const QList<WorkerThread *> threads{&g_GetCurrentStatusThread, &g_LocalInitThread,
                                            &g_WaitForPhoneBookLoadThread};
        for (WorkerThread *t : threads)
            t->start();
        // An entry in the engine's log proves that the poll is at work, so the stop below meets a
        // running thread and not one still starting.
        QTRY_VERIFY(engine.count("42") > 0);
        QElapsedTimer clock;
        clock.start();
        StopAllWorkerThreads();
        QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
        for (WorkerThread *t : threads)
            QVERIFY(!t->isRunning());
    }

    // Logout stops a running status poll without terminating it; a stopped
    // thread can be started again.
    void logoutStopsThePoll()
    {
        EngineStandin engine;
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        MainScreen *w = MainScreen::instance();
        longPauses();
        for (int round = 0; round < 2; ++round) {
            // Without an empty log the second round would be satisfied by the first round's entry
            // and might stop a thread that has not yet polled.
            engine.clearLog();
            // Set in each round, so that the restart does not depend on what the previous stop
            // left in the flag.
            g_bStatusPollRunning = true;
            g_GetCurrentStatusThread.start();
            QTRY_VERIFY(engine.count("42") > 0);
            QElapsedTimer t;
            t.start();
            w->StopWorkerThreadsForLogout();
            QVERIFY(!g_GetCurrentStatusThread.isRunning());
            QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        }
    }
};

QTEST_MAIN(TstMainScreen)
#include "tst_main_screen.moc"
