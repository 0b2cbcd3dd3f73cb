// Band groups moved by a master value, the equaliser's neighbour coupling and the
// master equaliser's limit, on the built tuning screen.

#include "ManagerStartup.h"
#include "MyDialog.h"
#include "ProcessingParameters.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"

#include <QRadioButton>
#include <QtTest>
#include <cmath>

using Shift = void (*)(float, float, float *, int);
// Lets the function pointer type travel through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Shift)
using Values = QVector<float>;

namespace {
TuningScreenUi &ui = g_TuningScreenUi;
}

class TstBandCoupling : public QObject
{
    Q_OBJECT

    // The manager's tuning screen, as its start leaves it.
    ManagerStartup *m_start = nullptr;

    // All 24 sliders are enabled again because coupling() disables one and the rows share one
    // screen. A list shorter than 24 gives 0 for the rest, since QVector::value returns a default
    // outside its range.
    static void setEqualiser(const Values &v)
    {
        for (int k = 0; k < 24; ++k) {
            ui.EQUA1_SLIDER[k]->setEnabled(true);
            ui.EQUA1_SLIDER[k]->SetThumbValue(v.value(k));
        }
    }
    static Values equaliser()
    {
        Values v;
        for (ThumbLabel *t : ui.EQUA1_SLIDER)
            v << t->ThumbValue();
        return v;
    }

private slots:
    void initTestCase() { m_start = new ManagerStartup; }
    void cleanupTestCase() { delete m_start; }

    void shifts_data()
    {
        QTest::addColumn<Shift>("shift");
        QTest::addColumn<float>("from");
        QTest::addColumn<float>("to");
        QTest::addColumn<Values>("values");
        QTest::addColumn<Values>("expected");
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // The step 0.7 - 0.5 = 0.2 takes 0.2 to 0.4, and 0.9 would reach 1.1 but is held at 1. In
        // the next row the step is -0.3, so 0.2 stops at 0.
        QTest::newRow("plain up, capped") << Shift(ShiftLinkedBands) << 0.5f << 0.7f << Values{0.2f, 0.9f}
                                          << Values{0.4f, 1.0f};
        QTest::newRow("plain down, floored") << Shift(ShiftLinkedBands3) << 0.5f << 0.2f << Values{0.2f, 0.9f}
                                             << Values{0.0f, 0.6f};
        // Going from 0.5 to 0.6 uses a fifth of the way left to 1. A fifth of the 0.8 above the
        // band at 0.2 is 0.16, and both bands rise by that same 0.16 rather than by a share of
        // their own headroom: 0.5 becomes 0.66, not 0.6.
        QTest::newRow("proportional up") << Shift(ShiftLinkedBandsProportional2) << 0.5f << 0.6f
                                         << Values{0.2f, 0.5f} << Values{0.36f, 0.66f};
        // The mirror case: 0.5 to 0.4 is a fifth of the way to 0, a fifth of the band at 0.8 is
        // 0.16, and both bands fall by it.
        QTest::newRow("proportional down") << Shift(ShiftLinkedBandsProportional2) << 0.5f << 0.4f
                                           << Values{0.2f, 0.8f} << Values{0.04f, 0.64f};
        // The outer two bands rise by 0.16 while the middle two fall by it; 0.9 would reach 1.06
        // and is capped at 1.
        QTest::newRow("opposed up") << Shift(ShiftOpposedBands) << 0.5f << 0.6f << Values{0.2f, 0.5f, 0.5f, 0.9f}
                                    << Values{0.36f, 0.34f, 0.34f, 1.0f};
        QTest::newRow("no change") << Shift(ShiftLinkedBands2) << 0.5f << 0.5f << Values{0.2f} << Values{0.2f};
        QTest::newRow("not a number") << Shift(ShiftLinkedBands4) << 0.5f << nan << Values{0.2f} << Values{0.2f};
        // A master at 1 leaves 1 - 1 = 0 headroom as the divisor, so the values must come back
        // unchanged.
        QTest::newRow("raise from 1: no division by zero")
            << Shift(ShiftLinkedBandsProportional) << 1.0f << 1.2f << Values{0.2f} << Values{0.2f};
        QTest::newRow("lower from 0: no division by zero")
            << Shift(ShiftLinkedBandsProportional) << 0.0f << -0.2f << Values{0.2f} << Values{0.2f};
    }
    void shifts()
    {
        QFETCH(Shift, shift);
        QFETCH(float, from);
        QFETCH(float, to);
        QFETCH(Values, values);
        QFETCH(Values, expected);
        shift(from, to, values.data(), values.size());
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(qAbs(values[i] - expected[i]) < 1e-5f, qPrintable(QString::number(values[i])));
    }

