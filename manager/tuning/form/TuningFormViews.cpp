// Plot frames and plots, the embedded dialogs and device panels, the axis labels,
// the level meters and the moving logo of the main panel.
#include "TuningFormRows.h"

#include "OrviThermo.h"
#include "PlainText.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QToolButton>
#include <qwt_plot.h>
#include <qwt_scale_widget.h>

namespace TuningForm {
namespace {

using F = Form;

// Left and top; the scheme and the font come from the row.
void unitLabel(QWidget *w)
{
    // The cast is unchecked, so a setup function like this one fits only rows whose member really
    // has the type it casts to. Every row of unitLabelRows makes a QLabel. Check the member's type
    // before giving any of these functions to another row.
    static_cast<QLabel *>(w)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// A QLineEdit cuts typed and pasted text at its limit and also shortens text that is already set,
// so the field holds at most 35 characters. The form has a member of the same name: the row writes
// the member as &F::saveProfileName and this function without the F::.
void saveProfileName(QWidget *w)
{
    static_cast<QLineEdit *>(w)->setMaxLength(35);
}

// The question names the profile as its file holds it.
void profileQuestion(QWidget *w)
{
    // Left at its default, a QLabel guesses from the text whether it is rich text, so a profile
    // name that looks like a tag could be drawn as markup instead of being shown.
    PlainText::AsWritten(static_cast<QLabel *>(w));
}

void confirmDialog(QWidget *w)
{
    // Without a selector, a style sheet applies to the dialog and to the widgets in it. The label
    // and the buttons therefore start from this background and need rules of their own for
    // whatever should differ. Style sheet colours go before palette colours, and the rows of this
    // dialog leave the scheme at Inherit.
    w->setStyleSheet(QStringLiteral("background-color:#540808;"));
}

void confirmLabel(QWidget *w)
{
    // No background is set here, so the label shows the dialog's own. The text colour is the one
    // confirmButton uses for its border and text; change the two together.
    w->setStyleSheet(QStringLiteral("border:0px;color:#ddd2c5;"));
}

void confirmButton(QWidget *w)
{
    // The gradient runs straight down, since x stays 0 while y goes from 0 to 1, and it ends in
    // the dialog's background colour #540808. A new dialog colour needs a new stop 1 here as well.
    w->setStyleSheet(QStringLiteral(
        "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0  #753c38, stop: 1 "
        "#540808);border:1px solid  #ddd2c5;border-radius:10;color: #ddd2c5;}"));
}

void noScrollBar(QWidget *w)
{
    // This hides the bar but does not stop scrolling: entries below the 90 pixels of
    // sampleRatesLst can still be reached with the wheel or the keys.
    static_cast<QListWidget *>(w)->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void singleSelection(QWidget *w)
{
    auto *l = static_cast<QListWidget *>(w);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Selecting another entry drops the earlier one, so code that reads the selection finds one
    // profile or none.
    l->setSelectionMode(QAbstractItemView::SingleSelection);
}

// The window's size policy.
void frame7Dialog(QWidget *w)
{
    // This counts for a dialog opened with show(), which then leaves the other windows usable. A
    // call of exec() makes the dialog modal for its duration, whatever is set here.
    static_cast<QDialog *>(w)->setModal(false);
    fixedSize(w);
}

// The input level meters. Their alarm level lies below the range, so the liquid is
// green at every value.
void levelMeter(QWidget *w)
{
    auto *t = static_cast<OrviThermo *>(w);
    t->setLayoutDirection(Qt::LeftToRight);
    t->setOrientation(Qt::Vertical);
    // Without a scale the whole width goes to the bar. The meters are only 10 pixels wide, which
    // leaves no room for ticks or numbers.
    t->setScalePosition(QwtThermo::NoScale);
    // The range is fixed, so a value of 45 fills half the height. Code that feeds the meters has
    // to bring its levels into 0 to 90 first.
    t->setScale(0.0, 90.0);
    t->setFillColor(QColor(0x00, 0xff, 0x00));
    t->setAlarmColor(QColor(0xff, 0x00, 0x00));
    t->setAlarmLevel(-3.0);
    t->setAlarmEnabled(true);
}

// Alarm level (0.0) and colour (white) stay at their defaults.
void playThermo(QWidget *w)
{
    auto *t = static_cast<OrviThermo *>(w);
    t->setLayoutDirection(Qt::LeftToRight);
    t->setOrientation(Qt::Horizontal);
    t->setScalePosition(QwtThermo::NoScale);
    // The top of the range is 0, so levels arrive as negative numbers: -100 leaves the bar empty,
    // -50 fills half of it and 0 all of it.
    t->setScale(-100.0, 0.0);
    t->setFillColor(QColor(0x00, 0xff, 0x00));
    t->setAlarmEnabled(true);
}

// 0 to 99: a value of 100 is refused by the bar.
void playProgress(QWidget *w)
{
    auto *p = static_cast<QProgressBar *>(w);
    p->setLayoutDirection(Qt::LeftToRight);
    p->setOrientation(Qt::Horizontal);
    p->setMinimum(0);
    // The maximum is itself a valid value, so 99 shows a full bar and code counting in percent has
    // to stop there. A refused value leaves the bar where it was, without an error.
    p->setMaximum(99);
}

// Relative to frame_6, this covers x 20 to 484 and y 10 to 249. Frames that share it hide one
// another completely, so only the topmost visible one is seen.
constexpr QRect PlotArea = {20, 10, 465, 240};
// Plots made with this have no area and stay unseen until something gives them a geometry.
constexpr QRect NoSize = {0, 0, 0, 0};
// An upper limit for the icon: Qt shrinks a larger picture to fit but does not enlarge a smaller
// one. The buttons' own size comes from their rectangles.
constexpr QSize Icon50 = {50, 20};

} // namespace

// Eight frames stacked on one rectangle, noPlotFrame on top; bare plots of no size.
FormTable plotRows()
{
    // Row order is stacking order, because Qt puts a later sibling above an earlier one.
    // noPlotFrame has to stay the last frame to lie on top. waveformLabel comes first and starts
    // at x 479, so the frames cover its first six columns, 479 to 484. A plot's row has to follow
    // the row of its frame, whose member it names as parent. The array is static, so the rows are
    // built once and outlive the call.
    static const FormRow rows[] = {
        {make<&F::waveformLabel>, in<&F::frame_6>, "waveformLabel", {479, 100, 20, 150}},
        {make<&F::OutputSpectrogramFrame>, in<&F::frame_6>, "OutputSpectrogramFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::InputSpectrogramFrame>, in<&F::frame_6>, "InputSpectrogramFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::OutputWaveformFrame>, in<&F::frame_6>, "OutputWaveformFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::InputWaveformFrameSpare>, in<&F::frame_6>, "InputWaveformFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::InputWaveformFrame>, in<&F::frame_6>, "InputWaveformFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::InputSpectrumFrame>, in<&F::frame_6>, "InputSpectrumFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::OutputSpectrumFrame>, in<&F::frame_6>, "OutputSpectrumFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::noPlotFrame>, in<&F::frame_6>, "noPlotFrame", PlotArea, Inherit, NoFont, noFrameRaised},
        {make<&F::outWaveformPlot>, in<&F::OutputWaveformFrame>, "qwtPlot", NoSize, P24},
        {make<&F::outWaveformPlotRight>, in<&F::OutputWaveformFrame>, "qwtPlotRight", NoSize, P24},
        {make<&F::inWaveformPlot>, in<&F::InputWaveformFrame>, "qwtPlot", NoSize, P24},
        {make<&F::inWaveformPlotRight>, in<&F::InputWaveformFrame>, "qwtPlotRight", NoSize, P24},
        {make<&F::inSpectrogramPlot>, in<&F::InputSpectrogramFrame>, "qwtPlot", NoSize, P24},
        {make<&F::outSpectrogramPlot>, in<&F::OutputSpectrogramFrame>, "qwtPlot", NoSize, P24},
        {make<&F::outSpectrogramPlotRight>, in<&F::OutputSpectrogramFrame>, "qwtPlotRight", NoSize, P24},
        {make<&F::inSpectrogramPlotRight>, in<&F::InputSpectrogramFrame>, "qwtPlotRight", NoSize, P24},
        {make<&F::inSpectrumPlotLeft>, in<&F::InputSpectrumFrame>, "inSpectrumPlotLeft", NoSize, P24},
        {make<&F::outSpectrumPlotLeft>, in<&F::OutputSpectrumFrame>, "outSpectrumPlotLeft", NoSize, P24},
    };
    return table(rows);
}

// Every QDialog here is a window of its own, hidden until a slot runs it.
FormTable dialogRows()
{
    // Rectangles mean two things here. A QDialog is a window even with a parent, so its position
    // counts on the screen: saveProfileFrame opens at 630, 310 of the desktop. errorFrame is a
    // plain QFrame, so 170, 80 is a place inside frame_6. Children are placed relative to their
    // dialog or frame and have to come after it. A loose label has no member; only its parent
    // keeps hold of it.
    static const FormRow rows[] = {
        {make<&F::errorFrame>, in<&F::frame_6>, "errorFrame", {170, 80, 200, 100}, Inherit, NoFont, styledPanelRaised},
        {make<&F::errorPictureLabel>, in<&F::errorFrame>, "label_39", {0, 0, 200, 100}, Inherit, NoFont, nullptr, nullptr, ":/images/ErrorFrame.png"},
        {make<&F::errorOKTb>, in<&F::errorFrame>, "errorOKTb", {85, 60, 30, 30}, P21, NoFont, nullptr, nullptr, ":/images/OkButton.png", Icon50},
        {make<&F::saveProfileFrame>, in<&F::frame_6>, "saveProfileFrame", {630, 310, 200, 100}, Inherit, NoFont, nullptr, "Save Profile"},
        {make<&F::tenBandGUIOpenDialog>, in<&F::frame_6>, "10BandGUIOpenDialog", {630, 310, 700, 100}, Inherit, NoFont, nullptr, "10 Bands GUI"},
        {loose<QLabel>, in<&F::tenBandGUIOpenDialog>, "label_39", {10, -20, 700, 100}, Inherit, NoFont, nullptr,
         "Do you want to open 10 Bands GUI?It will remove all the current profile settings or Change Number of bands "
         "to 10 to open in the same GUI."},
        {make<&F::saveProfileHintLabel>, in<&F::saveProfileFrame>, "label_39", {10, 40, 200, 100}, Inherit, ShellDlg6},
        {make<&F::saveProfileName>, in<&F::saveProfileFrame>, "saveProfileName", {25, 20, 150, 20}, Inherit, ShellDlg8, saveProfileName},
        {make<&F::saveProfileTb>, in<&F::saveProfileFrame>, "saveProfileTb", {50, 55, 45, 20}, Inherit, NoFont, nullptr, "Save"},
        {make<&F::cancelProfileTb>, in<&F::saveProfileFrame>, "cancelProfileTb", {105, 55, 45, 20}, Inherit, NoFont, nullptr, "Cancel"},
        {make<&F::OpenNewGUITb>, in<&F::tenBandGUIOpenDialog>, "OpenNewGUITb", {320, 55, 45, 20}, Inherit, NoFont, nullptr, "Open"},
        {make<&F::cancelOpenNewGUITb>, in<&F::tenBandGUIOpenDialog>, "cancelOpenNewGUITb", {400, 55, 45, 20}, Inherit, NoFont, nullptr, "Cancel"},
        {make<&F::updateProfileScreen>, window, "updateProfileScreen", {300, 300, 250, 100}, Inherit, NoFont, nullptr, "PcTonemill"},
        {make<&F::updateProfileLabel>, in<&F::updateProfileScreen>, nullptr, {10, 10, 250, 40}, Inherit, NoFont, profileQuestion, "Do you want to continue?"},
        {make<&F::yesBtn1>, in<&F::updateProfileScreen>, "yesBtn1", {60, 60, 40, 20}, Inherit, NoFont, nullptr, "Yes"},
        {make<&F::noBtn1>, in<&F::updateProfileScreen>, "noBtn1", {120, 60, 40, 20}, Inherit, NoFont, nullptr, "No"},
        {make<&F::saveConfirmDialog>, in<&F::frame_6>, nullptr, {300, 300, 200, 100}, Inherit, NoFont, confirmDialog, "PcTonemill"},
        {loose<QLabel>, in<&F::saveConfirmDialog>, nullptr, {20, 10, 250, 30}, Inherit, NoFont, confirmLabel, "Do you want to save this profile?"},
        {make<&F::saveConfirmYesTb>, in<&F::saveConfirmDialog>, nullptr, {40, 60, 50, 20}, Inherit, NoFont, confirmButton, "Yes"},
        {make<&F::saveConfirmNoTb>, in<&F::saveConfirmDialog>, nullptr, {110, 60, 50, 20}, Inherit, NoFont, confirmButton, "No"},
    };
    return table(rows);
}

// Empty 19 by 10 areas: nothing ever gives them a text.
FormTable unitLabelRows()
{
    // The parents are frames made by plotRows, so that table has to be run before this one; the
    // labels then also lie above the plots in the same frame. Go by the rectangles rather than the
    // names: the XAxis labels sit near the left edge, the YAxis labels near the bottom of the 240
    // pixel high frame.
    static const FormRow rows[] = {
        {make<&F::unitXAxisInSpectrum>, in<&F::InputSpectrumFrame>, "unitXAxisInSpectrum", {5, 95, 19, 10}, P22, ShellDlg6, unitLabel},
        {make<&F::unitYAxisInSpectrum>, in<&F::InputSpectrumFrame>, "unitYAxisInSpectrum", {260, 232, 19, 10}, P22, ShellDlg6, unitLabel},
        {make<&F::unitXAxisOutSpectrum>, in<&F::OutputSpectrumFrame>, "unitXAxisInSpectrum", {5, 95, 19, 10}, P22, ShellDlg6, unitLabel},
        {make<&F::unitYAxisOutSpectrum>, in<&F::OutputSpectrumFrame>, "unitYAxisOutSpectrum", {260, 232, 19, 10}, P22, ShellDlg6, unitLabel},
        {make<&F::unitXAxisInWaveform>, in<&F::InputWaveformFrame>, "unitXAxisInSpectrum", {5, 110, 19, 10}, P22, ShellDlg6, unitLabel},
        {make<&F::unitYAxisInWaveform>, in<&F::InputWaveformFrame>, "unitYAxisInSpectrum", {260, 232, 19, 10}, P22, ShellDlg6, unitLabel},
        {make<&F::unitXAxisOutWaveform>, in<&F::OutputWaveformFrame>, "unitXAxisInSpectrum", {5, 110, 19, 10}, P22, ShellDlg6, unitLabel},
        {make<&F::unitYAxisOutWaveform>, in<&F::OutputWaveformFrame>, "unitYAxisOutSpectrum", {260, 232, 19, 10}, P22, ShellDlg6, unitLabel},
    };
    return table(rows);
}

// devicePictureLabel holds frame_7's picture label first and frame_8's at the end.
FormTable devicePanelRows()
{
    // In each panel the picture label fills the whole frame and has to come before the list, box
    // or button, which would otherwise lie under it. The second devicePictureLabel row overwrites
    // the member; the first label lives on as a child of frame_7 but can no longer be reached
    // through the form. The two combo boxes in frame_4 need that frame to exist already.
    static const FormRow rows[] = {
        {make<&F::frame_7>, in<&F::frame_6>, "frame_7", {190, 80, 120, 170}, Inherit, NoFont, styledPanelRaised},
        {make<&F::devicePictureLabel>, in<&F::frame_7>, "label_39", {0, 0, 120, 170}, Inherit, NoFont, nullptr, nullptr, ":/images//SampleRateList.png"},
        {make<&F::inputDevicesComboBox>, in<&F::frame_4>, "inputDevicesComboBox", {10, 33, 161, 22}, P23},
        {make<&F::sampleRatesLst>, in<&F::frame_7>, "sampleRatesLst", {23, 35, 75, 90}, Inherit, NoFont, noScrollBar},
        {make<&F::removeProfilesDialog>, window, nullptr, {675, 330, 250, 200}, Inherit, NoFont, nullptr, "Remove Profile"},
        {make<&F::removeProfilesLst>, in<&F::removeProfilesDialog>, "removeProfilesLst", {10, 5, 250, 160}, Inherit, NoFont, singleSelection},
        {make<&F::removeProfilesApplyTb>, in<&F::removeProfilesDialog>, "removeProfilesApplyTb", {80, 173, 42, 20}, Inherit, NoFont, nullptr, "Remove"},
        {make<&F::removeProfilesCancelTb>, in<&F::removeProfilesDialog>, "removeProfilesCancelTb", {150, 173, 42, 20}, Inherit, NoFont, nullptr, "Cancel"},
        {make<&F::sampleRatesComboBox>, in<&F::frame_4>, "sampleRatesComboBox", {10, 68, 80, 22}, P23},
        {make<&F::inputDeviceApplyTb>, in<&F::frame_7>, "inputDeviceApplyTb", {40, 135, 40, 20}, P21, NoFont, nullptr, nullptr, ":/images/SampleRateBtn.png", Icon50},
        {make<&F::frame_8>, in<&F::frame_6>, "frame_8", {170, 100, 181, 111}, Inherit, NoFont, styledPanelRaised},
        {make<&F::devicePictureLabel>, in<&F::frame_8>, "label_39", {0, 0, 181, 111}, Inherit, NoFont, nullptr, nullptr, "../NoiseReduction-JUXLabs/DeviceSelection.png"},
        {make<&F::outputDevicesComboBox>, in<&F::frame_8>, "outputDevicesComboBox", {10, 30, 161, 22}, P23},
        {make<&F::outputDeviceApplyTb>, in<&F::frame_8>, "outputDeviceApplyTb", {70, 70, 41, 23}},
    };
    return table(rows);
}

// The scale the form names for the decibel axis has no container of its own; it
// lives on the main panel, hidden, rather than as a stray top-level window.
FormTable axisRows()
{
    // The two yaxisLabel rows meet without a gap: the upper one covers y 25 to 134, the lower one
    // y 135 to 244. label_27Logo overlaps label_27 and, coming later, is drawn above it.
    static const FormRow rows[] = {
        {make<&F::yaxisLabel>, in<&F::frame_6>, "yaxisLabel", {30, 25, 30, 110}, P25},
        {make<&F::yaxisLabelLower>, in<&F::frame_6>, "yaxisLabel", {30, 135, 30, 110}, P25},
        {make<&F::dbAxisScale>, in<&F::frame_6>, "dbAxisScale", {10, -10, 20, 221}, P25, NoFont, hide},
        {make<&F::horizontalLayout>, in<&F::frame_6>, "horizontalLayout", {10, 10, 451, 31}},
        {make<&F::label_27>, in<&F::frame_6>, "label_27", {310, 670, 160, 40}},
        {make<&F::label_27Logo>, in<&F::frame_6>, "label_27", {300, 685, 160, 40}, Inherit, NoFont, nullptr, nullptr, ":/images/peltarlogo.png"},
        {make<&F::label_27Strip>, in<&F::frame_6>, "label_27", {347, 558, 157, 18}},
    };
    return table(rows);
}

FormTable lateDialogRows()
{
    // The parent is frame_7, which devicePanelRows makes, so this table has to come after that
    // one. As a QDialog it is still a window of its own, placed on the screen.
    static const FormRow rows[] = {
        {make<&F::frame7Dialog>, in<&F::frame_7>, nullptr, {550, 300, 200, 100}, Inherit, NoFont, frame7Dialog},
    };
    return table(rows);
}

FormTable meterRows()
{
    // The two level meters stand side by side, covering x 20 to 29 and 30 to 39. horizontalThermo
    // and progressBar share one rectangle; the progress bar is made later and covers the
    // thermometer while both are visible. Moving either one means changing both rows.
    static const FormRow rows[] = {
        {make<&F::Thermo>, in<&F::frame_6>, "Thermo", {20, 40, 10, 150}, Inherit, NoFont, levelMeter},
        {make<&F::Thermo_2>, in<&F::frame_6>, "Thermo_2", {30, 40, 10, 150}, Inherit, NoFont, levelMeter},
        {make<&F::horizontalThermo>, in<&F::frame_6>, "Thermo", {21, 253, 488, 6}, P26, NoFont, playThermo},
        {make<&F::progressBar>, in<&F::frame_6>, "Thermo", {21, 253, 488, 6}, P26, NoFont, playProgress},
        {make<&F::movingLogoLabel>, in<&F::frame_6>, "movingLogoLabel", {325, 80, 500, 97}, Inherit, NoFont, nullptr, nullptr, ":/images/movingLogo.png"},
    };
    return table(rows);
}

} // namespace TuningForm
