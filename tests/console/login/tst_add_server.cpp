#include <QtTest>

#include "LoginTestKit.h"
#include "ShownTip.h"
#include "AccountSlots.h"
#include "AccountTestKit.h"
#include "EngineCommand.h"
#include "Separators.h"
#include "TypedText.h"
#include "TestEnv.h"
#include "Timings.h"

#include <QComboBox>
#include <QLabel>

// The add-own-server form of the main window's login page against the stand-in engine.
class TstAddServer : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;

    // The login page with a server entry "Home" besides the engine's; the engine's
    // log starts empty.
    void loginPage()
    {
        bench.build();
        g_MainForm.serverLocationCb->addItem("Home");
        bench.engine.clearLog();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
        // The engine answers every command here: it is waited for a minute, however
        // busy the machine.
        Timings::set(Timings::ReceiveLimit, 60000);
    }
    void init()
    {
        bench.engine.clearScripts();
        bench.engine.clearLog();
        bench.engine.setListening(true);
    }
    void cleanup()
    {
        bench.engine.setListening(true);
        LoginBench::reset();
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
        // The demo station keeps the servers it was told: each row names its own.
        QTest::newRow("refused") << "Studio R" << "sip.studio-b.fm" << "10.0.0.2" << 0 << "refuse"
                                 << QByteArrayList{"61$Studio R$sip.studio-b.fm$10.0.0.2$0"}
                                 << QStringList{"Add Server command Failed!!!"} << false;
        QTest::newRow("engine down") << "Studio D" << "a.fm" << "b.fm" << 0 << "down" << QByteArrayList()
                                     << QStringList{EngineCommand::ConnectFailureText} << false;
        QTest::newRow("name exists") << "Home" << "a.fm" << "b.fm" << 0 << "accept" << QByteArrayList()
                                     << QStringList{exists} << false;
        QTest::newRow("name differs in case") << "home" << "a.fm" << "b.fm" << 0 << "accept"
                                              << QByteArrayList{"61$home$a.fm$b.fm$0"} << QStringList() << true;
        QTest::newRow("a blank is a name") << " " << "a.fm" << "b.fm" << 0 << "accept"
                                           << QByteArrayList{"61$ $a.fm$b.fm$0"} << QStringList() << true;
        QTest::newRow("empty secondary") << "Studio E" << "a.fm" << "" << 0 << "accept" << QByteArrayList()
                                         << QStringList() << false;
        QTest::newRow("name holding $") << "Studio$B" << "a.fm" << "b.fm" << 0 << "accept" << QByteArrayList()
                                        << QStringList{Separators::refusalText("Server Name", "$")} << false;
        QTest::newRow("address holding $") << "Studio H" << "a.fm$5060" << "b.fm" << 0 << "accept" << QByteArrayList()
                                           << QStringList{Separators::refusalText("Server Primary URL", "$")} << false;
        // The command carries one byte a character: the rest would arrive as "?".
        QTest::newRow("Latin-1 name") << QString::fromUtf8("Studio \u00c5") << "a.fm" << "b.fm" << 0 << "accept"
                                      << QByteArrayList{"61$Studio \xc5$a.fm$b.fm$0"} << QStringList() << true;
        QTest::newRow("name beyond Latin-1")
            << QString::fromUtf8("Studio \u03a9") << "a.fm" << "b.fm" << 0 << "accept" << QByteArrayList()
            << QStringList{QString::fromUtf8("Server Name must not contain \"\u03a9\" (U+03A9).")} << false;
        QTest::newRow("address beyond Latin-1")
            << "Studio I" << "a.fm" << QString::fromUtf8("\u65e5.fm") << 0 << "accept" << QByteArrayList()
            << QStringList{QString::fromUtf8("Server Secondary URL must not contain \"\u65e5\" (U+65E5).")} << false;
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
        loginPage();
        if (engine == "refuse")
            bench.engine.script("61", EngineStandin::Response::refuse());
        if (engine == "down")
            bench.engine.setListening(false);

        QComboBox *serverLocationCb = g_MainForm.serverLocationCb;
        const int entries = serverLocationCb->count();
        ScriptedDialogs dialogs;
        bool visibleAfterPress = false;
        whenShown(dialogs, "AddServerDialog", [&](QDialog *dialog) {
            AddServerForm *holder = g_MainForm.pAddServerForm;
            retypeText(holder->qServerNameEdit, name);
            retypeText(holder->qServerPrimaryIPEdit, primary);
            retypeText(holder->qServerSecondaryIPEdit, secondary);
            holder->qServerTypeCB->setCurrentIndex(type);
            click(holder->qAddServerTB);
            visibleAfterPress = dialog->isVisible();
        });
        emit g_MainForm.findServersLabel->linkActivated("#");

        QCOMPARE(bench.engine.commands(), sent);
        QCOMPARE(shownMessages(dialogs), messages);
        QCOMPARE(visibleAfterPress, !added);
        QCOMPARE(serverLocationCb->count(), entries + (added ? 1 : 0));
        if (added)
            QCOMPARE(serverLocationCb->currentText(), name);
    }

    // The form's tip, which shows where the pointer rests on the form itself,
    // is readable.
    void formTipReadable()
    {
        loginPage();
        ScriptedDialogs dialogs;
        QString text;
        int readable = -1;
        whenShown(dialogs, "AddServerDialog", [&](QDialog *dialog) {
            const QPoint margin(2, 2);
            QVERIFY(!dialog->childAt(margin));
            if (QWidget *tip = ShowTipOf(dialog, margin)) {
                text = static_cast<QLabel *>(tip)->text();
                readable = ReadablePixels(tip);
            }
            click(g_MainForm.pAddServerForm->qCloseTB);
        });
        emit g_MainForm.findServersLabel->linkActivated("#");
        QCOMPARE(text, QString("Add Own Servers"));
        QVERIFY2(readable >= 20, qPrintable(QString::number(readable)));
    }

    void closeChangesNothingAndReopeningStartsEmpty()
    {
        loginPage();
        const int entries = g_MainForm.serverLocationCb->count();
        ScriptedDialogs dialogs;
        whenShown(dialogs, "AddServerDialog", [&](QDialog *dialog) {
            AddServerForm *holder = g_MainForm.pAddServerForm;
            typeInto(holder->qServerNameEdit, "Studio B");
            holder->qServerTypeCB->setCurrentIndex(1);
            click(holder->qCloseTB);
            QVERIFY(!dialog->isVisible());
        });
        emit g_MainForm.findServersLabel->linkActivated("#");
        QCOMPARE(g_MainForm.serverLocationCb->count(), entries);
        QVERIFY(bench.engine.commands().isEmpty());

        dialogs.onExec(nullptr);
        emit g_MainForm.findServersLabel->linkActivated("#");
        QVERIFY(g_MainForm.pAddServerForm->qServerNameEdit->text().isEmpty());
        QCOMPARE(g_MainForm.pAddServerForm->qServerTypeCB->currentText(), QString("Secure Server"));
    }
};

QTEST_MAIN(TstAddServer)
#include "tst_add_server.moc"
