// The free operations through which code without the tuning screen's type
// reaches its slots, and the two level routines that nothing calls, on the
// tuning screen the manager builds.

#include "BandLayouts.h"
#include "CKnob.h"
#include "LevelRoutines.h"
#include "ManagerStartup.h"
#include "MyDialog.h"
#include "OrviThermo.h"
#include "ProcessingParameters.h"
#include "ThumbLabel.h"
#include "TuningForwarding.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"

#include <QtTest>
#include <algorithm>
#include <iterator>

namespace {
TuningScreenUi &ui = g_TuningScreenUi;

QVector<float> parameters()
{
    return QVector<float>(std::begin(ProcessingParameters), std::end(ProcessingParameters));
}
}

class TstForwardingOperations : public QObject
{
    Q_OBJECT

    // The manager's tuning screen, as its start leaves it.
    ManagerStartup *m_start = nullptr;

private slots:
    void initTestCase() { m_start = new ManagerStartup; }
    void cleanupTestCase() { delete m_start; }
    void processingLevels();
    void equaliserCoupling();
    void slidersWithoutASender();
    void levelDisplayReset();
    void operatingPointBar_data();
    void operatingPointBar();
};

// A master level step reaches the screen: the limiting row of the parameter
// block follows the knob by the step. Without a screen nothing is reached.
void TstForwardingOperations::processingLevels()
{
    ui.levelKnob[0]->setValue(0.5);
    ui.levelApplyCheck[0]->setCheckState(Qt::Checked);
    TuningState::PreviousLevelKnobValues[0] = 0.4f;
    std::fill(ProcessingParameters + 32, ProcessingParameters + 56, 0.2f);

    MyDialog *screen = g_pTuningScreen;
    g_pTuningScreen = nullptr;
    CallSetProcessingLevels(24, 0);
    g_pTuningScreen = screen;
    QCOMPARE(ProcessingParameters[32], 0.2f);
    QCOMPARE(TuningState::PreviousLevelKnobValues[0], 0.4f);

    CallSetProcessingLevels(24, 0);
    QCOMPARE(TuningState::PreviousLevelKnobValues[0], 0.5f);
    QVERIFY(qAbs(ProcessingParameters[32] - 0.3f) < 1e-6f);

    // The slots of the transition frequency, the compression level and the
    // input-output graph are empty.
    const QVector<float> before = parameters();
    CallSetTransitionFrequency(0, 40);
    CallSetCompressionProcessingLevels();
    CallShowInputOutputLinearGraph();
    QCOMPARE(parameters(), before);
    QCOMPARE(TuningState::PreviousLevelKnobValues[0], 0.5f);
}

// Band 1's equaliser moved since the last coupling: its neighbours follow.
void TstForwardingOperations::equaliserCoupling()
{
    for (ThumbLabel *t : ui.EQUA1_SLIDER)
        t->SetThumbValue(0.5f);
    CallEqualiserCoupling();   // takes band 1 where it stands
    QCOMPARE(ui.EQUA1_SLIDER[1]->ThumbValue(), 0.5f);
    ui.EQUA1_SLIDER[0]->SetThumbValue(0.6f);
    CallEqualiserCoupling();
    QVERIFY(ui.EQUA1_SLIDER[1]->ThumbValue() > 0.5f);
    QVERIFY(ui.EQUA1_SLIDER[1]->ThumbValue() > ui.EQUA1_SLIDER[9]->ThumbValue());
}

// The slider slots read the slider that sent them; reached by their forwarders
// there is none, and they change nothing.
void TstForwardingOperations::slidersWithoutASender()
{
    const QVector<float> before = parameters();
    for (void (*forward)() :
         {CallSetDRCOPSlidersValue, CallSetDRCExpansionThresholdSlidersValue, CallSetDRCCompressionThresholdSlidersValue,
          CallSetDRCLimitingThresholdSlidersValue, CallSetDRCNoiseThresholdSlidersValue, CallSetDRCReleaseTimeSlidersValue,
          CallSetDRCAttackTimeSlidersValue, CallSetProcessingLimitingSlidersValue,
          CallSetProcessingCompressionSlidersValue, CallSetProcessingExpansionSlidersValue,
          CallSetProcessingNoiseSlidersValue})
        forward();
    QCOMPARE(parameters(), before);
}

// The level display goes back to rest: its four meters and its tick count at 0.
void TstForwardingOperations::levelDisplayReset()
{
    OrviThermo *const meters[] = {ui.form.Thermo, ui.form.Thermo_2, ui.ThermoLeftOutput, ui.ThermoRightOutput};
    for (OrviThermo *meter : meters)
        meter->setValue(40);
    LevelRoutines::Levels().ticks[0] = 5;
    LevelRoutines::Levels().ticks[1] = 7;
    LevelRoutines::ResetLevelDisplay();
    for (OrviThermo *meter : meters)
        QCOMPARE(meter->value(), 0.0);
    QCOMPARE(LevelRoutines::Levels().ticks[0], 0);
    QCOMPARE(LevelRoutines::Levels().ticks[1], 7);
}

void TstForwardingOperations::operatingPointBar_data()
{
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("bar");    // -1: no bar moves
    QTest::newRow("band 1 of 24") << 24 << 50 << 24000 << 0;
    QTest::newRow("band 24 of 24") << 24 << 73 << 1499 << 23;
    QTest::newRow("band 3 of 10") << 10 << 52 << 12500 << 2;
    QTest::newRow("band 11, outside 10") << 10 << 60 << 5 << -1;
    QTest::newRow("not an operating point") << 24 << 49 << 5 << -1;
    QTest::newRow("past the last band") << 24 << 74 << 5 << -1;
}

// An operating point's value shown on its band's bar, in hundredths of the
// band's full scale in the current layout (integer division).
void TstForwardingOperations::operatingPointBar()
{
    QFETCH(int, bands);
    QFETCH(int, id);
    QFETCH(int, value);
    QFETCH(int, bar);
    const int kept = TuningState::CurrentBandCount;
    TuningState::CurrentBandCount = bands;
    for (OrviThermo *b : ui.spectrumBars)
        b->setValue(1);
    LevelRoutines::ShowOperatingPointBar(id, value);
    TuningState::CurrentBandCount = kept;
    for (int b = 0; b < 24; ++b) {
        if (b != bar) {
            QCOMPARE(ui.spectrumBars[b]->value(), 1.0);
            continue;
        }
        const int scale = BandLayouts::BandLayoutScaleTables[size_t(BandLayouts::LayoutIndexOf(bands))][size_t(b)];
        QVERIFY(scale > 0);
        QCOMPARE(ui.spectrumBars[b]->value(), double(value * 100 / scale));
    }
}

QTEST_MAIN(TstForwardingOperations)
#include "tst_forwarding_operations.moc"