    void coupling_data()
    {
        QTest::addColumn<QRadioButton *>("choice");
        QTest::addColumn<float>("others");   // every band but band 1, which is at 1
        QTest::addColumn<float>("band2");
        QTest::addColumn<float>("band24");
        // The others at 0: band k takes the weight of its distance.
        QTest::newRow("none checked") << static_cast<QRadioButton *>(nullptr) << 0.0f << 0.9234351f << 0.05f;
        // Tight takes a tenth of the full weight and loose a fiftieth: 0.9234351 / 50 =
        // 0.018468702. QtTest calls data functions after initTestCase, so the button pointers are
        // those of the built screen.
        QTest::newRow("tight") << ui.tightCoupling << 0.0f << 0.09234351f << 0.005f;
        QTest::newRow("loose") << ui.looseCoupling << 0.0f << 0.018468702f << 0.001f;
        QTest::newRow("no coupling") << ui.noCoupling << 0.0f << 0.0f << 0.0f;
        // The others at 0.5: band k moves by its weight from its own value towards band 1's.
        QTest::newRow("tight, the others at 0.5") << ui.tightCoupling << 0.5f << 0.54617175f << 0.5025f;
        QTest::newRow("loose, the others at 0.5") << ui.looseCoupling << 0.5f << 0.50923435f << 0.5005f;
        QTest::newRow("no coupling, the others at 0.5") << ui.noCoupling << 0.5f << 0.5f << 0.5f;
    }
    void coupling()
    {
        QFETCH(QRadioButton *, choice);
        for (QRadioButton *r : {ui.tightCoupling, ui.looseCoupling, ui.noCoupling}) {
            // An auto-exclusive group keeps its checked button checked until another is chosen, so
            // the row with no button checked could not be set up without turning this off.
            r->setAutoExclusive(false);
            r->setChecked(r == choice);
        }
        QFETCH(float, others);
        Values v(24, others);
        v[0] = 1;
        setEqualiser(v);
        ui.EQUA1_SLIDER[23]->setEnabled(true);
        // Band 24 stays enabled beyond it, so the check on band 24 shows that the pass goes over a
        // disabled slider instead of ending there.
        ui.EQUA1_SLIDER[22]->setEnabled(false);   // outside the layout: left alone
        TuningServices::CoupleEqualiserBands(40, 1.0f);
        const Values after = equaliser();
        QFETCH(float, band2);
        QFETCH(float, band24);
        // Single precision leaves a few units in the last place; the smallest
        // weight here, 0.001, is far above that.
        QVERIFY2(qAbs(after[1] - band2) < 1e-6f, qPrintable(QString::number(after[1], 'g', 9)));
        QVERIFY2(qAbs(after[23] - band24) < 1e-6f, qPrintable(QString::number(after[23], 'g', 9)));
        QCOMPARE(after[22], others);
        QCOMPARE(after[0], 1.0f);
    }

    void masterEqualiser_data()
    {
        QTest::addColumn<float>("lowest");
        QTest::addColumn<float>("master");
        QTest::addColumn<bool>("limited");
        QTest::addColumn<float>("band2");
        // The step is 0.45 - 0.5 = -0.05, measured from parameter 95. A band already at 0 cannot
        // go lower, so the move is refused and band 2 keeps 0.5; with the lowest at 0.1, band 2
        // drops to 0.45.
        QTest::newRow("a band at 0 holds it") << 0.0f << 0.45f << true << 0.5f;
        QTest::newRow("lowered by 0.05") << 0.1f << 0.45f << false << 0.45f;
    }
    void masterEqualiser()
    {
        QFETCH(float, lowest);
        QFETCH(float, master);
        Values v(24, 0.5f);
        v[0] = lowest;
        setEqualiser(v);
        ProcessingParameters[95] = 0.5f;
        // The tool tip outlives a row: "Limit Reached" left by the first would fail the second.
        ui.MASTEREQUALISER_SLIDER->setToolTip(QString());
        const bool limited = TuningServices::CheckParameterLimit(master);
        QTEST(limited, "limited");
        QFETCH(float, band2);
        QVERIFY2(qAbs(equaliser()[1] - band2) < 1e-4f, qPrintable(QString::number(equaliser()[1])));
        QCOMPARE(ui.MASTEREQUALISER_SLIDER->toolTip() == "Limit Reached", limited);
    }
};

QTEST_MAIN(TstBandCoupling)
#include "tst_band_coupling.moc"
