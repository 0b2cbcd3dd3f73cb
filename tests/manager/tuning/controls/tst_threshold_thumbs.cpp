/*
 * Places, drags, clicks and hovers the threshold thumbs of the tuning screen, then compares where
 * they stop, what they read and what they report. Flags written to TuningState reach the screen
 * through MakeBand, which also places five values; the thumb is then worked through the shared
 * bench or by events sent straight to it. CallLog collects the service calls and limit sounds this
 * causes. Expected positions follow two scales: y = 350 - 2 x dB for linear values, with dB = 20
 * log10(value), and y = 240 - 2 x dB in floating mode.
 */
#include <QtTest>

#include "MyDialog.h"
#include "ProcessingParameters.h"
#include "ShownPictures.h"
#include "ThumbLabel.h"
#include "ThumbMapping.h"
#include "TuningBench.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "ZIVCheckBox.h"

using ThumbMapping::Threshold;
using Thresholds = QVector<float>;   // NT, ET, OP, CT, LT: bottom to top of the order

namespace {

// MakeBand pairs entry i with values[i], so reordering this list hands the numbers in the data
// tables to other thresholds.
const Threshold Order[] = {Threshold::NT, Threshold::ET, Threshold::OP, Threshold::CT, Threshold::LT};

// The five threshold thumbs of one band of the manager's tuning screen, placed at
// their values as a shown profile places them, and the band's boxes set as the
// screen-wide flags say (the screen reads its flags from them).
struct Band {
    // Indexed by the numeric value of Threshold, not by the position in Order, so those values
    // have to stay within 0 to 4.
    std::array<ThumbLabel *, 5> thumbs{};
    ThumbLabel *operator[](Threshold k) const { return thumbs[size_t(k)]; }
};

// Works on the screen's own widgets. The flags must be in TuningState before the call, and the
// vector needs five values. Nothing here checks their order, which lets a row start from a broken
// one.
Band MakeBand(CallLog &log, int band, const Thresholds &values)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // The boxes come before the thumbs because the scale depends on the mode: a linear 0 stands at
    // y 350, a floating OP of 0 at 240.
    ui.floatCheck[band]->setCheckState(TuningState::BandFloatingFlags[size_t(band)] ? Qt::Checked : Qt::Unchecked);
    ui.bandCheck1[band]->setCheckState(TuningState::BandLockFlags[size_t(band)] ? Qt::Checked : Qt::Unchecked);
    Band b;
    for (int i = 0; i < 5; ++i) {
        ThumbLabel *thumb = ScreenBench::Thumb(ThumbMapping::ThresholdId(Order[i], band));
        // Qt gives a disabled widget no mouse input, and a layout with fewer bands leaves thumbs
        // disabled.
        thumb->setEnabled(true);
        thumb->SetThumbValue(values[i]);
        b.thumbs[size_t(Order[i])] = thumb;
    }
    // Placing a thumb already logs calls such as SetMeterValue; emptying the list leaves just what
    // the test causes afterwards.
    log.calls.clear();
    return b;
}

Threshold KindNamed(const QString &name)
{
    for (Threshold k : Order)
        if (name == QLatin1String(ThumbMapping::KindName(k)))
            return k;
    // An unknown name becomes OP, so a misspelt kind in a table runs as an operating-point row
    // instead of stopping the test.
    return Threshold::OP;
}

}

// The five dynamics thresholds of a band keep the order NT < ET < OP < CT < LT
// while the operator drags them, and a release at a limit is reported.
class TstThresholdThumbs : public QObject
{
    Q_OBJECT
    ScreenBench *m_bench = nullptr;

private slots:
    // One bench serves the whole run, so thumbs keep the values of an earlier test until MakeBand
    // places them anew.
    void initTestCase() { m_bench = new ScreenBench; }
    void cleanupTestCase() { delete m_bench; }

