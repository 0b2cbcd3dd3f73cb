#include <QtTest>

#include "PhonebookKit.h"
#include "ShownPictures.h"

#include <QToolButton>

// The operator's own presence from the Status menus, told to the engine with
// "24$", on the real main window against the stand-in engine.
class TstOwnPresence : public QObject
{
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<PhonebookBench> pb;

    static QList<QAction *> buttonMenu(MainScreen *w)
    {
        return {w->StatusMenuInvisibleAction, w->StatusMenuOnlineAction, w->StatusMenuBusyAction,
                w->StatusMenuOnCallAction};
    }
    static QList<QAction *> submenu(MainScreen *w)
    {
        return {w->StatusSubmenuInvisibleAction, w->StatusSubmenuOnlineAction, w->StatusSubmenuBusyAction,
                w->StatusSubmenuOnCallAction};
    }
    static QList<bool> enabled(const QList<QAction *> &actions)
    {
        QList<bool> out;
        for (QAction *a : actions)
            out << a->isEnabled();
        return out;
    }

private slots:
    void init() { pb = std::make_unique<PhonebookBench>(); }
    void cleanup() { pb.reset(); }

    // Chosen from the presence button's menu or from ORVI > Online Status; the
    // button and both menus switch first, the presence is kept only when the
    // engine accepts.
    void chooseOwnPresence_data()
    {
        QTest::addColumn<bool>("fromButton");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("toolTip");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("busy accepted") << true << "Busy" << 2 << true << "Busy" << "Busy.png" << "";
        QTest::newRow("busy refused") << true << "Busy" << 2 << false << "Busy" << "Busy.png"
                                      << "Busy Status Command Failed.";
        QTest::newRow("invisible from the submenu") << false << "Invisible" << 0 << true << "Invisible"
                                                    << "Invisible.png" << "";
        QTest::newRow("on call refused") << false << "On Call" << 3 << false << "On Call" << "OnCall.png"
                                         << "On Call Status Command Failed.";
        QTest::newRow("online again") << true << "Online" << 1 << true << "Online" << "Online.png" << "";
    }
    void chooseOwnPresence()
    {
        QFETCH(bool, fromButton);
        QFETCH(QString, choice);
        QFETCH(int, code);
        QFETCH(bool, accepted);
        QFETCH(QString, toolTip);
        QFETCH(QString, icon);
        QFETCH(QString, refusal);
        QVERIFY(pb->signIn());
        MainScreen *w = pb->w;
        const QByteArray command = "24$" + QByteArray::number(code);
        if (!accepted)
            pb->engine().script(command, EngineStandin::Response::refuse());
        ScriptedDialogs dialogs;
        QMenu *menu = fromButton ? g_MainForm.hostOnlineStatusTb->menu()
                                 : PhonebookBench::submenu(w->qMenuORVI, "&Online Status");
        QVERIFY(menu);
        QVERIFY(PhonebookBench::choose(menu, choice));

        QCOMPARE(pb->engine().count("24"), 1);
        QVERIFY(pb->engine().commands().contains(command));
        QCOMPARE(dialogs.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(g_MainForm.hostOnlineStatusTb->toolTip(), toolTip);
        QVERIFY(IconShows(g_MainForm.hostOnlineStatusTb->icon(), ":/ORVI/Images/" + icon, QSize(16, 16)));
        // Both menus offer every presence but the chosen one, whatever the engine said.
        QList<bool> others{true, true, true, true};
        others[code] = false;
        QCOMPARE(enabled(buttonMenu(w)), others);
        QCOMPARE(enabled(submenu(w)), others);
        QCOMPARE(w->m_nCurrentStatus, accepted ? code : 1);
        QCOMPARE(OwnPresenceCode, accepted ? char('0' + code) : '1');
    }

    // An engine that cannot be reached changes nothing stored either.
    void engineUnreachable()
    {
        QVERIFY(pb->signIn());
        pb->engine().setListening(false);
        ScriptedDialogs dialogs;
        QVERIFY(PhonebookBench::choose(g_MainForm.hostOnlineStatusTb->menu(), "Busy"));
        QCOMPARE(dialogs.texts(), QStringList{EngineCommand::ConnectFailureText});
        QCOMPARE(g_MainForm.hostOnlineStatusTb->toolTip(), QString("Busy"));
        QCOMPARE(pb->w->m_nCurrentStatus, 1);
        QCOMPARE(OwnPresenceCode, '1');
    }

    // Under "Local Login" a choice only changes the button (On Call also offers
    // the way back to a server); nothing goes to the engine.
    void localLogin()
    {
        QVERIFY(pb->signIn("Local Login"));
        MainScreen *w = pb->w;
        w->StatusMenuLoginToServerAction->setEnabled(false);
        pb->engine().clearLog();
        ScriptedDialogs dialogs;
        QVERIFY(PhonebookBench::choose(g_MainForm.hostOnlineStatusTb->menu(), "On Call"));
        QCOMPARE(g_MainForm.hostOnlineStatusTb->toolTip(), QString("On Call"));
        QVERIFY(w->StatusMenuLoginToServerAction->isEnabled());
        QVERIFY(w->StatusSubmenuLoginAction->isEnabled());
        QVERIFY(w->StatusMenuOnCallAction->isEnabled());
        QCOMPARE(pb->engine().count("24"), 0);
        QCOMPARE(w->m_nCurrentStatus, 1);
        QCOMPARE(dialogs.count(), 0);
    }

    // Logout takes the own presence back to its start.
    void logoutResetsThePresence()
    {
        QVERIFY(pb->signIn());
        QVERIFY(PhonebookBench::choose(g_MainForm.hostOnlineStatusTb->menu(), "Busy"));
        QCOMPARE(pb->w->m_nCurrentStatus, 2);
        pb->w->LogOut();
        QCOMPARE(pb->w->m_nCurrentStatus, 1);
        QCOMPARE(OwnPresenceCode, '0');
    }
};

QTEST_MAIN(TstOwnPresence)
#include "tst_own_presence.moc"
