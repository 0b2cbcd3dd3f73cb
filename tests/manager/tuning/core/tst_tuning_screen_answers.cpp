// The tuning screen opened from a channel row of the main window, against a
// stand-in station and its stand-in processing program: the window's slots, its
// texts within their labels, and what the screen shows for each answer of the
// processing program: a silent one, an unknown profile, a program that cannot
// be reached and every kind of acknowledgement.

#include "TuningDesk.h"

#include "TextFit.h"

#include "CWaveFormDisplay.h"
#include "ScreenPointer.h"
#include "ServiceClient.h"
#include "TestEnv.h"
#include "TuningCore.h"
#include "TuningState.h"
#include "WaitCursorWatch.h"
#include "ZIVCheckBox.h"
#include "cVerticalLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPointer>
#include <QStyleOptionButton>
#include <QTimer>
#include <qwt_knob.h>

#include <atomic>

class TstTuningScreenAnswers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        InitTuningDeskTimings();
    }
    void cleanup() { ResetChannelArea(); }

    // The window is a main window whose own methods are exactly these slots, in
    // the order of its meta-object.
    void slotTable()
    {
        static const char *const table[] = {
            "DisplayChannels()", "LoadChannelProfile()", "ApplyClickRemoval(int)", "CancelProfilePasswordFrame()",
            "CloseProfilePasswordFrame()", "OnAutoPlaySelection(int)", "OnProfileLock(int)",
            "SetLimitingProcessingLevels()", "SetCompressionProcessingLevels()", "SetExpansionProcessingLevels()",
            "SetNoiseProcessingLevels()", "ChangeMSPParams()", "CalculateTimetoDisplay(qlonglong)", "UpdateTime()",
            "DisplayAudioLevel()", "ChangeSpeakerStatus()", "InitializeBuffers()", "InitializeSpectrogramParams()",
            "CloseHelp()", "CloseAboutUs()", "ShowSelectedItemHelp()", "ShowHelp()", "ShowDefaultMailClient()",
            "ShowWebPage()", "ShowContactUs()", "ShowAboutUs()", "DismissSampleRatesScreen()",
            "DismissErrorScreen()", "CloseThirdScreen()", "ApplicationShutdown()", "IncreaseDialValue()",
            "DecreaseDialValue()", "DisplayNoWaveform()", "DisplayInputWaveform()", "DisplayOutputWaveform()",
            "DisplayInputSpectrum()", "DisplayOutputSpectrum()", "DisplayInputSpectogram()",
            "DisplayOutputSpectogram()", "DisplayOutputSpectrumFromBackend()", "DisplayVUMeter()",
            "ShowSelectedWaveformDown()", "ShowSelectedWaveformUp()", "DisplayWaitCondition()",
            "MonitorTechnology()", "ByPassTechnology()", "ChangeVolume()", "BlockSignalsForWidgets(bool)",
            "CheckPrempahsisBandWidthVaildity()", "CheckPrempahsisBandWidth()", "ChangeNoiseParamsFromGUI()",
            "ChangeNoiseParams()", "ChangeLowpassFilteringOptions()", "SaveProfileDetails(std::string)",
            "SetProfileUpdateFlag()", "ShowDefaultProfile(int)", "ShuffleProfileMenuItems(int)",
            "LoadCustomProfiles()", "MapParametersToProfileStructure(ProfilesFromFile*,int)",
            "ShowCustomProfile(int)", "PopulateThresholdsDbSliders(int,int,int)", "ApplyInputDeviceSettings(int)",
            "ApplyOutputDeviceSettings(int)", "CheckProfileExists(const char*)", "ValidateProfileName(std::string)",
            "CancelProfile()", "SaveNewProfile()", "SaveProfile()", "RemoveSelectedProfiles()",
            "CloseRemoveProfilesScreen()", "RemoveProfile()", "ShowSelectedProfile()",
            "ShowSelectedCustomProfile()", "SetProfileChecked(int)", "SetInputDeviceChecked(int)",
            "SetOutputDeviceChecked(int)", "InputDevicesDisplay()", "EnableMonitoring(bool)",
            "OutputDevicesDisplay()", "ApplySelectedSampleRate()", "DeviceSelection(int)",
            "ChangeBandWidthListOnSampleRateSelection()", "GetHardwareParams()", "GetHardwareNewParams()",
            "PlayZIV()", "Pause()", "Stop()", "ResetAfterPlay()", "OutputFileSelect()", "ValidateFileName()",
            "FileSelect()", "PlaySound()", "NoSound()", "SetAudioPosition()", "DigitalInput(bool)",
            "LineInput(bool)", "ExitApplication()", "ReadRestartInformation()", "SaveRestartInformation()",
            "RestartApplication()", "ShowAdvancedDRC()", "HideAdvancedDRC()", "IncreaseBandValue()",
            "DecreaseBandValue()", "IncreaseDelayValue()", "DecreaseDelayValue()", "IncreaseEnvBandValue()",
            "DecreaseEnvBandValue()", "ChangeFrequenciesDisplay()", "ChangeBandFrom10to24()",
            "EnableInputEqualiserNumber()", "OnGenreSelection()", "OnGenreSelection0()",
            "MapOPtoOtherBandThreshHold(float,float,float,int)",
            "MapOPtoOtherBandThreshHoldFloat(float,float,float,int)",
            "MapOPtoOtherThreshHolds(float,float,float*,float*,float*,float*,int)", "UpdateSelectiveDRCBands(int)",
            "UpdateDRCUsingCurrentOP(int)", "ResetEqualiser()", "EqualiserCoupling()", "LockBands()",
            "LockChildBands()", "DisableOPBands()", "EnableAllAttackBands()", "EnableAllReleaseBands()",
            "EnableAllLimitingBands()", "EnableAllExpansionBands()", "EnableAllNoiseBands()", "EnableAllBands()",
            "DisableAllOPBands()", "ChangeDLFRParams()", "SaveModifiedProfile()", "RejectProfileSave()",
            "SetChannelChecked(int)", "DisplayRecording()", "TestFunction()", "OnChannelSelection()",
            "SetDRCOPSlidersValue()", "SetDRCExpansionThresholdSlidersValue()",
            "SetDRCCompressionThresholdSlidersValue()", "SetDRCLimitingThresholdSlidersValue()",
            "SetDRCNoiseThresholdSlidersValue()", "SetDRCReleaseTimeSlidersValue()",
            "SetDRCAttackTimeSlidersValue()", "SetProcessingLimitingSlidersValue()",
            "SetProcessingCompressionSlidersValue()", "SetProcessingExpansionSlidersValue()",
            "SetProcessingNoiseSlidersValue()", "SetClippingParameters()", "UnMuteSlider()", "MuteDRCSliders()",
            "UnMuteDRCSliders()", "MuteSlider()", "ShowInputOutputLinearGraph()", "InitializeIOGraph()",
            "ShowIOGraph()", "ShowSlidersValue()", "SetProcessingLevels(int,int)",
            "SetTransitionFrequency(int,int)", "SetDialDefaultValue()", "ShowSetDefaultfrequencyDialog()",
            "SetDefaultfrequencies()", "CancelSettingfrequencies()", "IncreaseBand1Value()", "DecreaseBand1Value()",
            "IncreaseBand2Value()", "DecreaseBand2Value()", "SetStereoTargetDisabled()",
        };
        const QMetaObject &mo = MyDialog::staticMetaObject;
        QCOMPARE(mo.superClass(), &QMainWindow::staticMetaObject);
        QStringList own, expected;
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            QCOMPARE(mo.method(i).methodType(), QMetaMethod::Slot);
            own << QString::fromLatin1(mo.method(i).methodSignature());
        }
        for (const char *signature : table)
            expected << QString::fromLatin1(signature);
        QCOMPARE(own, expected);
    }

    void opensForTheChannelRow()
    {
        Desk d;
        QByteArray music = record("Custom-10-Music", 58, 0.75f);
        music.replace(4 * 90, 4, QByteArray::fromHex("00002041"));   // 10.0f: ten bands
        writeFile(fileOf({record("Custom-10-Talk"), music, record("Custom-24-Wide")}));
        d.openScreen(1);
        QVERIFY(!d.w()->isVisible());
        QCOMPARE(g_pTuningScreen->size(), QSize(977, 864));
        QCOMPARE(ui.HeaderLabel->text(), QString("Station  %1 :  News").arg(QString(d.record().stationId)));
        QCOMPARE(ui.inputDeviceLabel->text(), QString("Input Device : Microphone (USB Audio)"));
        QCOMPARE(ui.sampleRateLabel->text(), QString("Sample Rate : 48000"));
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Music"));
        QCOMPARE(ProcessingParameters[58], ui.SFS_SLIDER->ThumbValue());
        QStringList texts;
        for (QAction *a : ui.menuProfiles->actions())
            texts << (a->isSeparator() ? QString("--") : a->text());
        QCOMPARE(texts, QStringList({"--", "Custom-10-Talk", "Custom-10-Music", "Custom-24-Wide", "--", "Save Profile"}));
        for (QAction *entry : d.profileEntries())
            QVERIFY(dynamic_cast<MenuAction *>(entry));
        QCOMPARE(ui.menuChannels->actions().size(), 1);
        QVERIFY(ui.menuChannels->actions().first()->isChecked());
        QCOMPARE(ui.menuChannels->actions().first()->property("ChannelID").toULongLong(), d.channelId());
        // The View menu's plot entries and the two recording displays, whose timers
        // drive the recording slot.
        QStringList view;
        for (QAction *a : ui.menuView->actions())
            view << a->objectName() + "/" + a->text() + "/" + a->property("Type").toString();
        QCOMPARE(view, QStringList({"Coherence/Coherence/0", "BitConsumption/Bit Consumption/1"}));
        QCOMPARE(ui.waveFormDisplays[1]->Type(), 1);
        QVERIFY(QObject::disconnect(ui.waveFormDisplays[1]->Timer(), &QTimer::timeout, g_pTuningScreen,
                                    &MyDialog::DisplayRecording));
        // Band frequency labels: the layout's bands in kHz, "0.0" beyond it.
        QCOMPARE(ui.bandCountCombo->currentText(), QString("10"));
        QCOMPARE(ui.bandFrequencyLabelTop[10]->text(), QString("0.0"));
        QVERIFY(ui.bandFrequencyLabelTop[9]->text().toDouble() > 0);

        // A second opening lists each profile and plot entry once.
        const QPointer<CWaveFormDisplay> firstDisplay = ui.waveFormDisplays[0];
        QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        QVERIFY(!g_pTuningScreen->isVisible());
        QVERIFY(d.w()->isVisible());
        QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
        QCOMPARE(d.profileEntries().size(), 3);
        QCOMPARE(ui.menuProfiles->actions().size(), 6);
        QCOMPARE(ui.menuView->actions().size(), 2);
        QVERIFY(firstDisplay.isNull());
    }

    // Opened for a channel, every text of the screen fits its room, is not cut
    // by a widget it lies in and does not run into a neighbour's text, but
    // where the screen's own geometry crowds it with the fonts it names (the
    // faces drawn here have the same widths; bold ones are a little narrower, so
    // a bold text a form cuts by a pixel or two may fit here).
    void textsFit()
    {
        const QHash<QString, QString> cutByTheForm = {
            {"label_25 (QLabel) \"INITIAL LIMITER ATTENUATION\"", "the caption is seven pixels short of its text"},
            {"label_31 (QLabel) \"-\"", "the dash label is narrower than the dash"},
            {"gainLabel (QLabel) \"CFreq.\"", "the label is a pixel short of its text"},
            {"LabelCoupling \"Compression", "the caption's box (22, 648, 90, 25) covers the first band's range label"},
            {"LabelCoupling \"Coupling\" over", "the caption (22, 130) lies on the first band's top scale label"},
            {"in drcframe (QLabel) \"", "the threshold scale labels are 6 pixels high, 13 (20 for the first band's "
                                        "\"dB\" ends) wide: less than a line of their 6-pt text"},
            {"qBandFrequencyLabel (QLabel) \"", "the range labels are 15 pixels wide, a pixel short of a "
                                                "four-character value"},
            {"opLock (ZIVCheckBox) \"Master Lock\"", "the lock box is sized for its indicator only"},
            {"frequencylabel \"  0.25  0.75  1.25  2.25 4.5  9.25\" over refinelabel \"Ref.\"",
             "the DLFR axis (10, 425, 120 wide) runs under the \"Ref.\" caption at x 120"},
            {"frame_6 (QFrame) in the window", "the builder sets the main panel to 10, 40, 580, 864 in the "
                                               "864-pixel-high window"},
            {"drcframe (QFrame) in the window", "the DRC panel (577, 40, 400, 864) reaches 40 pixels below the "
                                                "864-pixel-high window"},
        };
        Desk d;
        writeFile(fileOf({record("Custom-10-Talk")}));
        d.openScreen(0);
        QStringList cut;
        const QStringList all = ClippedTexts(g_pTuningScreen) + ClippedWidgets(g_pTuningScreen)
                                + OverlappingTexts(g_pTuningScreen);
        for (const QString &entry : all) {
            bool known = false;
            for (auto it = cutByTheForm.begin(); it != cutByTheForm.end() && !known; ++it)
                known = entry.contains(" / " + it.key());
            if (!known)
                cut << entry;
        }
        QVERIFY2(cut.isEmpty(), qPrintable("cut or crowded:\n" + cut.join('\n')));
    }

    // The status lines, opened for a channel, in Arial 7 pt: each line whole in
    // its 10-pixel label.
    void statusLinesFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("input device") << "inputDeviceLabel" << "Input Device : Microphone (USB Audio)";
        QTest::newRow("output device") << "outputDeviceLabel" << "Output Device : Speakers (HD Audio)";
        QTest::newRow("sample rate") << "outputDeviceLabel" << "Sample Rate : 48000";
        QTest::newRow("profile") << "currentProfileLabelLeft" << "Profile :";
    }
    void statusLinesFit()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        Desk d;
        writeFile(fileOf({record("Custom-10-Talk")}));
        d.openScreen(0);
        const QString why =
            NotSeenWhole(ShownTexts(g_pTuningScreen), ClippedTexts(g_pTuningScreen), "Dialog", name, text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // A station of type 2 whose processing program lacks the input filters.
    void versionFlagDisablesTheInputFilters()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-A", 56, 1.0f)}));
        d.openScreen(0, [&] {
            d.record().stationType = 2;
            Tuning().stationVersionFlag = true;
        });
        QVERIFY(!ui.ifscb->isChecked());
        for (QWidget *w : std::initializer_list<QWidget *>{ui.ifscb, ui.anrcb, ui.twobandLimitercb, ui.ICS_SLIDER,
                                                           ui.icsKnob, ui.zivKnob, ui.bandCombo})
            QVERIFY(!w->isEnabled());
    }

    void choosingAProfileSelectsItOnTheChannel()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-Talk", 58, 0.25f), record("Custom-10-Music", 58, 0.75f)}));
        d.openScreen(0);
        d.choose("Custom-10-Music");
        QTRY_COMPARE(d.requests(1).size(), 1);
        const ProcessingStandin::LogEntry select = d.requests(1).first();
        QCOMPARE(select.frame.size(), 95);
        QCOMPARE(select.channelId, d.channelId());
        QVERIFY2(select.decoded.endsWith("length=65\nprofile=\"Custom-10-Music\"\ncustom=1"), qPrintable(select.decoded));
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Music"));
        QCOMPARE(d.record().channels.value(d.channelId()).profile, QByteArray("Custom-10-Music"));
    }

    // A processing program that takes the choice and does not answer holds the
    // screen for the request's wait and no longer, with the wait cursor over it
    // from the moment on.
    void silentProgramShowsTheWait()
    {
        const int limit = 1500;
        Timings::set(Timings::StationReceive, limit);
        Desk d;
        writeFile(fileOf({record("Custom-10-Talk", 58, 0.25f), record("Custom-10-Music", 58, 0.75f)}));
        d.openScreen(0);
        d.processing()->setAnswer(1, ProcessingStandin::Answer::Silent);
        WaitCursorWatch watch;
        QElapsedTimer held;
        held.start();
        // The request's wait is timed from the moment the program took the
        // request: what a loaded machine spends before (the menu's showing, the
        // connect) is no part of it.
        std::atomic<qint64> takenAt{-1};
        QObject look;
        connect(
            d.processing(), &ProcessingStandin::requestReceived, &look,
            [&](int code, const QString &) {
                if (code == 1 && takenAt < 0)
                    takenAt = held.elapsed();
            },
            Qt::DirectConnection);
        d.choose("Custom-10-Music");
        const qint64 ms = held.elapsed();
        watch.stop();
        QCOMPARE(d.requests(1).size(), 1);
        QVERIFY(takenAt >= 0);
        const QString times = QString("held %1 ms, the request taken at %2 ms, the cursor shown at %3 ms")
                                  .arg(ms)
                                  .arg(takenAt)
                                  .arg(watch.firstShownMs());
        QVERIFY2(ms >= limit - 20 && ms - takenAt < limit + 1500, qPrintable(times));
        QVERIFY(watch.seen());
        QVERIFY2(watch.firstShownMs() < takenAt + limit, qPrintable(times));
    }

    // A select the processing program refuses as unknown is told by the styled
    // notice of the channel table, not a standard box, wherever it is sent from;
    // the choice is then not taken.
    void profileNotFoundNotice_data()
    {
        QTest::addColumn<int>("route");
        QTest::newRow("factory preset chosen") << 0;
        QTest::newRow("save question answered No") << 1;
        QTest::newRow("profile on the screen removed") << 2;
    }
    void profileNotFoundNotice()
    {
        QFETCH(int, route);
        Desk d;
        writeFile(fileOf({record("Custom-10-A", 58, 0.25f), record("Custom-10-B", 58, 0.75f)}));
        d.openScreen(0);
        d.choose("Custom-10-B");
        QCOMPARE(d.record().channels.value(d.channelId()).profile, QByteArray("Custom-10-B"));
        d.processing()->setAnswer(1, ProcessingStandin::Answer::Refuse, 6);
        d.processing()->clearLog();

        struct Seen {
            QString title, style, label, labelStyle, button, buttonStyle;
            QRect geometry, labelRect, buttonRect;
            bool closedByOk = false;
        };
        QList<Seen> notices;
        d.dialogs.onExec([&](QDialog *dlg) {
            if (dlg == ui.form.saveConfirmDialog)
                return;
            Seen n;
            n.title = dlg->windowTitle();
            n.style = dlg->styleSheet();
            n.geometry = dlg->geometry();
            if (auto *label = dlg->findChild<QLabel *>()) {
                n.label = label->text();
                n.labelStyle = label->styleSheet();
                n.labelRect = label->geometry();
            }
            if (auto *ok = dlg->findChild<QToolButton *>()) {
                n.button = ok->text();
                n.buttonStyle = ok->styleSheet();
                n.buttonRect = ok->geometry();
                dlg->show();
                QTest::mouseClick(ok, Qt::LeftButton);
                n.closedByOk = !dlg->isVisible();
            }
            notices << n;
        });
        QAction preset(QStringLiteral("Preset-10-Gone"));
        preset.setData(0);
        switch (route) {
        case 0:
            QObject::connect(&preset, &QAction::triggered, g_pTuningScreen, &MyDialog::ShowSelectedProfile);
            preset.trigger();
            break;
        case 1:
            g_ModifiedMarkShown = true;
            ui.form.saveConfirmDialog->show();
            QTest::mouseClick(ui.form.saveConfirmNoTb, Qt::LeftButton);
            break;
        default:
            // No control reaches the removal of the profile a channel row shows.
            QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "ShuffleProfileMenuItems", Q_ARG(int, 1)));
            break;
        }
        QTRY_COMPARE(d.requests(1).size(), 1);
        QCOMPARE(notices.size(), 1);
        for (const DialogSeam::Request &r : d.dialogs.requests())
            QVERIFY(r.kind != DialogSeam::Kind::MessageBox || r.text != "Profile not found");
        const Seen &n = notices.first();
        QCOMPARE(n.title, QString("ORVI Manager"));
        QCOMPARE(n.geometry, QRect(370, 300, 200, 100));
        QCOMPARE(n.style, QString("background-color:#540808;"));
        QCOMPARE(n.label, QString("Profile not found"));
        QCOMPARE(n.labelRect, QRect(30, 10, 200, 30));
        QCOMPARE(n.labelStyle, QString("border:0px;color:#ddd2c5;"));
        QCOMPARE(n.button, QString("OK"));
        QCOMPARE(n.buttonRect, QRect(70, 60, 50, 20));
        QCOMPARE(n.buttonStyle, QString("QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
                                        "stop: 0  #753c38, stop: 1 #540808);border:1px solid  #ddd2c5;"
                                        "border-radius:10;color: #ddd2c5;}"));
        QVERIFY(n.closedByOk);
        // The channel keeps the profile it had.
        QCOMPARE(d.record().channels.value(d.channelId()).profile, QByteArray("Custom-10-B"));
        if (route == 0)
            QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-B"));
    }

    // A request that cannot reach the channel's processing program, whether nothing
    // listens on its port or the port is none a connection can use (0, or above
    // 65535), shows the connection message with the client's error number and
    // changes nothing: the choice is not taken. A save and a removal still do
    // their own work on the profile file.
    void unreachableProgram_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("port");   // -1: a free port nothing listens on
        const char *routes[] = {"custom profile chosen", "factory preset chosen", "save question answered No",
                                "profile saved", "profile removed"};
        for (int route = 0; route < 5; ++route)
            for (int port : {-1, 0, 70000})
                QTest::newRow(qPrintable(QString("%1, %2").arg(routes[route], port < 0 ? QString("nothing listening")
                                                                                      : QString("port %1").arg(port))))
                    << route << port;
    }
    void unreachableProgram()
    {
        QFETCH(int, route);
        QFETCH(int, port);
        enum { Custom, Preset, No, Save, Remove };
        Desk d;
        const QList<QByteArray> records{record("Custom-10-Talk", 58, 0.25f), record("Custom-10-Music", 58, 0.75f),
                                        record("Custom-10-Spare")};
        writeFile(fileOf(records));
        d.openScreen(0);
        const int used = port < 0 ? int(TestEnv::freePort()) : port;
        d.record().channels[d.channelId()].processingPort = used;
        ServiceClient probe;
        if (probe.Init(used, d.w()->m_selectedAddress, "probe"))
            QVERIFY(!probe.Connect());
        const QString expected = QStringLiteral("Unable to connect to preproc") + QString::number(probe.LastError());
        const int before = d.dialogs.count();
        QAction preset(QStringLiteral("Preset-10-Gone"));
        preset.setData(0);
        switch (route) {
        case Custom:
            d.choose("Custom-10-Music");
            break;
        case Preset:
            QObject::connect(&preset, &QAction::triggered, g_pTuningScreen, &MyDialog::ShowSelectedProfile);
            preset.trigger();
            break;
        case No:
            g_ModifiedMarkShown = true;
            ui.form.saveConfirmDialog->show();
            QTest::mouseClick(ui.form.saveConfirmNoTb, Qt::LeftButton);
            break;
        case Save:
            d.save("Drive");
            break;
        default:
            QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "ShuffleProfileMenuItems", Q_ARG(int, 2)));
            break;
        }
        QCOMPARE(d.dialogs.texts().mid(before), QStringList{expected});
        QCOMPARE(d.processing()->log().size(), 0);
        if (route == Save) {
            const ProfileFile::Contents saved = ProfileFile::Decode(readFile(CustomProfilesPath()));
            QCOMPARE(saved.records.size(), 4);
            QCOMPARE(saved.records.last().Name(), QByteArray("Custom-10-Drive"));
        } else if (route == Remove) {
            QCOMPARE(readFile(CustomProfilesPath()), fileOf(records.mid(0, 2)));
        } else {
            QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Talk"));
            QCOMPARE(ProcessingParameters[58], 0.25f);
            QCOMPARE(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->currentText(), QString("Custom-10-Talk"));
            QCOMPARE(d.record().channels.value(d.channelId()).profile, QByteArray("Custom-10-Talk"));
            QCOMPARE(Channels().TuningProfileIndex, 0);
        }
    }

    // A processing program's acknowledgement is a refusal only with kind bits 10
    // in its first byte. Kinds 00 and 11 are taken as accepted with no value: a
    // save or a removal says nothing, and input settings announced after one are
    // not read, so the screen shows what it showed. Only an acknowledgement that
    // never came whole is told as missing.
    void acknowledgementKinds_data()
    {
        QTest::addColumn<int>("code");           // 7 save, 8 removal, 9 input settings
        QTest::addColumn<QByteArray>("ack");     // 32 bytes: kind, 25 not examined, value, code
        QTest::addColumn<bool>("toldMissing");
        QTest::addColumn<bool>("applied");       // input settings: pre-emphasis and prescale shown
        const QByteArray notExamined = QByteArray::fromHex("0f") + QByteArray(24, '\x55');
        // Value 12 announces the input settings that follow.
        auto ack = [&](const char *kind, const char *tail = "0000000c" "0006") {
            return QByteArray::fromHex(kind) + notExamined + QByteArray::fromHex(tail);
        };
        const std::pair<int, const char *> routes[] = {{7, "save"}, {8, "removal"}, {9, "input settings"}};
        for (const auto &[code, route] : routes) {
            // Kinds 00 and 11, whatever the six low bits hold.
            for (const char *kind : {"3f", "c0"})
                QTest::newRow(qPrintable(QString("%1, kind byte %2").arg(route, kind)))
                    << code << ack(kind) << false << false;
            QTest::newRow(qPrintable(QString("%1, 31 bytes").arg(route)))
                << code << ack("40").left(31) << (code != 9) << false;
        }
        QTest::newRow("input settings, accepted") << 9 << ack("40") << false << true;
    }
    void acknowledgementKinds()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, ack);
        QFETCH(bool, applied);
        Desk d;
        const QList<QByteArray> records{record("Custom-10-Talk"), record("Custom-10-Music"), record("Custom-10-Spare")};
        writeFile(fileOf(records));
        d.processing()->setAcknowledgement(code, ack);
        // Pre-emphasis 50 us, volume 3, prescale code 33 (1 dB).
        d.processing()->setReply(9, QByteArray::fromHex("0000803f" "00004040" "00000442"));
        ProcessingParameters[248] = 0;
        // Stations of this kind ask for the input settings as the screen opens.
        d.openScreen(0, [&] {
            d.record().modelText = code == 9 ? "7305" : "";
            d.record().stationType = 2;
        });
        const int before = d.dialogs.count();
        if (code == 7)
            d.save("Drive");
        else if (code == 8)
            QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "ShuffleProfileMenuItems", Q_ARG(int, 2)));
        QTRY_COMPARE(d.requests(code).size(), 1);
        QFETCH(bool, toldMissing);
        QCOMPARE(d.dialogs.texts().mid(before),
                 toldMissing ? QStringList{"The processing program did not acknowledge the request."} : QStringList());
        if (code == 9) {
            QCOMPARE(ui.preEmphasisCombo->currentText(), applied ? QString::fromUtf8("50 \u00b5s") : QString("OFF"));
            QCOMPARE(ui.preEmphasisCombo->isEnabled(), !applied);
        } else if (code == 7)
            QCOMPARE(ProfileFile::Decode(readFile(CustomProfilesPath())).records.last().Name(),
                     QByteArray("Custom-10-Drive"));
        else if (code == 8)
            QCOMPARE(readFile(CustomProfilesPath()), fileOf(records.mid(0, 2)));
    }
};

QTEST_MAIN(TstTuningScreenAnswers)
#include "tst_tuning_screen_answers.moc"
