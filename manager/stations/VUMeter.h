#pragma once
#include <QTableWidget>
#include <array>

class QProgressBar;

// The pair of level meters of an instance row and of a channel row: a two-row
// table of progress bars, each meter a green (0-63), a yellow (0-28) and a red
// (0-9) bar that together light 100 steps. The upper meter is table row 0 (bars
// 1-3), the lower one row 1 (bars 4-6). Bars 7-12 belong to a third and fourth
// meter that are never built.
class VUMeter : public QTableWidget
{
    Q_OBJECT
public:
    enum { Green = 63, Yellow = 28, Red = 9 };

    VUMeter();

    // Builds the bars and the table; levels start at 0.
    void Setup();
    void SetLevel1(int level);   // upper meter
    void SetLevel3(int level);   // lower meter
    void SetLevel2(int level);   // third meter: never built, nothing shows
    void SetLevel4(int level);   // fourth meter: never built, nothing shows
    // Rows shown (display mode 0) or hidden (1); a change of scheme (true: amber)
    // restyles the green and red bars.
    void ShowFirstRows(bool scheme);
    void HideFirstRows(bool scheme);
    void ApplyColourScheme();
    int Level1Total() const;
    int Level3Total() const;

    // Bar 1..12, null when not built.
    QProgressBar *Bar(int n) const { return n >= 1 && n <= 12 ? m_bars[size_t(n - 1)] : nullptr; }
    bool DisplayMode() const { return m_rowsHidden; }
    bool ColourScheme() const { return m_amber; }

private:
    void setLevel(int first, int level);
    void setScheme(bool scheme);
    int total(int first) const;

    std::array<QProgressBar *, 12> m_bars{};
    bool m_rowsHidden = false;
    bool m_amber = false;
};
