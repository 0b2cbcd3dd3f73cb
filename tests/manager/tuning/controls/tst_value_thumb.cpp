/*
 * Tests the thumbs of the tuning screen through one shared ScreenBench, which supplies the thumbs
 * by id and plays the pointer moves, presses and releases on them. Qt Test pairs a slot with the
 * slot of the same name ending in _data and runs it once per row, so a row is one id with its
 * input and expected results. A CallLog gathers the calls a thumb makes to the screen, and the
 * tests compare them as text, in order. The screen and the global tuning state outlive a row, so a
 * test first sets the values and positions it relies on and clears the log after its own
 * preparation.
 */
#include <QtTest>
#include <QToolTip>

#include "MyDialog.h"
#include "OrviThermo.h"
#include "ProcessingParameters.h"
#include "ScriptedDialogs.h"
#include "ShownPictures.h"
#include "ThumbLabel.h"
#include "TuningBench.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "ZIVSlider.h"

#include <cmath>

namespace {
// A placement that leaves the thumb where it stands.
const QPoint Unmoved(-1, -1);

// The screen's meter rows that thumbs feed by their ids, by the rows' names.
QVector<OrviThermo *> meterRow(const QString &name)
{
    // The vectors returned below hold copies of the screen's pointers; the meters themselves still
    // belong to the screen.
    TuningScreenUi &ui = g_TuningScreenUi;
    const auto all = [](OrviThermo *const *row, int n) { return QVector<OrviThermo *>(row, row + n); };
    if (name == QLatin1String("equaThermo"))
        return all(ui.equaThermo, 24);
    if (name == QLatin1String("attackThr1Thermo"))
        return all(ui.attackThr1Thermo, 24);
    if (name == QLatin1String("releaseThr1Thermo"))
        return all(ui.releaseThr1Thermo, 24);
    // A name that matches none of the three rows above ends here, so a misspelt row name yields
    // the single ZIV meter and no error.
    return {ui.zivThermo};
}
// These strings must match the names compared in meterRow. They also become part of the expected
// and reported text in meterOfEachThumb.
const QStringList MeterRows{"equaThermo", "attackThr1Thermo", "releaseThr1Thermo", "zivThermo"};
}

// The value thumbs of the manager's tuning screen dragged, placed and hovered like
// the operator does, for the id groups of the screen.
class TstValueThumb : public QObject
{
    Q_OBJECT
    ScreenBench *m_bench = nullptr;

private slots:
    // Built once for the whole run, so what one test does to a thumb is still there when the next
    // one starts.
    void initTestCase() { m_bench = new ScreenBench; }
    void cleanupTestCase() { delete m_bench; }
    // Qt Test calls this after each data row, also after a failed one. Only the enabled state is
    // put back; values and positions stay as the row left them.
    void cleanup()
    {
        // What a row changed on the screen's thumbs.
        for (ThumbLabel *t : g_pTuningScreen->findChildren<ThumbLabel *>())
            t->setEnabled(true);
    }

