// Opening the tuning screen for a channel row, dragging it, and leaving it.

#include "MyDialog.h"

#include "TuningState.h"
#include "CWaveFormDisplay.h"
#include "ChannelArea.h"
#include "DialogSeam.h"
#include "DynamicsRows.h"
#include "OrviThermo.h"
#include "PlainText.h"
#include "ProcessingParameters.h"
#include "ServerDialog.h"
#include "ServerInfo.h"
#include "ThumbLabel.h"
#include "ZIVButton.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "WindowDrag.h"
#include "WindowPlacement.h"
#include "ZIVCheckBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <qwt_knob.h>

namespace {

// The aliased struct is shared with the rest of the tuning screen. Its widget pointers are tested
// before nearly every use below, so a form that lacks a control loses that control's step and not
// the whole opening.
TuningScreenUi &ui = g_TuningScreenUi;
// Upper bound on the Channels menu: once 50 entries stand in t.channelEntries, the loop in
// OpenTuningScreen passes over the remaining rows.
constexpr int ChannelEntrySlots = 50;

void setText(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

// Null pointers in the list are skipped, so callers can hand over a lookup such as ThumbOfId(231)
// without testing it first.
void enable(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *w : widgets)
        if (w)
            w->setEnabled(on);
}

// The View menu's two plot entries and the two recording displays, made anew at
// every opening.
void BuildViewMenu(MyDialog *screen)
{
    // These actions have ui.form.frame_6 as parent, not the menu, so clear() only takes them out
    // of the menu. The two deletes that follow are what free the ones from the previous opening.
    if (ui.menuView)
        ui.menuView->clear();
    delete ui.plotMenuBitConsumptionAction;
    delete ui.plotMenuCoherenceAction;
    ui.plotMenuBitConsumptionAction = new QAction(QStringLiteral("Bit Consumption"), ui.form.frame_6);
    ui.plotMenuBitConsumptionAction->setProperty("Type", QStringLiteral("1"));
    ui.plotMenuBitConsumptionAction->setObjectName(QStringLiteral("BitConsumption"));
    ui.plotMenuCoherenceAction = new QAction(QStringLiteral("Coherence"), ui.form.frame_6);
    ui.plotMenuCoherenceAction->setProperty("Type", QStringLiteral("0"));
    ui.plotMenuCoherenceAction->setObjectName(QStringLiteral("Coherence"));
    for (int n = 0; n < 2; ++n) {
        // The old display goes before its successor is made. The timeout connection belongs to one
        // display's timer, so each new display has to be connected again.
        delete ui.waveFormDisplays[n];
        ui.waveFormDisplays[n] = new CWaveFormDisplay(n);
        QObject::connect(ui.waveFormDisplays[n]->Timer(), &QTimer::timeout, screen, &MyDialog::DisplayRecording);
    }
    // This list sets the menu order: Coherence comes first, although it was created second.
    for (QAction *entry : {ui.plotMenuCoherenceAction, ui.plotMenuBitConsumptionAction}) {
        QObject::connect(entry, &QAction::triggered, screen, &MyDialog::TestFunction);
        if (ui.menuView)
            ui.menuView->addAction(entry);
    }
}

// Stations whose processing program has no input filter sections.
void DisableInputFilterSections()
{
    // Ticks are taken off before the boxes are disabled, because a disabled check box keeps its
    // tick and would go on showing the section as switched on.
    for (ZIVCheckBox *box : {ui.ifscb, ui.anrcb, ui.twobandLimitercb})
        if (box && box->isChecked())
            box->setChecked(false);
    // The element type is spelled out because the pointers are of different widget classes, from
    // which the compiler can't deduce a common list type.
    for (QWidget *w : std::initializer_list<QWidget *>{ui.ifscb, ui.anrcb, ui.twobandLimitercb,
                                                       ui.twoBandLimiterThermo, ui.TWOBANDFILTER_SLIDER, ui.zivKnob,
                                                       ui.icsKnob, ui.icsThermo, ui.ICS_SLIDER, ui.bandCombo})
        if (w)
            w->setEnabled(false);
}

}

void MyDialog::OnChannelSelection() {}

