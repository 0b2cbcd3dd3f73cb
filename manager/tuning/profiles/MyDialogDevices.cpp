// The tuning screen's device menus, its sample-rate page and the low-pass
// cut-off list of the channel's sample rate.

#include "MyDialog.h"

#include <QDialog>

#include "TuningState.h"
#include "OrviThermo.h"
#include "ChannelArea.h"
#include "ProcessingParameters.h"
#include "ProfileScreens.h"
#include "ThumbLabel.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

void markEntries(const QList<QPointer<QAction>> &entries, int index, const QString &checked, const QString &unchecked)
{
    // Entries whose action has been deleted are skipped. An index that matches no entry, such as
    // -1, leaves all of them unchecked.
    for (int i = 0; i < entries.size(); ++i)
        if (QAction *a = entries.at(i))
            a->setIcon(QIcon(i == index ? checked : unchecked));
}

int senderIndex(QObject *sender)
{
    // The menu action carries its device index as its data. A direct call of the slot has no
    // sender and gives -1, which the callers take as nothing chosen.
    auto *entry = qobject_cast<QAction *>(sender);
    return entry ? entry->data().toInt() : -1;
}

}

void MyDialog::InputDevicesDisplay()
{
    TuningGuarded("InputDevicesDisplay", [&] {
        const int index = senderIndex(sender());
        if (index < 0)
            return;
        // A menu choice only records the index and moves the check mark; the label and the rate
        // list are refreshed by ApplyInputDeviceSettings.
        Screens().chosenInput = index;
        SetInputDeviceChecked(index);
    });
}

void MyDialog::OutputDevicesDisplay()
{
    TuningGuarded("OutputDevicesDisplay", [&] {
        const int index = senderIndex(sender());
        if (index < 0)
            return;
        Screens().chosenOutput = index;
        SetOutputDeviceChecked(index);
    });
}

void MyDialog::SetInputDeviceChecked(int index)
{
    TuningGuarded("SetInputDeviceChecked", [&] {
        markEntries(Screens().inputEntries, index, QStringLiteral(":/images/check.png"),
                    QStringLiteral(":/images/uncheck.png"));
    });
}

void MyDialog::SetOutputDeviceChecked(int index)
{
    TuningGuarded("SetOutputDeviceChecked", [&] {
        // The output entries take their pictures from the working folder.
        markEntries(Screens().outputEntries, index, QStringLiteral("./images/check.png"),
                    QStringLiteral("./images/uncheck.png"));
    });
}

void MyDialog::ApplyInputDeviceSettings(int index)
{
    TuningGuarded("ApplyInputDeviceSettings", [&] {
        Screens().chosenInput = index;
        // The label shows the name held in TuningInputDevice, not one looked up by index, so that
        // name has to be set before this call.
        if (ui.inputDeviceLabel)
            ui.inputDeviceLabel->setText(QStringLiteral("Input Device : ")
                                         + QString::fromLatin1(Channels().TuningInputDevice));
        // The rates on offer follow the input device; the output counterpart leaves the list
        // alone.
        DeviceSelection(index);
    });
}

void MyDialog::ApplyOutputDeviceSettings(int index)
{
    TuningGuarded("ApplyOutputDeviceSettings", [&] {
        Screens().chosenOutput = index;
        if (ui.outputDeviceLabel)
            ui.outputDeviceLabel->setText(QStringLiteral("Output Device : ")
                                          + QString::fromLatin1(Channels().TuningOutputDevice));
    });
}

void MyDialog::DeviceSelection(int index)
{
    TuningGuarded("DeviceSelection", [&] {
        QListWidget *list = ui.form.sampleRateDialogLst;
        if (!list)
            return;
        list->clear();
        // A device the screen holds no capabilities for offers no rate.
        const quint32 highest = Screens().highestRates.value(index, 0);
        // A highest rate of 44100 offers 32000 and 44100. Rates run upwards and only the top ones
        // drop out, so a row number here matches the same position in the rates array of
        // ApplySelectedSampleRate. Keep both in the same order.
        for (quint32 rate : {32000u, 44100u, 48000u})
            if (highest >= rate)
                list->addItem(QString::number(rate) + QString(12, QLatin1Char(' ')));
    });
}

void MyDialog::ApplySelectedSampleRate()
{
    TuningGuarded("ApplySelectedSampleRate", [&] {
        ProfileScreens &s = Screens();
        static const int rates[] = {32000, 44100, 48000};
        // Without a list or a current row this is -1: the earlier chosenRate stays, yet the dialog
        // still closes and the label and TuningSampleRate are written from it.
        const int row = ui.form.sampleRateDialogLst ? ui.form.sampleRateDialogLst->currentRow() : -1;
        if (row >= 0 && row < 3)
            s.chosenRate = rates[row];
        if (ui.form.sampleRateDialog)
            ui.form.sampleRateDialog->close();
        if (ui.sampleRateLabel)
            ui.sampleRateLabel->setText(QStringLiteral("Sample Rate : ") + QString::number(s.chosenRate));
        TuningState::TuningSampleRate = s.chosenRate;
    });
}

void MyDialog::ChangeBandWidthListOnSampleRateSelection()
{
    TuningGuarded("ChangeBandWidthListOnSampleRateSelection", [&] {
        // Reads the channel's rate, which is separate from the TuningState value written by
        // ApplySelectedSampleRate. Text that is not a number gives 0 and leaves the current lists
        // untouched.
        const int rate = Channels().TuningSampleRate.toInt();
        QStringList cutoffs;
        // Each list ends at about half the sample rate, the highest frequency that rate can carry:
        // 16 kHz for 32000, 22 for 44100 and 24 for 48000.
        if (rate == 32000)
            cutoffs = QStringList{"4", "8", "10", "12", "15", "16"};
        else if (rate == 44100)
            cutoffs = QStringList{"4", "8", "10", "12", "15", "18", "22"};
        else if (rate == 48000)
            cutoffs = QStringList{"4", "8", "10", "12", "15", "18", "22", "24"};
        else
            return;
        ui.bandWidthList = cutoffs;
        if (QComboBox *selector = ui.lowPassFilterCombo) {
            selector->clear();
            selector->addItems(cutoffs);
            // Clearing loses the earlier choice, so the widest cut-off is selected: at 44100 the
            // seven entries give index 6, which is 22.
            selector->setCurrentIndex(cutoffs.size() - 1);
        }
    });
}