    // pointerY is the height the grip is dragged to; an unhindered thumb ends 3 pixels above it.
    // limitAfterMove is the flag while the button is still down, whereas tipAfterRelease and
    // sounds are read once it is up.
    void drag_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<int>("scale");
        QTest::addColumn<Thresholds>("values");
        QTest::addColumn<int>("pointerY");
        QTest::addColumn<int>("y");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("limitAfterMove");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("tipAfterRelease");
        QTest::addColumn<int>("sounds");
        // Neighbours stand 20 dB apart, from 20 to 100 dB, so LT is 100 times OP. In the locked OP
        // row LT ends at 4.8 x 48000 = 230400 and OP therefore at 2304, which is 67.25 dB and y
        // 215.
        const Thresholds ordered{10, 100, 1000, 10000, 100000};
        // The pointer asks for y 130, or 110 dB, but CT stops OP at 80 dB, y 190. OP raises the
        // flag during the move and keeps its reading as the tip; in the ET, NT and CT limit rows
        // the flag stays down and the tip changes on release.
        QTest::newRow("OP held at its CT") << "OP" << false << false << 0 << ordered << 133 << 190 << 10000.0f
                                          << true << "80.00 dB" << "80.00 dB" << 1;
        // OP starts at 5000, above CT at 4000, so even a drag down to y 297 is refused. The thumb
        // stays at 73.98 dB, where 350 - 147.96 gives y 202.
        QTest::newRow("OP refused when already above its CT")
            << "OP" << false << false << 0 << Thresholds{10, 100, 5000, 4000, 100000} << 300 << 202 << 5000.0f
            << true << "73.98 dB" << "73.98 dB" << 1;
        // The screen's operating-point update carries the checked band along, the
        // limiting threshold up to band 1's ceiling (4.8 x 48000), and puts the
        // point where the band's spacing leaves it.
        QTest::newRow("locked OP carries its band up to the ceiling") << "OP" << false << true << 0 << ordered << 133
                                                                      << 215 << 2304.0f << false << "67.25 dB"
                                                                      << "67.25 dB" << 0;
        // In a locked linear band ET ignores the drag: it stays at 40 dB, y 270, with no flag and
        // no sound.
        QTest::newRow("locked ET stays") << "ET" << false << true << 0 << ordered << 200 << 270 << 100.0f << false
                                         << "40.00 dB" << "40.00 dB" << 0;
        // The lock does not hold NT in floating mode. The pointer asks for (240 - 130) / 2 = 55 dB
        // and the thumb stops at -3, still below ET at -2, so the release is silent.
        QTest::newRow("floating NT stops at -3 dB") << "NT" << true << true << 0 << Thresholds{-22, -2, 0, 10, 20}
                                                    << 133 << 246 << -3.0f << false << "-3.00 dB" << "-3.00 dB" << 0;
        // ET stops at -2 dB, short of OP at 0, so the release finds the order intact.
        QTest::newRow("floating ET stops at -2 dB") << "ET" << true << false << 0 << Thresholds{-22, -11, 0, 10, 20}
                                                    << 133 << 244 << -2.0f << false << "-2.00 dB" << "-2.00 dB" << 0;
        // The thumb follows the pointer to y 197, yet value and tip remain 0: for a floating OP
        // the position does not tell the value.
        QTest::newRow("floating OP moves but reads 0") << "OP" << true << true << 0 << Thresholds{-22, -11, 0, 10, 20}
                                                       << 200 << 197 << 0.0f << false << "0.00 dB" << "0.00 dB" << 0;
        // CT at 30 already stands above LT at 20. The drag toward (240 - 297) / 2 = -28.5 dB is
        // refused, and the release reports the broken order.
        QTest::newRow("floating CT out of order stays")
            << "CT" << true << false << 0 << Thresholds{-22, -11, 0, 30, 20} << 300 << 180 << 30.0f << false
            << "30.00 dB" << "Limit Reached" << 1;
        // The ceiling of 230400 is about 107.25 dB. The pointer asks for 110 dB, and the thumb
        // stays at 100 dB rather than moving up to the ceiling.
        QTest::newRow("LT does not rise above its ceiling") << "LT" << false << false << 48000 << ordered << 133
                                                            << 150 << 100000.0f << false << "100.00 dB"
                                                            << "100.00 dB" << 0;
        // Here the pointer asks for y 136, which is 107 dB or 223872, just under the ceiling, so
        // the move goes through.
        QTest::newRow("LT rises up to its ceiling") << "LT" << false << false << 48000 << ordered << 139 << 136
                                                    << 223872.11f << false << "107.00 dB" << "107.00 dB" << 0;
        // ET ends exactly on OP's 1000. Equal values count as a limit on release, hence the tip
        // and the sound.
        QTest::newRow("ET held at its OP") << "ET" << false << false << 0 << ordered << 133 << 230 << 1000.0f
                                           << false << "60.00 dB" << "Limit Reached" << 1;
        // The drag asks for 26.5 dB, which would be in order, but an ET that starts above OP ends
        // on OP's value all the same.
        QTest::newRow("ET above its OP is put back at the OP")
            << "ET" << false << false << 0 << Thresholds{10, 2000, 1000, 10000, 100000} << 300 << 230 << 1000.0f
            << false << "60.00 dB" << "Limit Reached" << 1;
        // Unlike ET in the row before, NT is not moved to its neighbour. It keeps 200, or 46.02
        // dB, and 350 - 92.04 = 257.96 is cut to y 257.
        QTest::newRow("NT above its ET stays") << "NT" << false << false << 0 << Thresholds{200, 100, 1000, 10000,
                                                                                             100000}
                                               << 340 << 257 << 200.0f << false << "46.02 dB" << "Limit Reached" << 1;
        QTest::newRow("CT held at its OP") << "CT" << false << false << 0 << ordered << 345 << 230 << 1000.0f
                                           << false << "60.00 dB" << "Limit Reached" << 1;
        // Nothing is in the way: 192 - 3 gives y 189, and (350 - 189) / 2 = 80.5 dB is 10592.537.
        QTest::newRow("CT between its neighbours") << "CT" << false << false << 0 << ordered << 192 << 189
                                                   << 10592.537f << false << "80.50 dB" << "80.50 dB" << 0;
    }
    void drag()
    {
        QFETCH(QString, kind);
        QFETCH(bool, floating);
        QFETCH(bool, locked);
        QFETCH(int, scale);
        QFETCH(Thresholds, values);
        QFETCH(int, pointerY);
        QFETCH(int, y);
        QFETCH(float, value);
        QFETCH(bool, limitAfterMove);
        QFETCH(QString, tip);
        QFETCH(QString, tipAfterRelease);
        QFETCH(int, sounds);
        CallLog log;
        TuningState::BandFloatingFlags[0] = floating;
        TuningState::BandLockFlags[0] = locked;
        TuningState::BandScaleTable[0] = scale;
        const Band band = MakeBand(log, 0, values);
        ThumbLabel *thumb = band[KindNamed(kind)];
        thumb->raise();   // the band's thumbs may overlap: the pointer takes this one

        const QPoint from = ScreenBench::Grip(thumb);
        m_bench->moveTo(thumb, from);
        m_bench->press(thumb, from);
        m_bench->moveTo(thumb, QPoint(from.x(), pointerY));
        // Thumbs move vertically only; 73 is the column of the first band, and each further band
        // stands 30 pixels to the right.
        QCOMPARE(thumb->pos(), QPoint(73, y));
        QCOMPARE(thumb->ThumbValue(), value);
        // Has to be read before the release, which clears the flag.
        QCOMPARE(TuningState::ThresholdLimitHit, limitAfterMove);
        QCOMPARE(thumb->toolTip(), tip);
        m_bench->release(thumb, QPoint(from.x(), pointerY));
        QCOMPARE(thumb->toolTip(), tipAfterRelease);
        QCOMPARE(log.sounds, sounds);
        QVERIFY(!TuningState::ThresholdLimitHit);
    }

    // An operating-point move keeps the band's five values for the screen's
    // operating-point update and tells the screen in this order.
    void operatingPointMoveTellsTheScreen()
    {
        CallLog log;
        TuningState::BandLockFlags[2] = false;
        const Band band = MakeBand(log, 2, {10, 100, 1000, 10000, 100000});
        // What the screen's update finds, before it moves the band along.
        TuningServices::Table &t = TuningServices::table();
        // A copy of the table's entry: the wrapper calls it so that the update still runs and is
        // logged, and the table gets it back afterwards.
        const auto update = t.CallUpdateDRCUsingCurrentOP;
        TuningState::ThresholdSnapshot s{};
        t.CallUpdateDRCUsingCurrentOP = [&s, update](int b) {
            s = TuningState::OpDragSnapshot;
            update(b);
        };
        ThumbLabel *op = band[Threshold::OP];
        const QPoint from = ScreenBench::Grip(op);
        m_bench->moveTo(op, from);
        m_bench->press(op, from);
        // Drops what the press logged, so the list compared below belongs to the move alone.
        log.calls.clear();
        m_bench->moveTo(op, QPoint(from.x(), 213));   // y 210: 70 dB
        // Put back before the comparisons, because a failed one returns from the test and the
        // wrapper would then write to an s that no longer exists.
        t.CallUpdateDRCUsingCurrentOP = update;
        QCOMPARE(log.calls, (QStringList{"CallUpdateDRCUsingCurrentOP(5)", "LayoutBandControls",
                                         "CallUpdateSelectiveDRCBands(52)", "ReadParametersFromGui",
                                         "SetMeterValue(52,0)"}));
        // The snapshot still holds OP's old 1000, while the thumb ends at 70 dB, which is 10 to
        // the power 3.5 = 3162.2776.
        QCOMPARE((QVector<float>{s.op, s.et, s.ct, s.lt, s.nt}), (QVector<float>{1000, 100, 10000, 100000, 10}));
        QCOMPARE(op->ThumbValue(), 3162.2776f);
        m_bench->release(op, QPoint(from.x(), 213));
    }

    void placement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<float>("storedFloating");   // the band's floating setting in the parameter block
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("y");
        // Zero has no logarithm; it is drawn at the bottom, where 0 dB falls on the linear scale.
        QTest::newRow("linear 0 at the bottom") << "CT" << false << 0.0f << 0.0f << 350;
        QTest::newRow("linear 1000 at 60 dB") << "CT" << false << 0.0f << 1000.0f << 230;
        QTest::newRow("linear -9 as 20 dB") << "NT" << false << 0.0f << -9.0f << 310;
        // A floating CT of 0 is drawn at 262, the place of -11 dB, while the stored setting is 0,
        // and at 240 when it is 1. Its value stays 0 either way.
        QTest::newRow("floating 0, setting 0") << "CT" << true << 0.0f << 0.0f << 262;
        QTest::newRow("floating 0, setting 1") << "CT" << true << 1.0f << 0.0f << 240;
        // OP stands at 240 even with the stored setting at 0, unlike CT two rows up.
        QTest::newRow("floating OP 0") << "OP" << true << 0.0f << 0.0f << 240;
        QTest::newRow("floating -11") << "ET" << true << 0.0f << -11.0f << 262;
    }
    void placement()
    {
        QFETCH(QString, kind);
        QFETCH(bool, floating);
        QFETCH(float, storedFloating);
        QFETCH(float, value);
        QFETCH(int, y);
        CallLog log;
        // Written before the thumb is placed, since the position of a floating 0 depends on it.
        ProcessingParameters[640 + 4] = storedFloating;
        TuningState::BandFloatingFlags[4] = floating;
        // The values 1 to 5 merely fill the band; the thumb under test gets its own value next.
        const Band band = MakeBand(log, 4, {1, 2, 3, 4, 5});
        ThumbLabel *thumb = band[KindNamed(kind)];
        thumb->SetThumbValue(value);
        QCOMPARE(thumb->pos(), QPoint(73 + 30 * 4, y));
        QCOMPARE(thumb->ThumbValue(), value);
        QVERIFY(!TuningState::ThresholdLimitHit);
    }

    // A placement breaking the order is taken as it is.
    void placementKeepsAnyOrder()
    {
        CallLog log;
        const Band band = MakeBand(log, 0, {10, 100, 1000, 10000, 100000});
        band[Threshold::ET]->SetThumbValue(50000);
        QCOMPARE(band[Threshold::ET]->ThumbValue(), 50000.0f);
        QVERIFY(!TuningState::ThresholdLimitHit);
        // A placement tells only the meter; the operating-point update and the layout calls of a
        // drag do not follow.
        QCOMPARE(log.calls, QStringList{"SetMeterValue(74,0)"});
    }

    // A press and release without a move: the order check of the release.
    void release_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Thresholds>("values");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("sounds");
        // OP writes its reading into the tip even when the order holds, here 20 log10(10) = 20 dB.
        // CT in the last row writes nothing.
        QTest::newRow("OP between ET and CT") << 0 << "OP" << Thresholds{0.5, 1, 10, 100, 1000} << "20.00 dB" << 0;
        // The band column counts from 0, so 22 is band 23. Being equal to a neighbour is enough
        // for the sound.
        QTest::newRow("OP of band 23 equal to its CT") << 22 << "OP" << Thresholds{0.5, 1, 100, 100, 1000}
                                                      << "40.00 dB" << 1;
        QTest::newRow("OP of band 24 equal to its ET") << 23 << "OP" << Thresholds{0.5, 10, 10, 100, 1000}
                                                      << "20.00 dB" << 1;
        QTest::newRow("LT equal to its CT") << 5 << "LT" << Thresholds{0.5, 1, 10, 100, 100} << "Limit Reached" << 1;
        QTest::newRow("NT equal to its ET") << 5 << "NT" << Thresholds{1, 1, 10, 100, 1000} << "Limit Reached" << 1;
        QTest::newRow("CT in order keeps its tip") << 5 << "CT" << Thresholds{0.5, 1, 10, 100, 1000} << "" << 0;
    }
    void release()
    {
        QFETCH(int, band);
        QFETCH(QString, kind);
        QFETCH(Thresholds, values);
        QFETCH(QString, tip);
        QFETCH(int, sounds);
        CallLog log;
        const Band thumbs = MakeBand(log, band, values);
        ThumbLabel *thumb = thumbs[KindNamed(kind)];
        // Clears a tip left by an earlier row, so an empty one afterwards shows that the release
        // wrote nothing.
        thumb->setToolTip(QString());
        // Press and release share one local point, so the thumb sees no drag between them.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(7, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The thumbs of a band overlap at one x: the event goes to the thumb itself.
        QApplication::sendEvent(thumb, &press);
        QApplication::sendEvent(thumb, &release);
        QCOMPARE(thumb->toolTip(), tip);
        QCOMPARE(log.sounds, sounds);
        QVERIFY(!TuningState::ThresholdLimitHit);
    }

    void hover_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<Thresholds>("values");
        QTest::addColumn<QString>("tip");
        // The tip of a floating OP reads 0.00 although its value is 7.
        QTest::newRow("floating OP") << "OP" << true << Thresholds{-22, -11, 7, 10, 20} << "0.00 dB OP";
        QTest::newRow("floating ET") << "ET" << true << Thresholds{-22, -11, 0, 10, 20} << "-11.00 dB ET";
        QTest::newRow("linear CT of 0") << "CT" << false << Thresholds{-3, -2, -1, 0, 20} << "0.00 dB CT";
        // The tip agrees with the placement table, where a linear -9 stands at 350 - 2 x 20 = 310.
        QTest::newRow("linear NT of -9") << "NT" << false << Thresholds{-9, 10, 100, 1000, 10000} << "20.00 dB NT";
        QTest::newRow("linear LT") << "LT" << false << Thresholds{1, 10, 100, 1000, 100000} << "100.00 dB LT";
    }
    void hover()
    {
        QFETCH(QString, kind);
        QFETCH(bool, floating);
        QFETCH(Thresholds, values);
        QFETCH(QString, tip);
        CallLog log;
        TuningState::BandFloatingFlags[0] = floating;
        const Band band = MakeBand(log, 0, values);
        ThumbLabel *thumb = band[KindNamed(kind)];
        thumb->raise();   // the band's thumbs may overlap: the pointer takes this one
        const QImage picture = FileAsPixmap(QStringLiteral(":/images/drcsliderThumb%1.png").arg(kind));
        // The pointer has to be off the thumb first, or moving onto it would bring no enter event.
        m_bench->leave();
        m_bench->hover(thumb);
        QCOMPARE(thumb->toolTip(), tip);
        QCOMPARE(ShownImage(thumb->pixmap(Qt::ReturnByValue)), picture);
        m_bench->leave();
        QCOMPARE(ShownImage(thumb->pixmap(Qt::ReturnByValue)), picture);
        QCOMPARE(thumb->toolTip(), tip);
    }
};

QTEST_MAIN(TstThresholdThumbs)
#include "tst_threshold_thumbs.moc"
