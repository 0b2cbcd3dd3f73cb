// Analysis-view switches, the dial and delay steps, small toggles and panels.

#include "MyDialog.h"
#include "TuningGuard.h"

#include "BandLayouts.h"
#include "ChannelArea.h"
#include "DialogSeam.h"
#include "DynamicsRows.h"
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "TuningScreenUi.h"
#include "TuningServices.h"
#include "TuningState.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"

#include <QBitmap>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace S = TuningServices;

namespace TuningState {
// The screen's own switches, GUI thread only.
inline int DialValue = 0;              // 0 to 180 in steps of 45
// Milliseconds; UpdateTime adds 1000 per call.
inline qint64 PlaybackTimeMs = 0;
// Flipped by each call of MonitorTechnology, also while processing is not active.
inline bool MonitoringFlag = false;
// The state of the byPass box at the last call of ByPassTechnology.
inline bool BypassFlag = false;
// Left edge of the moving logo in pixels; DisplayWaitCondition steps it from 25 to 400.
inline int WaitIndicatorX = 25;
}

namespace {

// One analysis view as plain data. Each Display method fills one in and ShowView applies it, so a
// new view needs only a new set of values.
struct View {
    int mode;                 // PlotViewMode written; -2: unchanged
    const char *picture;
    // The frames to show. ShowView hides the others of its fixed list of eight, so a widget
    // outside that list is not affected.
    std::vector<QWidget *> shown;
    bool unitLabel;           // unitYAxisInSpectrum shown (the others leave it)
    int dbLevel;              // DbLevel: -1 untouched, 0 hidden, 1 shown
    int entry;                // which of entries 4..9 is 1; -1: none written
    // True hides the frequency rows; false leaves them as they are.
    bool hidesBandLabels;
};

// Applies a view in one place, so that the frames, the mode and the entries change together.
// Fields with a "leave alone" value skip their step.
void ShowView(const View &v)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    TuningScreenForm &f = ui.form;
    // Without this label nothing happens at all, and PlotViewMode keeps its value too.
    if (!f.waveformLabel)
        return;
    if (v.mode != -2)
        TuningState::PlotViewMode = v.mode;
    f.waveformLabel->setPixmap(QPixmap(QString::fromLatin1(v.picture)));
    // Every frame in the list is either shown or hidden, so nothing of the former view stays
    // behind. A frame that does not exist is skipped.
    for (QWidget *w : std::initializer_list<QWidget *>{f.InputWaveformFrame, f.OutputWaveformFrame,
                                                       f.InputSpectrumFrame, f.OutputSpectrumFrame,
                                                       f.InputSpectrogramFrame, f.OutputSpectrogramFrame,
                                                       f.noPlotFrame, f.movingLogoLabel})
        if (w)
            w->setVisible(std::find(v.shown.begin(), v.shown.end(), w) != v.shown.end());
    if (f.unitYAxisInSpectrum && v.unitLabel)
        f.unitYAxisInSpectrum->show();
    if (ui.DbLevel && v.dbLevel >= 0)
        ui.DbLevel->setVisible(v.dbLevel == 1);
    if (v.entry >= 0)
        for (int i = 4; i <= 9; ++i)
            S::SetProcessingParameter(i, i == v.entry ? 1.0f : 0.0f);
    if (v.hidesBandLabels)
        DynamicsRows::HideFrequencyRows(ui);
}

void SetIconAndMask(QToolButton *button, const QString &picture)
{
    if (!button)
        return;
    const QPixmap p(picture);
    // The icon is replaced even when the picture cannot be loaded. The mask, which cuts the button
    // to the picture's outline, is then left as it was, since an empty pixmap has none to give.
    button->setIcon(QIcon(p));
    if (!p.isNull())
        button->setMask(p.mask());
}

}


