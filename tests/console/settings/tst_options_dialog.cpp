#include <QtTest>

#include "KernelSockets.h"

#include "OptionsKit.h"

#include "AccountSlots.h"
#include "AudioObjects.h"
#include "MenuChoice.h"
#include "Autostart.h"
#include "RegistryAccess.h"
#include "SettingsList.h"
#include "SettingsState.h"
#include "ShownText.h"
#include "WaitCursorWatch.h"

#include <QDirIterator>
#include <QGroupBox>
#include <QRadioButton>
#include <optional>

Q_DECLARE_METATYPE(EngineStandin::Response)

// The Options dialog driven like the operator drives it, against the stand-in
// engine: Save sends the settings list, the checks refuse bad fields, and the
// login data brings the settings back.
class TstOptionsDialog : public QObject
{
    Q_OBJECT
    TestEnv env;

    static QStringList fieldsOf(const QByteArray &command) { return QString::fromLatin1(command).split('$'); }

    // Every file under `folder`, by path, with its bytes.
    static QMap<QString, QByteArray> filesUnder(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            files.insert(file.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
        }
        return files;
    }

    // The demo station's login data with its settings part replaced.
    static QByteArray loginDataWithSettings(const QString &part)
    {
        DemoStation demo;
        QStringList parts = QString::fromLatin1(demo.loginData()).split("?*JUX*?");
        parts[5] = part;
        return parts.join("?*JUX*?").toLatin1();
    }

    // Signed in with no start-with-the-system entry, that choice ticked and saved
    // while the engine holds the Save: the Save is left unanswered.
    static bool saveLeftUnanswered(OptionsBench &o)
    {
        if (!o.start() || !o.logIn() || !Autostart::disable(RunValueName))
            return false;
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 4);
            click(d.qAutoLaunchCheckBox);
            o.engine().setPaused(true);
            click(d.qSaveButton);
        });
        return true;
    }

    // What Options shows when opened again (then cancelled): the outgoing codec,
    // Auto Launch, the fixed RTP port, STL Studio and its dial list, the
    // playlist repeat.
    struct Shown {
        QString codec;
        bool autoLaunch = false;
        QString rtpPort;
        bool stlStudio = false;
        QStringList dialList;
        bool repeat = false;
        bool operator==(const Shown &o) const
        {
            return codec == o.codec && autoLaunch == o.autoLaunch && rtpPort == o.rtpPort && stlStudio == o.stlStudio
                   && dialList == o.dialList && repeat == o.repeat;
        }
    };
    static Shown shownByOptions(OptionsBench &o)
    {
        Shown shown;
        o.openOptions([&](CSettingsDialog &d) {
            shown.codec = d.qSelectOutgoingCodecComboBox->currentText();
            choosePage(d, 4);
            shown.autoLaunch = d.qAutoLaunchCheckBox->isChecked();
            shown.rtpPort = d.qFixedRTPPortLineEdit->text();
            choosePage(d, 6);
            shown.stlStudio = d.qSTLstudioCb->isChecked();
            for (int i = 0; i < d.qDialList->count(); ++i)
                shown.dialList << d.qDialList->item(i)->text();
            shown.repeat = d.qRepearOnRB->isChecked();
            click(d.qCancelButton);
        });
        return shown;
    }

    static int visiblePhonebookRows()
    {
        int shown = 0;
        for (int row = 0; row < g_MainForm.qPhonebookTable->rowCount(); ++row)
            shown += g_MainForm.qPhonebookTable->isRowHidden(row) ? 0 : 1;
        return shown;
    }

