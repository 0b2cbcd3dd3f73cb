#include <QtTest>

#include "AudioBench.h"
#include "AudioTestKit.h"
#include "../settings/OptionsKit.h"
#include "MulticastForms.h"
#include "NetworkInterfaces.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// Device routing on the signed-in main window against the stand-in engine: the
// main input, output and talkback selectors, the call page's input source 2,
// on-air and monitoring selectors, and the Options dialog's multicast and
// interface choices.
class TstDeviceRouting : public SignedInAudioTest
{
    Q_OBJECT

    static MulticastSettings stream(const QString &iface)
    {
        MulticastSettings m;
        m.InterfaceIP = iface;
        m.MulticastIP = "239.1.1.1";
        m.Port = "5004";
        m.SR = "48000";
        m.BD = "16";
        m.NC = "2";
        m.EN = "0";
        return m;
    }

private slots:
    void mainInput_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("plain device: the name only") << "Line In (Demo)" << QByteArray("21$Line In (Demo)");
        QTest::newRow("multicast: the stream's seven fields")
            << "MULTICAST_IN" << QByteArray("21$MULTICAST_IN$16$0$127.0.0.1$239.1.1.1$2$5004$48000$");
    }
    void mainInput()
    {
        QFETCH(QString, device);
        QFETCH(QByteArray, command);
        ScriptedDialogs dialogs;
        *w->m_pInputMulticast = stream("127.0.0.1");
        QComboBox *box = g_MainForm.audioDeviceCb;
        QVERIFY(Choose(box, device));
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{command});
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(box->property("Current_Device").toInt(), box->currentIndex());
        QCOMPARE(box->toolTip(), device);
        QVERIFY(box->isEnabled());
        QCOMPARE(w->GetInputSource(), device);
        QCOMPARE(bench.settings().Input.DeviceText, device);
        QCOMPARE(bench.settings().Input.DeviceIndex, box->currentIndex());
    }

    // Without a stream interface the input panel asks for the stream first.
    void multicastInputAsksForTheStream()
    {
        ScriptedDialogs dialogs;
        dialogs.onExec([](QDialog *dialog) {
            if (dialog->objectName() != "MulticastInputSettingsDialog")
                return;
            auto *address = dialog->findChild<QLineEdit *>("qIPAddressEdit");
            QTest::keyClicks(address, "239.2.2.2");
            QTest::mouseClick(dialog->findChild<QPushButton *>("qMulticastInputOKButton"), Qt::LeftButton);
        });
        QVERIFY(Choose(g_MainForm.audioDeviceCb, "MULTICAST_IN"));
        const QByteArray iface = InterfaceIpList.value(0, "default").toLatin1();
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{"21$MULTICAST_IN$24$1$" + iface + "$239.2.2.2$2$5004$48000$"});
        QCOMPARE(w->m_pInputMulticast->MulticastIP, QString("239.2.2.2"));
    }

    // The device command joins its fields with "$": the panel takes no "$" into
    // the address, neither as it is typed nor at OK, where it says so, and the
    // command carries no part of what was typed.
    void multicastAddressWithTheCommandsSeparator()
    {
        ScriptedDialogs dialogs;
        QString typed;
        dialogs.onExec([&](QDialog *dialog) {
            if (dialog->objectName() != "MulticastInputSettingsDialog")
                return;
            auto *address = dialog->findChild<QLineEdit *>("qIPAddressEdit");
            QTest::keyClicks(address, "239$1$2$3");
            typed = address->text();
            QTest::mouseClick(dialog->findChild<QPushButton *>("qMulticastInputOKButton"), Qt::LeftButton);
            if (dialog->isVisible())
                QTest::mouseClick(dialog->findChild<QPushButton *>("qCloseButton"), Qt::LeftButton);
        });
        QVERIFY(Choose(g_MainForm.audioDeviceCb, "MULTICAST_IN"));
        QTRY_COMPARE(bench.sent().size(), 1);
        QVERIFY(!typed.contains('$'));
        QVERIFY2(!bench.sent().first().contains("$239"), bench.sent().first().constData());
        QVERIFY(bench.sent().first().startsWith("21$MULTICAST_IN$"));
        QVERIFY(dialogs.texts().contains("IP Address is not in correct format."));
        QCOMPARE(w->m_pInputMulticast->MulticastIP, QString());
    }

    // A refusal stores nothing; the selector keeps the choice and can be used again.
    void refusedInput()
    {
        ScriptedDialogs dialogs;
        bench.engine.script("21", EngineStandin::Response::refuse());
        QComboBox *box = g_MainForm.audioDeviceCb;
        const int before = box->property("Current_Device").toInt();
        const QString stored = bench.settings().Input.DeviceText;
        QVERIFY(Choose(box, "Line In (Demo)"));
        QCOMPARE(dialogs.texts(), QStringList{"Set Input Device Command Failed."});
        QVERIFY(box->isEnabled());
        QCOMPARE(box->currentText(), QString("Line In (Demo)"));
        QCOMPARE(box->property("Current_Device").toInt(), before);
        QCOMPARE(bench.settings().Input.DeviceText, stored);
    }

    // An engine that cannot be reached is told so; the choice is kept as applied.
    void unreachableEngine()
    {
        ScriptedDialogs dialogs;
        bench.engine.setListening(false);
        QVERIFY(Choose(g_MainForm.audioDeviceCb, "Line In (Demo)"));
        bench.engine.setListening(true);
        QCOMPARE(dialogs.texts(), QStringList{EngineCommand::ConnectFailureText});
        QCOMPARE(bench.settings().Input.DeviceText, QString("Line In (Demo)"));
    }

    // The main input may not take the device the call's input source 2 uses.
    void inputInUseByTheCall()
    {
        ScriptedDialogs dialogs;
        line.build(w);
        line.page->m_pInputSource2Combo->setCurrentText("Line In (Demo)");
        QComboBox *box = g_MainForm.audioDeviceCb;
        QVERIFY(Choose(box, "Line In (Demo)"));
        QCOMPARE(dialogs.texts(), QStringList{"Device already in use. Please select another device."});
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(bench.sent(), QList<QByteArray>());
        // The first entry raises no conflict.
        line.page->m_pInputSource2Combo->setCurrentText("Microphone (Demo)");
        QVERIFY(Choose(box, "Line In (Demo)"));
        dialogs.clear();
        QVERIFY(Choose(box, "Microphone (Demo)"));
        QCOMPARE(dialogs.count(), 0);
        QTRY_COMPARE(bench.sent().size(), 2);
    }

    void mainOutput_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("plain device: name and position") << "Headphones (Demo)" << QByteArray("22$Headphones (Demo)$1");
        QTest::newRow("multicast: the stream's seven fields")
            << "MULTICAST_OUT" << QByteArray("22$MULTICAST_OUT$2$16$0$127.0.0.1$239.1.1.1$2$5004$48000$");
    }
    void mainOutput()
    {
        QFETCH(QString, device);
        QFETCH(QByteArray, command);
        *w->m_pOutputMulticast = stream("127.0.0.1");
        QVERIFY(Choose(g_MainForm.outputDeviceCb, device));
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{command});
        QCOMPARE(g_MainForm.outputDeviceCb->toolTip(), device);
        QCOMPARE(w->GetOnAirMixOutputSource(), device);
        QCOMPARE(bench.settings().OnAir.DeviceText, device);
    }

    void refusedOutput()
    {
        ScriptedDialogs dialogs;
        bench.engine.script("22", EngineStandin::Response::refuse());
        QVERIFY(Choose(g_MainForm.outputDeviceCb, "Headphones (Demo)"));
        QCOMPARE(dialogs.texts(), QStringList{"Set Output Device Command Failed."});
        QCOMPARE(w->GetOnAirMixOutputSource(), QString("Headphones (Demo)"));
        QCOMPARE(w->GetOnAirMixOutputSourceIndex(), 1);
        QCOMPARE(bench.settings().OnAir.DeviceText, QString("Speakers (Demo)"));
    }

    // The page's on-air device: "44$" with name and position; the main output follows.
    void pageOnAirDevice()
    {
        ScriptedDialogs dialogs;
        line.build(w);
        QComboBox *onAir = line.page->m_pOnAirDeviceCombo;
        QVERIFY(Choose(onAir, "Headphones (Demo)"));
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{"44$Headphones (Demo)$1"});
        QCOMPARE(onAir->property("Index").toInt(), 1);
        QCOMPARE(g_MainForm.outputDeviceCb->currentText(), QString("Headphones (Demo)"));
        QCOMPARE(g_MainForm.outputDeviceCb->property("Current_Device").toInt(), 1);
        QCOMPARE(w->GetOnAirMixOutputSource(), QString("Headphones (Demo)"));
        QCOMPARE(bench.settings().OnAir.DeviceText, QString("Headphones (Demo)"));

        // The multicast stream carries its fields.
        *w->m_pOutputMulticast = stream("127.0.0.1");
        bench.quietLog();
        QVERIFY(Choose(onAir, "MULTICAST_OUT"));
        QTRY_COMPARE(bench.sent(),
                     QList<QByteArray>{"44$MULTICAST_OUT$2$16$0$127.0.0.1$239.1.1.1$2$5004$48000$"});
        QCOMPARE(dialogs.count(), 0);
    }

    // A station with a further sound card: the device at position 2.
    void pageOnAirDeviceAtPosition2()
    {
        g_MainForm.outputDeviceCb->insertItem(2, "Line Out (Demo)");
        OutputDeviceNames.insert(2, "Line Out (Demo)");
        line.build(w);
        QVERIFY(Choose(line.page->m_pOnAirDeviceCombo, "Line Out (Demo)"));
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{"44$Line Out (Demo)$2"});
        QCOMPARE(g_MainForm.outputDeviceCb->currentIndex(), 2);
    }

    // Refused: the selectors and the record keep the new device, the window's
    // members keep the device the sign-in's settings gave them.
    void refusedPageOnAirDevice()
    {
        ScriptedDialogs dialogs;
        line.build(w);
        const QString applied = w->GetOnAirMixOutputSource();
        const int appliedIndex = w->GetOnAirMixOutputSourceIndex();
        QCOMPARE(applied, QString("Speakers (Demo)"));
        bench.engine.script("44", EngineStandin::Response::refuse());
        QVERIFY(Choose(line.page->m_pOnAirDeviceCombo, "Headphones (Demo)"));
        QCOMPARE(dialogs.texts(), QStringList{"On Air Device Command Failed!!!"});
        QCOMPARE(g_MainForm.outputDeviceCb->currentText(), QString("Headphones (Demo)"));
        QCOMPARE(bench.settings().OnAir.DeviceText, QString("Headphones (Demo)"));
        QCOMPARE(w->GetOnAirMixOutputSource(), applied);
        QCOMPARE(w->GetOnAirMixOutputSourceIndex(), appliedIndex);
    }

    // A device whose name holds the command's separator is refused before anything
    // is sent, and its selector goes back to the entry it last applied.
    void deviceNameWithSeparator_data()
    {
        QTest::addColumn<int>("selector");
        QTest::newRow("main input") << 0;
        QTest::newRow("main output") << 1;
        QTest::newRow("page on-air device") << 2;
    }
    void deviceNameWithSeparator()
    {
        QFETCH(int, selector);
        ScriptedDialogs dialogs;
        if (selector == 2)
            line.build(w);
        QComboBox *box = selector == 0   ? g_MainForm.audioDeviceCb
                         : selector == 1 ? g_MainForm.outputDeviceCb
                                         : line.page->m_pOnAirDeviceCombo;
        const QString applied = box->currentText();
        box->addItem("Line $ Out");
        QVERIFY(Choose(box, "Line $ Out"));
        QCOMPARE(dialogs.texts(),
                 QStringList{"The device name \"Line $ Out\" holds \"$\" and cannot be sent to the engine."});
        QCOMPARE(box->currentText(), applied);
        QCOMPARE(bench.sent(), QList<QByteArray>());
    }

    // On-air and monitoring never share a device; "Off" switches the monitoring group off.
    void onAirAndMonitoringConflict()
    {
        ScriptedDialogs dialogs;
        line.build(w);
        CallPage *p = line.page;
        line.reach({p->m_pMonitoringDeviceCombo});
        QVERIFY(Choose(p->m_pMonitoringDeviceCombo, "Headphones (Demo)"));
        QCOMPARE(bench.settings().Monitoring.DeviceText, QString("Headphones (Demo)"));
        QCOMPARE(bench.settings().Monitoring.DeviceIndex, 2);
        QVERIFY(p->m_pMonitoringVolumeSlider->isEnabled());

        QVERIFY(Choose(p->m_pOnAirDeviceCombo, "Headphones (Demo)"));
        QCOMPARE(dialogs.texts(), QStringList{"Device already in use for monitoring output. \n"
                                              "Please select another device or change monitoring device."});
        QCOMPARE(p->m_pOnAirDeviceCombo->currentText(), QString("Speakers (Demo)"));
        QTRY_COMPARE(bench.sent(), QList<QByteArray>{"44$Speakers (Demo)$0"});

        dialogs.clear();
        QVERIFY(Choose(p->m_pMonitoringDeviceCombo, "Speakers (Demo)"));
        QCOMPARE(dialogs.texts(), QStringList{"Device already in use for on air. \n"
                                              "Please select another device or change on air device."});
        QCOMPARE(p->m_pMonitoringDeviceCombo->currentText(), QString("Headphones (Demo)"));

        QVERIFY(Choose(p->m_pMonitoringDeviceCombo, "Off"));
        for (QWidget *c : std::initializer_list<QWidget *>{p->m_pMonitoringSpeakerButton, p->m_pMonitoringVolumeSlider,
                                                           p->m_pMonitoringMixMicCheck})
            QVERIFY(!c->isEnabled());
        QCOMPARE(bench.settings().Monitoring.DeviceText, QString("Off"));
        // With monitoring off any on-air device is taken.
        dialogs.clear();
        QVERIFY(Choose(p->m_pOnAirDeviceCombo, "Headphones (Demo)"));
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(bench.sent().count(), 2);
    }

    // Input source 2 of the call line: a capture device, "Off" and "Report".
    void inputSource2()
    {
        ScriptedDialogs dialogs;
        // The line's own capture device is opened through the fake back-end, as
        // on a machine without sound devices, whatever devices this one has.
        FakeBackendScope fake;
        line.build(w);
        QComboBox *input2 = line.page->m_pInputSource2Combo;
        g_MainForm.TalkbackDeviceCb->setCurrentIndex(2);

        input2->setCurrentText("Line In (Demo)");
        w->AudioCaptureDeviceSelection2("Line In (Demo)");
        QCOMPARE(input2->property("Current_Device").toInt(), 4);
        QCOMPARE(line.tab->property("InputSource2").toInt(), 4);
        QCOMPARE(line.tab->property("TalkbackSource").toInt(), 2);
        QCOMPARE(bench.settings().MixInput.DeviceText, QString("Line In (Demo)"));
        QCOMPARE(bench.settings().MixInput.DeviceIndex, 4);
        QVERIFY(line.page->m_pInputSource2VolumeSlider->isEnabled());

        // The main input's device is refused and the selector goes back.
        input2->setCurrentText("Microphone (Demo)");
        w->AudioCaptureDeviceSelection2("Microphone (Demo)");
        QCOMPARE(dialogs.texts(), QStringList{"Input source already in use. Select some other device."});
        QCOMPARE(input2->currentText(), QString("Line In (Demo)"));

        input2->setCurrentText("Report");
        w->AudioCaptureDeviceSelection2("Report");
        QCOMPARE(input2->property("Current_Device").toInt(), 1);
        QCOMPARE(bench.settings().MixInput.DeviceText, QString("Line In (Demo)"));

        w->AudioCaptureDeviceSelection2("Off");
        QCOMPARE(input2->currentIndex(), 0);
        QCOMPARE(bench.settings().MixInput.DeviceText, QString("Off"));
        QVERIFY(!line.page->m_pInputSource2VolumeSlider->isEnabled());
        QVERIFY(!line.page->m_pInputSource2SpeakerButton->isEnabled());
        QCOMPARE(bench.sent(), QList<QByteArray>());

        // With the phonebook shown nothing changes.
        line.showPhonebook();
        w->AudioCaptureDeviceSelection2("Line In (Demo)");
        QCOMPARE(bench.settings().MixInput.DeviceText, QString("Off"));
    }

    // The talkback source is only kept; "Off" puts the selector on its first entry.
    void talkbackSource()
    {
        line.build(w);
        QComboBox *talkback = g_MainForm.TalkbackDeviceCb;
        QVERIFY(Choose(talkback, "Line In (Demo)"));
        QCOMPARE(talkback->property("Current_Device").toInt(), 2);
        QCOMPARE(line.tab->property("TalkbackSource").toInt(), 2);
        QCOMPARE(bench.settings().Talkback.DeviceText, QString("Line In (Demo)"));
        QCOMPARE(bench.settings().Talkback.DeviceIndex, 2);
        QVERIFY(Choose(talkback, "Off"));
        QCOMPARE(talkback->property("Current_Device").toInt(), 0);
        QCOMPARE(bench.settings().Talkback.DeviceText, QString("Off"));
        QCOMPARE(bench.sent(), QList<QByteArray>());
    }

    // The Options dialog opened from its menu: the multicast pseudo-devices ask
    // for their stream, the on-air output only for a choice its in-use check
    // passes; the protocol fills the destination address. Nothing is sent.
    void optionsDialog()
    {
        ScriptedDialogs dialogs;
        QStringList panels;
        QString onAir, broadcast, unicast;
        bool broadcastReadOnly = false, unicastReadOnly = true;
        OpenOptions(w, dialogs, [&](CSettingsDialog &d) {
            // What each choice brought up: a message by its text, a panel by its
            // name (read before the next opening replaces it).
            int seen = 1;
            auto choose = [&](QComboBox *box, const QString &entry) {
                QVERIFY(Choose(box, entry));
                for (; seen < dialogs.count(); ++seen) {
                    const DialogSeam::Request &r = dialogs.requests().at(seen);
                    panels << (r.text.isEmpty() && r.dialog ? r.dialog->objectName() : r.text);
                }
            };
            choosePage(d, 3);
            choose(d.qInputSorceComboBox, "Line In (Demo)");
            choose(d.qInputSorceComboBox, "MULTICAST_IN");
            choose(d.qOutputSourceComboBox, "MULTICAST_OUT");
            // Refused, the on-air output goes back to the stream without asking again.
            choose(d.qMonitoringOutputSourceComboBox, "Headphones (Demo)");
            choose(d.qOutputSourceComboBox, "Headphones (Demo)");
            onAir = d.qOutputSourceComboBox->currentText();

            choosePage(d, 6);
            QVERIFY(Choose(d.qSelectInterfaceComboBox, InterfaceIpList.value(1)));
            QVERIFY(Choose(d.qSelectProtocolComboBox, "Broadcast"));
            broadcast = d.qDestinationIPLineEdit->text();
            broadcastReadOnly = d.qDestinationIPLineEdit->isReadOnly();
            QVERIFY(Choose(d.qSelectProtocolComboBox, "Unicast"));
            unicast = d.qDestinationIPLineEdit->text();
            unicastReadOnly = d.qDestinationIPLineEdit->isReadOnly();
            click(d.qCancelButton);
        });
        QCOMPARE(panels, (QStringList{"MulticastInputSettingsDialog", "MulticastOutputSettingsDialog",
                                      "Device already in use for monitoring. \nPlease select another device or "
                                      "change monitoring device."}));
        QCOMPARE(onAir, QString("MULTICAST_OUT"));
        QCOMPARE(broadcast, InterfaceBroadcastList.value(1));
        QVERIFY(broadcastReadOnly);
        QVERIFY(!unicastReadOnly);
        QCOMPARE(unicast, broadcast);
        QCOMPARE(bench.sent(), QList<QByteArray>());
    }
};

QTEST_MAIN(TstDeviceRouting)
#include "tst_device_routing.moc"