// The idle view. It has no entry of its own, so entries 4 to 9 stay as the last view set them.
void MyDialog::DisplayNoWaveform()
{
    TuningGuarded("DisplayNoWaveform", [&] {
        const TuningScreenForm &f = g_TuningScreenUi.form;
        ShowView({-1, ":/images/noPlot.png", {f.OutputSpectrumFrame, f.noPlotFrame, f.movingLogoLabel},
                  false, -1, -1, true});
    });
}
void MyDialog::DisplayInputWaveform()
{
    TuningGuarded("DisplayInputWaveform", [&] {
        const TuningScreenForm &f = g_TuningScreenUi.form;
        ShowView({0, ":/images/inWaveform.png", {f.InputWaveformFrame}, false, -1, -1, true});
    });
}
// Unlike the input waveform, this view leaves the frequency rows as they are.
void MyDialog::DisplayOutputWaveform()
{
    TuningGuarded("DisplayOutputWaveform", [&] {
        const TuningScreenForm &f = g_TuningScreenUi.form;
        ShowView({1, ":/images/outWaveform.png", {f.OutputWaveformFrame}, false, -1, -1, false});
    });
}
// The one view that brings up the unit label of the axis. It also hides the dB level and sets
// entry 4.
void MyDialog::DisplayInputSpectrum()
{
    TuningGuarded("DisplayInputSpectrum", [&] {
        const TuningScreenForm &f = g_TuningScreenUi.form;
        ShowView({2, ":/images/inSpectrum.png", {f.InputSpectrumFrame}, true, 0, 4, true});
    });
}
void MyDialog::DisplayOutputSpectrum()
{
    TuningGuarded("DisplayOutputSpectrum", [&] {
        const TuningScreenForm &f = g_TuningScreenUi.form;
        ShowView({-2, ":/images/inputbandSpectrum.png", {f.OutputSpectrogramFrame}, false, 0, 5, true});
    });
}
// The two spectrogram views are the ones that show the dB level. This one sets entry 8, the output
// one entry 9.
void MyDialog::DisplayInputSpectogram()
{
    TuningGuarded("DisplayInputSpectogram", [&] {
        const TuningScreenForm &f = g_TuningScreenUi.form;
        ShowView({4, ":/images/inSpectrogram.png", {f.InputSpectrogramFrame}, false, 1, 8, false});
    });
}
void MyDialog::DisplayOutputSpectogram()
{
    TuningGuarded("DisplayOutputSpectogram", [&] {
        const TuningScreenForm &f = g_TuningScreenUi.form;
        ShowView({5, ":/images/inputbandSpectrum.png", {f.OutputSpectrogramFrame}, false, 1, 9, false});
    });
}

// Updates the frequency display first and then switches to the output spectrogram;
// ShowSelectedWaveformUp takes the same steps.
void MyDialog::ShowSelectedWaveformDown()
{
    TuningGuarded("ShowSelectedWaveformDown", [&] {
        ChangeFrequenciesDisplay();
        DisplayOutputSpectogram();
    });
}

void MyDialog::ShowSelectedWaveformUp()
{
    TuningGuarded("ShowSelectedWaveformUp", [&] {
        ChangeFrequenciesDisplay();
        DisplayOutputSpectogram();
    });
}

QString MyDialog::CalculateTimetoDisplay(qint64 timeInMS)
{
    return TuningGuardedResult<QString>("CalculateTimetoDisplay", QString(), [&]() -> QString {
        // Parts of a second are dropped. 3725000 ms is 3725 s and comes out as 001:02:05.
        const qint64 s = timeInMS / 1000;
        const int seconds = int(s % 60), minutes = int((s / 60) % 60), hours = int((s / 3600) % 60);
        return QString::asprintf("%03d:%02d:%02d", hours, minutes, seconds);
    });
}

void MyDialog::UpdateTime()
{
    TuningGuarded("UpdateTime", [&] {
        TuningState::PlaybackTimeMs += 1000;
        CalculateTimetoDisplay(TuningState::PlaybackTimeMs);
    });
}

void MyDialog::IncreaseDialValue()
{
    TuningGuarded("IncreaseDialValue", [&] {
        // A refusal returns before the value or the profile's mark changes.
        if (DynamicsRows::RefusedInAuto(this))
            return;
        TuningState::DialValue = std::min(TuningState::DialValue + 45, 180);
        DynamicsRows::MarkModified(QStringLiteral("<font color=red>(Modified)</font>"));
    });
}

