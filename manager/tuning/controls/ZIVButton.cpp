/*
 * Chooses a tool button's picture from its kind number, the mouse event and the shared playback
 * and speaker state. The constructor and the enter and leave handlers ask PictureFor and pass the
 * name to ShowPicture, while SetPlayPicture picks from its own table for kinds 0 to 2. A null name
 * leaves the current picture alone, so hovering does not replace a picture that belongs to the
 * playback state.
 */
#include "ZIVButton.h"

#include "TuningPalette.h"
#include "TuningState.h"

#include <QBitmap>
#include <QPixmap>

namespace {

enum class Moment { Built, Enter, Leave };

// The picture a kind shows at a moment, or null to leave the button as it is.
const char *PictureFor(int kind, Moment moment)
{
    // Read once, so that the comparisons within one call see the same state even if it changes
    // meanwhile.
    const int state = TuningState::PlaybackState;
    switch (kind) {
    case 0:
        if (moment == Moment::Enter)
            return state != 1 ? "PlayButtonOvalFocus.png" : nullptr;
        // A new button gets the picture in any state; on leaving, it returns only when not
        // playing. With state 1 both hover events give null.
        return moment == Moment::Built || state != 1 ? "PlayButtonOval.png" : nullptr;
    case 1:
        return moment == Moment::Leave && state == 1 ? "PauseButtonOval.png" : nullptr;
    case 2:
        // Reacts to the mouse only while playing or paused; a new button starts without a picture
        // from here.
        if (moment == Moment::Built || (state != 1 && state != 2))
            return nullptr;
        return moment == Moment::Enter ? "StopButtonOvalFocus.png" : "StopButtonOval.png";
    case 3: return moment == Moment::Enter ? "UpArrowFocus.png" : "UpArrow.png";
    case 4: return moment == Moment::Enter ? "DownArrowFocus.png" : "downArrow1.png";
    case 5: return moment == Moment::Enter ? "LeftArrowFocus.png" : "LeftArrow.png";
    case 6: return moment == Moment::Enter ? "RightArrowFocus.png" : "RightArrow.png";
    case 7:
        // Only entering sets a picture, chosen by the flag at that moment; leaving keeps it.
        if (moment != Moment::Enter)
            return nullptr;
        return TuningState::SpeakerFlag ? "SpeakerOnFocus.png" : "SpeakerOffFocus.png";
    case 8:
    case 9: return "ResetBtn.png";
    case 11: return "SpeakerOff.png";
    case 12: return "speaker.png";
    default: return nullptr;
    }
}

QPalette ButtonPalette()
{
    // The lambda runs on the first call only; later buttons get copies of the same palette.
    static const QPalette palette = [] {
        QPalette p;
        const QColor body(82, 37, 37);
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (int r = 0; r < TuningPalette::RoleCount; ++r)
                p.setColor(g, QPalette::ColorRole(r), body);
            // These colours must follow the loop above, which fills every role with the body
            // colour. The disabled group skips this step and keeps the body colour for its three
            // text roles.
            if (g != QPalette::Disabled) {
                p.setColor(g, QPalette::WindowText, Qt::black);
                p.setColor(g, QPalette::Text, Qt::black);
                p.setColor(g, QPalette::ButtonText, Qt::black);
            }
            p.setColor(g, QPalette::BrightText, Qt::white);
            p.setColor(g, QPalette::Link, QColor(0, 0, 255));
            p.setColor(g, QPalette::LinkVisited, QColor(255, 0, 255));
            const bool inactive = g == QPalette::Inactive;
            p.setColor(g, QPalette::Highlight, inactive ? QColor(236, 233, 216) : QColor(49, 106, 197));
            p.setColor(g, QPalette::HighlightedText, inactive ? Qt::black : Qt::white);
        }
        return p;
    }();
    return palette;
}

}

ZIVButton::ZIVButton(QWidget *parent, int k) : QToolButton(parent), kind(k)
{
    if (const char *picture = PictureFor(kind, Moment::Built))
        ShowPicture(picture);
    setPalette(ButtonPalette());
}

ZIVButton::~ZIVButton() = default;

void ZIVButton::ShowPicture(const char *name)
{
    const QPixmap picture(QStringLiteral(":/images/") + QLatin1String(name));
    setIcon(QIcon(picture));
    // The mask cuts the widget to the picture's shape, so it has to be renewed with each picture.
    setMask(picture.mask());
    setBackgroundRole(QPalette::NoRole);
}

void ZIVButton::SetPlayPicture(bool light)
{
    // The row is the kind, the column normal or light: kind 1 with light set gives
    // "PauseButtonOvalLight.png". Other kinds are ignored, which also keeps the index in range.
    static const char *const pictures[3][2] = {{"PlayButtonOval.png", "PlayButtonLightOval.png"},
                                               {"PauseButtonOval.png", "PauseButtonOvalLight.png"},
                                               {"StopButtonOval.png", "StopButtonOvalFocus.png"}};
    if (kind >= 0 && kind <= 2)
        ShowPicture(pictures[kind][light ? 1 : 0]);
}

void ZIVButton::enterEvent(QEvent *event)
{
    if (const char *picture = PictureFor(kind, Moment::Enter))
        ShowPicture(picture);
    QToolButton::enterEvent(event);
}

void ZIVButton::leaveEvent(QEvent *event)
{
    if (const char *picture = PictureFor(kind, Moment::Leave))
        ShowPicture(picture);
    QToolButton::leaveEvent(event);
}
