/*
 * Fills an Options form's combo boxes from the device and interface lists held in memory and from
 * the fixed choices below, and sets its starting state. Each list is filled before its tool tips
 * are set, since a tip belongs to an existing item. The lists are read once, so a later change to
 * them does not reach a dialog already built.
 */
#include "ui_MainWindow.h"
#include "MainForm.h"
#include "SettingsDialog.h"

#include "LoginData.h"
#include "NetworkInterfaces.h"
#include "PlainText.h"

#include <QDialog>

// A reference, not a second pointer: assigning through either name changes the same holder.
CSettingsDialog *&CurrentSettingsDialog = g_MainForm.pSettingsDialog;

namespace {

const QStringList Codecs = {"AAC256", "AAC128", "AAC96", "AAC64", "AAC32", "ACC256", "ACC128", "ACC64"};
const QStringList Delays = {"Off",   "1 Sec", "2 Sec", "3 Sec", "4 Sec", "5 Sec",
                            "6 Sec", "7 Sec", "8 Sec", "9 Sec", "10 Sec"};
const QStringList JitterTolerances = {"Least", "Low", "High", "Higher", "Highest"};
const QStringList Protocols = {"Unicast", "Broadcast"};

void tipEveryItem(QComboBox *box)
{
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, PlainText::Shown(box->itemText(i)), Qt::ToolTipRole);
}

// Safe to repeat: the old items and their tips go with clear(), then the tips are set on the new
// ones.
void refill(QComboBox *box, const QStringList &items)
{
    box->clear();
    for (const QString &item : items)
        box->addItem(item);
    tipEveryItem(box);
}

}

CSettingsDialog::CSettingsDialog()
{
    qStationHostRadiocallmode->setChecked(true);

    const QStringList inputs = InputDeviceList;
    const QStringList outputs = OutputDeviceList;
    const QStringList interfaces = InterfaceIpList;

    // qMonitoringOutputSourceComboBox is left out here, so any items the form gives it stay ahead
    // of the outputs added below.
    for (QComboBox *box : {qInputSorceComboBox, qRingOutComboBox, qOutputSourceComboBox})
        box->clear();
    qInputSorceComboBox->addItems(inputs);
    for (QComboBox *box : {qRingOutComboBox, qOutputSourceComboBox, qMonitoringOutputSourceComboBox})
        box->addItems(outputs);

    qCallFromAnyoneRadioButton->setChecked(true);
    qManualModeRB->setChecked(true);
    qNwParametersGB->hide();

    for (QComboBox *box : {qInputSorceComboBox, qRingOutComboBox, qOutputSourceComboBox, qMonitoringOutputSourceComboBox})
        tipEveryItem(box);

    refill(qSelectCodecComboBox, Codecs);
    refill(qSelectOutgoingCodecComboBox, Codecs);
    refill(qSelectAudioDelayComboBox, Delays);
    refill(qSelectJitterToleranceComboBox, JitterTolerances);
    refill(qSelectInterfaceComboBox, interfaces);
    refill(qSelectProtocolComboBox, Protocols);

    qUseErrorConcealment->hide();
    pendingOfflineSave = false;
}
