#pragma once
#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <atomic>

class QWindow;
class ThumbLabel;

// Installs a services table that records every call of the controls as text, in
// order ("SetMeterValue(232,0)"), and answers from the fixture: GetParameterValue
// reads the registered thumbs, then the fixed values. Restores an empty table and
// the screen-wide state when it goes.
class ServiceLog
{
public:
    ServiceLog();
    ~ServiceLog();

    QStringList calls;
    QHash<int, ThumbLabel *> thumbs;   // by id
    QHash<int, float> values;          // ids without a thumb
    QHash<int, float> parameters;      // the processing parameter block
    bool limitReached = false;         // CheckParameterLimit's answer
    int sounds = 0;
    std::atomic<int> waveformTurns{0};
    int waveformInterval = 0;          // what UpdateWaveformDisplay returns
};

// A shown top-level panel whose window the pointer drives like a user's mouse:
// presses, moves and releases go through the window system, so the widget under
// the pointer (or the one that took the press) gets them, with enter and leave.
class Panel : public QWidget
{
public:
    Panel();
    QWindow *window() const;
    void press(QPoint at);
    void moveTo(QPoint at);
    void release(QPoint at);
    // Press on the widget's centre, move to the point, release there.
    void drag(QWidget *widget, QPoint to);
    // Moves the pointer onto the widget's centre, then off it to a free corner.
    void hover(QWidget *widget);
    void leave();
};

// A panel that counts the presses that reach it (none reach it through a child
// that takes them).
struct CountingPanel : Panel {
    int presses = 0;
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// One wheel turn on a widget (Qt's test library has no wheel of its own).
void Wheel(QWidget *widget, int delta);

// A thumb as the builder makes it: picture, size, mouse tracking.
ThumbLabel *MakeThumb(QWidget *parent, int id, QRect geometry);