void MyDialog::TestFunction() {}
void MyDialog::DisplayChannels() {}
void MyDialog::CancelProfilePasswordFrame() {}
void MyDialog::CloseProfilePasswordFrame() {}
void MyDialog::SetCompressionProcessingLevels() {}
void MyDialog::DisplayAudioLevel() {}
void MyDialog::ShowSelectedItemHelp() {}
void MyDialog::ShowHelp() {}
void MyDialog::ShowAboutUs() {}
void MyDialog::PlayZIV() {}
void MyDialog::Stop() {}
void MyDialog::SetAudioPosition() {}
void MyDialog::ReadRestartInformation() {}
void MyDialog::SaveRestartInformation() {}
void MyDialog::RestartApplication() {}
void MyDialog::IncreaseBandValue() {}
void MyDialog::DecreaseBandValue() {}
void MyDialog::IncreaseEnvBandValue() {}
void MyDialog::DecreaseEnvBandValue() {}
void MyDialog::ShowInputOutputLinearGraph() {}
void MyDialog::InitializeIOGraph() {}
void MyDialog::ShowIOGraph() {}

// Builds the screen from the Tuning... fields of Channels(), which must already describe the
// chosen row. The order matters: menus and the profile store first, then the profile's values,
// then what the station reports on top of them, and the window is shown only near the end. The
// station pointer may be null, and each use of it allows for that.
void OpenTuningScreen()
{
    MyDialog *screen = g_pTuningScreen;
    if (!screen)
        return;
    ChannelArea &a = Channels();
    TuningCore &t = Tuning();
    ServerInfo *station = TuningScreenLink::Station();

    // The screen takes the main window's place, so the position is read here, while that window
    // has not yet been hidden by the call further down.
    screen->setGeometry(QRect(TuningScreenLink::MainWindowPos(), QSize(977, 864)));
    for (QWidget *w : {static_cast<QWidget *>(ui.extendedDRCButton), static_cast<QWidget *>(ui.extendedDRCHideButton)})
        if (w)
            w->hide();
    a.TuningScreenOpen = true;
    // The form's close button leaves the screen: without it no control could. It
    // closes the window as the window system's close does, so both ask alike.
    if (!t.closeWired && ui.form.toolButton_4) {
        // Openings repeat but the button stays the same, so closeWired keeps this to a single
        // connection. A second one would call close() twice for one click.
        QObject::connect(ui.form.toolButton_4, &QToolButton::clicked, screen, [screen] { screen->close(); });
        t.closeWired = true;
    }
    if (ui.menuChannels)
        ui.menuChannels->clear();
    // The list holds QPointers: an entry already destroyed elsewhere reads as null, and deleting
    // null does nothing.
    for (const QPointer<QAction> &entry : qAsConst(t.channelEntries))
        delete entry.data();
    t.channelEntries.clear();

    // An empty tip means the name has to come from the row's edit field, and the channel then
    // counts as not running. With a tip, running is read from the row's play button, which must
    // show "<".
    QString channelName = a.TuningChannelTip;
    if (channelName.isEmpty()) {
        QLineEdit *field = TuningScreenLink::NameField(a.TuningRow);
        channelName = field ? field->text() : QString();
        t.channelRunning = false;
    } else {
        auto *play = qobject_cast<QToolButton *>(TuningScreenLink::PlayButton(a.TuningRow));
        t.channelRunning = play && play->text() == QLatin1String("<");
    }

    // Stays -1 when no menu entry carries the channel's name, and then no entry is ticked.
    int checkedEntry = -1;
    // Without a station the loop body never runs and the menu stays empty. A row whose id the
    // station does not know yields a default record with an empty name, and is skipped like a row
    // with id 0.
    for (int row = 0; row < TuningScreenLink::RowCount() && station; ++row) {
        const quint64 id = TuningScreenLink::RowChannelId(row);
        const QByteArray name = station->channels.value(id).name;
        if (id == 0 || name.isEmpty() || t.channelEntries.size() >= ChannelEntrySlots)
            continue;
        // The menu text has been through NoShortcut and may differ from the name, so the match
        // below compares the raw name and not the entry's text.
        auto *entry = new QAction(PlainText::NoShortcut(QString::fromLatin1(name)), ui.form.frame_6);
        entry->setCheckable(true);
        // The unsigned id is stored as a signed 64-bit value; code that reads the property has to
        // convert it back to quint64.
        entry->setProperty("ChannelID", QVariant::fromValue<qlonglong>(qlonglong(id)));
        QObject::connect(entry, &QAction::triggered, screen, &MyDialog::OnChannelSelection);
        if (ui.menuChannels)
            ui.menuChannels->addAction(entry);
        t.channelEntries.append(entry);
        // When several rows share the name, the last one wins: names "a", "b", "a" with
        // channelName "a" leave checkedEntry at 2.
        if (QString::fromLatin1(name) == channelName) {
            checkedEntry = t.channelEntries.size() - 1;
            t.selectedChannelId = double(id);
        }
    }
    BuildViewMenu(screen);

    const QString header = QStringLiteral("Station  ") + QString::fromLatin1(TuningScreenLink::StationId())
                           + QStringLiteral(" :  ") + channelName;
    // The argument is a position in channelEntries, not a row number. If row 0 is skipped and row
    // 1 matches, the position is 0.
    if (checkedEntry >= 0)
        screen->SetChannelChecked(checkedEntry);
    setText(ui.inputDeviceLabel, QStringLiteral("Input Device : ") + QString::fromLatin1(a.TuningInputDevice));
    setText(ui.outputDeviceLabel, QStringLiteral("Output Device : ") + QString::fromLatin1(a.TuningOutputDevice));
    DynamicsRows::ShowProfileName(QString::fromLatin1(a.TuningProfileName));
    setText(ui.sampleRateLabel, QStringLiteral("Sample Rate : ") + a.TuningSampleRate);
    setText(ui.HeaderLabel, header);

    // The profile entries of an earlier opening go; the menu keeps what came before.
    if (ui.menuProfiles) {
        // The old entries must be out of the menu before LoadCustomProfiles appends its own, or
        // every opening would add another set. deleteLater() puts the destruction off until
        // control is back in the event loop.
        for (QAction *action : {t.firstSeparator.data(), t.saveSeparator.data(), t.saveAction.data()})
            if (action) {
                ui.menuProfiles->removeAction(action);
                action->deleteLater();
            }
        for (const QPointer<QAction> &action : qAsConst(t.customActions))
            if (action) {
                ui.menuProfiles->removeAction(action);
                action->deleteLater();
            }
    }
    t.customActions.clear();
    // LoadCustomProfiles numbers its menu entries from this counter, so it is reset first. The
    // first custom profile then gets FactoryPresetCount, and a number minus FactoryPresetCount is
    // an index into t.records.
    t.profileEntryCounter = screen->FactoryPresetCount;
    screen->LoadCustomProfiles();

    // Filling the controls from a profile is not an edit, so the mark is held off until the screen
    // is complete.
    TuningState::ModifiedMarkEnabled = false;
    TuningState::AutoModeNoticeSuppressed = true;   // a profile is being written into the controls
    const int number = a.TuningProfileIndex;
    t.currentProfile = number;
    // The sample rate's cut-off list is the device slots' own; used once they exist.
    if (screen->metaObject()->indexOfSlot("ChangeBandWidthListOnSampleRateSelection()") >= 0)
        QMetaObject::invokeMethod(screen, "ChangeBandWidthListOnSampleRateSelection", Qt::DirectConnection);
    // Profile numbers form one range: those below FactoryPresetCount are factory presets, the rest
    // are custom profiles in store order.
    if (number >= screen->FactoryPresetCount) {
        screen->ShowCustomProfile(number);
        screen->SetProfileChecked(number);
        t.currentCustomProfile = number;
        t.currentIsCustom = true;
    } else {
        screen->ShowDefaultProfile(number);
        screen->SetProfileChecked(number);
        t.currentIsCustom = false;
    }
    screen->ChangeFrequenciesDisplay();
    screen->SetReleaseTimeRangeLabels();
    screen->SetAttackTimeRangeLabels();

    // Cleared at each opening, since the previous one may have been for a restricted station.
    t.presetLimit24 = false;
    if (station && station->stationType == 2) {
        // The request comes after the profile was shown, so the values the station reports replace
        // the profile's. The prescale controls are disabled here as well because
        // GetHardwareNewParams touches nothing when no usable reply arrives.
        if (IsRestrictedModel(station)) {
            t.presetLimit24 = true;
            screen->GetHardwareNewParams();
            enable({ui.prescaleThumb, ui.prescaleThermo}, false);
        }
        t.inputSettingsFlag = false;
    } else {
        // Undoes what an earlier opening on another kind of station may have left disabled; 231 is
        // the volume thumb.
        enable({ui.prescaleThumb, ui.prescaleThermo, ui.volumeThermo2, ThumbOfId(231)}, true);
    }

    TuningState::AutoModeNoticeSuppressed = false;
    if (ui.form.waveformLabel)
        ui.form.waveformLabel->setVisible(t.channelRunning);
    // Without a running channel the bars and meters would keep the last readings of whichever
    // channel was shown before.
    if (!t.channelRunning) {
        for (int b = 0; b < 10; ++b)
            for (OrviThermo *bar : {ui.spectrumBars[b], ui.spectrumBars2[b]})
                if (bar)
                    bar->setValue(0);
        for (OrviThermo *meter : {ui.form.Thermo, ui.form.Thermo_2, ui.ThermoLeftOutput, ui.ThermoRightOutput})
            if (meter)
                meter->setValue(0);
    }
    // The mark is cleared before marking is allowed again, so a freshly opened screen holds no
    // edits and can be left without a question.
    g_ModifiedMarkShown = false;
    TuningState::ModifiedMarkEnabled = true;
    TuningScreenLink::HideMainWindow();
    screen->UpdateBandFrequencyLabels();
    if (t.presetLimit24)
        for (const QPointer<QAction> &preset : qAsConst(t.presetActions))
            if (preset && preset->text().contains(QLatin1String("Preset-24-")))
                preset->setEnabled(false);
    screen->show();
    ConfirmPlacementOnceShown(screen);
    // Done last, so that no earlier step of the opening can tick or enable these controls again.
    if (station && station->stationType == 2 && t.stationVersionFlag)
        DisableInputFilterSections();
}

