#pragma once
#include <QColor>
#include <QProgressBar>

// A progress bar that can stand on a known plain colour. It then lays that
// colour under what its style draws, covers every pixel of its rectangle, and
// is repainted on its own when its value changes, without the widgets behind
// it. Without a colour (as built) it stays transparent over what is behind it.
class BackdropBar : public QProgressBar
{
public:
    explicit BackdropBar(QWidget *parent = nullptr);

    // An opaque colour makes the bar paint every pixel; another clears that.
    void SetBackdrop(const QColor &colour);
    QColor Backdrop() const { return m_backdrop; }
    bool HasBackdrop() const { return m_opaque; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_backdrop;
    bool m_opaque = false;
};
