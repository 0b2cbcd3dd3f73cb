// The tuning screen opened from a channel row of the main window, against a
// stand-in station and its stand-in processing program: the band labels at the
// channel's rate, choosing a custom profile from the menu, a thumb drag, saving
// and removing profiles with the profile file checked byte for byte, the input
// settings asked on opening, the drag of the window and the way out.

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


// Every band label row in order and below half the rate, the edges between their
// bands, "0.0" beyond the layout.
void CheckBandLabels(int bands, int rate)
{
    double previous = 0;
    for (int b = 0; b < 24; ++b) {
        const QString text = ui.bandFrequencyLabelTop[b]->text();
        for (QLabel *row : {ui.bandFrequencyLabelBottom[b], ui.bandFrequencyLabelMiddle[b], ui.bandAxisLabel[b],
                            static_cast<QLabel *>(ui.bandAxisVerticalLabel[b])})
            QCOMPARE(row->text(), text);
        if (b >= bands) {
            QCOMPARE(text, QString("0.0"));
            if (b < 23)
                QCOMPARE(ui.bandEdgeLabel[b]->text(), QString("0.0"));
            continue;
        }
        const double kHz = text.toDouble();
        QVERIFY2(kHz > previous && kHz * 2000 < rate, qPrintable(text));
        if (b < bands - 1) {
            const double edge = ui.bandEdgeLabel[b]->text().toDouble();
            QVERIFY(edge >= kHz && edge <= ui.bandFrequencyLabelTop[b + 1]->text().toDouble());
        }
        previous = kHz;
    }
}

class TstTuningScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        InitTuningDeskTimings();
    }
    void cleanup() { ResetChannelArea(); }

    // A custom profile chosen from the menu is taken whatever the processing
    // program answers; only a program that cannot be reached stops it.
    void customChoiceWhateverTheAnswer_data()
    {
        using A = ProcessingStandin::Answer;
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("listening");
        QTest::addColumn<QString>("message");   // the one box shown, by its start
        QTest::newRow("accepted") << int(A::Accept) << 0 << true << QString();
        QTest::newRow("refused as not found") << int(A::Refuse) << 6 << true << QString();
        QTest::newRow("refused with another code") << int(A::Refuse) << 5 << true << QString();
        QTest::newRow("no answer") << int(A::Silent) << 0 << true << QString();
        QTest::newRow("closed without answer") << int(A::Close) << 0 << true << QString();
        QTest::newRow("program not reachable") << int(A::Accept) << 0 << false
                                               << QString("Unable to connect to preproc111");
    }
    void customChoiceWhateverTheAnswer()
    {
        QFETCH(int, answer);
        QFETCH(int, code);
        QFETCH(bool, listening);
        QFETCH(QString, message);
        Desk d;
        writeFile(fileOf({record("Custom-10-Talk", 58, 0.25f), record("Custom-10-Music", 58, 0.75f)}));
        d.openScreen(0);
        d.processing()->setAnswer(1, ProcessingStandin::Answer(answer), quint16(code));
        QVERIFY(d.processing()->setListening(listening));
        const int before = d.dialogs.count();
        d.choose("Custom-10-Music");
        QCOMPARE(d.requests(1).size(), listening ? 1 : 0);

        const bool taken = message.isEmpty();
        const QStringList shown = d.dialogs.texts().mid(before);
        QCOMPARE(shown.size(), taken ? 0 : 1);
        if (!taken)
            QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first()));
        const QString expected = taken ? "Custom-10-Music" : "Custom-10-Talk";
        QCOMPARE(ui.currentProfileLabel->text(), expected);
        QCOMPARE(ProcessingParameters[58], taken ? 0.75f : 0.25f);
        QCOMPARE(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->currentText(), expected);
        const ChannelInfo channel = d.record().channels.value(d.channelId());
        QCOMPARE(channel.profile, expected.toLatin1());
        QCOMPARE(channel.customProfile, quint8(1));
    }

    // The band and edge labels in kHz, at the tuned channel's own sample rate, for
    // every layout: bands spread evenly on a logarithmic scale from 20 Hz to half
    // the rate, each band at the geometric middle of its edges.
    void bandFrequencies_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("bands");
        QTest::addColumn<QStringList>("labels");   // lowest band, highest band, lowest edge, highest edge
        const struct {
            const char *rate;
            int bands;
            QStringList labels;
        } rows[] = {
            {"32000", 24, {"0.02", "13.92", "0.03", "12.11"}}, {"32000", 10, {"0.03", "11.45", "0.04", "8.20"}},
            {"32000", 6, {"0.03", "9.17", "0.06", "5.25"}},    {"32000", 4, {"0.05", "6.94", "0.11", "3.01"}},
            {"32000", 2, {"0.11", "3.01", "0.57", "0.57"}},    {"44100", 24, {"0.02", "19.06", "0.03", "16.47"}},
            {"44100", 10, {"0.03", "15.53", "0.04", "10.94"}}, {"44100", 6, {"0.04", "12.30", "0.06", "6.86"}},
            {"44100", 4, {"0.05", "9.19", "0.12", "3.83"}},    {"44100", 2, {"0.12", "3.83", "0.66", "0.66"}},
            {"48000", 24, {"0.02", "20.70", "0.03", "17.86"}}, {"48000", 10, {"0.03", "16.84", "0.04", "11.81"}},
            {"48000", 6, {"0.04", "13.29", "0.07", "7.36"}},   {"48000", 4, {"0.05", "9.89", "0.12", "4.08"}},
            {"48000", 2, {"0.12", "4.08", "0.69", "0.69"}},
        };
        for (const auto &r : rows)
            QTest::addRow("%s Hz, %d bands", r.rate, r.bands) << QString(r.rate) << r.bands << r.labels;
    }
    void bandFrequencies()
    {
        QFETCH(QString, rate);
        QFETCH(int, bands);
        QFETCH(QStringList, labels);
        Desk d;
        d.rate = rate;
        writeFile(fileOf({bands == 24 ? record("Custom-24-Wide") : record("Custom-10-Narrow", 90, float(bands))}));
        d.openScreen(0);
        QCOMPARE(d.record().channels.value(d.channelId()).sampleRateIndex, rate == "32000" ? 0 : rate == "44100" ? 1 : 2);
        QCOMPARE(TuningState::CurrentBandCount, bands);
        QCOMPARE((QStringList{ui.bandFrequencyLabelTop[0]->text(), ui.bandFrequencyLabelTop[bands - 1]->text(),
                              ui.bandEdgeLabel[0]->text(), ui.bandEdgeLabel[bands - 2]->text()}),
                 labels);
        CheckBandLabels(bands, rate.toInt());
    }

    // Each channel shows its own rate: a 32 kHz channel, a 44.1 kHz one tuned after
    // it, and the first one again.
    void anotherChannelShowsItsOwnRate()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-Narrow", 90, 10.0f)}));
        d.rate = "32000";
        d.openScreen(0);
        QCOMPARE(ui.bandFrequencyLabelTop[9]->text(), QString("11.45"));
        CheckBandLabels(10, 32000);

        QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        QVERIFY(d.w()->isVisible());
        d.rate = "44100";
        d.name = "Sport";
        d.openScreen(0);
        QCOMPARE(ui.HeaderLabel->text(), QString("Station  %1 :  Sport").arg(QString(d.record().stationId)));
        QCOMPARE(ui.bandFrequencyLabelTop[9]->text(), QString("15.53"));
        QCOMPARE(ui.bandEdgeLabel[8]->text(), QString("10.94"));
        CheckBandLabels(10, 44100);

        // The first channel again.
        QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
        QCOMPARE(ui.bandFrequencyLabelTop[9]->text(), QString("11.45"));
    }

    void dragMarksTheProfileAndSaveWritesIt()
    {
        Desk d;
        const QByteArray talk = record("Custom-10-Talk", 70, 1.0f);
        const QByteArray music = record("Custom-10-Music");
        writeFile(fileOf({talk, music}));
        d.openScreen(0);
        d.waitUntilShown();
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

        // The same name again: asked first; closing the question leaves the file as
        // it was, its "Yes" rewrites the profile in its place.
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

    // A box or a selector changes the profile only when it is saved, and then as
    // the screen shows it: WANR ticked and another genre chosen with the mouse
    // mark nothing and reach nothing, yet Save stores both, in the file and in
    // the save request, and the screen opened again shows them. "No" to modifying
    // a profile refuses the save, as closing the question does.
    void saveStoresWhatTheScreenShows()
    {
        Desk d;
        const QByteArray talk = record("Custom-10-Talk");
        writeFile(fileOf({talk}));
        d.openScreen(0);
        d.waitUntilShown();
        QVERIFY(!ui.anrcb->isChecked());
        QCOMPARE(ui.genreCombo->currentIndex(), 0);

        ScreenPointer pointer;
        const auto tickWanr = [&] {
            QStyleOptionButton option;
            option.initFrom(ui.anrcb);
            const QRect r = ui.anrcb->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, ui.anrcb);
            const QPoint at = ui.anrcb->mapToParent(r.center());
            pointer.moveTo(ui.anrcb, at);
            pointer.press(ui.anrcb, at);
            pointer.release(ui.anrcb, at);
        };
        tickWanr();
        QVERIFY(ui.anrcb->isChecked());
        pointer.click(ui.genreCombo);
        QAbstractItemView *list = ui.genreCombo->view();
        QTRY_VERIFY(list->isVisible());
        pointer.choose(list, 7);
        QVERIFY(!list->isVisible());
        QCOMPARE(ui.genreCombo->currentText(), QString("Talk,News,NPR"));
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Talk"));
        QCOMPARE(ProcessingParameters[61], 0.0f);
        QCOMPARE(ProcessingParameters[93], 0.0f);

        QString name = "Kept";
        bool answerNo = false, asked = false, answered = false;
        d.dialogs.onExec([&](QDialog *dlg) {
            dlg->show();
            if (dlg == ui.form.saveProfileFrame) {
                ui.form.saveProfileName->clear();
                QTest::keyClicks(ui.form.saveProfileName, name);
                QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
            } else if (dlg == ui.form.updateProfileScreen) {
                asked = true;
                QTest::mouseClick(answerNo ? ui.form.noBtn1 : ui.form.yesBtn1, Qt::LeftButton);
                answered = !dlg->isVisible();
            }
        });
        d.choose("Save Profile");
        const QByteArray saved = readFile(CustomProfilesPath());
        QCOMPARE(saved.size(), 4 + 2 * 4148);
        QCOMPARE(saved.left(4 + 4148), fileOf({talk}).replace(0, 4, le32(2)));
        const ProfileFile::Record kept = ProfileFile::Decode(saved).records.value(1);
        QCOMPARE(kept.Name(), QByteArray("Custom-10-Kept"));
        QCOMPARE(kept.values[61], 1.0f);
        QCOMPARE(kept.values[93], 7.0f);
        QTRY_COMPARE(d.requests(7).size(), 1);
        const QByteArray sent = d.requests(7).first().frame.mid(102, 4096);
        QCOMPARE(qFromLittleEndian<float>(sent.constData() + 4 * 61), 1.0f);
        QCOMPARE(qFromLittleEndian<float>(sent.constData() + 4 * 93), 7.0f);
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Kept"));

        // Left and opened again from the row, which now shows the profile saved.
        QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        QVERIFY(!g_pTuningScreen->isVisible());
        QCOMPARE(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->currentText(), QString("Custom-10-Kept"));
        QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(g_pTuningScreen));
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Kept"));
        QVERIFY(ui.anrcb->isChecked());
        QCOMPARE(ui.genreCombo->currentText(), QString("Talk,News,NPR"));

        // WANR cleared and saved under the profile's own name: "No" closes the
        // question and leaves the file and the program as they were.
        tickWanr();
        QVERIFY(!ui.anrcb->isChecked());
        answerNo = true;
        d.choose("Save Profile");
        QVERIFY(asked && answered);
        QCOMPARE(readFile(CustomProfilesPath()), saved);
        QCOMPARE(d.requests(7).size(), 1);
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Kept"));
        // "Yes" rewrites it in its place.
        answerNo = asked = answered = false;
        d.choose("Save Profile");
        QVERIFY(asked && answered);
        const QByteArray rewritten = readFile(CustomProfilesPath());
        QCOMPARE(rewritten.left(4 + 4148), saved.left(4 + 4148));
        QCOMPARE(ProfileFile::Decode(rewritten).records.value(1).values[61], 0.0f);
        QCOMPARE(ProfileFile::Decode(rewritten).records.value(1).values[93], 7.0f);
        QTRY_COMPARE(d.requests(7).size(), 2);
    }

    // Bands 11 to 24 are read by the layout last applied, whatever the band-count
    // selector shows: a count chosen there but not applied neither zeroes those
    // bands nor leaves them stale in a saved profile and its save request.
    void unappliedBandCount_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("chosen");   // in the selector, not applied
        QTest::newRow("10 bands applied, 24 chosen") << QByteArray("Custom-10-Ten") << "24";
        QTest::newRow("24 bands applied, 10 chosen") << QByteArray("Custom-24-Wide") << "10";
    }
    void unappliedBandCount()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, chosen);
        // Linear thresholds of bands 11 to 24: OP, ET, CT, LT, NT at 201 + b,
        // 220 + b, 240 + b, 260 + b, 280 + b.
        const int bases[5] = {201, 220, 240, 260, 280};
        const float values[5] = {500, 50, 5000, 20000, 5};
        QByteArray r = record(profile, 64, 1.0f);
        // The band count: 10, or 24.
        r.replace(4 * 90, 4, profile.startsWith("Custom-10-") ? QByteArray::fromHex("00002041")
                                                               : QByteArray::fromHex("0000c041"));
        for (int b = 1; b <= 24; ++b)
            for (int k = 0; k < 5; ++k)
                qToLittleEndian<float>(values[k], r.data() + 4 * (b <= 10 ? 100 + 10 * k + b : bases[k] + b));
        Desk d;
        writeFile(fileOf({r}));
        d.openScreen(0);
        d.waitUntilShown();
        const bool tenApplied = chosen == "24";
        QCOMPARE(TuningState::CurrentBandCount, tenApplied ? 10 : 24);
        ui.bandCountCombo->setCurrentIndex(ui.bandCountCombo->findText(chosen));

        QWindow *window = g_pTuningScreen->windowHandle();
        ThumbLabel *dragged = tenApplied ? ui.SFS_SLIDER : ui.opSlider[0];
        if (!tenApplied) {
            // Every band linked: band 1's operating point carries bands 2 to 24.
            for (ZIVCheckBox *link : ui.qIBandChecks)
                link->setCheckState(Qt::Checked);
        }
        const float before = ui.opSlider[14]->ThumbValue();
        const QPoint from = dragged->mapTo(g_pTuningScreen, dragged->rect().center());
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, from + (tenApplied ? QPoint(3 * step, 0) : QPoint(0, -step)));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + (tenApplied ? QPoint(30, 0) : QPoint(0, -10)));
        QCOMPARE(ui.opSlider[14]->ThumbValue() != before, !tenApplied);

        d.dialogs.onExec([](QDialog *dlg) {
            if (dlg != ui.form.saveProfileFrame)
                return;
            dlg->show();
            ui.form.saveProfileName->clear();
            QTest::keyClicks(ui.form.saveProfileName, "Kept");
            QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
        });
        d.choose("Save Profile");
        const QByteArray file = readFile(CustomProfilesPath());
        const ProfileFile::Record saved = ProfileFile::Decode(file).records.value(1);
        QCOMPARE(saved.Name(), "Custom-" + chosen.toLatin1() + "-Kept");
        QTRY_COMPARE(d.requests(7).size(), 1);
        const QByteArray sent = d.requests(7).first().frame.mid(102, 4096);
        ThumbLabel *const *rows[5] = {ui.opSlider, ui.expSlider, ui.compSlider, ui.limbSlider, ui.noiseSlider};
        for (int b = 11; b <= 24; ++b)
            for (int k = 0; k < 5; ++k) {
                const int id = bases[k] + b;
                // Ten bands applied: the profile's values stay; 24: the thumbs' own.
                const float expected = tenApplied ? values[k] : rows[k][b - 1]->ThumbValue();
                QCOMPARE(saved.values[size_t(id)], expected);
                QCOMPARE(qFromLittleEndian<float>(sent.constData() + 4 * id), expected);
            }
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
        const int entryCounter = Tuning().profileEntryCounter;
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "ShuffleProfileMenuItems", Q_ARG(int, 2)));
        QCOMPARE(readFile(CustomProfilesPath()), fileOf({records[0], records[1], records[3], records[4]}));
        // The profile entry counter is the remove page's to lower.
        QCOMPARE(Tuning().profileEntryCounter, entryCounter);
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

    void leavingEndsTheTuning_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("close button") << "close button" << true;
        QTest::newRow("close request of the window system") << "close request" << true;
        QTest::newRow("Escape") << "Escape" << false;
    }

    // Leaving the screen ends the tuning: stopping the channel afterwards does not
    // bring the screen back. Escape leaves nothing.
    void leavingEndsTheTuning()
    {
        QFETCH(QString, way);
        QFETCH(bool, leaves);
        Desk d;
        writeFile(fileOf({record("Custom-10-A")}));
        d.openScreen(0);
        if (way == "close button") {
            QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        } else if (way == "close request") {
            QCloseEvent request;
            QApplication::sendEvent(g_pTuningScreen->windowHandle(), &request);
        } else {
            QTest::keyClick(g_pTuningScreen, Qt::Key_Escape);
        }
        QCOMPARE(g_pTuningScreen->isVisible(), !leaves);
        QCOMPARE(d.w()->isVisible(), leaves);
        QCOMPARE(Channels().TuningScreenOpen, !leaves);
        if (!leaves)
            return;

        // The running channel stopped from its row, "Yes" to the question.
        d.dialogs.onExec([](QDialog *question) {
            for (QToolButton *b : question->findChildren<QToolButton *>())
                if (b->text() == QLatin1String("Yes")) {
                    question->show();
                    QTest::mouseClick(b, Qt::LeftButton);
                }
        });
        QToolButton *play = d.cell<QToolButton>(0, ServerDialog::PlayColumn);
        QCOMPARE(play->text(), QString("<"));
        QTest::mouseClick(play, Qt::LeftButton);
        QTRY_COMPARE(play->text(), QString("4"));
        QVERIFY(!g_pTuningScreen->isVisible());
        QVERIFY(d.w()->isVisible());
    }

    // The demonstration panel "frame" lies under the background and the main panel
    // of the screen: over every one of its widgets the screen finds what lies
    // above, and a press there (where that is the plain panel or a label, which
    // take no action) reaches none of the demonstration widgets.
    void demonstrationPanelCovered()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-A")}));
        d.openScreen(0);
        d.waitUntilShown();
        QFrame *frame = ui.form.frame;
        const QList<QWidget *> panel = QList<QWidget *>{frame} + frame->findChildren<QWidget *>();
        QCOMPARE(panel.size(), 27);
        struct Presses : QObject {
            QStringList reached;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)
                    reached << o->objectName();
                return false;
            }
        } presses;
        for (QWidget *w : panel)
            w->installEventFilter(&presses);
        QWindow *window = g_pTuningScreen->windowHandle();
        int pressed = 0;
        for (QWidget *w : panel) {
            QVERIFY(w->isVisible());
            const QPoint at = w->mapTo(g_pTuningScreen, w->rect().center());
            QWidget *hit = g_pTuningScreen->childAt(at);
            QVERIFY2(hit && hit != frame && !frame->isAncestorOf(hit), qPrintable(w->objectName()));
            if (hit->metaObject() == &QFrame::staticMetaObject || hit->metaObject() == &QLabel::staticMetaObject) {
                QTest::mouseMove(window, at);
                QTest::mousePress(window, Qt::LeftButton, {}, at);
                QTest::mouseRelease(window, Qt::LeftButton, {}, at);
                ++pressed;
            }
        }
        QVERIFY(pressed > 0);
        QCOMPARE(presses.reached, QStringList());
    }

    void windowDragsAndLeaves()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-A")}));
        d.openScreen(0);
        d.waitUntilShown();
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