// The pre-emphasis, volume and prescale a processing program reported. The older
// reply (`withVolume` false) carries no volume: the volume controls are enabled.
static void ApplyInputSettings(const TuningRequests::InputSettingsReply &reply, bool withVolume, int factoryCount)
{
    // These are the live parameters, not a copy: slot 248 holds the pre-emphasis, 16 the volume
    // and 21 the prescale.
    float *p = ProcessingParameters;
    const int m = reply.PreEmphasisItem();
    QComboBox *selector = ui.preEmphasisCombo;
    // A program that reports item 1 or 2 dictates the pre-emphasis, so the selector shows it and
    // is locked. The live slot takes the reported number only when it is exactly 1 or 2.
    if (selector && (m == 1 || m == 2)) {
        selector->setCurrentIndex(m);
        selector->setEnabled(false);
        if (reply.preEmphasis == 1.0f || reply.preEmphasis == 2.0f)
            p[248] = reply.preEmphasis;
    } else if (selector && m == 0 && p[248] == 0) {
        selector->setCurrentIndex(0);
        selector->setEnabled(true);
    } else if (selector && m == 0 && (p[248] == 1 || p[248] == 2)) {
        const TuningCore &t = Tuning();
        // Turns the profile number into a store index. With 30 factory presets, number 32 gives 2,
        // while number 5 gives -25, fails the range test and leaves profileValue at 0.
        const int own = Channels().TuningProfileIndex - factoryCount;
        const float profileValue = own >= 0 && own < t.entries.size() ? t.entries.at(own).values[248] : 0;
        selector->setCurrentIndex(0);
        // The live value is dropped only if neither the stored profile nor inputSettingsFlag
        // stands behind it. Otherwise the selector shows item 0 but is locked, and slot 248 keeps
        // its value.
        if (profileValue == 0 && !t.inputSettingsFlag) {
            selector->setEnabled(true);
            p[248] = 0;
        } else {
            selector->setEnabled(false);
        }
    }
    const ChannelInfo *channel = TunedChannel();
    // The reported volume is used only for a channel named exactly "path1", and only from the
    // longer reply.
    const bool path1 = withVolume && channel && channel->name == "path1";
    if (path1)
        p[16] = reply.volume;
    p[21] = reply.PrescaleDb();
    ThumbLabel *volume = ThumbOfId(231);
    enable({ui.volumeThermo2, volume}, !path1);
    if (path1) {
        // The thumb runs in the opposite sign to the parameter: a reported volume of 3 puts 3 into
        // slot 16 and the label, and -3 on the thumb.
        if (volume)
            volume->SetThumbValue(-reply.volume);
        FormatParameterLabel(231, reply.volume);
    }
    enable({ui.prescaleThermo, ui.prescaleThumb}, false);
    if (ui.prescaleThumb)
        ui.prescaleThumb->SetThumbValue(p[21]);
    FormatParameterLabel(232, p[21]);
}

