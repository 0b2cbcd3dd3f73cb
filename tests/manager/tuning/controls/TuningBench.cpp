/*
 * Builds the fixtures for testing tuning controls, either on the running screen or on a bare
 * panel. ScreenBench starts the manager and shows its screen; a CallLog made once the screen's
 * entries are installed wraps them in the shared services table, so the screen keeps working while
 * it is observed. ServiceLog instead fills that table with stubs answering from its own fields,
 * which suits thumbs from MakeThumb on a Panel. Both logs change process-wide state and undo it in
 * their destructors, so only one should be alive at a time.
 */
#include "TuningBench.h"

#include "ManagerStartup.h"
#include "MyDialog.h"
#include "ProcessingParameters.h"
#include "ThumbLabel.h"
#include "TuningServices.h"
#include "TuningState.h"

#include <QtTest>

namespace {

// Fields not reset here, such as CurrentBandCount and PlotViewMode, keep whatever the last test
// left in them.
void ResetScreenState()
{
    TuningState::CurrentProfileType = 0;
    TuningState::BandLockFlags.fill(true);
    TuningState::BandFloatingFlags.fill(false);
    TuningState::BandScaleTable.fill(0);
    TuningState::PlaybackState = 0;
    TuningState::SpeakerFlag = false;
    TuningState::PreviousThumbValue = 0;
    TuningState::OpDragSnapshot = {};
    TuningState::ThresholdLimitHit = false;
}

// Records a call made from outside the screen's services and passes it on.
template <typename R, typename... A, typename Text>
std::function<R(A...)> Recorded(int &depth, QStringList &calls, const std::function<R(A...)> &screen, Text text)
{
    return [&depth, &calls, screen, text](A... a) -> R {
        // The text is taken before the depth rises. If a call recorded at depth 0 makes the screen
        // call SetMeterValue through the table, that inner call arrives at depth 1 and is
        // forwarded without being logged.
        if (depth == 0)
            calls << text(a...);
        ++depth;
        // The destructor lowers the depth after the forwarded call has returned or thrown, so one
        // return statement serves both void and value results.
        struct Out {
            int &d;
            ~Out() { --d; }
        } out{depth};
        if (screen)
            return screen(a...);
        // An empty screen entry yields the default result, such as false for CheckParameterLimit.
        return R();
    };
}

}

ScreenBench::ScreenBench() : m_start(std::make_unique<ManagerStartup>())
{
    // At the size an opening for a channel gives it.
    g_pTuningScreen->resize(977, 864);
    g_pTuningScreen->show();
    if (!QTest::qWaitForWindowExposed(g_pTuningScreen))
        qWarning("the tuning screen was not exposed");
}

// Defined here because unique_ptr needs the complete ManagerStartup type, which the header only
// declares.
ScreenBench::~ScreenBench() = default;

ThumbLabel *ScreenBench::Thumb(int id)
{
    return ThumbOfId(id);
}

// The wrappers refer to calls and m_depth inside this object, so it must stay at its address while
// they are installed. Entries not assigned here, such as SetProcessingLevels, stay the screen's
// own and go unrecorded.
CallLog::CallLog() : m_screen(TuningServices::table())
{
    namespace S = TuningServices;
    S::Table &t = S::table();
    const auto n = [](auto v) { return QString::number(v); };
    t.GetParameterValue = m_screen.GetParameterValue;   // a read, not a notification
    t.FormatParameterLabel = Recorded<void, int, float>(m_depth, calls, m_screen.FormatParameterLabel,
        [n](int id, float v) { return QStringLiteral("FormatParameterLabel(%1,%2)").arg(n(id), n(v)); });
    t.SetMeterValue = Recorded<void, int, int>(m_depth, calls, m_screen.SetMeterValue,
        [n](int id, int v) { return QStringLiteral("SetMeterValue(%1,%2)").arg(n(id), n(v)); });
    t.LayoutBandControls = Recorded<void>(m_depth, calls, m_screen.LayoutBandControls,
        [] { return QStringLiteral("LayoutBandControls"); });
    t.CallUpdateDRCUsingCurrentOP = Recorded<void, int>(m_depth, calls, m_screen.CallUpdateDRCUsingCurrentOP,
        [n](int b) { return QStringLiteral("CallUpdateDRCUsingCurrentOP(%1)").arg(n(b)); });
    t.CallUpdateSelectiveDRCBands = Recorded<void, int>(m_depth, calls, m_screen.CallUpdateSelectiveDRCBands,
        [n](int id) { return QStringLiteral("CallUpdateSelectiveDRCBands(%1)").arg(n(id)); });
    t.ReadParametersFromGui = Recorded<void>(m_depth, calls, m_screen.ReadParametersFromGui,
        [] { return QStringLiteral("ReadParametersFromGui"); });
    t.CoupleEqualiserBands = Recorded<void, int, float>(m_depth, calls, m_screen.CoupleEqualiserBands,
        [n](int id, float v) { return QStringLiteral("CoupleEqualiserBands(%1,%2)").arg(n(id), n(v)); });
    t.CheckParameterLimit = Recorded<bool, float>(m_depth, calls, m_screen.CheckParameterLimit,
        [n](float v) { return QStringLiteral("CheckParameterLimit(%1)").arg(n(v)); });
    t.NotifyThumbPlaced = Recorded<void, float, int>(m_depth, calls, m_screen.NotifyThumbPlaced,
        [n](float c, int id) { return QStringLiteral("NotifyThumbPlaced(%1,%2)").arg(n(c), n(id)); });
    t.PlayLimitSound = [this] { ++sounds; };
}

