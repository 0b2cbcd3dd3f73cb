// A stored profile on the tuning screen's controls, chosen from the profile menu
// as the operator does: every mapped control, the cut-off selector, the band
// layout's time sliders, floating bands and their default offsets, the level
// words, the prescale by station model, factory presets and Auto mode, the
// threshold markers, and the screen's level routines.

#include "TuningDesk.h"
#include "cVerticalLabel.h"

#include "CKnob.h"
#include "DynamicsRows.h"
#include "LevelRoutines.h"
#include "OrviThermo.h"
#include "ThumbMapping.h"
#include "TuningCore.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"
#include "ZIVSlider.h"

#include <QRadioButton>
#include <qwt_knob.h>

namespace {

using Values = QList<QPair<int, float>>;

QByteArray recordWith(const QByteArray &name, const Values &values, const QByteArray &word16 = {},
                      const QByteArray &word21 = {})
{
    QByteArray r = record(name);
    for (const auto &[id, v] : values)
        qToLittleEndian<float>(v, r.data() + 4 * id);
    if (!word16.isEmpty())
        r.replace(64, 4, word16);
    if (!word21.isEmpty())
        r.replace(84, 4, word21);
    return r;
}

bool checked(const ZIVCheckBox *b) { return b->checkState() == Qt::Checked; }

// The screen opened on a plain profile, then `name` chosen from the menu.
void showChosen(Desk &d, const QList<QByteArray> &records, const QString &name,
                const std::function<void()> &beforeOpening = {})
{
    writeFile(fileOf(QList<QByteArray>{record("Custom-10-Base")} + records));
    d.openScreen(0, beforeOpening);
    d.waitUntilShown();
    d.choose(name);
    QTRY_COMPARE(ui.currentProfileLabel->text(), name);
}

}

class TstProfileDisplay : public QObject
{
    Q_OBJECT
private slots:
    void init() { InitTuningDeskTimings(); }
    void cleanup() { ResetChannelArea(); }