// Changes nothing unless the request is accepted and its reply decodes.
void MyDialog::GetHardwareNewParams()
{
    const TuningRequests::Outcome o = SendToTunedChannel(TuningRequests::InputSettings);
    if (const auto reply = o.accepted() ? TuningRequests::DecodeInputSettings(o.reply) : std::nullopt)
        ApplyInputSettings(*reply, true, FactoryPresetCount);
}

// Sends the same request as GetHardwareNewParams but decodes the short reply, so slot 16 is left
// alone.
void MyDialog::GetHardwareParams()
{
    const TuningRequests::Outcome o = SendToTunedChannel(TuningRequests::InputSettings);
    if (const auto reply = o.accepted() ? TuningRequests::DecodeShortInputSettings(o.reply) : std::nullopt)
        ApplyInputSettings(*reply, false, FactoryPresetCount);
}

// Leaves without asking about edits; CloseTuningScreen is the way in that asks. The window is
// hidden before CloseThirdScreen runs its shutdown steps.
void LeaveTuningScreen()
{
    MyDialog *screen = g_pTuningScreen;
    if (!screen)
        return;
    Channels().TuningScreenOpen = false;
    screen->hide();
    screen->CloseThirdScreen();
}

// Without a confirm dialog this is false even when the mark is up, so closing then goes straight
// through instead of waiting on a question that can't be put.
bool TuningScreenHoldsEdits()
{
    return g_pTuningScreen && g_pTuningScreen->isVisible() && g_ModifiedMarkShown && ui.form.saveConfirmDialog;
}