void MyDialog::DecreaseDialValue()
{
    TuningGuarded("DecreaseDialValue", [&] {
        if (DynamicsRows::RefusedInAuto(this))
            return;
        TuningState::DialValue = std::max(TuningState::DialValue - 45, 0);
        // Entry 3 takes the step number rather than the dial value: 135 is written as 3, and 0 as
        // 0.
        S::SetProcessingParameter(3, float(TuningState::DialValue / 45));
        DynamicsRows::MarkModified(QStringLiteral("<font color=red>(Modified)</font>"));
    });
}

// Each step starts from the text with its one decimal, so rounding errors of 0.1 do not pile up.
// At 3.0 or above the value is not raised, but it is still rewritten and stored in entry 63. An
// empty field is left alone.
void MyDialog::IncreaseDelayValue()
{
    QLineEdit *edit = g_TuningScreenUi.delayValueEdit;
    if (!edit || edit->text().isEmpty())
        return;
    double v = edit->text().toDouble();
    if (v < 3.0)
        v += 0.1;
    edit->setText(QString::asprintf("%.1f", v));
    S::SetProcessingParameter(63, float(v));
}

// The counterpart of IncreaseDelayValue: 0.1 becomes 0.0, and at 0 the value stays. Entry 63 is
// also the one the full screen read fills from this field.
void MyDialog::DecreaseDelayValue()
{
    QLineEdit *edit = g_TuningScreenUi.delayValueEdit;
    if (!edit || edit->text().isEmpty())
        return;
    double v = edit->text().toDouble();
    if (v > 0)
        v -= 0.1;
    edit->setText(QString::asprintf("%.1f", v));
    S::SetProcessingParameter(63, float(v));
}

// Any value other than 0 counts as on. The cover frame is visible exactly when the controls under
// it are disabled.
void MyDialog::ApplyClickRemoval(int applyFlag)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    // The thumb and its track, the thermometer (object name "teepSlider") under
    // the cover frame; the vertical slider of that name stays as it is.
    if (ui.form.teepThermo)
        ui.form.teepThermo->setEnabled(applyFlag != 0);
    if (ui.teepThumb)
        ui.teepThumb->setEnabled(applyFlag != 0);
    if (ui.teepCoverFrame)
        ui.teepCoverFrame->setVisible(applyFlag == 0);
}

void MyDialog::ChangeSpeakerStatus()
{
    TuningGuarded("ChangeSpeakerStatus", [&] {
        TuningState::SpeakerFlag = !TuningState::SpeakerFlag;
    });
}

void MyDialog::MonitorTechnology()
{
    TuningGuarded("MonitorTechnology", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        // Flipped before the picture is chosen, so the button shows the new state.
        TuningState::MonitoringFlag = !TuningState::MonitoringFlag;
        QToolButton *button = ui.form.monitorButtonZIV;
        if (TuningState::ProcessingActiveFlag) {
            SetIconAndMask(button, TuningState::MonitoringFlag ? QStringLiteral(":/images/MonitorButtonLightOval.png")
                                                               : QStringLiteral(":/images/MonitorButtonOval.png"));
        } else {
            // Without active processing the button shows the unlit picture and is disabled.
            // Nothing in this method enables it again.
            SetIconAndMask(button, QStringLiteral(":/images/MonitorButtonOval.png"));
            if (button)
                button->setEnabled(false);
        }
    });
}

// The box decides and the flag follows it. Entry 94 is written directly, with the same values the
// full screen read gives for this box, so the two agree.
void MyDialog::ByPassTechnology()
{
    TuningGuarded("ByPassTechnology", [&] {
        TuningScreenUi &ui = g_TuningScreenUi;
        TuningState::BypassFlag = DynamicsRows::Checked(ui.byPass);
        S::SetProcessingParameter(94, TuningState::BypassFlag ? 1.0f : 0.0f);
        SetIconAndMask(ui.form.byPassZIV, TuningState::BypassFlag ? QStringLiteral(":/images/ByPassButtonLightOval.png")
                                                                  : QStringLiteral(":/images/ByPassButtonOval.png"));
    });
}

void MyDialog::DisplayWaitCondition()
{
    TuningGuarded("DisplayWaitCondition", [&] {
        int &x = TuningState::WaitIndicatorX;
        x += 25;
        // After 400 the next step would be 425, so the logo starts again at 25.
        if (x > 400)
            x = 25;
        if (QLabel *logo = g_TuningScreenUi.form.movingLogoLabel)
            logo->setGeometry(x, 80, 500, 97);
    });
}

