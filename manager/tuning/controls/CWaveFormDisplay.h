#pragma once
#include <QFrame>

#include <array>
#include <memory>

class QTimer;
class QwtPlot;
class QwtPlotCurve;

// A frame of analysis plots over 12 seconds: type 0 gives four per-band
// "Coherence" plots, any other type one "Bit Consumption" plot. Each plot's curve
// reads the display's own sample arrays in place, so a change to them shows at the
// next replot; the screen scrolls them from the timer's timeout. The plots live in
// an inner frame without parent that the display owns.
class CWaveFormDisplay : public QFrame
{
    Q_OBJECT
public:
    static constexpr int MaxPlots = 5;
    static constexpr int Samples = 301;

    explicit CWaveFormDisplay(int type);
    ~CWaveFormDisplay() override;

    int Type() const { return type; }
    int PlotCount() const { return type == 0 ? 4 : 1; }
    QFrame *InnerFrame() const { return innerFrame.get(); }
    QTimer *Timer() const { return timer.get(); }
    QwtPlot *Plot(int k) const { return plots[size_t(k)]; }
    QwtPlotCurve *Curve(int k) const { return curves[size_t(k)]; }
    double *XData(int k) { return x[size_t(k)].data(); }
    double *YData(int k) { return y[size_t(k)].data(); }

private:
    std::unique_ptr<QFrame> innerFrame;
    std::array<QwtPlot *, MaxPlots> plots{};        // owned by the inner frame
    std::unique_ptr<QTimer> timer;
    std::array<QwtPlotCurve *, MaxPlots> curves{};  // owned by their plots
    std::array<std::array<double, Samples>, MaxPlots> x{};
    std::array<std::array<double, Samples>, MaxPlots> y{};
    int type;
};
