// The tuning screen's device menus, its sample-rate page and the low-pass
// cut-off list of the channel's sample rate.

#include "MyDialog.h"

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
    for (int i = 0; i < entries.size(); ++i)
        if (QAction *a = entries.at(i))
            a->setIcon(QIcon(i == index ? checked : unchecked));
}

int senderIndex(QObject *sender)
{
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
    markEntries(Screens().inputEntries, index, QStringLiteral(":/images/check.png"),
                QStringLiteral(":/images/uncheck.png"));
}

void MyDialog::SetOutputDeviceChecked(int index)
{
    // The output entries take their pictures from the working folder.
    markEntries(Screens().outputEntries, index, QStringLiteral("./images/check.png"),
                QStringLiteral("./images/uncheck.png"));
}

void MyDialog::ApplyInputDeviceSettings(int index)
{
    TuningGuarded("ApplyInputDeviceSettings", [&] {
        Screens().chosenInput = index;
        if (ui.inputDeviceLabel)
            ui.inputDeviceLabel->setText(QStringLiteral("Input Device : ")
                                         + QString::fromLocal8Bit(Channels().TuningInputDevice));
        DeviceSelection(index);
    });
}

void MyDialog::ApplyOutputDeviceSettings(int index)
{
    TuningGuarded("ApplyOutputDeviceSettings", [&] {
        Screens().chosenOutput = index;
        if (ui.outputDeviceLabel)
            ui.outputDeviceLabel->setText(QStringLiteral("Output Device : ")
                                          + QString::fromLocal8Bit(Channels().TuningOutputDevice));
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
        const int rate = Channels().TuningSampleRate.toInt();
        QStringList cutoffs;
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
            selector->setCurrentIndex(cutoffs.size() - 1);
        }
    });
}

void MyDialog::GetHardwareParams()
{
    TuningGuarded("GetHardwareParams", [&] {
        const TuningRequests::Outcome o = SendToTunedChannel(TuningRequests::InputSettings);
        if (!o.accepted() || o.reply.isEmpty())
            return;
        // This form carries pre-emphasis and prescale code only: read it as the
        // long form with the volume left out.
        QByteArray longForm = o.reply.left(8);
        longForm.append(QByteArray(8 - longForm.size(), '\0'));
        longForm.insert(4, QByteArray(4, '\0'));
        const auto reply = TuningRequests::DecodeInputSettings(longForm);
        if (!reply)
            return;
        float *p = ProcessingParameters;
        const int m = int(reply->preEmphasis);
        QComboBox *selector = ui.preEmphasisCombo;
        if (selector && (m == 1 || m == 2)) {
            selector->setCurrentIndex(m);
            selector->setEnabled(false);
            if (reply->preEmphasis == 1.0f || reply->preEmphasis == 2.0f)
                p[248] = reply->preEmphasis;
        } else if (selector && m == 0 && p[248] == 0) {
            selector->setCurrentIndex(0);
            selector->setEnabled(true);
        } else if (selector && m == 0 && (p[248] == 1 || p[248] == 2)) {
            const TuningCore &t = Tuning();
            const int own = Channels().TuningProfileIndex - FactoryPresetCount;
            const float profileValue = own >= 0 && own < t.records.size() ? t.records.at(own).values[248] : 0;
            selector->setCurrentIndex(0);
            const bool free = profileValue == 0 && !t.inputSettingsFlag;
            selector->setEnabled(free);
            if (free)
                p[248] = 0;
        }
        p[21] = reply->PrescaleDb();
        for (QWidget *w : {static_cast<QWidget *>(ui.volumeThermo2), static_cast<QWidget *>(ThumbOfId(231))})
            if (w)
                w->setEnabled(true);
        for (QWidget *w : {static_cast<QWidget *>(ui.prescaleThermo), static_cast<QWidget *>(ui.prescaleThumb)})
            if (w)
                w->setEnabled(false);
        if (ui.prescaleThumb)
            ui.prescaleThumb->SetThumbValue(p[21]);
        FormatParameterLabel(232, p[21]);
    });
}