// The wide window shows the advanced dynamics panel beside the main one.
static void ShowDRCPanel(MyDialog *screen, bool advanced)
{
    TuningScreenUi &ui = g_TuningScreenUi;
    screen->setGeometry(350, 30, advanced ? 1117 : 580, 864);
    if (ui.form.drclabel)
        ui.form.drclabel->setVisible(advanced);
    if (ui.form.toolButton_4)
        ui.form.toolButton_4->setGeometry(advanced ? 937 : 540, 15, 15, 15);
    // The two buttons trade places: the one that opens the panel shows while it is closed, the
    // other while it is open.
    if (ui.extendedDRCButton)
        ui.extendedDRCButton->setVisible(!advanced);
    if (ui.extendedDRCHideButton)
        ui.extendedDRCHideButton->setVisible(advanced);
    if (ui.ShowDRClabel)
        ui.ShowDRClabel->setText(advanced ? QStringLiteral("MINIMIZE DRC") : QStringLiteral("ADVANCED DRC"));
}

void MyDialog::ShowAdvancedDRC()
{
    ShowDRCPanel(this, true);
    // Makes Qt deliver mouse moves to the dialog even when no button is held down.
    setMouseTracking(true);
}

void MyDialog::HideAdvancedDRC()
{
    ShowDRCPanel(this, false);
}

void MyDialog::DismissErrorScreen()
{
    TuningGuarded("DismissErrorScreen", [&] {
        if (QFrame *f = g_TuningScreenUi.form.errorFrame)
            f->hide();
    });
}

void MyDialog::CloseHelp()
{
    if (QDialog *d = g_TuningScreenUi.form.helpDialog)
        d->close();
}

void MyDialog::CloseAboutUs()
{
    if (QDialog *d = g_TuningScreenUi.form.aboutDialog)
        d->close();
}

void MyDialog::DismissSampleRatesScreen()
{
    TuningGuarded("DismissSampleRatesScreen", [&] {
        if (QDialog *d = g_TuningScreenUi.form.sampleRateDialog)
            d->close();
    });
}

// Pre-emphasis choices 1 and 2 need the low-pass filter, so its box is checked and locked. Choice
// 0 unlocks the box but leaves its check mark. A missing selector counts as 0, and an index of -1
// changes neither.
void MyDialog::ChangeLowpassFilteringOptions()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    const int emphasis = ui.preEmphasisCombo ? ui.preEmphasisCombo->currentIndex() : 0;
    if (emphasis == 1 || emphasis == 2) {
        DynamicsRows::SetChecked(ui.LowPassFiltercb, true);
        if (ui.LowPassFiltercb)
            ui.LowPassFiltercb->setEnabled(false);
        if (QComboBox *c = ui.lowPassFilterCombo) {
            const int fifteen = c->findText(QStringLiteral("15"));
            // A cut-off above 15 kHz is brought down to the list's 15: "18" becomes "15", while
            // "12" stays. If the list has no such item, the current one is kept.
            c->setCurrentIndex(c->currentText().toDouble() > 15 && fifteen >= 0 ? fifteen : c->currentIndex());
        }
    } else if (emphasis == 0 && ui.LowPassFiltercb) {
        ui.LowPassFiltercb->setEnabled(true);
    }
    // Goes past the Auto mode check, so the new settings are read even then.
    ChangeNoiseParams();
}