void CloseTuningScreen()
{
    MyDialog *screen = g_pTuningScreen;
    if (!screen || !screen->isVisible())
        return;
    // Edits not saved are asked about first. The question's "No", and its "Yes"
    // once the save frame has saved, leave the screen themselves; closing the
    // question answers nothing, and a save frame left without a save saves
    // nothing: the screen stays with its edits.
    if (TuningScreenHoldsEdits()) {
        // Marks the question as one about leaving the screen. ShowSelectedCustomProfile sets the
        // flag to true when the same dialog is about switching profiles.
        Tuning().switchPending = false;
        DialogSeam::exec(ui.form.saveConfirmDialog, QStringLiteral("Do you want to save this profile?"));
        return;
    }
    LeaveTuningScreen();
}

void MyDialog::closeEvent(QCloseEvent *event)
{
    // Only the shared tuning screen has edits to ask about; another instance of the class simply
    // closes.
    if (this != g_pTuningScreen) {
        event->accept();
        return;
    }
    CloseTuningScreen();
    // Left, or hidden already (by its own steps or never opened): granted. Kept
    // open by the question: refused, so a session's end waits for the operator.
    event->setAccepted(!isVisible());
}

void MyDialog::CloseThirdScreen()
{
    TuningGuarded("CloseThirdScreen", [&] {
        // Slot 21 may hold a profile's, the operator's or a reported prescale, so the channel's
        // own value is put back before the shutdown.
        if (Channels().TuningChannelID != 0)
            if (const ChannelInfo *channel = TunedChannel())
                ProcessingParameters[21] = channel->prescale;
        ApplicationShutdown();
    });
}

void MyDialog::mousePressEvent(QMouseEvent *event)
{
    TuningGuarded("mousePressEvent", [&] {
        // The flag is up only while the handler runs, which lets code reached from the check tell
        // that a mouse event led to it.
        Tuning().mouseEvent = true;
        CheckPrempahsisBandWidthVaildity();
        m_pressPoint = event->pos();
        m_dragging = PressStartsWindowDrag(this, event);
        Tuning().mouseEvent = false;
    });
}

void MyDialog::mouseMoveEvent(QMouseEvent *event)
{
    TuningGuarded("mouseMoveEvent", [&] {
        Tuning().mouseEvent = true;
        CheckPrempahsisBandWidthVaildity();
        // Subtracting the press point keeps the same spot of the window under the cursor: pressed
        // at (30, 10) with the cursor now at (500, 300), the window moves to (470, 290).
        if (m_dragging)
            move(event->globalPos() - m_pressPoint);
        Tuning().mouseEvent = false;
    });
}

void MyDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}
