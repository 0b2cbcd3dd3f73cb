#pragma once
#include <QWidget>

class QColor;
class QHBoxLayout;
class QProgressBar;

// Three-segment level meter: green up to 63, yellow for the next 18 steps, red for
// the last 9. The bars share the meter's width 70 : 20 : 10.
class CVUMeter : public QWidget
{
public:
    CVUMeter(int width, int height);
    ~CVUMeter() override;

    void SetLevel(int level);
    // The meter stands on a plain area of this opaque colour: each bar lays it
    // under its drawing, so a new level repaints the bars alone and not every
    // widget behind them. An invalid colour (as built) leaves the bars
    // transparent over whatever is behind them.
    void SetBackdrop(const QColor &colour);
    void SetCompactStyle(bool compact);
    void ApplyCompactStyle();

private:
    QProgressBar* m_pGreenBar = nullptr;
    QProgressBar* m_pYellowBar = nullptr;
    QProgressBar* m_pRedBar = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    bool m_bCompactStyle = false;
};