namespace {

// The cut-off typed into the selector against the channel's sample rate.
struct Cutoff {
    double typed = 0;   // Hz
    int half = 0;       // half the channel's sample rate
    QString current;    // the cut-off in force, in kHz as the selector lists it
};

Cutoff ReadCutoff(const QComboBox *c)
{
    // A side effect on the shared state: a rate of 0 becomes 48000 there. The upper bound below is
    // worked out from the channel's own rate.
    if (TuningState::TuningSampleRate == 0)
        TuningState::TuningSampleRate = 48000;
    Cutoff k;
    // The selector lists kHz: "15" is 15000. Text that is not a number gives 0, which the callers
    // refuse as lower than 4000.
    k.typed = c->currentText().toDouble() * 1000;
    k.half = Channels().TuningSampleRate.toInt() / 2;
    // Written without trailing zeros, 15000 as "15" and 7500 as "7.5", so that it can match an
    // item of the list.
    k.current = QString::number(double(S::ProcessingParameter(247)) / 1000, 'g', 6);
    return k;
}

// Prefers the list item, so that the current index and the text agree; only a value not in the
// list is put in as free text.
void SelectText(QComboBox *c, const QString &text)
{
    const int i = c->findText(text);
    if (i >= 0)
        c->setCurrentIndex(i);
    else
        c->setEditText(text);
}

void CutoffRefused(const QString &text)
{
    DialogSeam::messageBox(QMessageBox::Information, nullptr, QStringLiteral("Veda Vazov Iduririv"), text,
                           QMessageBox::Ok);
}

}

// The check without messages: an entry outside the range is replaced by the cut-off in force.
// Setting the focus on frame_6 takes it away from the selector in both cases.
void MyDialog::CheckPrempahsisBandWidthVaildity()
{
    TuningScreenUi &ui = g_TuningScreenUi;
    QComboBox *c = ui.lowPassFilterCombo;
    if (!c)
        return;
    const Cutoff k = ReadCutoff(c);
    if (k.typed > k.half || k.typed < 4000) {
        c->setEditText(k.current);
        if (ui.form.frame_6)
            ui.form.frame_6->setFocus();
        ChangeNoiseParams();
        return;
    }
    if (ui.form.frame_6)
        ui.form.frame_6->setFocus();
    // Text equal to the cut-off in force needs no new read of the screen.
    if (c->currentText() != k.current)
        ChangeNoiseParams();
}

// The check that tells the user. A refused entry gets a message and is set back, both only while
// the tuning screen is open, and returns without reading the screen. With a rate of 44100 the
// upper bound is 22050 Hz.
void MyDialog::CheckPrempahsisBandWidth()
{
    QComboBox *c = g_TuningScreenUi.lowPassFilterCombo;
    if (!c)
        return;
    const Cutoff k = ReadCutoff(c);
    const bool open = Channels().TuningScreenOpen;
    if (k.typed > k.half) {
        if (open) {
            CutoffRefused(QStringLiteral("invalid entry "));
            SelectText(c, k.current);
        }
        return;
    }
    if (k.typed < 4000) {
        // An empty list has no cut-off to complain about, so there is neither message nor change.
        if (open && c->count() > 0) {
            CutoffRefused(QStringLiteral("minimum cutoff Freq 4KHz"));
            SelectText(c, k.current);
        }
        return;
    }
    // Looks up the typed text in the list, so a value that is listed becomes the selected item
    // before the screen is read.
    SelectText(c, c->currentText());
    ChangeNoiseParams();
}

void MyDialog::OnProfileLock(int lockState)
{
    // A lockState of 2 opens the locking page and any other value the unlocking one. Both use the
    // same dialog with other texts.
    TuningGuarded("OnProfileLock", [&] {
        // The page asks nothing yet: it names the step and its button closes it.
        static QPointer<QDialog> page;
        // Belongs to the page and is destroyed with it; the two pointers become null together.
        static QPointer<QPushButton> button;
        // Built at the first call and kept for later ones. If the parent dialog has been
        // destroyed, the page went with it, the QPointer is null and a new page is made.
        if (!page) {
            page = new QDialog(this);
            page->setObjectName(QStringLiteral("profileLockPage"));
            button = new QPushButton(page);
            (new QVBoxLayout(page))->addWidget(button);
            connect(button, &QPushButton::clicked, page, &QDialog::accept);
        }
        const bool lock = lockState == 2;
        page->setWindowTitle(lock ? QStringLiteral("Lock Profile") : QStringLiteral("Unlock Profile"));
        button->setText(lock ? QStringLiteral("Lock") : QStringLiteral("Unlock"));
        // 0 stands for locking and 1 for unlocking.
        page->setProperty("Mode", lock ? 0 : 1);
        if (lock) {
            // Qt hides a widget when its window flags change, so they are set before the page is
            // opened.
            page->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
            DialogSeam::exec(page);
        } else {
            // Unlocking does not wait: show() returns at once, and the button closes the page
            // later.
            page->show();
        }
    });
}
