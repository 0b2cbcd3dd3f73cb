/*
 * Builds a stack of Qwt plots in a parentless inner frame and gives each curve a flat starting
 * line. The curves point straight into the object's sample arrays, so whoever scrolls the display
 * writes those arrays and replots. The type, fixed at construction, decides the number of plots,
 * their titles and their vertical scale. The timer is created here but not started.
 */
#include "CWaveFormDisplay.h"

#include <QTimer>
#include <QVBoxLayout>
#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

CWaveFormDisplay::CWaveFormDisplay(int t) : QFrame(nullptr), type(t)
{
    innerFrame = std::make_unique<QFrame>();
    innerFrame->setMinimumWidth(980);
    innerFrame->setMinimumHeight(30);
    innerFrame->setStyleSheet(QStringLiteral("background: none; border: 2px solid gray;"));
    auto *layout = new QVBoxLayout(innerFrame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // This sheet replaces the one set above, so the frame ends up without a border.
    innerFrame->setStyleSheet(QStringLiteral("border:0px;"));
    innerFrame->setEnabled(true);

    QwtText caption(type == 0 ? QStringLiteral("Coherence") : QStringLiteral("Bit Consumption"), QwtText::RichText);
    QFont captionFont(QStringLiteral("Tahoma"), 7);
    captionFont.setBold(true);
    captionFont.setItalic(false);
    captionFont.setUnderline(false);
    captionFont.setStrikeOut(false);
    caption.setFont(captionFont);

    for (int k = 0; k < PlotCount(); ++k) {
        auto *plot = new QwtPlot;
        layout->addWidget(plot);
        plots[size_t(k)] = plot;
        plot->setMinimumWidth(980);
        plot->setMinimumHeight(30);
        plot->enableAxis(QwtPlot::xBottom, true);
        plot->setLineWidth(0);
        plot->setCanvasBackground(QBrush(Qt::black));
        plot->setAxisTitle(QwtPlot::xBottom, type == 0 ? QStringLiteral("BAND %1 Time/seconds").arg(k + 1)
                                                        : QStringLiteral("Time/seconds"));
        plot->setAxisScale(QwtPlot::xBottom, 0, 12, 1);
        if (type == 0)
            plot->setAxisScale(QwtPlot::yLeft, -1, 1, 0.5);
        else
            plot->setAxisScale(QwtPlot::yLeft, 1000, 5000, 1000);
        plot->setAxisTitle(QwtPlot::yLeft, caption);
        // Changing an item no longer redraws the plot by itself; one replot after a batch of
        // changes is enough.
        plot->setAutoReplot(false);
        plot->detachItems(QwtPlotItem::Rtti_PlotCurve);
        plot->detachItems(QwtPlotItem::Rtti_PlotMarker);
        plot->replot();

        auto *grid = new QwtPlotGrid;
        grid->enableXMin(true);
        grid->setMajorPen(QPen(QBrush(QColor(111, 111, 111)), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        grid->attach(plot);

        auto *curve = new QwtPlotCurve(QStringLiteral("Data Left"));
        curve->setPen(QPen(Qt::green));
        curve->setPaintAttribute(QwtPlotCurve::FilterPoints, true);
        // Qwt 6 clips per curve where Qwt 5 had a process-wide device clipping switch.
        curve->setPaintAttribute(QwtPlotCurve::ClipPolygons, false);
        // The curve takes ownership of the symbol, as the plot does of the attached grid and
        // curve.
        curve->setSymbol(new QwtSymbol(QwtSymbol::Ellipse, QBrush(Qt::green), QPen(Qt::green), QSize(2, 2)));
        // The line starts in the middle of the axis: 0 on -1 to 1, or 3000 on 1000 to 5000. The
        // last of the 301 samples lies at 300 x 0.04 = 12 seconds, the right end of the scale.
        double at = 0;
        for (int i = 0; i < Samples; ++i) {
            x[size_t(k)][size_t(i)] = at;
            y[size_t(k)][size_t(i)] = type == 0 ? 0.0 : 3000.0;
            at += 0.04;
        }
        // Raw samples are not copied: the arrays must keep their address and outlive the curve.
        curve->setRawSamples(x[size_t(k)].data(), y[size_t(k)].data(), Samples);
        curve->attach(plot);
        curves[size_t(k)] = curve;
    }

    timer = std::make_unique<QTimer>();
    timer->setProperty("Type", QString::number(type));
}

CWaveFormDisplay::~CWaveFormDisplay()
{
    // The plots go first: their curves read the sample arrays.
    innerFrame.reset();
}
