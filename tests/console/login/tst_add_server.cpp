#include <QtTest>

#include "AccountSlots.h"
#include "AccountTestKit.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "Separators.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QComboBox>

// The add-own-server form against the stand-in engine.
class TstAddServer : public QObject
{
    Q_OBJECT
    TestEnv env;
    EngineStandin engine;

private slots:
    void initTestCase()
    {
        QVERIFY(engine.start());
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        Timings::set(Timings::ReceiveLimit, 500);
    }
    void init()
    {
        engine.clearScripts();
        engine.clearLog();
        engine.setListening(true);
    }

    void addServer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("secondary");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("engine");   // accept, refuse, down
        QTest::addColumn<QByteArrayList>("sent");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("added");
        const QString exists = "Server with this name exists. Choose another name...";
        QTest::newRow("accepted") << "Studio B" << "sip.studio-b.fm" << "10.0.0.2" << 1 << "accept"
                                  << QByteArrayList{"61$Studio B$sip.studio-b.fm$10.0.0.2$1"} << QStringList() << true;
        QTest::newRow("secure server") << "Studio C" << "a.fm" << "b.fm" << 0 << "accept"
                                       << QByteArrayList{"61$Studio C$a.fm$b.fm$0"} << QStringList() << true;
        QTest::newRow("refused") << "Studio B" << "sip.studio-b.fm" << "10.0.0.2" << 0 << "refuse"
                                 << QByteArrayList{"61$Studio B$sip.studio-b.fm$10.0.0.2$0"}
                                 << QStringList{"Add Server command Failed!!!"} << false;
        QTest::newRow("engine down") << "Studio B" << "a.fm" << "b.fm" << 0 << "down" << QByteArrayList()
                                     << QStringList{EngineCommand::ConnectFailureText} << false;
        QTest::newRow("name exists") << "Home" << "a.fm" << "b.fm" << 0 << "accept" << QByteArrayList()
                                     << QStringList{exists} << false;
        QTest::newRow("name differs in case") << "home" << "a.fm" << "b.fm" << 0 << "accept"
                                              << QByteArrayList{"61$home$a.fm$b.fm$0"} << QStringList() << true;
        QTest::newRow("a blank is a name") << " " << "a.fm" << "b.fm" << 0 << "accept"
                                           << QByteArrayList{"61$ $a.fm$b.fm$0"} << QStringList() << true;
        QTest::newRow("empty secondary") << "Studio B" << "a.fm" << "" << 0 << "accept" << QByteArrayList()
                                         << QStringList() << false;
        QTest::newRow("name holding $") << "Studio$B" << "a.fm" << "b.fm" << 0 << "accept" << QByteArrayList()
                                        << QStringList{Separators::refusalText("Server Name", "$")} << false;
        QTest::newRow("address holding $") << "Studio B" << "a.fm$5060" << "b.fm" << 0 << "accept" << QByteArrayList()
                                           << QStringList{Separators::refusalText("Server Primary URL", "$")} << false;
    }
    void addServer()
    {
        QFETCH(QString, name);
        QFETCH(QString, primary);
        QFETCH(QString, secondary);
        QFETCH(int, type);
        QFETCH(QString, engine);
        QFETCH(QByteArrayList, sent);
        QFETCH(QStringList, messages);
        QFETCH(bool, added);
        if (engine == "refuse")
            this->engine.script("61", EngineStandin::Response::refuse());
        if (engine == "down")
            this->engine.setListening(false);

        QComboBox serverLocationCb;
        serverLocationCb.addItems({"Home", "Local Login"});
        ScriptedDialogs dialogs;
        AddServerForm *holder = nullptr;
        bool visibleAfterPress = false;
        whenShown(dialogs, "AddServerDialog", [&](QDialog *dialog) {
            typeInto(holder->qServerNameEdit, name);
            typeInto(holder->qServerPrimaryIPEdit, primary);
            typeInto(holder->qServerSecondaryIPEdit, secondary);
            holder->qServerTypeCB->setCurrentIndex(type);
            click(holder->qAddServerTB);
            visibleAfterPress = dialog->isVisible();
        });
        AccountSlots::ServerManagement(holder, &serverLocationCb);

        QCOMPARE(this->engine.commands(), sent);
        QCOMPARE(shownMessages(dialogs), messages);
        QCOMPARE(visibleAfterPress, !added);
        QCOMPARE(serverLocationCb.count(), added ? 3 : 2);
        if (added)
            QCOMPARE(serverLocationCb.currentText(), name);
        delete holder;
    }

    void closeChangesNothingAndReopeningStartsEmpty()
    {
        QComboBox serverLocationCb;
        serverLocationCb.addItem("Home");
        ScriptedDialogs dialogs;
        AddServerForm *holder = nullptr;
        whenShown(dialogs, "AddServerDialog", [&](QDialog *dialog) {
            typeInto(holder->qServerNameEdit, "Studio B");
            holder->qServerTypeCB->setCurrentIndex(1);
            click(holder->qCloseTB);
            QVERIFY(!dialog->isVisible());
        });
        AccountSlots::ServerManagement(holder, &serverLocationCb);
        QCOMPARE(serverLocationCb.count(), 1);
        QVERIFY(engine.commands().isEmpty());

        dialogs.onExec(nullptr);
        AccountSlots::ServerManagement(holder, &serverLocationCb);
        QVERIFY(holder->qServerNameEdit->text().isEmpty());
        QCOMPARE(holder->qServerTypeCB->currentText(), QString("Secure Server"));
        delete holder;
    }
};

QTEST_MAIN(TstAddServer)
#include "tst_add_server.moc"
