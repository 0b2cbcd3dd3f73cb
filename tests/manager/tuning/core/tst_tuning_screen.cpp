// The tuning screen opened from a channel row of the main window, against a
// stand-in station and its stand-in processing program: the opening, choosing a
// custom profile from the menu, a thumb drag, saving and removing profiles with
// the profile file checked byte for byte, the drag of the window and the way out.

#include "TuningDesk.h"

#include "CWaveFormDisplay.h"
#include "TuningCore.h"
#include "ZIVCheckBox.h"

#include <QPointer>
#include <QTimer>
#include <qwt_knob.h>


class TstTuningScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        InitTuningDeskTimings();
    }
    void cleanup() { ResetChannelArea(); }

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

        // Refused as unknown: the operator is told, the profile is shown all the same.
        d.processing()->setAnswer(1, ProcessingStandin::Answer::Refuse, 6);
        d.choose("Custom-10-Talk");
        QTRY_COMPARE(d.requests(1).size(), 2);
        QCOMPARE(d.dialogs.lastText(), QString("Profile not found"));
        QCOMPARE(d.record().channels.value(d.channelId()).profile, QByteArray("Custom-10-Music"));
    }

    void dragMarksTheProfileAndSaveWritesIt()
    {
        Desk d;
        const QByteArray talk = record("Custom-10-Talk", 70, 1.0f);
        const QByteArray music = record("Custom-10-Music");
        writeFile(fileOf({talk, music}));
        d.openScreen(0);
        d.choose("Custom-10-Music");
        QTRY_COMPARE(d.requests(1).size(), 1);
        QVERIFY(!ui.currentProfileLabel->text().contains("Modified"));

        ThumbLabel *thumb = ui.SFS_SLIDER;
        const float before = thumb->ThumbValue();
        QWindow *window = g_pTuningScreen->windowHandle();
        const QPoint from = thumb->mapTo(g_pTuningScreen, thumb->rect().center());
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + QPoint(25, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(25, 0));
        QVERIFY(thumb->ThumbValue() != before);
        QCOMPARE(ProcessingParameters[58], thumb->ThumbValue());
        QVERIFY(ui.currentProfileLabel->text().endsWith(" <font color=red> (Modified)</font>"));

        ProcessingParameters[21] = 3.5f;
        d.save("Studio");
        const QByteArray file = readFile(CustomProfilesPath());
        QCOMPARE(file.size(), 4 + 3 * 4148);
        QCOMPARE(file.left(4 + 2 * 4148), fileOf({talk, music}).replace(0, 4, le32(3)));
        const ProfileFile::Record saved = ProfileFile::Decode(file).records.value(2);
        QCOMPARE(saved.Name(), QByteArray("Custom-10-Studio"));
        QCOMPARE(saved.values[58], thumb->ThumbValue());
        QCOMPARE(file.mid(4 + 2 * 4148 + 84, 4).toHex(), QByteArray("05036464"));
        QVERIFY(qAbs(ProfileFile::SaveTime(saved.values.data()) - QDateTime::currentSecsSinceEpoch()) < 5);
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Studio"));
        QCOMPARE(d.profileEntries().size(), 3);
        QCOMPARE(d.profileEntries().last()->text(), QString("Custom-10-Studio"));
        QCOMPARE(d.profileEntries().last()->data().toInt(), 2);
        QTRY_COMPARE(d.requests(7).size(), 1);
        const ProcessingStandin::LogEntry request = d.requests(7).first();
        QCOMPARE(request.frame.size(), 4198);
        // The request carries the parameters as they are; the file holds the two
        // level words in their places.
        QByteArray sent = request.frame.mid(102, 4096);
        QCOMPARE(qFromLittleEndian<float>(sent.constData() + 84), 3.5f);
        sent.replace(64, 4, file.mid(4 + 2 * 4148 + 64, 4)).replace(84, 4, file.mid(4 + 2 * 4148 + 84, 4));
        QCOMPARE(sent, file.mid(4 + 2 * 4148, 4096));
        QVERIFY(request.decoded.contains("profile=\"Custom-10-Studio\""));
        auto *selector = d.cell<QComboBox>(0, ServerDialog::ProfileColumn);
        QCOMPARE(selector->currentText(), QString("Custom-10-Studio"));

        // The same name again: asked first; "No" leaves the file as it was.
        d.confirm = false;
        ProcessingParameters[58] = 0.125f;
        d.save("Studio");
        QCOMPARE(readFile(CustomProfilesPath()), file);
        QCOMPARE(d.requests(7).size(), 1);
        d.confirm = true;
        d.save("Studio");
        const QByteArray rewritten = readFile(CustomProfilesPath());
        QCOMPARE(rewritten.size(), file.size());
        QCOMPARE(ProfileFile::Decode(rewritten).records.value(2).values[58], 0.125f);
        QCOMPARE(ui.form.updateProfileLabel->text(),
                 QString("  Modifying profile: Custom-10-Studio\n\n Do you wish to continue?"));
        QTRY_COMPARE(d.requests(7).size(), 2);
    }

    void refusedSavesLeaveTheFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("message");
        QList<QByteArray> full;
        for (int i = 0; i < 150; ++i)
            full << record("Custom-10-P" + QByteArray::number(i));
        QTest::newRow("151st profile") << fileOf(full) << QByteArray("Extra")
                                       << "Cann't save the profiles more than 150.\nPlease delete some profiles. ";
        QTest::newRow("name too long") << fileOf({record("Custom-10-A")}) << QByteArray(42, 'n')
                                       << "The profile name \"Custom-10-" + QString(42, 'n')
                                              + "\" is longer than 51 characters; it is not saved.";
        QByteArray claims200 = fileOf({record("Custom-10-A"), record("Custom-10-B"), record("Custom-10-C")});
        claims200.replace(0, 4, le32(200));
        QTest::newRow("file claiming 200 of 3")
            << claims200 << QByteArray("New")
            << "The profile file could not be read whole (the file claims 200 profiles but holds 3); profiles are "
               "not saved or removed until it is repaired.";
    }
    void refusedSavesLeaveTheFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, name);
        Desk d;
        writeFile(file);
        d.openScreen(0);
        d.save(name.constData());
        QTEST(d.dialogs.lastText(), "message");
        QCOMPARE(readFile(CustomProfilesPath()), file);
        QCOMPARE(d.requests(7).size(), 0);
        QCOMPARE(d.profileEntries().size(), ProfileFile::Decode(file).records.size());
    }

    void removingProfile2Of5()
    {
        Desk d;
        QList<QByteArray> records;
        for (int i = 0; i < 5; ++i)
            records << record("Custom-10-R" + QByteArray::number(i), 58, 0.1f * float(i));
        writeFile(fileOf(records));
        d.openScreen(0);
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "ShuffleProfileMenuItems", Q_ARG(int, 2)));
        QCOMPARE(readFile(CustomProfilesPath()), fileOf({records[0], records[1], records[3], records[4]}));
        QStringList names;
        QList<int> numbers;
        for (QAction *a : d.profileEntries()) {
            names << a->text();
            numbers << a->data().toInt();
        }
        QCOMPARE(names, QStringList({"Custom-10-R0", "Custom-10-R1", "Custom-10-R3", "Custom-10-R4"}));
        QCOMPARE(numbers, QList<int>({0, 1, 2, 3}));
        QTRY_COMPARE(d.requests(8).size(), 1);
        QCOMPARE(d.requests(8).first().frame.size(), 102);
        QVERIFY(d.requests(8).first().decoded.endsWith("profile=\"Custom-10-R2\""));
        QCOMPARE(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->count(), 4);

        // Removing the profile on the screen, the first one: no preset exists to
        // fall back on, so the blank preset is shown with its notice and selected.
        QTRY_COMPARE(d.requests(1).size(), 0);
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "ShuffleProfileMenuItems", Q_ARG(int, 0)));
        QVERIFY(d.dialogs.texts().contains("You will not be able to do fine-tuning with this profile."));
        QTRY_COMPARE(d.requests(1).size(), 1);
        QVERIFY(d.requests(1).first().decoded.endsWith("custom=0"));
        QCOMPARE(ui.currentProfileLabel->text(), QString());
        QCOMPARE(ShownProfileParameters(), Tuning().factoryPresets[0].values.data());
    }

    // Stations of type 2 with a 7305 or 7315 model ask the channel for its input
    // settings while the screen opens; others are not asked.
    void inputSettingsOnOpening_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("queries");
        QTest::addColumn<int>("preEmphasis");     // selector item, -1: not looked at
        QTest::addColumn<bool>("selectorEnabled");
        QTest::addColumn<float>("prescale");      // parameter 21
        QTest::newRow("50 us, 0 dB") << 2 << QByteArray("7305") << QByteArray::fromHex("0000803f00004040" "0000f041")
                                     << 1 << 1 << false << 0.0f;
        QTest::newRow("1.5 keeps the parameter") << 2 << QByteArray("7315")
                                                 << QByteArray::fromHex("0000c03f00000000" "00000000") << 1 << 1
                                                 << false << -10.0f;
        // Values no selector item stands for leave the selector as it was.
        const std::pair<const char *, const char *> outOfRange[] = {
            {"infinite pre-emphasis", "0000807f"}, {"NaN pre-emphasis", "0000c07f"},
            {"pre-emphasis 3e9", "5ed0324f"}, {"pre-emphasis -3e9", "5ed032cf"}};
        for (const auto &[name, bytes] : outOfRange)
            QTest::newRow(name) << 2 << QByteArray("7305") << QByteArray::fromHex(QByteArray(bytes) + "00000000" "0000f041")
                                << 1 << 0 << true << 0.0f;
        QTest::newRow("other model") << 2 << QByteArray("7348") << QByteArray() << 0 << -1 << true << 0.0f;
        QTest::newRow("other type") << 1 << QByteArray("7305") << QByteArray() << 0 << -1 << true << 0.0f;
    }
    void inputSettingsOnOpening()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, model);
        QFETCH(QByteArray, reply);
        QFETCH(int, preEmphasis);
        Desk d;
        writeFile(fileOf({record("Custom-10-A")}));
        d.processing()->setReply(9, reply);
        ProcessingParameters[248] = 0;
        ProcessingParameters[21] = 0;
        // No report of the stand-in carries a model: it is set on the record.
        d.openScreen(0, [&] {
            d.record().modelText = model;
            d.record().stationType = type;
        });
        // The query is made while the screen opens: its log entry is there by now.
        QFETCH(int, queries);
        QCOMPARE(d.requests(9).size(), queries);
        if (preEmphasis >= 0)
            QCOMPARE(ui.preEmphasisCombo->currentIndex(), preEmphasis);
        QTEST(ui.preEmphasisCombo->isEnabled(), "selectorEnabled");
        QTEST(ProcessingParameters[21], "prescale");
        if (queries) {
            QCOMPARE(d.requests(9).first().frame.size(), 30);
            QVERIFY(!ui.prescaleThumb->isEnabled());
            QCOMPARE(ProcessingParameters[248], reply.startsWith(QByteArray::fromHex("0000803f")) ? 1.0f : 0.0f);
        }
    }

    void windowDragsAndLeaves()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-A")}));
        d.openScreen(0);
        const QPoint start = g_pTuningScreen->pos();
        // A spot of the background: a plain picture label, which leaves the press
        // to the window.
        QPoint spot;
        for (int y = 2; y < 800 && spot.isNull(); y += 7)
            for (int x = 2; x < 900 && spot.isNull(); x += 7)
                if (QWidget *c = g_pTuningScreen->childAt(x, y); c && c->metaObject() == &QLabel::staticMetaObject)
                    spot = QPoint(x, y);
        QVERIFY(!spot.isNull());
        QWindow *window = g_pTuningScreen->windowHandle();
        QTest::mouseMove(window, spot);
        QTest::mousePress(window, Qt::LeftButton, {}, spot);
        QTest::mouseMove(window, spot + QPoint(40, 30));
        // The window followed: the pointer is over the grabbed spot again.
        QTest::mouseRelease(window, Qt::LeftButton, {}, spot);
        QCOMPARE(g_pTuningScreen->pos(), start + QPoint(40, 30));
        QTest::mouseMove(window, spot + QPoint(5, 5));
        QCOMPARE(g_pTuningScreen->pos(), start + QPoint(40, 30));

        d.record().channels[d.channelId()].prescale = 4.5f;
        QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        QVERIFY(!g_pTuningScreen->isVisible());
        QVERIFY(d.w()->isVisible());
        QCOMPARE(ProcessingParameters[21], 4.5f);
    }
};

QTEST_MAIN(TstTuningScreen)
#include "tst_tuning_screen.moc"