CallLog::~CallLog()
{
    // Replacing the whole table removes the wrappers before the members they refer to are
    // destroyed.
    TuningServices::table() = m_screen;
    ResetScreenState();
}

ServiceLog::ServiceLog()
{
    namespace S = TuningServices;
    S::Table &t = S::table();
    auto log = [this](const QString &call) { calls << call; };
    // A registered thumb wins over a fixed value, and an id found in neither hash reads 0. The
    // thumbs are not owned, so unregister one before deleting it.
    t.GetParameterValue = [this](int id) {
        if (ThumbLabel *thumb = thumbs.value(id))
            return thumb->ThumbValue();
        return values.value(id);
    };
    t.FormatParameterLabel = [log](int id, float v) { log(QStringLiteral("FormatParameterLabel(%1,%2)").arg(id).arg(v)); };
    t.SetMeterValue = [log](int id, int v) { log(QStringLiteral("SetMeterValue(%1,%2)").arg(id).arg(v)); };
    t.LayoutBandControls = [log] { log(QStringLiteral("LayoutBandControls")); };
    t.CallUpdateDRCUsingCurrentOP = [log](int b) { log(QStringLiteral("CallUpdateDRCUsingCurrentOP(%1)").arg(b)); };
    t.CallUpdateSelectiveDRCBands = [log](int id) { log(QStringLiteral("CallUpdateSelectiveDRCBands(%1)").arg(id)); };
    t.ReadParametersFromGui = [log] { log(QStringLiteral("ReadParametersFromGui")); };
    t.CoupleEqualiserBands = [log](int id, float v) { log(QStringLiteral("CoupleEqualiserBands(%1,%2)").arg(id).arg(v)); };
    t.CheckParameterLimit = [this, log](float v) {
        log(QStringLiteral("CheckParameterLimit(%1)").arg(v));
        return limitReached;
    };
    t.NotifyThumbPlaced = [log](float c, int id) { log(QStringLiteral("NotifyThumbPlaced(%1,%2)").arg(c).arg(id)); };
    t.ProcessingParameter = [this](int i) { return parameters.value(i); };
    t.SetProcessingLevels = [log](int i, int v) { log(QStringLiteral("SetProcessingLevels(%1,%2)").arg(i).arg(v)); };
    // Counted in an atomic and left out of calls, so a turn on another thread does not touch the
    // string list.
    t.UpdateWaveformDisplay = [this](int) {
        ++waveformTurns;
        return waveformInterval;
    };
    t.SetBandDialValue = [log](int dial, int v) { log(QStringLiteral("SetBandDialValue(%1,%2)").arg(dial).arg(v)); };
    t.PlayLimitSound = [this] { ++sounds; };
}

ServiceLog::~ServiceLog()
{
    // The table that was installed before is not kept, unlike in CallLog.
    TuningServices::table() = {};
    ResetScreenState();
}

Panel::Panel()
{
    resize(1000, 900);
    show();
    if (!QTest::qWaitForWindowExposed(this))
        qWarning("the test panel was not exposed");
}

// Hides QWidget::window(), which returns a widget. The handle exists because the constructor has
// already shown the panel.
QWindow *Panel::window() const
{
    return windowHandle();
}

void Panel::press(QPoint at) { QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at); }
void Panel::moveTo(QPoint at) { QTest::mouseMove(window(), at); }
void Panel::release(QPoint at) { QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at); }

// The widget must be a descendant of the panel, and the target is in panel coordinates. A 20 by 10
// widget at (100, 200) has its centre at (9, 4), so the press lands on (109, 204).
void Panel::drag(QWidget *widget, QPoint to)
{
    const QPoint from = widget->mapTo(this, widget->rect().center());
    moveTo(from);
    press(from);
    moveTo(to);
    release(to);
}

// Starting one pixel to the right makes the final move a real one even when the pointer already
// rests on the centre.
void Panel::hover(QWidget *widget)
{
    const QPoint centre = widget->mapTo(this, widget->rect().center());
    moveTo(centre + QPoint(1, 0));
    moveTo(centre);
}

void Panel::leave()
{
    // Two steps: a move to where the pointer already is delivers nothing.
    moveTo(QPoint(width() - 3, height() - 3));
    // At 1000 by 900 the steps are (997, 897) and (998, 898); no child may cover that corner.
    moveTo(QPoint(width() - 2, height() - 2));
}

ThumbLabel *MakeThumb(QWidget *parent, int id, QRect geometry)
{
    auto *thumb = new ThumbLabel(parent, id);
    thumb->setGeometry(geometry);
    thumb->setPixmap(QPixmap(QStringLiteral(":/images/sliderThumb.png")));
    thumb->setMouseTracking(true);
    // A child added to a parent that is already visible stays hidden until shown explicitly.
    thumb->show();
    return thumb;
}

// Sent synchronously to the widget itself, not through the window. The delta is vertical, in
// eighths of a degree, so 120 is one usual notch of 15 degrees.
void Wheel(QWidget *widget, int delta)
{
    const QPoint at = widget->rect().center();
    QWheelEvent e(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &e);
}