    void drag_data()
    {
        // Ids select the thumb and, with it, the track, the value range, the tip's format and the
        // meter's scale, so rows of different ids share no formula.
        QTest::addColumn<int>("id");
        // Along a horizontal track the thumb takes the pointer's x as it is, such as 435 for 435.
        // On a vertical track it sits 7 pixels above the pointer's y, such as 392 for 399.
        QTest::addColumn<QPoint>("pointer");   // where the pointer is released, in the thumb's panel
        QTest::addColumn<QPoint>("at");        // where the thumb ends
        QTest::addColumn<float>("value");
        // The tip during a drag is not the text of the hover tip: the volume reads dBFS here and
        // dBfs in hover_data, and an equaliser band has one decimal here and two there.
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("meter");
        // The track runs from x 385 to 485, one unit per pixel, and the tip is the value divided
        // by -5, so 100 reads -20.0.
        QTest::newRow("volume at its left end") << 27 << QPoint(385, 750)
                                                << QPoint(385, 745) << 0.0f << "0.0 dBFS" << 0;
        QTest::newRow("volume at its right end") << 27 << QPoint(485, 750)
                                                 << QPoint(485, 745) << 100.0f << "-20.0 dBFS" << 100;
        // The x of 700 stops at the track's end, 485, and the y of 600 has no effect, because a
        // horizontal thumb keeps its own y.
        QTest::newRow("volume pulled past its end") << 27 << QPoint(700, 600)
                                                    << QPoint(485, 745) << 100.0f << "-20.0 dBFS" << 100;
        // Six pixels make one dB: x 20 is -10 and x 200 is -10 + 180 / 6 = 20. The meter counts
        // twelve steps per dB from -10, hence 0 and 360.
        QTest::newRow("prescale at x 20") << 232 << QPoint(20, 720) << QPoint(20, 716)
                                          << -10.0f << "-10.000 dB" << 0;
        QTest::newRow("prescale at x 200") << 232 << QPoint(200, 720)
                                           << QPoint(200, 716) << 20.0f << "20.000 dB" << 360;
        // Two pixels make one unit from x 20, so x 110 is 90 / 2 = 45. The tip shows the value
        // negated and the meter shows four times the value.
        QTest::newRow("second volume halfway") << 231 << QPoint(110, 750)
                                               << QPoint(110, 747) << 45.0f << "-45.0 dB" << 180;
        // The pointer lies 40 pixels below the bottom position, yet the thumb stops at y 747 with
        // the value 10, the lowest a drag gives here.
        QTest::newRow("release time at the bottom") << 197 << QPoint(80, 754 + 40)
                                                    << QPoint(75, 747) << 10.0f << "0.10 sec" << 1;
        // The track goes from y 583 at the value 3 down to y 647 at the value 1. The meter shows
        // (value - 1) * 50, so the ends give 100 and 0.
        QTest::newRow("attack time above its track") << 170 << QPoint(30, 400)
                                                     << QPoint(24, 583) << 3.0f << "2.25 sec" << 100;
        QTest::newRow("attack time at the bottom") << 175 << QPoint(115, 654)
                                                   << QPoint(109, 647) << 1.0f << "0.08 sec" << 0;
        // The bands run from y 365 at 1.0 to y 419 at 0.0. The pointer at 399 puts the thumb at
        // 392, 27 of 54 pixels up, so 0.5; the tip is value * 10 - 5, here 0.0 dB.
        QTest::newRow("equaliser band halfway") << 40 << QPoint(338, 399)
                                                << QPoint(332, 392) << 0.5f << "0.0 dB" << 50;
        QTest::newRow("equaliser band 11 at the top") << 239 << QPoint(418, 300)
                                                      << QPoint(412, 365) << 1.0f << "5.0 dB" << 100;
        // A drag stops at x 35 for the value 0, while placing the value 0 puts the same thumb at x
        // 30, as placement_data expects.
        QTest::newRow("two-band filter at its left end") << 37 << QPoint(10, 612)
                                                         << QPoint(35, 608) << 0.0f << "0 dB" << 0;
        QTest::newRow("SFS left of its track") << 30 << QPoint(100, 625)
                                               << QPoint(240, 620) << 0.0f << "4000 Hz" << 0;
        QTest::newRow("AGC level at its right end") << 33 << QPoint(485, 684)
                                                    << QPoint(485, 680) << 1.0f << "-15.0 dBfs" << 10;
        // Nine pixels left of their right ends: 0.9; the meter shows ten times it
        // truncated, and 0.9 in single precision lies just under 0.9, so 8.
        QTest::newRow("AGC time at 0.9") << 32 << QPoint(476, 664) << QPoint(476, 660) << 0.9f << "7.31 sec" << 8;
        // The tip is -15 times the value: 0.9 gives -13.5 and 1.0 gives -15.0.
        QTest::newRow("AGC level at 0.9") << 33 << QPoint(476, 684) << QPoint(476, 680) << 0.9f << "-13.5 dBfs" << 8;
        // The tip is -80 + 60 * value, so 0.9 gives -80 + 54 = -26.0 dB.
        QTest::newRow("AGC noise level at 0.9") << 35 << QPoint(476, 704) << QPoint(476, 700) << 0.9f << "-26.0 dB"
                                                << 8;
        QTest::newRow("AGC fifth setting at 0.9") << 36 << QPoint(476, 674) << QPoint(476, 670) << 0.9f << "7.3 ms"
                                                  << 8;
        // The value is negative, and the meter gets it with the sign turned: -30 shows as 30.
        QTest::newRow("stereo target at its right end") << 234 << QPoint(260, 360)
                                                        << QPoint(260, 355) << -30.0f << "-30.0 dBfs" << 30;
        // The tip is 30 + 300 * value, which makes 330 Hz at the right end and 180 Hz in the
        // middle.
        QTest::newRow("bass frequency at its right end") << 227 << QPoint(485, 515)
                                                         << QPoint(485, 512) << 1.0f << "330 Hz" << 10;
        // While dragged this thumb shows the bare value with two decimals; when hovered it shows
        // Hz like the first bass frequency.
        QTest::newRow("second bass frequency, plain text") << 253 << QPoint(485, 605)
                                                           << QPoint(485, 602) << 1.0f << "1.00" << 10;
        QTest::newRow("DLFR band at its top") << 219 << QPoint(28, 300)
                                              << QPoint(22, 350) << 1.0f << "1.00" << 10;
    }
    void drag()
    {
        QFETCH(int, id);
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, at);
        QFETCH(float, value);
        QFETCH(QString, tip);
        QFETCH(int, meter);
        CallLog log;
        ThumbLabel *thumb = ScreenBench::Thumb(id);
        // Where a shown profile leaves it: some thumbs start off their tracks,
        // under captions.
        thumb->SetThumbValue(thumb->ThumbValue());

