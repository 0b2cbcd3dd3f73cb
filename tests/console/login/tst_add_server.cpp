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

    // An engine stopped (kill -STOP) while Add Server waits: the press is not
    // said to have failed, as the engine may still add the server. Pressed again
    // while it still answers nothing, it sends nothing and says why. Once it goes
    // on, the next press asks it for its servers: one it holds joins the server
    // box, and is not sent again (the press that asks for it as it went gets it
    // selected, the form closed; one with other addresses or another type is a
    // name that exists); one it refused is sent anew; an answer without its
    // servers, refused or cut short, is said to leave it unknown, and the press
    // sends nothing, as often as it comes, until an answer tells. Without a
    // press, a sign-in's answers settle it as well, saying once that it is not
    // known while they tell nothing.
    void lateAddServerIsSentOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("goesOn");     // what the engine makes of it: carry out, refuse, tell nothing
        QTest::addColumn<bool>("pressedWhileStopped");
        QTest::addColumn<QString>("read");       // its first answer to "57" after: whole, refused once, cut once
        QTest::addColumn<QString>("then");       // same name, other name, other URL, other type, sign-in
        QTest::addColumn<QStringList>("sentNames");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("gained"); // server box entries added, in order
        QTest::addColumn<bool>("formOpen");      // after the last press
        QTest::addColumn<QString>("engineHolds");
        const QString notAnswered =
            "The ORVI Engine has not answered the Add Server command in time: it may still carry it out.";
        const QString stillWaits =
            "The ORVI Engine has not answered the last Add Server yet: no Add Server is sent before it answers.";
        const QString notKnown = "It is not known whether the ORVI Engine has added the server: it answers again, "
                                 "but the Add Server it did not answer in time may or may not have been carried out.";
        const QString exists = "Server with this name exists. Choose another name...";
        QTest::newRow("carried out, pressed again while stopped and after")
            << "Late A" << "carry out" << true << "whole" << "same name" << QStringList{"Late A"}
            << QStringList{notAnswered, stillWaits} << QStringList{"Late A"} << false << "Late A";
        QTest::newRow("refused, pressed again")
            << "Late B" << "refuse" << false << "whole" << "same name" << QStringList{"Late B", "Late B"}
            << QStringList{notAnswered} << QStringList{"Late B"} << false << "Late B";
        QTest::newRow("carried out, another name pressed")
            << "Late C" << "carry out" << false << "whole" << "other name" << QStringList{"Late C", "Late C2"}
            << QStringList{notAnswered} << QStringList{"Late C", "Late C2"} << false << "Late C";
        // Each press meets a refused "57".
        QTest::newRow("carried out, servers never given, pressed twice")
            << "Late D" << "tell nothing" << false << "whole" << "same name" << QStringList{"Late D"}
            << QStringList{notAnswered, notKnown, notKnown} << QStringList{} << true << "Late D";
        QTest::newRow("carried out, then a sign-in")
            << "Late E" << "carry out" << false << "whole" << "sign-in" << QStringList{"Late E"}
            << QStringList{notAnswered} << QStringList{"Late E"} << false << "Late E";
        QTest::newRow("carried out, read refused once")
            << "Late F" << "carry out" << false << "refused once" << "same name" << QStringList{"Late F"}
            << QStringList{notAnswered, notKnown} << QStringList{"Late F"} << false << "Late F";
        QTest::newRow("carried out, read cut once")
            << "Late G" << "carry out" << false << "cut once" << "same name" << QStringList{"Late G"}
            << QStringList{notAnswered, notKnown} << QStringList{"Late G"} << false << "Late G";
        QTest::newRow("refused, read cut once")
            << "Late H" << "refuse" << false << "cut once" << "same name" << QStringList{"Late H", "Late H"}
            << QStringList{notAnswered, notKnown} << QStringList{"Late H"} << false << "Late H";
        QTest::newRow("carried out, read refused once, then a sign-in")
            << "Late I" << "carry out" << false << "refused once" << "sign-in" << QStringList{"Late I"}
            << QStringList{notAnswered, notKnown} << QStringList{"Late I"} << false << "Late I";
        QTest::newRow("carried out, read cut once, then a sign-in")
            << "Late J" << "carry out" << false << "cut once" << "sign-in" << QStringList{"Late J"}
            << QStringList{notAnswered, notKnown} << QStringList{"Late J"} << false << "Late J";
        QTest::newRow("carried out, primary URL corrected")
            << "Late K" << "carry out" << false << "whole" << "other URL" << QStringList{"Late K"}
            << QStringList{notAnswered, exists} << QStringList{"Late K"} << true << "Late K";
        QTest::newRow("carried out, type changed")
            << "Late L" << "carry out" << false << "whole" << "other type" << QStringList{"Late L"}
            << QStringList{notAnswered, exists} << QStringList{"Late L"} << true << "Late L";
    }
    void lateAddServerIsSentOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, goesOn);
        QFETCH(bool, pressedWhileStopped);
        QFETCH(QString, read);
        QFETCH(QString, then);
        QFETCH(QStringList, sentNames);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, gained);
        QFETCH(bool, formOpen);
        QFETCH(QString, engineHolds);
        const ShortReceiveLimit shortLimit(1500);
        loginPage();
        QComboBox *servers = g_MainForm.serverLocationCb;
        QStringList before;
        for (int i = 0; i < servers->count(); ++i)
            before << servers->itemText(i);
        // The engine's next answer to "57" tells nothing: refused, or cut short
        // of its last server name by a close.
        auto spoilNextRead = [&] {
            if (read == "refused once") {
                bench.engine.scriptOnce("57", EngineStandin::Response::refuse());
            } else if (read == "cut once") {
                const QByteArray whole = bench.demo.interfaces();
                bench.engine.scriptOnce("57", EngineStandin::Response::accept(whole.left(whole.size() - 2)));
            }
        };
        ScriptedDialogs dialogs;
        bool open = false;
        whenShown(dialogs, "AddServerDialog", [&](QDialog *dialog) {
            AddServerForm *holder = g_MainForm.pAddServerForm;
            retypeText(holder->qServerNameEdit, name);
            retypeText(holder->qServerPrimaryIPEdit, "sip.late.fm");
            retypeText(holder->qServerSecondaryIPEdit, "10.0.0.7");
            bench.engine.setPaused(true);
            click(holder->qAddServerTB);
            if (pressedWhileStopped)
                click(holder->qAddServerTB);
            QVERIFY(dialog->isVisible());
            // Read when the engine goes on, as a stopped process reads what waited.
            if (goesOn == "refuse")
                bench.engine.scriptOnce("61", EngineStandin::Response::refuse());
            if (goesOn == "tell nothing")
                bench.engine.script("57", EngineStandin::Response::refuse());
            bench.engine.setPaused(false);
            QTRY_COMPARE(bench.engine.count("61") + bench.engine.count("57"), pressedWhileStopped ? 2 : 1);
            if (goesOn == "carry out")
                QTRY_VERIFY(bench.demo.interfaces().endsWith("$" + name.toLatin1()));
            if (then == "sign-in") {
                click(holder->qCloseTB);
            } else {
                if (read != "whole") {
                    spoilNextRead();
                    click(holder->qAddServerTB);
                    QVERIFY(dialog->isVisible());
                }
                if (goesOn == "tell nothing")
                    click(holder->qAddServerTB);
                if (then == "other name")
                    retypeText(holder->qServerNameEdit, name + "2");
                if (then == "other URL")
                    retypeText(holder->qServerPrimaryIPEdit, "sip.late2.fm");
                if (then == "other type")
                    holder->qServerTypeCB->setCurrentIndex(1 - holder->qServerTypeCB->currentIndex());
                click(holder->qAddServerTB);
            }
            open = dialog->isVisible();
        });
        emit g_MainForm.findServersLabel->linkActivated("#");
        if (then == "sign-in") {
            spoilNextRead();
            LoginBench::logIn("demo-user", "secret");
            QTRY_VERIFY(servers->findText(name) >= 0);
        }

        QStringList sent;
        for (const QByteArray &c : bench.engine.commands()) {
            if (c.startsWith("61$"))
                sent << QString::fromLatin1(c.split('$').value(1));
        }
        QCOMPARE(sent, sentNames);
        QCOMPARE(shownMessages(dialogs), messages);
        QStringList after;
        for (int i = 0; i < servers->count(); ++i)
            after << servers->itemText(i);
        QCOMPARE(after, before + gained);
        QCOMPARE(open, formOpen);
        if (then != "sign-in" && !formOpen)
            QCOMPARE(servers->currentText(), gained.last());
        // The engine holds each server once.
        const QStringList held = QString::fromLatin1(bench.demo.interfaces()).section("#@", 1).split('$');
        QCOMPARE(held.count(engineHolds), 1);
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
