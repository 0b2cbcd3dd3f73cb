#pragma once
#include <QWidget>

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
    void SetCompactStyle(bool compact);
    void ApplyCompactStyle();

private:
    QProgressBar* m_pGreenBar = nullptr;
    QProgressBar* m_pYellowBar = nullptr;
    QProgressBar* m_pRedBar = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    bool m_bCompactStyle = false;
};
