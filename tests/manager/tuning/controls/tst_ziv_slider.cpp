/*
 * Exercises the slider on its own, without a tuning screen. SetParameterValue is fed values for
 * indexes from several ranges, and the handle position, tool tip and flag are compared with each
 * row's expectation; indexes 0 and 265 show that a value is still stored when no rule applies. The
 * wheel test shows that turning the wheel moves the handle but leaves the stored parameter value
 * alone, and the last test reads the tick marks from a rendered image.
 */
#include <QtTest>

#include "TuningBench.h"
#include "TuningState.h"
#include "ZIVSlider.h"

// The parameter slider: a value places the handle and writes the tool tip by the
// slider's parameter index; the wheel moves the handle one step at a time.
class TstZIVSlider : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        QWidget parent;
        ZIVSlider slider(&parent, 121);
        QCOMPARE(slider.ParameterIndex(), 121);
        QCOMPARE(slider.minimum(), 0);
        QCOMPARE(slider.maximum(), 100);
        QCOMPARE(slider.value(), 0);
        QCOMPARE(slider.orientation(), Qt::Vertical);
        QCOMPARE(slider.maximumWidth(), 10);
        QCOMPARE(slider.tickPosition(), QSlider::TicksLeft);
        QVERIFY(slider.hasMouseTracking());
        QVERIFY(slider.styleSheet().startsWith("QSlider::groove:vertical {border: 1px solid #bbb;"));
        QCOMPARE(slider.ParameterValue(), 0.0f);
        QCOMPARE(slider.lastPosition, -1);
        QVERIFY(!slider.setByProgram);
    }

    void setParameterValue_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("bandScale");   // of the band the index belongs to
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<float>("value");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("tip");
        // Release rows map 9 to 99 onto the handle's 0 to 64, so 54 gives (54 - 9) / 90 * 64 = 32.
        // The tip fits the value squared over 1000: 99 * 99 / 1000 = 9.80 sec.
        QTest::newRow("release 9") << 145 << 0 << 64 << true << 9.0f << 0 << "0.08 sec";
        QTest::newRow("release 99") << 150 << 0 << 64 << true << 99.0f << 64 << "9.80 sec";
        // Attack rows map 1 to 3 onto 0 to 64, so 2 gives 32. The tip fits the value cubed over
        // 12: 27 / 12 = 2.25 sec.
        QTest::newRow("attack 3") << 121 << 0 << 64 << true << 3.0f << 64 << "2.25 sec";
        QTest::newRow("attack 1") << 144 << 0 << 64 << true << 1.0f << 0 << "0.08 sec";
        QTest::newRow("disabled attack still moves") << 130 << 0 << 64 << false << 2.0f << 32 << "Disabled";
        QTest::newRow("disabled release") << 168 << 0 << 64 << false << 54.0f << 32 << "Disabled";
        QTest::newRow("below the range") << 121 << 0 << 64 << true << 0.0f << 0 << "0.00 sec";
        // The handle stops at 64, but the tip comes from the unclamped value: 125 / 12 = 10.42
        // sec.
        QTest::newRow("above the range") << 121 << 0 << 64 << true << 5.0f << 64 << "10.42 sec";
        // The handle stays at its starting 7 in this row and the next; the tip still changes, with
        // one or two decimals.
        QTest::newRow("one decimal row keeps its handle") << 170 << 0 << 20 << true << 2.5f << 7 << "2.5";
        QTest::newRow("two decimal row keeps its handle") << 241 << 0 << 20 << true << 1.234f << 7 << "1.23";
        // With a band scale set, the tip is 20 * log10(value): 500 gives 53.98 dB and 0.5 gives
        // -6.02 dB.
        QTest::newRow("band level, first rule") << 1 << 1000 << 100 << true << 500.0f << 28 << "53.98 dB";
        QTest::newRow("band level, third rule") << 50 << 10 << 100 << true << 15.0f << 32 << "23.52 dB";
        QTest::newRow("band level, fifth rule") << 100 << 100 << 100 << true << 0.5f << 32 << "-6.02 dB";
        QTest::newRow("band level 0 without a scale") << 1 << 0 << 100 << true << 0.0f << 0 << "0.00 dB";
        QTest::newRow("band level -1 without a scale") << 24 << 0 << 100 << true << -1.0f << 0 << "6.02 dB";
    }
    void setParameterValue()
    {
        QFETCH(int, index);
        QFETCH(int, bandScale);
        QFETCH(int, maximum);
        QFETCH(bool, enabled);
        QFETCH(float, value);
        QFETCH(int, position);
        QFETCH(QString, tip);
        ServiceLog restoresState;
        // Each per-band rule reads its own band: index 1 band 1, 50 band 2, 100 band 4, 24 band 24.
        for (int b = 1; b <= 24; ++b)
            TuningState::BandScaleTable[size_t(b - 1)] = bandScale;
        QWidget parent;
        ZIVSlider slider(&parent, index);
        slider.setRange(0, maximum);
        // Starting at 7, a position that no moving row expects, tells an untouched handle from one
        // moved to 0.
        slider.setValue(7);
        slider.setEnabled(enabled);
        QSignalSpy moved(&slider, &QSlider::valueChanged);
        slider.SetParameterValue(value);
        QCOMPARE(slider.value(), position);
        QCOMPARE(slider.toolTip(), tip);
        QCOMPARE(slider.ParameterValue(), value);
        // The flag is still set after the call in the rows that move the handle, up to index 168,
        // and stays false for 170 and 241.
        QCOMPARE(slider.setByProgram, index <= 168);
        // QSlider emits valueChanged only when the value differs, so the rows that stay at 7
        // expect no signal.
        QCOMPARE(moved.count(), position == 7 ? 0 : 1);
        QCOMPARE(slider.lastPosition, -1);
    }

    void indexesWithoutRule_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("0") << 0;
        QTest::newRow("265") << 265;
    }
    void indexesWithoutRule()
    {
        QFETCH(int, index);
        ZIVSlider slider(nullptr, index);
        slider.setValue(40);
        slider.setToolTip(QStringLiteral("before"));
        slider.SetParameterValue(12.5f);
        QCOMPARE(slider.value(), 40);
        QCOMPARE(slider.toolTip(), QStringLiteral("before"));
        QCOMPARE(slider.ParameterValue(), 12.5f);
    }

    void wheelMovesOneStep_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("end");
        QTest::newRow("three notches up, any size") << 10 << QList<int>{120, 15, 240} << 13;
        QTest::newRow("down") << 10 << QList<int>{-120, -1} << 8;
        QTest::newRow("a delta of 0 counts as up") << 10 << QList<int>{0} << 11;
        QTest::newRow("at the maximum") << 64 << QList<int>{120} << 64;
    }
    void wheelMovesOneStep()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, deltas);
        QFETCH(int, end);
        ZIVSlider slider(nullptr, 121);
        slider.setRange(0, 64);
        slider.setValue(start);
        slider.SetParameterValue(2.0f);
        // SetParameterValue(2.0f) has moved the handle to 32, halfway between 1 and 3, so the
        // start position is set again before the wheel turns.
        slider.setValue(start);
        for (int d : deltas)
            Wheel(&slider, d);
        QCOMPARE(slider.value(), end);
        QCOMPARE(slider.ParameterValue(), 2.0f);   // the value the screen reads back stays
    }

    // Tick marks every 20 values, drawn at the value itself as the y coordinate.
    void ticks()
    {
        ZIVSlider slider(nullptr, 121);
        slider.setRange(0, 64);
        slider.setValue(0);   // the handle lies at the bottom, away from the marks
        slider.resize(10, 120);
        const QImage image = slider.grab().toImage();
        const QColor tick(QStringLiteral("#a5a294"));
        for (int y : {0, 20, 40, 60})
            QCOMPARE(image.pixelColor(2, y), tick);
        QVERIFY(image.pixelColor(2, 10) != tick);
        // The range ends at 64, so no mark is drawn at 80 although the widget is 120 high.
        QVERIFY(image.pixelColor(2, 80) != tick);
    }
};

QTEST_MAIN(TstZIVSlider)
#include "tst_ziv_slider.moc"
