/*
 * Paints and flips speaker buttons, turns slider clicks into values, checks device names before
 * they go to the engine, and reads polled levels. A button's "Mute" property is the one record of
 * its state here: ShowSpeaker writes it and ToggleSpeaker reads it back.
 */
#include "AudioSlots.h"

#include "CMsgBox.h"
#include "TraceLog.h"
#include "WorkerThreads.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QIcon>
#include <QSlider>
#include <QToolButton>

namespace AudioSlots {

void ShowSpeaker(QToolButton *button, int muted)
{
    button->setProperty("Mute", muted);
    button->setIcon(QIcon(muted ? QStringLiteral(":/ORVI/Images/speakerMuteIcon.png")
                                : QStringLiteral(":/ORVI/Images/speakerIcon.png")));
    button->setToolTip(muted ? QStringLiteral("Unmute") : QStringLiteral("Mute"));
}

int ToggleSpeaker(QToolButton *button)
{
    // A button whose property was never set reads as 0 (sounding), so its first toggle mutes it.
    const int muted = button->property("Mute").toInt() != 0 ? 0 : 1;
    ShowSpeaker(button, muted);
    return muted;
}

bool SendableName(const QString &name)
{
    if (!name.contains(QLatin1Char('$')))
        return true;
    CMsgBox box("Information",
                QStringLiteral("The device name \"%1\" holds \"$\" and cannot be sent to the engine.").arg(name),
                CMsgBox::AsWritten{});
    return false;
}

void SelectExactly(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

int ClickedValue(QSlider *slider, int value, ClickScale scale)
{
    // Changes made by keyboard, wheel or code arrive with no left button down and keep their
    // value. The width test also keeps the division below from dividing by zero.
    if (!(QApplication::mouseButtons() & Qt::LeftButton) || slider->width() <= 0)
        return value;
    const QPoint at = slider->mapFromGlobal(QCursor::pos());
    if (!slider->rect().contains(at))
        return value;
    const double r = double(at.x()) / slider->width();
    const double span = slider->maximum() - slider->minimum();
    // The pointer is at most at width - 1, so r stays below 1 and truncation alone would not reach
    // the maximum; the last 5% therefore counts as full. On a 0 to 10 slider 200 wide, x = 150
    // gives 7 and x = 190 gives 10.
    if (scale == ClickScale::Level)
        return r >= 0.95 ? slider->maximum() : int(slider->minimum() + span * r);
    const double v = slider->minimum() + span * r;
    // With a range of 1 to 3, the first quarter of the slider gives 1, the middle half 2 and the
    // last quarter 3: at 30% v is 1.6, so 2.
    if (v < 1.5)
        return 1;
    if (v < 2.5)
        return 2;
    if (v <= 3.0)
        return 3;
    return int(v);
}

int PolledLevel(int index)
{
    // The index is not checked, so callers must stay within the poll's levels.
    QMutexLocker lock(&g_GetCurrentStatusThread.m_csStatus);
    return g_GetCurrentStatusThread.m_nLevel[index];
}

void TraceMonitoringVolume(int level)
{
    TraceVerbose(4655, QStringLiteral(" -> in MainScreen::SetMonitoringVolume(void* pVoid)"),
                 QStringLiteral(" monitoring speaker set to volume ") + QString::number(level) + QLatin1Char('\n'));
}

void TraceMonitoringSpeaker(int muted)
{
    if (muted)
        TraceVerbose(4579, QStringLiteral(" -> in MainScreen::SetMonitoringSpeaker(void* pVoid)"),
                     QStringLiteral(" monitoring speaker set to mute\n"));
    else
        TraceVerbose(4561, QStringLiteral(" -> in MainScreen::SetMonitoringSpeaker()"),
                     QStringLiteral(" monitoring speaker set on\n"));
}

}
