#include <QtTest>
#include <QtWidgets>

#include "MyDialog.h"
#include "ThumbLabel.h"
#include "TuningBench.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"

#include <array>
#include <memory>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

// NT, ET, OP, CT, LT of one band.
using Band = std::array<float, 5>;

std::array<ThumbLabel *, 5> thumbsOf(int b)
{
    return {ui.noiseSlider[b], ui.expSlider[b], ui.opSlider[b], ui.compSlider[b], ui.limbSlider[b]};
}

Band valuesOf(int b)
{
    Band v{};
    const auto thumbs = thumbsOf(b);
    for (size_t k = 0; k < 5; ++k)
        v[k] = thumbs[k]->ThumbValue();
    return v;
}

}

// The dynamics panel of the manager's tuning screen, with the services the screen
// installs for its thumbs: a band layout below 24 bands and the links of the bands
// it leaves out.
class TstBandLayoutLinks : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScreenBench> m_bench;

private slots:
    void initTestCase()
    {
        m_bench = std::make_unique<ScreenBench>();
        TuningState::CurrentProfileType = 0;
        TuningState::TuningSampleRate = 48000;
    }
    void cleanupTestCase() { m_bench.reset(); }

    // A band the 6-band layout leaves out has no full scale: when it follows a linked
    // operating point with its whole band, all five of its thresholds go to 0, as the
    // genre presets left them, and the dragged band moves within its own limits.
    void operatingPointIntoABandPastTheLayout()
    {
        ui.bandCountCombo->setCurrentIndex(2);   // "6", as a 6-band profile shows it
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "EnableInputEqualiserNumber"));
        QCOMPARE(valuesOf(6), (Band{0, 0, 0, 0, 0}));
        QVERIFY(ui.bandCheck1[6]->checkState() == Qt::Checked);
        QVERIFY(ui.floatCheck[6]->checkState() == Qt::Unchecked);

        const auto band5 = thumbsOf(5);
        const Band start{10, 100, 1000, 3000, 10000};
        for (size_t k = 0; k < 5; ++k)
            band5[k]->SetThumbValue(start[k]);
        QCOMPARE(TuningServices::GetParameterValue(50 + 5), 1000.0f);
        m_bench->click(ui.qIBandChecks[5]);
        QVERIFY(ui.qIBandChecks[5]->checkState() == Qt::Checked);

        ThumbLabel *op = ui.opSlider[5];
        m_bench->drag(op, op->geometry().center() - QPoint(0, 4));   // 2 dB up
        QVERIFY(valuesOf(5)[2] > 1000.0f);
        QCOMPARE(valuesOf(6), (Band{0, 0, 0, 0, 0}));
    }
};

QTEST_MAIN(TstBandLayoutLinks)
#include "tst_band_layout_links.moc"
