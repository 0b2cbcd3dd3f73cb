/*
 * Shows one level from 0 to 90 as three progress bars standing side by side, each taking over
 * where the one before it is full. The constructor builds the bars and hands them to a layout
 * without gaps, so they read as a single strip. Later calls change only their values, backdrop or
 * style sheets.
 */
#include "CVUMeter.h"

#include "BackdropBar.h"

#include <QHBoxLayout>
#include <QProgressBar>

#include <utility>

namespace {

// The steps add up to 90 and are split 7 : 2 : 1 like the widths, so a step covers about the same
// distance in every colour. Change both together.
constexpr int GreenSteps = 63;
constexpr int YellowSteps = 18;
constexpr int RedSteps = 9;

QString barSheet(const char* colour)
{
    return QString("QProgressBar:horizontal {background: transparent; border:0; margin-top: 1px;} "
                   "QProgressBar::chunk {background-color: %1;width: 3px; border:0.5px solid black}")
        .arg(colour);
}

QString compactSheet(const char* colour)
{
    return QString("QProgressBar:horizontal {background: transparent; margin-bottom: 0px;} "
                   "QProgressBar::chunk {background-color: %1;width: 3px; border:0.5px solid black}")
        .arg(colour);
}

// The bar has no parent yet; the meter becomes its parent through setLayout. SetBackdrop relies on
// the object being a BackdropBar.
QProgressBar* makeBar(const char* colour, int width, int height, int steps)
{
    auto* bar = new BackdropBar;
    bar->setStyleSheet(barSheet(colour));
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(width, height);
    bar->setRange(0, steps);
    return bar;
}

} // namespace

CVUMeter::CVUMeter(int width, int height)
{
    setStyleSheet("border:0px; background:transparent; border-radius: 0px;");
    // Truncated towards zero: 65 gives 45, 13 and 6 pixels.
    m_pGreenBar = makeBar("#55ff00", int(width * 0.7), height, GreenSteps);
    m_pYellowBar = makeBar("#fce702", int(width * 0.2), height, YellowSteps);
    m_pRedBar = makeBar("red", int(width * 0.1), height, RedSteps);

    m_pLayout = new QHBoxLayout;
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    m_pLayout->addWidget(m_pGreenBar, 0, Qt::AlignCenter);
    m_pLayout->addWidget(m_pYellowBar, 0, Qt::AlignCenter);
    m_pLayout->addWidget(m_pRedBar, 0, Qt::AlignCenter);
    setLayout(m_pLayout);
}

CVUMeter::~CVUMeter()
{
    // A deleted widget leaves its parent and its layout by itself, so the base class finds nothing
    // left to delete twice.
    delete m_pGreenBar;
    delete m_pRedBar;
    delete m_pYellowBar;
    delete m_pLayout;
}

void CVUMeter::SetLevel(int level)
{
    // Levels outside 0..90 are shown as empty or full rather than leaving a bar
    // at whatever it showed before.
    const int green = qBound(0, level, GreenSteps);
    // Level 70 gives green 63, yellow 7 and red 0, since 70 - 81 is clamped; level 85 gives 63, 18
    // and 4.
    const int yellow = qBound(0, level - GreenSteps, YellowSteps);
    const int red = qBound(0, level - (GreenSteps + YellowSteps), RedSteps);
    // A progress bar repaints itself at once on every visible change; the bars of
    // one level are painted together at the next pass of the event loop instead
    // (enabling updates again schedules the bar's repaint).
    for (const auto &[bar, value] : {std::pair<QProgressBar *, int>{m_pGreenBar, green},
                                     {m_pYellowBar, yellow}, {m_pRedBar, red}}) {
        if (bar->value() == value)
            continue;
        // Updates are already off for this bar or a widget above it. The value is stored, and
        // switching updates back on is left to whoever turned them off.
        if (!bar->updatesEnabled()) {
            bar->setValue(value);
            continue;
        }
        bar->setUpdatesEnabled(false);
        bar->setValue(value);
        bar->setUpdatesEnabled(true);
    }
}

void CVUMeter::SetBackdrop(const QColor &colour)
{
    for (QProgressBar *bar : {m_pGreenBar, m_pYellowBar, m_pRedBar})
        static_cast<BackdropBar *>(bar)->SetBackdrop(colour);
}

void CVUMeter::SetCompactStyle(bool compact)
{
    // Setting a style sheet makes Qt style the bar afresh, so a repeated value stops here.
    if (compact == m_bCompactStyle)
        return;
    m_bCompactStyle = compact;
    ApplyCompactStyle();
}

void CVUMeter::ApplyCompactStyle()
{
    m_pRedBar->setStyleSheet(compactSheet("red"));
    m_pGreenBar->setStyleSheet(compactSheet("#55ff00"));
    m_pYellowBar->setStyleSheet(compactSheet("#fce702"));
}
