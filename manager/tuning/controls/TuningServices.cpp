/*
 * Forwards each call a control makes to the matching entry of one shared table of functions. The
 * screen fills the entries through table(); until one is set, its wrapper returns at once with a
 * zero value or does nothing. PlayLimitSound has a fallback of its own instead and plays a file.
 */
#include "TuningServices.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace TuningServices {

Table &table()
{
    // Built on the first call, so code that runs during static initialisation can already use the
    // table.
    static Table t;
    return t;
}

namespace {
// Args comes from the entry's signature and Given from the caller's arguments. The two packs are
// deduced separately, so an argument of a slightly different type converts as in an ordinary call.
template <typename R, typename... Args, typename... Given>
R call(const std::function<R(Args...)> &f, Given... args)
{
    if (f)
        return f(args...);
    // R() is valid for void too, so one template serves entries with and without a result; float
    // and int give 0, bool gives false.
    return R();
}
}

float GetParameterValue(int id) { return call(table().GetParameterValue, id); }
void FormatParameterLabel(int id, float value) { call(table().FormatParameterLabel, id, value); }
void SetMeterValue(int id, int value) { call(table().SetMeterValue, id, value); }
void LayoutBandControls() { call(table().LayoutBandControls); }
void CallUpdateDRCUsingCurrentOP(int bandPlus3) { call(table().CallUpdateDRCUsingCurrentOP, bandPlus3); }
void CallUpdateSelectiveDRCBands(int id) { call(table().CallUpdateSelectiveDRCBands, id); }
void ReadParametersFromGui() { call(table().ReadParametersFromGui); }
void CoupleEqualiserBands(int id, float value) { call(table().CoupleEqualiserBands, id, value); }
bool CheckParameterLimit(float master) { return call(table().CheckParameterLimit, master); }
void NotifyThumbPlaced(float correction, int id) { call(table().NotifyThumbPlaced, correction, id); }
float ProcessingParameter(int index) { return call(table().ProcessingParameter, index); }
void SetProcessingParameter(int index, float value) { call(table().SetProcessingParameter, index, value); }
void SetProcessingLevels(int index, int value) { call(table().SetProcessingLevels, index, value); }
int UpdateWaveformDisplay(int previousInterval) { return call(table().UpdateWaveformDisplay, previousInterval); }
void SetBandDialValue(int dial, int value) { call(table().SetBandDialValue, dial, value); }

// One sound effect for the whole run: each effect of its own would open the sound
// system anew, and on a machine without one say so each time. A missing file
// plays nothing and opens nothing.
void PlayLimitSound()
{
    if (table().PlayLimitSound) {
        table().PlayLimitSound();
        return;
    }
    static const QString path = QStringLiteral("./Images/beep.wav");
    if (!QFileInfo::exists(path))
        return;
    static QSoundEffect *effect = nullptr;
    if (!effect) {
        // The application object is the parent and deletes the effect when it is destroyed itself.
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    }
    if (effect->status() != QSoundEffect::Error)
        effect->play();
}

}