    void showsTheRecordOnItsControls()
    {
        Desk d;
        const Values v = {{1, 0.25f},   {2, 0.5f},    {60, 0.75f},  {66, 0.5f},   {3, 0.4f},    {56, 1},
                          {65, 1},      {61, 0},      {177, 170},   {25, 170},    {27, 2500},   {29, 0},
                          {175, 1},     {68, 0.3f},   {67, 1},      {69, 1},      {86, 3},      {64, 1},
                          {70, 1},      {75, 1},      {88, 1},      {178, 1},     {59, 1},      {57, 0.6f},
                          {58, 0.7f},   {23, 0.2f},   {24, 170},    {89, 0.35f},  {26, 0.1f},   {28, 0.2f},
                          {30, 0.3f},   {71, 1.0f},   {72, 0.5f},   {96, 1},      {473, 1},     {97, 0},
                          {474, 0.5f},  {90, 6},      {180, 7.5f},  {325, 8.5f},  {93, 2},      {94, 1},
                          {91, 1},      {62, 1},      {63, 2.34f},  {76, 0.15f},  {477, 0.85f}, {95, 0.45f},
                          {171, 0.25f}, {650, 3.25f}, {32, 0.5f},   {401, 0.25f}, {425, 1.0f},  {151, 7},
                          {156, 9},     {157, 11},    {161, 13},    {248, 2},     {187, 0.55f}, {6, 0.65f}};
        showChosen(d, {recordWith("Custom-10-Full", v, QByteArray::fromHex("05036464"))}, "Custom-10-Full");

        QCOMPARE(ui.icsKnob->value(), 0.25);
        QCOMPARE(ui.veKnob->value(), 0.75);
        QCOMPARE(ui.zivThumb->ThumbValue(), 0.4f);
        QVERIFY(checked(ui.ifscb) && checked(ui.sfscb) && !checked(ui.anrcb));
        QVERIFY(checked(ui.imageStabProcb) && checked(ui.Multibandcheckbox) && checked(ui.AutoStereoTargetcheckbox));
        QCOMPARE(ui.band1ValueEdit->text(), QString("2500"));
        QCOMPARE(ui.band2ValueEdit->text(), QString("5000"));
        QCOMPARE(ui.slowFastCombo->currentText(), QString("Fast"));
        QCOMPARE(ui.monoDownMixCombo->currentText(), QString("Right"));
        QCOMPARE(ui.preEmphasisCombo->currentIndex(), 2);
        QVERIFY(checked(ui.twobandLimitercb) && checked(ui.LowPassFiltercb) && checked(ui.drccb));
        QVERIFY(checked(ui.agccb) && checked(ui.equalisercb) && checked(ui.stereoProcb) && checked(ui.envcb));
        QVERIFY(checked(ui.clickcb) && checked(ui.byPass) && ui.mobile->isChecked());
        QCOMPARE(ui.SFS_SLIDER->ThumbValue(), 0.7f);
        QCOMPARE(ui.Multiband3Thumb->ThumbValue(), 0.3f);
        QVERIFY(checked(ui.BassEnhancementcb2) && ui.BassEnhancementcb2->isEnabled());
        QCOMPARE(ui.BE_FREQ_SLIDER2->ThumbValue(), 0.5f);
        QCOMPARE(ui.befreqcvalue1->text(), QString("30 Hz"));
        QCOMPARE(ui.agctargetvalue->text(), QString("-7.5 dBfs"));
        QCOMPARE(ThumbOfId(27)->ThumbValue(), 75.0f);   // 100 - 100 x 0.25
        QCOMPARE(ui.EQUA1_SLIDER[0]->ThumbValue(), 0.15f);
        QCOMPARE(ui.EQUA1_SLIDER[10]->ThumbValue(), 0.85f);
        QCOMPARE(ui.MASTEREQUALISER_SLIDER->ThumbValue(), 0.45f);
        QCOMPARE(ui.dlfrRefineThumb->ThumbValue(), 0.55f);
        QCOMPARE(ui.dlfr6Thumb->ThumbValue(), 0.65f);
        QCOMPARE(ui.bandCountCombo->currentText(), QString("6"));
        QCOMPARE(ui.genreCombo->currentIndex(), 2);
        QCOMPARE(ui.bandCombo->currentText(), QString("1"));
        QCOMPARE(ui.delayValueEdit->text(), QString("2.3"));
        // The per-band level rows take twenty steps per unit.
        QCOMPARE(ui.limitingLevelSlider[0]->value(), 10);
        QCOMPARE(ui.expansionLevelSlider[0]->value(), 5);
        QCOMPARE(ui.noiseLevelSlider[0]->value(), 20);
        // A 6-band profile sets the time sliders of bands 1 to 6 only.
        QCOMPARE(ui.attackTimeSlider[0]->ParameterValue(), 7.0f);
        QCOMPARE(ui.attackTimeSlider[5]->ParameterValue(), 9.0f);
        QCOMPARE(ui.releaseTimeSlider[0]->ParameterValue(), 13.0f);
        QCOMPARE(ui.attackTimeSlider[6]->ParameterValue(), 0.0f);
        // Level word 5, 3, 100, 100: the volume thumb shows 3.5, its label -3.5.
        QCOMPARE(ThumbOfId(231)->ThumbValue(), 3.5f);
        QCOMPARE(ui.digitalVolumeValue->text(), QString("-3.5 dB"));
        // Plain values and the entries without a control reach the parameters.
        QCOMPARE(ProcessingParameters[180], 7.5f);
        QCOMPARE(ProcessingParameters[325], 8.5f);
        QCOMPARE(ProcessingParameters[650], 3.25f);
        QCOMPARE(ProcessingParameters[58], 0.7f);
        QCOMPARE(ProcessingParameters[64], 1.0f);
        QCOMPARE(TuningState::PreviousLevelKnobValues[0], float(ui.levelKnob[0]->value()));
        QVERIFY(!ui.currentProfileLabel->text().contains("Modified"));
        QCOMPARE(ShownProfileParameters()[180], 7.5f);

        // A second profile with the opposite states sets them back.
        writeFile(fileOf({record("Custom-10-Base"), recordWith("Custom-10-Full", v),
                          recordWith("Custom-24-Plain", {{59, 0.5f}, {29, 4100}})}));
        QTest::mouseClick(ui.form.toolButton_4, Qt::LeftButton);
        QTest::mouseClick(d.cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
        d.choose("Custom-24-Plain");
        QTRY_COMPARE(ui.currentProfileLabel->text(), QString("Custom-24-Plain"));
        QVERIFY(!checked(ui.ifscb) && !checked(ui.AutoStereoTargetcheckbox) && !ui.stereoTargetThumb->isEnabled());
        QVERIFY(checked(ui.clickcb));   // neither 0 nor 1: left as it was
        QCOMPARE(ui.band2ValueEdit->text(), QString("4100"));
        QCOMPARE(ui.bandCountCombo->currentText(), QString("24"));   // not a 10-band name: the first layout
        QCOMPARE(ThumbOfId(231)->ThumbValue(), 0.0f);                 // no level word
    }

    void cutOffSelector_data()
    {
        QTest::addColumn<float>("cutOff");
        QTest::addColumn<QString>("shown");
        QTest::newRow("listed") << 12000.0f << "12";
        QTest::newRow("below 4 kHz: last item") << 3500.0f << "24";   // a 48 kHz channel
        QTest::newRow("above half the rate: last item") << 30000.0f << "24";
        QTest::newRow("unlisted, in range: typed") << 7000.0f << "7";
    }
    void cutOffSelector()
    {
        QFETCH(float, cutOff);
        Desk d;
        showChosen(d, {recordWith("Custom-10-Cut", {{247, cutOff}})}, "Custom-10-Cut");
        QTEST(ui.lowPassFilterCombo->currentText(), "shown");
    }

    // A floating band whose offsets are all 0 (and parameter 639 + b is 0) gets the
    // default offsets, in the parameters and in the shown entry; the record on
    // disk keeps its zeros.
    void floatingBandsGetDefaultOffsets()
    {
        Desk d;
        const QByteArray floating =
            recordWith("Custom-10-Float", {{90, 10}, {201, 1}, {202, 1}, {641, 1}, {103, 0.25f}});
        showChosen(d, {floating}, "Custom-10-Float");
        const float *shown = ShownProfileParameters();
        for (int id : {517, 541, 589, 613})
            QCOMPARE(ProcessingParameters[id], shown[id]);
        QCOMPARE(ProcessingParameters[517], 22.0f);
        QCOMPARE(ProcessingParameters[541], 11.0f);
        QCOMPARE(ProcessingParameters[589], -11.0f);
        QCOMPARE(ProcessingParameters[613], -22.0f);
        QCOMPARE(ui.limbSlider[0]->ThumbValue(), 22.0f);
        QCOMPARE(ui.noiseSlider[0]->ThumbValue(), -22.0f);
        QVERIFY(!ui.opSlider[0]->isEnabled());
        QCOMPARE(ui.opSlider[0]->toolTip(), QString("0.00 dB"));
        QVERIFY(!ui.bandCheck1[0]->isEnabled());
        QVERIFY(TuningState::BandFloatingFlags[0]);
        // Band 2 was floating before (641 set): only its expansion and noise
        // offsets at 0 are filled, -2 and then -3.5.
        QCOMPARE(ProcessingParameters[590], -2.0f);
        QCOMPARE(ProcessingParameters[614], -3.5f);
        QCOMPARE(ProcessingParameters[518], 0.0f);
        // Band 3 is linear: its thumbs show the linear thresholds.
        QVERIFY(ui.opSlider[2]->isEnabled());
        QCOMPARE(ui.opSlider[2]->ThumbValue(), 0.25f);
        QVERIFY(!TuningState::BandFloatingFlags[2]);
        QCOMPARE(readFile(CustomProfilesPath()).mid(4 + 4148 + 4 * 517, 4), QByteArray(4, '\0'));
    }

    void prescaleByStationModel_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<float>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("other model: the channel's") << QByteArray("7000") << 4.5f << false;
        QTest::newRow("7348: the profile's word") << QByteArray("7348") << 12.0f << true;
    }
    void prescaleByStationModel()
    {
        QFETCH(QByteArray, model);
        Desk d;
        showChosen(d, {recordWith("Custom-10-Pre", {}, {}, QByteArray::fromHex("000c6464"))}, "Custom-10-Pre",
                   [&] { d.record().modelText = model; });
        d.record().channels[d.channelId()].prescale = 4.5f;
        d.choose("Custom-10-Base");
        d.choose("Custom-10-Pre");
        QTRY_COMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Pre"));
        QTEST(ui.prescaleThumb->ThumbValue(), "shown");
        QTEST(ui.prescaleThumb->isEnabled(), "enabled");
    }

