#pragma once
#include <QEvent>
#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <memory>

#include "ScreenPointer.h"
#include "TuningServices.h"

class ManagerStartup;
class QWindow;
class ThumbLabel;

// The manager started as main() starts it, for a whole test class, with its tuning
// screen shown at the size an opening gives it; the pointer drives it.
class ScreenBench : public ScreenPointer
{
public:
    ScreenBench();
    ~ScreenBench();

    // The screen's first thumb built with the id.
    static ThumbLabel *Thumb(int id);

private:
    std::unique_ptr<ManagerStartup> m_start;
};

// While it lives, records what the tuning screen's controls tell the screen: the
// outermost calls into the screen's services, as text and in order
// ("SetMeterValue(232,0)"), not the calls the screen makes in turn. Each call is
// passed on to the screen's own entry; the limit sound is counted instead of
// played. Puts the screen's entries and the screen-wide state back when it goes.
class CallLog
{
public:
    CallLog();
    ~CallLog();
    QStringList calls;
    int sounds = 0;

private:
    TuningServices::Table m_screen;
    int m_depth = 0;
};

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