        m_bench->drag(thumb, pointer);
        QCOMPARE(thumb->pos(), at);
        // QCOMPARE compares floats with a relative tolerance, so a value computed from pixels need
        // not match the literal bit for bit. An expected 0 leaves practically no room.
        QCOMPARE(thumb->ThumbValue(), value);
        QCOMPARE(thumb->toolTip(), tip);
        // Only the last call is checked, since the log also holds the calls of the placement, the
        // hover and the press. The full sequence of a step is the subject of notificationOrder.
        QCOMPARE(log.calls.last(), QStringLiteral("SetMeterValue(%1,%2)").arg(id).arg(meter));
    }

    // One move step tells the screen in this order; the id decides the first calls.
    void notificationOrder_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QStringList>("calls");
        // At x 435 the thumb is 50 pixels from its left end at 385, so both the label and the
        // meter get 50.
        QTest::newRow("volume writes its label at once") << 27 << QPoint(435, 750)
            << QStringList{"FormatParameterLabel(27,50)", "LayoutBandControls", "CallUpdateSelectiveDRCBands(27)",
                           "ReadParametersFromGui", "SetMeterValue(27,50)"};
        // At x 80 the value is -10 + 60 / 6 = 0. The label gets that 0, while the meter counts
        // from -10 and gets 10 * 12 = 120.
        QTest::newRow("prescale labels the shifted value") << 232 << QPoint(80, 720)
            << QStringList{"FormatParameterLabel(232,0)", "LayoutBandControls", "CallUpdateSelectiveDRCBands(232)",
                           "ReadParametersFromGui", "SetMeterValue(232,120)"};
        // The value at x 40 is 20 / 2 = 10: the label gets -10 and the meter gets 4 * 10 = 40.
        QTest::newRow("second volume labels the negated value") << 231
            << QPoint(40, 750)
            << QStringList{"FormatParameterLabel(231,-10)", "LayoutBandControls",
                           "CallUpdateSelectiveDRCBands(231)", "ReadParametersFromGui", "SetMeterValue(231,40)"};
        // Instead of writing a label, an equaliser band passes its new value on to the coupling of
        // bands, ahead of the calls that the rows have in common.
        QTest::newRow("equaliser band couples its neighbours") << 41
            << QPoint(358, 399)
            << QStringList{"CoupleEqualiserBands(41,0.5)", "LayoutBandControls", "CallUpdateSelectiveDRCBands(41)",
                           "ReadParametersFromGui", "SetMeterValue(41,50)"};
        QTest::newRow("ZIV has no hook") << 233 << QPoint(207, 250)
            << QStringList{"LayoutBandControls", "CallUpdateSelectiveDRCBands(233)", "ReadParametersFromGui",
                           "SetMeterValue(233,50)"};
        QTest::newRow("hidden tonal thumb has no track") << 1 << QPoint(310, 300)
            << QStringList{"LayoutBandControls", "CallUpdateSelectiveDRCBands(1)", "ReadParametersFromGui",
                           "SetMeterValue(1,0)"};
    }
    void notificationOrder()
    {
        QFETCH(int, id);
        QFETCH(QPoint, pointer);
        QFETCH(QStringList, calls);
        CallLog log;
        ThumbLabel *thumb = ScreenBench::Thumb(id);
        const QPoint centre = ScreenBench::Grip(thumb);
        // The pointer must be over the thumb before the press, and the press must land on the
        // thumb, or the following move would not count as a drag.
        m_bench->moveTo(thumb, centre);
        m_bench->press(thumb, centre);
        // Drops what the hover and the press may have logged, so that the list holds exactly one
        // move step.
        log.calls.clear();
        m_bench->moveTo(thumb, pointer);
        QCOMPARE(log.calls, calls);
        m_bench->release(thumb, pointer);
        QCOMPARE(log.calls, calls);   // a release of a non-threshold thumb tells nobody
    }

    void placement_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<float>("given");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<float>("stored");
        QTest::addColumn<QStringList>("calls");
        // A placed prescale thumb sits at y 717, one pixel lower than the 716 of a drag. The
        // second volume differs likewise, 748 against 747.
        QTest::newRow("prescale -10") << 232 << -10.0f << QPoint(20, 717) << -10.0f
                                      << QStringList{"SetMeterValue(232,0)"};
        // The meter values expected for release times fit (value - 9) / 0.9, truncated: 10 gives
        // 1, 0 gives -10 and 54 gives 50.
        QTest::newRow("release time 10 sits a pixel up") << 194 << 10.0f << QPoint(24, 746) << 10.0f
                                                          << QStringList{"SetMeterValue(194,1)"};
        // The thumb stops at the bottom, but the value 0 is stored unclamped, unlike an equaliser
        // value out of range, and so the meter goes below zero.
        QTest::newRow("release time 0 at the bottom") << 194 << 0.0f << QPoint(24, 747) << 0.0f
                                                       << QStringList{"SetMeterValue(194,-10)"};
        // The value is clamped to 1.0, and NotifyThumbPlaced gets the stored value minus the given
        // one: 1.0 - 1.7 = -0.7. In the next row it is 0.0 - (-0.25) = 0.25.
        QTest::newRow("equaliser above its range") << 40 << 1.7f << QPoint(332, 365) << 1.0f
            << QStringList{"NotifyThumbPlaced(-0.7,40)", "SetMeterValue(40,100)"};
        QTest::newRow("equaliser below its range") << 245 << -0.25f << QPoint(472, 419) << 0.0f
            << QStringList{"NotifyThumbPlaced(0.25,245)", "SetMeterValue(245,0)"};
        // The master's upper end is 0.5, not 1.0, though it lies at the same y 365 as a band's
        // 1.0. The excess of 0.3 is not reported.
        QTest::newRow("master equaliser clamps silently") << 230 << 0.8f << QPoint(312, 365) << 0.5f
                                                           << QStringList{"SetMeterValue(230,50)"};
        QTest::newRow("two-band filter 0 at x 30") << 37 << 0.0f << QPoint(30, 608) << 0.0f
                                                   << QStringList{"SetMeterValue(37,0)"};
        // The value is stored and sent to the meter although the position stays; Unmoved tells
        // placement to compare with the position before the call.
        QTest::newRow("envelope 2 is not moved") << 39 << 0.5f << Unmoved << 0.5f
                                                 << QStringList{"SetMeterValue(39,5)"};
        QTest::newRow("envelope 1 sits 2 px lower") << 38 << 0.5f << QPoint(257, 619) << 0.5f
                                                    << QStringList{"SetMeterValue(38,5)"};
        // The meter call is made with 0 whatever the value, here 1.0.
        QTest::newRow("teep has no meter") << 28 << 1.0f << QPoint(165, 585) << 1.0f
                                           << QStringList{"SetMeterValue(28,0)"};
        QTest::newRow("tonal") << 1 << 0.5f << QPoint(302, 459) << 0.5f << QStringList{"SetMeterValue(1,5)"};
        QTest::newRow("second volume sits 1 px lower") << 231 << 45.0f << QPoint(110, 748) << 45.0f
                                                       << QStringList{"SetMeterValue(231,180)"};
        QTest::newRow("stereo target -30") << 234 << -30.0f << QPoint(260, 355) << -30.0f
                                           << QStringList{"SetMeterValue(234,30)"};
    }
    void placement()
    {
        QFETCH(int, id);
        QFETCH(float, given);
        QFETCH(QPoint, at);
        QFETCH(float, stored);
        QFETCH(QStringList, calls);
        CallLog log;
        ThumbLabel *thumb = ScreenBench::Thumb(id);
        // Read before the placement, since it is the expected position for rows marked Unmoved.
        const QPoint before = thumb->pos();
        thumb->SetThumbValue(given);
        QCOMPARE(thumb->pos(), at == Unmoved ? before : at);
        QCOMPARE(thumb->ThumbValue(), stored);
        // The whole log is compared: a placement tells the meter, and for a clamped equaliser band
        // the correction first, but runs none of the layout or parameter calls of a drag.
        QCOMPARE(log.calls, calls);
    }

    // A thumb placed shows its value on its own meter, the one at its band in
    // its row: the equaliser bands 1 to 10 and 11 to 24 on the one equaliser row,
    // attack and release times of every band, ZIV. No other meter of these rows
    // moves.
    void meterOfEachThumb_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("given");
        QTest::addColumn<int>("meter");
        // The equaliser ids are in two blocks: 40 to 49 for bands 1 to 10, and 239 to 252 for
        // bands 11 to 24, whose meters continue at index 10.
        for (int i = 0; i < 10; ++i)
            QTest::addRow("equaliser band %d", i + 1) << 40 + i << "equaThermo" << i << 0.37f << 37;
        for (int i = 0; i < 14; ++i)
            QTest::addRow("equaliser band %d", i + 11) << 239 + i << "equaThermo" << 10 + i << 0.37f << 37;
        // Attack ids are 170 to 193 and release ids 194 to 217, so id minus base is the meter's
        // index. The given values are the middle of each range: (2 - 1) * 50 = 50 and (54 - 9) /
        // 0.9 = 50.
        for (int b = 0; b < 24; ++b)
            QTest::addRow("attack time, band %d", b + 1) << 170 + b << "attackThr1Thermo" << b << 2.0f << 50;
        for (int b = 0; b < 24; ++b)
            QTest::addRow("release time, band %d", b + 1) << 194 + b << "releaseThr1Thermo" << b << 54.0f << 50;
        QTest::newRow("ZIV") << 233 << "zivThermo" << 0 << 0.37f << 37;
    }
    void meterOfEachThumb()
    {
        QFETCH(int, id);
        QFETCH(QString, row);
        QFETCH(int, index);
        QFETCH(float, given);
        QFETCH(int, meter);
        // A mark that none of the rows expects as a reading; the meters have to keep -1 as it is
        // for the comparison below to work.
        constexpr double untouched = -1;
        for (const QString &name : MeterRows)
            for (OrviThermo *m : meterRow(name)) {
                // Stops at a meter pointer that is null instead of calling through it.
                QVERIFY(m);
                m->setValue(untouched);
            }
        ScreenBench::Thumb(id)->SetThumbValue(given);
        // Every meter that lost its mark is listed with its row, index and reading. One comparison
        // thus catches a wrong meter, a wrong reading, a second meter moved and none moved, and
        // its failure text names them.
        QStringList moved;
        for (const QString &name : MeterRows) {
            const QVector<OrviThermo *> meters = meterRow(name);
            for (int i = 0; i < meters.size(); ++i)
                if (meters[i]->value() != untouched)
                    moved << QStringLiteral("%1[%2] at %3").arg(name).arg(i).arg(meters[i]->value());
        }
        QCOMPARE(moved.join("; "), QStringLiteral("%1[%2] at %3").arg(row).arg(index).arg(meter));
    }

    void placementOfNoNumber()
    {
        CallLog log;
        ThumbLabel *thumb = ScreenBench::Thumb(27);
        // A known position away from the track's end, so that a jump caused by the NaN would show.
        thumb->move(400, 745);
        thumb->SetThumbValue(std::nanf(""));
        QCOMPARE(thumb->pos(), QPoint(400, 745));
        // NaN equals nothing, itself included, so it needs isnan. The value is stored as given,
        // while the meter gets 0.
        QVERIFY(std::isnan(thumb->ThumbValue()));
        QCOMPARE(log.calls, QStringList{"SetMeterValue(27,0)"});
        thumb->SetThumbValue(1e30f);   // far off the track, still a position Qt can hold
        QCOMPARE(thumb->pos(), QPoint(16777215, 745));
        // Brings the thumb back onto the panel, as later tests hover and drag this same thumb.
        thumb->SetThumbValue(0);
    }

    void hover_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tip");
        QTest::newRow("volume 0") << 27 << 0.0f << true << "0.0 dBfs";
        // Zero is negated for the tip, and the text must not become -0.0 for either sign of the
        // zero.
        QTest::newRow("volume -0") << 27 << -0.0f << true << "0.0 dBfs";
        QTest::newRow("volume 50") << 27 << 50.0f << true << "-10.0 dBfs";
        QTest::newRow("second volume -0") << 231 << -0.0f << true << "0.0 dB";
        QTest::newRow("two-band filter 0.33") << 37 << 0.33f << true << "-6 dB";
        QTest::newRow("bass frequency 0.5") << 227 << 0.5f << true << "180 Hz";
        QTest::newRow("second bass frequency 0.5") << 253 << 0.5f << true << "180 Hz";
        // The stored 0.01 lies just below it: 32.99... Hz, truncated.
        QTest::newRow("bass frequency 0.01") << 227 << 0.01f << true << "32 Hz";
        QTest::newRow("AGC processing level without unit") << 34 << 0.5f << true << "0.50";
        QTest::newRow("AGC time 0.75") << 32 << 0.75f << true << "4.24 sec";
        // -15 * 0.4 = -6.0.
        QTest::newRow("AGC level 0.4") << 33 << 0.4f << true << "-6.0 dBfs";
        QTest::newRow("AGC noise level 0") << 35 << 0.0f << true << "-80.0 dB";
        // -80 + 60 * 0.75 = -35.0.
        QTest::newRow("AGC noise level 0.75") << 35 << 0.75f << true << "-35.0 dB";
        QTest::newRow("AGC noise level 1") << 35 << 1.0f << true << "-20.0 dB";
        QTest::newRow("AGC fifth setting 0.75") << 36 << 0.75f << true << "4.2 ms";
        // A band's tip is value * 10 - 5, so 0, 0.5 and 1 give -5, 0 and 5 dB.
        QTest::newRow("equaliser 0") << 40 << 0.0f << true << "-5.00 dB";
        QTest::newRow("equaliser 0.5") << 41 << 0.5f << true << "0.00 dB";
        QTest::newRow("equaliser 1") << 252 << 1.0f << true << "5.00 dB";
        // The master has no offset of -5: its tip is ten times the value, 0.25 giving 2.50 dB.
        QTest::newRow("master equaliser") << 230 << 0.25f << true << "2.50 dB";
        QTest::newRow("prescale") << 232 << 20.0f << true << "20.000 dB";
        // The range starts at 4000 Hz and rises by 4000 per unit, so 0.5 gives 6000.
        QTest::newRow("SFS") << 30 << 0.5f << true << "6000 Hz";
        QTest::newRow("ZIV") << 233 << 0.5f << true << "0.5";
        QTest::newRow("attack time") << 170 << 3.0f << true << "2.25 sec";
        // A disabled thumb shows a fixed word in place of its value: Disabled for the times,
        // Dynamic for the stereo target.
        QTest::newRow("disabled attack time") << 170 << 3.0f << false << "Disabled";
        QTest::newRow("disabled release time") << 217 << 50.0f << false << "Disabled";
        QTest::newRow("disabled stereo target") << 234 << -3.0f << false << "Dynamic";
        QTest::newRow("DLFR band") << 221 << 0.5f << true << "0.50";
    }
    void hover()
    {
        QFETCH(int, id);
        QFETCH(float, value);
        QFETCH(bool, enabled);
        QFETCH(QString, tip);
        CallLog log;
        ThumbLabel *thumb = ScreenBench::Thumb(id);
        thumb->SetThumbValue(value);
        thumb->setEnabled(enabled);
        if (!enabled) {
            // A disabled thumb gets no mouse: its hover comes as the enter event alone.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(thumb, &enter);
        } else {
            // The previous row may have left the pointer on this very thumb, and then no new enter
            // event would come and the tip would stay old.
            m_bench->leave();
            m_bench->hover(thumb);
        }
        QCOMPARE(thumb->toolTip(), tip);
        // This holds for -0.0f as well, since it compares equal to 0; signbit is what tells the
        // two zeros apart.
        if (value == 0)
            QVERIFY(!std::signbit(thumb->ThumbValue()));   // the volumes keep a zero as +0
    }

    void hoverPicture()
    {
        CallLog log;
        ThumbLabel *thumb = ScreenBench::Thumb(27);
        const QImage focus = FileAsPixmap(":/images/sliderThumbFocus.png");
        const QImage plain = FileAsPixmap(":/images/sliderThumb.png");
        // Starts from outside, so that the hover really enters the thumb and switches its picture.
        m_bench->leave();
        m_bench->hover(thumb);
        QCOMPARE(ShownImage(thumb->pixmap(Qt::ReturnByValue)), focus);
        m_bench->leave();
        QCOMPARE(ShownImage(thumb->pixmap(Qt::ReturnByValue)), plain);
    }

    // The screen reads the release time of band 1 from its slider.
    void moveWithoutPress()
    {
        CallLog log;
        g_TuningScreenUi.releaseTimeSlider[0]->SetParameterValue(42.0f);
        ThumbLabel *thumb = ScreenBench::Thumb(194);
        // A position set by hand, which neither move below may change.
        thumb->move(24, 700);
        m_bench->moveTo(thumb, QPoint(30, 705));
        m_bench->moveTo(thumb, QPoint(31, 710));
        // The moves copy the slider's value into the shared state even without a press; 42 is
        // there only because the slider was set to it above.
        QCOMPARE(TuningState::PreviousThumbValue, 42.0f);
        QCOMPARE(thumb->pos(), QPoint(24, 700));
        QVERIFY(log.calls.isEmpty());
    }

    // The press stays with the thumb: the frameless window's own drag never starts.
    void pressStaysWithTheThumb()
    {
        CallLog log;
        ThumbLabel *thumb = ScreenBench::Thumb(27);
        const QPoint windowAt = g_pTuningScreen->pos();
        m_bench->drag(thumb, QPoint(450, 750));
        QCOMPARE(g_pTuningScreen->pos(), windowAt);
        // A press on the window's own background does start its drag.
        QWindow *window = g_pTuningScreen->windowHandle();
        QTest::mouseMove(window, QPoint(600, 10));
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(600, 10));
        QTest::mouseMove(window, QPoint(610, 15));
        // The window system may carry out the move later, so this waits for it. The expected shift
        // is the pointer's way from (600, 10) to (610, 15).
        QTRY_COMPARE(g_pTuningScreen->pos(), windowAt + QPoint(10, 5));
        // The pointer stays where it is on the screen: in the moved window that is
        // the point of the press.
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(600, 10));
        QCOMPARE(g_pTuningScreen->pos(), windowAt + QPoint(10, 5));
        // Puts the window back where the test found it.
        g_pTuningScreen->move(windowAt);
    }

    // In Auto mode every move that reaches a pressed thumb raises the refusal, until a
    // release reaches it; a move after the release raises none. Nothing moves and the
    // screen is not told.
    void autoModeRefusesEveryMove()
    {
        CallLog log;
        ScriptedDialogs dialogs;
        TuningState::CurrentProfileType = TuningState::AutoProfileType;
        ThumbLabel *thumb = ScreenBench::Thumb(27);
        // The value 15 puts the thumb at x 385 + 15 = 400, the position checked at the end. The
        // call this makes is cleared from the log.
        thumb->SetThumbValue(15);
        log.calls.clear();
        // The second round shows that a release ends the refusals only until the next press.
        for (int press = 1; press <= 2; ++press) {
            // Each move reads the volume anew: the screen reads 0 for it.
            TuningState::PreviousThumbValue = 7.0f;
            m_bench->moveTo(thumb, QPoint(407, 752));
            m_bench->press(thumb, QPoint(407, 752));
            for (int x : {420, 440, 460})
                m_bench->moveTo(thumb, QPoint(x, 752));
            // Three moves per press, one refusal each: 3 after the first round and 6 after the
            // second. The press itself adds none.
            QCOMPARE(dialogs.count(), 3 * press);
            m_bench->release(thumb, QPoint(460, 752));
            m_bench->moveTo(thumb, QPoint(407, 752));
            QCOMPARE(dialogs.count(), 3 * press);
        }
        QCOMPARE(dialogs.requests().last().title, QStringLiteral("ORVI Manager"));
        QCOMPARE(dialogs.lastText(), QStringLiteral("Can not fine-tune in Auto mode"));
        QCOMPARE(thumb->pos(), QPoint(400, 745));
        QCOMPARE(thumb->ThumbValue(), 15.0f);
        // The 7 written in each round has been replaced, so the moves did read the volume although
        // they were refused.
        QCOMPARE(TuningState::PreviousThumbValue, 0.0f);
        QVERIFY(log.calls.isEmpty());
    }

    // The master equaliser: the screen's limit check moves the bands by the change
    // of the committed setting, and a drag that leaves the committed setting
    // unchanged reports the limit.
    void masterEqualiser_data()
    {
        // The setting in force before the drag. The drag always ends at 0, so the change is 0
        // minus this: -0.2 takes the bands from 0.5 to 0.3, and with 0 there is no change and the
        // limit is reported.
        QTest::addColumn<float>("committed");
        QTest::addColumn<float>("bands");   // every equaliser band's value
        QTest::addColumn<float>("bandsAfter");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("ownTip");
        // No tip of its own: the thumb's tip stays as the hover left it.
        QTest::newRow("a change within the limits") << 0.2f << 0.5f << 0.3f << "0.0 dB" << "";
        QTest::newRow("pushing past a band's limit") << 0.0f << 0.5f << 0.5f << "Limit Reached(0.0 dB)" << "0.0 dB";
    }
    void masterEqualiser()
    {
        QFETCH(float, committed);
        QFETCH(float, bands);
        QFETCH(float, bandsAfter);
        QFETCH(QString, shown);
        QFETCH(QString, ownTip);
        CallLog log;
        for (ThumbLabel *band : g_TuningScreenUi.EQUA1_SLIDER)
            band->SetThumbValue(bands);
        // Element 95 is the committed master setting that the limit check compares with. It is
        // written directly, so it need not agree with where the thumb stands.
        ProcessingParameters[95] = committed;
        ThumbLabel *thumb = ScreenBench::Thumb(230);
        // Emptied so that the tip read after the press comes from this hover and not from an
        // earlier row.
        thumb->setToolTip(QString());
        // Moved without a new value. The pointer then grips it 7 pixels in from its corner and
        // goes down by 22, which takes the thumb from y 370 to 392, the master's zero.
        thumb->move(312, 370);
        m_bench->moveTo(thumb, QPoint(319, 377));
        m_bench->press(thumb, QPoint(319, 377));
        const QString hovered = thumb->toolTip();
        log.calls.clear();
        m_bench->moveTo(thumb, QPoint(319, 399));
        // The limit check takes the place that the label call has for the volumes, and it runs
        // before the parameters are read from the screen.
        QCOMPARE(log.calls, (QStringList{"CheckParameterLimit(0)", "LayoutBandControls",
                                         "CallUpdateSelectiveDRCBands(230)", "ReadParametersFromGui",
                                         "SetMeterValue(230,0)"}));
        QCOMPARE(thumb->pos(), QPoint(312, 392));
        QCOMPARE(thumb->ThumbValue(), 0.0f);
        // This is the tip on display, which is separate from the thumb's own tip property compared
        // next; in the limit row the two texts differ.
        QCOMPARE(QToolTip::text(), shown);
        QCOMPARE(thumb->toolTip(), ownTip.isEmpty() ? hovered : ownTip);
        QCOMPARE(g_TuningScreenUi.EQUA1_SLIDER[0]->ThumbValue(), bandsAfter);
        QCOMPARE(ProcessingParameters[95], 0.0f);   // the block holds the new setting
        m_bench->release(thumb, QPoint(319, 399));
    }
};

// Supplies main with a QApplication, which widgets need. The include after it brings in the
// meta-object code, required because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TstValueThumb)
#include "tst_value_thumb.moc"