    // No factory preset exists: the first preset number shows the blank preset
    // with the notice; a preset of type 4 (Auto) stops fine-tuning until a custom
    // profile is shown again.
    void factoryPresetsAndAutoMode()
    {
        Desk d;
        showChosen(d, {recordWith("Custom-10-Two", {{58, 0.5f}})}, "Custom-10-Two");
        Tuning().factoryPresets.resize(1);
        Tuning().factoryPresets[0].profileType = 4;
        Tuning().factoryPresets[0].name = "Preset-10-Auto";
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "ShowDefaultProfile", Q_ARG(int, 0)));
        QCOMPARE(d.dialogs.lastText(), QString("You will not be able to do fine-tuning with this profile."));
        QCOMPARE(ui.currentProfileLabel->text(), QString("Preset-10-Auto"));
        QCOMPARE(ShownProfileParameters(), Tuning().factoryPresets[0].values.data());
        QCOMPARE(ui.stereoTargetSetLabel->text(), QString("(Set)"));

        ThumbLabel *thumb = ui.SFS_SLIDER;
        const float before = thumb->ThumbValue();
        QWindow *window = g_pTuningScreen->windowHandle();
        const QPoint from = thumb->mapTo(g_pTuningScreen, thumb->rect().center());
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + QPoint(25, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + QPoint(25, 0));
        QCOMPARE(thumb->ThumbValue(), before);
        QCOMPARE(d.dialogs.lastText(), QString("Can not fine-tune in Auto mode"));

        d.choose("Custom-10-Two");
        QTRY_COMPARE(TuningState::CurrentProfileType, 0);
        const QPoint at = thumb->mapTo(g_pTuningScreen, thumb->rect().center());
        QTest::mouseMove(window, at);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseMove(window, at + QPoint(25, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(25, 0));
        QVERIFY(thumb->ThumbValue() != 0.5f);
    }

    // The markers of a band in dB mode stand for the operating point plus or minus
    // the offsets; those of a linear band for the thumbs.
    void thresholdMarkers()
    {
        Desk d;
        showChosen(d, {recordWith("Custom-10-Marks", {{90, 10}})}, "Custom-10-Marks");
        for (ZIVCheckBox *box : {ui.floatCheck[0], ui.floatCheck[1]})
            box->blockSignals(true);
        DynamicsRows::SetChecked(ui.floatCheck[0], true);
        float *p = ProcessingParameters;
        p[101] = 10;      // OP 20 dB
        p[613] = 0;       // NT: 20 - 0 = 20 dB        -> 179 - 28
        p[589] = -11;     // ET: 20 - 21.58 -> 0 dB    -> 179
        p[541] = 11;      // CT: 20 + 20.83 dB         -> 179 - 57
        p[517] = 1000;    // LT: 20 + 60 = 80 dB       -> 179 - 112
        DynamicsRows::SetChecked(ui.floatCheck[1], false);
        ui.opSlider[1]->SetThumbValue(100);   // 40 dB -> 179 - 56
        TuningServices::LayoutBandControls();
        QCOMPARE(ui.levelMarkerPink[0]->geometry(), QRect(41, 151, 10, 3));
        QCOMPARE(ui.levelMarkerYellow[0]->y(), 179);
        QCOMPARE(ui.levelMarkerBlue[0]->y(), 151);
        QCOMPARE(ui.levelMarkerCyan[0]->y(), 122);
        QCOMPARE(ui.levelMarkerOrange[0]->y(), 67);
        QCOMPARE(ui.levelMarkerBlue[1]->geometry(), QRect(80, 123, 10, 3));
    }

    // A profile shown places each marker of its bands from its thumb: d dB high
    // on a scale of 155 pixels for 110 dB, truncated toward zero, above the
    // line at 180. Band 1's LT thumb carries the value.
    void thresholdMarkersOfAShownProfile_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("y");
        QTest::newRow("1000 (60 dB): 84.5 pixels, 84") << 1000.0f << 96;
        QTest::newRow("0: on the line") << 0.0f << 180;
        QTest::newRow("0.5 (-6 dB): -8.5 pixels, -8") << 0.5f << 188;
        QTest::newRow("10 (20 dB): 28.2 pixels, 28") << 10.0f << 152;
    }
    void thresholdMarkersOfAShownProfile()
    {
        QFETCH(float, value);
        QFETCH(int, y);
        Desk d;
        showChosen(d, {recordWith("Custom-10-Marks", {{90, 10}, {131, value}})}, "Custom-10-Marks");
        QCOMPARE(ui.limbSlider[0]->ThumbValue(), value);
        QCOMPARE(ui.levelMarkerOrange[0]->geometry(), QRect(41, y, 10, 3));
    }

    // The legend beside the thresholds names each kind by its colour: the
    // kind's thumbs in every band, its marker on the output levels and, for LT,
    // ET and NT, the handle of its level row show that colour (the thumb's
    // picture the nearest of the legend's five in hue).
    void thresholdColoursFollowTheLegend_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("LT") << "LT";
        QTest::newRow("CT") << "CT";
        QTest::newRow("OP") << "OP";
        QTest::newRow("ET") << "ET";
        QTest::newRow("NT") << "NT";
    }
    void thresholdColoursFollowTheLegend()
    {
        QFETCH(QString, kind);
        Desk d;
        showChosen(d, {recordWith("Custom-10-Keys", {{90, 10}})}, "Custom-10-Keys");
        QHash<QString, QColor> legend;
        for (cVerticalLabel *key : ui.form.drcframe2->findChildren<cVerticalLabel *>())
            if (QStringList({"LT", "CT", "OP", "ET", "NT"}).contains(key->text()))
                legend[key->text()] = key->grab().toImage().pixelColor(1, 1);
        QCOMPARE(legend.size(), 5);
        const auto hueGap = [](const QColor &a, const QColor &b) {
            const int gap = qAbs(a.hsvHue() - b.hsvHue());
            return qMin(gap, 360 - gap);
        };
        const auto nearestKey = [&](const QColor &c) {
            QString best;
            for (auto it = legend.cbegin(); it != legend.cend(); ++it)
                if (best.isEmpty() || hueGap(c, it.value()) < hueGap(c, legend[best]))
                    best = it.key();
            return best;
        };
        const QHash<QString, ThumbLabel *const *> thumbs = {{"LT", ui.limbSlider}, {"CT", ui.compSlider},
                                                            {"OP", ui.opSlider},   {"ET", ui.expSlider},
                                                            {"NT", ui.noiseSlider}};
        const QHash<QString, QLabel *const *> markers = {{"LT", ui.levelMarkerOrange}, {"CT", ui.levelMarkerCyan},
                                                         {"OP", ui.levelMarkerBlue},   {"ET", ui.levelMarkerYellow},
                                                         {"NT", ui.levelMarkerPink}};
        const QHash<QString, ZIVSlider *const *> levelRows = {
            {"LT", ui.limitingLevelSlider}, {"ET", ui.expansionLevelSlider}, {"NT", ui.noiseLevelSlider}};
        for (int band = 0; band < 10; ++band) {
            ThumbLabel *thumb = thumbs[kind][band];
            const QImage shown = thumb->grab().toImage();
            const QColor fill = shown.pixelColor(shown.width() / 2, shown.height() / 2);
            QVERIFY2(nearestKey(fill) == kind, qPrintable(QString("band %1's %2 thumb shows %3, nearest to %4's %5")
                                                              .arg(band + 1).arg(kind, fill.name(), nearestKey(fill),
                                                                                 legend[nearestKey(fill)].name())));
            QCOMPARE(markers[kind][band]->grab().toImage().pixelColor(1, 1), legend[kind]);
        }
        if (levelRows.contains(kind)) {
            const QImage row = levelRows[kind][0]->grab().toImage();
            bool handle = false;
            for (int y = 0; y < row.height() && !handle; ++y)
                for (int x = 0; x < row.width() && !handle; ++x)
                    handle = row.pixelColor(x, y) == legend[kind];
            QVERIFY2(handle, qPrintable(kind + "'s level row shows no handle of " + legend[kind].name()));
        }
    }

    void levelRoutines()
    {
        Desk d;
        showChosen(d, {}, "Custom-10-Base");
        using namespace LevelRoutines;
        for (int k = 0; k < 4; ++k)
            AnimateLogoStep();
        QCOMPARE(ui.form.movingLogoLabel->geometry(), QRect(180, 25, 500, 97));   // phase 3
        AnimateLogoStep();
        QCOMPARE(ui.form.movingLogoLabel->geometry(), QRect(25, 60, 500, 97));
        QCOMPARE(Levels().animationPhase, 1);

        SetDisplayGain(50);
        QCOMPARE(Levels().displayGain, 0.5f);
        std::vector<qint16> block(2 * Frames, 1001);
        block[1] = -32768;
        ui.ThermoLeftOutput->setValue(0);
        // The tuned channel is not the selected one: no meter moves.
        Tuning().selectedChannelId = 0;
        QCOMPARE(UpdateStereoLevels(block.data()), 0);
        QCOMPARE(block[0], qint16(500));
        QCOMPARE(block[1], qint16(-16384));
        QCOMPARE(ui.ThermoLeftOutput->value(), 0.0);
        // Its levels go to the output meters; a gain above 1 holds at the limit.
        d.record().channels[d.channelId()].levels = {42, 17, 0, 0};
        Tuning().selectedChannelId = double(d.channelId());
        SetDisplayGain(400);
        block.assign(2 * Frames, 20000);
        UpdateStereoLevelsWeighted(block.data());
        QCOMPARE(block[0], qint16(32767));
        QCOMPARE(ui.ThermoLeftOutput->value(), 42.0);
        QCOMPARE(ui.ThermoRightOutput->value(), 17.0);
        QVERIFY(Levels().rightPower > Levels().leftPower);

        std::vector<float> stereo(2 * Frames);
        for (int i = 0; i < 2 * Frames; ++i)
            stereo[size_t(i)] = float(i);
        SplitStereoBlockForSpectrum(stereo.data());
        QCOMPARE(Levels().left[1][3], 6.0);
        QCOMPARE(Levels().right[1][3], 7.0);
        const float row[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10.24f};
        QCOMPARE(FormatLevelRow(row), QString("   1.0  2.0  3.0 4.0  5.0 6.0 7.0  8.0  9.0  10.2"));
    }

    // The output meters take the tuned channel's levels at the 96th frame of a
    // block and every 95 frames after: the meter in the screen's place notes how
    // far the block was scaled each time it is set, and passes the value on.
    void meterTurns()
    {
        Desk d;
        showChosen(d, {}, "Custom-10-Base");
        using namespace LevelRoutines;
        struct Noting : OrviThermo {
            const std::vector<qint16> *block = nullptr;
            OrviThermo *screen = nullptr;
            QList<int> frames;
            void setValue(double v) override
            {
                int f = 0;
                while (f < Frames && (*block)[size_t(2 * f)] == 1000)   // scaled from 2000 by half
                    ++f;
                frames << f;
                screen->setValue(v);
            }
        } noting;
        std::vector<qint16> block(2 * Frames, 2000);
        noting.block = &block;
        noting.screen = ui.ThermoLeftOutput;
        d.record().channels[d.channelId()].levels = {42, 17, 0, 0};
        Tuning().selectedChannelId = double(d.channelId());
        Levels().meterChoice = false;
        SetDisplayGain(50);
        ui.ThermoLeftOutput = &noting;
        UpdateStereoLevels(block.data());
        ui.ThermoLeftOutput = noting.screen;
        QCOMPARE(noting.frames, QList<int>({96, 191, 286, 381, 476, 571, 666, 761, 856, 951}));
        QCOMPARE(ui.ThermoLeftOutput->value(), 42.0);
    }

    // The band labels of a 48 kHz channel span its whole range, 20 Hz to 24 kHz,
    // for the layout shown, and follow the layout of each profile chosen from the
    // menu. The strip shows bands 1 to 10 in every layout.
    void bandLabelsFollowTheLayout()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-Talk"), record("Custom-24-Wide", 90, 24)}));
        d.openScreen(0);
        d.waitUntilShown();
        const QStringList tenBands{"0.03", "0.06", "0.12", "0.24", "0.49", "0.99", "2.01", "4.08", "8.29", "16.84"};
        const QStringList tenEdges{"0.04", "0.08", "0.17", "0.34", "0.69", "1.41", "2.86", "5.81", "11.81"};
        const QStringList wideBands{"0.02", "0.03", "0.04", "0.06", "0.08", "0.10", "0.14", "0.18", "0.25", "0.33"};
        const QStringList wideEdges{"0.03", "0.04", "0.05", "0.07", "0.09", "0.12", "0.16", "0.21", "0.29"};
        auto shown = [](QLabel *const *row, int n) {
            QStringList out;
            for (int b = 0; b < n; ++b)
                out << row[b]->text();
            return out;
        };
        auto check = [&](const QStringList &bands, const QStringList &edges) {
            for (QLabel *const *row : {static_cast<QLabel *const *>(ui.bandFrequencyLabelTop),
                                       static_cast<QLabel *const *>(ui.bandFrequencyLabelBottom),
                                       static_cast<QLabel *const *>(ui.bandFrequencyLabelMiddle),
                                       static_cast<QLabel *const *>(ui.bandAxisLabel)})
                QCOMPARE(shown(row, 10), bands);
            for (int b = 0; b < 10; ++b)
                QCOMPARE(ui.bandAxisVerticalLabel[b]->text(), bands[b]);
            QCOMPARE(shown(ui.bandEdgeLabel, 9), edges);
        };
        QCOMPARE(ui.bandCountCombo->currentText(), QString("10"));
        check(tenBands, tenEdges);
        QCOMPARE(ui.bandFrequencyLabelTop[10]->text(), QString("0.0"));

        d.choose("Custom-24-Wide");
        QTRY_COMPARE(ui.currentProfileLabel->text(), QString("Custom-24-Wide"));
        QCOMPARE(ui.bandCountCombo->currentText(), QString("24"));
        check(wideBands, wideEdges);
        QCOMPARE(ui.bandFrequencyLabelTop[23]->text(), QString("20.70"));   // the 24th, hidden

        d.choose("Custom-10-Talk");
        QTRY_COMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Talk"));
        check(tenBands, tenEdges);
    }
};

QTEST_MAIN(TstProfileDisplay)
#include "tst_profile_display.moc"