private slots:
    void init()
    {
        qputenv("XDG_CONFIG_HOME", (env.root() + "/config").toLocal8Bit());
    }

    // With RTP port p the list carries p and p + 1; the payload holds 64 values and
    // ends in "$$" while both contact lists are empty.
    void saveSendsTheSixtyFourValues_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("rtp");
        QTest::addColumn<QString>("rtcp");
        QTest::newRow("defaults") << QString() << "16384" << "16385";
        QTest::newRow("16384 typed") << "16384" << "16384" << "16385";
        QTest::newRow("5004") << "5004" << "5004" << "5005";
        QTest::newRow("leading zeros") << "00080" << "80" << "81";
    }
    void saveSendsTheSixtyFourValues()
    {
        QFETCH(QString, typed);
        QFETCH(QString, rtp);
        QFETCH(QString, rtcp);
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        QString rtcpShown;
        bool closed = false;
        o.openOptions([&](CSettingsDialog &d) {
            if (!typed.isNull())
                typeInto(d.qFixedRTPPortLineEdit, typed);
            rtcpShown = d.qFixedRTCPPortLineEdit->text();
            click(d.qSaveButton);
            closed = !d.dialog->isVisible();
        });
        QCOMPARE(o.messages(), QStringList());
        QTRY_COMPARE(o.saves().size(), 1);
        const QByteArray sent = o.saves().first();
        QVERIFY(sent.endsWith("$$"));
        const QStringList fields = fieldsOf(sent);
        QCOMPARE(fields.size(), 1 + 64 + 2);
        QCOMPARE(fields.at(1 + SettingsList::RTPFixedPort), rtp);
        QCOMPARE(fields.at(1 + SettingsList::RTCPFixedPort), rtcp);
        QCOMPARE(fields.at(1 + SettingsList::IncomingCodec), QString("AAC128"));
        QCOMPARE(fields.at(1 + SettingsList::InputSource), QString("Microphone (Demo)"));
        QCOMPARE(fields.at(1 + SettingsList::MetadataDestination), QString("255.255.255.255"));
        QCOMPARE(fields.at(1 + SettingsList::ChatFontText), QString("0*0*0*MS Shell Dlg 2*8*50"));
        QCOMPARE(rtcpShown, rtcp);
        QVERIFY(closed);
        QCOMPARE(RTPFixedPort, rtp.toInt());
        QCOMPARE(RTCPFixedPort, rtcp.toInt());
    }

    // A device name holding colons (as Linux names its devices) reaches the engine
    // whole, so the next login finds the device again.
    void valueWithColonsIsSentWhole()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        o.openOptions([&](CSettingsDialog &d) {
            d.qInputSorceComboBox->addItem("hw:CARD=PCH,DEV=0");
            d.qInputSorceComboBox->setCurrentIndex(d.qInputSorceComboBox->count() - 1);
            click(d.qSaveButton);
        });
        QCOMPARE(o.messages(), QStringList());
        QTRY_COMPARE(o.saves().size(), 1);
        QCOMPARE(fieldsOf(o.saves().first()).at(1 + SettingsList::InputSource), QString("hw:CARD=PCH,DEV=0"));
    }

    // Each refused field: its text, the focus on it, nothing sent and nothing of
    // the dialog kept. A number that names no port is refused as letters are: an RTP
    // port whose RTCP port (one above) would pass 65535, a port above 65535, and
    // digits too many for any number.
    void badFieldsAreRefused_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString number = "Only Number Allowed!!!", address = "Enter IP Correctly!!!";
        QTest::newRow("RTP letters") << "qFixedRTPPortLineEdit" << "rtp" << number;
        QTest::newRow("RTP empty") << "qFixedRTPPortLineEdit" << "" << number;
        QTest::newRow("RTP 70001") << "qFixedRTPPortLineEdit" << "70001" << number;
        QTest::newRow("RTP 65535, RTCP 65536") << "qFixedRTPPortLineEdit" << "65535" << number;
        QTest::newRow("first number 0") << "qDestinationIPLineEdit" << "0.1.2.3" << address;
        QTest::newRow("last number 0") << "qDestinationIPLineEdit" << "10.1.2.0" << address;
        QTest::newRow("send port letters") << "qSendPortLineEdit" << "x1" << number;
        QTest::newRow("send port 65536") << "qSendPortLineEdit" << "65536" << number;
        QTest::newRow("receive port sign") << "qReceivePortLineEdit" << "+80" << number;
        QTest::newRow("receive port 70000") << "qReceivePortLineEdit" << "70000" << number;
        QTest::newRow("receive port beyond any number") << "qReceivePortLineEdit" << "99999999999" << number;
    }
    void badFieldsAreRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        const int rtp = RTPFixedPort, rtcp = RTCPFixedPort;
        const int sender = o.w->m_nAdSenderPort, receiver = o.w->m_nAdReceiverPort;
        const int codec = o.w->m_nOutgoingCodecIndex;
        QWidget *focused = nullptr;
        QLineEdit *edit = nullptr;
        bool open = false;
        o.openOptions([&](CSettingsDialog &d) {
            chooseEntry(d.qSelectOutgoingCodecComboBox, "AAC32");
            QVERIFY(d.qSelectOutgoingCodecComboBox->currentIndex() != codec);
            edit = d.dialog->findChild<QLineEdit *>(field);
            typeInto(edit, text);
            click(d.qSaveButton);
            focused = d.dialog->focusWidget();
            open = d.dialog->isVisible();
        });
        QCOMPARE(o.messages(), QStringList{message});
        QCOMPARE(focused, static_cast<QWidget *>(edit));
        QVERIFY(open);
        QCOMPARE(o.saves().size(), 0);
        QCOMPARE(o.w->m_nOutgoingCodecIndex, codec);
        QCOMPARE(RTPFixedPort, rtp);
        QCOMPARE(RTCPFixedPort, rtcp);
        QCOMPARE(o.w->m_nAdSenderPort, sender);
        QCOMPARE(o.w->m_nAdReceiverPort, receiver);
    }

    // The fields ask for port numbers and four numbers joined by any character;
    // what passes that is sent as it stands (port 0, letters for the dots).
    void fieldsSentAsTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("sent");
        QTest::newRow("RTP 0") << "qFixedRTPPortLineEdit" << "0" << int(SettingsList::RTPFixedPort) << "0";
        QTest::newRow("RTP 65534, RTCP 65535") << "qFixedRTPPortLineEdit" << "65534" << int(SettingsList::RTCPFixedPort)
                                               << "65535";
        QTest::newRow("letters for dots") << "qDestinationIPLineEdit" << "1a1b1c1"
                                          << int(SettingsList::MetadataDestination) << "1a1b1c1";
        QTest::newRow("send port 0") << "qSendPortLineEdit" << "0" << int(SettingsList::ADSenderPort) << "0";
        QTest::newRow("receive port 65535") << "qReceivePortLineEdit" << "0065535" << int(SettingsList::ADReceiverPort)
                                            << "65535";
    }
    void fieldsSentAsTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QString, sent);
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        o.openOptions([&](CSettingsDialog &d) {
            typeInto(d.dialog->findChild<QLineEdit *>(field), text);
            click(d.qSaveButton);
        });
        QCOMPARE(o.messages(), QStringList());
        QTRY_COMPARE(o.saves().size(), 1);
        QCOMPARE(fieldsOf(o.saves().first()).at(1 + position), sent);
    }

    void stlStudioNeedsADialList()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 6);
            click(d.qSTLstudioCb);
            click(d.qSaveButton);
        });
        QCOMPARE(o.messages(), QStringList{"Dial List is empty"});
        QCOMPARE(o.saves().size(), 0);
        QCOMPARE(o.w->m_nStlMode, 0);
    }

    // A Save that is refused (a field's check, the engine), cannot reach the
    // engine or is left unanswered puts nothing of the dialog in force: Options
    // opened again shows the settings as they were, the main window, its STL
    // indicator, its phonebook and the start-up entry stay as they were, and
    // the next Save sends what the Save before the failed one sent. A refused
    // field keeps the dialog open and Cancel closes it; the engine's failures
    // close it before the list goes out.
    void failedSaveLeavesTheSettingsInForce_data()
    {
        using Response = EngineStandin::Response;
        QTest::addColumn<QString>("field");      // refused by its check; empty: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("retyped");    // typed in its place for a second Save; empty: Cancel
        QTest::addColumn<bool>("listening");     // the engine takes connections
        QTest::addColumn<Response>("answer");    // the engine's answer to the list
        QTest::addColumn<QStringList>("messages");
        const QString number = "Only Number Allowed!!!", address = "Enter IP Correctly!!!",
                      failed = "Save Settings Command Failed!!!";
        Response silent;
        silent.silent = true;
        QTest::newRow("RTP port refused") << "qFixedRTPPortLineEdit" << "rtp" << "" << true << Response()
                                          << QStringList{number};
        QTest::newRow("PAD destination refused") << "qDestinationIPLineEdit" << "0.1.2.3" << "" << true << Response()
                                                 << QStringList{address};
        QTest::newRow("send port refused") << "qSendPortLineEdit" << "x1" << "" << true << Response()
                                           << QStringList{number};
        QTest::newRow("receive port refused") << "qReceivePortLineEdit" << "70000" << "" << true << Response()
                                              << QStringList{number};
        QTest::newRow("engine refuses") << "" << "" << "" << true << Response::refuse() << QStringList{failed};
        QTest::newRow("engine refuses after a refused port") << "qFixedRTPPortLineEdit" << "rtp" << "5004" << true
                                                             << Response::refuse() << QStringList{number, failed};
        QTest::newRow("engine out of reach") << "" << "" << "" << false << Response()
                                             << QStringList{EngineCommand::ConnectFailureText};
        QTest::newRow("engine silent") << "" << "" << "" << true << silent
                                       << QStringList{"The ORVI Engine has not answered the Save Settings command in "
                                                      "time: it may still carry it out.",
                                                      "The ORVI Engine has not saved the settings: the settings it "
                                                      "holds are not those of the Save it did not answer in time."};
    }
    void failedSaveLeavesTheSettingsInForce()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, retyped);
        QFETCH(bool, listening);
        QFETCH(EngineStandin::Response, answer);
        QFETCH(QStringList, messages);
        // An answer left out is waited for only so long, from before the sign-in.
        std::optional<ShortReceiveLimit> shortLimit;
        if (answer.silent)
            shortLimit.emplace(1500);
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        o.openOptions([&](CSettingsDialog &d) { click(d.qSaveButton); });
        QTRY_COMPARE(o.saves().size(), 1);
        const QByteArray savedBefore = o.saves().first();
        const int shownBefore = g_MainForm.codecCb->currentIndex();
        const Shown before = shownByOptions(o);
        QVERIFY(!before.autoLaunch && !before.stlStudio && !before.repeat);
        QVERIFY(before.codec != "AAC32");

        o.engine().scriptOnce("16", answer);
        const bool sent = listening && (field.isEmpty() || !retyped.isEmpty());
        bool openAfterSave = false;
        o.openOptions([&](CSettingsDialog &d) {
            chooseEntry(d.qSelectOutgoingCodecComboBox, "AAC32");
            choosePage(d, 4);
            click(d.qAutoLaunchCheckBox);
            choosePage(d, 6);
            click(d.qSTLstudioCb);
            d.qPhonebookList->findItems("Bob Baker", Qt::MatchExactly).value(0)->setSelected(true);
            click(d.qInsertPB);
            // The report/playlist page has no entry to show it by.
            click(d.qRepearOnRB);
            QVERIFY(d.qRepearOnRB->isChecked());
            if (!field.isEmpty())
                typeInto(d.dialog->findChild<QLineEdit *>(field), typed);
            if (!retyped.isEmpty()) {
                click(d.qSaveButton);
                typeInto(d.dialog->findChild<QLineEdit *>(field), retyped);
            }
            o.engine().setListening(listening);
            click(d.qSaveButton);
            o.engine().setListening(true);
            openAfterSave = d.dialog->isVisible();
            if (openAfterSave)
                click(d.qCancelButton);
        });
        QCOMPARE(openAfterSave, !sent && listening);
        QTRY_COMPARE(o.messages(), messages);
        QCOMPARE(o.saves().size(), sent ? 2 : 1);
        // Nothing was saved: the settings in force are those before the Save.
        QCOMPARE(g_MainForm.codecCb->currentIndex(), shownBefore);
        QVERIFY(!Autostart::isEnabled(RunValueName));
        QCOMPARE(g_MainForm.STLlabel->text(), QString());
        QCOMPARE(visiblePhonebookRows(), 4);
        QCOMPARE(shownByOptions(o), before);
        o.openOptions([&](CSettingsDialog &d) { click(d.qSaveButton); });
        QTRY_COMPARE(o.saves().size(), sent ? 3 : 2);
        QCOMPARE(o.saves().last(), savedBefore);
    }

    // An engine stopped while signed in (kill -STOP): Save waits, with the wait
    // cursor over the window, says that the engine may still carry it out, and
    // the window keeps what it showed. Once the engine goes on it carries the Save out or refuses it,
    // answering a connection the console has closed; its next answer has the
    // console read back the settings it holds (its login data), without sending
    // the Save again. Holding the settings sent, it has the console take them
    // (the start-up entry among them) and say so; holding others, nothing is
    // written and the console says what it knows. Login data that give no
    // settings (refused, cut short) leave it unknown, said once, and are asked
    // for again until they tell.
    void lateSaveGoesByTheSettingsTheEngineHolds_data()
    {
        QTest::addColumn<bool>("saveRefused");   // by the engine, once it goes on
        QTest::addColumn<QString>("read");       // the read-back of the settings: whole, refused, refused once, cut once
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("taken");
        const QString carriedOut = "The ORVI Engine has saved the settings after all: the Save it did not answer in "
                                   "time was carried out.";
        const QString notHeld = "The ORVI Engine has not saved the settings: the settings it holds are not those of "
                                "the Save it did not answer in time.";
        const QString notKnown = "It is not known whether the ORVI Engine has saved the settings: it answers "
                                 "again, but the Save it did not answer in time may or may not have been carried out.";
        QTest::newRow("carried out") << false << "whole" << QStringList{carriedOut} << true;
        QTest::newRow("refused") << true << "whole" << QStringList{notHeld} << false;
        QTest::newRow("carried out, settings never given") << false << "refused" << QStringList{notKnown} << false;
        QTest::newRow("refused, settings never given") << true << "refused" << QStringList{notKnown} << false;
        QTest::newRow("carried out, settings refused once")
            << false << "refused once" << QStringList{notKnown, carriedOut} << true;
        QTest::newRow("refused, settings cut once") << true << "cut once" << QStringList{notKnown, notHeld} << false;
    }
    void lateSaveGoesByTheSettingsTheEngineHolds()
    {
        QFETCH(bool, saveRefused);
        QFETCH(QString, read);
        QFETCH(QStringList, shown);
        QFETCH(bool, taken);
        // Long beside the wait sign's moment, short beside every other bound
        // the console knows (the worker threads' 5 s among them): the wait
        // measured below tells this bound from any other.
        const int limit = 1000;
        const ShortReceiveLimit shortLimit(limit);
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        const QString notAnswered =
            "The ORVI Engine has not answered the Save Settings command in time: it may still carry it out.";
        // No entry left by an earlier save: the late one is the one that writes it.
        QVERIFY(Autostart::disable(RunValueName));
        qint64 ms = -1;
        std::unique_ptr<WaitCursorWatch> watch;
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 4);
            click(d.qAutoLaunchCheckBox);
            o.engine().setPaused(true);
            watch = std::make_unique<WaitCursorWatch>();
            QElapsedTimer held;
            held.start();
            click(d.qSaveButton);
            ms = held.elapsed();
            watch->stop();
        });
        QVERIFY(watch);
        QCOMPARE(o.messages(), QStringList{notAnswered});
        QVERIFY2(ms >= limit - 20 && ms < 2 * limit + 2000, qPrintable(QString::number(ms)));
        QVERIFY(watch->seen());
        QVERIFY(!Autostart::isEnabled(RunValueName));
        QCOMPARE(o.saves().size(), 0);
        // Whether the engine has it is not known: Options shows the settings saved last.
        QVERIFY(!shownByOptions(o).autoLaunch);
        const QMap<QString, QByteArray> filesBefore = filesUnder(env.root());
        // Saved again while the engine still answers nothing: no second "16$",
        // and the dialog stays open on the operator's choice.
        const QString stillAwaited =
            "The ORVI Engine has not answered the last Save Settings yet: no Save Settings is sent before it answers.";
        bool openAfterSave = false;
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 4);
            click(d.qAutoLaunchCheckBox);
            click(d.qSaveButton);
            openAfterSave = d.dialog->isVisible() && d.qAutoLaunchCheckBox->isChecked();
            click(d.qCancelButton);
        });
        QCOMPARE(o.messages(), QStringList({notAnswered, stillAwaited}));
        QVERIFY(openAfterSave);
        const int loginDataAsked = o.engine().count("43");

        // Read when the engine goes on, as a stopped process reads what waited.
        if (saveRefused)
            o.engine().script("16", EngineStandin::Response::refuse());
        if (read == "refused")
            o.engine().script("43", EngineStandin::Response::refuse());
        if (read == "refused once")
            o.engine().scriptOnce("43", EngineStandin::Response::refuse());
        if (read == "cut once") {
            const QByteArray whole = o.bench->demo.loginData();
            o.engine().scriptOnce("43", EngineStandin::Response::accept(whole.left(whole.size() / 2)));
        }
        o.engine().setPaused(false);
        QTRY_COMPARE(o.messages().size(), 2 + shown.size());
        QCOMPARE(o.messages(), QStringList({notAnswered, stillAwaited}) + shown);
        QCOMPARE(o.saves().size(), 1);
        if (read == "refused") {
            // Asked for again at the status display, without a word more.
            QTRY_VERIFY(o.engine().count("43") > loginDataAsked + 3);
            QCOMPARE(o.messages(), QStringList({notAnswered, stillAwaited}) + shown);
        } else {
            QCOMPARE(o.engine().count("43"), loginDataAsked + shown.size());
        }
        QCOMPARE(LoginState.load(), 1);
        QCOMPARE(shownByOptions(o).autoLaunch, taken);
        const QString entry = Autostart::filePath(RunValueName);
        if (taken) {
            QFile file(entry);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(entry + " was not written"));
            QCOMPARE(file.readAll(), "[Desktop Entry]\nType=Application\nName=OrviProfessional\nExec="
                                         + QCoreApplication::applicationFilePath().toUtf8()
                                         + "\nX-GNOME-Autostart-enabled=true\n");
        } else {
            QVERIFY2(!QFile::exists(entry), qPrintable(entry + " was written"));
            QCOMPARE(filesUnder(env.root()), filesBefore);
        }
    }

    // A LogOut left unanswered after the Save may have ended the sign-in whose
    // settings the login data would show: the console does not ask for them,
    // writes nothing and says that neither is known.
    void lateSaveAndLateLogOutAreNotKnown()
    {
        const int limit = 1000;
        const ShortReceiveLimit shortLimit(limit);
        OptionsBench o;
        QVERIFY(saveLeftUnanswered(o));
        QVERIFY(ChooseMenuEntry(o.w->qMenuORVI, "LogOut"));
        const QStringList notAnswered{
            "The ORVI Engine has not answered the Save Settings command in time: it may still carry it out.",
            "The ORVI Engine has not answered the LogOut command in time: it may still carry it out."};
        QCOMPARE(o.messages(), notAnswered);
        const int loginDataAsked = o.engine().count("43");

        o.engine().setPaused(false);
        QTRY_COMPARE(o.messages().size(), 4);
        QCOMPARE(o.messages(),
                 notAnswered + QStringList({"It is not known whether the ORVI Engine has saved the settings: it answers "
                                       "again, but the Save it did not answer in time may or may not have been "
                                       "carried out.",
                                       "It is not known whether the ORVI Engine has logged out: it answers again, "
                                       "but the LogOut it did not answer in time may or may not have been carried "
                                       "out. The console stays signed in."}));
        QCOMPARE(o.engine().count("43"), loginDataAsked);
        QVERIFY(!QFile::exists(Autostart::filePath(RunValueName)));
        QCOMPARE(LoginState.load(), 1);
        QVERIFY(!shownByOptions(o).autoLaunch);
    }

    // An engine that ends while it holds an unanswered Save (its connections
    // cut without a byte) answers nothing: the console does not say it answers
    // again, and writes nothing.
    void lateSaveOfAnEngineThatEnded()
    {
        const int limit = 1000;
        const ShortReceiveLimit shortLimit(limit);
        OptionsBench o;
        QVERIFY(saveLeftUnanswered(o));
        const QStringList notAnswered{
            "The ORVI Engine has not answered the Save Settings command in time: it may still carry it out."};
        QCOMPARE(o.messages(), notAnswered);
        const quint16 port = o.engine().port();
        // The status poll's next request waits on the engine, as the Save did.
        QTRY_VERIFY(KernelSockets::Any(port, true, {KernelSockets::Established}));
        o.engine().stop();
        // The connections the engine held are cut; the status poll tries again.
        QTRY_VERIFY(!KernelSockets::Any(port, true, {KernelSockets::Established, KernelSockets::CloseWait}));
        // A silence: the console would say so within a status poll or two
        // (20 ms apart here), long before this second has passed.
        QVERIFY(!QTest::qWaitFor([&] { return o.messages().size() > 1; }, 1000));
        QCOMPARE(o.messages(), notAnswered);
        QVERIFY(!QFile::exists(Autostart::filePath(RunValueName)));
        QCOMPARE(LoginState.load(), 1);
        QVERIFY(!shownByOptions(o).autoLaunch);
    }

    // A save rebuilds the user's last-log data with the Auto Login choice; the
    // rebuilt text stays in memory and the registry value keeps its content.
    void saveRebuildsTheLastLogData_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("ASCII") << "demo-user;secret;Demo Server;0:bob;pw;Far Server;1";
        QTest::newRow("outside ASCII") << QString::fromUtf8("demo-user;secret;Demo Server;0:j\xc3\xbcrgen;pw;Studio \xc3\x9c;1");
    }
    void saveRebuildsTheLastLogData()
    {
        QFETCH(QString, stored);
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        CRegistryKey *key = CRegistryKey::instance();
        QVERIFY(key->Create(Registry::Hive::CurrentUser, QLatin1String(ConsoleRegistryKey)));
        QVERIFY(key->SetTextValue(QString(), "Last Log Data", stored));
        key->Close();
        o.w->LastLogData.clear();
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 4);
            if (!d.qAutoLoginCheckBox->isChecked())
                click(d.qAutoLoginCheckBox);
            click(d.qSaveButton);
        });
        QTRY_COMPARE(o.saves().size(), 1);
        const QString expected = AccountSlots::UpdateLastLogData(
            stored, InstanceNumber, g_MainForm.qUserNameCB->currentText(), g_MainForm.passwdLineEdit->text(),
            g_MainForm.serverLocationCb->currentText(), 1);
        QVERIFY(expected.contains(";1"));
        QCOMPARE(o.w->LastLogData, expected);
        QCOMPARE(QString::fromLocal8Bit(ReadConsoleRegistryValue("Last Log Data")), stored);
    }

    // A value or an identity holding a separator would shift what follows it.
    void separatorsAreRefused()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        o.addPhonebookRow("Dave", "da#ve");
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 2);
            o.dialogs.answer(QVariant::fromValue(QFont("Studio$Font", 9)));
            click(d.qChangeFontBtn);
            click(d.qSaveButton);
            // The font back to one the list can carry; the identity is refused next.
            o.dialogs.answer(QVariant::fromValue(QFont("Verdana", 9)));
            click(d.qChangeFontBtn);
            choosePage(d, 6);
            click(d.qSTLstudioCb);
            d.qPhonebookList->findItems("Dave", Qt::MatchExactly).value(0)->setSelected(true);
            click(d.qInsertPB);
            click(d.qSaveButton);
        });
        QCOMPARE(o.messages(), (QStringList{"Chat Font must not contain \"$\".",
                                            "Auto Dial List entry must not contain \"#\"."}));
        QCOMPARE(o.saves().size(), 0);
    }

    // Save while logged out keeps the two start-up choices; the next login applies
    // them over the engine's values and sends nothing.
    void loggedOutSaveIsAppliedAtLogin()
    {
        OptionsBench o;
        QVERIFY(o.start());
        bool onlyStartup = false;
        QString title;
        o.openOptions([&](CSettingsDialog &d) {
            onlyStartup = d.qStartUpSettingsGB->isVisible() && !d.qCodecSettingsGB->isVisible()
                          && !d.qSIPPortGB->isVisible() && !d.qSTUNOptionsGB->isVisible();
            for (int row = 0; row < 7; ++row)
                onlyStartup = onlyStartup && d.listWidget->item(row)->isHidden() == (row != 4);
            title = d.qStartUpSettingsGB->title();
            click(d.qAutoLoginCheckBox);
            click(d.qAutoLaunchCheckBox);
            click(d.qSaveButton);
        });
        QVERIFY(onlyStartup);
        QCOMPARE(title, QString("Startup Settings"));
        QVERIFY(CurrentSettingsDialog->pendingOfflineSave);
        QVERIFY(!CurrentSettingsDialog->dialog->isVisible());
        QCOMPARE(o.w->m_nAutoLoginStatus, 1);

        QVERIFY(o.logIn());
        QCOMPARE(o.w->m_nAutoLoginStatus, 1);
        QCOMPARE(o.w->m_nAutoLaunchStatus, 1);
        QCOMPARE(SampleRate.load(), 32000);
        QCOMPARE(o.w->SipPort, 9141);
        QVERIFY(!CurrentSettingsDialog->pendingOfflineSave);
        QCOMPARE(o.saves().size(), 0);
        QCOMPARE(o.messages(), QStringList());
    }

    // The settings of the login data: read whole or not at all.
    void loginSettings_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("loaded");
        QStringList values;
        for (int i = 0; i < 64; ++i)
            values << "0";
        values[SettingsList::IncomingCodec] = "AAC96";
        values[SettingsList::IncomingCodecIndex] = "two";
        values[SettingsList::InputSource] = "Line In (Demo)";
        QTest::newRow("64 values") << values.join('$') + "%&bob%&" << true;
        QTest::newRow("63 values") << values.mid(1).join('$') + "%&bob%&" << false;
        QTest::newRow("65 values") << (values + QStringList{"0"}).join('$') + "%&bob%&" << false;
        QTest::newRow("two sections") << values.join('$') + "%&bob" << false;
    }
    void loginSettings()
    {
        QFETCH(QString, part);
        QFETCH(bool, loaded);
        OptionsBench o;
        QVERIFY(o.start());
        o.engine().scriptOnce("43", EngineStandin::Response::accept(loginDataWithSettings(part)));
        o.w->m_strIncomingCodec = "kept";
        o.w->AutoDialList = QStringList{"kept"};
        LoginBench::logIn("demo-user", "secret");
        if (loaded) {
            QTRY_VERIFY(o.w->SettingsLoaded && LoginBench::setUpFinished(o.w));
            QCOMPARE(o.w->m_strIncomingCodec, QString("AAC96"));
            QCOMPARE(o.w->m_nIncomingCodecIndex, 0);   // not a number
            QCOMPARE(o.w->m_strInputSource, QString("Line In (Demo)"));
            QCOMPARE(g_MainForm.audioDeviceCb->toolTip(), QString("Line In (Demo)"));
            QCOMPARE(o.w->AutoDialList, QStringList{"bob"});
            QCOMPARE(o.messages(), QStringList());
        } else {
            QTRY_COMPARE(o.engine().count("49"), 1);   // logged out again
            QCOMPARE(o.messages(),
                     (QStringList{"Incorrect Parameters Recv : Load Settings", "LogOut : Failed to Load Settings!"}));
            QCOMPARE(o.w->m_strIncomingCodec, QString("kept"));
            QVERIFY(!o.w->SettingsLoaded);
        }
    }

    // Opening fills the dialog from the settings, with the interlocks in force.
    void opensFromTheSettings()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        o.w->m_nCallType = 2;
        o.w->m_nStlMode = 1;
        o.w->m_strOnAirMixOutputSource = "Headphones (Demo)";
        o.w->m_strMonitoringOutputSource = "Headphones (Demo)";
        o.w->m_nAllowAnonymousCalls = 0;
        struct Seen {
            bool codecPage, fieldReporter, reconnectOff, studioLocks, contactsOn, monitoringRow0;
            QString startupTitle;
            bool stunShown, hostLocked;
        } seen{};
        o.openOptions([&](CSettingsDialog &d) {
            seen.codecPage = d.qCodecSettingsGB->isVisible() && d.listWidget->item(0)->isSelected()
                             && d.listWidget->item(5)->isHidden();
            seen.fieldReporter = d.qFieldReporterRadio->isChecked();
            seen.reconnectOff = !d.qAutoReconnectCheckBox->isEnabled() && !d.qAutoReconnectCheckBox->isChecked();
            seen.studioLocks = d.qSTLstudioCb->isChecked() && d.qAutoDialCb->isChecked() && !d.qAutoDialCb->isEnabled()
                               && d.qDialListGB->isEnabled() && d.qAutoLoginCheckBox->isChecked();
            seen.contactsOn = d.qCallFromContactRadioButton->isChecked() && d.qCallGroupBox->isEnabled();
            seen.monitoringRow0 = d.qOutputSourceComboBox->currentText() == "Headphones (Demo)"
                                  && d.qMonitoringOutputSourceComboBox->currentIndex() == 0;
            choosePage(d, 4);
            seen.startupTitle = d.qStartUpSettingsGB->title();
            seen.stunShown = d.qSTUNOptionsGB->isVisible() && !d.qSIPPortGB->isVisible()
                             && d.qStartupGB->geometry() == QRect(60, 280, 271, 101);
            choosePage(d, 1);
            seen.hostLocked = d.qStationHostRadio->isChecked() && !d.qStationHostRadio->isEnabled()
                              && !d.qCallTypeDialogShowCheckBox->isEnabled() && !d.qCallModeGB->isVisible();
            click(d.qCancelButton);
        });
        QVERIFY(seen.codecPage);
        QVERIFY(seen.fieldReporter);
        QVERIFY(seen.reconnectOff);
        QVERIFY(seen.studioLocks);
        QVERIFY(seen.contactsOn);
        QVERIFY(seen.monitoringRow0);
        QCOMPARE(seen.startupTitle, QString("STUN && Startup Settings"));
        QVERIFY(seen.stunShown);
        QVERIFY(seen.hostLocked);
        QCOMPARE(o.w->m_nCallTypeDialog, 0);   // changed by showing the call page in STL mode
        QCOMPARE(o.saves().size(), 0);
    }

    // The STL boxes exclude each other; in STL mode auto login cannot be turned off.
    void stlInterlocks()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        bool onlyStudio = false, loginKept = false, released = false;
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 6);
            click(d.qSTLtransmitterCb);
            click(d.qSTLstudioCb);
            onlyStudio = d.qSTLstudioCb->isChecked() && !d.qSTLtransmitterCb->isChecked() && d.qDialListGB->isEnabled()
                         && !d.qAutoAnsCb->isChecked() && d.qAutoLoginCheckBox->toolTip() == "STL is On";
            choosePage(d, 4);
            click(d.qAutoLoginCheckBox);
            loginKept = d.qAutoLoginCheckBox->isChecked();
            choosePage(d, 6);
            click(d.qSTLstudioCb);
            released = !d.qDialListGB->isEnabled() && d.qAutoLoginCb->isEnabled()
                       && d.qAutoLoginCheckBox->toolTip().isEmpty();
            click(d.qCancelButton);
        });
        QVERIFY(onlyStudio);
        QVERIFY(loginKept);
        QVERIFY(released);
    }

    // The auto-dial list holds three; rows move by name with their identity (without
    // the server suffix), and the list travels in the save. The phonebook holds the
    // demo station's contacts (Alice Archer, Bob Baker, Carol Cole, Dave Dunn) and
    // the two rows added here.
    void autoDialList()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        ServerAddress = "@10.1.1.1";
        o.addPhonebookRow("Erin", "erin@10.1.1.1");
        o.addPhonebookRow("Frank", "frank");
        o.w->AutoDialList = QStringList{"bob", "erin"};
        QStringList dialFirst, phonebookLeft;
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 6);
            click(d.qSTLstudioCb);
            for (int i = 0; i < d.qDialList->count(); ++i)
                dialFirst << d.qDialList->item(i)->text() + "=" + d.qDialList->item(i)->toolTip();
            for (int i = 0; i < d.qPhonebookList->count(); ++i)
                d.qPhonebookList->item(i)->setSelected(true);
            click(d.qInsertPB);
            for (int i = 0; i < d.qPhonebookList->count(); ++i)
                phonebookLeft << d.qPhonebookList->item(i)->text();
            click(d.qSaveButton);
        });
        QCOMPARE(dialFirst, (QStringList{"Bob Baker=bob", "Erin=erin"}));
        QCOMPARE(phonebookLeft, (QStringList{"Carol Cole", "Dave Dunn", "Frank"}));
        QCOMPARE(o.messages(), QStringList{"Cannot add more than three participants in the auto dial list"});
        QTRY_COMPARE(o.saves().size(), 1);
        const QStringList fields = fieldsOf(o.saves().first());
        QCOMPARE(fields.at(1 + 64), QString("alice#bob#erin"));
        QCOMPARE(fields.at(1 + SettingsList::AutoDial), QString("1"));
        QCOMPARE(o.w->AutoDialList, (QStringList{"alice", "bob", "erin"}));
        QCOMPARE(o.w->m_nStlMode, 1);
        QCOMPARE(g_MainForm.STLlabel->text(), QString("       STL Studio"));
    }

    // A contact's identity shows in the contact lists' tool tips as written,
    // also one a tool tip would take for rich text, and travels with its row
    // to the auto-dial list and the allowed callers: the Save sends it byte for
    // byte.
    void contactIdsAsWritten_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("starting with a tag") << "<b>erin</b>";
        QTest::newRow("an entity") << "erin&lt;x&gt;&amp;";
    }
    void contactIdsAsWritten()
    {
        QFETCH(QString, id);
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        o.addPhonebookRow("Erin", id);
        QStringList tips;
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 6);
            click(d.qSTLstudioCb);
            choosePage(d, 1);
            click(d.qCallFromContactRadioButton);
            const struct {
                QListWidget *from;
                QAbstractButton *insert;
                QListWidget *to;
            } moves[] = {{d.qPhonebookList, d.qInsertPB, d.qDialList},
                         {d.qAllContactList, d.qSendSelectedPB, d.qSelectedContactList}};
            for (const auto &move : moves) {
                QListWidgetItem *row = move.from->findItems("Erin", Qt::MatchExactly).value(0);
                QVERIFY(row);
                tips << ShownText(row->toolTip());
                row->setSelected(true);
                click(move.insert);
                tips << ShownText(move.to->findItems("Erin", Qt::MatchExactly).value(0)->toolTip());
            }
            click(d.qSaveButton);
        });
        QCOMPARE(tips, QStringList({id, id, id, id}));
        QCOMPARE(o.messages(), QStringList());
        QTRY_COMPARE(o.saves().size(), 1);
        const QList<QByteArray> fields = o.saves().first().split('$');
        QCOMPARE(fields.value(1 + 64), id.toLatin1());
        QCOMPARE(fields.value(1 + 65), id.toLatin1());
    }

    // The monitoring output cannot take the on-air device, nor the other way round.
    void devicesInUseAreRefused()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        QString monitoring, onAir;
        o.openOptions([&](CSettingsDialog &d) {
            choosePage(d, 3);
            chooseEntry(d.qOutputSourceComboBox, "Headphones (Demo)");
            chooseEntry(d.qMonitoringOutputSourceComboBox, "Headphones (Demo)");
            monitoring = d.qMonitoringOutputSourceComboBox->currentText();
            chooseEntry(d.qMonitoringOutputSourceComboBox, "MULTICAST_OUT");
            chooseEntry(d.qOutputSourceComboBox, "MULTICAST_OUT");
            onAir = d.qOutputSourceComboBox->currentText();
            click(d.qCancelButton);
        });
        QCOMPARE(monitoring, QString("Speakers (Demo)"));
        QCOMPARE(onAir, QString("Headphones (Demo)"));
        QCOMPARE(o.messages(),
                 (QStringList{"Device already in use for on air output. \nPlease select another device.",
                              "Device already in use for monitoring. \nPlease select another device or change "
                              "monitoring device."}));
    }

    // Auto Launch saved writes the session's autostart entry; unchecked, it goes.
    void autoLaunchFollowsTheSave()
    {
        OptionsBench o;
        QVERIFY(o.start());
        QVERIFY(o.logIn());
        for (bool on : {true, false}) {
            o.openOptions([&](CSettingsDialog &d) {
                choosePage(d, 4);
                click(d.qAutoLaunchCheckBox);
                click(d.qSaveButton);
            });
            QCOMPARE(Autostart::isEnabled(RunValueName), on);
            QCOMPARE(o.w->m_nAutoLaunchStatus, on ? 1 : 0);
        }
        QCOMPARE(o.saves().size(), 2);
        QCOMPARE(o.messages(), QStringList());
    }
};

QTEST_MAIN(TstOptionsDialog)
#include "tst_options_dialog.moc"
