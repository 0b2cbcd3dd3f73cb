#include "TuningBench.h"

#include "ThumbLabel.h"
#include "TuningServices.h"
#include "TuningState.h"

#include <QtTest>

ServiceLog::ServiceLog()
{
    namespace S = TuningServices;
    S::Table &t = S::table();
    auto log = [this](const QString &call) { calls << call; };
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
    t.UpdateWaveformDisplay = [this](int) {
        ++waveformTurns;
        return waveformInterval;
    };
    t.SetBandDialValue = [log](int dial, int v) { log(QStringLiteral("SetBandDialValue(%1,%2)").arg(dial).arg(v)); };
    t.PlayLimitSound = [this] { ++sounds; };
}

ServiceLog::~ServiceLog()
{
    TuningServices::table() = {};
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

Panel::Panel()
{
    resize(1000, 900);
    show();
    if (!QTest::qWaitForWindowExposed(this))
        qWarning("the test panel was not exposed");
}

QWindow *Panel::window() const
{
    return windowHandle();
}

void Panel::press(QPoint at) { QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, at); }
void Panel::moveTo(QPoint at) { QTest::mouseMove(window(), at); }
void Panel::release(QPoint at) { QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, at); }

void Panel::drag(QWidget *widget, QPoint to)
{
    const QPoint from = widget->mapTo(this, widget->rect().center());
    moveTo(from);
    press(from);
    moveTo(to);
    release(to);
}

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
    moveTo(QPoint(width() - 2, height() - 2));
}

ThumbLabel *MakeThumb(QWidget *parent, int id, QRect geometry)
{
    auto *thumb = new ThumbLabel(parent, id);
    thumb->setGeometry(geometry);
    thumb->setPixmap(QPixmap(QStringLiteral(":/images/sliderThumb.png")));
    thumb->setMouseTracking(true);
    thumb->show();
    return thumb;
}

void Wheel(QWidget *widget, int delta)
{
    const QPoint at = widget->rect().center();
    QWheelEvent e(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &e);
}
