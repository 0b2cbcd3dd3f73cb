/*
 * Checks the analysis display for both kinds of plot with one data-driven test. Each row of
 * plots_data gives a type number, the expected bottom titles, whose count is also the expected
 * number of plots, and the value and limits of the left axis. plots then builds a display for that
 * type and walks its plots, comparing axes, colours and curve samples, and last writes into the
 * sample array to see the curve follow.
 */
#include <QtTest>

#include "CWaveFormDisplay.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_div.h>

// The analysis plots: four per-band coherence plots or one bit-consumption plot,
// each reading the display's own sample arrays.
class TstWaveformDisplay : public QObject
{
    Q_OBJECT

private slots:
    void plots_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("flat");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("coherence") << 0
                                   << QStringList{"BAND 1 Time/seconds", "BAND 2 Time/seconds", "BAND 3 Time/seconds",
                                                  "BAND 4 Time/seconds"}
                                   << "Coherence" << 0.0 << -1.0 << 1.0;
        QTest::newRow("bit consumption") << 1 << QStringList{"Time/seconds"} << "Bit Consumption" << 3000.0 << 1000.0
                                         << 5000.0;
        // Type 7 gets the same single plot as type 1, yet the timer's "Type" property still has to
        // read 7.
        QTest::newRow("any other type as bit consumption") << 7 << QStringList{"Time/seconds"} << "Bit Consumption"
                                                           << 3000.0 << 1000.0 << 5000.0;
    }
    void plots()
    {
        QFETCH(int, type);
        QFETCH(QStringList, titles);
        QFETCH(QString, caption);
        QFETCH(double, flat);
        QFETCH(double, low);
        QFETCH(double, high);
        CWaveFormDisplay display(type);
        QCOMPARE(display.parentWidget(), nullptr);
        QCOMPARE(display.InnerFrame()->parentWidget(), nullptr);
        QCOMPARE(display.InnerFrame()->minimumSize(), QSize(980, 30));
        QCOMPARE(display.InnerFrame()->styleSheet(), QStringLiteral("border:0px;"));
        QCOMPARE(display.Timer()->property("Type").toString(), QString::number(type));
        QCOMPARE(display.PlotCount(), titles.size());
        QCOMPARE(display.InnerFrame()->findChildren<QwtPlot *>().size(), titles.size());
        for (int k = 0; k < titles.size(); ++k) {
            QwtPlot *plot = display.Plot(k);
            QCOMPARE(plot->axisTitle(QwtPlot::xBottom).text(), titles[k]);
            QCOMPARE(plot->axisTitle(QwtPlot::yLeft).text(), caption);
            QCOMPARE(plot->axisTitle(QwtPlot::yLeft).font().family(), QStringLiteral("Tahoma"));
            QCOMPARE(plot->axisScaleDiv(QwtPlot::xBottom).interval(), QwtInterval(0, 12));
            QCOMPARE(plot->axisScaleDiv(QwtPlot::yLeft).interval(), QwtInterval(low, high));
            QCOMPARE(plot->canvasBackground().color(), QColor(Qt::black));
            // With auto replot off, changing the data does not redraw the plot by itself; a replot
            // has to be asked for.
            QVERIFY(!plot->autoReplot());
            QCOMPARE(plot->itemList(QwtPlotItem::Rtti_PlotGrid).size(), 1);
            QwtPlotCurve *curve = display.Curve(k);
            QCOMPARE(curve->title().text(), QStringLiteral("Data Left"));
            QCOMPARE(curve->pen().color(), QColor(Qt::green));
            QCOMPARE(int(curve->dataSize()), CWaveFormDisplay::Samples);
            QCOMPARE(curve->sample(0), QPointF(0, flat));
            QCOMPARE(curve->sample(1).x(), 0.04);
            // 300 steps of 0.04 end at 12, the right end of the axis; the product need not be
            // exact in binary, hence the tolerance.
            QVERIFY(qAbs(curve->sample(300).x() - 12.0) < 1e-9);
            QCOMPARE(curve->sample(300).y(), flat);
            // The curve reads the arrays in place.
            display.YData(k)[300] = 0.5;
            QCOMPARE(curve->sample(300).y(), 0.5);
        }
        // Slots past the plots in use must give null, so a caller can tell them from real ones.
        // The bit-consumption display has one plot, so the check starts at slot 1 there.
        for (int k = titles.size(); k < CWaveFormDisplay::MaxPlots; ++k)
            QCOMPARE(display.Plot(k), nullptr);
    }
};

QTEST_MAIN(TstWaveformDisplay)
#include "tst_waveform_display.moc"
